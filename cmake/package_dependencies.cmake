# Read by cpack (CPACK_PROJECT_CONFIG_FILE): the Debian package's Depends and
# Recommends, as dpkg-shlibdeps finds them in the built files named by
# TOVRIK_DEPENDS_ON and TOVRIK_RECOMMENDS, run in the folder
# TOVRIK_SHLIBDEPS_WORK. What both need is a Depends only.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(TOVRIK_SHLIBDEPS dpkg-shlibdeps REQUIRED)
  set(arguments -O --ignore-missing-info)
  foreach(file ${TOVRIK_DEPENDS_ON})
    list(APPEND arguments -e${file})
  endforeach()
  if(TOVRIK_RECOMMENDS)
    list(APPEND arguments -dRecommends)
    foreach(file ${TOVRIK_RECOMMENDS})
      list(APPEND arguments -e${file})
    endforeach()
  endif()
  # dpkg-shlibdeps wants a package folder to work in; it need hold nothing.
  file(MAKE_DIRECTORY ${TOVRIK_SHLIBDEPS_WORK}/debian)
  file(TOUCH ${TOVRIK_SHLIBDEPS_WORK}/debian/control)
  execute_process(COMMAND ${TOVRIK_SHLIBDEPS} ${arguments} WORKING_DIRECTORY ${TOVRIK_SHLIBDEPS_WORK}
                  OUTPUT_VARIABLE substitutions COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "shlibs:Depends=([^\n]*)" _ "${substitutions}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
  string(REGEX MATCH "shlibs:Recommends=([^\n]*)" _ "${substitutions}")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${CMAKE_MATCH_1}")
endif()
