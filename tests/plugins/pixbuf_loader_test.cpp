// The gdk-pixbuf loader as GTK programs meet it: through the loaders cache
// of the build tree (GDK_PIXBUF_MODULE_FILE), whole files and files fed in
// chunks of every size, compared pixel for pixel with scrconv --aspect.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "convert/file_io.h"
#include "plugin_environment.h"
#include "tests/convert/image_files.h"
#include "tests/e2e/run_scrview.h"

namespace {

namespace fs = std::filesystem;
using scrview_test::FreshTempDir;
using scrview_test::RunCommand;

const fs::path kSamples = fs::path(SCRVIEW_SOURCE_DIR) / "samples";
const std::string kTooLong =
    "The file goes on past 177552 bytes: it is no SCR picture, which has 112016";

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Sample(const std::string& name) { return convert::ReadWholeFile(kSamples / name); }

// The pixbuf's pixels as 0xRRGGBB, row after row.
std::vector<uint32_t> Pixels(GdkPixbuf* pixbuf) {
  std::vector<uint32_t> out;
  const int n = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* rows = gdk_pixbuf_read_pixels(pixbuf);
  for (int y = 0; y < gdk_pixbuf_get_height(pixbuf); ++y) {
    for (int x = 0; x < gdk_pixbuf_get_width(pixbuf); ++x) {
      const guchar* p = rows + y * stride + x * n;
      out.push_back(uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
    }
  }
  return out;
}

// What scrconv --aspect makes of the file: 640 x 480 pixels.
std::vector<uint32_t> AspectPixels(const fs::path& scr, const fs::path& dir) {
  const fs::path png = dir / (scr.stem().string() + "-aspect.png");
  const auto run =
      RunCommand(scrview_test::ScrconvBinary(), {"--aspect", scr.string(), png.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  const auto read_back = scrview_test::ReadPng(png);
  if (!read_back) return {};
  EXPECT_EQ(read_back->width, 640);
  EXPECT_EQ(read_back->height, 480);
  return read_back->pixels;
}

struct Loaded {
  GdkPixbuf* pixbuf = nullptr;      // owned by the caller
  std::string error;                // empty when loaded
  bool pixbuf_after_error = false;  // the loader has a pixbuf all the same
};

// Through GdkPixbufLoader, `chunk` bytes a write.
Loaded LoadInChunks(const std::string& bytes, size_t chunk) {
  GError* error = nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("scr", &error);
  if (loader == nullptr) {
    Loaded failed{nullptr, error->message};
    g_error_free(error);
    return failed;
  }
  bool ok = true;
  for (size_t at = 0; ok && at < bytes.size(); at += chunk) {
    const size_t n = std::min(chunk, bytes.size() - at);
    ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at), n,
                                 &error);
  }
  if (ok) ok = gdk_pixbuf_loader_close(loader, &error);
  Loaded loaded;
  if (ok) {
    loaded.pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (loaded.pixbuf != nullptr) g_object_ref(loaded.pixbuf);
  } else {
    loaded.error = error != nullptr ? error->message : "failed without a message";
    g_clear_error(&error);
    gdk_pixbuf_loader_close(loader, nullptr);
    loaded.pixbuf_after_error = gdk_pixbuf_loader_get_pixbuf(loader) != nullptr;
  }
  g_object_unref(loader);
  return loaded;
}

Loaded LoadFile(const fs::path& file) {
  GError* error = nullptr;
  Loaded loaded;
  loaded.pixbuf = gdk_pixbuf_new_from_file(file.c_str(), &error);
  if (loaded.pixbuf == nullptr) {
    loaded.error = error != nullptr ? error->message : "failed without a message";
    g_clear_error(&error);
  }
  return loaded;
}

class PixbufLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("GDK_PIXBUF_MODULE_FILE"), nullptr);
    dir_ = FreshTempDir("pixbuf_loader");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PixbufLoaderTest, TheFormatIsKnownByNameTypeAndExtension) {
  GdkPixbufFormat* scr = nullptr;
  GSList* formats = gdk_pixbuf_get_formats();
  for (GSList* f = formats; f != nullptr; f = f->next) {
    gchar* name = gdk_pixbuf_format_get_name(static_cast<GdkPixbufFormat*>(f->data));
    if (std::string(name) == "scr") scr = static_cast<GdkPixbufFormat*>(f->data);
    g_free(name);
  }
  g_slist_free(formats);
  ASSERT_NE(scr, nullptr) << "no format scr in the loaders cache";
  gchar** types = gdk_pixbuf_format_get_mime_types(scr);
  gchar** extensions = gdk_pixbuf_format_get_extensions(scr);
  EXPECT_STREQ(types[0], "image/x-ega-scr");
  EXPECT_STREQ(extensions[0], "scr");
  EXPECT_FALSE(gdk_pixbuf_format_is_writable(scr));
  g_strfreev(types);
  g_strfreev(extensions);
}

