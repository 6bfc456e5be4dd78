#pragma once
// The directory list: every subdirectory, then every file matching a mask,
// each group sorted by bytes, as 12-byte space-filled name fields followed by
// one flag byte per entry (1 directory, 0 file).
#include <string>

namespace sluzby {

inline constexpr size_t kDirListFieldBytes = 12;
inline constexpr size_t kDirListEntryBytes = 13;  // the field and its flag byte

// Lists `path` (".", "C:\", "C:\PICS", "A:" and the like). Both arguments are
// normalised in the caller's variables: an empty mask becomes "*.*"; a path
// that neither ends with "\" nor is a bare drive ("C:") gets a "\" appended.
// Directory names keep DOS's case, file names are lower-cased over the code
// page (the Czech capitals as well as A-Z, as DOS upper-cases over it);
// "." and ".." never appear. A search specification (path with "*.*" or with
// the mask) longer than 64 characters gives no entries for its group rather
// than a shortened specification that could list another directory.
std::string DirList(std::string& path, std::string& mask);

}  // namespace sluzby
