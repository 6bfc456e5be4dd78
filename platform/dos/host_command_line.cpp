#include "platform/dos/host_command_line.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "dos_drives.h"
#include "platform/kamenicky.h"

namespace platform::dos {
namespace {

// Appends host text in the code page; false, with the character, where the
// code page lacks one (malformed UTF-8 gives U+FFFD, which it lacks too).
bool AppendInCodePage(std::string& tail, const std::string& word, char32_t& unmapped) {
  for (char32_t ch : DecodeUtf8(word)) {
    const int code = ch == U'\uFFFD' ? -1 : UnicodeToKamenicky(ch);
    if (code < 0) {
      unmapped = ch;
      return false;
    }
    tail.push_back(static_cast<char>(code));
  }
  return true;
}

// The DOS path of host file `file`; where the drive that holds it cannot
// reach it, on a drive of its own for its directory, which `drives` and
// `config` then have.
std::optional<std::string> DosPathReaching(Drives& drives, MachineConfig& config,
                                           const std::string& file) {
  if (auto dos_path = DosPathOfHostFile(drives, file)) return dos_path;
  if (!HeldByDrive(drives, file)) return std::nullopt;  // outside the drives the user gave
  std::error_code ec;
  const std::filesystem::path directory = std::filesystem::canonical(file, ec).parent_path();
  if (ec) return std::nullopt;
  Drives widened = drives;
  if (widened.AddOwnDrive(directory.string()) == 0) return std::nullopt;
  // Its own name may still need an alias that only a listing gives.
  auto dos_path = DosPathOfHostFile(widened, file);
  if (!dos_path) return std::nullopt;
  drives = std::move(widened);
  config.own_drives.push_back(directory);
  return dos_path;
}

}  // namespace

HostCommandTail CommandTailOfHostWords(MachineConfig& config,
                                       const std::vector<std::string>& words) {
  HostCommandTail result;
  std::optional<Drives> drives;  // set up for the first word that names a file
  for (const std::string& word : words) {
    if (!result.tail.empty()) result.tail.push_back(' ');
    std::error_code ec;
    if (std::filesystem::is_regular_file(word, ec)) {
      if (!drives) drives.emplace(config);
      if (const auto dos_path = DosPathReaching(*drives, config, word)) {
        result.tail += *dos_path;
        continue;
      }
    }
    if (!AppendInCodePage(result.tail, word, result.unmapped)) {
      result.fault = TailFault::kNotInCodePage;
      return result;
    }
  }
  if (result.tail.size() > kMaxCommandTailBytes) result.fault = TailFault::kTooLong;
  return result;
}

std::optional<std::string> DosPathOnDrives(const MachineConfig& config,
                                           const std::string& host_path) {
  const Drives drives(config);
  return DosPathOfHostFile(drives, host_path);
}

}  // namespace platform::dos
