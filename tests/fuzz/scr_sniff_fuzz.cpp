// Any bytes, under any of a few names, through the one rule that knows an
// SCR picture and the TGA header that it weighs: the rule never throws; a
// file that it takes for a picture by its content alone is one screen that
// decodes; one that a signature claims is never a picture; a TGA header
// that the whole file bears out is borne out by every longer head of it that
// the probes read; and a message line made of the bytes has no control
// character. Seeded from corpus/scr_sniff_fuzz: pictures, TGA pictures whose
// header could be a palette, and signatures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/decoders/image_formats.h"
#include "decoders/tga_header.h"
#include "convert/one_line.h"
#include "convert/scr_codec.h"
#include "convert/scr_sniff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  constexpr std::string_view kKinds[] = {"", "scr", "SCR", "tga", "png", "data"};
  const std::string_view kind = kKinds[data[0] % std::size(kKinds)];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const convert::ScrRuling ruling = convert::RuleOnScr({bytes, bytes.size(), kind});
  if (ruling.scr && ruling.other != nullptr) std::abort();
  if (convert::FormatBySignature(bytes) != nullptr && ruling.scr) std::abort();
  if (ruling.scr && kind.empty()) {
    if (bytes.size() != 112016) std::abort();
    try {
      convert::DecodeScr(bytes);
    } catch (const convert::ScrError&) {
      std::abort();
    }
  }
  if (convert::LooksLikeTga(bytes, bytes.size())) {
    for (size_t head = 18; head < bytes.size(); head += 1 + head / 2) {
      if (!convert::LooksLikeTga(bytes.substr(0, head), bytes.size())) std::abort();
    }
  }
  convert::RuleOnScr({bytes, std::nullopt, kind});
  for (const char c : convert::OneLine(bytes)) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) std::abort();
  }
  return 0;
}
