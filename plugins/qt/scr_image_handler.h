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

  // SCR data by its content and its file's name, by the one rule of every
  // door (convert/scr_sniff.h), and a device whose size is known holds a
  // whole picture.
  static bool canRead(QIODevice* device);

 private:
  // Who says that the device holds an SCR picture: only its content and
  // its file's name (Qt asks every plugin so when nothing names the
  // format), or the format "scr", which the caller or the file's suffix named.
  enum class Named { kByContent, kScr };
  // Why canRead refuses, in the words of the log; "" when it does not.
  static std::string Refusal(QIODevice* device, Named named);
  static std::string CutShort(qint64 file_bytes);

  QSize scaled_size_;
};
