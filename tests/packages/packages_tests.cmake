# The manual page, held against the code that it describes (a module of
# the Python harness in tests/harness). The packages themselves are proven
# by scripts/check-packages, once cpack has made them.
include(${CMAKE_SOURCE_DIR}/tests/harness/harness.cmake)

add_harness_test(manual_page test_manual_page
  --page ${TOVRIK_MANUAL_PAGE} --sources ${CMAKE_SOURCE_DIR}/host/src)
set_tests_properties(manual_page PROPERTIES LABELS "docs;host" TIMEOUT 60)
