# The GIMP plug-in (plugins/gimp) where libgimp2.0-dev is installed, in a
# package of its own, scrview-gimp-plugin (component gimp_plugin); without
# libgimp2.0-dev it is skipped with a one-line warning. Included by
# ScrviewPluginPackages.cmake, before CPack.
pkg_check_modules(GIMP QUIET IMPORTED_TARGET GLOBAL gimp-2.0 gimpui-2.0)
set(SCRVIEW_GIMP_PLUGIN ${GIMP_FOUND} CACHE INTERNAL "Whether the GIMP plug-in is built")
if(NOT GIMP_FOUND)
  message(NOTICE "Warning: libgimp2.0-dev is missing, so the GIMP plug-in is skipped "
    "(scripts/install-deps.sh installs it)")
  return()
endif()
list(APPEND CPACK_COMPONENTS_ALL gimp_plugin)
set(CPACK_DEBIAN_GIMP_PLUGIN_PACKAGE_NAME scrview-gimp-plugin)
string(CONCAT CPACK_DEBIAN_GIMP_PLUGIN_DESCRIPTION
  "SCR pictures for GIMP (file plug-in)\n"
  "A GIMP 2.10 plug-in for SCR pictures, one screen of the EGA 640 x 350\n"
  "16-colour mode: GIMP opens them as indexed images with their exact\n"
  "pixels and 16-colour palette, at 4:3, and exports any image as an SCR\n"
  "picture, converted as scrconv converts it, from its menus and scripts.")
# It runs inside GIMP; it knows SCR pictures by name and content alone.
set(CPACK_DEBIAN_GIMP_PLUGIN_PACKAGE_DEPENDS "gimp (>= 2.10)")
set(CPACK_DEBIAN_GIMP_PLUGIN_PACKAGE_RECOMMENDS "scrview")
set(CPACK_DEBIAN_GIMP_PLUGIN_PACKAGE_SUGGESTS "")
string(APPEND CPACK_DEBIAN_UNSPECIFIED_PACKAGE_SUGGESTS ", scrview-gimp-plugin")
