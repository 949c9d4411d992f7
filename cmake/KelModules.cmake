# Phone modules: host shared objects named as the phone names them (Kelvane.exe, Tockavel.dll),
# placed in one folder from which the simulated phone installs them into its file system.
#
#   kel_module(<target> NAME <file name on the phone> SOURCES ... [RESOURCES <file.krc>])
function(kel_module target)
  cmake_parse_arguments(M "" "NAME;RESOURCES" "SOURCES" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${M_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${KEL_MODULE_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${target} PRIVATE kelplatform)
  # A module must resolve everything against the platform; clang's sanitizer runtimes of the
  # fuzz build live in the executable, so that build leaves the check out.
  if(NOT KEL_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  kel_warnings(${target})
  if(M_RESOURCES)
    kel_resources(${target} ${M_RESOURCES})
  endif()
endfunction()

# Compiles a resource script into a table that the platform's resource calls reach.
function(kel_resources target script)
  get_filename_component(abs ${script} ABSOLUTE)
  get_filename_component(base ${script} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${base}_res.cpp)
  set(dep ${CMAKE_CURRENT_BINARY_DIR}/${target}_${base}_res.d)
  add_custom_command(OUTPUT ${out}
    COMMAND kel-rc ${abs} ${out} ${dep}
    DEPENDS kel-rc ${abs}
    DEPFILE ${dep}
    COMMENT "Compiling resources ${script}")
  target_sources(${target} PRIVATE ${out})
endfunction()
