// Hostile and damaged images, made here, as people who download pictures
// meet them: each is refused with one line "scrconv: FILE: REASON" and
// status 1, within a memory cap and a time limit, and writes nothing; in a
// batch the others are still converted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/convert/image_files.h"
#include "tests/e2e/run_scrview.h"
#include "tests/support/machine_fixture.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kCapMegabytes = 256;
constexpr size_t kLargeCapMegabytes = 1024;

// scrconv with its memory capped, so that a decoder that believes a header
// fails the test rather than the machine, in an environment with these
// variables too. The sanitizers reserve address space of their own: there
// the cap is on what is allocated and resident.
RunResult ScrconvCapped(const std::vector<std::string>& args, size_t megabytes,
                        const std::vector<std::string>& environment = {},
                        std::chrono::seconds timeout = std::chrono::seconds(60)) {
  std::vector<std::string> words = environment;
#ifdef SCRVIEW_SANITIZED
  const char* given = std::getenv("ASAN_OPTIONS");
  std::string options = given != nullptr ? std::string(given) + ":" : "";
  options += "hard_rss_limit_mb=" + std::to_string(megabytes) +
             ":malloc_limit_mb=" + std::to_string(megabytes);
  words.insert(words.end(), {"ASAN_OPTIONS=" + options, ScrconvBinary().string()});
#else
  words.insert(words.end(), {"/usr/bin/prlimit", "--as=" + std::to_string(megabytes << 20), "--",
                             ScrconvBinary().string()});
#endif
  words.insert(words.end(), args.begin(), args.end());
  return RunCommand("/usr/bin/env", words, {}, timeout);
}

// Colours that no compressor can shorten much.
Picture NoisePicture(int width, int height) {
  Picture picture{width, height, {}};
  uint32_t state = 12345;
  for (int i = 0; i < width * height; ++i) {
    state = state * 1103515245u + 12345u;
    picture.pixels.push_back(state >> 8 & 0xFFFFFF);
  }
  return picture;
}

std::string Cut(const std::string& bytes, double part) {
  return bytes.substr(0, static_cast<size_t>(static_cast<double>(bytes.size()) * part));
}

