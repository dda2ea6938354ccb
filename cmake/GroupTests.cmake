# Script mode: cmake -D EXE=... -D OUT=... -D WORKDIR=... -D CHUNK=n [-D PACK=n]
#   [-D TIMES=file -D SECONDS=s] [-D CUT=file] [-D XML=folder] -D TIMEOUT=s -P GroupTests.cmake
# Lists the tests of a GoogleTest executable and writes a CTest file that runs
# them in groups: the tests of one suite, at most CHUNK of them per process.
# TIMES names a table of the slow tests' seconds ("Suite.Test seconds" lines,
# tests/test-seconds.txt): a group of a large suite then also ends where its
# tests add up to SECONDS, a pack of small suites takes no suite beyond that,
# and each group gets its tests' sum as its COST, so that ctest starts the longest
# groups first even without a cost file of its own (a fresh clone has none) and
# no long group is left to run alone at the end. CUT names a file of suites
# (tests/test-cut.txt) cut at SECONDS although they are small. XML names a folder where each
# group writes GoogleTest's report of its tests' times.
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

# The table's seconds, as variables "sec_Suite.Test" (tenths of a second).
if(DEFINED TIMES AND EXISTS "${TIMES}")
  file(STRINGS "${TIMES}" time_lines REGEX "^[^#]")
  foreach(time_line IN LISTS time_lines)
    if(time_line MATCHES "^([^ ]+) +([0-9]+)(\\.([0-9]))?")
      set(tenths "${CMAKE_MATCH_2}${CMAKE_MATCH_4}")
      if(NOT CMAKE_MATCH_4)
        set(tenths "${CMAKE_MATCH_2}0")
      endif()
      set("sec_${CMAKE_MATCH_1}" "${tenths}")
    endif()
  endforeach()
endif()
if(NOT DEFINED SECONDS)
  set(SECONDS 0)
endif()
# The small suites that are cut by time all the same.
set(cut_suites "")
if(DEFINED CUT AND EXISTS "${CUT}")
  file(STRINGS "${CUT}" cut_suites REGEX "^[^#]")
endif()
math(EXPR limit_tenths "${SECONDS} * 10")
set(group_index 0)

# add_group: writes one CTest entry running the tests `filter` selects; `tenths`
# is their expected time.
macro(add_group name filter tenths)
  math(EXPR group_index "${group_index} + 1")
  set(group_args "[==[--gtest_filter=${filter}]==]")
  if(DEFINED XML)
    string(APPEND group_args " [==[--gtest_output=xml:${XML}/${exe_name}-${group_index}.xml]==]")
  endif()
  set(group_cost "")
  if(${tenths} GREATER 0)
    math(EXPR whole "${tenths} / 10")
    math(EXPR tenth "${tenths} % 10")
    set(group_cost " COST ${whole}.${tenth}")
  endif()
  string(APPEND script
    "add_test([==[${name}]==] \"${EXE}\" ${group_args})\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" TIMEOUT ${TIMEOUT}${group_cost})\n")
endmacro()

# check_full out tenths count limit: whether a group of that time and count is full.
macro(check_full out tenths count limit)
  set(${out} FALSE)
  if(NOT ${count} LESS ${limit})
    set(${out} TRUE)
  elseif(limit_tenths GREATER 0 AND NOT ${tenths} LESS limit_tenths)
    set(${out} TRUE)
  endif()
endmacro()

# flush_pack: writes the whole suites packed together so far as one group,
# named after its suites ("SuiteA+SuiteB").
macro(flush_pack)
  if(pack_names)
    list(JOIN pack_names "+" pack_name)
    list(JOIN pack_filters ":" pack_filter)
    add_group("${pack_name}" "${pack_filter}" ${pack_tenths})
    set(pack_names "")
    set(pack_filters "")
    set(pack_count 0)
    set(pack_tenths 0)
  endif()
endmacro()

# flush: writes the group of the current suite collected so far. With PACK
# above zero, whole suites smaller than CHUNK share a process, up to PACK
# tests in all (and up to SECONDS of them; a suite that takes that long alone
# keeps its own process).
macro(flush last)
  if(members)
    list(LENGTH members count)
    if(part EQUAL 0 AND ${last} AND PACK GREATER 0 AND (limit_tenths EQUAL 0 OR members_tenths LESS limit_tenths))
      math(EXPR joined_tenths "${pack_tenths} + ${members_tenths}")
      if(pack_names AND limit_tenths GREATER 0 AND joined_tenths GREATER limit_tenths)
        flush_pack()
      endif()
      list(APPEND pack_names "${suite}")
      list(APPEND pack_filters "${suite}.*")
      math(EXPR pack_count "${pack_count} + ${count}")
      math(EXPR pack_tenths "${pack_tenths} + ${members_tenths}")
      check_full(pack_full pack_tenths pack_count PACK)
      if(pack_full)
        flush_pack()
      endif()
    elseif(part EQUAL 0 AND ${last})
      add_group("${suite}" "${suite}.*" ${members_tenths})
    else()
      math(EXPR part "${part} + 1")
      list(TRANSFORM members PREPEND "${suite}.")
      list(JOIN members ":" filter)
      add_group("${suite}#${part}" "${filter}" ${members_tenths})
    endif()
    set(members "")
    set(members_tenths 0)
  endif()
endmacro()

if(NOT DEFINED PACK)
  set(PACK 0)
endif()
set(pack_names "")
set(pack_filters "")
set(pack_count 0)
set(pack_tenths 0)
set(members_tenths 0)

# Each suite's number of tests. Only a suite that is cut by count anyway (more
# than CHUNK tests, whose groups run side by side already) is cut by time as
# well; a smaller one keeps its tests in one process, one after another, as
# some need (the program's fixed port, a fixture made once per process).
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[ ]+#.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    set("size_${suite}" 0)
  elseif(line MATCHES "^  (.+)$" AND NOT suite STREQUAL "")
    math(EXPR "size_${suite}" "${size_${suite}} + 1")
  endif()
endforeach()
set(suite "")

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
    if(DEFINED "sec_${suite}.${test}")
      math(EXPR members_tenths "${members_tenths} + ${sec_${suite}.${test}}")
    endif()
    list(LENGTH members n)
    set(group_full FALSE)
    if(n EQUAL CHUNK)
      set(group_full TRUE)
    elseif(size_${suite} GREATER CHUNK OR suite IN_LIST cut_suites)
      check_full(group_full members_tenths n CHUNK)
    endif()
    if(group_full)
      flush(FALSE)
    endif()
  endif()
endforeach()
flush(TRUE)
flush_pack()

file(WRITE "${OUT}" "${script}")
