#include "grovl/list_select.h"

#include <algorithm>
#include <array>

#include "colour_string.h"
#include "exit_keys.h"
#include "grovl/blink_cursor.h"
#include "grovl/control_keys.h"
#include "grovl/draw_text.h"
#include "grovl/grovl.h"
#include "platform/bios.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/video/text_output.h"
#include "sluzby/ascii_case.h"

namespace grovl {
namespace {

constexpr char kBlank = ' ';
constexpr char kLeftTriangle = '\x10';   // points right, before the entry
constexpr char kRightTriangle = '\x11';  // points left, after it
constexpr char kUpArrow = '\x18';
constexpr char kDownArrow = '\x19';
constexpr int16_t kCursorLine = 14;
constexpr int16_t kHighestColour = 31;
constexpr size_t kColourSlots = 8;

// Colour slots, counted from 1 as in the colour string.
enum Slot : int {
  kEntry = 1,
  kEntryBackground,
  kHighlight,
  kHighlightBackground,
  kErase,
  kEraseBackground,
  kMarked,
  kMarkedHighlight,
};
constexpr std::array<int16_t, kColourSlots> kDefaultColours = {0, 7, 14, 3, 14, 1, 3, 7};

// One call of the selector: the window, the highlight, the search and the
// way the call ended.
class Selector {
 public:
  Selector(int top_row, int left_column, int entry_count, int entry_width, int row_step,
           int column_step, const std::string& entries, const std::string& colours,
           const std::string& options, const std::string& exit_keys, const std::string& marks)
      : top_row_(top_row),
        left_column_(left_column),
        count_(entry_count),
        width_(entry_width),
        row_step_(row_step),
        column_step_(column_step),
        entries_(entries),
        options_(sluzby::AsciiLower(options)),
        jump_ends_(options.find('Q') != std::string::npos),
        plain_final_(options.find('O') != std::string::npos),
        exit_keys_(exit_keys),
        marks_(marks) {
    for (size_t i = 0; i < kColourSlots; ++i) {
      colours_[i] =
          SlotColour(colours, static_cast<int>(i + 1), kDefaultColours[i], kHighestColour);
    }
  }

  int Run(int& visible_rows, int16_t& position);

 private:
  bool Has(char option) const { return options_.find(option) != std::string::npos; }
  int16_t Colour(Slot slot) const { return colours_[static_cast<size_t>(slot - 1)]; }
  int RowOf(int k) const { return top_row_ + k * row_step_; }
  int ColumnOf(int k) const { return left_column_ + k * column_step_; }
  bool Marked(int index) const { return marks_[static_cast<size_t>(index)] != kBlank; }

  std::string Entry(int index) const {
    const size_t start = static_cast<size_t>(index) * static_cast<size_t>(width_);
    std::string entry = start < entries_.size() ? entries_.substr(start, width_) : std::string();
    entry.resize(static_cast<size_t>(width_), kBlank);
    return entry;
  }

  // Text starting `offset` cells right of the left marker cell of window row k.
  void DrawAt(int k, int offset, const std::string& text, int16_t foreground,
              int16_t background) const {
    const auto pixel_row = static_cast<int16_t>(16 * (RowOf(k) - 1));
    const auto byte_column = static_cast<int16_t>(ColumnOf(k) - 2 + offset);
    DrawText(text, CurrentFont(), foreground, background, pixel_row, byte_column);
  }

  void DrawNormal(int index) const {
    DrawAt(index - top_, 0, kBlank + Entry(index) + kBlank,
           Colour(Marked(index) ? kMarked : kEntry), Colour(kEntryBackground));
  }
  void DrawHighlighted(int index) const {
    DrawAt(index - top_, 0, kLeftTriangle + Entry(index) + kRightTriangle,
           Colour(Marked(index) ? kMarkedHighlight : kHighlight), Colour(kHighlightBackground));
  }
  void DrawRowOfBlanks(int k, int16_t foreground, int16_t background) const {
    DrawAt(k, 0, std::string(static_cast<size_t>(width_) + 2, kBlank), foreground, background);
  }
  void DrawIndicator(int k, char indicator, int16_t foreground, int16_t background) const {
    DrawAt(k, width_ + 2, std::string(1, indicator), foreground, background);
  }
  void EraseIndicators() const {
    DrawIndicator(0, kBlank, Colour(kErase), Colour(kEraseBackground));
    DrawIndicator(rows_ - 1, kBlank, Colour(kErase), Colour(kEraseBackground));
  }

  void RedrawWindow() const;
  void ScrollToCurrent();
  void MoveTo(int index);
  void Move(int new_index);
  void End(int result) {
    ended_ = true;
    result_ = result;
  }
  void ReadKey();
  void ActOnExtendedKey(char second);
  void ActOnOrdinaryKey(char code);
  void JumpToFirstCharacter(char code);
  void SearchStep(char code);
  void FindNext();
  void PlaceSearchCursor(int offset) const {
    platform::SetTextPosition(static_cast<int16_t>(RowOf(window_row_)),
                              static_cast<int16_t>(ColumnOf(window_row_) + offset));
  }
  int FindPrefix(const std::string& prefix, int first_offset) const;
  void Finish(int saved_rows, bool show_only);

