# Helpers that keep the per-area CMake files down to one line each.
# Sources are globbed so that adding a file needs no edit of a shared list.

set(MARLEVO_EMPTY_SOURCE ${CMAKE_BINARY_DIR}/marlevo_empty.cpp)
if(NOT EXISTS ${MARLEVO_EMPTY_SOURCE})
  file(WRITE ${MARLEVO_EMPTY_SOURCE} "// placeholder for an area that has no sources yet\n")
endif()

# Unity builds: each library and test executable compiles its sources in
# batches of about eight, one translation unit per batch, which roughly halves a
# cold build. Files that cannot share a unit (clashing file-local names, macros)
# are listed in cmake/UnitySkip.txt, one path from the root per line.
# A batch of three or more ends after a source whose path hashes to a multiple
# of the batch size less two (or when it reaches twice the batch size), so the
# batches do not depend on how many sources come before: a new source joins one
# batch and meets only that batch's sources, where counted batches would shift
# every later source into new company.
option(MARLEVO_UNITY "Compile libraries and test executables in unity batches" ON)
set(MARLEVO_UNITY_SIZE 10 CACHE STRING "Mean number of sources per unity batch")
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/UnitySkip.txt MARLEVO_UNITY_SKIP REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/UnitySkip.txt)

# lld links the large test executables in a fraction of ld's time.
option(MARLEVO_LLD "Link with lld when it is installed" ON)
find_program(MARLEVO_LLD_PROGRAM ld.lld)
if(MARLEVO_LLD AND MARLEVO_LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers: the standard headers most sources include, the
# platform's umbrella header for the window areas and GoogleTest for the tests,
# parsed once per kind of target instead of once per translation unit. The
# first target of a kind builds the header; the others of that kind (same
# flags) reuse it. A source that does not include a precompiled header itself
# still compiles alone: every header it needs it includes.
# With clang a sample of 24 units of the sanitizer build took 20-25% less CPU
# (the umbrella header and GoogleTest are half of a unit's parsing); with g++
# 2%. Off by default: the header records the folder it was made in, so a
# compiler cache shared by several worktrees would miss in each; CI, which
# builds a fresh clone from nothing, turns it on (.ci/run).
option(MARLEVO_PCH "Precompile the headers most sources include" OFF)
set(MARLEVO_PCH_STANDARD <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map>
    <memory> <mutex> <string> <utility> <vector>)
set(MARLEVO_PCH_WINDOWS <afx.h>)
set(MARLEVO_PCH_TESTS <gtest/gtest.h>)
# the targets whose sources draw on the platform's window classes
set(MARLEVO_PCH_WINDOWS_RX "^(marlevo_(platform|testkit|toolkit_.*|controls|ui)|test_(platform|toolkit_.*|controls|ui.*))$")

# marlevo_pch(<target>): gives a library or test executable the precompiled
# headers of its kind.
function(marlevo_pch target)
  if(NOT MARLEVO_PCH)
    return()
  endif()
  set(headers ${MARLEVO_PCH_STANDARD})
  set(kind standard)
  if(target MATCHES "${MARLEVO_PCH_WINDOWS_RX}")
    list(APPEND headers ${MARLEVO_PCH_WINDOWS})
    set(kind windows)
  endif()
  if(target MATCHES "^test_")
    list(APPEND headers ${MARLEVO_PCH_TESTS})
    string(APPEND kind _tests)
  endif()
  get_property(origin GLOBAL PROPERTY MARLEVO_PCH_ORIGIN_${kind})
  if(origin)
    target_precompile_headers(${target} REUSE_FROM ${origin})
  elseif(target MATCHES "^test_")
    # A test executable may add definitions of its own, and g++ refuses a
    # header precompiled with a macro the user lacks: the tests' header comes
    # from an empty program with the definitions and options every test has.
    set(origin marlevo_pch_${kind})
    set(main ${CMAKE_BINARY_DIR}/marlevo_pch_main.cpp)
    if(NOT EXISTS ${main})
      file(WRITE ${main} "// the program that carries the tests' precompiled header\nint main() { return 0; }\n")
    endif()
    add_executable(${origin} ${main})
    target_compile_definitions(${origin} PRIVATE
      MARLEVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" MARLEVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_link_libraries(${origin} PRIVATE GTest::gtest)
    marlevo_test_options(${origin})
    target_precompile_headers(${origin} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY MARLEVO_PCH_ORIGIN_${kind} ${origin})
    target_precompile_headers(${target} REUSE_FROM ${origin})
  else()
    target_precompile_headers(${target} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY MARLEVO_PCH_ORIGIN_${kind} ${target})
  endif()
endfunction()

# marlevo_test_options(<target>): the options every test executable compiles
# and links with. The test's own sources compile without optimisation (a
# quarter of the time; the libraries they drive keep theirs) and link without
# PIE: the sanitizer build's start-up then has no relocations to apply to
# ninety megabytes of data.
#
# In the sanitizer build the tests' own sources leave out the undefined-behaviour
# checks: the libraries and the program under test keep every check, and the
# checks on the tests' assertion code (every load checked for null and
# alignment, at -O0) were a quarter of a test unit's compile time. With
# MARLEVO_TEST_LINES=OFF (CI) the tests' own sources carry no line tables,
# another sixth: a failing assertion names its file and line itself, and a
# sanitizer report still has the libraries' lines.
option(MARLEVO_TEST_LINES "Line tables in the tests' own objects" ON)
function(marlevo_test_options target)
  target_link_options(${target} PRIVATE -no-pie)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -O0)
    if(NOT MARLEVO_TEST_LINES)
      target_compile_options(${target} PRIVATE -g0)
    endif()
  endif()
  if(MARLEVO_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
endfunction()

# marlevo_unity(<target>): turns on batched unity compilation for a target and
# keeps the skip-listed files out of its batches.
function(marlevo_unity target)
  marlevo_pch(${target})
  if(NOT MARLEVO_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # grouped once the folder is read, so sources added to the target later join too
  # (a deferred call reads its arguments' variables when it runs: the name is written out now)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL marlevo_unity_groups [[${target}]])")
  # g++ takes every source of a batch but the first for a header, and so a
  # type from a file's anonymous namespace inside a class of that file (a test
  # fixture, a library's private implementation) for one with internal linkage.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # set in the target's folder, so sources added to it later are covered too
  foreach(rel ${MARLEVO_UNITY_SKIP})
    string(STRIP "${rel}" rel)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${rel} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# marlevo_unity_groups(<target>): puts the target's C++ sources, in path order,
# into unity groups whose ends depend only on the sources' own paths.
function(marlevo_unity_groups target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(paths)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.(cpp|cxx|cc)$" OR source MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${folder}/${source}")
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
    if(rel IN_LIST MARLEVO_UNITY_SKIP)
      continue()
    endif()
    list(APPEND paths "${source}")
  endforeach()
  list(SORT paths)
  math(EXPR cap "2 * ${MARLEVO_UNITY_SIZE}")
  set(group 0)
  set(size 0)
  foreach(source ${paths})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${target}_${group})
    math(EXPR size "${size} + 1")
    string(MD5 hash "${rel}")
    string(SUBSTRING ${hash} 0 6 hash)
    math(EXPR mark "0x${hash} % (${MARLEVO_UNITY_SIZE} - 2)")
    if((mark EQUAL 0 AND NOT size LESS 3) OR NOT size LESS cap)
      math(EXPR group "${group} + 1")
      set(size 0)
    endif()
  endforeach()
endfunction()

# marlevo_collect(<out-var> [RECURSE] DIRS d1 d2 ... [EXCLUDE regex...])
function(marlevo_collect out)
  cmake_parse_arguments(A "RECURSE" "" "DIRS;EXCLUDE" ${ARGN})
  set(all)
  foreach(d ${A_DIRS})
    if(A_RECURSE)
      file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    else()
      file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    endif()
    list(APPEND all ${s})
  endforeach()
  foreach(rx ${A_EXCLUDE})
    list(FILTER all EXCLUDE REGEX "${rx}")
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# marlevo_library(<name> [RECURSE] DIRS ... [EXCLUDE ...] [LINKS ...])
# Builds static library marlevo_<name> from the .cpp files of the given folders.
function(marlevo_library name)
  cmake_parse_arguments(A "RECURSE" "" "DIRS;EXCLUDE;LINKS" ${ARGN})
  if(A_RECURSE)
    marlevo_collect(srcs RECURSE DIRS ${A_DIRS} EXCLUDE ${A_EXCLUDE})
  else()
    marlevo_collect(srcs DIRS ${A_DIRS} EXCLUDE ${A_EXCLUDE})
  endif()
  if(NOT srcs)
    set(srcs ${MARLEVO_EMPTY_SOURCE})
  endif()
  add_library(marlevo_${name} STATIC ${srcs})
  target_link_libraries(marlevo_${name} PUBLIC ${A_LINKS})
  marlevo_unity(marlevo_${name})
endfunction()

# marlevo_discover_tests(<target>): registers the tests
# of a GoogleTest executable with CTest in groups of one suite, at most
# MARLEVO_TEST_GROUP tests each (cmake/GroupTests.cmake).
# A test process of the sanitizer build costs about 0.4 CPU-seconds to start
# and end (the leak check included); groups of twenty and packs of forty make
# 229 processes of what groups of ten and packs of thirty made 575.
set(MARLEVO_TEST_GROUP 20 CACHE STRING "Tests of one suite run in one process")
# Whole suites smaller than a group may share a process, up to this many tests
# (0: each suite its own process).
set(MARLEVO_TEST_PACK 40 CACHE STRING "Tests of small whole suites run in one process (0: none)")
# A group also ends where its tests' seconds in tests/test-seconds.txt (the slow
# tests, as measured by scripts/test_times.py) reach this many, and ctest starts
# the groups in the order of their seconds, longest first (0: by count only).
set(MARLEVO_TEST_SECONDS 60 CACHE STRING "Seconds of slow tests one test process runs at most (0: no limit)")
function(marlevo_discover_tests target)
  marlevo_test_options(${target})
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  # listed after each link, so a build of the one executable is enough for
  # ctest -R; a change of the grouping script links again
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/cmake/GroupTests.cmake ${CMAKE_SOURCE_DIR}/tests/test-seconds.txt
    ${CMAKE_SOURCE_DIR}/tests/test-cut.txt)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D OUT=${list_file}
            -D WORKDIR=${CMAKE_BINARY_DIR} -D CHUNK=${MARLEVO_TEST_GROUP} -D PACK=${MARLEVO_TEST_PACK}
            -D TIMES=${CMAKE_SOURCE_DIR}/tests/test-seconds.txt -D SECONDS=${MARLEVO_TEST_SECONDS}
            -D CUT=${CMAKE_SOURCE_DIR}/tests/test-cut.txt
            -D XML=${CMAKE_BINARY_DIR}/test-times -D TIMEOUT=900
            -P ${CMAKE_SOURCE_DIR}/cmake/GroupTests.cmake
    BYPRODUCTS ${list_file} VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${list_file}\")\n  include(\"${list_file}\")\n"
    "else()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# marlevo_test(<area-folder-under-tests> LINKS ...)
# One test executable per folder under tests/, its tests registered with CTest.
function(marlevo_test folder)
  cmake_parse_arguments(A "" "" "LINKS" ${ARGN})
  string(REPLACE "/" "_" tname "test_${folder}")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${tname} ${srcs})
  target_link_libraries(${tname} PRIVATE ${A_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${tname} PRIVATE
    MARLEVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" MARLEVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  marlevo_unity(${tname})
  marlevo_discover_tests(${tname})
  set(MARLEVO_LAST_TEST ${tname} PARENT_SCOPE)
endfunction()
