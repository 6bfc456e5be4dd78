#include "platform/dos/dos_names.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>
#include <unordered_map>

#include "platform/kamenicky.h"

namespace platform::dos {
namespace {

constexpr size_t kNameChars = 8;
constexpr size_t kExtensionChars = 3;
constexpr size_t kAliasBaseChars = 6;
constexpr int kMaxAliasNumber = 999999;

// The other case of a Latin letter of Unicode's first two Latin blocks, or
// the letter itself.
char32_t OtherLatinCase(char32_t ch, bool to_upper) {
  if (ch < 0x80) {
    if (to_upper && ch >= 'a' && ch <= 'z') return ch - 0x20;
    if (!to_upper && ch >= 'A' && ch <= 'Z') return ch + 0x20;
    return ch;
  }
  if (ch >= 0xC0 && ch <= 0xFE && ch != 0xD7 && ch != 0xF7 && ch != 0xDF) {
    const bool upper = ch < 0xE0;
    if (upper != to_upper) return to_upper ? ch - 0x20 : ch + 0x20;
    return ch;
  }
  if (ch == 0xFF && to_upper) return 0x178;
  if (ch == 0x178 && !to_upper) return 0xFF;
  // Latin Extended-A pairs its letters: upper case on the even codes, except
  // in 0139-0148 and 0179-017E where it is on the odd ones.
  if (ch >= 0x100 && ch <= 0x17E && ch != 0x138 && ch != 0x149) {
    const bool odd_upper = (ch >= 0x139 && ch <= 0x148) || ch >= 0x179;
    const bool upper = ((ch & 1) != 0) == odd_upper;
    if (upper == to_upper) return ch;
    return to_upper ? ch - 1 : ch + 1;  // the lower case follows its upper case
  }
  return ch;
}

struct CaseTables {
  std::array<char, 256> upper{};
  std::array<char, 256> lower{};
  CaseTables() {
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<uint8_t>(code);
      upper[byte] = lower[byte] = static_cast<char>(byte);
      if (code < 0x20 || code == 0x7F) continue;  // the symbol glyphs are no letters
      const char32_t ch = KamenickyToUnicode(byte);
      const int up = UnicodeToKamenicky(OtherLatinCase(ch, true));
      const int down = UnicodeToKamenicky(OtherLatinCase(ch, false));
      if (up >= 0) upper[byte] = static_cast<char>(up);
      if (down >= 0) lower[byte] = static_cast<char>(down);
    }
  }
};

const CaseTables& Cases() {
  static const CaseTables tables;
  return tables;
}

// The host name in Kamenicky, in upper case, into `text` (whose room is
// used again from name to name); `lossless` is false when a character had
// to be replaced by '_'.
void UpperKamenicky(const std::string& host_name, bool& lossless, std::string& text) {
  constexpr char kMissing = '\x01';  // no Kamenicky name char, so it is visible below
  const bool ascii = std::all_of(host_name.begin(), host_name.end(),
                                 [](char c) { return static_cast<uint8_t>(c) < 0x80; });
  if (ascii) {
    text.assign(host_name);
  } else {
    text = Utf8ToKamenicky(host_name, kMissing);
  }
  lossless = true;
  const std::array<char, 256>& upper = Cases().upper;
  for (char& c : text) {
    if (static_cast<uint8_t>(c) < 0x20) {
      c = '_';
      lossless = false;
    } else {
      c = upper[static_cast<uint8_t>(c)];
    }
  }
}

// NAME~N.EXT, the name part cut so that the whole fits in 8 characters.
std::string AliasName(const std::string& base, int number, const std::string& ext) {
  char digits[8];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
  const auto digit_count = static_cast<size_t>(end - digits);
  std::string alias(base, 0, std::min(base.size(), kNameChars - 1 - digit_count));
  alias.push_back('~');
  alias.append(digits, digit_count);
  if (!ext.empty()) {
    alias.push_back('.');
    alias += ext;
  }
  return alias;
}

// Characters for an alias: points and blanks dropped, others that DOS refuses become '_'.
std::string AliasPart(std::string_view text, size_t max_chars) {
  std::string out;
  for (char c : text) {
    if (out.size() == max_chars) break;
    if (c == '.' || c == ' ') continue;
    out.push_back(IsDosNameChar(static_cast<uint8_t>(c)) ? c : '_');
  }
  return out;
}

// The 11-byte forms of the DOS names given in one directory so far: an open
// addressing table sized once for the directory, with no allocation per
// name. A valid 8.3 name has no blank, so its form stands for it alone.
class FormSet {
 public:
  explicit FormSet(size_t names) {
    size_t capacity = 16;
    while (capacity < names * 2) capacity *= 2;
    slots_.assign(capacity, NameForm{});
  }

