# The static libraries, their public headers under include/scrview/ and the
# CMake package scrview (scrviewConfig.cmake, its version file, the targets).
include(CMakePackageConfigHelpers)

set(SCRVIEW_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/scrview)

# A link item without the generator expressions that mark how it is linked.
function(_scrview_plain_link_item item out)
  string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
  string(REGEX REPLACE "^\\$<BUILD_INTERFACE:(.*)>$" "\\1" item "${item}")
  if(TARGET "${item}")
    get_target_property(aliased "${item}" ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
  endif()
  set(${out} "${item}" PARENT_SCOPE)
endfunction()

# The project's targets that `ARGN` need, with themselves (`out_own`), and the
# imported targets among what they link (`out_imported`).
function(_scrview_link_closure out_own out_imported)
  set(pending ${ARGN})
  set(own)
  set(imported)
  while(pending)
    list(POP_FRONT pending item)
    _scrview_plain_link_item("${item}" item)
    if(item IN_LIST own OR item IN_LIST imported)
      continue()
    endif()
    if(NOT TARGET "${item}")
      # An imported target of another directory's scope is not seen here.
      if(item MATCHES "::")
        list(APPEND imported ${item})
      endif()
      continue()
    endif()
    get_target_property(is_imported ${item} IMPORTED)
    if(is_imported)
      list(APPEND imported ${item})
      continue()
    endif()
    list(APPEND own ${item})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${item} ${property})
      if(links)
        list(APPEND pending ${links})
      endif()
    endforeach()
  endwhile()
  set(${out_own} ${own} PARENT_SCOPE)
  set(${out_imported} ${imported} PARENT_SCOPE)
endfunction()

# The Debian package of the development files that a dependency needs, by its
# CMake package name or pkg-config module (SCRVIEW_DEBIAN_DEV_PACKAGES).
function(_scrview_debian_dev_package name out)
  foreach(entry IN LISTS SCRVIEW_DEBIAN_DEV_PACKAGES)
    if(entry MATCHES "^${name}=(.+)$")
      set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "the installed libraries link ${name}: add the Debian package "
    "of its development files to SCRVIEW_DEBIAN_DEV_PACKAGES (cmake/ScrviewInstall.cmake)")
endfunction()

# The lines of scrviewConfig.cmake that find what the imported targets need.
function(_scrview_dependency_lines out)
  set(lines "")
  foreach(target IN LISTS ARGN)
    if(target MATCHES "^PkgConfig::(.+)$")
      set(prefix ${CMAKE_MATCH_1})
      set(module "$CACHE{${prefix}_MODULE_NAME}")
      if(NOT module)
        message(FATAL_ERROR "${target}: no pkg-config module recorded for it")
      endif()
      _scrview_debian_dev_package(${module} debian)
      string(APPEND lines "_scrview_find_pkg_config(${prefix} ${module} ${debian})\n")
    elseif(target MATCHES "^([A-Za-z0-9_]+)::")
      set(package ${CMAKE_MATCH_1})
      _scrview_debian_dev_package(${package} debian)
      string(APPEND lines "_scrview_find_dependency(${package} ${debian})\n")
    endif()
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Installs the libraries ARGN and all that they link, their headers, and the
# package files that import them as scrview::NAME.
function(scrview_install_libraries)
  _scrview_link_closure(libraries imported ${ARGN})
  set(header_dirs)
  foreach(library IN LISTS libraries)
    # scrview_grovl is scrview::grovl in the package, as in the build.
    string(REGEX REPLACE "^scrview_" "" export_name ${library})
    set_target_properties(${library} PROPERTIES EXPORT_NAME ${export_name})
    get_target_property(dir ${library} SCRVIEW_PUBLIC_HEADER_DIR)
    if(dir)
      list(APPEND header_dirs ${dir})
    endif()
  endforeach()
  # Each library's public headers (scrview_headers), by the path that
  # includes them: #include "grovl/grovl.h" works the same against the
  # installed tree.
  list(REMOVE_DUPLICATES header_dirs)
  foreach(dir IN LISTS header_dirs)
    install(DIRECTORY ${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/scrview)
  endforeach()

  install(TARGETS ${libraries} EXPORT scrviewTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(EXPORT scrviewTargets NAMESPACE scrview:: DESTINATION ${SCRVIEW_INSTALL_CMAKEDIR})

  _scrview_dependency_lines(SCRVIEW_FIND_DEPENDENCIES ${imported})
  set(config_dir ${PROJECT_BINARY_DIR}/cmake)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/scrviewConfig.cmake.in
    ${config_dir}/scrviewConfig.cmake INSTALL_DESTINATION ${SCRVIEW_INSTALL_CMAKEDIR}
    PATH_VARS SCRVIEW_INSTALL_MODULEDIR)
  # 0.x: a new minor version may change the interface.
  write_basic_package_version_file(${config_dir}/scrviewConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
  install(FILES ${config_dir}/scrviewConfig.cmake ${config_dir}/scrviewConfigVersion.cmake
    DESTINATION ${SCRVIEW_INSTALL_CMAKEDIR})
endfunction()
