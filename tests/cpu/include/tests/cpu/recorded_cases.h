#pragma once
// The register-operand cases recorded on a real 8086 (tests/data/x86), and a
// runner that carries one out on the emulated processor.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace scrview_test {

struct RecordedCase {
  std::string line;      // as it stands in the file, for messages
  std::string mnemonic;  // "add", ..., "aam" and "aad" with their base apart
  uint8_t code[2] = {};  // the two code bytes
  uint16_t op1 = 0, op2 = 0, flags_in = 0, result = 0, flags_out = 0, defined = 0;
  bool divide_error = false;
};

// Every case of the file, with the code bytes of its mnemonic.
std::vector<RecordedCase> LoadRecordedCases(const std::string& path);

struct CaseOutcome {
  uint16_t ax = 0;
  uint16_t flags = 0;  // FLAGS after the instruction, or at the divide error
  bool divide_error = false;
};

// AX = op1, CX = op2, FLAGS = flags_in; runs the two code bytes on the
// processor of `machine`, which must be booted.
CaseOutcome RunCase(platform::Machine& machine, const RecordedCase& c);

}  // namespace scrview_test