  // False when `form` was in the set already.
  bool Insert(const NameForm& form) {
    const size_t mask = slots_.size() - 1;
    for (size_t at = Hash(form) & mask;; at = (at + 1) & mask) {
      NameForm& slot = slots_[at];
      if (slot[0] == '\0') {
        slot = form;
        if (++used_ * 2 > slots_.size()) Grow();
        return true;
      }
      if (slot == form) return false;
    }
  }

 private:
  static size_t Hash(const NameForm& form) {
    uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (char c : form) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211u;
    return static_cast<size_t>(hash);
  }
  void Grow() {
    std::vector<NameForm> old;
    old.swap(slots_);
    slots_.assign(old.size() * 2, NameForm{});
    used_ = 0;
    for (const NameForm& form : old) {
      if (form[0] != '\0') Insert(form);
    }
  }

  std::vector<NameForm> slots_;  // an empty slot starts with '\0', which no name does
  size_t used_ = 0;
};

}  // namespace

std::string UpperDos(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Cases().upper[static_cast<uint8_t>(c)];
  return out;
}

std::string LowerDos(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Cases().lower[static_cast<uint8_t>(c)];
  return out;
}

char LowerDosChar(char c) { return Cases().lower[static_cast<uint8_t>(c)]; }

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool IsDosNameChar(uint8_t c) {
  if (c < 0x20 || c == 0x7F) return false;
  if (c >= 0x80) return true;
  constexpr std::string_view kRefused = " \"*+,./:;<=>?[\\]|";
  return kRefused.find(static_cast<char>(c)) == std::string_view::npos;
}

bool IsValidShortName(std::string_view name) {
  const size_t point = name.find('.');
  const std::string_view base = name.substr(0, point);
  const std::string_view ext = point == std::string_view::npos ? "" : name.substr(point + 1);
  if (base.empty() || base.size() > kNameChars || ext.size() > kExtensionChars) return false;
  if (point != std::string_view::npos && ext.empty()) return false;
  for (std::string_view part : {base, ext}) {
    for (char c : part) {
      if (!IsDosNameChar(static_cast<uint8_t>(c)) || (c >= 'a' && c <= 'z')) return false;
    }
  }
  return true;
}

bool HasWildcards(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

std::string TrimComponent(std::string_view component) {
  std::string out(component);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out == "." || out == "..") return out;
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  return out;
}

std::optional<std::string> CutToShortName(std::string_view name) {
  if (name == "." || name == "..") return std::string(name);
  const size_t point = name.find('.');
  if (point == std::string_view::npos) return std::string(name.substr(0, kNameChars));
  const std::string_view ext = name.substr(point + 1);
  if (ext.find('.') != std::string_view::npos) return std::nullopt;
  std::string cut(name.substr(0, std::min(point, kNameChars)));
  cut.push_back('.');
  cut += ext.substr(0, kExtensionChars);
  return cut;
}

std::vector<NamedEntry> NameEntries(std::vector<std::string> host_names) {
  std::sort(host_names.begin(), host_names.end());
  std::vector<NamedEntry> entries = NameSortedEntries(std::move(host_names));
  // An entry left without a name (numbers used up) cannot be reached from DOS.
  std::erase_if(entries, [](const NamedEntry& e) { return !e.named(); });
  return entries;
}

std::vector<NamedEntry> NameSortedEntries(std::vector<std::string> sorted_host_names) {
  std::vector<NamedEntry> entries(sorted_host_names.size());
  for (size_t i = 0; i < entries.size(); ++i)
    entries[i].host_name = std::move(sorted_host_names[i]);
  NameSortedEntries(entries);
  return entries;
}

