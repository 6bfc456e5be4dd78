#pragma once
// How the emulated PC ends a program: a DOS-style runtime error carrying its
// message, or a regular end with an exit status. Both are exceptions so that
// they unwind to main(), which restores the display and reports.
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

namespace msg {
inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kPathNotFound = "Path not found";
inline constexpr const char* kBadFileName = "Bad file name";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kPermissionDenied = "Permission denied";
inline constexpr const char* kDiskNotReady = "Disk not ready";
inline constexpr const char* kDeviceUnavailable = "Device unavailable";
inline constexpr const char* kDiskMediaError = "Disk-media error";
inline constexpr const char* kDeviceIoError = "Device I/O error";
inline constexpr const char* kDivisionByZero = "Division by zero";
inline constexpr const char* kBadFileNumber = "Bad file number";
inline constexpr const char* kFileAlreadyOpen = "File already open";
}  // namespace msg

// A runtime error of the system: the program ends with "scrview: MESSAGE", status 1.
// `detail`, when given, is a second line for whoever debugs the fault.
class RuntimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  RuntimeError(const char* message, std::string detail)
      : std::runtime_error(message), detail_(std::move(detail)) {}
  const std::string& detail() const { return detail_; }

 private:
  std::string detail_;
};

// A regular end of the program (or one forced by the host: window closed,
// script used up). `message` is printed on standard error when not empty.
struct ProgramEnd {
  int status = 0;
  std::string message;
};

[[noreturn]] void Fail(const char* message);
[[noreturn]] inline void IllegalFunctionCall() { Fail(msg::kIllegalFunctionCall); }

}  // namespace platform
