# What a target may include. There is no include directory for the whole
# tree: a library's public headers are in include/ of its folder, under the
# path that programs include them by (grovl/include/grovl/grovl.h is
# "grovl/grovl.h"), and reach only what links it; its private headers stay
# beside its sources and are included by their path in that folder
# ("grovl_state.h", "decoders/bmp.h").
include(GNUInstallDirs)

# scrview_headers(TARGET [PUBLIC DIR]): TARGET's private headers are in the
# current folder; its public ones, if it has any, in DIR of it (include/).
# The installed tree has the public ones in include/scrview/
# (cmake/ScrviewExports.cmake), so that a program includes them there by the
# same path.
function(scrview_headers target)
  cmake_parse_arguments(H "" "PUBLIC" "" ${ARGN})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(TARGET ${target} PROPERTY SCRVIEW_PRIVATE_HEADER_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(H_PUBLIC)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${H_PUBLIC})
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${dir}>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/scrview>)
    set_property(TARGET ${target} PROPERTY SCRVIEW_PUBLIC_HEADER_DIR ${dir})
  endif()
endfunction()

# scrview_reach_private_headers(TARGET LIBRARY...): a white-box test or
# benchmark includes the private headers of the libraries it looks into.
function(scrview_reach_private_headers target)
  foreach(library IN LISTS ARGN)
    get_target_property(dir ${library} SCRVIEW_PRIVATE_HEADER_DIR)
    if(NOT dir)
      message(FATAL_ERROR "${library} has no private headers (scrview_headers)")
    endif()
    target_include_directories(${target} PRIVATE ${dir})
  endforeach()
endfunction()

# scrview_use_headers(TARGET LIBRARY...): TARGET compiles sources of the
# libraries instead of linking them (a fuzz entry, whose fuzzer sees their
# coverage): it includes what their sources include, public and private.
function(scrview_use_headers target)
  foreach(library IN LISTS ARGN)
    get_target_property(aliased ${library} ALIASED_TARGET)
    if(aliased)
      set(library ${aliased})
    endif()
    target_include_directories(${target} PRIVATE
      $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  scrview_reach_private_headers(${target} ${ARGN})
endfunction()
