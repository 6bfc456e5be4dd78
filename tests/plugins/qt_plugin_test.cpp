// The Qt image-format plugin as Qt programs meet it: found through
// QT_PLUGIN_PATH by QImageReader and QImageWriter, compared with what
// scrconv makes of the same files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "convert/file_io.h"
#include "convert/image_to_scr.h"
#include "convert/scr_codec.h"
#include "piece_device.h"
#include "plugin_environment.h"
#include "tests/convert/image_files.h"
#include "tests/e2e/run_scrview.h"

namespace {

namespace fs = std::filesystem;
using scrview_test::FreshTempDir;
using scrview_test::PieceDevice;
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

// The messages of the plugin's category, scrview.scr, while it lives.
class PluginLog {
 public:
  PluginLog() : previous_(qInstallMessageHandler(&PluginLog::Keep)) { current_ = this; }
  ~PluginLog() {
    qInstallMessageHandler(previous_);
    current_ = nullptr;
  }
  std::vector<std::string> Take() { return std::exchange(messages_, {}); }

 private:
  static void Keep(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (current_ != nullptr && context.category == std::string("scrview.scr")) {
      current_->messages_.push_back(message.toStdString());
    }
  }
  static inline PluginLog* current_ = nullptr;
  QtMessageHandler previous_;
  std::vector<std::string> messages_;
};

// Expects `image` to be scrconv's PNG `png`: its palette in attribute order
// and an index, the attribute, for each pixel.
void ExpectScrconvsPicture(const QImage& image, const scrview_test::PalettePng& png) {
  ASSERT_EQ(image.width(), 640);
  ASSERT_EQ(image.height(), 350);
  ASSERT_EQ(image.format(), QImage::Format_Indexed8);
  ASSERT_EQ(image.colorCount(), 16);
  for (int a = 0; a < 16; ++a) {
    EXPECT_EQ(image.color(a), 0xFF000000u | png.palette[a]) << "attribute " << a;
  }
  size_t differ = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) differ += image.pixelIndex(x, y) != png.pixels[y * 640 + x];
  }
  EXPECT_EQ(differ, 0u) << "pixels differ from scrconv's PNG";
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
    ExpectScrconvsPicture(image, *png);
    // A whole picture has nothing to say.
    EXPECT_TRUE(reader.textKeys().isEmpty());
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

// A way to read the picture from a stream, and its name.
struct StreamRow {
  std::string name;
  std::function<QImage(QString& error)> read;
};

QImage ReadFrom(QIODevice& device, QString& error) {
  QImageReader reader(&device, "scr");
  const QImage image = reader.read();
  error = reader.errorString();
  return image;
}

// The rows that read `file` (of `bytes`) as a stream: in pieces, from a
// program's output, and from a named pipe whose writer pauses.
std::vector<StreamRow> StreamRows(const fs::path& file, const std::string& bytes,
                                  const fs::path& dir) {
  const QString path = QString::fromStdString(file.string());
  const QString pausing = "head -c 70000 \"$0\"; sleep 0.3; tail -c +70001 \"$0\"";
  std::vector<StreamRow> rows;
  for (const qint64 piece : {1, 1000, 65536}) {
    rows.push_back({"pieces of " + std::to_string(piece), [=](QString& error) {
                      PieceDevice device(Bytes(bytes), piece);
                      return ReadFrom(device, error);
                    }});
  }
  const auto program = [path](const QString& command) {
    return [=](QString& error) {
      QProcess process;
      process.start("sh", {"-c", command, path});
      process.waitForStarted();
      const QImage image = ReadFrom(process, error);
      process.waitForFinished();
      return image;
    };
  };
  rows.push_back({"cat's output", program("cat \"$0\"")});
  rows.push_back({"output that pauses", program(pausing)});
  rows.push_back({"a named pipe opened by its name", [=](QString& error) {
                    const fs::path fifo = dir / "pipe.scr";
                    fs::remove(fifo);
                    if (mkfifo(fifo.c_str(), 0600) != 0) return QImage();
                    QProcess writer;
                    writer.start("sh", {"-c", "(" + pausing + ") > \"$1\"", path,
                                        QString::fromStdString(fifo.string())});
                    QImageReader reader(QString::fromStdString(fifo.string()));
                    const QImage image = reader.read();
                    error = reader.errorString();
                    writer.waitForFinished();
                    return image;
                  }});
  return rows;
}

TEST_F(QtPluginTest, AStreamGivesThePictureWhateverPiecesItComesIn) {
  const std::string bytes = Sample("TESTCARD.SCR");
  const QImage expected = ReadImage(bytes);
  ASSERT_FALSE(expected.isNull());
  for (const StreamRow& row : StreamRows(kSamples / "TESTCARD.SCR", bytes, dir_)) {
    QString error;
    const QImage image = row.read(error);
    EXPECT_FALSE(image.isNull()) << row.name << ": " << error.toStdString();
    EXPECT_TRUE(image.isNull() || image == expected) << row.name << ": not the file's picture";
  }
}

