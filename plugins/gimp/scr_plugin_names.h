#pragma once
// The names by which GIMP knows the plug-in and its procedures.

namespace scr_gimp {

inline constexpr const char* kPlugInBinary = "file-ega-scr";
inline constexpr const char* kOpenProcedure = "file-ega-scr-load";
inline constexpr const char* kExportProcedure = "file-ega-scr-save";
inline constexpr const char* kMimeType = "image/x-ega-scr";
inline constexpr const char* kExtensions = "scr";

}  // namespace scr_gimp
