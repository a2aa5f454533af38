# Helpers shared by every folder's CMakeLists.txt.

# A static library of every .cpp file below the calling folder. LIBS are linked PUBLIC: the
# folder's public headers include theirs; PRIVATE_LIBS only its sources (and detail/ headers) do.
# A folder without sources is a mistake in the tree, not a library to leave out quietly.
function(snowsling_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A subfolder with a CMakeLists.txt of its own is a library of its own (engine/render/gl).
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${nested})
    get_filename_component(nested_dir ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${nested_dir}/")
  endforeach()
  if(NOT sources)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    message(FATAL_ERROR "${folder}/: library ${name} has no .cpp sources (a header-only folder is an INTERFACE library)")
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} project_options PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# add_subdirectory() for each listed folder; one without a CMakeLists.txt is an error naming it.
macro(snowsling_add_subdirectories)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      file(RELATIVE_PATH _snowsling_folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "${_snowsling_folder}/ is listed as a folder of the build but has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endmacro()