TEST_F(QtPluginTest, AnEndlessFileIsReadOnlyAsFarAsAPictureGoes) {
  // In a child with a time limit (main's --read): a read without end fails
  // the test, rather than hanging it.
  const fs::path endless = dir_ / "endless.scr";
  fs::create_symlink("/dev/zero", endless);
  const auto run = RunCommand(fs::read_symlink("/proc/self/exe"), {"--read", endless.string()}, {},
                              std::chrono::seconds(30));
  EXPECT_FALSE(run.timed_out) << "still reading after 30 s";
  EXPECT_EQ(run.out, "read 640 x 350\n") << run.err;  // 112016 zero bytes, a whole picture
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

// The converter's SCR picture of `image` taken whole, as scrconv would
// make it of a file were it not over the decoders' limits.
std::string ConvertedWhole(const QImage& image) {
  convert::DecodedImage decoded;
  decoded.width = decoded.file_width = image.width();
  decoded.height = decoded.file_height = image.height();
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) decoded.rgb.push_back(argb.pixel(x, y) & 0xFFFFFFu);
  }
  const convert::ScrConversion scr = convert::ConvertToScr(decoded, {});
  return convert::EncodeScr(scr.colours, scr.pixels);
}

// A mono image, white on the left `white_part`, black on the right.
QImage Mono(QSize size, double white_part) {
  QImage image(size, QImage::Format_Mono);
  image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  image.fill(0);
  const int white = static_cast<int>(size.width() * white_part);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < white; ++x) image.setPixel(x, y, 1);
  }
  return image;
}

// Qt opens and empties the file before the plugin sees the image, so a
// refusal would leave an empty file where a picture was: every image with
// pixels is written.
TEST_F(QtPluginTest, EveryImageWithPixelsIsWrittenOverTheFileAsScrconvConvertsIt) {
  QImage indexed_beyond_table(640, 350, QImage::Format_Indexed8);
  indexed_beyond_table.setColorTable({qRgb(0, 0, 170), qRgb(255, 255, 85)});
  for (int y = 0; y < 350; ++y) std::memset(indexed_beyond_table.scanLine(y), y % 3 * 100, 640);
  QImage one_pixel(1, 1, QImage::Format_RGB32);
  one_pixel.fill(qRgb(255, 85, 85));
  struct Row {
    std::string name;
    QImage image;
    bool over_the_limits;  // scrconv refuses it as a file: the converter's own
  };
  const std::vector<Row> rows = {
      {"1 x 1", one_pixel, false},
      {"grey", Photo(640, 480).convertToFormat(QImage::Format_Grayscale8), false},
      {"16-bit", Photo(700, 500).convertToFormat(QImage::Format_RGB16), false},
      {"4-bit ARGB", Photo(300, 400).convertToFormat(QImage::Format_ARGB4444_Premultiplied), false},
      {"256 colours", Photo(640, 350).convertToFormat(QImage::Format_Indexed8), false},
      {"indices beyond the colour table", indexed_beyond_table, false},
      {"alpha only", Photo(640, 480).convertToFormat(QImage::Format_Alpha8), false},
      {"mono, 32769 x 3", Mono(QSize(32769, 3), 0.25), true},
  };
  const fs::path file = dir_ / "PICTURE.SCR";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_FALSE(row.image.isNull());
    std::string expected;
    if (row.over_the_limits) {
      expected = ConvertedWhole(row.image);
    } else {
      const fs::path png = dir_ / "image.png";
      ASSERT_TRUE(row.image.convertToFormat(QImage::Format_ARGB32)
                      .save(QString::fromStdString(png.string()), "png"));
      expected = convert::ReadWholeFile(Scrconv({png.string()}, dir_ / "scrconv.scr"));
    }
    fs::copy_file(kSamples / "TESTCARD.SCR", file, fs::copy_options::overwrite_existing);
    QImageWriter writer(QString::fromStdString(file.string()));
    EXPECT_TRUE(writer.write(row.image)) << writer.errorString().toStdString();
    EXPECT_TRUE(convert::ReadWholeFile(file) == expected) << "not scrconv's conversion";
  }
}

