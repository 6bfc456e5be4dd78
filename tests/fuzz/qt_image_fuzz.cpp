// Any bytes through the Qt plugin's handler: canRead() never claims what
// reading refuses, reading gives a 640 x 350 indexed picture (saying when
// it is short) or fails, the same from a buffer and from a stream in
// pieces, and a picture that was read writes back to its own bytes.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QLoggingCategory>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "plugins/qt/scr_image_handler.h"
#include "tests/plugins/piece_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The handler's word on each short or damaged input would fill the fuzzer's output.
  static const bool quiet = (QLoggingCategory::setFilterRules("scrview.scr=false"), true);
  (void)quiet;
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
  QByteArray written;
  QBuffer out(&written);
  out.open(QIODevice::WriteOnly);
  ScrImageHandler writer;
  writer.setDevice(&out);
  if (!writer.write(image) || written.size() != 112016) std::abort();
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
