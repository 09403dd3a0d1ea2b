# End-to-end tests of the host build: the scenario table run against the
# host program, its sheet worked by a script, as a window, and with a
# Windows client that it starts through Wine. Each Windows build runs its
# own (windows_build_tests.cmake, and the conformance tables'
# windows_tables.cmake). The tests themselves are modules of the Python
# harness in tests/harness.
include(${CMAKE_SOURCE_DIR}/tests/harness/harness.cmake)


add_harness_test(e2e_host test_scenarios host
  --program $<TARGET_FILE:tovrik> --client $<TARGET_FILE:stand_in_client>)
set_tests_properties(e2e_host PROPERTIES LABELS "e2e;host" TIMEOUT 300)

set(TOVRIK_E2E_SCREENSHOTS "${CMAKE_BINARY_DIR}/e2e/screenshots" CACHE PATH
    "Where the window test saves its pictures of the settings sheet")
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

# The host program with a Windows client in a 64-bit prefix, which it starts
# through Wine: 64-bit, so that it runs wherever Wine does. The client is
# left out where no MinGW compiler is installed (cmake/host_target.cmake),
# and these tests with it.
if(TARGET windows_stand_in_client)
  add_harness_test(e2e_host_wine64 test_scenarios host-wine --wine ${TOVRIK_WINE64} --bits 64
    --program $<TARGET_FILE:tovrik> --client ${TOVRIK_WINDOWS_STAND_IN_CLIENT})
  set_tests_properties(e2e_host_wine64 PROPERTIES LABELS "e2e;host;wine" TIMEOUT 600 SKIP_RETURN_CODE 77)
  # Settings moved both ways: the registry editor's export from the prefix
  # as the host program's settings file, and the file it saved imported back.
  add_harness_test(e2e_settings_exchange_wine64 test_settings_exchange --wine ${TOVRIK_WINE64}
    --program $<TARGET_FILE:tovrik> --client ${TOVRIK_WINDOWS_STAND_IN_CLIENT})
  set_tests_properties(e2e_settings_exchange_wine64 PROPERTIES LABELS "e2e;host;wine" TIMEOUT 600
                       SKIP_RETURN_CODE 77)
endif()
