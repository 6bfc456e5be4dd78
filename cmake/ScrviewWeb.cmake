# What the WebAssembly build of scrview for the page in web/ needs besides
# the project's own folders: libdeflate's compressor and the decoders'
# libraries compiled from their Debian sources (SCRVIEW_DEFLATE_SOURCE and
# the others of ScrviewWebDecoderLibraries.cmake, which scripts/web.sh
# unpacks into the build directory), the resampler's header, and exceptions.
set(SCRVIEW_DEFLATE_SOURCE ${PROJECT_BINARY_DIR}/libdeflate-src CACHE PATH
  "libdeflate's source tree, to be compiled for the browser")
if(NOT EXISTS "${SCRVIEW_DEFLATE_SOURCE}/lib/deflate_compress.c")
  message(FATAL_ERROR
    "SCRVIEW_DEFLATE_SOURCE must name libdeflate's source tree (scripts/web.sh fetches it)")
endif()
enable_language(C)
set(ENV{PKG_CONFIG_LIBDIR} "/nonexistent")

# The page writes PNG files and reads none: the compressor, the zlib wrapper
# and the checksums.
add_library(scrview_libdeflate STATIC
  ${SCRVIEW_DEFLATE_SOURCE}/lib/adler32.c
  ${SCRVIEW_DEFLATE_SOURCE}/lib/crc32.c
  ${SCRVIEW_DEFLATE_SOURCE}/lib/deflate_compress.c
  ${SCRVIEW_DEFLATE_SOURCE}/lib/utils.c
  ${SCRVIEW_DEFLATE_SOURCE}/lib/zlib_compress.c
)
# libdeflate's own code, with its own warnings: none of ours.
target_compile_options(scrview_libdeflate PRIVATE -w)
target_include_directories(scrview_libdeflate SYSTEM PUBLIC ${SCRVIEW_DEFLATE_SOURCE})
add_library(PkgConfig::DEFLATE ALIAS scrview_libdeflate)

include(${CMAKE_CURRENT_LIST_DIR}/ScrviewWebDecoderLibraries.cmake)

# The header-only resampler of Debian's libstb-dev, without the rest of the
# host's headers, for the convert library.
set(stb_include ${PROJECT_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${stb_include})
file(CREATE_LINK /usr/include/stb ${stb_include}/stb SYMBOLIC)
add_library(scrview_stb INTERFACE)
target_include_directories(scrview_stb SYSTEM INTERFACE ${stb_include})

# The project ends programs by throwing: exceptions on in every object.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# -O2 rather than -O3: the download stays within 300 KB gzipped, where -O3's
# inlining passed it, and the emulated PC runs as fast all the same.
foreach(language C CXX)
  string(REPLACE "-O3" "-O2" CMAKE_${language}_FLAGS_RELEASE "${CMAKE_${language}_FLAGS_RELEASE}")
endforeach()
