// Searches read the directory from the host when they start and keep the
// entries whose names match in the machine's DOS state under a search id; the
// transfer area holds the id and the position, as DOS keeps its own search
// state in the first 21 bytes. An entry's size, time and attributes are asked
// of the host when the search comes to it. No host resource stays open
// between calls.
#include "dos_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "dos_path.h"
#include "dos_state.h"
#include "platform/errors.h"

namespace platform::dos {
namespace {

// Layout of the transfer area. Bytes 0-20 are DOS's own.
constexpr uint16_t kDtaDrive = 0;    // 1 = A
constexpr uint16_t kDtaPattern = 1;  // 11 bytes
constexpr uint16_t kDtaSearchMask = 12;
constexpr uint16_t kDtaNextIndex = 13;  // double word
constexpr uint16_t kDtaSearchId = 17;   // word, 0 = no search
constexpr uint16_t kDtaAttribute = 21;
constexpr uint16_t kDtaTime = 22;
constexpr uint16_t kDtaDate = 24;
constexpr uint16_t kDtaSize = 26;
constexpr uint16_t kDtaName = 30;
constexpr uint16_t kDtaNameBytes = 13;
constexpr uint32_t kMaxSearchPathBytes = 128;

// Attributes that an entry needs in the mask to be found.
constexpr uint8_t kSelectiveAttributes = kAttrHidden | kAttrSystem | kAttrDirectory;

void PokeAt(FarPtr base, uint16_t offset, uint8_t value) {
  TheMachine().Poke(FarPtr{base.segment, static_cast<uint16_t>(base.offset + offset)}, value);
}

void PutWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// Bytes into the transfer area: one copy where it is ordinary memory in one
// piece (as it is for every program in practice), else byte by byte.
void WriteBytes(FarPtr base, uint16_t offset, const uint8_t* bytes, uint16_t count) {
  constexpr uint32_t kAdapterStart = 0xA0000;
  const uint32_t start_offset = uint32_t{base.offset} + offset;
  const uint32_t linear = (uint32_t{base.segment} << 4) + start_offset;
  Machine& m = TheMachine();
  if (start_offset + count <= 0x10000 && linear + count <= kAdapterStart) {
    std::memcpy(m.RawMemory() + linear, bytes, count);
    return;
  }
  for (uint16_t i = 0; i < count; ++i) PokeAt(base, static_cast<uint16_t>(offset + i), bytes[i]);
}

uint16_t PeekWordAt(FarPtr base, uint16_t offset) {
  Machine& m = TheMachine();
  const auto at = [&](uint16_t o) {
    return m.Peek(FarPtr{base.segment, static_cast<uint16_t>(base.offset + o)});
  };
  return static_cast<uint16_t>(at(offset) | at(static_cast<uint16_t>(offset + 1)) << 8);
}

void Succeed(Registers& regs) {
  regs.ax = 0;
  regs.flags &= static_cast<uint16_t>(~kCarryFlag);
}

void Refuse(Registers& regs, uint16_t code) {
  regs.ax = code;
  regs.flags |= kCarryFlag;
}

// A DOS name (at most 12 bytes) zero-ended in the found entry.
void SetName(FoundEntry& entry, std::string_view dos_name) {
  entry.name.fill('\0');
  std::memcpy(entry.name.data(), dos_name.data(), std::min(dos_name.size(), entry.name.size() - 1));
}

// The position of the next entry (bytes 13-16) and the entry (21-42).
void WriteFound(FarPtr dta, const FoundEntry& entry, uint32_t next_index) {
  uint8_t block[kDtaName + kDtaNameBytes - kDtaNextIndex]{};
  const auto at = [&block](uint16_t offset) { return block + (offset - kDtaNextIndex); };
  PutWord(at(kDtaNextIndex), static_cast<uint16_t>(next_index));
  PutWord(at(kDtaNextIndex + 2), static_cast<uint16_t>(next_index >> 16));
  WriteBytes(dta, kDtaNextIndex, block, 4);
  *at(kDtaAttribute) = entry.attribute;
  PutWord(at(kDtaTime), entry.time);
  PutWord(at(kDtaDate), entry.date);
  PutWord(at(kDtaSize), static_cast<uint16_t>(entry.size));
  PutWord(at(kDtaSize + 2), static_cast<uint16_t>(entry.size >> 16));
  std::memcpy(at(kDtaName), entry.name.data(), kDtaNameBytes);
  WriteBytes(dta, kDtaAttribute, at(kDtaAttribute), kDtaName + kDtaNameBytes - kDtaAttribute);
}

// DOS time and date of host times; the entries of a directory share a few
// times, so the last one converted is kept (for one batch of look-ups).
class Stamper {
 public:
  void Stamp(time_t when, FoundEntry& entry) {
    if (!known_ || when != when_) {
      Convert(when);
      known_ = true;
      when_ = when;
    }
    entry.time = time_;
    entry.date = date_;
  }

