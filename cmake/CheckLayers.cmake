# cmake -DSRC=<src folder> -DCORE="<names>" [-DSTAMP=<file>] -P CheckLayers.cmake
#
# Fails when a source file includes a header of a layer it may not use. Each folder of SRC is
# a layer; files of the top directory belong to "core" when their name (without extension) is
# in CORE and to "ui" (the document and screen layer) otherwise. Includes are resolved as the
# compiler does for quoted ones (the including file's folder, then SRC); includes that name
# nothing under SRC (system and library headers) are not layers and pass.

cmake_minimum_required(VERSION 3.25)

set(layers platform util dataDef core game cn ui apps)
set(may_platform platform)
set(may_util util platform)
set(may_dataDef dataDef util platform)
set(may_core core dataDef util platform)
set(may_game game core dataDef util platform)
set(may_cn cn util platform)
set(may_ui ui game core dataDef util platform cn)
set(may_apps apps game core dataDef util platform)

# The one include that reaches up on purpose: saved progress stores the samples of the recorder
# that the run's result carries (LevelResult::ghostRecording). The recorder stays with the game;
# the store only reads its inline accessor, so no library links upward.
set(exempt "Persistent.cpp>game/GhostVehicleRecorder.h")

if(NOT SRC)
  message(FATAL_ERROR "CheckLayers: SRC is not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# The layer of a path relative to SRC, or "" when it is outside SRC.
function(layer_of rel out)
  if(rel MATCHES "^\\.\\./")
    set(${out} "" PARENT_SCOPE)
  elseif(rel MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    get_filename_component(stem "${rel}" NAME_WE)
    if(stem IN_LIST CORE)
      set(${out} core PARENT_SCOPE)
    else()
      set(${out} ui PARENT_SCOPE)
    endif()
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.hpp" "${SRC}/*.cpp" "${SRC}/*.inl")
list(SORT files)
set(breaks)
foreach(rel ${files})
  layer_of("${rel}" from)
  if(NOT from IN_LIST layers)
    list(APPEND breaks "src/${rel}: the folder ${from}/ is no layer; name its layer in cmake/CheckLayers.cmake")
    continue()
  endif()
  get_filename_component(dir "${SRC}/${rel}" DIRECTORY)
  file(STRINGS "${SRC}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(inc "${CMAKE_MATCH_2}")
    set(found "")
    if(quote STREQUAL "\"" AND EXISTS "${dir}/${inc}")
      get_filename_component(found "${dir}/${inc}" ABSOLUTE)
    elseif(EXISTS "${SRC}/${inc}")
      get_filename_component(found "${SRC}/${inc}" ABSOLUTE)
    endif()
    if(found STREQUAL "")
      continue()
    endif()
    file(RELATIVE_PATH target_rel "${SRC}" "${found}")
    layer_of("${target_rel}" to)
    if(to STREQUAL "" OR to IN_LIST may_${from} OR "${rel}>${target_rel}" IN_LIST exempt)
      continue()
    endif()
    string(REPLACE ";" " " allowed "${may_${from}}")
    list(APPEND breaks "src/${rel}: ${from} may not include ${target_rel} (a ${to} header: ${from} may use ${allowed})")
  endforeach()
endforeach()

if(breaks)
  list(LENGTH breaks count)
  string(REPLACE ";" "\n  " text "${breaks}")
  message(FATAL_ERROR "${count} include(s) break the layers:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
