#include "viewer/command_tail.h"

namespace viewer {

std::string NormaliseCommandTail(const std::string& tail) {
  std::string argument;
  size_t i = 0;
  while (i < tail.size() && tail[i] == ' ') ++i;
  for (; i < tail.size() && tail[i] != '\r' && tail[i] != '\0'; ++i) {
    char c = tail[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    argument.push_back(c);
  }
  return argument;
}

}  // namespace viewer