std::string Little16(uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string Little32(uint32_t v) { return Little16(v) + Little16(v >> 16); }

// Grey PNG rows of zeros, compressed: a large picture in a small file.
std::string GreyPng(uint32_t width, uint32_t height) {
  const std::string raw(static_cast<size_t>(width + 1) * height, '\0');
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
  packed.resize(size);
  return PngHead(width, height, 8, 0) + PngChunk("IDAT", packed) + PngChunk("IEND", "");
}

// A GIF whose screen and one frame claim this size, with a few bytes of data.
std::string ClaimingGif(uint32_t width, uint32_t height) {
  return std::string("GIF89a") + Little16(width) + Little16(height) + std::string("\x80\0\0", 3) +
         std::string(6, '\0') + "," + Little32(0) + Little16(width) + Little16(height) +
         std::string("\0\x02\x02\x44\x01\0;", 8);
}

std::string ClaimingBmp(int32_t width, int32_t height) {
  std::string file = std::string("BM") + Little32(118) + Little32(0) + Little32(54) + Little32(40) +
                     Little32(static_cast<uint32_t>(width)) +
                     Little32(static_cast<uint32_t>(height)) + Little16(1) + Little16(24) +
                     std::string(24, '\0');
  file.resize(118, '\0');
  return file;
}

std::string TgaHeader(uint32_t width, uint32_t height) {
  return std::string("\0\0\x02", 3) + std::string(9, '\0') + Little16(width) + Little16(height) +
         std::string("\x18\0", 2);
}

// A little-endian TIFF of one strip that claims this size.
std::string ClaimingTiff(uint32_t width, uint32_t height) {
  auto entry = [](uint16_t tag, uint16_t type, uint32_t value) {
    return Little16(tag) + Little16(type) + Little32(1) + Little32(value);
  };
  std::string file = std::string("II*\0", 4) + Little32(8) + Little16(7);
  file += entry(256, 4, width) + entry(257, 4, height) + entry(258, 3, 8) + entry(262, 3, 1) +
          entry(273, 4, 200) + entry(278, 4, height) + entry(279, 4, 16);
  file += Little32(0);
  file.resize(216, '\0');
  return file;
}

// A GIF of a one-pixel screen whose first frame, of 100 megapixels, comes
// after 340 KB of comments: further than scrconv reads before it decodes.
std::string FarFrameGif() {
  std::string comments = "!\xfe";
  for (int i = 0; i < 1365; ++i) comments += '\xff' + std::string(255, 'c');
  comments += '\0';
  return std::string("GIF89a") + Little16(1) + Little16(1) + std::string("\x80\0\0", 3) +
         std::string(6, '\0') + comments + "," + Little32(0) + Little16(10000) + Little16(10000) +
         std::string("\0\x02\x02\x44\x01\0;", 8);
}

// An animation on a canvas of 10000 x 10000 whose one frame is 8 x 8.
std::string CanvasWebp() {
  auto chunk = [](const std::string& type, const std::string& data) {
    return type + Little32(static_cast<uint32_t>(data.size())) + data +
           std::string(data.size() % 2, '\0');
  };
  auto little24 = [](uint32_t v) { return Little32(v).substr(0, 3); };
  const std::string frame = WebpFile(NoisePicture(8, 8)).substr(12);  // its VP8L chunk
  const std::string body =
      "WEBP" + chunk("VP8X", std::string("\x12\0\0\0", 4) + little24(9999) + little24(9999)) +
      chunk("ANIM", std::string(6, '\0')) +
      chunk("ANMF", little24(0) + little24(0) + little24(7) + little24(7) + little24(100) +
                        std::string(1, '\0') + frame);
  return "RIFF" + Little32(static_cast<uint32_t>(body.size())) + body;
}

// A lossless WebP whose header claims the largest size it can hold.
std::string ClaimingWebp() {
  const uint32_t bits = 16383 | 16383u << 14;
  std::string vp8l = std::string(1, '\x2f') + Little32(bits) + std::string(11, '\0');
  return std::string("RIFF") + Little32(static_cast<uint32_t>(12 + vp8l.size())) + "WEBPVP8L" +
         Little32(static_cast<uint32_t>(vp8l.size())) + vp8l;
}

// A PNG of `chunks` that IHDR's picture of 16 x 8 grey pixels starts.
std::string PngOf(const std::vector<std::string>& chunks) {
  std::string file = PngHead(16, 8, 8, 0);
  for (const std::string& chunk : chunks) file += chunk;
  return file;
}

// The zlib stream of 16 x 8 grey pixels, each row filtered by none.
std::string GreyPixels() {
  std::string raw;
  for (int y = 0; y < 8; ++y) raw += '\0' + std::string(16, static_cast<char>(y * 32));
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
  packed.resize(size);
  return packed;
}

// A valid PNG whose picture follows 2000 text chunks: more than libspng
// is let keep.
std::string ManyTextChunksPng() {
  std::vector<std::string> chunks(2000, PngChunk("tEXt", std::string("Comment\0", 8) + "a note"));
  chunks.push_back(PngChunk("IDAT", GreyPixels()));
  chunks.push_back(PngChunk("IEND", ""));
  return PngOf(chunks);
}

// The chunk with its checksum wrong.
std::string WithBadCrc(std::string chunk) {
  chunk.back() = static_cast<char>(chunk.back() ^ 0x55);
  return chunk;
}

// An 8-bit BMP of 2 x 2 pixels in two colours, run-length encoded, its rows
// stored top-down as a negative height says.
std::string TopDownRleBmp() {
  const std::string runs = std::string("\x02\x00\x00\x00\x02\x01\x00\x01", 8);
  const std::string palette = std::string("\0\0\xff\0\xff\0\0\0", 8);
  const uint32_t pixels_at = 14 + 40 + static_cast<uint32_t>(palette.size());
  return "BM" + Little32(pixels_at + static_cast<uint32_t>(runs.size())) + Little32(0) +
         Little32(pixels_at) + Little32(40) + Little32(2) + Little32(static_cast<uint32_t>(-2)) +
         Little16(1) + Little16(8) + Little32(1) + Little32(static_cast<uint32_t>(runs.size())) +
         Little32(2835) + Little32(2835) + Little32(2) + Little32(0) + palette + runs;
}

// The JPEG with its frame's count of colour components 0.
std::string WithoutComponents(std::string jpeg) {
  const size_t frame = jpeg.find("\xFF\xC0");
  jpeg[frame + 9] = '\0';
  return jpeg;
}

// A GIF whose first frame is 0 x 0 (its data a code size and no blocks),
// then a frame of the whole 16 x 8 screen.
std::string EmptyFirstFrameGif() {
  const std::string gif = GifFile(Quadrants(16, 8, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));
  const size_t frame = 13 + 3 * 256;  // after the header and its colour table
  const std::string empty = "," + Little32(0) + Little32(0) + std::string("\0\x08\0", 3);
  return gif.substr(0, frame) + empty + gif.substr(frame);
}

struct Hostile {
  std::string name;
  std::string bytes;
  std::string reason;  // the start of what follows "scrconv: FILE: "; "" converts
};

std::vector<Hostile> HostileFiles() {
  const Picture noise = NoisePicture(96, 72);
  const std::string png = PngFile(noise), jpeg = JpegFile(noise);
  const std::string progressive = JpegFile(noise, 0, true);
  const std::string chrm =
      PngHead(64, 48, 8, 2) + PngChunk("cHRM", std::string(32, '\x01')) + png.substr(33);
  std::string bad_crc = png;
  bad_crc[29] ^= 0x55;  // inside IHDR's CRC
  const std::string limit_side = "image is 60000 \u00d7 60000 pixels, more than the limit of 32768";
  return {
      {"huge.gif", ClaimingGif(60000, 60000), limit_side},
      {"many_pixels.gif", ClaimingGif(20000, 20000),
       "image is 20000 \u00d7 20000 pixels, more than the limit of 100 megapixels"},
      {"huge.bmp", ClaimingBmp(60000, 60000), limit_side},
      {"huge_top_down.bmp", ClaimingBmp(60000, -60000), limit_side},
      {"huge.png", PngHead(65535, 65535, 8, 2) + PngChunk("IEND", ""),
       "image is 65535 \u00d7 65535 pixels, more than the limit of 32768"},
      {"huge_1bit.png", PngHead(65535, 65535, 1, 0) + PngChunk("IDAT", std::string(64, 'x')),
       "image is 65535 \u00d7 65535 pixels"},
      {"huge.tga", TgaHeader(65535, 65535) + std::string(64, '\0'),
       "image is 65535 \u00d7 65535 pixels"},
      {"huge.tif", ClaimingTiff(60000, 60000), limit_side},
      {"huge.webp", ClaimingWebp(),
       "image is 16384 \u00d7 16384 pixels, more than the limit of 100 megapixels"},
      {"cut_in_chrm.png", chrm.substr(0, 64), "the file ends before the picture is complete"},
      {"cut_in_idat.png", Cut(png, 0.6), "the file ends before the picture is complete"},
      {"bad_crc.png", bad_crc, "corrupt PNG file: "},
      {"cut_then_end.jpg", Cut(jpeg, 0.6) + "\xFF\xD9",
       "Corrupt JPEG data: premature end of data segment"},
      {"cut_progressive_then_end.jpg", Cut(progressive, 0.6) + "\xFF\xD9", ""},
      {"cut.jpg", Cut(jpeg, 0.6), "Premature end of JPEG file"},
      {"cut.gif", Cut(GifFile(noise), 0.6), "the file ends before the picture is complete"},
      {"cut_to_20.tga", Cut(TgaFile(noise, 0x20), 1.0).substr(0, 20),
       "the file ends before the picture is complete"},
      {"cut.tga", Cut(TgaFile(noise, 0x20), 0.6), "the file ends before the picture is complete"},
      {"cut_rle.tga", Cut(TgaFile(noise, 0, true), 0.6),
       "the file ends before the picture is complete"},
      {"cut.bmp", Cut(BmpFile(noise), 0.6), "the file ends before the picture is complete"},
      {"cut.tif", Cut(TiffFile(noise), 0.6), "corrupt TIFF file: "},
      {"cut.webp", Cut(WebpFile(noise), 0.6), "the file ends before the picture is complete"},
      {"empty.png", "", "empty file"},
      {"empty.tga", "", "empty file"},
      {"text.png", "not a picture at all\n", "not an image that scrconv reads"},
      {"large_but_allowed.png", GreyPng(8000, 8000), ""},
      // Damage that says what it is.
      {"bad_idat_crc.png",
       PngOf({WithBadCrc(PngChunk("IDAT", GreyPixels())), PngChunk("IEND", "")}),
       "corrupt PNG file: invalid chunk checksum\n"},
      {"bad_iend_crc.png",
       PngOf({PngChunk("IDAT", GreyPixels()), WithBadCrc(PngChunk("IEND", ""))}),
       "corrupt PNG file: invalid chunk checksum\n"},
      {"no_iend.png", PngOf({PngChunk("IDAT", GreyPixels())}),
       "corrupt PNG file: it ends without its IEND chunk\n"},
      {"text_chunks.png", ManyTextChunksPng(),
       "the PNG file holds more metadata (text and other chunks before its picture) than scrconv "
       "reads\n"},
      {"top_down_rle.bmp", TopDownRleBmp(),
       "corrupt BMP file: run-length encoded rows stored top-down, which BMP does not allow\n"},
      {"no_components.jpg", WithoutComponents(jpeg),
       "corrupt JPEG file: its frame has no colour components\n"},
      {"cmyk16.tif", Cmyk16TiffFile(noise),
       "a TIFF file of a kind that cannot be read: CMYK, 4 samples of 16 bits a pixel\n"},
      {"empty_first_frame.gif", EmptyFirstFrameGif(), ""},
  };
}

class HostileFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Every line on standard error is scrconv's own.
void ExpectOnlyOwnLines(const std::string& err) {
  std::istringstream lines(err);
  std::string line;
  while (std::getline(lines, line)) EXPECT_EQ(line.rfind("scrconv: ", 0), 0u) << line;
}

TEST_F(HostileFilesTest, EachIsRefusedWithItsReasonWithinTheCap) {
  for (const Hostile& h : HostileFiles()) {
    SCOPED_TRACE(h.name);
    const fs::path in = dir_ / h.name, out = dir_ / "OUT.SCR";
    WriteFileBytes(in, h.bytes);
    const bool large = h.name.rfind("large", 0) == 0;
    const RunResult r =
        ScrconvCapped({in.string(), out.string()}, large ? kLargeCapMegabytes : kCapMegabytes);
    EXPECT_FALSE(r.timed_out);
    ExpectOnlyOwnLines(r.err);
    if (h.reason.empty()) {
      if (h.name.find("progressive") != std::string::npos && r.status == 1) {
        // Cut inside a scan, or between two: refused either way, never padded.
        EXPECT_EQ(r.err.rfind("scrconv: " + in.string() + ": ", 0), 0u) << r.err;
        EXPECT_FALSE(fs::exists(out));
        continue;
      }
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(ReadFileBytes(out).size(), 112016u);
      fs::remove(out);
      continue;
    }
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string start = "scrconv: " + in.string() + ": " + h.reason;
    EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(HostileFilesTest, ABatchReportsEveryOneInOrderAndConvertsTheRest) {
  const fs::path out = dir_ / "out";
  fs::create_directory(out);
  std::vector<std::string> args = {"-o", out.string()};
  std::vector<Hostile> files = HostileFiles();
  files.push_back({"GOOD.jpg", JpegFile(NoisePicture(64, 48)), ""});
  files.push_back({"good.gif", GifFile(Quadrants(64, 48, {0xFF0000, 0x00FF00, 0x0000FF, 0})), ""});
  // Names of their own, so that no two outputs share one.
  for (size_t i = 0; i < files.size(); ++i) files[i].name = std::to_string(i) + "_" + files[i].name;
  for (const Hostile& h : files) {
    if (h.name.find("large") != std::string::npos) continue;
    WriteFileBytes(dir_ / h.name, h.bytes);
    args.push_back((dir_ / h.name).string());
  }
  const RunResult r = ScrconvCapped(args, kLargeCapMegabytes * 2);
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(r.timed_out);
  ExpectOnlyOwnLines(r.err);
  size_t at = 0;
  for (const Hostile& h : files) {
    if (h.name.find("large") != std::string::npos) continue;
    const fs::path written = out / fs::path(h.name).replace_extension(".SCR").filename();
    if (h.reason.empty()) {
      if (!fs::exists(written)) {
        EXPECT_NE(h.name.find("progressive"), std::string::npos) << h.name << " not converted";
      }
      continue;
    }
    SCOPED_TRACE(h.name);
    const size_t line = r.err.find("scrconv: " + (dir_ / h.name).string() + ": " + h.reason);
    ASSERT_NE(line, std::string::npos) << r.err;
    EXPECT_GE(line, at) << "out of order";
    at = line;
    EXPECT_FALSE(fs::exists(written));
  }
  const size_t good = files.size() - 2;
  EXPECT_EQ(ReadFileBytes(out / (std::to_string(good) + "_GOOD.SCR")).size(), 112016u);
  EXPECT_EQ(ReadFileBytes(out / (std::to_string(good + 1) + "_good.SCR")).size(), 112016u);
}

// Files whose header, as far as scrconv reads it before decoding, does not
// tell their size are decoded on the budget of the largest picture within
// the limits, and an animation's first frame is decoded onto one canvas: a
// batch of them, on every processor, stays within the 1 GB that the man
// page promises. (Threads share one malloc arena here, so that the cap
// holds what is allocated rather than the arenas' reserved addresses.)
TEST_F(HostileFilesTest, ABatchOfHeadersThatHideTheirCostStaysWithinTheBudget) {
  const fs::path out = dir_ / "out";
  fs::create_directory(out);
  std::vector<std::string> args = {"-o", out.string()};
  struct Kind {
    std::string name;
    std::string bytes;
    int copies;
    std::string reason;  // "" converts
  };
  const Kind kinds[] = {
      {"far_frame.gif", FarFrameGif(), 15, "the file ends before the picture is complete"},
      {"canvas.webp", CanvasWebp(), 4, ""},
  };
  for (const Kind& kind : kinds) {
    for (int i = 0; i < kind.copies; ++i) {
      const fs::path in = dir_ / (std::to_string(i) + "_" + kind.name);
      WriteFileBytes(in, kind.bytes);
      args.push_back(in.string());
    }
  }
  // Twice as much under the sanitizers, which keep freed memory a while.
#ifdef SCRVIEW_SANITIZED
  const size_t cap = 2 * kLargeCapMegabytes;
#else
  const size_t cap = kLargeCapMegabytes;
#endif
  const RunResult r = ScrconvCapped(args, cap, {"MALLOC_ARENA_MAX=1"}, std::chrono::seconds(120));
  EXPECT_FALSE(r.timed_out);
  ExpectOnlyOwnLines(r.err);
  for (const Kind& kind : kinds) {
    for (int i = 0; i < kind.copies; ++i) {
      const fs::path in = dir_ / (std::to_string(i) + "_" + kind.name);
      const fs::path written = out / in.filename().replace_extension(".SCR");
      if (kind.reason.empty()) {
        EXPECT_EQ(ReadFileBytes(written).size(), 112016u) << in.filename();
      } else {
        EXPECT_NE(r.err.find("scrconv: " + in.string() + ": " + kind.reason + "\n"),
                  std::string::npos)
            << in.filename() << "\n"
            << r.err;
      }
    }
  }
}

TEST_F(HostileFilesTest, OnlyRegularFilesAreReadAndAnScrOnlyAsFarAsItsPicture) {
  const fs::path fifo = dir_ / "pipe.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero.scr");
  fs::create_symlink("/dev/zero", dir_ / "zero.png");
  fs::create_symlink(fifo, dir_ / "link_to_pipe.scr");
  // 200 MB that take no room: a picture read whole would pass the cap.
  const fs::path large = dir_ / "LARGE.SCR";
  std::string header;
  for (char c = 0; c < 16; ++c) header += c;
  WriteFileBytes(large, header);
  fs::resize_file(large, 200u << 20);
  struct Case {
    fs::path in;
    std::string out;
    std::string err;  // "" for none
  };
  const Case cases[] = {
      {fifo, "OUT.SCR", "not a regular file"},
      {dir_ / "zero.scr", "out.png", "not a regular file"},
      {dir_ / "zero.png", "OUT.SCR", "not a regular file"},
      {dir_ / "link_to_pipe.scr", "out.png", "not a regular file"},
      {large, "out.png", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.string());
    const RunResult r = ScrconvCapped({c.in.string(), (dir_ / c.out).string()}, 64);
    EXPECT_FALSE(r.timed_out);
    if (c.err.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      continue;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "scrconv: " + c.in.string() + ": " + c.err + "\n");
    EXPECT_FALSE(fs::exists(dir_ / c.out));
  }
  const RunResult info = ScrconvCapped({"--info", large.string()}, 64);
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find(": 209715200 bytes, complete, with more bytes after the picture"),
            std::string::npos)
      << info.out;
}

}  // namespace
}  // namespace scrview_test
