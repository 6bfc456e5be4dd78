// Loading an SCR picture through the desktop plugins against loading the
// same picture as a PNG file through the same toolkit: gdk-pixbuf (the
// loader gives the 640 x 480 view, so its PNG is scrconv --aspect's) and Qt
// (the plugin gives the 640 x 350 pixels, so its PNG is the exact one; and
// the 4:3 view through the scaled size); for a drawn picture and a dithered
// photograph. The plugins are the build tree's,
// through GDK_PIXBUF_MODULE_FILE and QT_PLUGIN_PATH.
#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/file_io.h"
#include "convert/png_encoder.h"
#include "convert/scr_codec.h"
#include "convert/scr_views.h"

namespace {

namespace fs = std::filesystem;

struct Files {
  fs::path scr, png_exact, png_aspect;
};

// A drawn picture of flat colours and a dithered photograph.
constexpr const char* kPictures[] = {"TESTCARD", "COFFEE"};

const Files& TestFiles(int64_t index) {
  static const std::vector<Files> all = [] {
    const fs::path dir = fs::temp_directory_path() / "scrview_bench_plugins";
    fs::create_directories(dir);
    std::vector<Files> files;
    for (const std::string name : kPictures) {
      Files f{dir / (name + ".scr"), dir / (name + ".png"), dir / (name + "-aspect.png")};
      const std::string bytes =
          convert::ReadWholeFile(fs::path(SCRVIEW_SOURCE_DIR) / "samples" / (name + ".SCR"));
      convert::ReplaceFile(f.scr, bytes);
      const convert::ScrPicture picture = convert::DecodeScr(bytes);
      convert::WritePng(picture.image, f.png_exact);
      convert::WritePng(convert::FourThirds(picture.image, 1), f.png_aspect);
      files.push_back(f);
    }
    return files;
  }();
  return all.at(static_cast<size_t>(index));
}

// Through a GdkPixbufLoader of the file's format, from the file's bytes in
// memory, as a viewer feeds what it reads.
void PixbufLoad(benchmark::State& state, const fs::path& file, const char* type) {
  const std::string bytes = convert::ReadWholeFile(file);
  for (auto _ : state) {
    GError* error = nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(type, &error);
    if (loader == nullptr ||
        !gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()),
                                 bytes.size(), &error) ||
        !gdk_pixbuf_loader_close(loader, &error)) {
      state.SkipWithError(error->message);
      g_error_free(error);
      return;
    }
    benchmark::DoNotOptimize(gdk_pixbuf_read_pixels(gdk_pixbuf_loader_get_pixbuf(loader)));
    g_object_unref(loader);
  }
}
// Argument: the picture, an index into kPictures.
void BM_PixbufScr(benchmark::State& state) {
  PixbufLoad(state, TestFiles(state.range(0)).scr, "scr");
}
void BM_PixbufPngAspect(benchmark::State& state) {
  PixbufLoad(state, TestFiles(state.range(0)).png_aspect, "png");
}
BENCHMARK(BM_PixbufScr)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixbufPngAspect)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void QtLoad(benchmark::State& state, const fs::path& file, QSize scaled = QSize()) {
  for (auto _ : state) {
    QImageReader reader(QString::fromStdString(file.string()));
    if (scaled.isValid()) reader.setScaledSize(scaled);
    const QImage image = reader.read();
    if (image.isNull()) {
      state.SkipWithError(reader.errorString().toStdString().c_str());
      return;
    }
    benchmark::DoNotOptimize(image.constBits());
  }
}
void BM_QtScr(benchmark::State& state) { QtLoad(state, TestFiles(state.range(0)).scr); }
void BM_QtPng(benchmark::State& state) { QtLoad(state, TestFiles(state.range(0)).png_exact); }
void BM_QtScrAt640x480(benchmark::State& state) {
  QtLoad(state, TestFiles(state.range(0)).scr, QSize(640, 480));
}
void BM_QtPngAspect(benchmark::State& state) {
  QtLoad(state, TestFiles(state.range(0)).png_aspect);
}
BENCHMARK(BM_QtScr)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtPng)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtScrAt640x480)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtPngAspect)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("GDK_PIXBUF_MODULE_FILE", SCRVIEW_PIXBUF_LOADERS_CACHE, 1);
  setenv("QT_PLUGIN_PATH", SCRVIEW_QT_PLUGIN_PATH, 1);
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