  const int top_row_, left_column_, count_, width_, row_step_, column_step_;
  const std::string& entries_;
  const std::string options_;  // lower-cased
  const bool jump_ends_;       // "Q" as passed
  const bool plain_final_;     // "O" as passed
  const std::string& exit_keys_;
  const std::string& marks_;
  std::array<int16_t, kColourSlots> colours_{};

  int rows_ = 1;  // window rows
  int current_ = 0;
  int top_ = 0;
  int window_row_ = 0;
  int start_index_ = 0;
  std::string search_;
  bool search_cursor_ = false;
  bool ended_ = false;
  int result_ = 0;
  std::string key_;
};

void Selector::RedrawWindow() const {
  for (int k = 0; k < rows_ && top_ + k < count_; ++k) DrawNormal(top_ + k);
  if (rows_ < count_) {
    const int16_t fg = Colour(kHighlight), bg = Colour(kHighlightBackground);
    DrawIndicator(0, top_ > 0 ? kUpArrow : kBlank, fg, bg);
    DrawIndicator(rows_ - 1, top_ == count_ - rows_ ? kBlank : kDownArrow, fg, bg);
  }
}

// The window moves only as far as needed to show the current entry.
void Selector::ScrollToCurrent() {
  window_row_ = current_ - top_;
  if (window_row_ < 0) {
    window_row_ = 0;
    top_ = current_;
    RedrawWindow();
  }
  if (window_row_ > rows_ - 1) {
    window_row_ = rows_ - 1;
    top_ = current_ - window_row_;
    RedrawWindow();
  }
}

// Makes `index` current (it lies in the list) and shows it highlighted.
void Selector::MoveTo(int index) {
  DrawNormal(current_);
  current_ = index;
  ScrollToCurrent();
  DrawHighlighted(current_);
}

// A movement key: past an end without "c" the selection ends there.
void Selector::Move(int new_index) {
  search_cursor_ = false;
  search_.clear();
  DrawNormal(current_);
  if (!Has('c') && (new_index < 0 || new_index >= count_)) {
    current_ = new_index;
    End(new_index + 1);
    return;
  }
  current_ = FloorModulo(new_index, count_);
  ScrollToCurrent();
  DrawHighlighted(current_);
}

void Selector::ReadKey() {
  std::string& last_key = LastKey();
  if (search_cursor_) {
    // Slots take 16-31 too; DrawText shows their low four bits, and the
    // cursor is filled in the colour the highlight's letters show.
    const auto colour = static_cast<int16_t>(Colour(kHighlight) & 0x0F);
    BlinkCursor(colour, kCursorLine, kCursorLine);
  } else {
    last_key.clear();
    while (last_key.empty()) last_key = platform::PollKey();
  }
  key_ = last_key;
}

void Selector::ActOnExtendedKey(char second) {
  switch (second) {
    case scan::kUp:
    case scan::kLeft:
      Move(current_ - 1);
      break;
    case scan::kDown:
    case scan::kRight:
      Move(current_ + 1);
      break;
    case scan::kHome:
      Move(0);
      break;
    case scan::kEnd:
      Move(count_ - 1);
      break;
    case scan::kPgUp:
      Move(current_ - (rows_ - 1));
      break;
    case scan::kPgDn:
      Move(current_ + (rows_ - 1));
      break;
    case scan::kF3:
      if (Has('u') && !search_.empty()) FindNext();
      break;
    default:
      break;
  }
}

void Selector::ActOnOrdinaryKey(char code) {
  if (code == kEnter || code == kLineFeed) {
    if (Marked(current_)) {
      platform::Tone();
    } else {
      End(current_ + 1);
    }
    return;
  }
  if (Has('q')) {
    JumpToFirstCharacter(code);
  } else if (Has('u') && static_cast<int>(search_.size()) < width_ && code != kEsc) {
    SearchStep(code);
  }
  if (Has('i')) End(current_ + 1);
  if (code == kEsc && Has('e')) {
    DrawNormal(current_);
    current_ = start_index_;
    ScrollToCurrent();
    DrawHighlighted(current_);
    End(start_index_ + 1);
  }
}

void Selector::JumpToFirstCharacter(char code) {
  const char wanted = sluzby::AsciiUpper(code);
  for (int step = 1; step <= count_; ++step) {
    const int index = (current_ + step) % count_;
    const std::string entry = Entry(index);
    const size_t first = entry.find_first_not_of(kBlank);
    if (first == std::string::npos || sluzby::AsciiUpper(entry[first]) != wanted) continue;
    DrawNormal(current_);
    current_ = index;
    ScrollToCurrent();
    if (jump_ends_ && !Marked(current_)) End(current_ + 1);
    DrawHighlighted(current_);
    return;
  }
}

// The first entry, looking from `first_offset` entries after the current one
// round the list, that starts with `prefix` in upper case; -1 when none does.
int Selector::FindPrefix(const std::string& prefix, int first_offset) const {
  for (int step = 0; step < count_; ++step) {
    const int index = (current_ + first_offset + step) % count_;
    if (sluzby::AsciiUpper(Entry(index).substr(0, prefix.size())) == prefix) return index;
  }
  return -1;
}

void Selector::SearchStep(char code) {
  const int typed = static_cast<int>(search_.size());
  const std::string candidate = search_ + sluzby::AsciiUpper(code);
  const int found = FindPrefix(candidate, 0);
  if (found >= 0) {
    MoveTo(found);
    PlaceSearchCursor(typed);
    search_cursor_ = true;
    search_ = candidate;
    return;
  }
  platform::Tone();
  search_cursor_ = typed > 0;
  if (search_cursor_) PlaceSearchCursor(typed - 1);
}

void Selector::FindNext() {
  const int found = FindPrefix(search_, 1);
  if (found >= 0) {
    MoveTo(found);
  } else {
    platform::Tone();
  }
  PlaceSearchCursor(static_cast<int>(search_.size()) - 1);
  search_cursor_ = true;
}

int Selector::Run(int& visible_rows, int16_t& position) {
  platform::SetTextWindow(1, 25);
  search_cursor_ = false;
  visible_rows = std::max(visible_rows, 1);
  current_ = FloorModulo(position - 1, count_);
  start_index_ = current_;
  position = static_cast<int16_t>(current_ + 1);
  rows_ = visible_rows;
  if (current_ > rows_ - 1) {
    window_row_ = rows_ - 1;
    top_ = current_ - rows_ + 1;
  } else {
    window_row_ = current_;
    top_ = 0;
  }
  RedrawWindow();
  // Arrows left by an earlier, longer list in the same place go.
  if (rows_ >= count_) EraseIndicators();
  const int saved_rows = rows_;
  if (rows_ > count_) {
    for (int k = count_; k < rows_; ++k) {
      DrawRowOfBlanks(k, Colour(kEntry), Colour(kEntryBackground));
    }
    rows_ = count_;
    visible_rows = count_;
  }
  ended_ = false;
  search_.clear();
  DrawHighlighted(current_);

  const bool show_only = Has('s');
  if (show_only) result_ = current_ + 1;
  while (!show_only && !ended_) {
    ReadKey();
    if (IsExitKey(key_, exit_keys_)) {
      End(current_ + 1);
    } else if (key_.size() == 2) {
      ActOnExtendedKey(key_[1]);
    } else if (key_.size() == 1) {
      ActOnOrdinaryKey(key_[0]);
    }
  }
  Finish(saved_rows, show_only);
  return result_;
}

void Selector::Finish(int saved_rows, bool show_only) {
  if (!show_only) LastKey() = key_;
  if (Has('r')) {
    for (int k = 0; k < saved_rows; ++k) {
      DrawRowOfBlanks(k, Colour(kErase), Colour(kEraseBackground));
    }
    if (rows_ < count_) EraseIndicators();
  } else if (Has('o') && current_ >= 0 && current_ < count_) {
    const char before = plain_final_ ? kBlank : kLeftTriangle;
    const char after = plain_final_ ? kBlank : kRightTriangle;
    DrawAt(current_ - top_, 0, before + Entry(current_) + after,
           Colour(Marked(current_) ? kMarked : kEntry), Colour(kEntryBackground));
  }
  // Keys already in the buffer go. The check takes no key itself, so a key
  // that comes only after it is left for whoever reads the keyboard next.
  while (platform::TheMachine().KeyWaiting()) platform::PollKey();
}

}  // namespace

int16_t ListSelect(const int16_t& top_row, const int16_t& left_column, const int16_t& entry_count,
                   int16_t& visible_rows, const int16_t& entry_width, const int16_t& row_step,
                   const int16_t& column_step, const std::string& entries, int16_t& position,
                   std::string& colours, const std::string& options, const std::string& exit_keys,
                   std::string& marks) {
  if (entry_count < 1 || entry_width < 1) platform::IllegalFunctionCall();
  if (marks.size() < static_cast<size_t>(entry_count)) {
    marks.resize(static_cast<size_t>(entry_count), kBlank);
  }
  if (colours.size() < kColourSlots) colours.resize(kColourSlots, kBlank);
  Selector selector(top_row, left_column, entry_count, entry_width, row_step, column_step, entries,
                    colours, options, exit_keys, marks);
  int rows = visible_rows;
  const int result = selector.Run(rows, position);
  visible_rows = static_cast<int16_t>(rows);
  return static_cast<int16_t>(std::clamp(result, -32768, 32767));
}

}  // namespace grovl
