#include "dos_state.h"

#include <unistd.h>

#include "platform/dos/dos.h"
#include "platform/errors.h"

namespace platform::dos {
namespace {

// The default transfer area of a DOS program is the 128 bytes at PSP:0080.
constexpr uint32_t kDefaultTransferAreaBytes = 128;

// The state of the machine running now, kept at hand: every DOS call needs
// it, and the machine finds a module's state by its type's name. Cleared when
// that state goes with its machine.
DosState* g_current = nullptr;

}  // namespace

DosState::DosState(Machine& machine) : machine_(machine), drives_(machine.config()) {
  // DOS cannot work in a directory it cannot name, nor silently in another.
  if (!drives_.reaches_working_dir()) {
    throw RuntimeError(msg::kPathNotFound,
                       "the working directory lies beyond DOS's reach on its drive, and no drive "
                       "letter is free to give it a drive of its own");
  }
}

DosState::~DosState() {
  CloseAll();
  if (g_current == this) g_current = nullptr;
}

FarPtr DosState::TransferArea() {
  if (!dta_set_) SetTransferArea(machine_.AllocStatic(kDefaultTransferAreaBytes));
  return dta_;
}

SearchResults& DosState::AddSearch(SearchResults search) {
  search.id = next_search_id_;
  next_search_id_ = static_cast<uint16_t>(next_search_id_ + 1);
  if (next_search_id_ == 0) next_search_id_ = 1;
  searches_.push_back(std::move(search));
  if (searches_.size() > kKeptSearches) searches_.pop_front();
  return searches_.back();
}

SearchResults* DosState::FindSearch(uint16_t id) {
  if (id == 0) return nullptr;
  for (SearchResults& s : searches_) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

SharedDirectory* DosState::FindShared(char drive, const std::string& relative) {
  if (!sharing()) return nullptr;
  for (SharedDirectory& d : shared_) {
    if (d.drive == drive && d.relative == relative) return &d;
  }
  return nullptr;
}

SharedDirectory& DosState::AddShared(SharedDirectory directory) {
  shared_.push_back(std::move(directory));
  return shared_.back();
}

void DosState::BeginSharing(bool names_only) {
  ++share_depth_;
  if (names_only) ++names_only_depth_;
}

void DosState::EndSharing(bool names_only) {
  if (names_only && names_only_depth_ > 0) --names_only_depth_;
  if (share_depth_ > 0 && --share_depth_ == 0) shared_.clear();
}

void DosState::CloseAll() {
  for (OpenFile& file : files_) {
    if (file.fd >= 0) ::close(file.fd);
    file = OpenFile{};
  }
}

DosState& Dos() {
  Machine& machine = TheMachine();
  if (g_current == nullptr || &g_current->machine() != &machine) {
    g_current = &machine.State<DosState>();
  }
  return *g_current;
}

}  // namespace platform::dos

namespace platform {

SharedListingScope::SharedListingScope(ListingUse use) : use_(use) {
  dos::Dos().BeginSharing(use == ListingUse::kNamesAndKinds);
}

SharedListingScope::~SharedListingScope() {
  if (HasMachine()) dos::Dos().EndSharing(use_ == ListingUse::kNamesAndKinds);
}

}  // namespace platform
