# End-to-end tests: the scenario table run against the host program, its
# sheet worked by a script and as a window, and against each Windows build
# of tovrik.exe under its own Wine, and the make-up of each tovrik.exe.
# Tests of the Windows builds carry the label
# "windows": nothing of the host build runs in them. The tests themselves
# are modules of the Python harness in tests/harness; the Windows programs
# they drive are built here from win32/.
include(${CMAKE_SOURCE_DIR}/tests/harness/harness.cmake)

set(e2e_dir ${CMAKE_SOURCE_DIR}/tests/e2e)
set(e2e_out ${CMAKE_BINARY_DIR}/e2e)

add_harness_test(e2e_host test_scenarios host
  --program $<TARGET_FILE:tovrik> --client $<TARGET_FILE:stand_in_client>)
set_tests_properties(e2e_host PROPERTIES LABELS "e2e;host" TIMEOUT 300)

set(TOVRIK_E2E_SCREENSHOTS "${e2e_out}/screenshots" CACHE PATH
    "Where the Wine tests save their pictures of the settings sheet")
# The host program started as from a desktop, its sheet a window on a
# private Xvfb display, driven with xdotool as the Wine targets' sheet is.
if(TARGET tovrik_sheet_window)
  add_harness_test(e2e_host_window test_scenarios host-window
    --program $<TARGET_FILE:tovrik> --client $<TARGET_FILE:stand_in_client>
    --screenshots ${TOVRIK_E2E_SCREENSHOTS}/host-window)
  set_tests_properties(e2e_host_window PROPERTIES LABELS "e2e;host;window" TIMEOUT 600)
  # Where the sheet shows and each fallback, GTK loaded by the window only,
  # the window's keys and ends, its boxes, what AT-SPI reads of it, and
  # tovrik-shortcut's names, each entry started by the desktop's launcher.
  add_harness_test(sheet_window test_sheet_window --program $<TARGET_FILE:tovrik>
    --shortcut $<TARGET_FILE:tovrik_shortcut> --client $<TARGET_FILE:stand_in_client>)
  set_tests_properties(sheet_window PROPERTIES LABELS "e2e;host;window" TIMEOUT 600)
endif()

set(TOVRIK_WINE32 /usr/lib/wine/wine CACHE FILEPATH "The 32-bit Wine loader")
set(TOVRIK_WINE64 /usr/lib/wine/wine64 CACHE FILEPATH "The 64-bit Wine loader")
set(TOVRIK_WIN32_EXE "${CMAKE_SOURCE_DIR}/build/win32/tovrik.exe" CACHE FILEPATH
    "The 32-bit Windows build of tovrik.exe")
set(TOVRIK_WIN64_EXE "${CMAKE_SOURCE_DIR}/build/win64/tovrik.exe" CACHE FILEPATH
    "The 64-bit Windows build of tovrik.exe")

# The tests of one Windows build: its image, and the scenarios under the
# Wine of its width, with a stand-in client and a sheet probe built for it.
function(add_windows_build_tests bits mingw_prefix exe wine)
  add_harness_test(e2e_win${bits}_image test_pe_image --exe ${exe} --bits ${bits}
    --res ${CMAKE_BINARY_DIR}/tovrik.res)
  set_tests_properties(e2e_win${bits}_image PROPERTIES LABELS "e2e;windows" TIMEOUT 60)

  find_program(mingw_cc_${bits} ${mingw_prefix}-gcc)
  if(NOT mingw_cc_${bits})
    message(WARNING "${mingw_prefix}-gcc not found: the ${bits}-bit Wine test is left out "
                    "(scripts/install-deps all installs it)")
    return()
  endif()
  set(out ${e2e_out}/win${bits})
  set(programs)
  foreach(program stand_in_client sheet_probe)
    set(output ${out}/${program}.exe)
    set(flags -Wall -Wextra -Os -s)
    if(TOVRIK_WERROR)
      list(APPEND flags -Werror)
    endif()
    if(program STREQUAL stand_in_client)
      list(APPEND flags -mwindows)
    endif()
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
      COMMAND ${mingw_cc_${bits}} ${flags} -o ${output} ${e2e_dir}/win32/${program}.c
      DEPENDS ${e2e_dir}/win32/${program}.c
      COMMENT "Building the ${bits}-bit Windows ${program} for the end-to-end tests")
    list(APPEND programs ${output})
  endforeach()
  add_custom_target(e2e_win${bits}_programs ALL DEPENDS ${programs})

  add_harness_test(e2e_wine${bits} test_scenarios wine --wine ${wine} --bits ${bits}
    --program ${exe} --client ${out}/stand_in_client.exe --probe ${out}/sheet_probe.exe
    --screenshots ${TOVRIK_E2E_SCREENSHOTS}/win${bits})
  # Exit code 77: this machine cannot run programs of this width at all.
  set_tests_properties(e2e_wine${bits} PROPERTIES LABELS "e2e;wine;windows" TIMEOUT 600
                       SKIP_RETURN_CODE 77)
endfunction()

add_windows_build_tests(32 i686-w64-mingw32 ${TOVRIK_WIN32_EXE} ${TOVRIK_WINE32})
add_windows_build_tests(64 x86_64-w64-mingw32 ${TOVRIK_WIN64_EXE} ${TOVRIK_WINE64})

# The host program with a Windows client in a 64-bit prefix, which it starts
# through Wine: 64-bit, so that it runs wherever Wine does.
if(TARGET e2e_win64_programs)
  add_harness_test(e2e_host_wine64 test_scenarios host-wine --wine ${TOVRIK_WINE64} --bits 64
    --program $<TARGET_FILE:tovrik> --client ${e2e_out}/win64/stand_in_client.exe)
  set_tests_properties(e2e_host_wine64 PROPERTIES LABELS "e2e;host;wine" TIMEOUT 600 SKIP_RETURN_CODE 77)
  # Settings moved both ways: the registry editor's export from the prefix
  # as the host program's settings file, and the file it saved imported back.
  add_harness_test(e2e_settings_exchange_wine64 test_settings_exchange --wine ${TOVRIK_WINE64}
    --program $<TARGET_FILE:tovrik> --client ${e2e_out}/win64/stand_in_client.exe)
  set_tests_properties(e2e_settings_exchange_wine64 PROPERTIES LABELS "e2e;host;wine" TIMEOUT 600
                       SKIP_RETURN_CODE 77)
endif()

# The host layer's conformance tables, built for x86-64 Windows by the preset
# conformance-win64 (tests/conformance/windows_tables.cmake) and run against
# the platform under 64-bit Wine; the host suite runs the same tables
# against the layer.
set(TOVRIK_CONFORMANCE_WIN64_EXE "${CMAKE_SOURCE_DIR}/build/conformance-win64/conformance_tests.exe"
    CACHE FILEPATH "The conformance tables built for 64-bit Windows")
add_harness_test(conformance_wine64 run_conformance
  --wine ${TOVRIK_WINE64} --exe ${TOVRIK_CONFORMANCE_WIN64_EXE})
set_tests_properties(conformance_wine64 PROPERTIES LABELS "conformance;wine;windows" TIMEOUT 900)
