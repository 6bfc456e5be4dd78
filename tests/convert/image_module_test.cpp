// SDL2_image lives in scrconv's image module: SCR pictures and JPEG files
// convert without loading it, and without it only the other images fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/e2e/run_scrview.h"
#include "tests/support/machine_fixture.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModule = "scrconv-images.so";
const fs::path kFixtures = fs::path(SCRVIEW_SOURCE_DIR) / "tests" / "convert" / "fixtures";
const fs::path kSamples = fs::path(SCRVIEW_SOURCE_DIR) / "samples";

class ImageModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ImageModuleTest, OnlyImagesOtherThanScrAndJpegLoadTheModule) {
  const std::string coffee = (kSamples / "COFFEE.SCR").string();
  const std::string out = (dir_ / "out").string();
  struct Case {
    std::vector<std::string> args;
    bool loads_module;
  };
  const Case cases[] = {
      {{"--thumbnail", "256", coffee, out + ".png"}, false},
      {{coffee, out + ".png"}, false},
      {{"--aspect", coffee, out + ".png"}, false},
      {{"--info", coffee}, false},
      {{(kFixtures / "jpeg" / "small.jpg").string(), out + ".SCR"}, false},
      {{"--thumbnail", "64", (kFixtures / "jpeg" / "small.jpg").string(), out + ".png"}, false},
      {{(kFixtures / "known.png").string(), out + ".SCR"}, true},
  };
  // The C and C++ runtimes, zlib for PNG files, libjpeg, and the sanitizers.
  const std::set<std::string> allowed = {"libz",       "libjpeg", "libstdc++", "libm",
                                         "libgcc_s",   "libc",    "libasan",   "libubsan",
                                         "libpthread", "libdl",   "librt",     "libresolv"};
  for (const Case& c : cases) {
    std::string shown = "scrconv";
    for (const std::string& arg : c.args) shown += " " + arg;
    std::vector<std::string> env_args = {"LD_DEBUG=files", ScrconvBinary().string()};
    env_args.insert(env_args.end(), c.args.begin(), c.args.end());
    const RunResult run = RunCommand("/usr/bin/env", env_args, dir_);
    ASSERT_EQ(run.status, 0) << shown << "\n" << run.err;
    const std::vector<std::string> loaded = LoadedLibraries(run.err);
    EXPECT_FALSE(loaded.empty()) << shown << ": no loads seen in:\n" << run.err;
    const bool module = std::count(loaded.begin(), loaded.end(), "scrconv-images") > 0;
    EXPECT_EQ(module, c.loads_module) << shown;
    if (c.loads_module) continue;
    for (const std::string& library : loaded) {
      EXPECT_TRUE(allowed.count(library)) << shown << " loads " << library;
    }
  }
}

TEST_F(ImageModuleTest, WithoutTheModuleOnlyTheOtherImagesFailAndSayWhy) {
  if (fs::exists(fs::path(SCRVIEW_MODULE_DIR) / kModule)) {
    GTEST_SKIP() << "a module is installed in " << SCRVIEW_MODULE_DIR;
  }
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  fs::copy_file(ScrconvBinary(), bin / "scrconv");
  const fs::path out = dir_ / "out";
  fs::create_directory(out);
  const std::string png = (kFixtures / "known.png").string();
  const std::string missing =
      "cannot decode: the image module scrconv-images.so is missing from " + bin.string() + ", " +
      (bin / SCRVIEW_MODULE_DIR_FROM_BINDIR).lexically_normal().string() + " and " +
      SCRVIEW_MODULE_DIR + " (SCR pictures and JPEG files convert without it)";

  const RunResult batch =
      RunCommand(bin / "scrconv", {"-o", out.string(), (kSamples / "COFFEE.SCR").string(), png,
                                   (kFixtures / "jpeg" / "small.jpg").string()});
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.err, "scrconv: " + png + ": " + missing + "\n");
  EXPECT_TRUE(ReadPalettePng(out / "COFFEE.png"));
  EXPECT_EQ(ReadFileBytes(out / "small.SCR").size(), 112016u);
  EXPECT_FALSE(fs::exists(out / "known.SCR"));

  const RunResult thumbnail =
      RunCommand(bin / "scrconv", {"--thumbnail", "64", png, (dir_ / "t.png").string()});
  EXPECT_EQ(thumbnail.status, 1);
  EXPECT_EQ(thumbnail.err, "scrconv: " + png + ": " + missing + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "t.png"));
}

}  // namespace
}  // namespace scrview_test
