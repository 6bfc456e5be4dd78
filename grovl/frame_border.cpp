#include "frame_border.h"

#include <algorithm>

namespace grovl {

Border ChooseBorder(const std::string& options, std::string& characters) {
  if (HasOption(options, 'u')) {
    if (characters.size() < std::tuple_size_v<Border>) {
      characters.resize(std::tuple_size_v<Border>, ' ');
    }
    Border border{};
    std::copy_n(characters.begin(), border.size(), border.begin());
    return border;
  }
  return HasOption(options, 'j') ? kSingleLine : kDoubleLine;
}

}  // namespace grovl
