#include "grovl/choose_file.h"

#include <algorithm>

#include "colour_string.h"
#include "grovl/draw_frame.h"
#include "grovl/draw_text.h"
#include "grovl/grovl.h"
#include "grovl/list_select.h"
#include "platform/bios.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/video/text_output.h"
#include "sluzby/sluzby.h"

namespace grovl {
namespace {

constexpr int16_t kMaxRow = 7;
constexpr int16_t kMaxColumn = 36;
constexpr int16_t kListRows = 10;
constexpr size_t kMaxListEntries = 32767;
constexpr int16_t kPathLineBytes = 40;
constexpr size_t kPathShownBytes = 39;
constexpr auto kNameBytes = static_cast<int16_t>(sluzby::kDirListFieldBytes);

const std::string kDriveEntry =
    "V\x98"
    "b\x88r Disk\x96>";  // "Výběr Disků>"
const std::string kParentEntry = "..          ";
const std::string kEnter = "\r";
const std::string kEsc = "\x1B";
const std::string kLeft("\0K", 2);
const std::string kRight("\0M", 2);

// The chooser's own slots of the style string, after the list's six.
enum StyleSlot : int {
  kUpperForeground = 5,
  kUpperBackground,
  kLowerForeground,
  kLowerBackground,
};
constexpr size_t kListStyleBytes = 6;
constexpr size_t kStyleBytes = 8;
constexpr int16_t kHighestStyleColour = 31;

// The drives found at the first drive choice of the run.
struct ChooserState {
  std::string drive_cache;
  int probes = 0;
};

bool IsBareDrive(const std::string& directory) {
  return directory.size() == 2 && directory[1] == ':';
}

// "\" after a directory, nothing after a bare drive.
std::string Separator(const std::string& directory) {
  return sluzby::ChooseText(IsBareDrive(directory) ? -1.0f : 0.0f, "\\", "");
}

void Frame(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t fg, int16_t bg,
           const char* frame_options) {
  std::string options = frame_options;
  std::string characters;
  DrawFrame(top, left, bottom, right, fg, bg, options, characters);
}

int16_t Offset(int16_t base, int distance) { return static_cast<int16_t>(base + distance); }

// One call of the chooser: its windows, the directory shown and the entry
// last chosen.
class Chooser {
 public:
  Chooser(int16_t top, int16_t left, const std::string& style, std::string& directory,
          std::string& mask)
      : top_(top),
        left_(left),
        upper_fg_(SlotColour(style, kUpperForeground, 14, kHighestStyleColour)),
        upper_bg_(SlotColour(style, kUpperBackground, 1, kHighestStyleColour)),
        lower_fg_(SlotColour(style, kLowerForeground, 14, kHighestStyleColour)),
        lower_bg_(SlotColour(style, kLowerBackground, 5, kHighestStyleColour)),
        list_colours_(style.substr(0, kListStyleBytes)),
        search_letter_(style.find('u') != std::string::npos ? 'u' : 'q'),
        directory_(directory),
        mask_(mask) {}

  void DrawWindows(const std::string& title) const {
    Frame(top_, left_, Offset(top_, 11), Offset(left_, 23), upper_fg_, upper_bg_, "se");
    DrawTextAt(title, top_, Offset(left_, 12 - static_cast<int>(title.size() / 2)), upper_fg_,
               upper_bg_);
    DrawDriveLabel();
    Frame(Offset(top_, 14), left_, Offset(top_, 16), Offset(left_, 42), lower_fg_, lower_bg_, "s");
    DrawPathLine();
  }

  // Lets the user pick an entry of the directory; Enter on a directory or on
  // ".." goes there.
  void ListDirectory() {
    std::string path = directory_ + Separator(directory_);
    const std::string list = sluzby::DirList(path, mask_);
    const sluzby::DirListView listing(list);
    // ListSelect counts in 16 bits: of a larger directory the list shows
    // the first entries, its own first entry among them.
    const auto shown = static_cast<int16_t>(std::min<size_t>(listing.count(), kMaxListEntries - 1));
    const std::string entries = (IsBareDrive(directory_) ? kDriveEntry : kParentEntry) +
                                std::string(listing.names(0, static_cast<size_t>(shown)));
    int16_t visible_rows = kListRows;
    int16_t position = 1;
    std::string marks;
    const int16_t chosen =
        ListSelect(Offset(top_, 1), Offset(left_, 3), Offset(shown, 1), visible_rows, kNameBytes, 1,
                   0, entries, position, list_colours_, std::string("ce") + search_letter_,
                   kLeft + kRight, marks);
    chosen_name_ = entries.substr(static_cast<size_t>(kNameBytes) * (chosen - 1), kNameBytes);
    chosen_directory_ = chosen >= 2 && listing.is_directory(static_cast<size_t>(chosen - 2));
    if (LastKey() != kEnter || !EntersDirectory()) return;
    if (chosen_name_ == kParentEntry) {
      const size_t cut = directory_.rfind('\\');
      if (cut != std::string::npos && cut >= 1) directory_.erase(cut);
    } else {
      directory_ += '\\';
      directory_ += sluzby::TrimTrailingBlanks(chosen_name_);
    }
    DrawPathLine();
  }

