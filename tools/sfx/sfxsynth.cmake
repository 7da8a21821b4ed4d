# The effect synthesis library, shared by the generator and the tests (which
# also build it when asset generation is switched off).
if(NOT TARGET sfxsynth)
  add_library(sfxsynth STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Biquad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SfxLibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WavFile.cpp)
  target_include_directories(sfxsynth PUBLIC ${CMAKE_CURRENT_LIST_DIR})
endif()
