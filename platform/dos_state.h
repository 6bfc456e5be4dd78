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

#include "platform/dos_drives.h"
#include "platform/far_ptr.h"
#include "platform/machine.h"

namespace platform::dos {

struct OpenFile {
  int fd = -1;  // -1: the number is free
  int64_t position = 0;
};

// An entry that a search found, as the transfer area receives it.
struct FoundEntry {
  std::string name;
  uint8_t attribute = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t size = 0;
};

// The entries of one search, read from the host when the search started.
struct SearchResults {
  uint16_t id = 0;
  std::vector<FoundEntry> entries;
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

  // Keeps the results of a new search and gives its id (never 0).
  uint16_t AddSearch(std::vector<FoundEntry> entries);
  // nullptr when the id is unknown or its results were dropped.
  const SearchResults* FindSearch(uint16_t id) const;

  void CloseAll();

 private:
  Machine& machine_;
  Drives drives_;
  std::array<OpenFile, kMaxFileNumber + 1> files_{};
  FarPtr dta_{};
  bool dta_set_ = false;
  uint16_t next_search_id_ = 1;
  std::deque<SearchResults> searches_;
};

DosState& Dos();

}  // namespace platform::dos
