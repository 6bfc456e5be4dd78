// The Qt image-format plugin as Qt programs meet it: found through
// QT_PLUGIN_PATH by QImageReader and QImageWriter, compared with what
// scrconv makes of the same files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert/file_io.h"
#include "tests/convert/image_files.h"
#include "tests/e2e/run_scrview.h"
#include "tests/plugins/plugin_environment.h"

namespace {

namespace fs = std::filesystem;
using scrview_test::FreshTempDir;
using scrview_test::RunCommand;

const fs::path kSamples = fs::path(SCRVIEW_SOURCE_DIR) / "samples";

std::string Sample(const std::string& name) { return convert::ReadWholeFile(kSamples / name); }

QByteArray Bytes(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

std::string FromBytes(const QByteArray& bytes) {
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Reads `bytes` through the plugin; `format` empty: known by the content.
QImage ReadImage(const std::string& bytes, const QByteArray& format = "scr",
                 QSize scaled = QSize()) {
  QByteArray data = Bytes(bytes);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  if (scaled.isValid()) reader.setScaledSize(scaled);
  return reader.read();
}

std::string WriteImage(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "scr");
  EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
  return FromBytes(data);
}

class QtPluginTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = FreshTempDir("qt_plugin"); }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Scrconv(const std::vector<std::string>& args, const fs::path& out) {
    std::vector<std::string> words = args;
    words.push_back(out.string());
    const auto run = RunCommand(scrview_test::ScrconvBinary(), words);
    EXPECT_EQ(run.status, 0) << run.err;
    return out;
  }
  fs::path dir_;
};

TEST_F(QtPluginTest, QtOffersTheFormatForReadingAndWriting) {
  EXPECT_TRUE(QImageReader::supportedImageFormats().contains("scr"));
  EXPECT_TRUE(QImageWriter::supportedImageFormats().contains("scr"));
  EXPECT_TRUE(QImageReader::supportedMimeTypes().contains("image/x-ega-scr"));
}

TEST_F(QtPluginTest, ReadingGivesThePixelsAndPaletteOfScrconvsPng) {
  for (const char* name : {"TESTCARD.SCR", "ADWAITA.SCR", "COFFEE.SCR", "PATTERN.SCR"}) {
    SCOPED_TRACE(name);
    // By the file's name, as a program opens it.
    QImageReader reader(QString::fromStdString((kSamples / name).string()));
    EXPECT_EQ(reader.format(), "scr");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    const auto png =
        scrview_test::ReadPalettePng(Scrconv({(kSamples / name).string()}, dir_ / "exact.png"));
    ASSERT_TRUE(png);
    ASSERT_EQ(image.width(), 640);
    ASSERT_EQ(image.height(), 350);
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    ASSERT_EQ(image.colorCount(), 16);
    for (int a = 0; a < 16; ++a) {
      EXPECT_EQ(image.color(a), 0xFF000000u | png->palette[a]) << "attribute " << a;
    }
    size_t differ = 0;
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) differ += image.pixelIndex(x, y) != png->pixels[y * 640 + x];
    }
    EXPECT_EQ(differ, 0u) << "pixels differ from scrconv's PNG";
  }
}

TEST_F(QtPluginTest, TheScaledSizeIsTheFourThirdsScreenOfScrconv) {
  const QImage image = ReadImage(Sample("TESTCARD.SCR"), "scr", QSize(640, 480));
  ASSERT_EQ(image.size(), QSize(640, 480));
  const auto png = scrview_test::ReadPng(
      Scrconv({"--aspect", (kSamples / "TESTCARD.SCR").string()}, dir_ / "aspect.png"));
  ASSERT_TRUE(png);
  size_t differ = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x)
      differ += (image.pixel(x, y) & 0xFFFFFFu) != png->pixels[y * 640 + x];
  }
  EXPECT_EQ(differ, 0u) << "pixels differ from scrconv --aspect";
  // Any other size too, and an absurd one is refused, not allocated.
  EXPECT_EQ(ReadImage(Sample("TESTCARD.SCR"), "scr", QSize(160, 120)).size(), QSize(160, 120));
  EXPECT_TRUE(ReadImage(Sample("TESTCARD.SCR"), "scr", QSize(30000, 30000)).isNull());
}