TEST_F(PixbufLoaderTest, AWholeFileGivesTheFourThirdsScreenOfScrconv) {
  for (const char* name : {"TESTCARD.SCR", "ADWAITA.SCR", "COFFEE.SCR", "SHADES.SCR"}) {
    SCOPED_TRACE(name);
    const Loaded loaded = LoadFile(kSamples / name);
    ASSERT_NE(loaded.pixbuf, nullptr) << loaded.error;
    EXPECT_EQ(gdk_pixbuf_get_width(loaded.pixbuf), 640);
    EXPECT_EQ(gdk_pixbuf_get_height(loaded.pixbuf), 480);
    EXPECT_FALSE(gdk_pixbuf_get_has_alpha(loaded.pixbuf));
    EXPECT_TRUE(Pixels(loaded.pixbuf) == AspectPixels(kSamples / name, dir_))
        << name << ": the pixels differ from scrconv --aspect";
    EXPECT_STREQ(gdk_pixbuf_get_option(loaded.pixbuf, "scr-complete"), "true");
    g_object_unref(loaded.pixbuf);
  }
}

TEST_F(PixbufLoaderTest, ChunksOfAnySizeGiveTheSamePixels) {
  const std::string bytes = Sample("TESTCARD.SCR");
  const std::vector<uint32_t> expected = AspectPixels(kSamples / "TESTCARD.SCR", dir_);
  // One byte; splits inside the palette and at its end; odd sizes; a
  // plane's size; the whole file in one write.
  for (const size_t chunk : {size_t{1}, size_t{3}, size_t{15}, size_t{16}, size_t{17}, size_t{1000},
                             size_t{4097}, size_t{28000}, size_t{65537}, bytes.size()}) {
    const Loaded loaded = LoadInChunks(bytes, chunk);
    ASSERT_NE(loaded.pixbuf, nullptr) << "chunks of " << chunk << ": " << loaded.error;
    EXPECT_TRUE(Pixels(loaded.pixbuf) == expected) << "chunks of " << chunk << " differ";
    g_object_unref(loaded.pixbuf);
  }
}

TEST_F(PixbufLoaderTest, BytesAfterThePictureAreNotPartOfItUpToAMargin) {
  const std::string bytes = Sample("PATTERN.SCR");
  const std::vector<uint32_t> expected = AspectPixels(kSamples / "PATTERN.SCR", dir_);
  struct Row {
    size_t after;  // bytes after the picture
    bool taken;
  };
  for (const Row row : {Row{5000, true}, Row{65536, true}, Row{65537, false}}) {
    SCOPED_TRACE(std::to_string(row.after) + " bytes after the picture");
    const std::string file_bytes = bytes + std::string(row.after, '\x7F');
    const fs::path longer = dir_ / "longer.scr";
    WriteFile(longer, file_bytes);
    // In gdk-pixbuf's own pieces of 64 KB, in small ones, and whole.
    std::vector<Loaded> loads = {LoadInChunks(file_bytes, 65536), LoadInChunks(file_bytes, 7777),
                                 LoadFile(longer)};
    for (Loaded& loaded : loads) {
      if (row.taken) {
        ASSERT_NE(loaded.pixbuf, nullptr) << loaded.error;
        EXPECT_TRUE(Pixels(loaded.pixbuf) == expected);
      } else {
        EXPECT_EQ(loaded.pixbuf, nullptr);
        // A whole file's error comes after gdk-pixbuf's "Failed to load image".
        EXPECT_NE(loaded.error.find(kTooLong), std::string::npos) << loaded.error;
        EXPECT_FALSE(loaded.pixbuf_after_error);
      }
      if (loaded.pixbuf != nullptr) g_object_unref(loaded.pixbuf);
    }
  }
}

