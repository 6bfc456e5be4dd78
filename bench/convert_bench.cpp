// The PNG writer's libdeflate level and filter over the sample pictures and a
// dithered one that uses all 16 colours, and over thumbnails of photographs
// and of SCR pictures: time per picture, and the bytes written as the
// counter "png_bytes". The 4:3 view and the thumbnail of the same pictures. And one
// photograph to an SCR picture, and its decoding alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/file_io.h"
#include "convert/image_decoder.h"
#include "convert/image_to_scr.h"
#include "convert/png_encoder.h"
#include "convert/resample.h"
#include "convert/scr_codec.h"
#include "convert/scr_views.h"
#include "ega/screen.h"

namespace {

namespace fs = std::filesystem;

// A diagonal ramp over the 16 attributes, error-diffused along each row: the
// dense, noisy pattern that a dithered photograph gives.
convert::IndexedImage DitheredPicture() {
  convert::IndexedImage image{ega::kScreenWidth, ega::kScreenHeight, {}, {}};
  for (int y = 0; y < image.height; ++y) {
    float error = 0;
    for (int x = 0; x < image.width; ++x) {
      const float want =
          15.0f * static_cast<float>(x + y) / static_cast<float>(image.width + image.height) +
          2.0f * static_cast<float>((x * 7 + y * 13) % 5) / 5.0f - 1.0f + error;
      const int got = std::clamp(static_cast<int>(want + 0.5f), 0, 15);
      error = want - static_cast<float>(got);
      image.pixels.push_back(static_cast<uint8_t>(got));
    }
  }
  return image;
}

// The same ramp over four greys at attributes 0, 13, 14 and 15, as a grey
// photograph comes out: written at two bits a pixel.
convert::IndexedImage GreyDitheredPicture() {
  convert::IndexedImage image = DitheredPicture();
  for (int a = 0; a < 16; ++a)
    image.palette[a] = a < 13 ? 0 : 0x555555u * static_cast<uint32_t>(a - 12);
  for (uint8_t& pixel : image.pixels) pixel = static_cast<uint8_t>(pixel < 4 ? 0 : 12 + pixel / 5);
  return image;
}

const std::vector<convert::IndexedImage>& Pictures() {
  static const std::vector<convert::IndexedImage> pictures = [] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(SCRVIEW_SOURCE_DIR "/samples")) {
      if (entry.path().extension() == ".SCR") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // ADWAITA COFFEE PATTERN SCRSHOT SHADES TESTCARD
    std::vector<convert::IndexedImage> all;
    for (const fs::path& file : files) {
      all.push_back(convert::DecodeScr(convert::ReadWholeFile(file)).image);
    }
    all.push_back(DitheredPicture());
    all.push_back(GreyDitheredPicture());
    return all;
  }();
  return pictures;
}

// Arguments: libdeflate level (0 automatic), filter (RowFilter), picture
// (index into Pictures(), the last two the dithered ones).
void BM_EncodePalettePng(benchmark::State& state) {
  const convert::PngSettings settings{static_cast<int>(state.range(0)),
                                      static_cast<convert::RowFilter>(state.range(1))};
  const convert::IndexedImage& picture = Pictures().at(static_cast<size_t>(state.range(2)));
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string png = convert::EncodePng(picture, settings);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}

void PngArguments(benchmark::internal::Benchmark* b) {
  const auto pictures = static_cast<int64_t>(Pictures().size());
  for (int64_t picture = 0; picture < pictures; ++picture) {
    b->Args({0, 0, picture});  // the automatic choice
    for (const int64_t level : {1, 4, 6, 7, 8, 9, 12}) {
      for (const int64_t filter : {0, 1, 2, 5}) b->Args({level, filter, picture});
    }
  }
}
BENCHMARK(BM_EncodePalettePng)->Apply(PngArguments)->Unit(benchmark::kMicrosecond);

// Thumbnails of 256 pixels as scrconv writes them: of the test photographs
// (a PNG and a JPEG file) and of the sample SCR pictures.
const std::vector<convert::RgbImage>& Thumbnails() {
  static const std::vector<convert::RgbImage> thumbnails = [] {
    std::vector<convert::RgbImage> all;
    for (const char* photo : {"coffee_small.png", "jpeg/large.jpg"}) {
      const convert::DecodedImage image = convert::DecodeImage(
          convert::ReadWholeFile(fs::path(SCRVIEW_SOURCE_DIR) / "tests/convert/fixtures" / photo));
      all.push_back(
          convert::Thumbnail(convert::ShrinkToLinear(image.rgb, image.width, image.height, 1, 1),
                             256, static_cast<double>(image.width) / image.height));
    }
    for (const convert::IndexedImage& picture : Pictures()) {
      all.push_back(convert::Thumbnail(convert::ToLinear(picture), 256, 4.0 / 3.0));
    }
    return all;
  }();
  return thumbnails;
}

