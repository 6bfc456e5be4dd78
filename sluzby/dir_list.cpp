#include "sluzby/dir_list.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "dos_calls.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"
#include "platform/machine.h"

namespace sluzby {
namespace {

using NameField = std::array<char, kDirListFieldBytes>;

// The search record is ordinary memory (not the adapter's), so its bytes
// are reached directly: DirList touches it twice for each of thousands of
// entries.
uint8_t* RecordBytes(platform::FarPtr record) {
  return platform::TheMachine().RawMemory() + record.Linear();
}

// DOS writes a zero-ended name over a field pre-set to spaces; the 0 bytes
// at its end become spaces too.
void BlankNameField(uint8_t* record) { std::memset(record + kNameOffset, ' ', kNameFieldBytes); }

NameField CleanedNameField(const uint8_t* record) {
  NameField field;
  std::memcpy(field.data(), record + kNameOffset, kNameFieldBytes);
  for (size_t i = kNameFieldBytes; i-- > 0;) {
    if (field[i] == '\0') {
      field[i] = ' ';
    } else if (field[i] != ' ') {
      break;
    }
  }
  return field;
}

// DOS upper-cases names over the whole code page, so file names are lowered
// over it too: OBRÁZEK.SCR is listed as obrázek.scr.
void LowerCase(NameField& field) {
  for (char& c : field) c = platform::dos::LowerDosChar(c);
}

enum class Pass { kDirectories, kFiles };

// What a successful call contributes: in the directory pass only entries
// marked as directories (DOS returns plain files too) and never "." or "..".
void Take(const uint8_t* record, Pass pass, std::vector<NameField>& names) {
  if (pass == Pass::kFiles) {
    names.push_back(CleanedNameField(record));
    LowerCase(names.back());
    return;
  }
  if ((record[kAttributeOffset] & kDirectoryAttribute) != 0 && record[kNameOffset] != '.') {
    names.push_back(CleanedNameField(record));
  }
}

// One search pass: find first, then find next until a call fails. The
// directory pass goes on to find next even after a failed find first (which
// then fails too); the file pass ends at the first failing call. A
// specification that does not fit its block gives nothing and makes no call,
// so no find next can go on with an earlier search.
std::vector<NameField> Search(const std::string& spec, Pass pass) {
  std::vector<NameField> names;
  if (!WriteSpec(spec)) return names;
  uint8_t* record = RecordBytes(Blocks().search_record);
  BlankNameField(record);
  const uint16_t attributes = pass == Pass::kDirectories ? kDirectoryAttribute : kFilesAttributes;
  if (FindFirst(attributes) == 0) {
    Take(record, pass, names);
  } else if (pass == Pass::kFiles) {
    return names;
  }
  for (;;) {
    BlankNameField(record);
    if (FindNext() != 0) break;
    Take(record, pass, names);
  }
  return names;
}

// The field's bytes from `at` as a big-endian number, so that comparing
// numbers compares unsigned bytes in order, without a call per comparison.
template <typename Number>
Number BigEndianAt(const NameField& field, size_t at) {
  Number value = 0;
  for (size_t i = 0; i < sizeof(Number); ++i)
    value = static_cast<Number>(value << 8) | static_cast<uint8_t>(field[at + i]);
  return value;
}

bool FieldLess(const NameField& a, const NameField& b) {
  const auto a8 = BigEndianAt<uint64_t>(a, 0), b8 = BigEndianAt<uint64_t>(b, 0);
  if (a8 != b8) return a8 < b8;
  return BigEndianAt<uint32_t>(a, 8) < BigEndianAt<uint32_t>(b, 8);
}

// Fields that compare equal are equal bytes, so any sort gives the same
// string as an exchange sort of neighbours would.
void AppendSorted(std::vector<NameField>& fields, std::string& list) {
  std::sort(fields.begin(), fields.end(), FieldLess);
  for (const NameField& field : fields) list.append(field.data(), field.size());
}

void Normalise(std::string& path, std::string& mask) {
  if (mask.empty()) mask = "*.*";
  const bool bare_drive = path.size() == 2 && path[1] == ':';
  if (!bare_drive && (path.empty() || path.back() != '\\')) path += '\\';
}

}  // namespace

std::string DirList(std::string& path, std::string& mask) {
  Normalise(path, mask);
  // Both passes list the same directory: DOS reads it once for them and
  // looks at each entry once; the next DirList reads it afresh.
  // DirList takes names and the directory bit only: the host tells them in
  // the directory itself, without a look at each entry.
  const platform::SharedListingScope one_listing(platform::ListingUse::kNamesAndKinds);
  SetTransferArea(Blocks().search_record);
  std::vector<NameField> directories = Search(path + "*.*", Pass::kDirectories);
  std::vector<NameField> files = Search(path + mask, Pass::kFiles);

  std::string list;
  list.reserve((directories.size() + files.size()) * kDirListEntryBytes);
  AppendSorted(directories, list);
  AppendSorted(files, list);
  list.append(directories.size(), '\1');
  list.append(files.size(), '\0');
  return list;
}

}  // namespace sluzby