  // The drive list beside the directory list; Left and Right open it at the
  // drive's current directory, the drive entry at its root.
  void ChooseDrive() {
    const std::string opening_key = LastKey();  // the list below changes LastKey
    ChooserState& state = platform::TheMachine().State<ChooserState>();
    if (state.drive_cache.empty()) {
      state.drive_cache =
          sluzby::DriveList(static_cast<float>(top_ + 2), static_cast<float>(left_ + 18));
      ++state.probes;
    }
    const auto drives = static_cast<int16_t>(state.drive_cache.size() / 2);
    if (drives > 0) {
      const size_t found = state.drive_cache.find(directory_.substr(0, 2));
      int16_t position = found == std::string::npos ? 1 : static_cast<int16_t>((found + 1) / 2 + 1);
      int16_t visible_rows = kListRows;
      std::string marks;
      const int16_t chosen =
          ListSelect(Offset(top_, 1), Offset(left_, 19), drives, visible_rows, 2, 1, 0,
                     state.drive_cache, position, list_colours_, "rcqe", "", marks);
      directory_ = state.drive_cache.substr(static_cast<size_t>(2) * (chosen - 1), 2);
      if (opening_key == kLeft || opening_key == kRight)
        directory_ = sluzby::CurrentDir(directory_);
      if (directory_.size() == 3) directory_.pop_back();
    }
    DrawPathLine();
    DrawDriveLabel();
    chosen_directory_ = true;
  }

  // A directory or "..": Enter on it lists another directory.
  bool EntersDirectory() const { return chosen_directory_ || chosen_name_ == kParentEntry; }
  bool ChoseDriveEntry() const { return chosen_name_ == kDriveEntry; }
  const std::string& chosen_name() const { return chosen_name_; }

 private:
  void DrawPathLine() const {
    platform::SetTitle(directory_ + (IsBareDrive(directory_) ? "\\" : ""));
    const std::string line = directory_.size() > kPathShownBytes
                                 ? "<" + directory_.substr(directory_.size() - kPathShownBytes)
                                 : directory_ + Separator(directory_);
    int16_t width = kPathLineBytes;
    std::string fill = " ";
    DrawTextAt(sluzby::AlignLeft(line, width, fill), Offset(top_, 15), Offset(left_, 2), lower_fg_,
               lower_bg_);
  }

  void DrawDriveLabel() const {
    DrawTextAt(directory_.substr(0, 2), Offset(top_, 2), Offset(left_, 18), upper_fg_, upper_bg_);
  }

  const int16_t top_, left_;
  const int16_t upper_fg_, upper_bg_, lower_fg_, lower_bg_;
  std::string list_colours_;  // ListSelect normalises it in place
  const char search_letter_;
  std::string& directory_;
  std::string& mask_;
  std::string chosen_name_;
  // The list starts as if Enter had been pressed on a directory.
  bool chosen_directory_ = true;
};

}  // namespace

int DriveProbeCount() { return platform::TheMachine().State<ChooserState>().probes; }

std::string ChooseFile(std::string& directory, std::string& mask, int16_t& window_row,
                       int16_t& window_column, std::string& style, const std::string& title) {
  window_row = std::clamp<int16_t>(window_row, 1, kMaxRow);
  window_column = std::clamp<int16_t>(window_column, 1, kMaxColumn);
  platform::SetTextWindow(1, 25);

  if (style.size() < kStyleBytes) style.resize(kStyleBytes, ' ');
  directory = sluzby::AsciiUpper(sluzby::TrimTrailingBlanks(directory));
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  if (directory.empty()) platform::IllegalFunctionCall();
  mask = sluzby::TrimTrailingBlanks(mask);

  Chooser chooser(window_row, window_column, style, directory, mask);
  chooser.DrawWindows(title);
  std::string& last_key = LastKey();
  last_key = kEnter;
  for (;;) {
    if (last_key == kEnter && chooser.EntersDirectory()) {
      chooser.ListDirectory();
    } else if (last_key == kLeft || last_key == kRight ||
               (chooser.ChoseDriveEntry() && last_key != kEsc)) {
      chooser.ChooseDrive();
      last_key = kEnter;
    } else {
      break;
    }
  }
  if (last_key == kEsc) return "";
  return directory + "\\" + sluzby::AsciiUpper(sluzby::TrimTrailingBlanks(chooser.chosen_name()));
}

}  // namespace grovl