TEST_F(QtPluginTest, AnImageOverTheDecodersLimitsIsFittedToo) {
  // 100 megapixels and a column more: the left quarter white, the rest black,
  // fitted between bars, as a square image is, at x 80 to 559.
  const fs::path file = dir_ / "LARGE.SCR";
  fs::copy_file(kSamples / "TESTCARD.SCR", file);
  QImageWriter writer(QString::fromStdString(file.string()));
  ASSERT_TRUE(writer.write(Mono(QSize(10001, 10000), 0.25))) << writer.errorString().toStdString();
  const QImage written = ReadImage(convert::ReadWholeFile(file));
  ASSERT_FALSE(written.isNull());
  for (const int x : {0, 79, 90, 190, 230, 400, 559, 560, 639}) {
    const bool white = x >= 80 && x < 200;
    EXPECT_EQ(written.pixel(x, 175), white ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << "x " << x;
  }
}

TEST_F(QtPluginTest, AnImageWithoutPixelsIsRefusedAndTheFileIsLeft) {
  const fs::path file = dir_ / "PICTURE.SCR";
  fs::copy_file(kSamples / "TESTCARD.SCR", file);
  QImageWriter writer(QString::fromStdString(file.string()));
  EXPECT_FALSE(writer.write(QImage()));
  EXPECT_EQ(writer.error(), QImageWriter::InvalidImageError);
  EXPECT_EQ(fs::file_size(file), 112016u);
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
    bool named;       // QImageReader(device, "scr"): a short picture is shown
    bool by_content;  // QImageReader::imageFormat(device)
  };
  const std::vector<Row> rows = {
      {"an SCR picture", Sample("TESTCARD.SCR"), true, true},
      {"a black picture", std::string(112016, '\0'), true, false},
      {"palette without a dark colour", bright_palette, true, false},
      {"a PNG file", convert::ReadWholeFile(png), false, false},
      {"text of EGA colours' bytes", text, true, false},
      {"a short picture", Sample("TESTCARD.SCR").substr(0, 60000), true, false},
      {"a short palette", Sample("TESTCARD.SCR").substr(0, 10), true, false},
      {"empty", "", true, false},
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
      {"palette byte 7 is 255", bad_palette},
      {"damaged and short", bad_palette.substr(0, 20)},
  };
  PluginLog log;
  for (const auto& [name, bytes] : rows) {
    QByteArray data = Bytes(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "scr");
    EXPECT_TRUE(reader.read().isNull()) << name;
    EXPECT_NE(reader.error(), QImageReader::UnknownError) << name;
    EXPECT_EQ(log.Take(), std::vector<std::string>{"The SCR picture is damaged: palette byte 7 is "
                                                   "255 (at most 63)"})
        << name;
  }
}

// The text of scrconv's warning for a short file, after "warning: ".
std::string ScrconvWarning(const fs::path& scr, const fs::path& dir) {
  const auto run =
      RunCommand(scrview_test::ScrconvBinary(), {scr.string(), (dir / "w.png").string()});
  const std::string said = scr.string() + ": warning: ";
  const size_t at = run.err.find(said);
  if (at == std::string::npos) return "scrconv gave no warning: " + run.err;
  return run.err.substr(at + said.size(), run.err.find('\n', at) - at - said.size());
}

TEST_F(QtPluginTest, AShortFileShowsItsBlanksAsScrconvDoesAndSaysItIsShort) {
  const fs::path fixtures = fs::path(SCRVIEW_SOURCE_DIR) / "tests" / "convert" / "fixtures";
  const std::string card = Sample("TESTCARD.SCR");
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"planes cut short", convert::ReadWholeFile(fixtures / "short.scr")},
      {"palette cut short", convert::ReadWholeFile(fixtures / "header_only_part.scr")},
      {"palette only", card.substr(0, 16)},
      {"one byte short", card.substr(0, 112015)},
      {"empty", ""},
  };
  PluginLog log;
  for (const auto& [name, bytes] : rows) {
    SCOPED_TRACE(name);
    const fs::path file = dir_ / "short.scr";
    std::ofstream(file, std::ios::binary) << bytes;
    const auto png = scrview_test::ReadPalettePng(Scrconv({file.string()}, dir_ / "short.png"));
    ASSERT_TRUE(png);
    const std::string warning = "The SCR picture is cut short: " + ScrconvWarning(file, dir_);
    // By its name, as a program opens it: the file's size tells before the
    // picture is read.
    QImageReader reader(QString::fromStdString(file.string()));
    EXPECT_TRUE(reader.canRead());
    EXPECT_EQ(reader.text("Warning").toStdString(), warning);
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    ExpectScrconvsPicture(image, *png);
    EXPECT_EQ(reader.text("Warning").toStdString(), warning);
    EXPECT_EQ(log.Take(), std::vector<std::string>{warning});
    // From a stream, which tells only once it has ended.
    PieceDevice stream(Bytes(bytes), 1000);
    QImageReader streamed(&stream, "scr");
    EXPECT_TRUE(streamed.read() == image);
    EXPECT_EQ(streamed.text("Warning").toStdString(), warning);
    EXPECT_EQ(log.Take(), std::vector<std::string>{warning});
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
  struct Row {
    std::string name;
    std::string bytes;
    std::string logged;
  };
  // A short file is shown (AShortFileShowsItsBlanks...): only a damaged one
  // is refused.
  const std::vector<Row> rows = {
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

// With --read FILE: reads FILE by its name and says what came of it, for
// the tests that run this program as a child.
int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--read") {
    QCoreApplication app(argc, argv);
    QImageReader reader(argv[2]);
    const QImage image = reader.read();
    if (image.isNull()) {
      std::printf("error: %s\n", reader.errorString().toUtf8().constData());
      return 1;
    }
    std::printf("read %d x %d%s\n", image.width(), image.height(),
                reader.textKeys().isEmpty() ? "" : ", short");
    return 0;
  }
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