// Each way in runs in a child under a time limit: this program that loads
// the file (main's --load), or a program of the system.
TEST_F(PixbufLoaderTest, AnEndlessFileIsRefusedAtABoundedLength) {
  const fs::path endless = dir_ / "endless.scr";
  fs::create_symlink("/dev/zero", endless);
  const fs::path thumbnail = dir_ / "endless.png";
  const fs::path self = fs::read_symlink("/proc/self/exe");
  struct Row {
    std::string name;
    fs::path program;
    std::vector<std::string> args;
  };
  // clang-format off
  const std::vector<Row> rows = {
      {"gdk_pixbuf_new_from_file",          self,                              {"--load", endless.string()}},
      {"gdk_pixbuf_new_from_file_at_scale", self,                              {"--load", endless.string(), "128", "96"}},
      {"gdk-pixbuf-thumbnailer",            "/usr/bin/gdk-pixbuf-thumbnailer", {"-s", "128", endless.string(), thumbnail.string()}},
  };
  // clang-format on
  for (const Row& row : rows) {
    const auto run = RunCommand(row.program, row.args, {}, std::chrono::seconds(30));
    EXPECT_FALSE(run.timed_out) << row.name << ": still loading after 30 s";
    EXPECT_NE(run.status, 0) << row.name;
    EXPECT_NE((run.out + run.err).find(kTooLong), std::string::npos)
        << row.name << ": " << run.out << run.err;
  }
  EXPECT_FALSE(fs::exists(thumbnail));
}

// The messages of the loader's log domain while it lives.
class LoaderMessages {
 public:
  LoaderMessages()
      : handler_(g_log_set_handler("scrview", G_LOG_LEVEL_MASK, &LoaderMessages::Keep, this)) {}
  ~LoaderMessages() { g_log_remove_handler("scrview", handler_); }
  std::vector<std::string> Take() { return std::exchange(messages_, {}); }

 private:
  static void Keep(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
    static_cast<LoaderMessages*>(self)->messages_.emplace_back(message);
  }
  guint handler_;
  std::vector<std::string> messages_;
};

// The text of scrconv's warning for a short file, after "warning: ".
std::string ScrconvWarning(const fs::path& scr, const fs::path& dir) {
  const auto run =
      RunCommand(scrview_test::ScrconvBinary(), {scr.string(), (dir / "warned.png").string()});
  const std::string said = scr.string() + ": warning: ";
  const size_t at = run.err.find(said);
  if (at == std::string::npos) return "scrconv gave no warning: " + run.err;
  return run.err.substr(at + said.size(), run.err.find('\n', at) - at - said.size());
}

