# The host build's tests: one GoogleTest program for the product's rooms,
# the layer's areas (tests/host/<area>), the conformance tables over the
# layer and the hardening; then the end-to-end runs, the fuzz targets and
# the tests of what the packages carry and the proof that the build holds
# the layer's map, each in a file of its own.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/app/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/shortcut/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/sheet/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/locator/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/host/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/hardening/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/conformance/*_test.cpp)
# The conformance tables over the layer; windows_tables.cmake builds them
# over the platform too, with fixture_windows.cpp.
list(APPEND test_sources
  ${CMAKE_SOURCE_DIR}/tests/conformance/fixture.cpp
  ${CMAKE_SOURCE_DIR}/tests/conformance/fixture_host.cpp
  ${CMAKE_SOURCE_DIR}/tests/conformance/edit_field_host.cpp)
add_executable(tovrik_tests ${test_sources})
target_include_directories(tovrik_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(tovrik_tests PRIVATE tovrik_product tovrik_host_control GTest::gtest GTest::gtest_main)
target_compile_definitions(tovrik_tests PRIVATE
  TOVRIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TOVRIK_HOST_BINARY="$<TARGET_FILE:tovrik>"
  TOVRIK_STAND_IN_CLIENT="$<TARGET_FILE:stand_in_client>")
add_dependencies(tovrik_tests tovrik stand_in_client)
tovrik_warnings(tovrik_tests)
# Rows of a table carry names of their own: no values after them.
gtest_discover_tests(tovrik_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)

include(${CMAKE_SOURCE_DIR}/tests/e2e/e2e_tests.cmake)
include(${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_tests.cmake)
include(${CMAKE_SOURCE_DIR}/tests/packages/packages_tests.cmake)
include(${CMAKE_SOURCE_DIR}/tests/layer_map/layer_map_tests.cmake)
