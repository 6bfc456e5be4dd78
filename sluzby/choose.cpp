#include "sluzby/string_helpers.h"

namespace sluzby {

float ChooseNumber(const float& condition, const float& a, const float& b) {
  return condition != 0.0f ? a : b;
}

std::string ChooseText(const float& condition, const std::string& a, const std::string& b) {
  return condition != 0.0f ? a : b;
}

}  // namespace sluzby