TEST_F(PixbufLoaderTest, AShortFileShowsItsBlanksAsScrconvDoesAndSaysItIsShort) {
  const fs::path fixtures = fs::path(SCRVIEW_SOURCE_DIR) / "tests" / "convert" / "fixtures";
  const std::string good = Sample("TESTCARD.SCR");
  struct Row {
    std::string name;
    std::string bytes;
  };
  const std::vector<Row> rows = {
      {"planes cut short", convert::ReadWholeFile(fixtures / "short.scr")},
      {"palette cut short", convert::ReadWholeFile(fixtures / "header_only_part.scr")},
      {"palette only", good.substr(0, 16)},
      {"one byte short", good.substr(0, 112015)},
      {"empty", ""},
  };
  LoaderMessages messages;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path file = dir_ / "short.scr";
    WriteFile(file, row.bytes);
    const std::vector<uint32_t> expected = AspectPixels(file, dir_);
    const std::string warning = "The SCR picture is cut short: " + ScrconvWarning(file, dir_);
    std::vector<std::function<Loaded()>> loads = {
        [&] { return LoadInChunks(row.bytes, 1); }, [&] { return LoadInChunks(row.bytes, 4096); },
        [&] { return LoadInChunks(row.bytes, 200000); }, [&] { return LoadFile(file); }};
    // An empty file tells gdk-pixbuf no format: it says so itself.
    if (row.bytes.empty()) loads.pop_back();
    for (const auto& load : loads) {
      const Loaded loaded = load();
      ASSERT_NE(loaded.pixbuf, nullptr) << loaded.error;
      EXPECT_TRUE(Pixels(loaded.pixbuf) == expected) << "the pixels differ from scrconv --aspect";
      EXPECT_STREQ(gdk_pixbuf_get_option(loaded.pixbuf, "scr-complete"), "false");
      g_object_unref(loaded.pixbuf);
      EXPECT_EQ(messages.Take(), std::vector<std::string>{warning});
    }
    if (row.bytes.empty()) continue;
    // At a viewer's size, as the thumbnailers load it.
    GError* error = nullptr;
    GdkPixbuf* scaled = gdk_pixbuf_new_from_file_at_size(file.c_str(), 128, 96, &error);
    ASSERT_NE(scaled, nullptr) << error->message;
    EXPECT_EQ(gdk_pixbuf_get_width(scaled), 128);
    EXPECT_STREQ(gdk_pixbuf_get_option(scaled, "scr-complete"), "false");
    g_object_unref(scaled);
    EXPECT_EQ(messages.Take(), std::vector<std::string>{warning});
  }
}

TEST_F(PixbufLoaderTest, DamagedFilesAreErrorsThatSayWhy) {
  const std::string good = Sample("TESTCARD.SCR");
  std::string bad_palette = good;
  bad_palette[3] = static_cast<char>(200);
  std::string bad_last = good;
  bad_last[15] = 64;
  struct Row {
    std::string name;
    std::string bytes;
    std::string message;
  };
  // clang-format off
  const std::vector<Row> rows = {
      {"palette byte 3",    bad_palette,               "The SCR picture is damaged: palette byte 3 is 200 (at most 63)"},
      {"palette byte 15",   bad_last,                  "The SCR picture is damaged: palette byte 15 is 64 (at most 63)"},
      {"damaged and short", bad_palette.substr(0, 20), "The SCR picture is damaged: palette byte 3 is 200 (at most 63)"},
  };
  // clang-format on
  for (const Row& row : rows) {
    for (const size_t chunk : {size_t{1}, size_t{4096}, size_t{200000}}) {
      const Loaded loaded = LoadInChunks(row.bytes, chunk);
      EXPECT_EQ(loaded.pixbuf, nullptr) << row.name << ", chunks of " << chunk;
      EXPECT_EQ(loaded.error, row.message) << row.name << ", chunks of " << chunk;
      EXPECT_FALSE(loaded.pixbuf_after_error) << row.name << ", chunks of " << chunk;
      if (loaded.pixbuf != nullptr) g_object_unref(loaded.pixbuf);
    }
    const fs::path file = dir_ / "damaged.scr";
    WriteFile(file, row.bytes);
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_size(file.c_str(), 128, 96, &error);
    EXPECT_EQ(pixbuf, nullptr) << row.name << ", as a file";
    ASSERT_NE(error, nullptr) << row.name;
    EXPECT_EQ(error->message, row.message) << row.name << ", as a file";
    g_error_free(error);
    if (pixbuf != nullptr) g_object_unref(pixbuf);
  }
}

