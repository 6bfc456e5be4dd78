#pragma once
// Reading and writing SCR pictures for Qt. Reading gives the exact 640 x 350
// pixels as an indexed image whose 16 colours are the palette in attribute
// order, or the 4:3 screen at any scaled size. Writing keeps an image of
// 640 x 350 pixels in at most 16 EGA colours as it is (so a picture read and
// written back keeps its bytes) and fits, gives a palette and dithers any
// other, of any size, as scrconv does. A short file is read as the viewer
// shows it, with blanks, and the reader's text "Warning" and the log
// (category scrview.scr) say that it is short.
#include <QImageIOHandler>
#include <QSize>
#include <QString>
#include <string>

class ScrImageHandler : public QImageIOHandler {
 public:
  // How Qt chose the handler: by the format's name ("scr", the file's
  // suffix or the program's word), or by the data alone.
  enum class Claim { kByName, kByContent };
  explicit ScrImageHandler(Claim claim = Claim::kByName) : claim_(claim) {}

  // Named, any data that the rule of every door (convert/scr_sniff.h) gives
  // to SCR as a file *.scr, whose palette (when it is whole) holds EGA
  // colours: a short picture is shown with its blanks. By content, the test
  // below.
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
  // Why the handler does not read the device, chosen so, in the words of
  // the log; "" when it reads it.
  static std::string Refusal(QIODevice* device, Claim claim);
  // scrconv's warning when the picture is short: after read(), or before it
  // when the device's size is known; else empty. Qt's text key "Warning".
  QString ShortWarning() const;

  Claim claim_;
  QSize scaled_size_;
  bool read_ = false;
  QString short_warning_;  // of the picture read
};
