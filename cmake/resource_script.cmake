# The resource script compiled to a standard .res as the host layer reads
# it: the host build embeds it, and each Windows build's image test holds
# the resources of its tovrik.exe, compiled by the platform's own resource
# compiler, against it.
include_guard(GLOBAL)
# Found here, required by the first rule: a Windows build looks for it to
# know whether it can make its tests.
find_program(TOVRIK_LLVM_RC NAMES llvm-rc llvm-rc-16 llvm-rc-15 llvm-rc-14)

# tovrik_compile_resource_script(OUTPUT): a rule that makes OUTPUT.
function(tovrik_compile_resource_script output)
  if(NOT TOVRIK_LLVM_RC)
    message(FATAL_ERROR "llvm-rc is not installed (scripts/install-deps host installs it)")
  endif()
  # llvm-rc reads a leading slash as an option switch, so an absolute script
  # path under /D..., /U... or /I... would vanish: name the script from its folder.
  get_filename_component(script_folder ${TOVRIK_RESOURCE_SCRIPT} DIRECTORY)
  get_filename_component(script_name ${TOVRIK_RESOURCE_SCRIPT} NAME)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${TOVRIK_LLVM_RC} /I ${CMAKE_SOURCE_DIR}/host/include /I ${script_folder}
            /FO ${output} ${script_name}
    WORKING_DIRECTORY ${script_folder}
    DEPENDS ${TOVRIK_RESOURCE_INPUTS}
    COMMENT "Compiling the resource script")
endfunction()
