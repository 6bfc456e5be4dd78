# The desktop plugins in Debian packages of their own, as Debian ships image
# loaders and image-format plugins, so that scrview itself needs neither
# gdk-pixbuf nor Qt:
#   scrview-pixbuf-loader      the gdk-pixbuf loader (component pixbuf_loader),
#                              where gdk-pixbuf's development files are there
#   scrview-qt5-imageformat    the Qt 5 image-format plugin (component qt5_imageformat),
#                              where Qt 5's are
#   scrview-gimp-plugin        the GIMP plug-in (component gimp_plugin, ScrviewGimpPackage.cmake)
#   scrview-kio-thumbnailer    the KIO thumbnail plugin (component kio_thumbnailer),
#                              where KF5's KIO is there to build it
# Everything else is the component of the install rules without one, the
# package scrview. Included by ScrviewPackage.cmake before CPack.

# Every package has its own copyright file and changelog, as Debian asks.
function(scrview_install_package_documents component package)
  install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()

if(NOT SCRVIEW_BUILD_PLUGINS)
  return()
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
# Named here: the plugins' install rules are made after CPack is included.
set(CPACK_COMPONENTS_ALL Unspecified)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME scrview)
set(_scrview_plugin_packages "")
# A plug-in's component packaged as its own .deb, which scrview suggests.
macro(_scrview_plugin_package component package)
  list(APPEND CPACK_COMPONENTS_ALL ${component})
  string(TOUPPER ${component} _scrview_component)
  set(CPACK_DEBIAN_${_scrview_component}_PACKAGE_NAME ${package})
  list(APPEND _scrview_plugin_packages ${package})
  unset(_scrview_component)
endmacro()
# The gdk-pixbuf loader and the Qt plugin, each with its tests and
# benchmarks, where its toolkit is; without it, it is skipped with a
# one-line warning (plugins/CMakeLists.txt builds what is found here).
pkg_check_modules(GDK_PIXBUF QUIET IMPORTED_TARGET GLOBAL gdk-pixbuf-2.0)
set(SCRVIEW_PIXBUF_LOADER "${GDK_PIXBUF_FOUND}" CACHE INTERNAL "Whether the gdk-pixbuf loader is built")
if(GDK_PIXBUF_FOUND)
  _scrview_plugin_package(pixbuf_loader scrview-pixbuf-loader)
else()
  message(NOTICE "Warning: libgdk-pixbuf-2.0-dev is missing, so the gdk-pixbuf loader is "
    "skipped (scripts/install-deps.sh installs it)")
endif()
find_package(Qt5 QUIET COMPONENTS Gui)
set(SCRVIEW_QT_PLUGIN "${Qt5_FOUND}" CACHE INTERNAL "Whether the Qt image-format plugin is built")
if(Qt5_FOUND)
  _scrview_plugin_package(qt5_imageformat scrview-qt5-imageformat)
else()
  message(NOTICE "Warning: qtbase5-dev is missing, so the Qt image-format plugin is skipped "
    "(scripts/install-deps.sh installs it)")
endif()
# KDE's thumbnailer only where KF5's KIO is found (plugins/CMakeLists.txt
# looks again, as it is included later).
find_package(KF5KIO 5.100 QUIET)
if(KF5KIO_FOUND)
  _scrview_plugin_package(kio_thumbnailer scrview-kio-thumbnailer)
  string(CONCAT CPACK_DEBIAN_KIO_THUMBNAILER_DESCRIPTION
    "SCR picture thumbnails for KDE (KIO thumbnail plugin)\n"
    "A KIO thumbnail plugin for SCR pictures, one screen of the EGA\n"
    "640 x 350 16-colour mode: KDE's file manager Dolphin and KDE's file\n"
    "dialogs show their thumbnails as a 4:3 monitor showed them.")
  # KIO knows SCR pictures by their MIME type, which scrview installs.
  set(CPACK_DEBIAN_KIO_THUMBNAILER_PACKAGE_DEPENDS "scrview (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_KIO_THUMBNAILER_PACKAGE_SUGGESTS "dolphin")
endif()

# Each description's first line is its summary.
string(CONCAT CPACK_DEBIAN_UNSPECIFIED_DESCRIPTION
  "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n" "${CPACK_PACKAGE_DESCRIPTION}")
string(CONCAT CPACK_DEBIAN_PIXBUF_LOADER_DESCRIPTION
  "SCR pictures for GTK programs (gdk-pixbuf loader)\n"
  "A gdk-pixbuf loader for SCR pictures, one screen of the EGA 640 x 350\n"
  "16-colour mode: GTK image viewers such as Eye of GNOME, gThumb and\n"
  "Ristretto open them, and gdk-pixbuf-thumbnailer makes thumbnails of\n"
  "them, as a 4:3 monitor showed them (640 x 480).")
string(CONCAT CPACK_DEBIAN_QT5_IMAGEFORMAT_DESCRIPTION
  "SCR pictures for Qt 5 programs (image-format plugin)\n"
  "A Qt 5 image-format plugin for SCR pictures, one screen of the EGA\n"
  "640 x 350 16-colour mode: Qt programs such as Gwenview and KolourPaint\n"
  "open them with their exact pixels and 16-colour palette, and save\n"
  "pictures as SCR files.")
# The CPack summary would come before each description: each has its own.
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)

# The loader knows SCR pictures through their MIME type, which scrview
# installs; the Qt plugin knows them by name and content alone.
set(CPACK_DEBIAN_PIXBUF_LOADER_PACKAGE_DEPENDS "scrview (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_QT5_IMAGEFORMAT_PACKAGE_RECOMMENDS "scrview")
set(CPACK_DEBIAN_PIXBUF_LOADER_PACKAGE_SUGGESTS "")
set(CPACK_DEBIAN_QT5_IMAGEFORMAT_PACKAGE_SUGGESTS "")
foreach(_scrview_plugin IN LISTS _scrview_plugin_packages)
  string(APPEND CPACK_DEBIAN_PACKAGE_SUGGESTS ", ${_scrview_plugin}")
endforeach()
string(REGEX REPLACE "^, " "" CPACK_DEBIAN_PACKAGE_SUGGESTS "${CPACK_DEBIAN_PACKAGE_SUGGESTS}")
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_SUGGESTS "${CPACK_DEBIAN_PACKAGE_SUGGESTS}")
unset(_scrview_plugin)

include(${CMAKE_CURRENT_LIST_DIR}/ScrviewGimpPackage.cmake)
# The Python module's package, python3-scrview, when the module is built.
include(${CMAKE_CURRENT_LIST_DIR}/ScrviewPythonPackage.cmake)
unset(_scrview_plugin_packages)
