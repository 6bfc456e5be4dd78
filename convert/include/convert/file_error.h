#pragma once
// A file that cannot be read, decoded or written, and why.
#include <stdexcept>
#include <string>

namespace convert {

class FileError : public std::runtime_error {
 public:
  FileError(std::string file, std::string reason) : FileError(file, reason, file + ": " + reason) {}
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 protected:
  FileError(std::string file, std::string reason, const std::string& message)
      : std::runtime_error(message), file_(std::move(file)), reason_(std::move(reason)) {}

 private:
  std::string file_;
  std::string reason_;
};

// Writing failed: what() is "cannot write FILE: REASON".
class WriteError : public FileError {
 public:
  WriteError(std::string file, std::string reason)
      : FileError(file, reason, "cannot write " + file + ": " + reason) {}
};

}  // namespace convert