void NameSortedEntries(std::vector<NamedEntry>& entries) {
  FormSet taken(entries.size());
  std::string upper;  // one entry's name in the code page at a time

  // First the names that are 8.3 names already, so that no alias takes one.
  for (NamedEntry& entry : entries) {
    bool lossless = false;
    UpperKamenicky(entry.host_name, lossless, upper);
    if (lossless && IsValidShortName(upper)) {
      const NameForm form = ShortNameForm(upper);
      if (taken.Insert(form)) entry.form = form;
    }
  }

  // Then NAME~N.EXT for the rest, from their names in the code page again;
  // the next number to try is kept per stem so that a directory of many
  // similar names stays linear.
  std::unordered_map<std::string, int> next_number;
  for (NamedEntry& entry : entries) {
    if (entry.named()) continue;
    bool lossless = false;
    UpperKamenicky(entry.host_name, lossless, upper);
    std::string_view text = upper;
    while (!text.empty() && text.front() == '.') text.remove_prefix(1);
    const size_t point = text.rfind('.');
    std::string base = AliasPart(text.substr(0, point), kAliasBaseChars);
    const std::string ext =
        point == std::string_view::npos ? "" : AliasPart(text.substr(point + 1), kExtensionChars);
    if (base.empty()) base.push_back('_');
    std::string stem = base;
    stem.push_back('.');
    stem += ext;
    int& number = next_number.try_emplace(std::move(stem), 1).first->second;
    for (; number <= kMaxAliasNumber; ++number) {
      const NameForm form = ShortNameForm(AliasName(base, number, ext));
      if (taken.Insert(form)) {
        entry.form = form;
        ++number;
        break;
      }
    }
  }
}

std::string NameOfForm(const NameForm& form) {
  const std::string_view all(form.data(), form.size());
  std::string_view base = all.substr(0, kNameChars);
  std::string_view ext = all.substr(kNameChars);
  while (!base.empty() && (base.back() == ' ' || base.back() == '\0')) base.remove_suffix(1);
  while (!ext.empty() && (ext.back() == ' ' || ext.back() == '\0')) ext.remove_suffix(1);
  std::string name(base);
  if (!ext.empty()) {
    name.push_back('.');
    name += ext;
  }
  return name;
}

NameForm ShortNameForm(std::string_view dos_name) {
  NameForm form;
  form.fill(' ');
  if (dos_name == "." || dos_name == "..") {
    std::copy(dos_name.begin(), dos_name.end(), form.begin());
    return form;
  }
  const size_t point = std::min(dos_name.find('.'), dos_name.size());
  const size_t base_chars = std::min(point, kNameChars);
  std::copy_n(dos_name.begin(), base_chars, form.begin());
  if (point < dos_name.size()) {
    const std::string_view ext = dos_name.substr(point + 1, kExtensionChars);
    std::copy(ext.begin(), ext.end(), form.begin() + kNameChars);
  }
  return form;
}

std::optional<std::string> ElevenByteForm(std::string_view name) {
  if (name == "." || name == "..") {
    std::string out(name);
    out.resize(kNameChars + kExtensionChars, ' ');
    return out;
  }
  const size_t point = name.find('.');
  const std::string_view base = name.substr(0, point);
  const std::string_view ext = point == std::string_view::npos ? "" : name.substr(point + 1);
  if (ext.find('.') != std::string_view::npos) return std::nullopt;
  std::string out;
  const auto add_part = [&out](std::string_view part, size_t width) {
    std::string field;
    for (char c : part) {
      if (field.size() == width) break;  // longer parts are cut, as DOS does
      if (c == '*') {
        field.resize(width, '?');
        break;
      }
      field.push_back(c);
    }
    field.resize(width, ' ');
    out += UpperDos(field);
  };
  add_part(base, kNameChars);
  add_part(ext, kExtensionChars);
  return out;
}

bool MatchesPattern(std::string_view pattern_form, std::string_view name_form) {
  if (pattern_form.size() != name_form.size()) return false;
  for (size_t i = 0; i < pattern_form.size(); ++i) {
    if (pattern_form[i] != '?' && pattern_form[i] != name_form[i]) return false;
  }
  return true;
}

}  // namespace platform::dos
