// Searches read the directory from the host when they start and keep the
// entries found in the machine's DOS state under a search id; the transfer
// area holds the id and the position, as DOS keeps its own search state in the
// first 21 bytes. No host resource stays open between calls.
#include "platform/dos_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "platform/dos_path.h"
#include "platform/dos_state.h"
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

void PokeWordAt(FarPtr base, uint16_t offset, uint16_t value) {
  PokeAt(base, offset, static_cast<uint8_t>(value));
  PokeAt(base, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

uint16_t PeekWordAt(FarPtr base, uint16_t offset) {
  Machine& m = TheMachine();
  const auto at = [&](uint16_t o) {
    return m.Peek(FarPtr{base.segment, static_cast<uint16_t>(base.offset + o)});
  };
  return static_cast<uint16_t>(at(offset) | at(static_cast<uint16_t>(offset + 1)) << 8);
}

void WriteNextIndex(FarPtr dta, uint32_t index) {
  PokeWordAt(dta, kDtaNextIndex, static_cast<uint16_t>(index));
  PokeWordAt(dta, kDtaNextIndex + 2, static_cast<uint16_t>(index >> 16));
}

void Succeed(Registers& regs) {
  regs.ax = 0;
  regs.flags &= static_cast<uint16_t>(~kCarryFlag);
}

void Refuse(Registers& regs, uint16_t code) {
  regs.ax = code;
  regs.flags |= kCarryFlag;
}

void WriteFound(FarPtr dta, const FoundEntry& entry) {
  PokeAt(dta, kDtaAttribute, entry.attribute);
  PokeWordAt(dta, kDtaTime, entry.time);
  PokeWordAt(dta, kDtaDate, entry.date);
  PokeWordAt(dta, kDtaSize, static_cast<uint16_t>(entry.size));
  PokeWordAt(dta, kDtaSize + 2, static_cast<uint16_t>(entry.size >> 16));
  for (uint16_t i = 0; i < kDtaNameBytes; ++i) {
    const uint8_t c = i < entry.name.size() ? static_cast<uint8_t>(entry.name[i]) : 0;
    PokeAt(dta, static_cast<uint16_t>(kDtaName + i), c);
  }
}

void DosStamp(time_t when, FoundEntry& entry) {
  tm local{};
  if (localtime_r(&when, &local) == nullptr || local.tm_year < 80) {
    entry.time = 0;
    entry.date = 1 << 5 | 1;  // 1 January 1980, DOS's first day
    return;
  }
  const int year = std::min(local.tm_year - 80, 127);
  entry.time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  entry.date = static_cast<uint16_t>(year << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
}

bool Writable(int dir_fd, const std::string& name, const struct stat& st, uid_t our_uid) {
  if (st.st_uid == our_uid) return (st.st_mode & S_IWUSR) != 0;
  return faccessat(dir_fd, name.c_str(), W_OK, AT_EACCESS) == 0;
}

// The entries of `path` that match `pattern` and pass `mask`, in host-name order,
// "." and ".." first in a directory below the root.
DosError Collect(const ResolvedPath& path, const std::string& pattern, uint8_t mask,
                 std::vector<FoundEntry>& found) {
  std::vector<NamedEntry> entries;
  DosError error = ReadDirectory(path.host_dir, entries);
  if (error != DosError::kNone) {
    if (error == DosError::kFileNotFound) {
      return path.dirs.empty() ? DosError::kNotReady : DosError::kPathNotFound;
    }
    return error;
  }
  const int dir_fd = ::open(path.host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return FromErrno(errno);

  const uid_t our_uid = geteuid();
  const auto consider = [&](const std::string& dos_name, const std::string& host_name) {
    const auto form = ElevenByteForm(dos_name);
    if (!form || !MatchesPattern(pattern, *form)) return;
    struct stat st {};
    if (fstatat(dir_fd, host_name.c_str(), &st, 0) != 0) return;  // gone, or a dangling link
    FoundEntry entry;
    entry.name = dos_name;
    if (S_ISDIR(st.st_mode)) {
      entry.attribute = kAttrDirectory;
    } else if (S_ISREG(st.st_mode)) {
      entry.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
      if (!Writable(dir_fd, host_name, st, our_uid)) entry.attribute |= kAttrReadOnly;
    } else {
      return;  // pipes, sockets and devices of the host are not shown
    }
    if (host_name.front() == '.' && host_name != "." && host_name != "..") {
      entry.attribute |= kAttrHidden;
    }
    if ((entry.attribute & kSelectiveAttributes & ~mask) != 0) return;
    DosStamp(st.st_mtime, entry);
    found.push_back(std::move(entry));
  };

  if (!path.dirs.empty()) {
    consider(".", ".");
    consider("..", "..");
  }
  for (const NamedEntry& e : entries) consider(e.dos_name, e.host_name);
  ::close(dir_fd);
  return DosError::kNone;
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
  PokeWordAt(dta, kDtaSearchId, 0);  // a failed find first ends the search before it
  const std::string search_path =
      TheMachine().ReadAsciiz(FarPtr{regs.ds, regs.dx}, kMaxSearchPathBytes);
  const auto mask = static_cast<uint8_t>(regs.cx);

  ResolvedPath path;
  const DosError error = ResolveDirectory(state.drives(), search_path, path);
  if (error != DosError::kNone) return ReportFailure(regs, error);
  std::string name = path.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const auto pattern = ElevenByteForm(name);
  if (name.empty() || !pattern) return Refuse(regs, kErrorFileNotFound);

  std::vector<FoundEntry> found;
  if (NamesNulDevice(name) && !HasWildcards(name)) {
    FoundEntry nul;
    nul.name = "NUL";
    nul.attribute = kAttrDevice;
    DosStamp(time(nullptr), nul);
    found.push_back(nul);
  } else if (mask != kAttrVolumeLabel) {  // a label search finds the label alone; there is none
    const DosError collect_error = Collect(path, *pattern, mask, found);
    if (collect_error != DosError::kNone) return ReportFailure(regs, collect_error);
  }
  if (found.empty()) return Refuse(regs, kErrorNoMoreFiles);

  PokeAt(dta, kDtaDrive, static_cast<uint8_t>(path.drive->letter - 'A' + 1));
  for (uint16_t i = 0; i < 11; ++i) {
    PokeAt(dta, static_cast<uint16_t>(kDtaPattern + i), static_cast<uint8_t>((*pattern)[i]));
  }
  PokeAt(dta, kDtaSearchMask, mask);
  WriteFound(dta, found.front());
  WriteNextIndex(dta, 1);
  PokeWordAt(dta, kDtaSearchId, state.AddSearch(std::move(found)));
  Succeed(regs);
}

void FindNext(Registers& regs) {
  DosState& state = Dos();
  const FarPtr dta = state.TransferArea();
  const SearchResults* search = state.FindSearch(PeekWordAt(dta, kDtaSearchId));
  const uint32_t index =
      PeekWordAt(dta, kDtaNextIndex) | uint32_t{PeekWordAt(dta, kDtaNextIndex + 2)} << 16;
  if (search == nullptr || index >= search->entries.size()) {
    return Refuse(regs, kErrorNoMoreFiles);
  }
  WriteFound(dta, search->entries[index]);
  WriteNextIndex(dta, index + 1);
  Succeed(regs);
}

}  // namespace platform::dos
