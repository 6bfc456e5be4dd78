# Turns the font files into a C++ source of byte arrays.
# Run as: cmake -DOUTPUT=file.cpp -DFONT_DIR=dir -P embed_fonts.cmake
set(fonts "Kamenic8x16=kamenic.fon" "Adapter8x16=adapter8x16.fon" "Adapter8x14=adapter8x14.fon")
set(out "// Generated from the font files at build time; do not edit.\n")
string(APPEND out "#include \"fonts/builtin_fonts.h\"\n\nnamespace fonts {\nnamespace {\n")
set(functions "")
foreach(entry IN LISTS fonts)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  file(READ "${FONT_DIR}/${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
  string(APPEND out "const unsigned char k${name}[] = {\n${bytes}};\n")
  string(APPEND functions
    "std::string_view ${name}() {\n"
    "  return {reinterpret_cast<const char*>(k${name}), sizeof k${name}};\n}\n")
endforeach()
string(APPEND out "}  // namespace\n\n${functions}\n}  // namespace fonts\n")
file(WRITE "${OUTPUT}.tmp" "${out}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
