#pragma once
// The one rule by which every door (scrconv's conversions, thumbnails and
// --info, the gdk-pixbuf loader, the Qt plugin, GIMP's plug-in, the Python
// module) knows an SCR picture, so that none takes a picture of another
// format for one, nor one for a picture of another format:
//   1. a file that another format's signature claims is of that format;
//   2. else a file named *.scr is an SCR picture;
//   3. else a file that another format's name or header claims (TGA, which
//      has no signature) is of that format;
//   4. else, by its content alone, a file is an SCR picture only when it is
//      exactly 112016 bytes long and its 16 palette bytes are EGA colours
//      (0-63), one of them at least dark (below 8, which text never has) and
//      one not black (which data that starts with zeros never has), as the
//      MIME type's magic has it (data/scrview-mime.xml).
// A file whose length cannot be told (a pipe) is judged by its content
// without its length.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace convert {

struct ImageFormat;

// How much of a file the rule reads: a picture and a byte, which tells a
// longer file.
inline constexpr size_t kScrSniffBytes = 112016 + 1;

// What a door knows of the file that it asks about.
struct FileSample {
  std::string_view head;           // the first bytes: all of them, or at least kScrSniffBytes
  std::optional<uint64_t> length;  // the file's length in bytes, where it can be told
  std::string_view kind;           // the name's extension ("scr", "TGA"); "" for none
};

struct ScrRuling {
  bool scr = false;
  const ImageFormat* other = nullptr;  // the format that claims the file instead, if any
  std::string reason;                  // why it is no SCR picture: "it is a PNG image"
};

ScrRuling RuleOnScr(const FileSample& file);

inline bool IsScrPicture(const FileSample& file) { return RuleOnScr(file).scr; }

// The extension of a file's name without its dot, as FileSample::kind.
std::string KindOf(std::string_view name);

}  // namespace convert
