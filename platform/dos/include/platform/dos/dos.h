#pragma once
// DOS over host directories: the file layer of the language runtime
// (file numbers, binary open, read, write at an offset, length, close) and
// the command tail. Names are DOS paths ("C:\PICS\PIC1.SCR", "pic1.scr",
// "..\x.scr"), resolved against the host drives as DOS would. Failures end the
// program with the DOS-style message (RuntimeError).
#include <cstdint>
#include <string>

namespace platform {

// The bytes that follow the program name on the command line.
std::string CommandTail();

// A file number 1-255 not in use.
int16_t FreeFile();
// Binary, read access. A missing file is "File not found"; nothing is created.
void OpenForRead(const std::string& name, int16_t file_number);
// Binary, read and write access. A missing file is created; an existing one
// keeps its contents and length.
void OpenForReadWrite(const std::string& name, int16_t file_number);
// Up to `count` bytes from the file position, fewer (or none) at the end.
std::string ReadBytes(int16_t file_number, int32_t count);
// Writes at byte offset `offset` (0 = first byte); the file grows as needed.
void WriteAt(int16_t file_number, int32_t offset, const std::string& bytes);
int32_t FileLength(int16_t file_number);
void Close(int16_t file_number);
void CloseAll();

// Tells the host that the picture on the screen was read from open file
// `file_number`: the host learns that file's host path.
void TellScreenFile(int16_t file_number);

// What the searches of a SharedListingScope read of the entries they find.
enum class ListingUse {
  kWhole,  // everything DOS tells: attributes, size, time and date
  // Names, the directory bit and the hidden bit of dotfiles only, taken from
  // the directory where it tells a file from a directory; size, time, date
  // and the read-only bit are then 0. Entries the directory does not tell
  // (links, file systems that keep no types) are looked at as always.
  kNamesAndKinds,
};

// While one lives, the DOS searches of the machine that list the same
// directory share one reading of it on the host and one look at each of its
// entries, as the searches of one listing made of several passes may. A
// search started after the last one ends reads the host afresh.
class SharedListingScope {
 public:
  explicit SharedListingScope(ListingUse use = ListingUse::kWhole);
  ~SharedListingScope();
  SharedListingScope(const SharedListingScope&) = delete;
  SharedListingScope& operator=(const SharedListingScope&) = delete;

 private:
  ListingUse use_;
};

}  // namespace platform
