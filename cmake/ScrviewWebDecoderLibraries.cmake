# The decoders' libraries of the browser build, compiled to WebAssembly from
# the Debian source packages of the versions that the desktop opens
# (scripts/web.sh unpacks them, Debian's patches applied): libjpeg-turbo,
# libspng, giflib, libwebp with its demux, libtiff, and the zlib of libspng
# and libtiff. Each is configured as Debian configures it, less the SIMD
# code that WebAssembly has not and the compression libraries that the page
# does not compile. They take the desktop's target names, so that the
# convert library links them by the names it knows. Each library is set up
# in a function of its own, so that its configuration's names stay there.
foreach(check JPEG:jdapimin.c SPNG:spng/spng.c GIF:dgif_lib.c WEBP:src/dec/webp_dec.c
              TIFF:libtiff/tif_open.c ZLIB:inflate.c)
  string(REPLACE ":" ";" check "${check}")
  list(GET check 0 library)
  list(GET check 1 file)
  set(SCRVIEW_${library}_SOURCE "" CACHE PATH
    "${library}'s source tree, to be compiled for the browser")
  if(NOT EXISTS "${SCRVIEW_${library}_SOURCE}/${file}")
    message(FATAL_ERROR
      "SCRVIEW_${library}_SOURCE must name the library's source tree (scripts/web.sh fetches it)")
  endif()
endforeach()
set(decoder_config ${PROJECT_BINARY_DIR}/decoder-config)

