#pragma once
// Drives and current directories: the current directory of a drive as a full
// path, the drives present, whether a file exists and whether a floppy
// drive holds a readable disk.
#include <cstdint>
#include <string>

namespace sluzby {

// The current directory of `drive` ("C:", either case; "" for the current
// drive) as a full path: C:\ at the root, C:\PICS\OLD below it. The argument
// is upper-cased (A-Z only) in the caller's variable. A drive that DOS
// rejects gives the designator and "\" alone.
std::string CurrentDir(std::string& drive);

// The designators of the drives present, floppy drives first, then C: to Z:,
// with no separator ("A:C:D:"). The two numbers have no influence.
std::string DriveList(const float& a, const float& b);

// -1 when at least one file (normal, read-only, hidden or system; not a
// directory) matches `name`, which may hold a path and wildcards; 0 otherwise,
// also for a name longer than 64 characters.
int16_t FileExists(const std::string& name);

// -1 when the drive counts as ready, 0 otherwise. C: and later letters are
// ready without a check; A: and B: are verified through the disk BIOS (a
// changed disk counts as ready). A letter that maps to no BIOS unit (A: while
// the only floppy drive stands for B:, or a character before A) is not ready.
// An empty designator is refused ("Illegal function call").
int16_t DriveReady(const std::string& drive);

}  // namespace sluzby
