# Script mode: cmake -D EXE=... -D OUT=... -D WORKDIR=... -D CHUNK=n [-D PACK=n] -D TIMEOUT=s -P GroupTests.cmake
# Lists the tests of a GoogleTest executable and writes a CTest file that runs
# them in groups: the tests of one suite, at most CHUNK of them per process.
# Each test process of the sanitizer build spends a good part of a second
# starting up, which in a suite of thousands of small tests costs more than the
# tests themselves; a group pays it once. A failing group's output names the
# failing test.
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND "${EXE}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKDIR}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_VARIABLE err
                TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "GroupTests: ${EXE} --gtest_list_tests failed (${rc}): ${err}")
endif()

get_filename_component(exe_name "${EXE}" NAME)
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(script "# Made by GroupTests.cmake from ${exe_name}'s test list; do not edit.\n")
set(suite "")
set(members "")
set(part 0)

# add_group: writes one CTest entry running the tests `filter` selects.
macro(add_group name filter)
  string(APPEND script
    "add_test([==[${name}]==] \"${EXE}\" [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" TIMEOUT ${TIMEOUT})\n")
endmacro()

# flush_pack: writes the whole suites packed together so far as one group,
# named after its suites ("SuiteA+SuiteB").
macro(flush_pack)
  if(pack_names)
    list(JOIN pack_names "+" pack_name)
    list(JOIN pack_filters ":" pack_filter)
    add_group("${pack_name}" "${pack_filter}")
    set(pack_names "")
    set(pack_filters "")
    set(pack_count 0)
  endif()
endmacro()

# flush: writes the group of the current suite collected so far. With PACK
# above zero, whole suites smaller than CHUNK share a process, up to PACK
# tests in all.
macro(flush last)
  if(members)
    list(LENGTH members count)
    if(part EQUAL 0 AND ${last} AND PACK GREATER 0)
      list(APPEND pack_names "${suite}")
      list(APPEND pack_filters "${suite}.*")
      math(EXPR pack_count "${pack_count} + ${count}")
      if(NOT pack_count LESS PACK)
        flush_pack()
      endif()
    elseif(part EQUAL 0 AND ${last})
      add_group("${suite}" "${suite}.*")
    else()
      math(EXPR part "${part} + 1")
      list(TRANSFORM members PREPEND "${suite}.")
      list(JOIN members ":" filter)
      add_group("${suite}#${part}" "${filter}")
    endif()
    set(members "")
  endif()
endmacro()

if(NOT DEFINED PACK)
  set(PACK 0)
endif()
set(pack_names "")
set(pack_filters "")
set(pack_count 0)

foreach(line IN LISTS lines)
  # drop the listing's comments ("  # GetParam() = ...") and its banner
  string(REGEX REPLACE "[ ]+#.*$" "" line "${line}")
  if(line STREQUAL "" OR line MATCHES "^Running main")
    continue()
  endif()
  if(line MATCHES "^([^ ].*)\\.$")
    flush(TRUE)
    set(suite "${CMAKE_MATCH_1}")
    set(part 0)
  elseif(line MATCHES "^  (.+)$")
    string(STRIP "${CMAKE_MATCH_1}" test)
    if(test MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_")
      continue()
    endif()
    list(APPEND members "${test}")
    list(LENGTH members n)
    if(n EQUAL CHUNK)
      flush(FALSE)
    endif()
  endif()
endforeach()
flush(TRUE)
flush_pack()

file(WRITE "${OUT}" "${script}")
