# The decoders' libraries that scrconv opens only when it meets a file of
# their format (convert/decoder_libraries.h): their sonames, for dlopen, and
# their Debian packages, named after the sonames, for the package's
# dependencies, which dpkg-shlibdeps cannot see.
set(SCRVIEW_OPENED_PACKAGES)
function(scrview_opened_library variable name)
  find_library(SCRVIEW_${variable}_FILE NAMES ${name} REQUIRED)
  get_filename_component(real "${SCRVIEW_${variable}_FILE}" REALPATH)
  string(REGEX REPLACE "^.*/(lib[^/]+\\.so\\.[0-9]+)[^/]*$" "\\1" soname "${real}")
  string(REGEX REPLACE "^lib(.+)\\.so\\.([0-9]+)$" "lib\\1\\2" package "${soname}")
  set(SCRVIEW_${variable}_SONAME "${soname}" PARENT_SCOPE)
  set(SCRVIEW_OPENED_PACKAGES ${SCRVIEW_OPENED_PACKAGES} ${package} PARENT_SCOPE)
endfunction()
scrview_opened_library(SPNG spng)
scrview_opened_library(GIF gif)
scrview_opened_library(WEBP webp)
scrview_opened_library(WEBPDEMUX webpdemux)
scrview_opened_library(TIFF tiff)
