#pragma once
// The directory list: every subdirectory, then every file matching a mask,
// each group sorted by bytes, as 12-byte space-filled name fields followed by
// one flag byte per entry (1 directory, 0 file).
#include <string>
#include <string_view>

namespace sluzby {

inline constexpr size_t kDirListFieldBytes = 12;
inline constexpr size_t kDirListEntryBytes = 13;  // the field and its flag byte

// DirList's result read entry by entry: the name fields come first, all the
// flag bytes after them.
class DirListView {
 public:
  explicit DirListView(std::string_view list) : list_(list) {}
  size_t count() const { return list_.size() / kDirListEntryBytes; }
  // The 12-byte field of entry `index`, counted from 0.
  std::string_view name(size_t index) const {
    return list_.substr(kDirListFieldBytes * index, kDirListFieldBytes);
  }
  // The fields of `entries` entries from `first` on, one after the other.
  std::string_view names(size_t first, size_t entries) const {
    return list_.substr(kDirListFieldBytes * first, kDirListFieldBytes * entries);
  }
  bool is_directory(size_t index) const { return list_[kDirListFieldBytes * count() + index] == 1; }
  // The first file entry; count() when there is none (directories come first).
  size_t first_file() const {
    size_t index = 0;
    while (index < count() && is_directory(index)) ++index;
    return index;
  }

 private:
  std::string_view list_;
};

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
