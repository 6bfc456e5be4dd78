# What the WebAssembly build of scrview for the page in web/ needs besides
# the project's own folders: zlib compiled from its Debian source
# (SCRVIEW_ZLIB_SOURCE, which scripts/web.sh unpacks), the resampler's
# header, and exceptions.
set(SCRVIEW_ZLIB_SOURCE "" CACHE PATH "zlib's source tree, to be compiled for the browser")
if(NOT EXISTS "${SCRVIEW_ZLIB_SOURCE}/deflate.c")
  message(FATAL_ERROR "SCRVIEW_ZLIB_SOURCE must name zlib's source tree (scripts/web.sh fetches it)")
endif()
enable_language(C)
set(ENV{PKG_CONFIG_LIBDIR} "/nonexistent")

add_library(scrview_zlib STATIC
  ${SCRVIEW_ZLIB_SOURCE}/adler32.c
  ${SCRVIEW_ZLIB_SOURCE}/compress.c
  ${SCRVIEW_ZLIB_SOURCE}/crc32.c
  ${SCRVIEW_ZLIB_SOURCE}/deflate.c
  ${SCRVIEW_ZLIB_SOURCE}/inffast.c
  ${SCRVIEW_ZLIB_SOURCE}/inflate.c
  ${SCRVIEW_ZLIB_SOURCE}/inftrees.c
  ${SCRVIEW_ZLIB_SOURCE}/trees.c
  ${SCRVIEW_ZLIB_SOURCE}/uncompr.c
  ${SCRVIEW_ZLIB_SOURCE}/zutil.c
)
# zlib's own code, with its own warnings: none of ours.
target_compile_options(scrview_zlib PRIVATE -w)
target_compile_definitions(scrview_zlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
target_include_directories(scrview_zlib SYSTEM PUBLIC ${SCRVIEW_ZLIB_SOURCE})
add_library(ZLIB::ZLIB ALIAS scrview_zlib)

# The header-only resampler of Debian's libstb-dev, without the rest of the
# host's headers.
set(stb_include ${PROJECT_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${stb_include})
file(CREATE_LINK /usr/include/stb ${stb_include}/stb SYMBOLIC)
include_directories(SYSTEM ${stb_include})

# The project ends programs by throwing: exceptions on in every object.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# -O2 rather than -O3: the download stays within 300 KB gzipped, where -O3's
# inlining passed it, and the emulated PC runs as fast all the same.
foreach(language C CXX)
  string(REPLACE "-O3" "-O2" CMAKE_${language}_FLAGS_RELEASE "${CMAKE_${language}_FLAGS_RELEASE}")
endforeach()
