#include "command_tail.h"

#include "sluzby/ascii_case.h"

namespace viewer {

std::string NormaliseCommandTail(const std::string& tail) {
  std::string argument;
  size_t i = 0;
  while (i < tail.size() && tail[i] == ' ') ++i;
  for (; i < tail.size() && tail[i] != '\r' && tail[i] != '\0'; ++i) {
    argument.push_back(sluzby::AsciiUpper(tail[i]));
  }
  return argument;
}

}  // namespace viewer
