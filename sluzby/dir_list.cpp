#include "sluzby/dir_list.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"
#include "platform/machine.h"
#include "sluzby/dos_calls.h"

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

// A field as two big-endian numbers, so that comparing them compares its
// unsigned bytes in order, without a call per comparison.
struct FieldKey {
  uint64_t first8;
  uint32_t last4;
  uint32_t index;  // of the field in its group
  bool operator<(const FieldKey& other) const {
    return first8 != other.first8 ? first8 < other.first8 : last4 < other.last4;
  }
};

FieldKey KeyOf(const NameField& field, uint32_t index) {
  uint64_t first8 = 0;
  for (size_t i = 0; i < 8; ++i) first8 = first8 << 8 | static_cast<uint8_t>(field[i]);
  uint32_t last4 = 0;
  for (size_t i = 8; i < kDirListFieldBytes; ++i)
    last4 = last4 << 8 | static_cast<uint8_t>(field[i]);
  return FieldKey{first8, last4, index};
}

// Fields that compare equal are equal bytes, so any sort gives the same
// string as an exchange sort of neighbours would.
void AppendSorted(const std::vector<NameField>& fields, std::string& list) {
  std::vector<FieldKey> keys;
  keys.reserve(fields.size());
  for (size_t i = 0; i < fields.size(); ++i)
    keys.push_back(KeyOf(fields[i], static_cast<uint32_t>(i)));
  std::sort(keys.begin(), keys.end());
  for (const FieldKey& key : keys) list.append(fields[key.index].data(), kDirListFieldBytes);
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
  const std::vector<NameField> directories = Search(path + "*.*", Pass::kDirectories);
  const std::vector<NameField> files = Search(path + mask, Pass::kFiles);

  std::string list;
  list.reserve((directories.size() + files.size()) * kDirListEntryBytes);
  AppendSorted(directories, list);
  AppendSorted(files, list);
  list.append(directories.size(), '\1');
  list.append(files.size(), '\0');
  return list;
}

}  // namespace sluzby
