// The one rule by which every door knows an SCR picture: a valid file of
// another format is never one, whatever its first 16 bytes; a picture named
// *.scr always is, unless another format's signature claims the file; and
// without the name, only one screen's 112016 bytes with a sound palette.
#include "convert/scr_sniff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "convert/decoders/image_formats.h"
#include "convert/file_io.h"
#include "decoders/tga_header.h"
#include "tests/convert/image_files.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = SCRVIEW_SOURCE_DIR;

// Every SCR file of the tree: the samples, the fixtures, the fuzzers' seeds.
std::vector<fs::path> StoredScrFiles() {
  std::vector<fs::path> files;
  for (const fs::path& dir : {kSource / "samples", kSource / "tests" / "convert" / "fixtures",
                              kSource / "tests" / "fuzz" / "corpus" / "scr_decode_fuzz",
                              kSource / "tests" / "fuzz" / "corpus" / "scr_load_fuzz"}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (convert::KindOf(entry.path().string()) == "scr" ||
          convert::KindOf(entry.path().string()) == "SCR") {
        files.push_back(entry.path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string Ruling(const convert::FileSample& file) {
  const convert::ScrRuling ruling = convert::RuleOnScr(file);
  if (ruling.scr) return "SCR";
  return ruling.other != nullptr ? ruling.other->name : "neither: " + ruling.reason;
}

convert::FileSample Whole(const std::string& bytes, std::string_view kind) {
  return {bytes, bytes.size(), kind};
}

TEST(ScrSniffTest, AFileOfAnotherFormatIsThatFormatWhateverItsFirstBytes) {
  for (const ImageFile& file : SmallImageFiles()) {
    SCOPED_TRACE(file.name);
    EXPECT_LT(file.bytes.size(), 112017u);
    EXPECT_EQ(Ruling(Whole(file.bytes, file.extension)), file.format);
    EXPECT_EQ(Ruling(Whole(file.bytes, "")), file.format);
    EXPECT_EQ(Ruling(Whole(file.bytes, "data")), file.format);
    // Named .scr: a signature is its format's still; a TGA, which has only a
    // header that a palette can look like, is what the name says.
    const bool signature = convert::FormatBySignature(file.bytes) != nullptr;
    EXPECT_EQ(Ruling(Whole(file.bytes, "SCR")), signature ? file.format : "SCR");
    // A stream of it, whose length is not known: its header alone.
    EXPECT_EQ(Ruling({file.bytes, std::nullopt, ""}), file.format);
  }
}

TEST(ScrSniffTest, EveryStoredScrFileStaysAPicture) {
  const std::vector<fs::path> files = StoredScrFiles();
  ASSERT_GE(files.size(), 18u);
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    const std::string bytes = convert::ReadWholeFile(path);
    EXPECT_EQ(Ruling(Whole(bytes, convert::KindOf(path.string()))), "SCR");
    EXPECT_FALSE(convert::LooksLikeTga(bytes, bytes.size()));
    EXPECT_EQ(convert::FindImageFormat(bytes, bytes.size(), ""), nullptr);
    // Complete and sound, it is one without its name too.
    const bool sound = bytes.size() == 112016 && path.filename() != "colour_above_63.scr";
    if (sound) {
      EXPECT_EQ(Ruling(Whole(bytes, "")), "SCR");
    }
  }
}

TEST(ScrSniffTest, WithoutItsNameAPictureIsOneScreenWithASoundPalette) {
  const std::string card = convert::ReadWholeFile(kSource / "samples" / "TESTCARD.SCR");
  const std::string planes = card.substr(16);
  std::string text;
  while (text.size() < 112016) text += "2026-12-23 19:00:01 1234,5678 ready\n";
  text.resize(112016);
  // A palette and first plane bytes that are a grey TGA's header, of 2 x 2
  // pixels: not what the length holds.
  std::string tga_shaped = std::string("\0\0\3\0\0\0\0\0\0\0\0\0\2\0\2\0", 16) + planes;
  tga_shaped[16] = 8, tga_shaped[17] = 0x20;
  ASSERT_TRUE(convert::LooksLikeTga(tga_shaped, std::nullopt));
  struct Row {
    std::string what;
    std::string bytes;
    std::string kind;
    std::string ruling;
  };
  const std::string neither = "neither: ";
  // clang-format off
  const Row rows[] = {
      {"a picture", card, "", "SCR"},
      {"a picture named .bin", card, "bin", "SCR"},
      {"a picture named .tga", card, "tga", "TGA"},
      {"a byte more", card + "x", "", neither + "it has 112017 bytes, not the 112016 of a picture, and its name does not end in .scr"},
      {"a byte more, named .scr", card + "x", "scr", "SCR"},
      {"a palette alone", card.substr(0, 16), "", neither + "it has 16 bytes, not the 112016 of a picture, and its name does not end in .scr"},
      {"a palette alone, named .scr", card.substr(0, 16), "scr", "SCR"},
      {"nothing, named .scr", "", "scr", "SCR"},
      {"a black palette", std::string(16, '\0') + planes, "", neither + "every colour of its palette is black"},
      {"a black palette, named .scr", std::string(16, '\0') + planes, "scr", "SCR"},
      {"no dark colour", std::string(16, '\x08') + planes, "", neither + "no colour of its palette is dark"},
      {"numbers as text", text, "", neither + "no colour of its palette is dark"},
      {"a byte of 64", std::string(15, '\x01') + '\x40' + planes, "", neither + "palette byte 15 is 64 (at most 63)"},
      {"a TGA's header that its length does not bear out", tga_shaped, "", "SCR"},
      {"a PNG's signature, named .scr", std::string("\x89PNG\r\n\x1a\n", 8) + planes, "scr", "PNG"},
      {"an executable named .scr", "MZ" + planes, "scr", "SCR"},
  };
  // clang-format on
  for (const Row& row : rows) {
    EXPECT_EQ(Ruling(Whole(row.bytes, row.kind)), row.ruling) << row.what;
  }
}

TEST(ScrSniffTest, ATgaHeaderClaimsAFileOnlyWhenItsLengthFits) {
  const std::string tga = TgaFile(Quadrants(8, 4, {0xFF0000, 0x00FF00, 0x0000FF, 0}), 0x20);
  const std::string rle = TgaFile(Quadrants(8, 4, {0xFF0000, 0x00FF00, 0x0000FF, 0}), 0, true);
  struct Row {
    std::string what;
    std::string bytes;
    std::optional<uint64_t> length;
    bool tga;
  };
  // clang-format off
  const Row rows[] = {
      {"plain",                               tga,                                         tga.size(),      true},
      {"plain, a byte short",                 tga.substr(0, tga.size() - 1),               tga.size() - 1,  false},
      {"plain, a byte more",                  tga + "x",                                   tga.size() + 1,  false},
      {"with its footer",                     WithTgaFooter(tga),                          tga.size() + 26, true},
      {"runs",                                rle,                                         rle.size(),      true},
      {"runs, a byte short",                  rle.substr(0, rle.size() - 1),               rle.size() - 1,  false},
      {"runs, a byte more",                   rle + "x",                                   rle.size() + 1,  false},
      {"the start of a longer file",          tga.substr(0, 30),                           4096,            true},
      {"a stream",                            tga.substr(0, 18),                           std::nullopt,    true},
      {"no more than a header's 17 bytes",    tga.substr(0, 17),                           std::nullopt,    false},
      {"a colour map's fields without a map", tga.substr(0, 5) + "\x01" + tga.substr(6),   tga.size(),      false},
      {"an image type of 4",                  tga.substr(0, 2) + "\x04" + tga.substr(3),   tga.size(),      false},
      {"interleaved rows",                    tga.substr(0, 17) + "\x60" + tga.substr(18), tga.size(),      false},
  };
  // clang-format on
  for (const Row& row : rows) {
    EXPECT_EQ(convert::LooksLikeTga(row.bytes, row.length), row.tga) << row.what;
  }
}

}  // namespace
}  // namespace scrview_test
