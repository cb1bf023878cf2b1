# Project-wide compiler settings and the helpers every folder uses to declare
# its libraries, programs, tests, benchmarks and fuzz targets.

include(GNUInstallDirs)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
add_compile_definitions(VELORA_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")

if(VELORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VELORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELORA_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzz_all)
endif()

# Programs (the game, the launcher, the tools) and the data tree share one folder,
# so the game finds data/resources/ beside itself wherever the build lives.
set(VELORA_BIN_DIR "${PROJECT_BINARY_DIR}/bin")
set(VELORA_DATA_DIR "${VELORA_BIN_DIR}/data/resources")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${VELORA_BIN_DIR}")

find_package(GTest REQUIRED)
include(GoogleTest)
find_package(benchmark QUIET)

# Adds every child folder of DIR that has a CMakeLists.txt, in name order. A folder
# that only groups others (src/runtime) has a CMakeLists.txt of one line:
# velora_add_subdirs(.)
function(velora_add_subdirs dir)
  if(dir STREQUAL ".")
    set(base "${CMAKE_CURRENT_SOURCE_DIR}")
  else()
    set(base "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  endif()
  file(GLOB children RELATIVE "${base}" "${base}/*")
  list(SORT children)
  file(RELATIVE_PATH here "${PROJECT_SOURCE_DIR}" "${base}")
  foreach(child IN LISTS children)
    set(path "${base}/${child}")
    if(NOT IS_DIRECTORY "${path}" OR NOT EXISTS "${path}/CMakeLists.txt")
      continue()
    endif()
    get_property(added GLOBAL PROPERTY VELORA_ADDED_DIRS)
    if("${path}" IN_LIST added)
      continue()
    endif()
    if(here STREQUAL "")
      set(rel "${child}")
    else()
      set(rel "${here}/${child}")
    endif()
    if(VELORA_ONLY)
      set(wanted OFF)
      foreach(only IN LISTS VELORA_ONLY)
        string(FIND "${only}/" "${rel}/" at)
        string(FIND "${rel}/" "${only}/" at2)
        if(at EQUAL 0 OR at2 EQUAL 0)
          set(wanted ON)
        endif()
      endforeach()
      if(NOT wanted)
        continue()
      endif()
    endif()
    set_property(GLOBAL APPEND PROPERTY VELORA_ADDED_DIRS "${path}")
    add_subdirectory("${path}")
  endforeach()
endfunction()

# A folder every restricted build needs too (shared test helpers).
function(velora_add_always dir)
  set(path "${PROJECT_SOURCE_DIR}/${dir}")
  set_property(GLOBAL APPEND PROPERTY VELORA_ADDED_DIRS "${path}")
  add_subdirectory("${path}")
endfunction()

# velora_library(NAME SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# DEPS are private: a library's users link them but do not compile with their
# include paths or definitions, so SDL's headers reach only the sources of the
# libraries that name it. PUBLIC_DEPS is for a dependency the library's own headers
# include (FreeType's in the font headers). PRIVATE_DEPS is an older name for DEPS.
# Headers are included by their path below src/ ("runtime/base/assert.h").
function(velora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
endfunction()

# velora_headers(NAME HEADERS ... [DEPS ...]): a header-only library, for an
# interface the runtime owns and the platform implements, so the platform links
# the interface and not the library that uses it.
function(velora_headers name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  add_library(${name} INTERFACE)
  target_sources(${name} INTERFACE FILE_SET HEADERS BASE_DIRS "${PROJECT_SOURCE_DIR}/src" FILES ${ARG_HEADERS})
  target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
endfunction()

# velora_test(NAME SOURCES ... [DEPS ...] [LABELS ...])
# A GoogleTest program registered with CTest case by case.
function(velora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests")
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VELORA_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    VELORA_TEST_DATA_DIR="${VELORA_DATA_DIR}"
    VELORA_BIN_DIR="${VELORA_BIN_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# velora_bench(NAME SOURCES ... [DEPS ...]): a Google Benchmark program. Name results
# "Group/Baseline" and "Group/Case": the program prints each case's ratio to its baseline.
function(velora_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bench")
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/bench")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} bench_ratio_main benchmark::benchmark)
endfunction()

# velora_fuzz(NAME SOURCES ... [DEPS ...]): a libFuzzer target, built only with VELORA_FUZZ.
# scripts/test runs every program in <build>/fuzzers for a short while.
function(velora_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT VELORA_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/fuzzers")
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_all ${name})
endfunction()
