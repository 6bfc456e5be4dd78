#pragma once
// Reading and writing SCR pictures for Qt. Reading gives the exact 640 x 350
// pixels as an indexed image whose 16 colours are the palette in attribute
// order, or the 4:3 screen at any scaled size. Writing keeps an image of
// 640 x 350 pixels in at most 16 EGA colours as it is (so a picture read and
// written back keeps its bytes) and fits, gives a palette and dithers any
// other, as scrconv does.
#include <QImageIOHandler>
#include <QSize>
#include <string>

class ScrImageHandler : public QImageIOHandler {
 public:
  bool canRead() const override;
  bool read(QImage* image) override;
  bool write(const QImage& image) override;

  QVariant option(ImageOption option) const override;
  void setOption(ImageOption option, const QVariant& value) override;
  bool supportsOption(ImageOption option) const override;

  // SCR data: its palette bytes are EGA colours (below 64), one of them at
  // least a dark one (below 8), as the MIME type's magic says, and a device
  // whose size is known holds a whole picture.
  static bool canRead(QIODevice* device);

 private:
  // Why canRead(device) refuses, in the words of the log; "" when it does not.
  static std::string Refusal(QIODevice* device);
  static std::string CutShort(qint64 file_bytes);

  QSize scaled_size_;
};