// Arguments: libdeflate level (0 automatic), filter (RowFilter: 0-4 one
// filter for every row, 5 the smallest sum per row), thumbnail (index into
// Thumbnails(): the two photographs first).
void BM_EncodeRgbPng(benchmark::State& state) {
  const convert::PngSettings settings{static_cast<int>(state.range(0)),
                                      static_cast<convert::RowFilter>(state.range(1))};
  const convert::RgbImage& thumbnail = Thumbnails().at(static_cast<size_t>(state.range(2)));
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string png = convert::EncodePng(thumbnail, settings);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}

void RgbPngArguments(benchmark::internal::Benchmark* b) {
  const auto thumbnails = static_cast<int64_t>(Thumbnails().size());
  for (int64_t thumbnail = 0; thumbnail < thumbnails; ++thumbnail) {
    b->Args({0, 0, thumbnail});  // the automatic choice
    for (const int64_t level : {1, 4, 6, 8}) {
      for (int64_t filter = 0; filter <= 5; ++filter) b->Args({level, filter, thumbnail});
    }
  }
}
BENCHMARK(BM_EncodeRgbPng)->Apply(RgbPngArguments)->Unit(benchmark::kMicrosecond);

// The 4:3 view of each picture (index into Pictures()) as the plugins and
// scrconv --aspect make it (argument 1), and through the general resampler
// that it stands in for (argument 0).
void BM_FourThirds(benchmark::State& state) {
  const convert::IndexedImage& picture = Pictures().at(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    const convert::RgbImage view =
        state.range(1) == 1 ? convert::FourThirds(picture, 1)
                            : convert::ToRgb(convert::Resize(convert::ToLinear(picture), 640, 480));
    benchmark::DoNotOptimize(view.rgb.data());
  }
}
void FourThirdsArguments(benchmark::internal::Benchmark* b) {
  for (int64_t picture = 0; picture < static_cast<int64_t>(Pictures().size()); ++picture) {
    for (const int64_t table : {0, 1}) b->Args({picture, table});
  }
}
BENCHMARK(BM_FourThirds)->Apply(FourThirdsArguments)->Unit(benchmark::kMillisecond);

// The thumbnail of each picture (index into Pictures()) at 160 and 4:3, as
// scrconv --thumbnail and the page make it, shrunk from the indices
// (argument 1), and through the general resampler over the linear picture
// (argument 0).
void BM_ScrThumbnail(benchmark::State& state) {
  const convert::IndexedImage& picture = Pictures().at(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    const convert::RgbImage thumbnail =
        state.range(1) == 1 ? convert::Thumbnail(picture, 160, 4.0 / 3.0)
                            : convert::Thumbnail(convert::ToLinear(picture), 160, 4.0 / 3.0);
    benchmark::DoNotOptimize(thumbnail.rgb.data());
  }
}
BENCHMARK(BM_ScrThumbnail)->Apply(FourThirdsArguments)->Unit(benchmark::kMicrosecond);

// One photograph to an SCR file as scrconv makes it by default: decoded from
// its file's bytes, fitted, the best palette, Floyd-Steinberg, the SCR bytes.
// SCRCONV_BENCH_PHOTO names the photograph; the test photograph otherwise.
fs::path BenchPhoto() {
  const char* named = std::getenv("SCRCONV_BENCH_PHOTO");
  return named != nullptr
             ? fs::path(named)
             : fs::path(SCRVIEW_SOURCE_DIR) / "tests/convert/fixtures/coffee_small.png";
}

void BM_PhotoToScr(benchmark::State& state) {
  const fs::path photo = BenchPhoto();
  const std::string bytes = convert::ReadWholeFile(photo);
  const convert::ImageOptions options{convert::Dither::kFloydSteinberg,
                                      convert::PaletteChoice::kBest};
  for (auto _ : state) {
    const convert::ScrConversion scr = convert::ConvertToScr(
        convert::DecodeImage(bytes, "", convert::LeastSizeForScreen), options);
    const std::string file = convert::EncodeScr(scr.colours, scr.pixels);
    benchmark::DoNotOptimize(file.data());
  }
  state.SetLabel(photo.filename().string());
}
BENCHMARK(BM_PhotoToScr)->Unit(benchmark::kMillisecond);

// The decoding alone of the same photograph, shrunk as BM_PhotoToScr decodes it.
void BM_DecodePhoto(benchmark::State& state) {
  const fs::path photo = BenchPhoto();
  const std::string bytes = convert::ReadWholeFile(photo);
  for (auto _ : state) {
    const convert::DecodedImage image =
        convert::DecodeImage(bytes, "", convert::LeastSizeForScreen);
    benchmark::DoNotOptimize(image.rgb.data());
  }
  state.SetLabel(photo.filename().string());
}
BENCHMARK(BM_DecodePhoto)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
