// The KIO thumbnailer as KDE's thumbnail worker meets it: found among the
// plugins of kf5/thumbcreator by its MIME type, instantiated through its
// factory, and asked for thumbnails, which are scrconv --thumbnail's.
#include <gtest/gtest.h>

#include <KIO/ThumbnailCreator>
#include <KPluginFactory>
#include <KPluginMetaData>
#include <QCoreApplication>
#include <QImage>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/e2e/run_scrview.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSamples = fs::path(SCRVIEW_SOURCE_DIR) / "samples";

// The plugin as the thumbnail worker finds it: by the MIME type it lists.
std::unique_ptr<KIO::ThumbnailCreator> LoadCreator() {
  for (const KPluginMetaData& data : KPluginMetaData::findPlugins("kf5/thumbcreator")) {
    if (!data.mimeTypes().contains("image/x-ega-scr")) continue;
    auto result = KPluginFactory::instantiatePlugin<KIO::ThumbnailCreator>(data);
    if (result) return std::unique_ptr<KIO::ThumbnailCreator>(result.plugin);
  }
  return nullptr;
}

KIO::ThumbnailResult Thumbnail(KIO::ThumbnailCreator& creator, const fs::path& file, QSize size) {
  const KIO::ThumbnailRequest request(QUrl::fromLocalFile(QString::fromStdString(file.string())),
                                      size, "image/x-ega-scr", 1.0, 0.0f);
  return creator.create(request);
}

class KioThumbnailerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    creator_ = LoadCreator();
    ASSERT_NE(creator_, nullptr) << "no thumbnailer of image/x-ega-scr below "
                                 << SCRVIEW_KIO_PLUGIN_PATH;
    dir_ = scrview_test::FreshTempDir("kio_thumbnailer");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<KIO::ThumbnailCreator> creator_;
  fs::path dir_;
};

TEST_F(KioThumbnailerTest, ThumbnailsAreScrconvsAtTheSizeAskedFor) {
  struct Row {
    const char* sample;
    QSize asked;
    int longest_side;  // scrconv --thumbnail's SIZE
  };
  const Row rows[] = {
      {"TESTCARD.SCR", {128, 128}, 128},
      {"COFFEE.SCR", {256, 256}, 256},
      {"SHADES.SCR", {512, 192}, 256},  // the height limits it: 192 at 4:3
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sample);
    const KIO::ThumbnailResult result = Thumbnail(*creator_, kSamples / row.sample, row.asked);
    ASSERT_TRUE(result.isValid());
    const QImage image = result.image();
    const fs::path png = dir_ / "thumbnail.png";
    const auto run = scrview_test::RunCommand(scrview_test::ScrconvBinary(),
                                              {"--thumbnail", std::to_string(row.longest_side),
                                               (kSamples / row.sample).string(), png.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto expected = scrview_test::ReadPng(png);
    ASSERT_TRUE(expected);
    ASSERT_EQ(image.width(), expected->width);
    ASSERT_EQ(image.height(), expected->height);
    EXPECT_LE(image.width(), row.asked.width());
    EXPECT_LE(image.height(), row.asked.height());
    size_t differ = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        differ += (image.pixel(x, y) & 0xFFFFFFu) !=
                  expected->pixels[static_cast<size_t>(y) * expected->width + x];
      }
    }
    EXPECT_EQ(differ, 0u) << "pixels differ from scrconv --thumbnail";
  }
}

TEST_F(KioThumbnailerTest, AShortPictureGetsItsBlanksAndADamagedOneOrAnotherFormatNoThumbnail) {
  const std::string whole = [] {
    std::ifstream in(kSamples / "TESTCARD.SCR", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  std::string bad_palette = whole;
  bad_palette[3] = static_cast<char>(200);
  struct Row {
    const char* name;
    std::string bytes;
    bool thumbnail;
  };
  const Row rows[] = {
      {"short.scr", whole.substr(0, 5000), true},
      {"bad_palette.scr", bad_palette, false},
      {"empty.scr", "", true},
      // By the rule of every door: another format's signature, or a short
      // picture without its name, is no SCR picture.
      {"png.scr", std::string("\x89PNG\r\n\x1a\n", 8) + whole.substr(8), false},
      {"short", whole.substr(0, 5000), false},
      {"picture", whole, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::ofstream(dir_ / row.name, std::ios::binary) << row.bytes;
    EXPECT_EQ(Thumbnail(*creator_, dir_ / row.name, {128, 128}).isValid(), row.thumbnail);
  }
  EXPECT_FALSE(Thumbnail(*creator_, dir_ / "missing.scr", {128, 128}).isValid());
}

TEST_F(KioThumbnailerTest, AnEndlessFileIsReadOnlyAsFarAsAPictureGoes) {
  // In a child with a time limit (main's --thumbnail): a read without end
  // fails the test, rather than hanging it.
  const fs::path endless = dir_ / "endless.scr";
  fs::create_symlink("/dev/zero", endless);
  const auto run =
      scrview_test::RunCommand(fs::read_symlink("/proc/self/exe"),
                               {"--thumbnail", endless.string()}, {}, std::chrono::seconds(30));
  EXPECT_FALSE(run.timed_out) << "still reading after 30 s";
  // 112016 zero bytes: a whole picture, black.
  EXPECT_EQ(run.out, "thumbnail 128 x 96, black\n") << run.err;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The build tree's plugins, or an installed tree's that the check of the
  // installed plugins names, before the system's.
  const char* plugins = std::getenv("SCRVIEW_KIO_PLUGIN_PATH");
  setenv("QT_PLUGIN_PATH", plugins != nullptr ? plugins : SCRVIEW_KIO_PLUGIN_PATH, 1);
  // Qt's runtime directory, which it makes when none is set, is the test's own.
  const fs::path runtime = scrview_test::FreshTempDir("kio_runtime");
  fs::permissions(runtime, fs::perms::owner_all);
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  int status = 0;
  {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--thumbnail") {
      // The thumbnail of argv[2] at 128 x 128, for the tests that run this
      // program as a child: its size, and whether it is all black.
      const std::unique_ptr<KIO::ThumbnailCreator> creator = LoadCreator();
      const KIO::ThumbnailResult result = creator != nullptr
                                              ? Thumbnail(*creator, argv[2], {128, 128})
                                              : KIO::ThumbnailResult::fail();
      if (result.isValid()) {
        const QImage image = result.image();
        bool black = true;
        for (int y = 0; y < image.height(); ++y) {
          for (int x = 0; x < image.width(); ++x)
            black = black && (image.pixel(x, y) & 0xFFFFFFu) == 0;
        }
        std::printf("thumbnail %d x %d%s\n", image.width(), image.height(), black ? ", black" : "");
      } else {
        std::printf("no thumbnail\n");
      }
      status = result.isValid() ? 0 : 1;
    } else {
      status = RUN_ALL_TESTS();
    }
  }
  fs::remove_all(runtime);
  return status;
}
