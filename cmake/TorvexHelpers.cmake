# torvex_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l] [ENV VAR=value ...])
# One GoogleTest executable, registered with CTest as one test.
function(torvex_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Tests never need a display or a sound card.
  set(env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TORVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR} ${T_ENV})
  # A build without asset generation reads the assets the caller names (scripts/test.sh: the
  # normal build's), so its own empty folder must not be set over them.
  if(TORVEX_BUILD_ASSETS)
    list(APPEND env TORVEX_ASSET_DIR=${TORVEX_ASSET_DIR})
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt.
function(torvex_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# torvex_platform_module(name SOURCES... LIBS...): a platform module library plat_<name>.
# Sources default to every .cpp in the module folder. Headers are included as "platform/<name>/X.h".
function(torvex_platform_module name)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(plat_${name} STATIC ${srcs})
  target_include_directories(plat_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(plat_${name} PUBLIC ${M_LIBS})
  set_property(GLOBAL APPEND PROPERTY TORVEX_PLATFORM_MODULES plat_${name})
endfunction()