TEST_F(QtPluginTest, APictureReadAndWrittenBackKeepsItsBytes) {
  std::string same_colours = Sample("PATTERN.SCR");
  same_colours[9] = same_colours[1];  // two attributes of one colour stay apart
  std::string black(112016, '\0');
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"TESTCARD.SCR", Sample("TESTCARD.SCR")},
      {"COFFEE.SCR", Sample("COFFEE.SCR")},
      {"SHADES.SCR", Sample("SHADES.SCR")},
      {"two attributes of one colour", same_colours},
      {"all black", black},
  };
  for (const auto& [name, bytes] : rows) {
    const QImage image = ReadImage(bytes);
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_TRUE(WriteImage(image) == bytes) << name << ": the bytes changed";
  }
  // Through a file's name as well, as an editor saves it.
  const fs::path file = dir_ / "saved.scr";
  ASSERT_TRUE(ReadImage(Sample("ADWAITA.SCR")).save(QString::fromStdString(file.string())));
  EXPECT_TRUE(convert::ReadWholeFile(file) == Sample("ADWAITA.SCR"));
}

// A photograph-like picture: smooth gradients with a few sharp shapes.
QImage Photo(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int r = 255 * x / width, g = 255 * y / height, b = (x * y / 7 + (x - y) * 3) & 255;
      image.setPixel(x, y, qRgb(r, g, (x / 40 + y / 40) % 2 ? b : 255 - b));
    }
  }
  return image;
}

// 640 x 350 in the 16 colours of the default palette, not indexed.
QImage EgaColours() {
  const uint32_t colours[4] = {0x000000, 0xAA5500, 0x55FFFF, 0xFFFFFF};
  QImage image(640, 350, QImage::Format_RGB32);
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x)
      image.setPixel(x, y, 0xFF000000u | colours[(x / 32 + y / 25) % 4]);
  }
  return image;
}

TEST_F(QtPluginTest, AnyOtherImageIsWrittenAsScrconvConvertsIt) {
  const std::vector<std::pair<std::string, QImage>> rows = {
      {"photo 800 x 600", Photo(800, 600)},
      {"wide photo 1000 x 400", Photo(1000, 400)},
      {"EGA colours, 640 x 350", EgaColours()},
  };
  for (const auto& [name, image] : rows) {
    const fs::path png = dir_ / "image.png";
    ASSERT_TRUE(image.save(QString::fromStdString(png.string()), "png")) << name;
    const fs::path scr = Scrconv({png.string()}, dir_ / "IMAGE.SCR");
    const std::string written = WriteImage(image);
    EXPECT_EQ(written.size(), 112016u) << name;
    EXPECT_TRUE(written == convert::ReadWholeFile(scr)) << name << ": differs from scrconv's SCR";
    EXPECT_FALSE(ReadImage(written).isNull()) << name << ": not readable back";
  }
}

TEST_F(QtPluginTest, AnImageBeyondTheConvertersLimitsIsRefused) {
  // 32769 pixels a side, and 100 megapixels and one row more.
  for (const QSize size : {QSize(32769, 2), QSize(10000, 10001)}) {
    QImage image(size, QImage::Format_Mono);
    ASSERT_FALSE(image.isNull());
    image.fill(0);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "scr");
    EXPECT_FALSE(writer.write(image)) << size.width() << " x " << size.height();
    EXPECT_TRUE(data.isEmpty()) << size.width() << " x " << size.height();
  }
}

// By the one rule of every door: the format named "scr" (by the caller or
// the file's suffix), a picture unless another format's signature claims
// it; by content alone, one screen's bytes with a sound palette.
TEST_F(QtPluginTest, CanReadKnowsScrDataByItsSizeAndPalette) {
  const fs::path png = Scrconv({(kSamples / "TESTCARD.SCR").string()}, dir_ / "testcard.png");
  std::string text;
  while (text.size() < 112016) text += "2026-12-23 19:00:01 started, all is well\n";
  std::string bright_palette = Sample("TESTCARD.SCR");
  for (int i = 0; i < 16; ++i) bright_palette[i] = static_cast<char>(8 + i);
  struct Row {
    std::string name;
    std::string bytes;
    bool named;       // QImageReader(device, "scr")
    bool by_content;  // QImageReader::imageFormat(device)
  };
  const std::vector<Row> rows = {
      {"an SCR picture", Sample("TESTCARD.SCR"), true, true},
      {"a black picture", std::string(112016, '\0'), true, false},
      {"palette without a dark colour", bright_palette, true, false},
      {"a PNG file", convert::ReadWholeFile(png), false, false},
      {"text of EGA colours' bytes", text, true, false},
      {"a short picture", Sample("TESTCARD.SCR").substr(0, 60000), false, false},
      {"empty", "", false, false},
  };
  for (const Row& row : rows) {
    QByteArray data = Bytes(row.bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader named(&buffer, "scr");
    EXPECT_EQ(named.canRead(), row.named) << row.name;
    buffer.seek(0);
    EXPECT_EQ(QImageReader::imageFormat(&buffer) == "scr", row.by_content) << row.name;
  }
  // A PNG file stays a PNG file.
  QImageReader reader(QString::fromStdString(png.string()));
  EXPECT_EQ(reader.format(), "png");
}

TEST_F(QtPluginTest, DamagedFilesFailCleanly) {
  std::string bad_palette = Sample("TESTCARD.SCR");
  bad_palette[7] = static_cast<char>(255);
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"empty", ""},
      {"palette only", Sample("TESTCARD.SCR").substr(0, 16)},
      {"one byte short", Sample("TESTCARD.SCR").substr(0, 112015)},
      {"palette byte 7 is 255", bad_palette},
  };
  for (const auto& [name, bytes] : rows) {
    QByteArray data = Bytes(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "scr");
    EXPECT_TRUE(reader.read().isNull()) << name;
    EXPECT_NE(reader.error(), QImageReader::UnknownError) << name;
  }
}

