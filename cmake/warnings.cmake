# Warnings are set on each of the project's own targets rather than on the
# whole folder, so that what is built here from other projects' sources
# (GoogleTest for the Windows conformance tables) keeps its own.
# Off for whoever builds the program; the presets of CMakePresets.json that
# the check builds turn it on, so that a newer compiler's new warning fails
# the check but not a user's build.
option(TOVRIK_WERROR "Treat warnings as errors" OFF)

function(tovrik_warnings)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow $<$<BOOL:${TOVRIK_WERROR}>:-Werror>)
  endforeach()
endfunction()
