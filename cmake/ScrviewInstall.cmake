# Installing scrview as a Linux program: the programs and the window module,
# the libraries with their headers and a CMake package, the man pages, the
# desktop entry, the MIME type, the thumbnailer, the icons and the documents,
# and a Debian package made from the same rules.
#
# Included before the modules so that they can use the variables below; the
# rules that depend on targets are made when the configuration ends, once
# every target exists, and a rule for a target that is not built is skipped.
include(GNUInstallDirs)

# Modules that scrview loads at run time (the window) are installed here and
# looked for here as well as beside the binary. Such a module target adds
# itself to the install with
#   set_property(GLOBAL APPEND PROPERTY SCRVIEW_INSTALLED_MODULES TARGET)
set(SCRVIEW_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/scrview)
set(SCRVIEW_INSTALL_FULL_MODULEDIR ${CMAKE_INSTALL_FULL_LIBDIR}/scrview)
define_property(GLOBAL PROPERTY SCRVIEW_INSTALLED_MODULES
  BRIEF_DOCS "Module targets installed into SCRVIEW_INSTALL_MODULEDIR"
  FULL_DOCS "Shared modules that scrview loads at run time.")

# The libraries that the CMake package offers; what they link is exported too.
set(SCRVIEW_EXPORTED_LIBRARIES
  scrview::platform scrview::scrfile scrview::sluzby scrview::grovl scrview::frontend)
# What those libraries link from outside, as NAME=DEBIAN_PACKAGE: the CMake
# package or pkg-config module, and the Debian package of its development
# files, which a program built against them needs. The Debian package
# suggests these; scrviewConfig.cmake names them when they are missing.
set(SCRVIEW_DEBIAN_DEV_PACKAGES libdeflate=libdeflate-dev)
# The programs installed into bin/ when they are built.
set(SCRVIEW_INSTALLED_PROGRAMS scrview scrconv)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(${CMAKE_CURRENT_LIST_DIR}/ScrviewExports.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ScrviewDesktop.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ScrviewPackage.cmake)

function(scrview_install_rules)
  # What this build has of the optional parts, for the tests of the
  # installed tree: "program NAME", "module FILE", "man".
  set(parts "")
  # scrview_programs builds only what running needs (scripts/run.sh).
  add_custom_target(scrview_programs)
  foreach(program IN LISTS SCRVIEW_INSTALLED_PROGRAMS)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
      add_dependencies(scrview_programs ${program})
      string(APPEND parts "program ${program}\n")
    endif()
  endforeach()
  get_property(modules GLOBAL PROPERTY SCRVIEW_INSTALLED_MODULES)
  foreach(module IN LISTS modules)
    if(TARGET ${module})
      install(TARGETS ${module} LIBRARY DESTINATION ${SCRVIEW_INSTALL_MODULEDIR})
      add_dependencies(scrview_programs ${module})
      string(APPEND parts "module $<TARGET_FILE_NAME:${module}>\n")
    endif()
  endforeach()
  scrview_install_libraries(${SCRVIEW_EXPORTED_LIBRARIES})
  scrview_install_desktop_files()
  if(TARGET scrview_man_pages)
    string(APPEND parts "man\n")
  endif()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/cmake/installed_parts.txt CONTENT "${parts}")
endfunction()
cmake_language(DEFER CALL scrview_install_rules)
