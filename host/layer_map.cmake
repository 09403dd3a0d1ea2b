# The map of the layer (host/README.md draws it) as the build's own rule.
# Each area of host/src is a library of its own. It sees its own folder and,
# of the areas it may use, their public headers only: the include roots are
# folders of the build holding links, one to the area's whole folder and one
# to each public header, so that an #include off the map finds no file. A
# user of the controls sees host/control and every area's public headers;
# product code sees host/include alone (tovrik_product).
#
# One row an area, below the areas it uses:
#   tovrik_host_area(AREA USES areas it may include and link PUBLIC headers it offers)
set(TOVRIK_HOST_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/host_include)
set(TOVRIK_HOST_AREAS)

function(tovrik_host_area area)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;PUBLIC")
  set(folder ${CMAKE_SOURCE_DIR}/host/src/${area})
  set(roots ${TOVRIK_HOST_INCLUDE_ROOTS}/${area})
  # Made afresh: a header taken off the public list loses its link.
  file(REMOVE_RECURSE ${roots})
  file(MAKE_DIRECTORY ${roots}/own ${roots}/public/${area})
  file(CREATE_LINK ${folder} ${roots}/own/${area} SYMBOLIC)
  foreach(header ${arg_PUBLIC})
    if(NOT EXISTS ${folder}/${header})
      message(FATAL_ERROR "host/layer_map.cmake: ${area} offers ${header}, which is not in ${folder}")
    endif()
    file(CREATE_LINK ${folder}/${header} ${roots}/public/${area}/${header} SYMBOLIC)
  endforeach()
  foreach(used ${arg_USES})
    if(NOT used IN_LIST TOVRIK_HOST_AREAS)
      message(FATAL_ERROR "host/layer_map.cmake: ${area} uses ${used}, which has no row above it")
    endif()
  endforeach()
  set(TOVRIK_HOST_AREA_USES_${area} ${arg_USES} PARENT_SCOPE)
  set(TOVRIK_HOST_AREA_OFFERS_${area} ${arg_PUBLIC} PARENT_SCOPE)
  set(TOVRIK_HOST_AREAS ${TOVRIK_HOST_AREAS} ${area} PARENT_SCOPE)
endfunction()

tovrik_host_area(base                              PUBLIC base.h forced_failures.h handle_table.h posix_files.h)
tovrik_host_area(window    USES base               PUBLIC window.h window_records.h failable_calls.h)
tovrik_host_area(resources USES base               PUBLIC resources.h dialog_template.h resource_file.h)
tovrik_host_area(registry  USES base               PUBLIC key_values.h file_encoding.h export_layout.h
                                                          registry_readers.h failable_calls.h)
tovrik_host_area(files     USES base               PUBLIC files.h failable_calls.h)
tovrik_host_area(process   USES files base         PUBLIC started_process.h failable_calls.h)
tovrik_host_area(sheet     USES window resources base
                                                   PUBLIC sheet_types.h sheet_keys.h sheet_control_kind.h
                                                          sheet_window_module.h failable_calls.h)

# A folder of host/src without a row would be built by nobody.
file(GLOB host_src_entries ${CMAKE_SOURCE_DIR}/host/src/*)
foreach(entry ${host_src_entries})
  get_filename_component(folder ${entry} NAME)
  if(IS_DIRECTORY ${entry} AND NOT folder IN_LIST TOVRIK_HOST_AREAS)
    message(FATAL_ERROR "host/layer_map.cmake: host/src/${folder} has no row in the map")
  endif()
endforeach()

# What `target` compiles with as a file of `area`: its own folder, the
# public headers of the areas its row names, and the platform's headers.
function(tovrik_host_area_includes target area)
  set(roots ${TOVRIK_HOST_INCLUDE_ROOTS}/${area}/own)
  foreach(used ${TOVRIK_HOST_AREA_USES_${area}})
    list(APPEND roots ${TOVRIK_HOST_INCLUDE_ROOTS}/${used}/public)
  endforeach()
  target_include_directories(${target} PRIVATE ${roots} ${CMAKE_SOURCE_DIR}/host/include)
endfunction()

# What a user of the controls compiles with.
function(tovrik_host_control_includes target scope)
  set(roots ${CMAKE_SOURCE_DIR}/host/control ${CMAKE_SOURCE_DIR}/host/include)
  foreach(area ${TOVRIK_HOST_AREAS})
    list(APPEND roots ${TOVRIK_HOST_INCLUDE_ROOTS}/${area}/public)
  endforeach()
  target_include_directories(${target} ${scope} ${roots})
endfunction()
