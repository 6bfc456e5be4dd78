#include "convert/conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <sstream>

#include "convert/file_error.h"
#include "convert/file_io.h"
#include "convert/image_limits.h"
#include "convert/one_line.h"
#include "convert/png_encoder.h"
#include "convert/scr_codec.h"
#include "convert/scr_sniff.h"
#include "convert/scr_views.h"
#include "decoders/decoder_table.h"
#include "ega/scr_layout.h"
#include "image_probe.h"
#include "orientation.h"

namespace convert {
namespace {

namespace fs = std::filesystem;

bool HasExtension(const fs::path& file, const std::string& lower) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == lower;
}

std::string Extension(const fs::path& file) {
  const std::string extension = file.extension().string();
  return extension.empty() ? "" : extension.substr(1);
}

// An SCR file is read only as far as a picture goes; its size is the file's.
ScrPicture DecodeScrFile(const fs::path& in) {
  InputFile file(in);
  std::string bytes;
  file.ReadUpTo(bytes, static_cast<size_t>(ega::kFileBytes));
  try {
    ScrPicture picture = DecodeScr(bytes);
    picture.file_bytes = std::max<size_t>(bytes.size(), static_cast<size_t>(file.size()));
    return picture;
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
                         std::to_string(ega::kFileBytes) +
                         " bytes; the rest is shown as the viewer shows it" +
                         (picture.header_complete ? "" : ", in the default palette"));
  }
  return picture;
}

// What the one rule (scr_sniff.h) makes of the file: its first bytes, its
// length and its name's kind.
ScrRuling RuleOnFile(const fs::path& in) {
  InputFile file(in);
  std::string head;
  file.ReadUpTo(head, kScrSniffBytes);
  return RuleOnScr({head, file.size(), Extension(in)});
}

bool IsScrFile(const fs::path& in) { return RuleOnFile(in).scr; }

// The pixels of the largest picture that the screen's filter keeps whole.
constexpr uint64_t kFilteredPixels = uint64_t{3 * 640} * (3 * 480);

// What decoding and converting an image of this header takes at most: the
// file, what its format's decoder needs (decoders/decoder_table.h), the
// decoded words (twice when turned), the linear copy that the filter
// shrinks, and a margin for the libraries' own. A header that does not tell
// the size may be of the largest picture within the limits; bytes of no
// format are refused before anything is decoded.
uint64_t MemoryNeeded(ImageHeader header, uint64_t file_bytes, const LeastSize& least) {
  constexpr uint64_t kMargin = 16 << 20;
  if (header.decoder == nullptr) return file_bytes + kMargin;
  const bool known = header.width > 0 && header.height > 0;
  if (!known) header = WorstCase(header);
  if (ExceedsImageLimits(header.width, header.height)) {
    return file_bytes + kMargin;  // refused before anything is allocated
  }
  DecodingCost cost = header.decoder->cost(header, least);
  // Of a size not known, as many pixels as it may hold, whatever a decoder shrinks.
  if (!known) cost.decoded = {static_cast<int>(header.width), static_cast<int>(header.height)};
  const uint64_t decoded = static_cast<uint64_t>(cost.decoded.width) * cost.decoded.height;
  const uint64_t words = decoded * 4 * (header.orientation == 1 ? 1 : 2);
  return file_bytes + cost.working_bytes + words + std::min(decoded, kFilteredPixels) * 12 +
         kMargin;
}

// The image, decoded once its share of the batch's memory is free; the
// share is held in `grant` until the caller is done with the picture.
DecodedImage ReadImage(const fs::path& in, const LeastSize& least, MemoryBudget* budget,
                       MemoryBudget::Grant& grant) {
  InputFile file(in);
  if (file.size() == 0) throw FileError(in.string(), "empty file");
  if (file.size() > kMaxImageFileBytes) {
    throw FileError(in.string(), "the file is larger than the limit of " +
                                     std::to_string(kMaxImageFileBytes >> 20) + " MB");
  }
  std::string bytes;
  if (budget != nullptr) {
    file.ReadUpTo(bytes, kHeaderProbeBytes);
    const uint64_t needed =
        MemoryNeeded(ProbeImage(bytes, file.size(), Extension(in)), file.size(), least);
    grant = budget->Take(static_cast<size_t>(std::min<uint64_t>(needed, SIZE_MAX)));
  }
  bytes.reserve(static_cast<size_t>(file.size()));
  file.ReadUpTo(bytes, static_cast<size_t>(kMaxImageFileBytes));
  if (bytes.empty()) throw FileError(in.string(), "empty file");
  try {
    return DecodeImage(bytes, Extension(in), least);
  } catch (const std::runtime_error& error) {
    throw FileError(in.string(), error.what());
  }
}

DecodedImage ReadImage(const fs::path& in, const LeastSize& least) {
  MemoryBudget::Grant none;
  return ReadImage(in, least, nullptr, none);
}

void WritePngGuarded(const IndexedImage& image, const fs::path& out, const ReplaceGuard& guard) {
  ReplaceFile(out, EncodePng(image), guard);
}
void WritePngGuarded(const RgbImage& image, const fs::path& out, const ReplaceGuard& guard) {
  ReplaceFile(out, EncodePng(image), guard);
}