// What the plugin logged (category scrview.scr) while it was installed.
class ScrLog {
 public:
  ScrLog() { previous_ = qInstallMessageHandler(&ScrLog::Keep); }
  ~ScrLog() {
    qInstallMessageHandler(previous_);
    lines().clear();
  }
  ScrLog(const ScrLog&) = delete;
  ScrLog& operator=(const ScrLog&) = delete;
  std::string Take() {
    std::string all;
    for (const std::string& line : lines()) all += line + "\n";
    lines().clear();
    return all;
  }

 private:
  static std::vector<std::string>& lines() {
    static std::vector<std::string> kept;
    return kept;
  }
  static void Keep(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category != nullptr && std::string(context.category) == "scrview.scr") {
      lines().push_back(message.toStdString());
    }
  }
  QtMessageHandler previous_;
};

TEST_F(QtPluginTest, TheLogSaysWhyAFileCannotBeReadAlsoWhenOpenedByItsName) {
  std::string bad_palette = Sample("TESTCARD.SCR");
  bad_palette[7] = static_cast<char>(255);
  const std::string cut = "The SCR picture is cut short: the file has ";
  struct Row {
    std::string name;
    std::string bytes;
    std::string logged;
  };
  const std::vector<Row> rows = {
      {"empty", "", cut + "0 of its 112016 bytes\n"},
      {"palette only", Sample("TESTCARD.SCR").substr(0, 16), cut + "16 of its 112016 bytes\n"},
      {"one byte short", Sample("TESTCARD.SCR").substr(0, 112015),
       cut + "112015 of its 112016 bytes\n"},
      {"palette byte 7 is 255", bad_palette,
       "The SCR picture is damaged: palette byte 7 is 255 (at most 63)\n"},
  };
  ScrLog log;
  for (const Row& row : rows) {
    // By its name, as a viewer opens a file: Qt asks canRead() first.
    const fs::path file = dir_ / "picture.scr";
    std::ofstream(file, std::ios::binary) << row.bytes;
    QImageReader by_name(QString::fromStdString(file.string()));
    EXPECT_TRUE(by_name.read().isNull()) << row.name;
    EXPECT_EQ(log.Take(), row.logged) << row.name << ", by its name";
    // From a device, the format given.
    QByteArray data = Bytes(row.bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader from_device(&buffer, "scr");
    EXPECT_TRUE(from_device.read().isNull()) << row.name;
    EXPECT_EQ(log.Take(), row.logged) << row.name << ", from a device";
  }
}

// A small file of another format is never taken for an SCR picture, by its
// name or its content; a TGA, which has no signature, only when the caller
// or the name says "scr".
TEST_F(QtPluginTest, ASmallImageOfAnotherFormatIsNoScrPicture) {
  ScrLog log;
  for (const scrview_test::ImageFile& file : scrview_test::SmallImageFiles()) {
    const bool signature = file.format != "TGA";
    for (const std::string& name :
         {file.name + "." + file.extension, file.name, file.name + ".data", file.name + ".scr"}) {
      const fs::path path = dir_ / name;
      std::ofstream(path, std::ios::binary) << file.bytes;
      QImageReader reader(QString::fromStdString(path.string()));
      if (signature || name != file.name + ".scr") {
        EXPECT_NE(reader.format(), "scr") << name;
      }
    }
    QByteArray data = Bytes(file.bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_NE(QImageReader::imageFormat(&buffer), "scr") << file.name;
    buffer.seek(0);
    if (signature) {
      EXPECT_FALSE(QImageReader(&buffer, "scr").canRead()) << file.name;
    }
  }
  log.Take();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
