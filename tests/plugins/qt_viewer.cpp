// A small Qt image viewer for the end-to-end check: shows the picture named
// on the command line through Qt's image plugins, at the 4:3 shape of the
// screen (the scaled-size option), in a frameless window at the top left
// corner; prints "shown" once it is up and ends after the given seconds.
//   scrview_test_qt_viewer FILE SECONDS
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE SECONDS\n", argv[0]);
    return 2;
  }
  QImageReader reader(QString::fromLocal8Bit(argv[1]));
  const QSize size = reader.size();
  if (size.isValid()) reader.setScaledSize(QSize(size.width(), size.width() * 3 / 4));
  const QImage image = reader.read();
  if (image.isNull()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
    return 1;
  }
  QLabel label;
  label.setWindowFlags(Qt::FramelessWindowHint);
  label.setPixmap(QPixmap::fromImage(image));
  label.setContentsMargins(0, 0, 0, 0);
  label.move(0, 0);
  label.resize(image.size());
  label.show();
  QTimer::singleShot(200, [] {
    std::printf("shown\n");
    std::fflush(stdout);
  });
  QTimer::singleShot(static_cast<int>(QString(argv[2]).toDouble() * 1000), &app,
                     &QApplication::quit);
  return app.exec();
}
