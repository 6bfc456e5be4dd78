#include "frontend/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace frontend {
namespace {

struct PngErrorState {
  std::string message;
  std::jmp_buf jump{};
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  state->message = message;
  std::longjmp(state->jump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

[[noreturn]] void Refuse(const std::filesystem::path& file, const std::string& reason) {
  throw std::runtime_error("cannot write " + file.string() + ": " + reason);
}

// The part of writing that libpng may leave through longjmp: no objects with
// destructors live in this frame.
bool WriteRows(png_structp png, png_infop info, std::FILE* out, const platform::Frame& frame,
               png_bytep rgb_rows) {
  auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  if (setjmp(state->jump)) return false;
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
               static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t row_bytes = static_cast<size_t>(frame.width) * 3;
  for (int y = 0; y < frame.height; ++y) {
    png_write_row(png, rgb_rows + static_cast<size_t>(y) * row_bytes);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

void WritePng(const platform::Frame& frame, const std::filesystem::path& file) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != static_cast<size_t>(frame.width) * frame.height) {
    Refuse(file, "the frame is empty or inconsistent");
  }
  std::vector<png_byte> rgb(frame.pixels.size() * 3);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const uint32_t p = frame.pixels[i];
    rgb[3 * i] = static_cast<png_byte>(p >> 16);
    rgb[3 * i + 1] = static_cast<png_byte>(p >> 8);
    rgb[3 * i + 2] = static_cast<png_byte>(p);
  }

  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) Refuse(file, std::strerror(errno));
  PngErrorState state;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(out);
    Refuse(file, "out of memory");
  }
  const bool written = WriteRows(png, info, out, frame, rgb.data());
  png_destroy_write_struct(&png, &info);
  const bool flushed = std::fflush(out) == 0;
  const int flush_errno = errno;
  const bool closed = std::fclose(out) == 0;
  // A half-written picture is worse than none.
  if (!written || !flushed || !closed) std::remove(file.c_str());
  if (!written) Refuse(file, state.message);
  if (!flushed || !closed) Refuse(file, std::strerror(flush_errno));
}

}  // namespace frontend
