# What a desktop needs: the man pages (built from their scdoc sources), the
# desktop entry, the MIME type of SCR pictures, the thumbnailer, the icons
# drawn by the sample maker, and the documents.
set(SCRVIEW_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(SCRVIEW_ICON_SIZES 16 22 24 32 48 64 128 256)
set(SCRVIEW_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/scrview)

find_program(SCDOC_EXECUTABLE scdoc)
find_program(GZIP_EXECUTABLE gzip)

# Man pages: docs/man/NAME.1.scd becomes NAME.1.gz in the build tree, with
# plain letters for the Czech ones where a terminal cannot show them.
function(_scrview_man_pages out)
  set(pages)
  if(NOT SCDOC_EXECUTABLE OR NOT GZIP_EXECUTABLE)
    message(STATUS "scdoc or gzip not found: the man pages are not built")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set(plain_letters ${PROJECT_SOURCE_DIR}/docs/man/plain_letters.roff)
  foreach(name IN LISTS ARGN)
    set(source ${PROJECT_SOURCE_DIR}/docs/man/${name}.1.scd)
    set(page ${PROJECT_BINARY_DIR}/man/${name}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND sh -c "\"$0\" < \"$1\" | sed \"1r $4\" | \"$2\" -9n > \"$3\""
              ${SCDOC_EXECUTABLE} ${source} ${GZIP_EXECUTABLE} ${page} ${plain_letters}
      DEPENDS ${source} ${plain_letters}
      COMMENT "Writing the man page ${name}(1)"
      VERBATIM)
    list(APPEND pages ${page})
  endforeach()
  add_custom_target(scrview_man_pages ALL DEPENDS ${pages})
  set(${out} ${pages} PARENT_SCOPE)
endfunction()

# The icon in every size, drawn pixel by pixel by the sample maker.
function(_scrview_icons out)
  set(icons)
  foreach(size IN LISTS SCRVIEW_ICON_SIZES)
    set(icon ${PROJECT_BINARY_DIR}/icons/${size}x${size}/scrview.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND scrview_make_samples --icon ${size} ${icon}
      DEPENDS scrview_make_samples
      COMMENT "Drawing the ${size} x ${size} icon"
      VERBATIM)
    list(APPEND icons ${icon})
  endforeach()
  add_custom_target(scrview_icons ALL DEPENDS ${icons})
  set(${out} ${icons} PARENT_SCOPE)
endfunction()

function(scrview_install_desktop_files)
  _scrview_man_pages(pages scrview scrconv)
  foreach(page IN LISTS pages)
    get_filename_component(name ${page} NAME_WE)
    if(TARGET ${name})
      install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
  endforeach()

  if(TARGET scrview)
    install(FILES ${SCRVIEW_DATA_DIR}/scrview.desktop
      DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${SCRVIEW_DATA_DIR}/scrview-mime.xml
      DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME scrview.xml)
  endif()
  if(TARGET scrconv)
    install(FILES ${SCRVIEW_DATA_DIR}/scrview.thumbnailer
      DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
  endif()
  if(TARGET scrview_make_samples)
    _scrview_icons(icons)
    foreach(size IN LISTS SCRVIEW_ICON_SIZES)
      install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}/scrview.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
  endif()

  # The copyright file with both licences in full, and the changelog as
  # Debian keeps it, compressed.
  set(SCRVIEW_VERSION ${PROJECT_VERSION})
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE SCRVIEW_LICENSE)
  file(READ ${PROJECT_SOURCE_DIR}/fonts/LICENSE-font.txt SCRVIEW_FONT_LICENSE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/fonts/LICENSE-font.txt)
  configure_file(${SCRVIEW_DATA_DIR}/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)
  configure_file(${SCRVIEW_DATA_DIR}/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)
  set(changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND sh -c "\"$0\" -9n < \"$1\" > \"$2\"" ${GZIP_EXECUTABLE}
            ${PROJECT_BINARY_DIR}/doc/changelog ${changelog}
    DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog
    VERBATIM)
  add_custom_target(scrview_changelog ALL DEPENDS ${changelog})

  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
                ${PROJECT_BINARY_DIR}/doc/copyright ${changelog}
    DESTINATION ${SCRVIEW_DOC_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/docs/chooser.png DESTINATION ${SCRVIEW_DOC_DIR}/docs)
  install(FILES ${PROJECT_SOURCE_DIR}/fonts/kamenic.fon ${PROJECT_SOURCE_DIR}/fonts/adapter8x16.fon
                ${PROJECT_SOURCE_DIR}/fonts/adapter8x14.fon
                ${PROJECT_SOURCE_DIR}/fonts/LICENSE-font.txt
    DESTINATION ${SCRVIEW_DOC_DIR}/fonts)
endfunction()
