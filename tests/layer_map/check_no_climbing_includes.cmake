# An include path holds the map only for names found from its roots: a name
# that climbs with ".." leaves them and reaches any folder. No file of the
# source tree names one that way.
file(GLOB_RECURSE sources ${SOURCE_DIR}/app/* ${SOURCE_DIR}/shortcut/* ${SOURCE_DIR}/sheet/*
     ${SOURCE_DIR}/locator/* ${SOURCE_DIR}/host/* ${SOURCE_DIR}/tools/* ${SOURCE_DIR}/bench/*
     ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.c)
set(climbing "")
foreach(source ${sources})
  if(NOT source MATCHES "\\.(c|cpp|h|inc)$")
    continue()
  endif()
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
  foreach(line ${lines})
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    string(APPEND climbing "${name}: ${line}\n")
  endforeach()
endforeach()
if(climbing)
  message(FATAL_ERROR "These includes climb out of the include roots, past the layer's map:\n${climbing}")
endif()
