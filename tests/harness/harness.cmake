# The modules of the Python test harness as tests: each runs with the
# system's Python, the package found on PYTHONPATH, never by path.
include_guard(GLOBAL)

# The image test reads PE files with Debian's python3-pefile, which only the
# system's own Python has; a Python first on PATH (pyenv, a virtualenv) may not.
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
# Found here, required by the first test: a Windows build looks for it to
# know whether it can run its tests.
find_package(Python3 COMPONENTS Interpreter)

# Debian's Wine loaders of each width, which /usr/bin/wine chooses between.
set(TOVRIK_WINE32 /usr/lib/wine/wine CACHE FILEPATH "The 32-bit Wine loader")
set(TOVRIK_WINE64 /usr/lib/wine/wine64 CACHE FILEPATH "The 64-bit Wine loader")

# add_harness_test(NAME MODULE [ARGUMENTS...]): the test NAME runs
# `python3 -m harness.MODULE ARGUMENTS...` in the build folder. No bytecode
# is written, so that the source tree stays as it is.
function(add_harness_test name module)
  if(NOT TARGET Python3::Interpreter)
    message(FATAL_ERROR "Python 3 is not installed, which runs the test ${name} (scripts/install-deps host installs it)")
  endif()
  cmake_path(GET CMAKE_CURRENT_FUNCTION_LIST_DIR PARENT_PATH tests)
  add_test(NAME ${name} COMMAND Python3::Interpreter -m harness.${module} ${ARGN}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES
                       ENVIRONMENT "PYTHONPATH=${tests};PYTHONDONTWRITEBYTECODE=1")
endfunction()
