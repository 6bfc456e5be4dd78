#include "convert/conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <sstream>

#include "convert/file_error.h"
#include "convert/file_io.h"
#include "convert/png_encoder.h"
#include "convert/scr_codec.h"
#include "convert/scr_views.h"
#include "scrfile/scrfile.h"

namespace convert {
namespace {

namespace fs = std::filesystem;

bool HasExtension(const fs::path& file, const std::string& lower) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == lower;
}

ScrPicture DecodeScrFile(const fs::path& in) {
  try {
    return DecodeScr(ReadWholeFile(in));
  } catch (const ScrError& error) {
    throw FileError(in.string(), error.what());
  }
}

// The picture, with a warning when the file is short.
ScrPicture ReadScr(const fs::path& in, Outcome& outcome) {
  ScrPicture picture = DecodeScrFile(in);
  if (!picture.complete) {
    outcome.messages.emplace_back(
        in.string(), "warning: the file has " + std::to_string(picture.file_bytes) + " of " +
                         std::to_string(scrfile::kFileBytes) +
                         " bytes; the rest is shown as the viewer shows it" +
                         (picture.header_complete ? "" : ", in the default palette"));
  }
  return picture;
}

// An SCR picture by its content (LooksLikeScr), read only when it is no
// larger than one screen.
bool IsScrByContent(const fs::path& in) {
  std::error_code error;
  const uintmax_t bytes = fs::file_size(in, error);
  if (error || bytes > static_cast<uintmax_t>(scrfile::kFileBytes)) return false;
  return LooksLikeScr(ReadWholeFile(in));
}

DecodedImage ReadImage(const fs::path& in, const LeastSize& least = {}) {
  const std::string bytes = ReadWholeFile(in);
  try {
    const std::string extension = in.extension().string();
    return DecodeImage(bytes, extension.empty() ? "" : extension.substr(1), least);
  } catch (const std::runtime_error& error) {
    throw FileError(in.string(), error.what());
  }
}

void ScrToPng(const fs::path& in, const fs::path& out, const Options& options, Outcome& outcome) {
  if (!HasExtension(out, ".png")) {
    throw FileError(out.string(), "an SCR picture becomes a PNG: the name must end in .png");
  }
  const ScrPicture picture = ReadScr(in, outcome);
  for (const std::string& pair : EqualColours(picture.colours)) {
    outcome.messages.emplace_back(
        in.string(), "warning: " + pair +
                         " show the same colour; the PNG keeps them apart, but a program that "
                         "saves it again may not");
  }
  if (options.aspect) {
    WritePng(FourThirds(picture.image, options.scale), out);
  } else if (options.scale > 1) {
    WritePng(ScaleUp(picture.image, options.scale), out);
  } else {
    WritePng(picture.image, out);
  }
}

void ImageToScr(const fs::path& in, const fs::path& out, const Options& options) {
  if (!HasExtension(out, ".scr")) {
    throw FileError(out.string(), "an image becomes an SCR picture: the name must end in .scr");
  }
  const ScrConversion scr = ConvertToScr(ReadImage(in, LeastSizeForScreen), options.image);
  ReplaceFile(out, EncodeScr(scr.colours, scr.pixels));
}

// Runs `step`, turning its failure into the outcome's message.
template <typename Step>
Outcome Attempt(const fs::path& in, Step step) {
  Outcome outcome;
  try {
    step(outcome);
  } catch (const WriteError& error) {
    outcome.ok = false;
    outcome.messages.emplace_back(error.file(), "cannot write: " + error.reason());
  } catch (const FileError& error) {
    outcome.ok = false;
    outcome.messages.emplace_back(error.file(), error.reason());
  } catch (const std::bad_alloc&) {
    outcome.ok = false;
    outcome.messages.emplace_back(in.string(), "too large: out of memory");
  } catch (const std::exception& error) {
    outcome.ok = false;
    outcome.messages.emplace_back(in.string(), error.what());
  }
  return outcome;
}

}  // namespace

bool IsScrName(const fs::path& file) { return HasExtension(file, ".scr"); }

fs::path OutputName(const fs::path& in) {
  fs::path name = in.filename();
  return name.replace_extension(IsScrName(in) ? ".png" : ".SCR");
}

Outcome ConvertFile(const fs::path& in, const fs::path& out, const Options& options) {
  return Attempt(in, [&](Outcome& outcome) {
    if (IsScrName(in)) {
      ScrToPng(in, out, options, outcome);
    } else {
      ImageToScr(in, out, options);
    }
  });
}

Outcome MakeThumbnail(const fs::path& in, const fs::path& out, int size) {
  return Attempt(in, [&](Outcome& outcome) {
    // Whatever the desktop's database takes for an SCR picture comes here,
    // by its name or by its content, and gets the picture or a clean failure.
    if (IsScrName(in) || IsScrByContent(in)) {
      WritePng(Thumbnail(ToLinear(ReadScr(in, outcome).image), size, 4.0 / 3.0), out);
      return;
    }
    // A large JPEG is decoded shrunk to no less than 1.5 times the thumbnail.
    const DecodedImage image = ReadImage(in, [size](ImageSize file) {
      const int longest = std::max(file.width, file.height);
      const double least = std::min(1.0, 1.5 * size / longest);
      return ImageSize{static_cast<int>(std::ceil(file.width * least)),
                       static_cast<int>(std::ceil(file.height * least))};
    });
    WritePng(Thumbnail(ShrinkToLinear(image.rgb, image.width, image.height, 1, 1), size,
                       static_cast<double>(image.file_width) / image.file_height),
             out);
  });
}

Outcome DescribeFile(const fs::path& in, std::ostream& out) {
  return Attempt(in, [&](Outcome&) {
    const ScrPicture picture = DecodeScrFile(in);
    const size_t bytes = picture.file_bytes;
    std::ostringstream text;
    text << in.string() << ": " << bytes << " bytes, ";
    if (picture.complete) {
      text << (bytes == static_cast<size_t>(scrfile::kFileBytes)
                   ? "complete\n"
                   : "complete, with more bytes after the picture\n");
    } else {
      text << "short by " << scrfile::kFileBytes - bytes
           << " (the viewer shows the rest as blanks)\n";
    }
    text << "palette" << (picture.header_complete ? "" : " (the header is short: the mode set's)")
         << ":\n";
    std::array<int, 16> used{};
    for (const uint8_t a : picture.image.pixels) ++used[a];
    for (int a = 0; a < 16; ++a) {
      char line[64];
      std::snprintf(line, sizeof line, "  attribute %2d: EGA %2d  #%06X  %6d pixels\n", a,
                    picture.colours[a], picture.image.palette[a], used[a]);
      text << line;
    }
    int count = 0;
    for (const int n : used) count += n > 0;
    text << "colours used: " << count << " of 16\n";
    for (const std::string& pair : EqualColours(picture.colours)) {
      text << "same colour: " << pair << "\n";
    }
    out << text.str();
  });
}

}  // namespace convert
