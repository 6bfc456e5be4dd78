/*
 * Rules whether a file is an SCR picture from its first bytes, its name's extension and its length
 * where known. The tests run in order and the first to settle the matter returns, each refusal
 * with its reason. Another format's signature outranks the name, and a name ending in .scr
 * outranks everything after it, so such a file is accepted with its length and palette untested.
 */
#include "convert/scr_sniff.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "convert/decoders/image_formats.h"
#include "ega/palette_check.h"
#include "ega/scr_layout.h"

namespace convert {
namespace {

constexpr uint8_t kDarkColours = 8;  // the EGA colours 0-7

bool IsScrKind(std::string_view kind) {
  return kind.size() == 3 && std::tolower(static_cast<unsigned char>(kind[0])) == 's' &&
         std::tolower(static_cast<unsigned char>(kind[1])) == 'c' &&
         std::tolower(static_cast<unsigned char>(kind[2])) == 'r';
}

ScrRuling Other(const ImageFormat* format, std::string reason) {
  return {false, format, std::move(reason)};
}

ScrRuling NotScr(std::string reason) { return {false, nullptr, std::move(reason)}; }

}  // namespace

ScrRuling RuleOnScr(const FileSample& file) {
  if (const ImageFormat* format = FormatBySignature(file.head)) {
    return Other(format, std::string("it is a ") + format->name + " image");
  }
  if (IsScrKind(file.kind)) return {true, nullptr, ""};
  if (const ImageFormat* format = FormatByKind(file.kind)) {
    return Other(format, std::string("its name says it is a ") + format->name + " image");
  }
  // Asked only once the name has settled nothing, so a header match cannot overrule an extension.
  if (const ImageFormat* format = FormatByHeader(file.head, file.length)) {
    return Other(format, std::string("it is a ") + format->name + " image, by its header");
  }
  constexpr auto kPicture = static_cast<uint64_t>(ega::kFileBytes);
  // An unknown length passes, leaving the palette to decide.
  if (file.length && *file.length != kPicture) {
    return NotScr("it has " + std::to_string(*file.length) + " bytes, not the " +
                  std::to_string(kPicture) + " of a picture, and its name does not end in .scr");
  }
  // From here on the palette can be read whole.
  if (file.head.size() < static_cast<size_t>(ega::kHeaderBytes)) {
    return NotScr("it ends before its palette");
  }
  const std::string_view palette = file.head.substr(0, ega::kHeaderBytes);
  if (const auto fault = ega::PaletteFault(palette)) return NotScr(*fault);
  const auto colour = [](char byte) { return static_cast<uint8_t>(byte); };
  // Text can pass the range check: spaces and digits are bytes 32 to 57, all valid colours. None
  // is below 8, so this test turns such a file away.
  if (std::none_of(palette.begin(), palette.end(),
                   [&](char byte) { return colour(byte) < kDarkColours; })) {
    return NotScr("no colour of its palette is dark");
  }
  // A file that starts with zero bytes passes the tests above, 0 being a dark colour.
  if (std::all_of(palette.begin(), palette.end(), [&](char byte) { return colour(byte) == 0; })) {
    return NotScr("every colour of its palette is black");
  }
  return {true, nullptr, ""};
}

// The extension without its dot and in its own case: "a.b.SCR" gives "SCR", while "a", "a." and
// ".scr" give an empty string.
std::string KindOf(std::string_view name) {
  const std::string extension = std::filesystem::path(name).extension().string();
  return extension.empty() ? "" : extension.substr(1);
}

}  // namespace convert
