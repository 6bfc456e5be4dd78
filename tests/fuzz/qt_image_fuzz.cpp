// Any bytes through the Qt plugin's handler: canRead() never claims what
// reading refuses, reading gives a 640 x 350 indexed picture (saying when
// it is short) or fails, the same from a buffer and from a stream in
// pieces, and a picture that was read writes back to its own bytes; and
// the same bytes as an image of any size and pixel format are written.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QLoggingCategory>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "piece_device.h"
#include "scr_image_handler.h"

namespace {

// The SCR file that the handler writes of `image`: every image makes one.
QByteArray WrittenScr(const QImage& image) {
  QByteArray written;
  QBuffer out(&written);
  out.open(QIODevice::WriteOnly);
  ScrImageHandler writer;
  writer.setDevice(&out);
  if (!writer.write(image) || written.size() != 112016) std::abort();
  return written;
}

// The bytes as an image to write, of a size and pixel format that their
// first three choose, the rest its pixels: every one is written, as Qt has
// emptied the file before the handler sees it.
void WriteAnyImage(const uint8_t* data, size_t size) {
  if (size < 3) return;
  static const QImage::Format kFormats[] = {
      QImage::Format_Mono,   QImage::Format_Indexed8, QImage::Format_RGB32,
      QImage::Format_ARGB32, QImage::Format_RGB16,    QImage::Format_Grayscale8,
      QImage::Format_Alpha8, QImage::Format_RGBA64,   QImage::Format_ARGB4444_Premultiplied};
  const int width = 1 + data[0] * 3, height = 1 + data[1];
  QImage image(width, height, kFormats[data[2] % std::size(kFormats)]);
  if (image.isNull()) std::abort();
  image.fill(0);
  if (image.format() == QImage::Format_Indexed8) image.setColorCount(1 + data[2] / 16);
  for (size_t i = 3; i < size && i - 3 < static_cast<size_t>(image.sizeInBytes()); ++i) {
    image.bits()[i - 3] = data[i];  // indices beyond the colour table too
  }
  WrittenScr(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The handler's word on each short or damaged input would fill the fuzzer's output.
  static const bool quiet = (QLoggingCategory::setFilterRules("scrview.scr=false"), true);
  (void)quiet;
  WriteAnyImage(data, size);
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  ScrImageHandler reader;
  reader.setDevice(&in);
  const bool claimed = reader.canRead();
  QImage image;
  const bool read = reader.read(&image);
  if (claimed && !read) std::abort();  // canRead() saw a sound palette, or a short one
  // The same bytes from a stream, in pieces of a size that they choose, read the same.
  scrview_test::PieceDevice stream(bytes, 1 + static_cast<qint64>(size % 4093));
  ScrImageHandler stream_reader;
  stream_reader.setDevice(&stream);
  QImage streamed;
  if (stream_reader.read(&streamed) != read || streamed != image) std::abort();
  if (!read) return 0;
  if (image.size() != QSize(640, 350) || image.format() != QImage::Format_Indexed8 ||
      image.colorCount() != 16) {
    std::abort();
  }
  QByteArray written = WrittenScr(image);
  // A whole picture writes back to its bytes; a short one to its blanks.
  if (size >= 112016 && written != bytes.left(112016)) std::abort();
  QBuffer again(&written);
  again.open(QIODevice::ReadOnly);
  ScrImageHandler rereader;
  rereader.setDevice(&again);
  QImage reread;
  if (!rereader.read(&reread) || reread != image) std::abort();
  // A short picture says so, a whole one says nothing.
  if (reader.supportsOption(QImageIOHandler::Description) != (size < 112016)) std::abort();
  return 0;
}
