#include "frontend/key_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/kamenicky.h"

namespace frontend {
namespace {

constexpr double kLongestWaitSeconds = 86400.0 * 365;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

[[noreturn]] void Malformed(const std::string& what) {
  throw KeyScriptError("key script: " + what);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AddCharacter(std::vector<ScriptStep>& steps, uint8_t character) {
  ScriptStep step;
  step.key = BiosKey{character, ScanCodeForCharacter(character)};
  steps.push_back(step);
}

// Text between quotes, starting after the opening quote; returns the position
// after the closing one.
size_t ParseText(std::string_view script, size_t pos, std::vector<ScriptStep>& steps) {
  const size_t start = pos - 1;
  std::string plain;  // UTF-8 waiting to be turned into the code page
  auto flush_plain = [&] {
    for (char32_t ch : platform::DecodeUtf8(plain)) {
      const int code = platform::UnicodeToKamenicky(ch);
      if (ch == U'\uFFFD' || code < 0) {
        std::string shown;
        platform::AppendUtf8(shown, ch);
        Malformed(ch == U'\uFFFD' ? "text is not valid UTF-8"
                                  : "the code page has no character '" + shown + "'");
      }
      AddCharacter(steps, static_cast<uint8_t>(code));
    }
    plain.clear();
  };
  while (pos < script.size()) {
    const char c = script[pos];
    if (c == '\'') {
      flush_plain();
      return pos + 1;
    }
    if (c != '\\') {
      plain.push_back(c);
      ++pos;
      continue;
    }
    if (pos + 1 >= script.size()) break;
    const char e = script[pos + 1];
    if (e == '\\' || e == '\'') {
      plain.push_back(e);
      pos += 2;
    } else if (e == 'x' && pos + 3 < script.size() && HexDigit(script[pos + 2]) >= 0 &&
               HexDigit(script[pos + 3]) >= 0) {
      flush_plain();
      AddCharacter(
          steps, static_cast<uint8_t>(HexDigit(script[pos + 2]) * 16 + HexDigit(script[pos + 3])));
      pos += 4;
    } else {
      Malformed("unknown escape '\\" + std::string(1, e) + "' in text (use \\xNN, \\' or \\\\)");
    }
  }
  Malformed("text without its closing quote: " + std::string(script.substr(start, 20)));
}

// A decimal number as the script writes it: an optional '-', digits with at
// most one point among them (one digit at least), and an optional exponent.
struct Decimal {
  bool negative = false;
  std::string_view digits;         // with the point, without the sign and the exponent
  std::string_view unsigned_text;  // all but the sign
  int64_t exponent = 0;            // held within +-kExponentBound
};

// Far beyond any double's range, and beyond the digits of any script.
constexpr int64_t kExponentBound = 1'000'000'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<Decimal> SplitDecimal(std::string_view text) {
  Decimal decimal;
  if (!text.empty() && text.front() == '-') {
    decimal.negative = true;
    text.remove_prefix(1);
  }
  decimal.unsigned_text = text;
  size_t pos = 0, digit_count = 0, points = 0;
  for (; pos < text.size() && (IsDigit(text[pos]) || text[pos] == '.'); ++pos) {
    if (text[pos] == '.') {
      ++points;
    } else {
      ++digit_count;
    }
  }
  if (digit_count == 0 || points > 1) return std::nullopt;
  decimal.digits = text.substr(0, pos);
  if (pos == text.size()) return decimal;
  if (text[pos] != 'e' && text[pos] != 'E') return std::nullopt;
  ++pos;
  const bool exponent_negative = pos < text.size() && text[pos] == '-';
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
  if (pos == text.size()) return std::nullopt;
  for (; pos < text.size(); ++pos) {
    if (!IsDigit(text[pos])) return std::nullopt;
    decimal.exponent = std::min(decimal.exponent * 10 + (text[pos] - '0'), kExponentBound);
  }
  if (exponent_negative) decimal.exponent = -decimal.exponent;
  return decimal;
}

bool IsZero(const Decimal& decimal) {
  return decimal.digits.find_first_not_of("0.") == std::string_view::npos;
}

// Whether a number that is not zero is below 1: the place of its first
// digit that is not 0, counted from the point, with the exponent added.
bool BelowOne(const Decimal& decimal) {
  const size_t point = std::min(decimal.digits.find('.'), decimal.digits.size());
  const size_t first = decimal.digits.find_first_not_of("0.");
  const int64_t place = first < point ? static_cast<int64_t>(point - first)
                                      : -static_cast<int64_t>(first - point - 1);
  return place + decimal.exponent <= 0;
}

// The value of the number without its sign. One too small for a double is 0,
// one too large infinity.
double Magnitude(const Decimal& decimal) {
  const std::string_view text = decimal.unsigned_text;
  double value = 0;
#if defined(__cpp_lib_to_chars)
  const bool out_of_range = std::from_chars(text.data(), text.data() + text.size(), value).ec ==
                            std::errc::result_out_of_range;
#else
  // A C++ library without from_chars for double (the browser build's).
  errno = 0;
  value = std::strtod(std::string(text).c_str(), nullptr);
  const bool out_of_range = errno == ERANGE;
#endif
  if (out_of_range) return BelowOne(decimal) ? 0.0 : std::numeric_limits<double>::infinity();
  return value;
}

int64_t ParseWaitMs(std::string_view token) {
  const std::optional<Decimal> decimal = SplitDecimal(token.substr(5));
  if (!decimal) Malformed("'" + std::string(token) + "' needs a number of seconds, e.g. wait:0.5");
  if (decimal->negative && !IsZero(*decimal)) {
    Malformed("'" + std::string(token) + "' is a negative time; a wait is 0 seconds or more");
  }
  // Below a millisecond, however small, is the clock's smallest step: none.
  const double seconds = Magnitude(*decimal);
  if (seconds > kLongestWaitSeconds) {
    Malformed("'" + std::string(token) + "' is longer than the longest wait, a year (" +
              std::to_string(static_cast<int64_t>(kLongestWaitSeconds)) + " seconds)");
  }
  return std::llround(seconds * 1000.0);
}

void ParseWord(std::string_view token, std::vector<ScriptStep>& steps) {
  ScriptStep step;
  if (StartsWithNoCase(token, "wait:")) {
    step.kind = ScriptStep::Kind::kWait;
    step.wait_ms = ParseWaitMs(token);
  } else if (StartsWithNoCase(token, "snap:")) {
    step.kind = ScriptStep::Kind::kSnap;
    step.snap_file = std::string(token.substr(5));
    if (step.snap_file.size() <= 4 || !EndsWithNoCase(step.snap_file, ".png")) {
      Malformed("'" + std::string(token) + "' needs a file name ending in .png");
    }
  } else if (auto key = NamedKey(token)) {
    step.key = *key;
  } else {
    Malformed("unknown key name '" + std::string(token) + "'");
  }
  steps.push_back(step);
}

}  // namespace

std::vector<ScriptStep> ParseKeyScript(std::string_view script) {
  std::vector<ScriptStep> steps;
  size_t pos = 0;
  while (pos < script.size()) {
    if (IsBlank(script[pos])) {
      ++pos;
      continue;
    }
    size_t end = pos;
    if (script[pos] == '\'') {
      end = ParseText(script, pos + 1, steps);
    } else {
      while (end < script.size() && !IsBlank(script[end]) && script[end] != '\'') ++end;
      if (end < script.size() && script[end] == '\'') {
        Malformed("a quote inside '" + std::string(script.substr(pos, end + 1 - pos)) +
                  "'; text goes in quotes of its own");
      }
      ParseWord(script.substr(pos, end - pos), steps);
    }
    if (end < script.size() && !IsBlank(script[end])) {
      Malformed("tokens must be separated by blanks after '" +
                std::string(script.substr(pos, end - pos)) + "'");
    }
    pos = end;
  }
  return steps;
}

std::string KeyScriptText(const std::string& argument) {
  if (argument.empty() || argument[0] != '@') return argument;
  const std::string file = argument.substr(1);
  auto cannot_read = [&file](const std::string& why) {
    return KeyScriptError("cannot read key script " + file + ": " + why);
  };
  // Without blocking: a FIFO is refused, not waited on.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) throw cannot_read(std::strerror(errno));
  struct stat status {};
  std::string why;
  if (fstat(fd, &status) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(status.st_mode)) {
    why = std::strerror(EISDIR);  // a directory opens, and would read as an empty script
  } else if (!S_ISREG(status.st_mode)) {
    why = "not a regular file";
  }
  std::string text;
  char buffer[4096];
  while (why.empty()) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
      if (text.size() > kLongestScriptFile) why = "larger than the limit of 1 MB";
    } else if (errno != EINTR) {
      why = std::strerror(errno);
    }
  }
  close(fd);
  if (!why.empty()) throw cannot_read(why);
  return text;
}

}  // namespace frontend