void ScrToPng(const fs::path& in, const fs::path& out, const Options& options, Outcome& outcome) {
  if (!HasExtension(out, ".png")) {
    throw FileError(out.string(), "an SCR picture becomes a PNG: the name must end in .png");
  }
  const ScrPicture picture = ReadScr(in, outcome);
  for (const std::string& pair : EqualColoursShown(picture.colours, picture.image.pixels)) {
    outcome.messages.emplace_back(
        in.string(), "warning: " + pair +
                         " show the same colour; the PNG keeps them apart, but a program that "
                         "saves it again may not");
  }
  if (options.aspect) {
    WritePngGuarded(FourThirds(picture.image, options.scale), out, options.guard);
  } else if (options.scale > 1) {
    WritePngGuarded(ScaleUp(picture.image, options.scale), out, options.guard);
  } else {
    WritePngGuarded(picture.image, out, options.guard);
  }
}

void ImageToScr(const fs::path& in, const fs::path& out, const Options& options,
                const ScrRuling& ruling) {
  if (!HasExtension(out, ".scr")) {
    // An input named .scr that is not one is told apart from a picture.
    const std::string why =
        IsScrName(in) ? " (the input, named .scr, is no SCR picture: " + ruling.reason + ")" : "";
    throw FileError(out.string(),
                    "an image becomes an SCR picture: the name must end in .scr" + why);
  }
  MemoryBudget::Grant grant;
  const ScrConversion scr =
      ConvertToScr(ReadImage(in, LeastSizeForScreen, options.budget, grant), options.image);
  ReplaceFile(out, EncodeScr(scr.colours, scr.pixels), options.guard);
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
  bool scr = IsScrName(in);
  try {
    scr = IsScrFile(in);
  } catch (const FileError&) {
    // Unreadable: by its name, and its conversion says why.
  }
  fs::path name = in.filename();
  return name.replace_extension(scr ? ".png" : ".SCR");
}

Outcome ConvertFile(const fs::path& in, const fs::path& out, const Options& options) {
  return Attempt(in, [&](Outcome& outcome) {
    const ScrRuling ruling = RuleOnFile(in);
    if (ruling.scr) {
      ScrToPng(in, out, options, outcome);
    } else {
      ImageToScr(in, out, options, ruling);
    }
  });
}

Outcome MakeThumbnail(const fs::path& in, const fs::path& out, int size,
                      const ReplaceGuard& guard) {
  return Attempt(in, [&](Outcome& outcome) {
    // Whatever the desktop's database takes for an SCR picture comes here,
    // by its name or by its content, and gets the picture that the one rule
    // sees (an SCR picture or an image of another format) or a clean failure.
    if (IsScrFile(in)) {
      WritePngGuarded(Thumbnail(ReadScr(in, outcome).image, size, 4.0 / 3.0), out, guard);
      return;
    }
    // A large JPEG is decoded shrunk to no less than 1.5 times the thumbnail;
    // another large image is averaged in blocks down to that, so that its
    // linear copy is no larger than that either.
    const auto least = [size](ImageSize file) {
      const int longest = std::max(file.width, file.height);
      const double part = std::min(1.0, 1.5 * size / longest);
      return ImageSize{static_cast<int>(std::ceil(file.width * part)),
                       static_cast<int>(std::ceil(file.height * part))};
    };
    const DecodedImage image = ReadImage(in, least);
    const ImageSize kept = least({image.width, image.height});
    const int kx = std::max(1, image.width / std::max(1, kept.width));
    const int ky = std::max(1, image.height / std::max(1, kept.height));
    WritePngGuarded(Thumbnail(ShrinkToLinear(image.rgb, image.width, image.height, kx, ky), size,
                              static_cast<double>(image.file_width) / image.file_height),
                    out, guard);
  });
}

namespace {

// An image that is not an SCR picture: what its header says, then whether
// it decodes (a failure is the outcome's message).
void DescribeImage(const fs::path& in, std::ostream& out) {
  InputFile file(in);
  if (file.size() == 0) throw FileError(in.string(), "empty file");
  std::string bytes;
  file.ReadUpTo(bytes, static_cast<size_t>(kMaxImageFileBytes));
  const ImageHeader header = ProbeImage(bytes, bytes.size(), Extension(in));
  if (header.decoder == nullptr) {
    throw FileError(in.string(),
                    "not an image that scrconv reads (" + ImageFormatNames() +
                        "), nor an SCR picture (a name ending in .scr, or 112016 bytes that no "
                        "other format claims)");
  }
  std::ostringstream text;
  text << OneLine(in.string()) << ": " << file.size() << " bytes, " << header.decoder->format->name
       << " image";
  if (header.width > 0 && header.height > 0) {
    text << ", " << header.width << " \u00d7 " << header.height << " pixels";
  }
  text << "\norientation: " << OrientationText(header.orientation);
  if (SwapsSides(header.orientation)) {
    text << ", shown " << header.height << " \u00d7 " << header.width;
  }
  text << "\n";
  out << text.str();
  try {
    DecodeImage(bytes, Extension(in), [](ImageSize) { return ImageSize{1, 1}; });
  } catch (const std::runtime_error& error) {
    throw FileError(in.string(), error.what());
  }
}

}  // namespace

Outcome DescribeFile(const fs::path& in, std::ostream& out) {
  return Attempt(in, [&](Outcome&) {
    if (!IsScrFile(in)) {
      DescribeImage(in, out);
      return;
    }
    const ScrPicture picture = DecodeScrFile(in);
    const size_t bytes = picture.file_bytes;
    std::ostringstream text;
    text << OneLine(in.string()) << ": " << bytes << " bytes, ";
    if (picture.complete) {
      text << (bytes == static_cast<size_t>(ega::kFileBytes)
                   ? "complete\n"
                   : "complete, with more bytes after the picture\n");
    } else {
      text << "short by " << ega::kFileBytes - bytes << " (the viewer shows the rest as blanks)\n";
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