TEST_F(PixbufLoaderTest, AnUntypedLoaderKnowsAPictureByItsContent) {
  // The MIME type's magic, from the database of the build tree (XDG_DATA_DIRS).
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  const std::string bytes = Sample("COFFEE.SCR");
  GError* error = nullptr;
  for (size_t at = 0; at < bytes.size(); at += 999) {
    ASSERT_TRUE(gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at),
                                        std::min<size_t>(999, bytes.size() - at), &error))
        << error->message;
  }
  ASSERT_TRUE(gdk_pixbuf_loader_close(loader, &error)) << error->message;
  GdkPixbufFormat* format = gdk_pixbuf_loader_get_format(loader);
  ASSERT_NE(format, nullptr);
  gchar* name = gdk_pixbuf_format_get_name(format);
  EXPECT_STREQ(name, "scr");
  g_free(name);
  EXPECT_TRUE(Pixels(gdk_pixbuf_loader_get_pixbuf(loader)) ==
              AspectPixels(kSamples / "COFFEE.SCR", dir_));
  g_object_unref(loader);
}

// The name of the loader that gdk-pixbuf picks for a file; "" for none.
std::string LoaderOf(const fs::path& file) {
  GdkPixbufFormat* format = gdk_pixbuf_get_file_info(file.c_str(), nullptr, nullptr);
  if (format == nullptr) return "";
  gchar* name = gdk_pixbuf_format_get_name(format);
  const std::string loader = name;
  g_free(name);
  return loader;
}

// Whether the loaders cache has a loader of this name.
bool HasLoader(const std::string& loader) {
  bool found = false;
  GSList* formats = gdk_pixbuf_get_formats();
  for (GSList* f = formats; f != nullptr; f = f->next) {
    gchar* name = gdk_pixbuf_format_get_name(static_cast<GdkPixbufFormat*>(f->data));
    found |= loader == name;
    g_free(name);
  }
  g_slist_free(formats);
  return found;
}

// A small file of another format goes to its own loader (or to none, where
// the loaders cache has none of its format), not to this one,
// by its name or by its content, under the MIME type's magic; given to this
// loader all the same, it is refused with its format's name, unless it is a
// TGA, which has no signature: gdk-pixbuf gives this loader a file only when
// the MIME type takes it for an SCR picture, by its name or its palette.
TEST_F(PixbufLoaderTest, ASmallImageOfAnotherFormatGoesToItsOwnLoader) {
  for (const scrview_test::ImageFile& file : scrview_test::SmallImageFiles()) {
    std::string loader = file.format;
    for (char& c : loader) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool signature = file.format != "TGA";
    std::vector<std::string> names = {file.name + "." + file.extension, file.name,
                                      file.name + ".data"};
    if (signature) names.push_back(file.name + ".scr");
    for (const std::string& name : names) {
      WriteFile(dir_ / name, file.bytes);
      EXPECT_EQ(LoaderOf(dir_ / name), HasLoader(loader) ? loader : "") << name;
    }
    if (!signature) continue;
    const Loaded loaded = LoadInChunks(file.bytes, 4096);
    EXPECT_EQ(loaded.pixbuf, nullptr) << file.name;
    if (loaded.pixbuf != nullptr) g_object_unref(loaded.pixbuf);
    if (file.bytes.size() >= 112016) {
      EXPECT_EQ(loaded.error,
                "The file does not look like an SCR picture: it is a " + file.format + " image")
          << file.name;
    }
  }
}

