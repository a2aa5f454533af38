# The layer check: every project header a file includes must belong to its own target or to a
# library that target may use. Every header is reachable from the one include root, so a
# PRIVATE link alone cannot stop an include of inline code from a library one does not link;
# this check can.
#
# snowsling_add_layer_check() runs once, after every target is declared. It walks the targets
# of the build, writes what each one owns and may use to a map, and adds the `layer_check`
# step to the default build; RunLayerCheck.cmake reads the map and scans the includes.
#
# Ownership: a target owns the folder of its CMakeLists.txt and the folders of its own sources;
# a header belongs to the targets owning the deepest folder above it (so `engine/physics/detail`
# is engine_physics', and a header-only folder is its INTERFACE library's). The top folder
# belongs to no one: it only declares the flags target.
#
# What a target may use: what it links (PUBLIC or PRIVATE), and what those libraries pass on
# through their INTERFACE_LINK_LIBRARIES, except the $<LINK_ONLY:...> entries a PRIVATE link
# leaves there. The raw properties are read at configure time because evaluating them at
# generate time turns $<LINK_ONLY:x> into x and so makes every link look public.

set(_snowsling_layer_check_dir ${CMAKE_CURRENT_LIST_DIR})

function(_snowsling_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _snowsling_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Splits a link property into the project targets it names and whether each passes on.
# `public` receives entries that are plain names; `link_only` those inside $<LINK_ONLY:...>.
function(_snowsling_link_entries target property public link_only)
  get_target_property(entries ${target} ${property})
  set(plain "")
  set(hidden "")
  if(entries)
    foreach(entry ${entries})
      if(entry MATCHES "^::@")
        continue() # directory markers of a target_link_libraries() from another folder
      endif()
      if(entry MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
        list(APPEND hidden ${CMAKE_MATCH_1})
      elseif(entry MATCHES "^\\$<|^-|^/")
        continue() # conditions, flags and files name no project target
      else()
        list(APPEND plain ${entry})
      endif()
    endforeach()
  endif()
  set(${public} ${plain} PARENT_SCOPE)
  set(${link_only} ${hidden} PARENT_SCOPE)
endfunction()

# The project targets among `names` (aliases resolved); packages and flags are dropped.
function(_snowsling_project_targets out targets)
  set(kept "")
  foreach(name ${ARGN})
    if(TARGET ${name})
      get_target_property(aliased ${name} ALIASED_TARGET)
      if(aliased)
        set(name ${aliased})
      endif()
    endif()
    if(name IN_LIST targets)
      list(APPEND kept ${name})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# A link to a name that no CMakeLists declares would otherwise become `-lname` and fail late, or
# not at all: refuse it at configure time, naming both ends. Names with `::` CMake checks itself.
function(_snowsling_require_linked_targets root targets)
  set(missing "")
  foreach(t ${targets})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      _snowsling_link_entries(${t} ${property} public link_only)
      foreach(name ${public} ${link_only})
        if(NOT name MATCHES "::" AND NOT TARGET ${name})
          get_target_property(dir ${t} SOURCE_DIR)
          file(RELATIVE_PATH dir ${root} ${dir})
          list(APPEND missing "  ${t} (declared in ${dir}/CMakeLists.txt) links `${name}`, which no CMakeLists.txt declares")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(missing)
    list(REMOVE_DUPLICATES missing)
    list(JOIN missing "\n" missing)
    message(FATAL_ERROR "Links to libraries that do not exist:\n${missing}")
  endif()
endfunction()

function(snowsling_add_layer_check)
  set(root ${PROJECT_SOURCE_DIR})
  _snowsling_collect_targets(${root} all_targets)

  set(kinds STATIC_LIBRARY SHARED_LIBRARY MODULE_LIBRARY OBJECT_LIBRARY INTERFACE_LIBRARY EXECUTABLE)
  set(targets "")
  foreach(t ${all_targets})
    get_target_property(kind ${t} TYPE)
    if(kind IN_LIST kinds)
      list(APPEND targets ${t})
    endif()
  endforeach()

  _snowsling_require_linked_targets(${root} "${targets}")

  # Public interface of each project target: what it passes on to whoever links it.
  foreach(t ${targets})
    _snowsling_link_entries(${t} INTERFACE_LINK_LIBRARIES public link_only)
    _snowsling_project_targets(passes_${t} "${targets}" ${public})
  endforeach()

  set(map "# Written by cmake/LayerCheck.cmake at configure time; read by RunLayerCheck.cmake.\n")
  string(APPEND map "set(LAYER_ROOT [==[${root}]==])\n")
  set(roots "")
  set(entries "")
  foreach(t ${targets})
    # Everything t links directly, then what those pass on, breadth first.
    _snowsling_link_entries(${t} LINK_LIBRARIES direct ignored)
    _snowsling_project_targets(queue "${targets}" ${direct})
    list(APPEND queue ${passes_${t}})
    set(uses "")
    while(queue)
      list(POP_FRONT queue next)
      if(next IN_LIST uses OR next STREQUAL t)
        continue()
      endif()
      list(APPEND uses ${next})
      list(APPEND queue ${passes_${next}})
    endwhile()
    string(APPEND map "set(LAYER_USES_${t} ${uses})\n")
    get_target_property(kind ${t} TYPE)
    if(kind STREQUAL "EXECUTABLE")
      string(APPEND map "list(APPEND LAYER_PROGRAMS ${t})\n")
    endif()

    get_target_property(source_dir ${t} SOURCE_DIR)
    set(owned ${source_dir})
    get_target_property(sources ${t} SOURCES)
    if(NOT sources)
      set(sources "")
    endif()
    foreach(source ${sources})
      if(source MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
      file(RELATIVE_PATH rel ${root} ${source})
      if(rel MATCHES "^\\.\\./" OR NOT EXISTS ${source} OR NOT rel MATCHES "\\.(cpp|cc|cxx|h|hpp|inl)$")
        continue() # generated or outside the tree
      endif()
      string(FIND "${source}" "${PROJECT_BINARY_DIR}/" in_build)
      if(in_build EQUAL 0)
        continue()
      endif()
      list(APPEND entries "${rel}|${t}")
      get_filename_component(source_folder ${source} DIRECTORY)
      list(APPEND owned ${source_folder})
    endforeach()
    list(REMOVE_DUPLICATES owned)
    foreach(folder ${owned})
      if(NOT folder STREQUAL root)
        file(RELATIVE_PATH rel ${root} ${folder})
        list(APPEND roots "${rel}|${t}")
      endif()
    endforeach()
  endforeach()

  # Owners of each owned folder, then every header below them given to the deepest owner.
  set(folders "")
  foreach(pair ${roots})
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 folder)
    list(GET pair 1 t)
    list(APPEND folders ${folder})
    list(APPEND owners_${folder} ${t})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(headers "")
  foreach(folder ${folders})
    list(REMOVE_DUPLICATES owners_${folder})
    list(JOIN owners_${folder} "," joined)
    string(APPEND map "list(APPEND LAYER_FOLDERS [==[${folder}|${joined}]==])\n")
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${root}
         ${root}/${folder}/*.h ${root}/${folder}/*.hpp ${root}/${folder}/*.inl)
    list(APPEND headers ${found})
  endforeach()
  list(REMOVE_DUPLICATES headers)
  foreach(header ${headers})
    get_filename_component(dir ${header} DIRECTORY)
    while(NOT DEFINED owners_${dir})
      get_filename_component(dir ${dir} DIRECTORY)
    endwhile()
    list(JOIN owners_${dir} "," joined)
    list(APPEND entries "${header}|${joined}")
  endforeach()
  list(REMOVE_DUPLICATES entries)

  set(depends "")
  foreach(entry ${entries})
    string(APPEND map "list(APPEND LAYER_FILES [==[${entry}]==])\n")
    string(REGEX REPLACE "\\|.*" "" file "${entry}")
    list(APPEND depends ${root}/${file})
  endforeach()
  list(REMOVE_DUPLICATES depends)

  # Rewritten only when it changes, so a reconfigure alone does not rerun the check.
  set(map_file ${PROJECT_BINARY_DIR}/layer_check/map.cmake)
  file(CONFIGURE OUTPUT ${map_file} CONTENT "${map}" @ONLY)
  set(stamp ${PROJECT_BINARY_DIR}/layer_check/passed.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DMAP=${map_file} -DSTAMP=${stamp} -P ${_snowsling_layer_check_dir}/RunLayerCheck.cmake
    DEPENDS ${_snowsling_layer_check_dir}/RunLayerCheck.cmake ${map_file} ${depends}
    COMMENT "Checking every include against the library links"
    VERBATIM)
  add_custom_target(layer_check ALL DEPENDS ${stamp})
endfunction()