# zlib, as its configure script sets it up on Debian.
function(scrview_web_zlib source)
  set(sources adler32.c compress.c crc32.c deflate.c infback.c inffast.c inflate.c inftrees.c
    trees.c uncompr.c zutil.c)
  list(TRANSFORM sources PREPEND ${source}/)
  add_library(scrview_zlib STATIC ${sources})
  target_compile_definitions(scrview_zlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
  target_include_directories(scrview_zlib SYSTEM PUBLIC ${source})
endfunction()
scrview_web_zlib(${SCRVIEW_ZLIB_SOURCE})
add_library(ZLIB::ZLIB ALIAS scrview_zlib)

# libjpeg-turbo with libjpeg 6b's interface, arithmetic coding and the
# memory source and destination, as libjpeg62-turbo is built; the SIMD
# extensions off.
function(scrview_web_jpeg source config)
  file(STRINGS ${source}/CMakeLists.txt version_line REGEX "^set\\(VERSION [0-9.]+\\)")
  string(REGEX REPLACE ".*VERSION ([0-9.]+).*" "\\1" VERSION "${version_line}")
  file(STRINGS ${source}/CMakeLists.txt year_line REGEX "^set\\(COPYRIGHT_YEAR ")
  string(REGEX REPLACE ".*\"(.*)\".*" "\\1" COPYRIGHT_YEAR "${year_line}")
  string(REPLACE "." ";" parts "${VERSION}")
  list(GET parts 0 major)
  list(GET parts 1 minor)
  list(GET parts 2 revision)
  math(EXPR LIBJPEG_TURBO_VERSION_NUMBER "${major} * 1000000 + ${minor} * 1000 + ${revision}")
  set(JPEG_LIB_VERSION 62)
  set(C_ARITH_CODING_SUPPORTED 1)
  set(D_ARITH_CODING_SUPPORTED 1)
  set(MEM_SRCDST_SUPPORTED 1)
  set(BITS_IN_JSAMPLE 8)
  set(BUILD "scrview")
  set(INLINE "__inline__ __attribute__((always_inline))")
  set(THREAD_LOCAL "__thread")
  set(CMAKE_PROJECT_NAME libjpeg-turbo)
  set(SIZE_T 4)
  set(HAVE_BUILTIN_CTZL 1)  # unsigned long is as wide as size_t
  foreach(header jconfig.h jconfigint.h jversion.h)
    configure_file(${source}/${header}.in ${config}/${header})
  endforeach()
  set(sources jcapimin.c jcapistd.c jccoefct.c jccolor.c jcdctmgr.c jchuff.c jcicc.c jcinit.c
    jcmainct.c jcmarker.c jcmaster.c jcomapi.c jcparam.c jcphuff.c jcprepct.c jcsample.c jctrans.c
    jdapimin.c jdapistd.c jdatadst.c jdatasrc.c jdcoefct.c jdcolor.c jddctmgr.c jdhuff.c jdicc.c
    jdinput.c jdmainct.c jdmarker.c jdmaster.c jdmerge.c jdphuff.c jdpostct.c jdsample.c jdtrans.c
    jerror.c jfdctflt.c jfdctfst.c jfdctint.c jidctflt.c jidctfst.c jidctint.c jidctred.c jquant1.c
    jquant2.c jutils.c jmemmgr.c jmemnobs.c jaricom.c jcarith.c jdarith.c jsimd_none.c)
  list(TRANSFORM sources PREPEND ${source}/)
  add_library(scrview_jpeg STATIC ${sources})
  target_include_directories(scrview_jpeg SYSTEM PUBLIC ${config} ${source})
endfunction()
scrview_web_jpeg(${SCRVIEW_JPEG_SOURCE} ${decoder_config}/jpeg)
add_library(JPEG::JPEG ALIAS scrview_jpeg)

# libspng, as Debian builds it: without its own SIMD code.
function(scrview_web_spng source)
  add_library(scrview_spng STATIC ${source}/spng/spng.c)
  target_compile_definitions(scrview_spng PUBLIC SPNG_STATIC PRIVATE SPNG_DISABLE_OPT)
  target_include_directories(scrview_spng SYSTEM PUBLIC ${source}/spng)
  target_link_libraries(scrview_spng PRIVATE ZLIB::ZLIB)
endfunction()
scrview_web_spng(${SCRVIEW_SPNG_SOURCE})
add_library(PkgConfig::SPNG ALIAS scrview_spng)

# giflib: the library's sources of its Makefile.
function(scrview_web_gif source)
  set(sources dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c
    openbsd-reallocarray.c quantize.c)
  list(TRANSFORM sources PREPEND ${source}/)
  add_library(scrview_gif STATIC ${sources})
  target_include_directories(scrview_gif SYSTEM PUBLIC ${source})
endfunction()
scrview_web_gif(${SCRVIEW_GIF_SOURCE})
add_library(GIF::GIF ALIAS scrview_gif)

# libwebp's decoder with its demux (libwebp and libwebpdemux), without
# threads: the page decodes in a worker of its own.
function(scrview_web_webp source)
  file(GLOB sources ${source}/src/dec/*.c ${source}/src/dsp/*.c ${source}/src/utils/*.c
    ${source}/src/demux/*.c)
  list(FILTER sources EXCLUDE REGEX "/(enc|cost|lossless_enc|ssim)[^/]*\\.c$")
  add_library(scrview_webp STATIC ${sources})
  target_include_directories(scrview_webp SYSTEM PUBLIC ${source}/src PRIVATE ${source})
endfunction()
scrview_web_webp(${SCRVIEW_WEBP_SOURCE})
add_library(PkgConfig::WEBP ALIAS scrview_webp)

# libtiff with its own codecs and those of the libraries above (Deflate and
# Pixar's log through zlib, JPEG and old JPEG through libjpeg), as Debian
# configures them; the codecs of the compression libraries that the page
# does not compile (LZMA, Zstandard, JBIG, LERC, WebP) are off, and a file
# of one of them is refused as of a compression that libtiff does not know.
function(scrview_web_tiff source config)
  file(STRINGS ${source}/configure.ac init_line REGEX "^AC_INIT\\(")
  string(REGEX REPLACE "^AC_INIT\\(\\[([^]]*)\\],\\[([^]]*)\\],\\[([^]]*)\\],\\[([^]]*)\\].*"
    "\\1;\\2;\\3;\\4" init "${init_line}")
  list(GET init 0 PACKAGE_NAME)
  list(GET init 1 PACKAGE_VERSION)
  list(GET init 2 PACKAGE_BUGREPORT)
  list(GET init 3 PACKAGE_TARNAME)
  set(PACKAGE_STRING "${PACKAGE_NAME} ${PACKAGE_VERSION}")
  set(PACKAGE_URL "")
  foreach(bits 8 16 32 64)
    set(TIFF_INT${bits}_T int${bits}_t)
    set(TIFF_UINT${bits}_T uint${bits}_t)
  endforeach()
  set(TIFF_SSIZE_T int32_t)
  set(SIZEOF_SIZE_T 4)
  set(HAVE_IEEEFP 1)
  set(HOST_FILLORDER FILLORDER_LSB2MSB)
  set(HOST_BIG_ENDIAN 0)
  foreach(codec CCITT JPEG LOGLUV LZW NEXT OJPEG PACKBITS PIXARLOG THUNDER ZIP MDI SUBIFD)
    set(${codec}_SUPPORT 1)
  endforeach()
  set(STRIPCHOP_DEFAULT 1)
  set(STRIP_SIZE_DEFAULT 8192)
  set(TIFF_MAX_DIR_COUNT 1048576)
  set(DEFAULT_EXTRASAMPLE_AS_ALPHA 1)
  set(CHECK_JPEG_YCBCR_SUBSAMPLING 1)
  foreach(header ASSERT_H FCNTL_H FSEEKO MMAP STRINGS_H SYS_TYPES_H UNISTD_H)
    set(HAVE_${header} 1)
  endforeach()
  configure_file(${source}/libtiff/tiffconf.h.cmake.in ${config}/tiffconf.h)
  configure_file(${source}/libtiff/tif_config.h.cmake.in ${config}/tif_config.h)
  file(GLOB sources ${source}/libtiff/tif_*.c)
  list(FILTER sources EXCLUDE REGEX "/tif_(win32|jpeg_12)\\.c$")
  add_library(scrview_tiff STATIC ${sources})
  target_include_directories(scrview_tiff SYSTEM PUBLIC ${config} ${source}/libtiff)
  target_link_libraries(scrview_tiff PRIVATE ZLIB::ZLIB JPEG::JPEG)
endfunction()
scrview_web_tiff(${SCRVIEW_TIFF_SOURCE} ${decoder_config}/tiff)
add_library(TIFF::TIFF ALIAS scrview_tiff)

# Their own code, with their own warnings: none of ours.
foreach(library zlib jpeg spng gif webp tiff)
  target_compile_options(scrview_${library} PRIVATE -w)
endforeach()
