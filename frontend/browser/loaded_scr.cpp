/*
 * Has the format ruling pass the bytes before they are decoded, so a refused file fails with the
 * ruling's own reason.
 */
#include "loaded_scr.h"

#include <stdexcept>
#include <string>

#include "convert/scr_sniff.h"

namespace frontend {

convert::ScrPicture DecodeLoadedScr(std::string_view bytes) {
  const convert::ScrRuling ruling = convert::RuleOnScr({bytes, bytes.size(), "scr"});
  if (!ruling.scr) {
    throw std::runtime_error("the file, named .scr, is no SCR picture: " + ruling.reason);
  }
  return convert::DecodeScr(bytes);
}

}  // namespace frontend
