# Install rules of the host program and its Debian package: the program,
# tovrik-shortcut, the window module, the icon, the manual page and the
# README, laid out as Debian places them.
include(GNUInstallDirs)

set(TOVRIK_MANUAL_PAGE ${CMAKE_SOURCE_DIR}/docs/tovrik.1)
set(TOVRIK_SHORTCUT_MANUAL_PAGE ${CMAKE_SOURCE_DIR}/docs/tovrik-shortcut.1)
set(packaging ${CMAKE_SOURCE_DIR}/packaging/debian)
set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/tovrik)
set(read_only OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Debian keeps manual pages and changelogs compressed, without the time of
# compression, so that the same sources give the same package.
find_program(TOVRIK_GZIP gzip REQUIRED)
set(compressed)
foreach(source ${TOVRIK_MANUAL_PAGE} ${TOVRIK_SHORTCUT_MANUAL_PAGE} ${packaging}/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_BINARY_DIR}/package/${name}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
    COMMAND ${TOVRIK_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  list(APPEND compressed ${output})
endforeach()
add_custom_target(tovrik_package_files ALL DEPENDS ${compressed})

install(TARGETS tovrik tovrik_shortcut RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program looks for its window module in ../lib/tovrik of its own
# folder, whatever the prefix: a private folder, not the multiarch one.
set(module_folder lib/tovrik)
if(TARGET tovrik_sheet_window)
  install(TARGETS tovrik_sheet_window LIBRARY DESTINATION ${module_folder} PERMISSIONS ${read_only})
endif()
# A stripped install drops the compilers' notes as well, as Debian's own
# packaging does.
foreach(installed ${CMAKE_INSTALL_BINDIR}/tovrik ${CMAKE_INSTALL_BINDIR}/tovrik-shortcut
                  ${module_folder}/tovrik-sheet-window.so)
  install(CODE "
    set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${installed}\")
    if(CMAKE_INSTALL_DO_STRIP AND EXISTS \"\${installed}\")
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note \"\${installed}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()

# The icon of the resource script, each size it holds as a PNG of the
# hicolor theme under the program's name, taken out by icoutils' icotool.
# Of two images of one size the one of more colours is taken.
find_program(TOVRIK_ICOTOOL icotool REQUIRED)
set(icon ${CMAKE_SOURCE_DIR}/res/tovrik.ico)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon})
execute_process(COMMAND ${TOVRIK_ICOTOOL} --list ${icon} OUTPUT_VARIABLE icon_images COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "--index=[0-9]+ --width=[0-9]+ --height=[0-9]+ --bit-depth=[0-9]+" icon_images "${icon_images}")
set(icon_sizes)
foreach(image ${icon_images})
  string(REGEX MATCH "--index=([0-9]+) --width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+)" _ "${image}")
  set(size ${CMAKE_MATCH_2}x${CMAKE_MATCH_3})
  if(NOT DEFINED icon_depth_${size} OR CMAKE_MATCH_4 GREATER icon_depth_${size})
    set(icon_depth_${size} ${CMAKE_MATCH_4})
    set(icon_index_${size} ${CMAKE_MATCH_1})
  endif()
  list(APPEND icon_sizes ${size})
endforeach()
list(REMOVE_DUPLICATES icon_sizes)
set(icon_files)
foreach(size ${icon_sizes})
  set(output ${CMAKE_BINARY_DIR}/icons/${size}/tovrik.png)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
    COMMAND ${TOVRIK_ICOTOOL} --extract --index=${icon_index_${size}} --output=${output} ${icon}
    DEPENDS ${icon}
    COMMENT "Taking the ${size} icon out of tovrik.ico")
  list(APPEND icon_files ${output})
  install(FILES ${output} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps PERMISSIONS ${read_only})
endforeach()
add_custom_target(tovrik_icons ALL DEPENDS ${icon_files})
install(FILES ${CMAKE_BINARY_DIR}/package/tovrik.1.gz ${CMAKE_BINARY_DIR}/package/tovrik-shortcut.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 PERMISSIONS ${read_only})
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${packaging}/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
        DESTINATION ${doc_folder} PERMISSIONS ${read_only})
install(FILES ${packaging}/lintian-overrides RENAME tovrik
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides PERMISSIONS ${read_only})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovrik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(TOVRIK_PACKAGE_MAINTAINER "The tovrik developers <maintainers@tovrik.example>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TOVRIK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from what the program and tovrik-shortcut link, Recommends from
# what the window module links: the program runs without GTK, and says so
# when its sheet cannot show as a window. dpkg-shlibdeps is run at packaging
# time by package_dependencies.cmake, for it reads the files themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(TOVRIK_DEPENDS_ON $<TARGET_FILE:tovrik> $<TARGET_FILE:tovrik_shortcut>)
set(TOVRIK_RECOMMENDS)
if(TARGET tovrik_sheet_window)
  set(TOVRIK_RECOMMENDS $<TARGET_FILE:tovrik_sheet_window>)
endif()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/package_dependencies.cmake CONTENT "
set(TOVRIK_DEPENDS_ON \"${TOVRIK_DEPENDS_ON}\")
set(TOVRIK_RECOMMENDS \"${TOVRIK_RECOMMENDS}\")
set(TOVRIK_SHLIBDEPS_WORK \"${CMAKE_BINARY_DIR}/package/shlibdeps\")
include(\"${CMAKE_SOURCE_DIR}/cmake/package_dependencies.cmake\")
")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/package_dependencies.cmake)
# The first line is the synopsis; dpkg wants each further line indented,
# which CPack does for every line after the first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "one-click shortcuts that sign on to America Online
Each copy of tovrik, under a name of its own, starts the America Online
client signed on under a stored screen name and taken straight to a
stored keyword or web address. The first run of a copy asks for them in
a settings sheet, shown in a window on a desktop, drawn on the terminal
or filled in from a script; the settings are kept in a file of registry
editor text. tovrik-shortcut makes a copy a shortcut on the desktop. A
client installed in a Wine prefix is started through Wine.")
include(CPack)
