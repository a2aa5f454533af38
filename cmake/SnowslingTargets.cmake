# Helpers shared by every folder's CMakeLists.txt.

# A static library of every .cpp file below the calling folder. Skipped (with a
# note) while the folder has no sources yet, so a half-built tree still configures.
function(snowsling_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(STATUS "${name}: no sources yet, skipped")
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} project_options PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# Adds every listed folder that has a CMakeLists.txt.
macro(snowsling_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()

# True when every named target exists.
function(snowsling_targets_exist out)
  set(result TRUE)
  foreach(t ${ARGN})
    if(NOT TARGET ${t})
      set(result FALSE)
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