 private:
  void Convert(time_t when) {
    tm local{};
    if (localtime_r(&when, &local) == nullptr || local.tm_year < 80) {
      time_ = 0;
      date_ = 1 << 5 | 1;  // 1 January 1980, DOS's first day
      return;
    }
    const int year = std::min(local.tm_year - 80, 127);
    time_ = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    date_ = static_cast<uint16_t>(year << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  }

  bool known_ = false;
  time_t when_ = 0;
  uint16_t time_ = 0;
  uint16_t date_ = 0;
};

// A host mode without write bits is read-only for everyone, root too; else
// the file is read-only when we may not write it.
bool Writable(int dir_fd, const std::string& name, const struct stat& st, uid_t our_uid) {
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  if (our_uid == 0) return true;
  if (st.st_uid == our_uid) return (st.st_mode & S_IWUSR) != 0;
  return faccessat(dir_fd, name.c_str(), W_OK, AT_EACCESS) == 0;
}

bool IsDotfile(const std::string& host_name) {
  return host_name.front() == '.' && host_name != "." && host_name != "..";
}

// An entry a search with `mask` skips, judged by its attributes.
bool Skipped(uint8_t attribute, uint8_t mask) {
  return (attribute & kSelectiveAttributes & ~mask) != 0;
}

const NamedEntry& DotEntry(bool parent) {
  static const NamedEntry dot{".", ShortNameForm(".")};
  static const NamedEntry dot_dot{"..", ShortNameForm("..")};
  return parent ? dot_dot : dot;
}

// The entries of `path` whose names match `pattern` and whose listed type
// `mask` may let pass, in host-name order, "." and ".." first in a directory
// below the root. Nothing is looked at on the host yet.
DosError StartSearch(const ResolvedPath& path, const std::string& pattern, uint8_t mask,
                     SearchResults& search) {
  DirectoryListing listing;
  SharedDirectory* shared = nullptr;
  const DosError error =
      ListBelow(path.drive->letter, path.relative, path.dir.get(), listing, &shared);
  if (error != DosError::kNone) return error;
  search.drive = path.drive;
  search.relative = path.relative;
  search.mask = mask;
  search.names_only = Dos().names_only();
  // What the host tells of an entry is shared by the searches of a listing;
  // those that read names and kinds take them from the listing instead.
  if (shared != nullptr && !search.names_only) {
    if (!shared->looks) shared->looks = std::make_shared<EntryLooks>(listing.entries->size());
    search.looks = shared->looks;
  }
  search.pending.reserve(listing.entries->size() + 2);
  const auto consider = [&](const NamedEntry& names, ListedType type, uint32_t index) {
    for (size_t i = 0; i < names.form.size(); ++i) {
      if (pattern[i] != '?' && pattern[i] != names.form[i]) return;
    }
    if (type == ListedType::kOther) return;  // pipes, sockets and devices of the host
    uint8_t attribute = IsDotfile(names.host_name) ? kAttrHidden : 0;
    if (type == ListedType::kDirectory) attribute |= kAttrDirectory;
    if (type != ListedType::kUnknown && Skipped(attribute, mask)) return;
    search.pending.push_back(PendingEntry{&names, type, index});
  };
  if (!path.dirs.empty()) {
    consider(DotEntry(false), ListedType::kDirectory, PendingEntry::kDotIndex);
    consider(DotEntry(true), ListedType::kDirectory, PendingEntry::kDotIndex);
  }
  const std::vector<NamedEntry>& entries = *listing.entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    consider(entries[i], listing.types[i], static_cast<uint32_t>(i));
  }
  search.listing = std::move(listing.entries);
  return DosError::kNone;
}

// The directory a search lists, open for looking at its entries: the one
// that find first resolved, or opened again for a later find next.
struct OpenSearchDir {
  const BeneathRoot* root = nullptr;
  int dir_fd = -1;
  BeneathRoot own_root;
  UniqueFd own_dir;
};

bool Reopen(const SearchResults& search, OpenSearchDir& open) {
  open.own_root.host_path = search.drive->host_root;
  open.own_root.fd = UniqueFd(OpenRootDir(open.own_root.host_path));
  if (!open.own_root.fd.valid()) return false;
  open.own_dir = UniqueFd(OpenBeneath(open.own_root, search.relative, O_PATH | O_DIRECTORY));
  open.root = &open.own_root;
  open.dir_fd = open.own_dir.get();
  return open.own_dir.valid();
}

// What the host tells of an entry now, whatever the mask. A link counts as
// what it leads to inside the drive; one that leads out or nowhere, like a
// pipe or a device, is no entry for DOS.
EntryLook LookAt(const OpenSearchDir& open, const SearchResults& search,
                 const PendingEntry& pending, uid_t our_uid, Stamper& stamper) {
  EntryLook look;
  look.done = true;
  struct stat st {};
  const std::string& host_name = pending.names->host_name;
  if (pending.index == PendingEntry::kDotIndex) {
    if (::fstat(open.dir_fd, &st) != 0) return look;  // the directory's own times
  } else {
    if (fstatat(open.dir_fd, host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return look;
    if (S_ISLNK(st.st_mode)) {
      const std::string below =
          search.relative.empty() ? host_name : search.relative + '/' + host_name;
      const UniqueFd target(OpenBeneath(*open.root, below, O_PATH));
      if (!target.valid() || ::fstat(target.get(), &st) != 0) return look;
    }
  }
  FoundEntry& entry = look.found;
  entry.attribute = IsDotfile(host_name) ? kAttrHidden : 0;
  if (S_ISDIR(st.st_mode)) {
    entry.attribute |= kAttrDirectory;
  } else if (S_ISREG(st.st_mode)) {
    entry.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
    if (!Writable(open.dir_fd, host_name, st, our_uid)) entry.attribute |= kAttrReadOnly;
  } else {
    return look;
  }
  stamper.Stamp(st.st_mtime, entry);
  look.exists = true;
  return look;
}

// What the listing itself tells of a plain file or directory, for searches
// that read names and kinds only.
EntryLook LookOfListedType(const PendingEntry& pending) {
  EntryLook look;
  look.done = true;
  look.exists = true;
  look.found.attribute = IsDotfile(pending.names->host_name) ? kAttrHidden : 0;
  if (pending.type == ListedType::kDirectory) look.found.attribute |= kAttrDirectory;
  return look;
}

// Looks at pending entries on the host until the entry at `index` is ready or
// none is left; false when none is. The directory is open only during the
// call. Entries are looked at in batches that grow as the search goes on, so
// that a search that ends early looks at little. Within a shared listing an
// entry that another search looked at is not looked at again. `resolved` is
// the directory as find first found it, open.
bool Ready(SearchResults& search, size_t index, const ResolvedPath* resolved = nullptr) {
  constexpr size_t kFirstBatch = 8;
  constexpr size_t kLargestBatch = 512;
  if (index < search.entries.size()) return true;
  if (search.next_pending == search.pending.size()) return false;
  OpenSearchDir open;
  bool opened = resolved != nullptr;
  if (opened) {
    open.root = &resolved->root;
    open.dir_fd = resolved->dir.get();
  }
  const uid_t our_uid = geteuid();
  Stamper stamper;
  const size_t batch = std::clamp(search.entries.size(), kFirstBatch, kLargestBatch);
  size_t looked_at = 0;
  while (search.next_pending < search.pending.size() &&
         (index >= search.entries.size() || looked_at < batch)) {
    const PendingEntry& pending = search.pending[search.next_pending];
    EntryLook fresh;
    EntryLook* look = &fresh;
    if (search.looks && pending.index != PendingEntry::kDotIndex) {
      look = &(*search.looks)[pending.index];
    }
    if (!look->done && search.names_only && pending.index != PendingEntry::kDotIndex &&
        (pending.type == ListedType::kFile || pending.type == ListedType::kDirectory)) {
      *look = LookOfListedType(pending);
    }
    if (!look->done) {
      if (!opened) {
        if (!Reopen(search, open)) {  // the directory went away: so did its entries
          search.next_pending = search.pending.size();
          break;
        }
        opened = true;
      }
      *look = LookAt(open, search, pending, our_uid, stamper);
    }
    if (look->exists && !Skipped(look->found.attribute, search.mask)) {
      search.entries.push_back(look->found);
      SetName(search.entries.back(), pending.names->dos_name());
    }
    ++search.next_pending;
    ++looked_at;
  }
  if (search.next_pending == search.pending.size()) {  // all looked at: the names are done with
    search.pending = {};
    search.listing.reset();
    search.looks.reset();
  }
  return index < search.entries.size();
}

void ReportFailure(Registers& regs, DosError error) {
  switch (error) {
    case DosError::kNotReady:
    case DosError::kIoError:
      Fail(Message(error));  // a critical error ends the program
    case DosError::kAccessDenied:
      Refuse(regs, kErrorAccessDenied);
      return;
    case DosError::kFileNotFound:
      Refuse(regs, kErrorFileNotFound);
      return;
    default:
      Refuse(regs, kErrorPathNotFound);
      return;
  }
}

// The NUL device answers in every directory: "X:\NUL", also with an extension.
bool NamesNulDevice(const std::string& name) {
  const std::string upper = UpperAscii(name);
  return upper.substr(0, upper.find('.')) == "NUL";
}

}  // namespace

void FindFirst(Registers& regs) {
  DosState& state = Dos();
  const FarPtr dta = state.TransferArea();
  const uint8_t no_search[2]{};
  WriteBytes(dta, kDtaSearchId, no_search, 2);  // a failed find first ends the search before it
  const std::string search_path =
      TheMachine().ReadAsciiz(FarPtr{regs.ds, regs.dx}, kMaxSearchPathBytes);
  const auto mask = static_cast<uint8_t>(regs.cx);

  ResolvedPath path;
  const DosError error = ResolveDirectory(state.drives(), search_path, path);
  std::string name = path.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const bool nul_device = NamesNulDevice(name) && !HasWildcards(name);
  // The NUL device answers without the disk, on a drive that is not ready too.
  if (error != DosError::kNone && !(error == DosError::kNotReady && nul_device)) {
    return ReportFailure(regs, error);
  }
  const auto pattern = ElevenByteForm(name);
  if (name.empty() || !pattern) return Refuse(regs, kErrorFileNotFound);

  SearchResults search;
  if (nul_device) {
    FoundEntry nul;
    SetName(nul, "NUL");
    nul.attribute = kAttrDevice;
    Stamper().Stamp(time(nullptr), nul);
    search.entries.push_back(nul);
  } else if (mask != kAttrVolumeLabel) {  // a label search finds the label alone; there is none
    const DosError start_error = StartSearch(path, *pattern, mask, search);
    if (start_error != DosError::kNone) return ReportFailure(regs, start_error);
  }
  if (!Ready(search, 0, &path)) return Refuse(regs, kErrorNoMoreFiles);

  uint8_t head[kDtaNextIndex]{};
  head[kDtaDrive] = static_cast<uint8_t>(path.drive->letter - 'A' + 1);
  std::memcpy(head + kDtaPattern, pattern->data(), 11);
  head[kDtaSearchMask] = mask;
  WriteBytes(dta, kDtaDrive, head, sizeof head);
  WriteFound(dta, search.entries.front(), 1);
  uint8_t id[2]{};
  PutWord(id, state.AddSearch(std::move(search)).id);
  WriteBytes(dta, kDtaSearchId, id, 2);
  Succeed(regs);
}

void FindNext(Registers& regs) {
  DosState& state = Dos();
  const FarPtr dta = state.TransferArea();
  SearchResults* search = state.FindSearch(PeekWordAt(dta, kDtaSearchId));
  const uint32_t index =
      PeekWordAt(dta, kDtaNextIndex) | uint32_t{PeekWordAt(dta, kDtaNextIndex + 2)} << 16;
  if (search == nullptr || !Ready(*search, index)) return Refuse(regs, kErrorNoMoreFiles);
  WriteFound(dta, search->entries[index], index + 1);
  Succeed(regs);
}

}  // namespace platform::dos
