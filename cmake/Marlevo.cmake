# Helpers that keep the per-area CMake files down to one line each.
# Sources are globbed so that adding a file needs no edit of a shared list.

set(MARLEVO_EMPTY_SOURCE ${CMAKE_BINARY_DIR}/marlevo_empty.cpp)
if(NOT EXISTS ${MARLEVO_EMPTY_SOURCE})
  file(WRITE ${MARLEVO_EMPTY_SOURCE} "// placeholder for an area that has no sources yet\n")
endif()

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
  gtest_discover_tests(${tname}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 600)
  set(MARLEVO_LAST_TEST ${tname} PARENT_SCOPE)
endfunction()
