#include "grovl/choose_file.h"

#include <algorithm>

#include "grovl/colour_string.h"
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
constexpr int16_t kNameBytes = 12;
constexpr int16_t kEntryBytes = 13;
constexpr int16_t kListRows = 10;
constexpr size_t kMaxListEntries = 32767;
constexpr int16_t kPathLineBytes = 40;
constexpr size_t kPathShownBytes = 39;

const std::string kDriveEntry =
    "V\x98"
    "b\x88r Disk\x96>";  // "Výběr Disků>"
const std::string kParentEntry = "..          ";
const std::string kEnter = "\r";
const std::string kEsc = "\x1B";
const std::string kLeft("\0K", 2);
const std::string kRight("\0M", 2);

// The drives found at the first drive choice of the run.
struct ChooserState {
  std::string drive_cache;
  int probes = 0;
};

constexpr int16_t kHighestStyleColour = 31;

bool IsBareDrive(const std::string& directory) {
  return directory.size() == 2 && directory[1] == ':';
}

void Frame(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t fg, int16_t bg,
           const char* frame_options) {
  std::string options = frame_options;
  std::string characters;
  DrawFrame(top, left, bottom, right, fg, bg, options, characters);
}

struct Dialog {
  int16_t row = 1;
  int16_t column = 1;
  int16_t upper_fg = 14, upper_bg = 1, lower_fg = 14, lower_bg = 5;

  void DrawPathLine(const std::string& directory) const {
    platform::SetTitle(directory + (IsBareDrive(directory) ? "\\" : ""));
    std::string line =
        directory.size() > kPathShownBytes
            ? "<" + directory.substr(directory.size() - kPathShownBytes)
            : directory + sluzby::ChooseText(IsBareDrive(directory) ? -1.0f : 0.0f, "\\", "");
    int16_t width = kPathLineBytes;
    std::string fill = " ";
    DrawTextAt(sluzby::AlignLeft(line, width, fill), static_cast<int16_t>(row + 15),
               static_cast<int16_t>(column + 2), lower_fg, lower_bg);
  }

  void DrawDriveLabel(const std::string& directory) const {
    DrawTextAt(directory.substr(0, 2), static_cast<int16_t>(row + 2),
               static_cast<int16_t>(column + 18), upper_fg, upper_bg);
  }
};

}  // namespace

int DriveProbeCount() { return platform::TheMachine().State<ChooserState>().probes; }

