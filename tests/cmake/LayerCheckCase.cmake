# cmake -DCASE=<name> -DFIXTURE=<dir> -DWORK=<dir> -DSNOWSLING_CMAKE_DIR=<dir>
#       -DGENERATOR=<generator> -DCXX=<compiler> -P LayerCheckCase.cmake
#
# Copies the fixture tree, writes the case's include and declarations, configures it and builds
# its layer check, then compares how far it got and what it said with what the case expects.
cmake_minimum_required(VERSION 3.22)

# Each case: the include top/Extra.h holds, extra declarations, the step that must fail
# (none, configure or check) and the text its output must hold.
if(CASE STREQUAL "allowed")
  set(extra "#include \"low/Low.h\"\n#include \"iface/Iface.h\"\n#include \"Extra2.h\"\n#include <vector>\n")
  set(declarations "")
  set(fails none)
  set(expected "Checking every include against the library links")
elseif(CASE STREQUAL "private")
  set(extra "#include \"hidden/Hidden.h\"\n")
  set(declarations "")
  set(fails check)
  set(expected "  top/Extra.h: #include \"hidden/Hidden.h\" needs hidden, which top does not link")
elseif(CASE MATCHES "^(open|close)_bracket$")
  # CMake lists split only where square brackets balance: the include after one must still be read.
  if(CASE STREQUAL "open_bracket")
    set(comment "values in [0, 4)")
  else()
    set(comment "see ]")
  endif()
  set(extra "#include \"low/Low.h\" // ${comment}\n#include \"hidden/Hidden.h\"\n")
  set(declarations "")
  set(fails check)
  set(expected "  top/Extra.h: #include \"hidden/Hidden.h\" needs hidden, which top does not link")
elseif(CASE STREQUAL "unowned")
  set(extra "#include \"loose/Loose.h\"\n")
  set(declarations "")
  set(fails check)
  set(expected "  top/Extra.h: #include \"loose/Loose.h\" names a header that belongs to no library")
elseif(CASE STREQUAL "program")
  set(extra "#include \"tool/Tool.h\"\n")
  set(declarations "")
  set(fails check)
  set(expected "  top/Extra.h: #include \"tool/Tool.h\" names a header of the program tool, which no other target can use")
elseif(CASE STREQUAL "missing")
  set(extra "")
  set(declarations "target_link_libraries(top PRIVATE no_such_library)\n")
  set(fails configure)
  set(expected "  top (declared in top/CMakeLists.txt) links `no_such_library`, which no CMakeLists.txt declares")
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()

file(REMOVE_RECURSE ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/src)
file(WRITE ${WORK}/src/top/Extra.h "#pragma once\n\n${extra}")
file(WRITE ${WORK}/src/top/Extra2.h "#pragma once\n")
file(WRITE ${WORK}/src/case.cmake "${declarations}")

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${WORK}/src -B ${WORK}/build -G ${GENERATOR}
          -DCMAKE_CXX_COMPILER=${CXX} -DSNOWSLING_CMAKE_DIR=${SNOWSLING_CMAKE_DIR}
  RESULT_VARIABLE configure_result OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(failed none)
if(NOT configure_result EQUAL 0)
  set(failed configure)
else()
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target layer_check
    RESULT_VARIABLE build_result OUTPUT_VARIABLE build_output ERROR_VARIABLE build_output)
  string(APPEND output "${build_output}")
  if(NOT build_result EQUAL 0)
    set(failed check)
  endif()
endif()

if(NOT failed STREQUAL fails)
  message(FATAL_ERROR "case ${CASE}: expected failure at '${fails}', got '${failed}':\n${output}")
endif()
string(FIND "${output}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "case ${CASE}: output lacks\n${expected}\n--- output:\n${output}")
endif()
if(CASE STREQUAL "allowed" AND NOT EXISTS ${WORK}/build/layer_check/passed.stamp)
  message(FATAL_ERROR "case ${CASE}: the check passed without leaving its stamp")
endif()
