// scrview_demo_exec: a calculator for the 8086. It carries out one
// instruction of the instruction executor on two operands and shows the
// result and the flags SF ZF AF PF CF, on the screen and on standard output:
//
//   scrview_demo_exec [HOST OPTIONS] [MNEMONIC OP1 OP2]
//   scrview_demo_exec add 7FFF 1    ->    8000  flags 9600: S . A P .
//
// The operands are hexadecimal. Without arguments the demo asks for the
// mnemonic and the operands at the keyboard (or from a headless key script),
// one instruction after the other, the processor's flags carried from each to
// the next; Esc ends. Host options as for scrview.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "demo_main.h"
#include "platform/bios.h"
#include "platform/errors.h"
#include "platform/kamenicky.h"
#include "platform/video/text_output.h"
#include "platform/video/video.h"
#include "sluzby/exec_instruction.h"

namespace {

constexpr const char* kProgramName = "scrview_demo_exec";
constexpr int kStatusUsage = 2;
constexpr uint32_t kTextBuffer = 0xB8000;

const char* const kUsage =
    "usage: scrview_demo_exec [HOST OPTIONS] [MNEMONIC OP1 OP2]\n"
    "Carries out one 8086 instruction (add adc sub sbb cmp and or xor tst rol ror\n"
    "rcl rcr shl sal shr sar not neg mul imu div idi inc dec aaa daa aas das aam\n"
    "aad cbw cwd) on two hexadecimal operands and prints the result and the flags\n"
    "SF ZF AF PF CF. Without arguments it asks at the keyboard; Esc ends.\n";

// Up to four hex digits; nullopt for anything else.
std::optional<int16_t> ParseHex(const std::string& text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// "8000  flags 9600: S . A P ."
std::string Describe(int16_t result, int16_t flags) {
  char text[40];
  const auto f = static_cast<uint16_t>(flags);
  const auto mark = [&](int bit, char letter) { return (f >> bit & 1) != 0 ? letter : '.'; };
  std::snprintf(text, sizeof text, "%04X  flags %04X: %c %c %c %c %c",
                static_cast<uint16_t>(result), f, mark(15, 'S'), mark(14, 'Z'), mark(12, 'A'),
                mark(10, 'P'), mark(8, 'C'));
  return text;
}

// A row of the text screen, without its trailing blanks, as host text.
std::string ScreenRow(int16_t row) {
  std::string bytes;
  for (int column = 0; column < platform::kTextColumns; ++column) {
    bytes.push_back(static_cast<char>(platform::Peek(platform::FarPtr{
        static_cast<uint16_t>(kTextBuffer >> 4),
        static_cast<uint16_t>(((row - 1) * platform::kTextColumns + column) * 2)})));
  }
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return platform::KamenickyToUtf8(bytes);
}

// Carries out one instruction and reports it on the screen and on standard
// output; an unknown name gets the executor's own message, which is echoed.
void Calculate(const std::string& mnemonic, int16_t op1, int16_t op2) {
  int16_t result = 0, flags = 0;
  const int16_t row = platform::TextRow(), column = platform::TextColumn();
  sluzby::ExecInstruction(op1, op2, result, flags, mnemonic);
  if (platform::TextRow() != row || platform::TextColumn() != column) {
    std::cout << ScreenRow(static_cast<int16_t>(platform::TextRow() - 1)) << std::endl;
    return;
  }
  const std::string line = Describe(result, flags);
  platform::Print(line, platform::LineEnd::kNewLine);
  std::cout << line << std::endl;
}

// A line typed at the keyboard after `prompt`; nullopt when Esc ends it.
std::optional<std::string> ReadLine(const std::string& prompt) {
  platform::Print(platform::Utf8ToKamenicky(prompt), platform::LineEnd::kStay);
  std::string text;
  for (;;) {
    const std::string key = platform::PollKey();
    if (key.empty()) continue;
    if (key == "\x1B") return std::nullopt;
    if (key == "\r") {
      platform::Print("", platform::LineEnd::kNewLine);
      return text;
    }
    if (key == "\b") {
      if (text.empty()) continue;
      text.pop_back();
      const int16_t row = platform::TextRow(), column = platform::TextColumn();
      platform::SetTextPosition(row, static_cast<int16_t>(column - 1));
      platform::Print(" ", platform::LineEnd::kStay);
      platform::SetTextPosition(row, static_cast<int16_t>(column - 1));
      continue;
    }
    if (key.size() == 1 && static_cast<uint8_t>(key[0]) >= 0x20 && text.size() < 20) {
      text += key;
      platform::Print(key, platform::LineEnd::kStay);
    }
  }
}

// Why an operand is asked for again.
const char* const kBadOperand = "Operand je 1 až 4 šestnáctkové číslice.";

// A line of the demo's own (UTF-8) on the screen and on standard output.
void Say(const std::string& utf8) {
  platform::Print(platform::Utf8ToKamenicky(utf8), platform::LineEnd::kNewLine);
  std::cout << utf8 << std::endl;
}

void AskAndCalculate() {
  platform::Print(platform::Utf8ToKamenicky("Kalkulačka 8086 (Esc: konec)"),
                  platform::LineEnd::kNewLine);
  for (;;) {
    const auto mnemonic = ReadLine("Instrukce: ");
    if (!mnemonic) return;
    std::optional<int16_t> operands[2];
    for (int i = 0; i < 2; ++i) {
      while (!operands[i]) {
        const auto text = ReadLine(i == 0 ? "op1 (hex): " : "op2 (hex): ");
        if (!text) return;
        operands[i] = ParseHex(*text);
        if (!operands[i]) Say(kBadOperand);
      }
    }
    Calculate(*mnemonic, *operands[0], *operands[1]);
  }
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
    const size_t end = text.find(' ', at);
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The command tail: a mnemonic and two operands, or nothing (ask at the keyboard).
void RunDemo(const std::string& command_tail) {
  const std::vector<std::string> words = Words(command_tail);
  std::optional<int16_t> op1, op2;
  if (!words.empty()) {
    if (words.size() != 3) {
      throw platform::ProgramEnd{kStatusUsage, "give a mnemonic and two hex operands"};
    }
    op1 = ParseHex(words[1]);
    op2 = ParseHex(words[2]);
    if (!op1 || !op2) throw platform::ProgramEnd{kStatusUsage, "operands are 1 to 4 hex digits"};
  }
  platform::SetTextMode();
  if (words.empty()) {
    AskAndCalculate();
  } else {
    Calculate(words[0], *op1, *op2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return examples::DemoMain(
      argc, argv, kProgramName, kUsage,
      [](const std::string& command_tail, std::string&) { RunDemo(command_tail); });
}
