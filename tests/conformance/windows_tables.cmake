# The conformance tables built against the platform itself, for x86-64
# Windows, and run under 64-bit Wine (conformance_wine64); the host suite
# runs the same tables against the layer. The preset conformance-win64
# builds them, in build/conformance-win64, with the toolchain of
# cmake/mingw-x86_64-posix.cmake:
#   cmake --preset conformance-win64 && cmake --build --preset conformance-win64
#   ctest --preset conformance-win64
# None of host/ is built here, and the product's Windows build is not:
# it compiles without exceptions or run-time type information, which
# GoogleTest wants.

# Debian's googletest package: the sources, built here with the cross compiler.
set(TOVRIK_GOOGLETEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's source folder")
if(NOT EXISTS ${TOVRIK_GOOGLETEST_SOURCE}/src/gtest-all.cc)
  message(FATAL_ERROR "GoogleTest's sources are not in ${TOVRIK_GOOGLETEST_SOURCE} "
                      "(scripts/install-deps all installs them)")
endif()
add_library(conformance_gtest STATIC
  ${TOVRIK_GOOGLETEST_SOURCE}/src/gtest-all.cc
  ${TOVRIK_GOOGLETEST_SOURCE}/src/gtest_main.cc)
target_include_directories(conformance_gtest
  SYSTEM PUBLIC ${TOVRIK_GOOGLETEST_SOURCE}/include
  PRIVATE ${TOVRIK_GOOGLETEST_SOURCE})

set(tests_folder ${CMAKE_SOURCE_DIR}/tests)
file(GLOB table_sources CONFIGURE_DEPENDS ${tests_folder}/conformance/*_test.cpp)
add_executable(conformance_tests
  ${tests_folder}/conformance/fixture.cpp
  ${tests_folder}/conformance/fixture_windows.cpp
  ${tests_folder}/conformance/edit_field_windows.cpp
  ${tests_folder}/support/listing.cpp
  ${table_sources})
target_include_directories(conformance_tests PRIVATE ${tests_folder})
tovrik_warnings(conformance_tests)
# One file that Wine runs as it is: no run-time libraries beside it.
target_link_options(conformance_tests PRIVATE -static)
target_link_libraries(conformance_tests PRIVATE conformance_gtest advapi32 user32)

# Run against the platform under 64-bit Wine: `ctest --preset conformance-win64`.
include(${CMAKE_SOURCE_DIR}/tests/harness/harness.cmake)
add_harness_test(conformance_wine64 run_conformance --wine ${TOVRIK_WINE64} --exe $<TARGET_FILE:conformance_tests>)
set_tests_properties(conformance_wine64 PROPERTIES LABELS "conformance;wine;windows" TIMEOUT 900)
