#pragma once
// The file chooser: two framed windows over whatever the screen shows, a list
// of the subdirectories and matching files of a directory, walks into
// subdirectories, up to the parent and over to other drives.
#include <cstdint>
#include <string>

namespace grovl {

// Returns the full path of the file picked with Enter, upper case
// ("C:\PICS\PIC1.SCR"), or "" after Esc. In the caller's variables: the
// directory is brought into its normal form ("C:\PICS", a root as "C:") and
// left where the user was; trailing blanks of the mask are removed; the row is
// clamped to 1-7 and the column to 1-36; the style is padded to 8 bytes.
std::string ChooseFile(std::string& directory, std::string& mask, int16_t& window_row,
                       int16_t& window_column, std::string& style, const std::string& title);

// How often the drives have been probed in this run (once at most).
int DriveProbeCount();

}  // namespace grovl
