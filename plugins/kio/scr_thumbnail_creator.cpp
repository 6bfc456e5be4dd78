#include "scr_thumbnail_creator.h"

#include <KPluginFactory>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "convert/resample.h"
#include "convert/scr_codec.h"
#include "convert/scr_sniff.h"
#include "convert/scr_views.h"
#include "ega/scr_layout.h"

K_PLUGIN_CLASS_WITH_JSON(ScrThumbnailCreator, "scr_thumbnail.json")

namespace {

Q_LOGGING_CATEGORY(scrLog, "scrview.scr")

// One screen; a longer file is read only as far as the picture goes, and an
// endless one (a device) costs no more.
constexpr qint64 kPictureBytes = ega::kFileBytes;

// The longest side that fits `target` at 4:3.
int LongestSide(const QSize& target) {
  return std::max(1, std::min(target.width(), target.height() * 4 / 3));
}

QImage ToQImage(const convert::RgbImage& rgb) {
  QImage image(rgb.width, rgb.height, QImage::Format_RGB888);
  if (image.isNull()) return image;
  const size_t row = static_cast<size_t>(rgb.width) * 3;
  for (int y = 0; y < rgb.height; ++y)
    std::memcpy(image.scanLine(y), rgb.rgb.data() + y * row, row);
  return image;
}

}  // namespace

ScrThumbnailCreator::ScrThumbnailCreator(QObject* parent, const QVariantList& args)
    : KIO::ThumbnailCreator(parent, args) {}

KIO::ThumbnailResult ScrThumbnailCreator::create(const KIO::ThumbnailRequest& request) {
  const QString path = request.url().toLocalFile();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(scrLog) << path << file.errorString();
    return KIO::ThumbnailResult::fail();
  }
  // A pipe or device gives its bytes in pieces: read until the picture is
  // whole or the input ends.
  QByteArray bytes;
  while (bytes.size() < kPictureBytes) {
    const QByteArray piece = file.read(kPictureBytes - bytes.size());
    if (piece.isEmpty()) break;
    bytes += piece;
  }
  // What the desktop's database took for an SCR picture is one by the rule
  // of every door (convert/scr_sniff.h), or no thumbnail of this plugin's.
  const std::string_view head(bytes.constData(), static_cast<size_t>(bytes.size()));
  std::optional<uint64_t> length;
  if (!file.isSequential()) length = static_cast<uint64_t>(file.size());
  const convert::ScrRuling ruling =
      convert::RuleOnScr({head, length, QFileInfo(path).suffix().toStdString()});
  if (!ruling.scr) {
    qCInfo(scrLog) << path << "does not look like an SCR picture:" << ruling.reason.c_str();
    return KIO::ThumbnailResult::fail();
  }
  try {
    const convert::ScrPicture picture = convert::DecodeScr(head);
    if (!picture.complete) {
      qCInfo(scrLog) << path << "is cut short: the file has" << bytes.size() << "of"
                     << kPictureBytes << "bytes; the rest is blank";
    }
    const QImage image = ToQImage(convert::Thumbnail(convert::ToLinear(picture.image),
                                                     LongestSide(request.targetSize()), 4.0 / 3.0));
    if (image.isNull()) return KIO::ThumbnailResult::fail();
    return KIO::ThumbnailResult::pass(image);
  } catch (const std::exception& error) {
    qCWarning(scrLog) << path << error.what();
    return KIO::ThumbnailResult::fail();
  }
}

#include "scr_thumbnail_creator.moc"
