# cmake -DMAP=<map.cmake> [-DSTAMP=<file>] -P RunLayerCheck.cmake
#
# Scans the files the map lists for `#include "a/b.h"` (and <a/b.h>) of project headers, and
# fails naming each file, include and the library it would need when the header belongs neither
# to the file's own target nor to a library that target may use. The map comes from
# LayerCheck.cmake; STAMP is touched when every include passes.

cmake_minimum_required(VERSION 3.22)

include(${MAP})

# Folders longest first, so the first one holding a header is its deepest owner.
set(by_length "")
foreach(entry ${LAYER_FOLDERS})
  string(REGEX REPLACE "\\|.*" "" folder "${entry}")
  string(LENGTH "${folder}" length)
  math(EXPR key "100000 - ${length}")
  list(APPEND by_length "${key}|${entry}")
endforeach()
list(SORT by_length)

function(owners_of dir out)
  if(DEFINED cached_${dir})
    set(${out} ${cached_${dir}} PARENT_SCOPE)
    return()
  endif()
  set(found "")
  foreach(entry ${by_length})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 1 folder)
    string(FIND "${dir}/" "${folder}/" at)
    if(at EQUAL 0)
      list(GET entry 2 found)
      string(REPLACE "," ";" found "${found}")
      break()
    endif()
  endforeach()
  set(cached_${dir} ${found} PARENT_SCOPE)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(failures "")
foreach(entry ${LAYER_FILES})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 file)
  list(GET entry 1 checkers)
  string(REPLACE "," ";" checkers "${checkers}")
  get_filename_component(file_dir ${file} DIRECTORY)

  file(STRINGS ${LAYER_ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  # CMake lists count square brackets and split only where they balance: an unmatched one in a
  # trailing comment ("// in [0, 4)") would merge every later include into its line, and those
  # would go unchecked.
  string(REPLACE "[" "(" lines "${lines}")
  string(REPLACE "]" ")" lines "${lines}")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
      continue()
    endif()
    set(quote ${CMAKE_MATCH_1})
    set(include ${CMAKE_MATCH_2})
    # A quoted include is looked up beside the including file first, as the compiler does.
    if(quote STREQUAL "\"" AND EXISTS ${LAYER_ROOT}/${file_dir}/${include}
       AND NOT IS_DIRECTORY ${LAYER_ROOT}/${file_dir}/${include})
      get_filename_component(header ${LAYER_ROOT}/${file_dir}/${include} ABSOLUTE)
      file(RELATIVE_PATH header ${LAYER_ROOT} ${header})
    elseif(include MATCHES "/" AND EXISTS ${LAYER_ROOT}/${include} AND NOT IS_DIRECTORY ${LAYER_ROOT}/${include})
      set(header ${include})
    else()
      continue() # the standard library, a package, or generated
    endif()

    get_filename_component(header_dir ${header} DIRECTORY)
    owners_of("${header_dir}" owners)
    set(allowed FALSE)
    foreach(checker ${checkers})
      foreach(owner ${owners})
        if(owner STREQUAL checker OR owner IN_LIST LAYER_USES_${checker})
          set(allowed TRUE)
        endif()
      endforeach()
    endforeach()
    if(allowed)
      continue()
    endif()

    list(JOIN checkers " or " who)
    # Programs own headers too (a benchmark's shared folder) but cannot be linked: name libraries.
    set(libraries ${owners})
    if(LAYER_PROGRAMS)
      list(REMOVE_ITEM libraries ${LAYER_PROGRAMS})
    endif()
    if(libraries)
      list(JOIN libraries " or " needed)
      list(APPEND failures "  ${file}: #include \"${include}\" needs ${needed}, which ${who} does not link")
    elseif(owners)
      list(JOIN owners " or " programs)
      list(APPEND failures "  ${file}: #include \"${include}\" names a header of the program ${programs}, which no other target can use")
    else()
      list(APPEND failures "  ${file}: #include \"${include}\" names a header that belongs to no library (no CMakeLists.txt declares a target in its folder); ${who} cannot use it")
    endif()
  endforeach()
endforeach()

if(failures)
  list(LENGTH failures count)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "Layer check: ${count} include(s) that the including target's links do not allow:\n${failures}\n"
                      "Link the library (target_link_libraries in the target's CMakeLists.txt) if the layers allow it; "
                      "otherwise reach it through an interface the lower layer owns.")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
