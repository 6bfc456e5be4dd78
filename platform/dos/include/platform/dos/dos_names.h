#pragma once
// DOS 8.3 names for host directory entries, and DOS wildcard matching.
// All names here are Kamenicky bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

// Only the ASCII letters change case; Kamenicky letters stay as they are.
std::string UpperAscii(std::string_view text);
// The case of DOS names: the letters of the code page, ASCII and Czech alike
// (ř is Ř), in upper or lower case where the code page has the other case.
std::string UpperDos(std::string_view text);
std::string LowerDos(std::string_view text);
char LowerDosChar(char c);

// A byte that may stand in a DOS name (not the point between name and extension).
bool IsDosNameChar(uint8_t c);
// An upper-case 8.3 name: 1-8 name characters, optionally a point and 1-3 more.
bool IsValidShortName(std::string_view name);
bool HasWildcards(std::string_view text);

// A name as the caller of DOS writes it, made ready for comparing with the
// names of a directory: trailing blanks and points dropped ("." and ".." stay).
// Letter case stays as given.
std::string TrimComponent(std::string_view component);
// A name cut to 8.3 as DOS cuts the names given to it: the part before the
// first point to 8 characters, the part after it to 3 ("." and ".." stay).
// Nothing for a name with a second point. Letter case stays as given.
std::optional<std::string> CutToShortName(std::string_view name);

// A name in the 11-byte form in which DOS compares names (see ElevenByteForm).
using NameForm = std::array<char, 11>;

// The DOS name that an 11-byte form holds ("PIC     SCR" is PIC.SCR).
std::string NameOfForm(const NameForm& form);

// One entry of a host directory with the names DOS knows it by.
struct NamedEntry {
  std::string host_name;  // bytes as the host has them (UTF-8 as a rule)
  // The 8.3 name or NAME~N.EXT alias, upper case, in the 11-byte form, which
  // holds a valid DOS name whole and is what search patterns match; all 0
  // bytes for an entry left without a name.
  NameForm form{};

  bool named() const { return form[0] != '\0'; }
  std::string dos_name() const { return NameOfForm(form); }
};

// DOS names for the names of one directory. The host names are sorted bytewise
// first, so that every run numbers the aliases the same way: the names that
// are 8.3 names already keep them (the first of two that differ only in case
// wins), every other one gets the lowest free NAME~N.EXT in that order.
std::vector<NamedEntry> NameEntries(std::vector<std::string> host_names);
// The same for host names already in that order, entry for entry: one that no
// name is left for (alias numbers used up) keeps an empty dos_name.
std::vector<NamedEntry> NameSortedEntries(std::vector<std::string> sorted_host_names);
// The same for entries that hold their host names, in that order, already.
void NameSortedEntries(std::vector<NamedEntry>& entries);

// The 11-byte form in which DOS compares names: the name part padded with
// blanks to 8, the extension to 3; in a pattern `*` fills the rest of its part
// with `?`. "." and ".." are kept as they are. Nothing for a pattern with a
// second point.
std::optional<std::string> ElevenByteForm(std::string_view name);
// `?` in the pattern matches any byte, the padding blanks included.
bool MatchesPattern(std::string_view pattern_form, std::string_view name_form);
// The 11-byte form of a DOS name that has one (an 8.3 name, ".", "..").
NameForm ShortNameForm(std::string_view dos_name);

}  // namespace platform::dos
