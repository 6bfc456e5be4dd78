#include "scr_image_handler.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImage>
#include <QLoggingCategory>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "convert/image_limits.h"
#include "convert/image_to_scr.h"
#include "convert/resample.h"
#include "convert/scr_codec.h"
#include "convert/scr_sniff.h"
#include "convert/scr_views.h"
#include "convert/screen_fit.h"
#include "ega/palette_check.h"
#include "ega/scr_layout.h"

namespace {

Q_LOGGING_CATEGORY(scrLog, "scrview.scr")

constexpr qint64 kFileBytes = ega::kFileBytes;
constexpr int kHeaderBytes = ega::kHeaderBytes;
// How long a stream may pause before it counts as ended.
constexpr int kLongestPauseMs = 30000;

// The picture's bytes, read until it is whole or the device ends: a pipe,
// a process or a socket gives at each read only what has come so far.
QByteArray ReadPictureBytes(QIODevice& device) {
  QByteArray bytes;
  bool waited = false;
  while (bytes.size() < kFileBytes) {
    const QByteArray piece = device.read(kFileBytes - bytes.size());
    if (!piece.isEmpty()) {
      bytes += piece;
      waited = false;
      continue;
    }
    // Nothing even after a wait that said more had come: the end too.
    if (waited || !device.isSequential() || !device.waitForReadyRead(kLongestPauseMs)) break;
    waited = true;
  }
  return bytes;
}

QImage IndexedImage(const convert::ScrPicture& picture) {
  QImage image(ega::kScreenWidth, ega::kScreenHeight, QImage::Format_Indexed8);
  if (image.isNull()) return image;
  QVector<QRgb> colours;
  for (const uint32_t rgb : picture.image.palette) colours.append(0xFF000000u | rgb);
  image.setColorTable(colours);
  for (int y = 0; y < ega::kScreenHeight; ++y) {
    std::memcpy(image.scanLine(y), picture.image.pixels.data() + y * ega::kScreenWidth,
                ega::kScreenWidth);
  }
  return image;
}

std::string CutShort(qint64 file_bytes) {
  return "The SCR picture is cut short: the file has " + std::to_string(file_bytes) + " of its " +
         std::to_string(kFileBytes) + " bytes";
}

// scrconv's warning for a file of `file_bytes` that is short, after the
// plugins' own words for it; empty for a whole picture.
QString ShortFileWarning(qint64 file_bytes) {
  if (file_bytes >= kFileBytes) return {};
  return QString(
             "The SCR picture is cut short: the file has %1 of %2 bytes; the rest is shown "
             "as the viewer shows it%3")
      .arg(file_bytes)
      .arg(kFileBytes)
      .arg(file_bytes < kHeaderBytes ? ", in the default palette" : "");
}

// The picture resampled in linear light to `size`: the 4:3 screen at 640 x 480.
QImage ScaledImage(const convert::ScrPicture& picture, QSize size) {
  const convert::RgbImage rgb = convert::Resampled(picture.image, size.width(), size.height());
  QImage image(rgb.width, rgb.height, QImage::Format_RGB888);
  if (image.isNull()) return image;
  const size_t row = static_cast<size_t>(rgb.width) * 3;
  for (int y = 0; y < rgb.height; ++y)
    std::memcpy(image.scanLine(y), rgb.rgb.data() + y * row, row);
  return image;
}

// 0xRRGGBB over black of each pixel of `image`, row after row.
std::vector<uint32_t> RgbOverBlack(const QImage& image) {
  const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (premultiplied.isNull()) throw std::bad_alloc();
  std::vector<uint32_t> rgb;
  rgb.reserve(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
  for (int y = 0; y < premultiplied.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
    for (int x = 0; x < premultiplied.width(); ++x) rgb.push_back(line[x] & 0xFFFFFFu);
  }
  return rgb;
}

// An image of the screen's size as the converter takes it: 0xRRGGBB over
// black, and an indexed image's own palette order and indices, which an
// exact SCR picture keeps.
convert::DecodedImage ToDecoded(const QImage& source) {
  convert::DecodedImage decoded;
  decoded.width = decoded.file_width = source.width();
  decoded.height = decoded.file_height = source.height();
  decoded.rgb = RgbOverBlack(source);
  QImage indexed = source;
  if (indexed.format() == QImage::Format_Mono || indexed.format() == QImage::Format_MonoLSB) {
    indexed = indexed.convertToFormat(QImage::Format_Indexed8);
  }
  if (indexed.format() != QImage::Format_Indexed8 || indexed.colorCount() > 16) return decoded;
  const QVector<QRgb> table = indexed.colorTable();
  std::vector<uint8_t> indices;
  indices.reserve(decoded.rgb.size());
  for (int y = 0; y < indexed.height(); ++y) {
    const uchar* line = indexed.constScanLine(y);
    for (int x = 0; x < indexed.width(); ++x) {
      if (line[x] >= table.size()) return decoded;  // not a well-formed indexed image
      indices.push_back(line[x]);
    }
  }
  for (const QRgb colour : table) {
    decoded.palette.push_back(qPremultiply(colour) & 0xFFFFFFu);
  }
  decoded.indices = std::move(indices);
  return decoded;
}

// The most pixels of one piece of an image that is averaged piece by piece.
constexpr int64_t kPiecePixels = int64_t{1} << 22;

// Any image but one of the screen's size, as the converter fits it: averaged
// in its blocks piece by piece, each piece a band of whole blocks, so that
// an image of any size costs no more than a piece, and in the order of the
// converter's sums, so that the result is the one of the whole image.
convert::ScrConversion FitImage(const QImage& image) {
  const int width = image.width(), height = image.height();
  const convert::ScreenArea area = convert::FitArea(width, height);
  const convert::ShrinkBlock block = convert::ShrinkBlockFor(width, height, area);
  const int64_t block_pixels = int64_t{block.width} * block.height;
  const int piece_width = static_cast<int>(
      std::min<int64_t>(width, std::max<int64_t>(1, kPiecePixels / block_pixels) * block.width));
  convert::LinearImage shrunk;
  shrunk.width = (width + block.width - 1) / block.width;
  shrunk.height = (height + block.height - 1) / block.height;
  shrunk.pixels.resize(static_cast<size_t>(shrunk.width) * static_cast<size_t>(shrunk.height));
  // 64-bit steps: the last one may go past the largest int.
  for (int64_t y = 0; y < height; y += block.height) {
    const int rows = static_cast<int>(std::min<int64_t>(block.height, height - y));
    for (int64_t x = 0; x < width; x += piece_width) {
      const int columns = static_cast<int>(std::min<int64_t>(piece_width, width - x));
      const QImage piece = image.copy(static_cast<int>(x), static_cast<int>(y), columns, rows);
      const convert::LinearImage part =
          convert::ShrinkToLinear(RgbOverBlack(piece), columns, rows, block.width, block.height);
      std::copy(part.pixels.begin(), part.pixels.end(),
                shrunk.pixels.begin() + (y / block.height * shrunk.width + x / block.width));
    }
  }
  return convert::ConvertShrunkToScr(shrunk, area, {});
}

}  // namespace

bool ScrImageHandler::canRead(QIODevice* device) {
  return Refusal(device, Claim::kByContent).empty();
}

std::string ScrImageHandler::Refusal(QIODevice* device, Claim claim) {
  if (device == nullptr) return "There is no file to read";
  const QByteArray head = device->peek(static_cast<qint64>(convert::kScrSniffBytes));
  std::optional<uint64_t> length;
  if (!device->isSequential()) length = static_cast<uint64_t>(device->size() - device->pos());
  // Chosen by the format "scr", the kind is SCR's; by content, the file's
  // own name tells.
  std::string kind = "scr";
  if (claim == Claim::kByContent) {
    const auto* file = qobject_cast<const QFile*>(device);
    kind = file != nullptr ? QFileInfo(file->fileName()).suffix().toStdString() : "";
  }
  const convert::ScrRuling ruling = convert::RuleOnScr(
      {std::string_view(head.constData(), static_cast<size_t>(head.size())), length, kind});
  if (!ruling.scr) return "The file does not look like an SCR picture: " + ruling.reason;
  if (claim == Claim::kByContent) {
    if (head.size() < kHeaderBytes) return CutShort(head.size());
    if (length && *length < static_cast<uint64_t>(kFileBytes)) {
      return CutShort(static_cast<qint64>(*length));
    }
  }
  // Named, a header that is not whole is a short picture in the default
  // palette, or one whose bytes have not come yet.
  if (head.size() < kHeaderBytes) return "";
  const std::string_view palette(head.constData(), kHeaderBytes);
  if (const auto fault = ega::PaletteFault(palette)) return "The SCR picture is damaged: " + *fault;
  return "";
}

bool ScrImageHandler::canRead() const {
  // A file opened by its name is asked this first, and read() never runs
  // when it refuses: the reason goes to the log here.
  const std::string refusal = Refusal(device(), claim_);
  if (!refusal.empty()) {
    qCWarning(scrLog, "%s", refusal.c_str());
    return false;
  }
  setFormat("scr");
  return true;
}

QString ScrImageHandler::ShortWarning() const {
  if (read_) return short_warning_;
  if (device() == nullptr || device()->isSequential()) return {};
  return ShortFileWarning(device()->size() - device()->pos());
}

bool ScrImageHandler::read(QImage* image) {
  const QByteArray bytes = ReadPictureBytes(*device());
  try {
    const convert::ScrPicture picture =
        convert::DecodeScr(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    read_ = true;
    short_warning_ = ShortFileWarning(bytes.size());
    if (!short_warning_.isEmpty()) qCWarning(scrLog).noquote() << short_warning_;
    const QSize full(ega::kScreenWidth, ega::kScreenHeight);
    const bool scaled = scaled_size_.isValid() && scaled_size_ != full;
    // The largest scaled size given is the largest image that the converter takes.
    if (scaled && convert::ExceedsImageLimits(scaled_size_.width(), scaled_size_.height())) {
      qCWarning(scrLog, "The scaled size %dx%d is too large", scaled_size_.width(),
                scaled_size_.height());
      return false;
    }
    QImage result = scaled ? ScaledImage(picture, scaled_size_) : IndexedImage(picture);
    if (result.isNull()) return false;
    *image = std::move(result);
    return true;
  } catch (const std::bad_alloc&) {
    qCWarning(scrLog, "Not enough memory to read the SCR picture");
  } catch (const std::exception& error) {
    qCWarning(scrLog, "The SCR picture is damaged: %s", error.what());
  }
  return false;
}

bool ScrImageHandler::write(const QImage& image) {
  // Qt has opened the file, and emptied it, before the image comes here
  // (one without pixels it refuses first): so any other image is written.
  // The decoders' limits keep files from costing what their headers claim;
  // this image is in memory already.
  if (image.isNull()) {
    qCWarning(scrLog, "An image without pixels cannot be written as an SCR picture");
    return false;
  }
  try {
    const QSize screen(ega::kScreenWidth, ega::kScreenHeight);
    const convert::ScrConversion scr =
        image.size() == screen ? convert::ConvertToScr(ToDecoded(image), {}) : FitImage(image);
    const std::string bytes = convert::EncodeScr(scr.colours, scr.pixels);
    return device()->write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
  } catch (const std::bad_alloc&) {
    qCWarning(scrLog, "Not enough memory to write the SCR picture");
  } catch (const std::exception& error) {
    qCWarning(scrLog, "The SCR picture cannot be written: %s", error.what());
  }
  return false;
}

QVariant ScrImageHandler::option(ImageOption option) const {
  const QSize full(ega::kScreenWidth, ega::kScreenHeight);
  switch (option) {
    case Description: {
      const QString warning = ShortWarning();
      return warning.isEmpty() ? QVariant() : QVariant("Warning: " + warning);
    }
    case Size:
      return full;
    case ScaledSize:
      return scaled_size_;
    case ImageFormat:
      return scaled_size_.isValid() && scaled_size_ != full ? QImage::Format_RGB888
                                                            : QImage::Format_Indexed8;
    default:
      return {};
  }
}

void ScrImageHandler::setOption(ImageOption option, const QVariant& value) {
  if (option == ScaledSize) scaled_size_ = value.toSize();
}

bool ScrImageHandler::supportsOption(ImageOption option) const {
  // Only what can be said: QImageReader keeps the first text it is given.
  if (option == Description) return !ShortWarning().isEmpty();
  return option == Size || option == ScaledSize || option == ImageFormat;
}
