#include "platform/dos_state.h"

#include <unistd.h>

namespace platform::dos {
namespace {

// The default transfer area of a DOS program is the 128 bytes at PSP:0080.
constexpr uint32_t kDefaultTransferAreaBytes = 128;

}  // namespace

DosState::DosState(Machine& machine) : machine_(machine), drives_(machine.config()) {}

DosState::~DosState() { CloseAll(); }

FarPtr DosState::TransferArea() {
  if (!dta_set_) SetTransferArea(machine_.AllocStatic(kDefaultTransferAreaBytes));
  return dta_;
}

uint16_t DosState::AddSearch(std::vector<FoundEntry> entries) {
  const uint16_t id = next_search_id_;
  next_search_id_ = static_cast<uint16_t>(next_search_id_ + 1);
  if (next_search_id_ == 0) next_search_id_ = 1;
  searches_.push_back(SearchResults{id, std::move(entries)});
  if (searches_.size() > kKeptSearches) searches_.pop_front();
  return id;
}

const SearchResults* DosState::FindSearch(uint16_t id) const {
  if (id == 0) return nullptr;
  for (const SearchResults& s : searches_) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

void DosState::CloseAll() {
  for (OpenFile& file : files_) {
    if (file.fd >= 0) ::close(file.fd);
    file = OpenFile{};
  }
}

DosState& Dos() { return TheMachine().State<DosState>(); }

}  // namespace platform::dos
