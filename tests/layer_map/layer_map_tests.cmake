# The layer's map held by the build (host/layer_map.cmake): each row is a
# probe, one #include compiled with the include setup of a real target of
# the build, built only by the test. A row the map forbids must fail to
# compile for want of that very file; a row it allows must compile, so that
# a refusal is the map's and not a setup that finds nothing.
#
#   probe                            compiled as   includes                     the build
set(layer_map_probes
  "files_uses_registry               files         registry/registry_readers.h  refuses"
  "base_uses_window                  base          window/window.h              refuses"
  "registry_uses_sheet               registry      sheet/sheet_types.h          refuses"
  "sheet_uses_process                sheet         process/started_process.h    refuses"
  "process_uses_files_inside         process       files/folder_listing.h       refuses"
  "control_user_uses_registry_inside control       registry/import_rules.h      refuses"
  "control_user_uses_sheet_inside    control       sheet/sheet_internal.h       refuses"
  "product_uses_base                 product       base/base.h                  refuses"
  "product_uses_registry             product       registry/key_values.h        refuses"
  "product_uses_controls             product       host_control.h               refuses"
  "registry_uses_base                registry      base/base.h                  allows"
  "registry_uses_itself_inside       registry      registry/import_rules.h      allows"
  "process_uses_files                process       files/files.h                allows"
  "sheet_uses_window                 sheet         window/window.h              allows"
  "control_user_uses_registry        control       registry/registry_readers.h  allows"
  "product_uses_platform             product       windows.h                    allows"
)

set(layer_map_probe_rows)
foreach(row ${layer_map_probes})
  string(REGEX REPLACE " +" ";" row "${row}")
  list(GET row 0 probe)
  list(GET row 1 compiled_as)
  list(GET row 2 header)
  list(GET row 3 expected)
  set(source ${CMAKE_BINARY_DIR}/layer_map_probes/${probe}.cpp)
  file(WRITE ${source}.new "#include \"${header}\"\n")
  file(COPY_FILE ${source}.new ${source} ONLY_IF_DIFFERENT)
  file(REMOVE ${source}.new)
  add_library(layer_map_probe_${probe} OBJECT EXCLUDE_FROM_ALL ${source})
  if(compiled_as STREQUAL "control")
    set(setup $<TARGET_PROPERTY:tovrik_host_control,INTERFACE_INCLUDE_DIRECTORIES>
              $<TARGET_PROPERTY:tovrik_product,INTERFACE_INCLUDE_DIRECTORIES>)
  elseif(compiled_as STREQUAL "product")
    set(setup $<TARGET_PROPERTY:tovrik_product,INCLUDE_DIRECTORIES>)
  else()
    set(setup $<TARGET_PROPERTY:tovrik_host_${compiled_as},INCLUDE_DIRECTORIES>)
  endif()
  target_include_directories(layer_map_probe_${probe} PRIVATE ${setup})
  list(APPEND layer_map_probe_rows "${probe}:${header}:${expected}")
endforeach()

string(REPLACE ";" "," layer_map_probe_rows "${layer_map_probe_rows}")
add_test(NAME layer_map
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DROWS=${layer_map_probe_rows}
          -P ${CMAKE_CURRENT_LIST_DIR}/check_probes.cmake)
set_tests_properties(layer_map PROPERTIES LABELS "host" TIMEOUT 300)

add_test(NAME layer_map_no_climbing_includes
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/check_no_climbing_includes.cmake)
set_tests_properties(layer_map_no_climbing_includes PROPERTIES LABELS "host" TIMEOUT 60)

set(layer_map_rows)
foreach(area ${TOVRIK_HOST_AREAS})
  string(REPLACE ";" "+" uses "-${TOVRIK_HOST_AREA_USES_${area}}")
  string(REPLACE ";" "+" offers "${TOVRIK_HOST_AREA_OFFERS_${area}}")
  list(APPEND layer_map_rows "${area}:${uses}:${offers}")
endforeach()
string(REPLACE ";" "," layer_map_rows "${layer_map_rows}")
add_test(NAME layer_map_drawn_in_readme
  COMMAND ${CMAKE_COMMAND} -DREADME=${CMAKE_SOURCE_DIR}/host/README.md -DMAP=${layer_map_rows}
          -P ${CMAKE_CURRENT_LIST_DIR}/check_readme_map.cmake)
set_tests_properties(layer_map_drawn_in_readme PROPERTIES LABELS "host" TIMEOUT 60)