TEST_F(PixbufLoaderTest, ViewersAskForASizeAndGetThePictureAtIt) {
  struct Row {
    int width, height;
  };
  for (const Row row : {Row{320, 240}, Row{128, 96}, Row{1280, 960}}) {
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_size((kSamples / "TESTCARD.SCR").c_str(),
                                                         row.width, row.height, &error);
    ASSERT_NE(pixbuf, nullptr) << row.width << " x " << row.height << ": " << error->message;
    EXPECT_EQ(gdk_pixbuf_get_width(pixbuf), row.width);
    EXPECT_EQ(gdk_pixbuf_get_height(pixbuf), row.height);
    g_object_unref(pixbuf);
  }
}

TEST_F(PixbufLoaderTest, FileInfoTellsTheFormatAndTheShownSize) {
  // What a file manager's properties show, from the file's first bytes
  // alone, which are no short picture to speak of.
  LoaderMessages messages;
  int width = 0, height = 0;
  GdkPixbufFormat* format =
      gdk_pixbuf_get_file_info((kSamples / "SHADES.SCR").c_str(), &width, &height);
  ASSERT_NE(format, nullptr);
  gchar* name = gdk_pixbuf_format_get_name(format);
  EXPECT_STREQ(name, "scr");
  g_free(name);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(messages.Take(), std::vector<std::string>{});
}

TEST_F(PixbufLoaderTest, GdkPixbufThumbnailerMakesThumbnailsAtFourThirds) {
  // As a file manager runs it: -s SIZE INPUT OUTPUT.
  struct Row {
    int size, width, height;
  };
  const fs::path input = dir_ / "testcard.scr";
  fs::copy_file(kSamples / "TESTCARD.SCR", input);
  for (const Row row : {Row{256, 256, 192}, Row{128, 128, 96}}) {
    const fs::path out = dir_ / ("thumb-" + std::to_string(row.size) + ".png");
    const auto run = RunCommand("/usr/bin/gdk-pixbuf-thumbnailer",
                                {"-s", std::to_string(row.size), input.string(), out.string()});
    ASSERT_EQ(run.status, 0) << "size " << row.size << ": " << run.err;
    const auto read_back = scrview_test::ReadPng(out);
    ASSERT_TRUE(read_back) << "size " << row.size << ": no PNG";
    EXPECT_EQ(read_back->width, row.width) << "size " << row.size;
    EXPECT_EQ(read_back->height, row.height) << "size " << row.size;
  }
  // A short picture gets its thumbnail and a message; a damaged one gets none.
  WriteFile(input, Sample("TESTCARD.SCR").substr(0, 5000));
  const fs::path short_out = dir_ / "short.png";
  auto run = RunCommand("/usr/bin/gdk-pixbuf-thumbnailer",
                        {"-s", "128", input.string(), short_out.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(scrview_test::ReadPng(short_out));
  EXPECT_NE(run.err.find("The SCR picture is cut short: the file has 5000 of 112016 bytes"),
            std::string::npos)
      << run.err;
  std::string damaged = Sample("TESTCARD.SCR");
  damaged[3] = static_cast<char>(200);
  WriteFile(input, damaged);
  const fs::path out = dir_ / "damaged.png";
  run = RunCommand("/usr/bin/gdk-pixbuf-thumbnailer", {"-s", "128", input.string(), out.string()});
  EXPECT_NE(run.status, 0);
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace

// With --load FILE [WIDTH HEIGHT]: loads FILE with gdk_pixbuf_new_from_file
// (at that size with gdk_pixbuf_new_from_file_at_scale) and says what came
// of it, for the tests that run this program as a child.
int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--load") {
    GError* error = nullptr;
    GdkPixbuf* pixbuf = argc == 5
                            ? gdk_pixbuf_new_from_file_at_scale(argv[2], std::atoi(argv[3]),
                                                                std::atoi(argv[4]), TRUE, &error)
                            : gdk_pixbuf_new_from_file(argv[2], &error);
    if (pixbuf == nullptr) {
      std::printf("error: %s\n", error != nullptr ? error->message : "none given");
      g_clear_error(&error);
      return 1;
    }
    std::printf("loaded %d x %d\n", gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
    g_object_unref(pixbuf);
    return 0;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
