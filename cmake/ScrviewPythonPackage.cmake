# The Python module scrview with its Pillow plugin, in a Debian package of
# its own, python3-scrview (component python3_module), built for Debian's
# Python 3. Without Python's development files or pybind11 the module is
# skipped with a one-line warning on standard error. Included by
# ScrviewPluginPackages.cmake before CPack, which needs the package named;
# plugins/python builds the module when SCRVIEW_PYTHON_MODULE is on.

# Debian's Python, not one that comes first on the PATH: the package's
# module must load into /usr/bin/python3.
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH
    "The Python 3 that the module scrview is built for and tested with")
endif()
find_package(Python3 COMPONENTS Interpreter Development.Module QUIET)
if(Python3_FOUND)
  find_package(pybind11 2.6 CONFIG QUIET)
endif()
if(NOT Python3_FOUND OR NOT pybind11_FOUND)
  message(NOTICE "Warning: the Python module scrview is skipped: python3-dev or python3-pybind11 is missing")
  set(SCRVIEW_PYTHON_MODULE OFF)
  return()
endif()
set(SCRVIEW_PYTHON_MODULE ON)

# Where Python looks for it: Debian's folder of packaged modules in /usr,
# the folder of its local ones in /usr/local, and Python's own layout
# elsewhere (~/.local is the user's site).
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(python_dir lib/python3/dist-packages)
elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
  set(python_dir lib/python${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}/dist-packages)
else()
  set(python_dir lib/python${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}/site-packages)
endif()
set(SCRVIEW_PYTHON_DIR ${python_dir} CACHE STRING
  "Where the Python package scrview is installed, below the prefix")
unset(python_dir)

list(APPEND CPACK_COMPONENTS_ALL python3_module)
set(CPACK_DEBIAN_PYTHON3_MODULE_PACKAGE_NAME python3-scrview)
set(CPACK_DEBIAN_PYTHON3_MODULE_PACKAGE_SECTION python)
string(CONCAT CPACK_DEBIAN_PYTHON3_MODULE_DESCRIPTION
  "SCR pictures for Python 3 and Pillow\n"
  "The Python 3 module scrview reads and writes SCR pictures, one screen\n"
  "of the EGA 640 x 350 16-colour mode, turns any image into one as\n"
  "scrconv does and gives the 4:3 view of a picture. Its Pillow plugin,\n"
  "registered by importing scrview.pillow, opens SCR pictures as indexed\n"
  "images with their 16-colour palette and saves images as SCR files.")
# The extension is built for this Python's version alone; Pillow only for
# the plugin.
math(EXPR next_minor "${Python3_VERSION_MINOR} + 1")
set(CPACK_DEBIAN_PYTHON3_MODULE_PACKAGE_DEPENDS "python3 (<< ${Python3_VERSION_MAJOR}.${next_minor}), \
python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3:any")
unset(next_minor)
set(CPACK_DEBIAN_PYTHON3_MODULE_PACKAGE_RECOMMENDS "python3-pil")
set(CPACK_DEBIAN_PYTHON3_MODULE_PACKAGE_SUGGESTS "")
string(APPEND CPACK_DEBIAN_UNSPECIFIED_PACKAGE_SUGGESTS ", python3-scrview")
# Its Python files are compiled when it is installed, and the compiled ones
# removed with it.
set(CPACK_DEBIAN_PYTHON3_MODULE_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/plugins/python/package/postinst
  ${PROJECT_SOURCE_DIR}/plugins/python/package/prerm)
