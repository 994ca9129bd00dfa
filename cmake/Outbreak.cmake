# Small helpers shared by every folder's CMakeLists.

# outbreak_library(NAME SOURCES ... [DEPS ...] [SYSTEM_DEPS ...])
# A static library rooted at the source tree, so includes read "engine/core/Log.h".
function(outbreak_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS} PRIVATE outbreak_warnings)
endfunction()

# outbreak_test(NAME SOURCES ... DEPS ...)
# One GoogleTest executable; its cases are discovered by CTest when the tests run. Tests see the
# shared support headers (tests/support), the packaged content, what the build generates from it
# (pictures, sounds: built before the test) and the fixtures.
function(outbreak_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock outbreak_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    OUTBREAK_TEST_CONTENT_DIR="${OUTBREAK_CONTENT_DIR}"
    OUTBREAK_TEST_GENERATED_CONTENT_DIR="${OUTBREAK_GENERATED_CONTENT_DIR}"
    OUTBREAK_TEST_FIXTURE_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  add_dependencies(${name} outbreak_content)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${name}."
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
endfunction()

# outbreak_bench(NAME SOURCES ... DEPS ...)
function(outbreak_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main outbreak_warnings)
endfunction()

# Adds the listed subfolders: the explicit list of a folder's modules. A listed folder that is
# not there stops the configure, rather than leaving a module out without a word.
macro(outbreak_subdirs)
  foreach(dir ${ARGN})
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE}: module folder \"${dir}\" has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endmacro()
