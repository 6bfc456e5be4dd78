#include "plugins/qt/scr_image_handler.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImage>
#include <QLoggingCategory>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "convert/image_limits.h"
#include "convert/image_to_scr.h"
#include "convert/scr_codec.h"
#include "convert/scr_sniff.h"
#include "convert/scr_views.h"
#include "ega/palette_check.h"
#include "ega/scr_layout.h"

namespace {

Q_LOGGING_CATEGORY(scrLog, "scrview.scr")

constexpr qint64 kFileBytes = ega::kFileBytes;
constexpr int kHeaderBytes = ega::kHeaderBytes;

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

// The image as the converter takes it: 0xRRGGBB over black, and an indexed
// image's own palette order and indices, which an exact SCR picture keeps.
convert::DecodedImage ToDecoded(const QImage& source) {
  convert::DecodedImage decoded;
  decoded.width = decoded.file_width = source.width();
  decoded.height = decoded.file_height = source.height();
  const QImage premultiplied = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  decoded.rgb.reserve(static_cast<size_t>(source.width()) * source.height());
  for (int y = 0; y < premultiplied.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
    for (int x = 0; x < premultiplied.width(); ++x) decoded.rgb.push_back(line[x] & 0xFFFFFFu);
  }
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

}  // namespace

bool ScrImageHandler::canRead(QIODevice* device) {
  return Refusal(device, Named::kByContent).empty();
}

std::string ScrImageHandler::Refusal(QIODevice* device, Named named) {
  if (device == nullptr) return "There is no file to read";
  const QByteArray head = device->peek(static_cast<qint64>(convert::kScrSniffBytes));
  std::optional<uint64_t> length;
  if (!device->isSequential()) length = static_cast<uint64_t>(device->size() - device->pos());
  // Named "scr", the kind is SCR's; by content, the file's own name tells.
  std::string kind = "scr";
  if (named == Named::kByContent) {
    const auto* file = qobject_cast<const QFile*>(device);
    kind = file != nullptr ? QFileInfo(file->fileName()).suffix().toStdString() : "";
  }
  const convert::ScrRuling ruling = convert::RuleOnScr(
      {std::string_view(head.constData(), static_cast<size_t>(head.size())), length, kind});
  if (!ruling.scr) return "The file does not look like an SCR picture: " + ruling.reason;
  if (head.size() < kHeaderBytes) return CutShort(head.size());
  if (length && *length < static_cast<uint64_t>(kFileBytes)) {
    return CutShort(static_cast<qint64>(*length));
  }
  const std::string_view palette(head.constData(), kHeaderBytes);
  if (const auto fault = ega::PaletteFault(palette)) return "The SCR picture is damaged: " + *fault;
  return "";
}

std::string ScrImageHandler::CutShort(qint64 file_bytes) {
  return "The SCR picture is cut short: the file has " + std::to_string(file_bytes) + " of its " +
         std::to_string(kFileBytes) + " bytes";
}

bool ScrImageHandler::canRead() const {
  // A file opened by its name is asked this first, and read() never runs
  // when it refuses: the reason goes to the log here.
  const std::string refusal = Refusal(device(), Named::kScr);
  if (!refusal.empty()) {
    qCWarning(scrLog, "%s", refusal.c_str());
    return false;
  }
  setFormat("scr");
  return true;
}

bool ScrImageHandler::read(QImage* image) {
  const QByteArray bytes = device()->read(kFileBytes);
  if (bytes.size() < kFileBytes) {
    qCWarning(scrLog, "%s", CutShort(bytes.size()).c_str());
    return false;
  }
  try {
    const convert::ScrPicture picture =
        convert::DecodeScr(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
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
  if (image.isNull()) return false;
  // The converter's limits, as scrconv keeps them for a file.
  if (convert::ExceedsImageLimits(image.width(), image.height())) {
    qCWarning(scrLog, "The image of %dx%d pixels is too large to write as an SCR picture",
              image.width(), image.height());
    return false;
  }
  try {
    const convert::ScrConversion scr = convert::ConvertToScr(ToDecoded(image), {});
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
  return option == Size || option == ScaledSize || option == ImageFormat;
}
