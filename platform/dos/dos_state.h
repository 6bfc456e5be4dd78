#pragma once
// The run-long state of DOS on the machine: drives, open files, the disk
// transfer area and the listings of the searches in progress. Fresh at every
// boot; dropping it (Machine::Shutdown) closes the host files.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "dos_drives.h"
#include "dos_host.h"
#include "platform/far_ptr.h"
#include "platform/machine.h"

namespace platform::dos {

struct OpenFile {
  int fd = -1;  // -1: the number is free
  int64_t position = 0;
  std::string host_path;  // absolute
};

// An entry that a search found, as the transfer area receives it: the name
// zero-ended in its 13 bytes, as DOS writes it there.
struct FoundEntry {
  std::array<char, 13> name{};
  uint8_t attribute = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t size = 0;
};

// An entry whose name matched when its search started; what else DOS tells
// of it (size, time, attributes) the host tells when the search comes to it.
struct PendingEntry {
  static constexpr uint32_t kDotIndex = 0xFFFFFFFF;  // "." or "..": the directory itself
  const NamedEntry* names = nullptr;                 // in the search's listing, or "." or ".."
  ListedType type = ListedType::kUnknown;
  uint32_t index = kDotIndex;  // in the listing
};

// What the host told of an entry of a listing, whatever the search mask.
struct EntryLook {
  bool done = false;
  bool exists = false;  // a file or a directory inside the drive
  FoundEntry found;     // without the name
};
using EntryLooks = std::vector<EntryLook>;  // entry for entry of a listing

// A host directory read once for all the searches of one shared listing
// (SharedListingScope), each of its entries looked at once.
struct SharedDirectory {
  char drive = 0;
  std::string relative;  // host names below the drive's root, joined with '/'
  DirectoryListing listing;
  std::shared_ptr<EntryLooks> looks;
};

// One search: the directory read from the host when it started, the entries
// of it that match, and those of them looked at on the host so far.
struct SearchResults {
  uint16_t id = 0;
  const Drive* drive = nullptr;
  std::string relative;  // the directory: host names below the drive's root
  uint8_t mask = 0;
  bool names_only = false;  // started in a scope of ListingUse::kNamesAndKinds
  std::shared_ptr<const std::vector<NamedEntry>> listing;
  std::shared_ptr<EntryLooks> looks;
  std::vector<PendingEntry> pending;
  size_t next_pending = 0;
  std::vector<FoundEntry> entries;  // ready for the transfer area, in order
};

inline constexpr int kMaxFileNumber = 255;
// Searches whose results stay available for find next; an older one then ends.
inline constexpr size_t kKeptSearches = 16;

class DosState {
 public:
  explicit DosState(Machine& machine);
  ~DosState();
  DosState(const DosState&) = delete;
  DosState& operator=(const DosState&) = delete;

  Machine& machine() { return machine_; }
  const Drives& drives() const { return drives_; }
  std::array<OpenFile, kMaxFileNumber + 1>& files() { return files_; }

  FarPtr TransferArea();
  void SetTransferArea(FarPtr area) { dta_ = area, dta_set_ = true; }

  // Keeps a new search and gives its id (never 0).
  SearchResults& AddSearch(SearchResults search);
  // nullptr when the id is unknown or its search was dropped.
  SearchResults* FindSearch(uint16_t id);

  void CloseAll();

  // Listings shared while a SharedListingScope lives; nullptr when none does
  // or the directory was not read in it yet.
  bool sharing() const { return share_depth_ > 0; }
  SharedDirectory* FindShared(char drive, const std::string& relative);
  SharedDirectory& AddShared(SharedDirectory directory);
  void BeginSharing(bool names_only);
  void EndSharing(bool names_only);
  // While a scope of ListingUse::kNamesAndKinds lives.
  bool names_only() const { return names_only_depth_ > 0; }

 private:
  Machine& machine_;
  Drives drives_;
  std::array<OpenFile, kMaxFileNumber + 1> files_{};
  FarPtr dta_{};
  bool dta_set_ = false;
  uint16_t next_search_id_ = 1;
  std::deque<SearchResults> searches_;
  int share_depth_ = 0;
  int names_only_depth_ = 0;
  std::deque<SharedDirectory> shared_;
};

DosState& Dos();

}  // namespace platform::dos
