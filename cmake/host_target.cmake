# The host target: the product code on the Win32 subset in host/, the
# program itself, its tests and its benchmarks.
option(TOVRIK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TOVRIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# The resource script, compiled as on Windows, embedded for the layer to read.
include(${CMAKE_SOURCE_DIR}/cmake/resource_script.cmake)
set(compiled_resources ${CMAKE_BINARY_DIR}/tovrik.res)
set(embedded_resources ${CMAKE_BINARY_DIR}/embedded_resources.cpp)
tovrik_compile_resource_script(${compiled_resources})
add_custom_command(
  OUTPUT ${embedded_resources}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${compiled_resources} -DOUTPUT=${embedded_resources}
          -DSYMBOL=kEmbeddedResources -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
  DEPENDS ${compiled_resources} ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
  COMMENT "Embedding the compiled resources")

# The form reads and shows characters, not bytes: the wide-character curses.
set(CURSES_NEED_NCURSES TRUE)
set(CURSES_NEED_WIDE TRUE)
find_package(Curses REQUIRED)
# The program starts on every click of a shortcut: it carries curses and the
# C++ runtime in itself rather than having the loader find them each time.
find_library(TOVRIK_STATIC_NCURSESW NAMES libncursesw.a)
find_library(TOVRIK_STATIC_TINFO NAMES libtinfo.a)
if(TOVRIK_STATIC_NCURSESW AND TOVRIK_STATIC_TINFO AND NOT TOVRIK_SANITIZE)
  set(TOVRIK_CURSES_LIBRARIES ${TOVRIK_STATIC_NCURSESW} ${TOVRIK_STATIC_TINFO})
else()
  set(TOVRIK_CURSES_LIBRARIES ${CURSES_LIBRARIES})
endif()

# The layer: one library an area, each seeing only what host/layer_map.cmake
# lets it see and linking only the areas its row names; curses and the
# loader of the window module are the sheet's own. tovrik_host links the
# whole layer and shows none of its headers: product code sees include/
# only. The controls are a target of their own, for tests, benchmarks, the
# tools and the host's start-up: host/control and the areas' public headers.
include(${CMAKE_SOURCE_DIR}/host/layer_map.cmake)
set(TOVRIK_HOST_AREA_TARGETS)
foreach(area ${TOVRIK_HOST_AREAS})
  file(GLOB area_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/src/${area}/*.cpp)
  add_library(tovrik_host_${area} STATIC ${area_sources})
  tovrik_host_area_includes(tovrik_host_${area} ${area})
  foreach(used ${TOVRIK_HOST_AREA_USES_${area}})
    target_link_libraries(tovrik_host_${area} PRIVATE tovrik_host_${used})
  endforeach()
  tovrik_warnings(tovrik_host_${area})
  list(APPEND TOVRIK_HOST_AREA_TARGETS tovrik_host_${area})
endforeach()
target_sources(tovrik_host_resources PRIVATE ${embedded_resources})
target_include_directories(tovrik_host_sheet PRIVATE ${CURSES_INCLUDE_DIRS})
target_link_libraries(tovrik_host_sheet PRIVATE ${TOVRIK_CURSES_LIBRARIES} ${CMAKE_DL_LIBS})

add_library(tovrik_host INTERFACE)
target_link_libraries(tovrik_host INTERFACE ${TOVRIK_HOST_AREA_TARGETS})

add_library(tovrik_host_control INTERFACE)
tovrik_host_control_includes(tovrik_host_control INTERFACE)
target_link_libraries(tovrik_host_control INTERFACE tovrik_host)

add_library(tovrik_product STATIC ${TOVRIK_PRODUCT_SOURCES})
target_include_directories(tovrik_product PUBLIC ${TOVRIK_PRODUCT_INCLUDE_ROOT})
# Product code sees the platform's headers only: the layer's include/ folder.
target_include_directories(tovrik_product SYSTEM PUBLIC ${CMAKE_SOURCE_DIR}/host/include)
target_link_libraries(tovrik_product PUBLIC tovrik_host)
tovrik_warnings(tovrik_product)

add_executable(tovrik ${CMAKE_SOURCE_DIR}/host/startup/main.cpp)
target_link_libraries(tovrik PRIVATE tovrik_product tovrik_host_control)
tovrik_warnings(tovrik)
# How the program is linked; the benchmarks' starters are linked alike, so
# that they pay the same start-up. Debian's hardening makes the whole global
# offset table read-only once loaded: with curses and the C++ runtime linked
# in, few symbols are bound at start.
set(TOVRIK_PROGRAM_LINK_OPTIONS -Wl,-z,relro -Wl,-z,now)
if(NOT TOVRIK_SANITIZE)
  list(APPEND TOVRIK_PROGRAM_LINK_OPTIONS -static-libstdc++ -static-libgcc)
endif()
target_link_options(tovrik PRIVATE ${TOVRIK_PROGRAM_LINK_OPTIONS})

# The sheet as a window: GTK 3 in a module of its own, which the program
# loads only when the window is to show, found beside it in the build and in
# lib/tovrik of an install. It meets the program through one header,
# sheet/sheet_window_module.h, of the sheet's public ones, and links nothing
# of the layer: it calls back
# through the table the layer hands it.
option(TOVRIK_SHEET_WINDOW "Build the window module, which shows the settings sheet with GTK 3" ON)
if(TOVRIK_SHEET_WINDOW)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(TOVRIK_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  add_library(tovrik_sheet_window MODULE ${CMAKE_SOURCE_DIR}/host/sheet_window/sheet_window_gtk.cpp)
  set_target_properties(tovrik_sheet_window PROPERTIES
    PREFIX "" OUTPUT_NAME tovrik-sheet-window CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(tovrik_sheet_window PRIVATE ${TOVRIK_HOST_INCLUDE_ROOTS}/sheet/public)
  target_link_libraries(tovrik_sheet_window PRIVATE PkgConfig::TOVRIK_GTK3)
  target_link_options(tovrik_sheet_window PRIVATE -Wl,-z,relro -Wl,-z,now -Wl,--no-undefined)
  tovrik_warnings(tovrik_sheet_window)
  add_dependencies(tovrik tovrik_sheet_window)
endif()

# tovrik-shortcut: a copy and a desktop entry for each shortcut, its name
# checked by the program's own start-up code and layer.
add_executable(tovrik_shortcut ${CMAKE_SOURCE_DIR}/tools/tovrik_shortcut.cpp)
set_target_properties(tovrik_shortcut PROPERTIES OUTPUT_NAME tovrik-shortcut)
target_link_libraries(tovrik_shortcut PRIVATE tovrik_product tovrik_host_control)
target_link_options(tovrik_shortcut PRIVATE ${TOVRIK_PROGRAM_LINK_OPTIONS})
tovrik_warnings(tovrik_shortcut)

# A stand-in for the client program: records the command line it was given.
add_executable(stand_in_client ${CMAKE_SOURCE_DIR}/tools/stand_in_client.cpp)
tovrik_warnings(stand_in_client)

# The same stand-in as a 64-bit Windows program, for the host program to
# start through Wine as it starts a real client: the demo's client, and the
# one of the host tests in a Wine prefix. Made with the x86-64 MinGW
# compiler where that is installed; the check requires it, for those tests.
find_program(TOVRIK_MINGW_X86_64_CC x86_64-w64-mingw32-gcc)
mark_as_advanced(TOVRIK_MINGW_X86_64_CC)
if(TOVRIK_MINGW_X86_64_CC)
  set(windows_client_source ${CMAKE_SOURCE_DIR}/tools/windows_stand_in_client.c)
  # In a folder of its own: CMake reads a dependency on the Linux stand-in's
  # own path plus ".exe" as one on that target, and never makes the file.
  set(TOVRIK_WINDOWS_STAND_IN_CLIENT ${CMAKE_BINARY_DIR}/windows/stand_in_client.exe)
  add_custom_command(
    OUTPUT ${TOVRIK_WINDOWS_STAND_IN_CLIENT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows
    COMMAND ${TOVRIK_MINGW_X86_64_CC} -Wall -Wextra -Wshadow $<$<BOOL:${TOVRIK_WERROR}>:-Werror> -Os -s -mwindows
            -o ${TOVRIK_WINDOWS_STAND_IN_CLIENT} ${windows_client_source}
    DEPENDS ${windows_client_source}
    COMMENT "Building the stand-in client for 64-bit Windows")
  add_custom_target(windows_stand_in_client ALL DEPENDS ${TOVRIK_WINDOWS_STAND_IN_CLIENT})
elseif(TOVRIK_REQUIRE_ALL_TESTS AND BUILD_TESTING)
  message(FATAL_ERROR "x86_64-w64-mingw32-gcc is not installed: the Windows stand-in client of the tests "
                      "of the host program under Wine cannot be built (scripts/install-deps all installs it)")
endif()

# Benchmarks: each bench/*.cpp is a program of its own that prints figures.
file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
foreach(source ${bench_sources})
  get_filename_component(name ${source} NAME_WE)
  add_executable(bench_${name} ${source})
  target_link_libraries(bench_${name} PRIVATE tovrik_product tovrik_host_control)
  target_link_options(bench_${name} PRIVATE ${TOVRIK_PROGRAM_LINK_OPTIONS})
  tovrik_warnings(bench_${name})
  target_compile_definitions(bench_${name} PRIVATE
    TOVRIK_HOST_BINARY="$<TARGET_FILE:tovrik>"
    TOVRIK_STAND_IN_CLIENT="$<TARGET_FILE:stand_in_client>")
endforeach()

# Install rules and the Debian package.
include(${CMAKE_SOURCE_DIR}/cmake/host_package.cmake)
