# The song notation, the arranger and the renderer, shared by the generator and
# the tests (which also build them when asset generation is switched off).
if(NOT TARGET musicsong)
  add_library(musicsong STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Chord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Song.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Sequencer.cpp)
  target_include_directories(musicsong PUBLIC ${CMAKE_CURRENT_LIST_DIR})

  pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
  pkg_check_modules(MP3LAME REQUIRED IMPORTED_TARGET lame)
  add_library(musicrender STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Renderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Mastering.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Mp3Writer.cpp)
  target_link_libraries(musicrender PUBLIC musicsong PkgConfig::FLUIDSYNTH PkgConfig::MP3LAME)
endif()
