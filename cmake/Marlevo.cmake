# Helpers that keep the per-area CMake files down to one line each.
# Sources are globbed so that adding a file needs no edit of a shared list.

set(MARLEVO_EMPTY_SOURCE ${CMAKE_BINARY_DIR}/marlevo_empty.cpp)
if(NOT EXISTS ${MARLEVO_EMPTY_SOURCE})
  file(WRITE ${MARLEVO_EMPTY_SOURCE} "// placeholder for an area that has no sources yet\n")
endif()

# Unity builds: each library and test executable compiles its sources in
# batches of eight, one translation unit per batch, which roughly halves a cold
# build. Files that cannot share a unit (clashing file-local names, macros) are
# listed in cmake/UnitySkip.txt, one path from the root per line.
option(MARLEVO_UNITY "Compile libraries and test executables in unity batches" ON)
set(MARLEVO_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/UnitySkip.txt MARLEVO_UNITY_SKIP REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/UnitySkip.txt)

# lld links the large test executables in a fraction of ld's time.
option(MARLEVO_LLD "Link with lld when it is installed" ON)
find_program(MARLEVO_LLD_PROGRAM ld.lld)
if(MARLEVO_LLD AND MARLEVO_LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

# marlevo_unity(<target>): turns on batched unity compilation for a target and
# keeps the skip-listed files out of its batches.
function(marlevo_unity target)
  if(NOT MARLEVO_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                        UNITY_BUILD_BATCH_SIZE ${MARLEVO_UNITY_BATCH})
  # g++ takes every source of a batch but the first for a header, and so a test
  # fixture in an anonymous namespace for a header's type with internal linkage.
  if(target MATCHES "^test_")
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  # set in the target's folder, so sources added to it later are covered too
  foreach(rel ${MARLEVO_UNITY_SKIP})
    string(STRIP "${rel}" rel)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${rel} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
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
# MARLEVO_TEST_GROUP tests each (cmake/GroupTests.cmake). The test's own
# sources compile without optimisation (a quarter of the time; the libraries
# they drive keep theirs) and link without PIE: the sanitizer build's start-up
# then has no relocations to apply to ninety megabytes of data.
set(MARLEVO_TEST_GROUP 10 CACHE STRING "Tests of one suite run in one process")
function(marlevo_discover_tests target)
  target_link_options(${target} PRIVATE -no-pie)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -O0)
  endif()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  # listed after each link, so a build of the one executable is enough for
  # ctest -R; a change of the grouping script links again
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/GroupTests.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D OUT=${list_file}
            -D WORKDIR=${CMAKE_BINARY_DIR} -D CHUNK=${MARLEVO_TEST_GROUP} -D TIMEOUT=900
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
