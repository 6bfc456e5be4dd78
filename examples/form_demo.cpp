// scrview_demo_form: a small data-entry form of three chained input fields on
// the emulated PC: a date of digits between fixed dots, a name that takes
// Czech letters in a window that scrolls under it, and a yes/no letter. When
// the form ends, what was entered in each field and the key that last left
// it are printed on standard output.
//
//   scrview_demo_form [HOST OPTIONS]
//
// The host options are those of scrview (--headless, --keys, --screenshot,
// --time, --scale, ...).
#include <array>
#include <string>
#include <utility>

#include "demo_main.h"
#include "grovl/grovl.h"
#include "platform/kamenicky.h"
#include "platform/video/video.h"

namespace {

constexpr const char* kProgramName = "scrview_demo_form";

const char* const kUsage =
    "usage: scrview_demo_form [HOST OPTIONS]\n"
    "A form of three fields: a date (digits only), a name (Czech letters too)\n"
    "and a yes/no letter (A or N). Up and Down move between the fields, Enter\n"
    "goes to the next one and on the last one ends the form, Esc ends it at\n"
    "once; Ins switches between insert and overwrite. What was entered and the\n"
    "key that last left each field are printed.\n";

constexpr int16_t kFrameFg = 14, kFrameBg = 1;
constexpr int16_t kLabelColumn = 19, kFieldColumn = 37;

struct FormField {
  const char* name;   // in the printed report
  const char* label;  // UTF-8
  int16_t row;
  int16_t width;
  std::string value;    // the field's text, its length fixed
  bool trimmed;         // reported without its trailing blanks
  std::string options;  // for EditField
  std::string allowed;
  std::string mask;
};

// Up and Down leave a field at once.
const std::string kExitKeys("\0H\0P", 4);

std::string Kamenicky(const char* utf8) { return platform::Utf8ToKamenicky(utf8); }

std::array<FormField, 3> MakeFields() {
  return {{
      // Digits between the mask's dots, which are no text of the field, so
      // Delete pulls a part's digits left and leaves blanks at its end; the
      // last digit goes on to the next field.
      {"date", "Datum:", 7, 10, "  .  .    ", false, "pe", "@N", "  .  .    "},
      // 30 characters in a window of 20.
      {"name", "Jméno:", 9, 20, std::string(30, ' '), true, "e",
       "@L@U -." + Kamenicky("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ"), ""},
      // One letter, upper-cased, selected so that a typed one replaces it; it
      // keeps the cursor, so only Up, Down, Enter and Esc leave it.
      {"yes/no", "Souhlasíte (A/N):", 11, 1, "N", true, "cuye", "AN", ""},
  }};
}

void DrawForm(const std::array<FormField, 3>& fields) {
  platform::SetGraphicsMode();
  platform::FillRectangle(0, 0, 639, 349, 8);  // grey desktop under the window
  int16_t top = 4, left = 16, bottom = 15, right = 64;
  std::string frame_options = "s", border;
  grovl::DrawFrame(top, left, bottom, right, kFrameFg, kFrameBg, frame_options, border);
  const std::string title = Kamenicky(" Přihláška ");
  grovl::DrawTextAt(title, top, (left + right) / 2 + 1 - static_cast<int>(title.size() / 2),
                    kFrameFg, kFrameBg);
  for (const FormField& field : fields) {
    grovl::DrawTextAt(Kamenicky(field.label), field.row, kLabelColumn, 15, kFrameBg);
  }
  grovl::DrawTextAt(Kamenicky("\x18\x19 pole   Enter další   Esc konec"), 13, kLabelColumn, 7,
                    kFrameBg);
}

// One visit of a field; its value is what the user left in it.
void Edit(FormField& field) {
  int16_t row = field.row, column = kFieldColumn, width = field.width;
  const int16_t start = 1;
  std::string colours;  // the default colours
  const std::string initial = field.value;
  field.value = grovl::EditField(row, column, width, initial, start, colours, field.options,
                                 kExitKeys, field.allowed, field.mask);
}

bool GoesBack(const std::string& key) {
  return key == std::string("\0H", 2) || key == std::string("\0K", 2) ||
         key == std::string("\0I", 2);
}

std::string Reported(const FormField& field) {
  if (!field.trimmed) return platform::KamenickyToUtf8(field.value);
  const size_t end = field.value.find_last_not_of(' ');
  return platform::KamenickyToUtf8(field.value.substr(0, end == std::string::npos ? 0 : end + 1));
}

void RunForm(const std::string&, std::string& report) {
  std::array<FormField, 3> fields = MakeFields();
  std::array<std::string, 3> ended_by;
  DrawForm(fields);
  // Every field drawn first, so the whole form shows from the start.
  for (FormField& field : fields) {
    std::string options = std::exchange(field.options, std::string(1, 's'));
    Edit(field);
    field.options = std::move(options);
  }
  const int count = static_cast<int>(fields.size());
  int current = 0;
  for (;;) {
    Edit(fields[static_cast<size_t>(current)]);
    const std::string key = grovl::LastKey();
    ended_by[static_cast<size_t>(current)] = key;
    const bool last = current == count - 1;
    if (key == "\x1B" || (last && (key == "\r" || key == "\n"))) break;
    current = (current + (GoesBack(key) ? count - 1 : 1)) % count;
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!report.empty()) report += '\n';
    report += std::string(fields[i].name) + ": \"" + Reported(fields[i]) + "\" " +
              (ended_by[i].empty() ? "not visited" : "left with " + examples::KeyName(ended_by[i]));
  }
}

}  // namespace

int main(int argc, char** argv) {
  return examples::DemoMain(argc, argv, kProgramName, kUsage, RunForm, examples::Tail::kNone);
}
