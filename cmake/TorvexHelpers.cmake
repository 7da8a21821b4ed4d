include(GoogleTest)

# torvex_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l] [ENV VAR=value ...] [TIMEOUT s])
# One GoogleTest executable; each of its cases is its own CTest entry, named
# "<name>.<Suite>.<Case>", so that `ctest -R <name>` still runs them all and a failure names the case.
# TIMEOUT (default 300 s), LABELS and ENV apply to every case.
function(torvex_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  # Helpers shared by the tests (TestZip.h, RequireAssets.h).
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  # Where this build makes the assets or is given another build's, a test that finds them
  # missing fails instead of skipping (RequireAssets.h).
  if(TORVEX_BUILD_ASSETS OR TORVEX_PREBUILT_ASSETS)
    target_compile_definitions(${T_NAME} PRIVATE TORVEX_ASSETS_EXPECTED=1)
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Tests never need a display or a sound card.
  set(env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
      TORVEX_ASSET_DIR=${TORVEX_ASSET_DIR} TORVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR} ${T_ENV})
  # The cases are listed after each build of the executable (a sanitizer build lists slowly).
  gtest_discover_tests(${T_NAME} TEST_PREFIX "${T_NAME}." DISCOVERY_TIMEOUT 120 NO_PRETTY_TYPES NO_PRETTY_VALUES
                       TEST_LIST ${T_NAME}_cases)
  # List-valued properties do not survive the discovery's PROPERTIES argument, so a file that
  # CTest reads after the listed cases sets them all.
  set(props "TIMEOUT ${T_TIMEOUT} ENVIRONMENT [==[${env}]==]")
  if(T_LABELS)
    string(APPEND props " LABELS [==[${T_LABELS}]==]")
  endif()
  set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_properties.cmake)
  file(GENERATE OUTPUT ${props_file} CONTENT
    "if(${T_NAME}_cases)\n  set_tests_properties(\${${T_NAME}_cases} PROPERTIES ${props})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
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
