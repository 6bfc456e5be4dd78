// Any bytes through the Qt plugin's handler: canRead() never claims what
// reading refuses for its size, reading gives a 640 x 350 indexed picture
// or fails, and a picture that was read writes back to its own bytes.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "scr_image_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  ScrImageHandler reader;
  reader.setDevice(&in);
  const bool claimed = reader.canRead();
  QImage image;
  const bool read = reader.read(&image);
  if (claimed && !read) std::abort();  // canRead() saw a whole picture and a sound palette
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
  if (!writer.write(image) || written != bytes.left(112016)) std::abort();
  return 0;
}
