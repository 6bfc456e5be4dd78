#include "grovl/edit_field.h"

#include <algorithm>

#include "colour_string.h"
#include "exit_keys.h"
#include "grovl/blink_cursor.h"
#include "grovl/control_keys.h"
#include "grovl/draw_text.h"
#include "grovl/grovl.h"
#include "platform/bios.h"
#include "platform/errors.h"
#include "platform/video/text_output.h"
#include "platform/video/video.h"
#include "sluzby/ascii_case.h"

namespace grovl {
namespace {

constexpr char kBlank = ' ';
constexpr size_t kColourSlots = 4;
// Colour slots, counted from 1 as in the colour string.
enum Slot : int { kNormal = 1, kNormalBackground, kSelected, kSelectedBackground };
constexpr int16_t kHighestForeground = 31;
constexpr int16_t kHighestBackground = 15;
constexpr int16_t kOverwriteStartLine = 0;
constexpr int16_t kInsertStartLine = 14;
constexpr int16_t kCursorEndLine = 14;
constexpr int16_t kShapeEndLine = 8;  // passed with the text position; no visible effect

// The first "@X" of `allowed` becomes `expansion`.
void Expand(std::string& allowed, const char* code, const char* expansion) {
  const size_t at = allowed.find(code);
  if (at != std::string::npos) allowed.replace(at, 2, expansion);
}

// One call of the field: buffer, cursor, window, modes.
class Field {
 public:
  Field(int row, int column, int width, const std::string& initial, const std::string& colours,
        const std::string& options, const std::string& exit_keys, const std::string& allowed,
        const std::string& mask)
      : row_(row),
        column_(column),
        length_(static_cast<int>(initial.size())),
        requested_width_(width),
        visible_(std::min(width, length_)),
        options_(sluzby::AsciiLower(options)),
        exit_keys_(exit_keys),
        allowed_(allowed),
        mask_(mask),
        buffer_(initial) {
    normal_fg_ = SlotColour(colours, kNormal, 14, kHighestForeground);
    normal_bg_ = SlotColour(colours, kNormalBackground, 3, kHighestBackground);
    selected_fg_ = SlotColour(colours, kSelected, 14, kHighestForeground);
    selected_bg_ = SlotColour(colours, kSelectedBackground, 5, kHighestBackground);
  }

  std::string Run(int start);
  int visible_width() const { return visible_; }

 private:
  bool Has(char option) const { return options_.find(option) != std::string::npos; }
  bool Fixed(int p) const {
    return static_cast<size_t>(p) < mask_.size() && mask_[static_cast<size_t>(p)] != kBlank;
  }
  int PixelRow() const { return 16 * (row_ - 1); }
  int16_t CursorColour() const { return static_cast<int16_t>(normal_fg_ & 15); }
  int16_t CursorStartLine() const { return overwrite_ ? kOverwriteStartLine : kInsertStartLine; }

  void OverlayMask();
  void ClearToMask() {
    buffer_.assign(static_cast<size_t>(length_), kBlank);
    OverlayMask();
  }
  void TakeNormalColours() {
    fg_ = normal_fg_;
    bg_ = normal_bg_;
  }
  void EndSelection() {
    selecting_ = false;
    TakeNormalColours();
  }
  void ScrollToCursor();
  void Draw(const std::string& text, int16_t foreground, int16_t background) const {
    DrawTextAt(text, row_, column_, foreground, background);
  }
  void PlaceTextPosition() const {
    platform::SetTextPosition(static_cast<int16_t>(row_), static_cast<int16_t>(column_ + window_));
  }
  void SkipLiterals();
  void Settle();
  int SegmentEnd(int c) const;
  void DeleteAt(int c);
  void InsertAt(int c, char k);

  void ActOnExtendedKey(char second);
  void ActOnOrdinaryKey(char code);
  void Type(char code);
  void Backspace();
  void Finish(bool show_only);