std::string ChooseFile(std::string& directory, std::string& mask, int16_t& window_row,
                       int16_t& window_column, std::string& style, const std::string& title) {
  ChooserState& state = platform::TheMachine().State<ChooserState>();

  window_row = std::clamp<int16_t>(window_row, 1, kMaxRow);
  window_column = std::clamp<int16_t>(window_column, 1, kMaxColumn);
  platform::SetTextWindow(1, 25);

  if (style.size() < 8) style.resize(8, ' ');
  Dialog dialog;
  dialog.row = window_row;
  dialog.column = window_column;
  dialog.upper_fg = SlotColour(style, 5, 14, kHighestStyleColour);
  dialog.upper_bg = SlotColour(style, 6, 1, kHighestStyleColour);
  dialog.lower_fg = SlotColour(style, 7, 14, kHighestStyleColour);
  dialog.lower_bg = SlotColour(style, 8, 5, kHighestStyleColour);
  std::string list_colours = style.substr(0, 6);
  const char search_letter = style.find('u') != std::string::npos ? 'u' : 'q';
  const std::string exit_keys = kLeft + kRight;

  directory = sluzby::AsciiUpper(sluzby::TrimTrailingBlanks(directory));
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  if (directory.empty()) platform::IllegalFunctionCall();
  mask = sluzby::TrimTrailingBlanks(mask);

  const int16_t r = window_row, l = window_column;
  Frame(r, l, static_cast<int16_t>(r + 11), static_cast<int16_t>(l + 23), dialog.upper_fg,
        dialog.upper_bg, "se");
  DrawTextAt(title, r, static_cast<int16_t>(l + 12 - static_cast<int16_t>(title.size() / 2)),
             dialog.upper_fg, dialog.upper_bg);
  dialog.DrawDriveLabel(directory);
  Frame(static_cast<int16_t>(r + 14), l, static_cast<int16_t>(r + 16), static_cast<int16_t>(l + 42),
        dialog.lower_fg, dialog.lower_bg, "s");
  dialog.DrawPathLine(directory);

  std::string& last_key = LastKey();
  last_key = kEnter;
  int chosen_flag = 1;
  std::string chosen_name;
  for (bool done = false; !done;) {
    if (last_key == kEnter && (chosen_flag == 1 || chosen_name == kParentEntry)) {
      std::string path =
          directory + sluzby::ChooseText(IsBareDrive(directory) ? -1.0f : 0.0f, "\\", "");
      const std::string list = sluzby::DirList(path, mask);
      const size_t count = list.size() / kEntryBytes;
      // ListSelect counts in 16 bits: of a larger directory the list shows
      // the first entries, its own first entry among them. The flag bytes
      // stay where DirList put them, behind all its names.
      const auto shown = static_cast<int16_t>(std::min<size_t>(count, kMaxListEntries - 1));
      const std::string entries = (IsBareDrive(directory) ? kDriveEntry : kParentEntry) +
                                  list.substr(0, static_cast<size_t>(kNameBytes) * shown);
      int16_t visible_rows = kListRows;
      int16_t position = 1;
      std::string marks;
      const int16_t chosen =
          ListSelect(static_cast<int16_t>(r + 1), static_cast<int16_t>(l + 3),
                     static_cast<int16_t>(shown + 1), visible_rows, kNameBytes, 1, 0, entries,
                     position, list_colours, std::string("ce") + search_letter, exit_keys, marks);
      chosen_name = entries.substr(static_cast<size_t>(kNameBytes) * (chosen - 1), kNameBytes);
      chosen_flag = chosen >= 2 ? list[static_cast<size_t>(kNameBytes) * count + chosen - 2] : 0;
      if (last_key == kEnter && (chosen_flag == 1 || chosen_name == kParentEntry)) {
        if (chosen_name == kParentEntry) {
          const size_t cut = directory.rfind('\\');
          if (cut != std::string::npos && cut >= 1) directory.erase(cut);
        } else {
          directory += '\\';
          directory += sluzby::TrimTrailingBlanks(chosen_name);
        }
        dialog.DrawPathLine(directory);
      }
    } else if (last_key == kLeft || last_key == kRight ||
               (chosen_name == kDriveEntry && last_key != kEsc)) {
      const std::string opening_key = last_key;
      if (state.drive_cache.empty()) {
        state.drive_cache =
            sluzby::DriveList(static_cast<float>(r + 2), static_cast<float>(l + 18));
        ++state.probes;
      }
      const auto drives = static_cast<int16_t>(state.drive_cache.size() / 2);
      if (drives > 0) {
        const size_t found = state.drive_cache.find(directory.substr(0, 2));
        int16_t position =
            found == std::string::npos ? 1 : static_cast<int16_t>((found + 1) / 2 + 1);
        int16_t visible_rows = kListRows;
        std::string marks;
        const int16_t chosen = ListSelect(static_cast<int16_t>(r + 1), static_cast<int16_t>(l + 19),
                                          drives, visible_rows, 2, 1, 0, state.drive_cache,
                                          position, list_colours, "rcqe", "", marks);
        directory = state.drive_cache.substr(static_cast<size_t>(2) * (chosen - 1), 2);
        if (opening_key == kLeft || opening_key == kRight)
          directory = sluzby::CurrentDir(directory);
        if (directory.size() == 3) directory.pop_back();
      }
      dialog.DrawPathLine(directory);
      dialog.DrawDriveLabel(directory);
      last_key = kEnter;
      chosen_flag = 1;
    } else {
      done = true;
    }
  }
  if (last_key == kEsc) return "";
  return directory + "\\" + sluzby::AsciiUpper(sluzby::TrimTrailingBlanks(chosen_name));
}

}  // namespace grovl
