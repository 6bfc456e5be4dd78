# The Debian package, made by CPack from the install rules:
#   cpack -G DEB  ->  scrview_VERSION_ARCH.deb
# scripts/package.sh configures a build for the prefix /usr and runs it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scrview)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the scrview authors")
set(CPACK_PACKAGE_CONTACT "the scrview authors <scrview@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer of EGA screen pictures (SCR files)")
# Wrapped by hand: the control file keeps the lines as they are.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "scrview shows SCR pictures, one screen of the EGA 640 x 350 16-colour\n"
  "mode, as a DOS PC with an EGA or VGA display showed them: one picture,\n"
  "a slide show of a directory, or a file chooser with Czech texts. The\n"
  "pictures are shown on a small emulated PC, in a window or headless.\n"
  "scrconv turns SCR pictures into PNG files and back, and makes the\n"
  "thumbnails that file managers show.\n"
  "The package also holds the static libraries scrfile, grovl and sluzby\n"
  "with their headers and a CMake package, for programs of your own.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries that the programs and the window module need, as
# dpkg-shlibdeps finds them, and the decoders' libraries that scrconv opens
# only for a file of their format.
include(${CMAKE_CURRENT_LIST_DIR}/ScrviewDecoderLibraries.cmake)
list(JOIN SCRVIEW_OPENED_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Programs of one's own built against the libraries need these as well.
set(suggests ${SCRVIEW_DEBIAN_DEV_PACKAGES})
list(TRANSFORM suggests REPLACE "^[^=]*=" "")
list(JOIN suggests ", " CPACK_DEBIAN_PACKAGE_SUGGESTS)
unset(suggests)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_THREADS 0)
# The plugins go into packages of their own.
include(${CMAKE_CURRENT_LIST_DIR}/ScrviewPluginPackages.cmake)
include(CPack)