  const int row_, column_, length_, requested_width_, visible_;
  const std::string options_;  // lower-cased
  const std::string& exit_keys_;
  const std::string& allowed_;
  const std::string& mask_;
  std::string buffer_;
  int16_t normal_fg_ = 14, normal_bg_ = 3, selected_fg_ = 14, selected_bg_ = 5;
  int16_t fg_ = 14, bg_ = 3;
  int16_t erase_colour_ = 0;
  int cursor_ = 0;
  int offset_ = 0;  // first buffer position in the window
  int window_ = 0;  // cursor column within the window
  int direction_ = 1;
  bool overwrite_ = false;
  bool selecting_ = false;
  bool done_ = false;
  std::string key_;
};

void Field::OverlayMask() {
  for (int p = 0; p < length_; ++p) {
    if (Fixed(p)) buffer_[static_cast<size_t>(p)] = mask_[static_cast<size_t>(p)];
  }
}

// The window moves only as far as needed to show the cursor.
void Field::ScrollToCursor() {
  window_ = cursor_ - offset_;
  if (window_ < 0) {
    window_ = 0;
    offset_ = cursor_;
  }
  if (window_ > visible_ - 1) {
    window_ = visible_ - 1;
    offset_ = cursor_ - window_;
  }
}

// The cursor onto an editable position, looking the way of the last move,
// round the field.
void Field::SkipLiterals() {
  const int from = FloorModulo(cursor_, length_);
  cursor_ = from;
  for (int step = 0; step <= length_; ++step) {
    const int p = FloorModulo(from + direction_ * step, length_);
    if (!Fixed(p)) {
      cursor_ = p;
      break;
    }
  }
  direction_ = 1;
}

// After every change: the cursor onto an editable position, the window over
// it, the field drawn.
void Field::Settle() {
  SkipLiterals();
  ScrollToCursor();
  Draw(buffer_.substr(static_cast<size_t>(offset_), static_cast<size_t>(visible_)) +
           std::string(static_cast<size_t>(requested_width_ - visible_), kBlank),
       fg_, bg_);
  PlaceTextPosition();
  platform::SetCursorShape(1, CursorStartLine(), kShapeEndLine);
}

// The first literal at or after c, or the field's end.
int Field::SegmentEnd(int c) const {
  int end = c;
  while (end < length_ && !Fixed(end)) ++end;
  return end;
}

// The rest of c's run of editable positions moves one place left; a blank
// comes in before the literal that ends it.
void Field::DeleteAt(int c) {
  const int end = SegmentEnd(c);
  if (end <= c) return;  // c is a literal: there is nothing of the text to delete
  buffer_.erase(static_cast<size_t>(c), 1);
  buffer_.insert(static_cast<size_t>(end - 1), 1, kBlank);
}

// c's run of editable positions moves one place right from c; its last
// character is lost.
void Field::InsertAt(int c, char k) {
  const int end = SegmentEnd(c);
  if (end <= c) return;  // c is a literal, and a literal stays
  buffer_.erase(static_cast<size_t>(end - 1), 1);
  buffer_.insert(static_cast<size_t>(c), 1, k);
}

void Field::ActOnExtendedKey(char second) {
  switch (second) {
    case scan::kUp:
    case scan::kLeft:
      --cursor_;
      if (cursor_ == -1 && !Has('c')) {
        done_ = true;
      } else {
        direction_ = -1;
        Settle();
      }
      break;
    case scan::kDown:
    case scan::kRight:
      ++cursor_;
      if (cursor_ == length_ && !Has('c')) {
        done_ = true;
      } else {
        Settle();
      }
      break;
    case scan::kHome:
      cursor_ = 0;
      Settle();
      break;
    case scan::kEnd: {
      const size_t last = buffer_.find_last_not_of(kBlank);
      cursor_ = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
      if (cursor_ == length_) cursor_ = length_ - 1;
      direction_ = -1;
      Settle();
      break;
    }
    case scan::kPgUp:
    case scan::kPgDn:
      if (!Has('c')) done_ = true;
      break;
    case scan::kDelete:
      if (selecting_) {
        ClearToMask();
      } else {
        DeleteAt(cursor_);
      }
      Settle();
      break;
    case scan::kInsert:
      overwrite_ = !overwrite_;
      break;
    default:
      break;
  }
  // Any extended key ends the initial selection and keeps the text.
  if (selecting_) {
    EndSelection();
    Settle();
  }
}

void Field::ActOnOrdinaryKey(char code) {
  switch (code) {
    case kEnter:
    case kLineFeed:
      done_ = true;
      break;
    case kEsc:
      if (Has('e')) {
        TakeNormalColours();
        done_ = true;
      }
      break;
    case kBackspace:
      Backspace();
      break;
    default:
      Type(code);
      break;
  }
}

void Field::Backspace() {
  if (selecting_) {
    ClearToMask();
    EndSelection();
  }
  // Only an editable position before the cursor is deleted: with a literal
  // first, the cursor on the first editable position has none before it.
  bool editable_before = false;
  for (int p = 0; p < cursor_; ++p) editable_before = editable_before || !Fixed(p);
  if (editable_before) {
    --cursor_;
    direction_ = -1;
    SkipLiterals();
    DeleteAt(cursor_);
  }
  Settle();
}

void Field::Type(char code) {
  if (Has('l')) code = sluzby::AsciiLower(code);
  if (Has('u')) code = sluzby::AsciiUpper(code);
  key_ = std::string(1, code);
  const bool accepted = static_cast<uint8_t>(code) >= 32 &&
                        (allowed_.empty() || allowed_.find(code) != std::string::npos);
  if (!accepted) {
    platform::Tone();
    return;
  }
  if (selecting_) {
    ClearToMask();
    EndSelection();
  }
  if (overwrite_) {
    // Only with no editable position at all can the cursor be on a literal.
    if (!Fixed(cursor_)) buffer_[static_cast<size_t>(cursor_)] = code;
  } else {
    InsertAt(cursor_, code);
  }
  ++cursor_;
  if (cursor_ == length_ && (Has('i') || !Has('c'))) done_ = true;
  Settle();
}

std::string Field::Run(int start) {
  platform::SetTextWindow(1, platform::kTextRows);
  // Read before anything is drawn. A field below the 350 lines of the screen
  // has no pixel there; it is erased in colour 0, the cleared screen's.
  erase_colour_ = std::max<int16_t>(0, platform::ReadPixel(static_cast<int16_t>(8 * (column_ - 1)),
                                                           static_cast<int16_t>(PixelRow())));
  OverlayMask();
  overwrite_ = Has('p');
  selecting_ = Has('y');
  fg_ = selecting_ ? selected_fg_ : normal_fg_;
  bg_ = selecting_ ? selected_bg_ : normal_bg_;
  cursor_ = start - 1;
  offset_ = 0;
  Settle();

  const bool show_only = Has('s');
  while (!show_only && !done_) {
    BlinkCursor(CursorColour(), CursorStartLine(), kCursorEndLine);
    key_ = LastKey();
    if (key_.empty()) continue;
    if (IsExitKey(key_, exit_keys_)) {
      done_ = true;
    } else if (key_.size() == 2) {
      ActOnExtendedKey(key_[1]);
    } else {
      ActOnOrdinaryKey(key_[0]);
    }
  }
  Finish(show_only);
  return buffer_;
}

void Field::Finish(bool show_only) {
  if (!show_only) LastKey() = key_;
  platform::SetCursorShape(0, CursorStartLine(), kShapeEndLine);
  if (Has('r')) {
    Draw(std::string(static_cast<size_t>(requested_width_), kBlank), erase_colour_, erase_colour_);
  } else if (selecting_) {
    EndSelection();
    Settle();
  }
}

}  // namespace

std::string EditField(int16_t& row, int16_t& column, int16_t& width, const std::string& initial,
                      const int16_t& start, std::string& colours, const std::string& options,
                      const std::string& exit_keys, std::string& allowed, std::string& mask) {
  if (initial.empty() || width < 1) platform::IllegalFunctionCall();
  if (colours.size() < kColourSlots) colours.resize(kColourSlots, kBlank);
  Expand(allowed, "@N", "1234567890");
  Expand(allowed, "@L", "abcdefghijklmnopqrstuvwxyz");
  Expand(allowed, "@U", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  if (mask.size() > initial.size()) mask.resize(initial.size());
  Field field(row, column, width, initial, colours, options, exit_keys, allowed, mask);
  width = static_cast<int16_t>(field.visible_width());
  return field.Run(start);
}

}  // namespace grovl
