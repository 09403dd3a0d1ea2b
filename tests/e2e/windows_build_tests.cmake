# The tests of a Windows build of tovrik.exe (presets win32 and win64, run
# with `ctest --preset win32`): its image read back, and the end-to-end
# scenarios run against it under the Wine of its width, with a stand-in
# client and a sheet probe built here for the same Windows. They carry the
# label "windows". The tests themselves are modules of the Python harness
# in tests/harness.
include(${CMAKE_SOURCE_DIR}/tests/harness/harness.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/resource_script.cmake)

# Besides the cross compiler they need the host's resource compiler and
# Python, which a build that only makes the zip does not: without them the
# tests are left out, except in the check.
if(NOT TOVRIK_LLVM_RC OR NOT TARGET Python3::Interpreter)
  if(TOVRIK_REQUIRE_ALL_TESTS)
    message(FATAL_ERROR "The tests of tovrik.exe need llvm-rc and Python 3 (scripts/install-deps all installs them)")
  endif()
  return()
endif()
enable_language(C)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(bits 64)
  set(wine ${TOVRIK_WINE64})
else()
  set(bits 32)
  set(wine ${TOVRIK_WINE32})
endif()

# The image test holds the program's resources, which the platform's own
# resource compiler made, against the script compiled as the host build
# compiles it.
set(host_compiled_resources ${CMAKE_BINARY_DIR}/tovrik.res)
tovrik_compile_resource_script(${host_compiled_resources})
add_custom_target(host_compiled_resources ALL DEPENDS ${host_compiled_resources})
add_harness_test(e2e_win${bits}_image test_pe_image --exe $<TARGET_FILE:tovrik> --bits ${bits}
  --res ${host_compiled_resources})
set_tests_properties(e2e_win${bits}_image PROPERTIES LABELS "e2e;windows" TIMEOUT 60)

# The client the program starts (a tool, which the host build also makes
# for its own runs under Wine), and the console program that reads its
# sheet's controls from outside for the scenarios' checks.
add_executable(stand_in_client WIN32 ${CMAKE_SOURCE_DIR}/tools/windows_stand_in_client.c)
add_executable(sheet_probe ${CMAKE_SOURCE_DIR}/tests/e2e/win32/sheet_probe.c)
foreach(program stand_in_client sheet_probe)
  tovrik_warnings(${program})
  target_link_options(${program} PRIVATE -s)
endforeach()

set(TOVRIK_E2E_SCREENSHOTS "${CMAKE_BINARY_DIR}/e2e/screenshots" CACHE PATH
    "Where the Wine test saves its pictures of the settings sheet")
add_harness_test(e2e_wine${bits} test_scenarios wine --wine ${wine} --bits ${bits}
  --program $<TARGET_FILE:tovrik> --client $<TARGET_FILE:stand_in_client> --probe $<TARGET_FILE:sheet_probe>
  --screenshots ${TOVRIK_E2E_SCREENSHOTS}/win${bits})
# Exit code 77: this machine cannot run programs of this width at all.
set_tests_properties(e2e_wine${bits} PROPERTIES LABELS "e2e;wine;windows" TIMEOUT 600 SKIP_RETURN_CODE 77)
