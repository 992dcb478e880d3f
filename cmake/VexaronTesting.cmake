# SPDX-License-Identifier: MIT
# Registers tests with ctest so that a test that could not run here shows as skipped, and a
# failure never does. ctest's SKIP_REGULAR_EXPRESSION wins over the exit code, so each
# expression below matches only a run in which nothing failed and nothing passed: a program
# that ran some of its tests and skipped others has passed, its skips named in its output.
#   GOOGLETEST  a GoogleTest program (GTEST_SKIP prints "[  SKIPPED ]"): skipped when its
#               summary passes no test and ends with the list of skipped ones, as it does
#               only when none failed
#   QTTEST      a Qt Test program (QSKIP prints "SKIP   :"): skipped when its totals count
#               skips, no failure and no pass beyond its set-up and clean-up
#   SCRIPT      any other program: exit code 77 means skipped
#   LIBFUZZER   a libFuzzer run, which never skips: its exit code 77 means it found a crash
#
#   vexaron_add_test(<name> <kind> COMMAND <command>...)   then set_tests_properties as usual,
#       but for ENVIRONMENT_MODIFICATION, which holds the test's home: append to it
#       (set_property(TEST <name> APPEND PROPERTY ENVIRONMENT_MODIFICATION ...))
#   vexaron_discover_gtests(<target> [DISCOVERY_TIMEOUT <seconds>] [TEST_PREFIX <prefix>]
#                           [TEST_FILTER <gtest filter>])

set(VEXARON_GOOGLETEST_SKIPPED
    "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n)*$")
set(VEXARON_QTTEST_SKIPPED "Totals: [0-2] passed, 0 failed, [1-9][0-9]* skipped")

function(vexaron_skip_property kind out)
    if(kind STREQUAL "GOOGLETEST")
        set(${out} SKIP_REGULAR_EXPRESSION "${VEXARON_GOOGLETEST_SKIPPED}" PARENT_SCOPE)
    elseif(kind STREQUAL "QTTEST")
        set(${out} SKIP_REGULAR_EXPRESSION "${VEXARON_QTTEST_SKIPPED}" PARENT_SCOPE)
    elseif(kind STREQUAL "SCRIPT")
        set(${out} SKIP_RETURN_CODE 77 PARENT_SCOPE)
    elseif(kind STREQUAL "LIBFUZZER")
        set(${out} "" PARENT_SCOPE)
    else()
        message(FATAL_ERROR "vexaron_add_test: unknown kind '${kind}'")
    endif()
endfunction()

# A home of the test's own in the build folder, HOME and the XDG base folders in it: what Qt
# keeps (its file dialog's history, settings), fontconfig's cache or Wine's menu entries then
# never land in the user's home, and no test sees what another left. The GoogleTest programs
# of the toolkit-free code keep nothing in a home; the test command gives them one for its run.
function(vexaron_test_home name out)
    set(home ${PROJECT_BINARY_DIR}/test-homes/${name})
    file(MAKE_DIRECTORY ${home})
    set(${out} "HOME=set:${home}" "XDG_CONFIG_HOME=set:${home}/.config"
        "XDG_DATA_HOME=set:${home}/.local/share" "XDG_CACHE_HOME=set:${home}/.cache"
        "XDG_STATE_HOME=set:${home}/.local/state" PARENT_SCOPE)
endfunction()

function(vexaron_add_test name kind)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "COMMAND")
    if(NOT arg_COMMAND)
        message(FATAL_ERROR "vexaron_add_test(${name}): no COMMAND")
    endif()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    vexaron_skip_property(${kind} skip)
    if(skip)
        set_tests_properties(${name} PROPERTIES ${skip})
    endif()
    vexaron_test_home(${name} home)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "${home}")
endfunction()

# One ctest test for each GoogleTest test: each runs alone, so its "[  SKIPPED ]" line is the
# whole verdict (GoogleTest prints it only for a test that skipped without failing).
# SMALL_DISK_TESTS <name> <filter>: on Windows, the tests of `filter` go into one test of
# their own, vexaron_add_small_disk_test's, rather than into the discovered ones.
function(vexaron_discover_gtests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DISCOVERY_TIMEOUT;TEST_PREFIX;TEST_FILTER"
        "SMALL_DISK_TESTS")
    if(WIN32 AND arg_SMALL_DISK_TESTS)
        list(GET arg_SMALL_DISK_TESTS 0 small_disk_name)
        list(GET arg_SMALL_DISK_TESTS 1 small_disk_filter)
        vexaron_add_small_disk_test(${small_disk_name} ${target} ${small_disk_filter})
        set(arg_TEST_FILTER -${small_disk_filter})
    endif()
    set(options)
    foreach(option IN ITEMS DISCOVERY_TIMEOUT TEST_PREFIX TEST_FILTER)
        if(arg_${option})
            list(APPEND options ${option} ${arg_${option}})
        endif()
    endforeach()
    gtest_discover_tests(${target} ${options}
        PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()

# The tests of a GoogleTest program that fill the Windows test run's one small disk
# (VEXARON_TEST_SMALL_DISK), as one ctest test that holds the disk alone: two of them
# filling it at once would each see the other's bytes. The program's discovery leaves them
# out (vexaron_discover_gtests's SMALL_DISK_TESTS).
function(vexaron_add_small_disk_test name target filter)
    vexaron_add_test(${name} GOOGLETEST COMMAND ${target} --gtest_filter=${filter})
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK vexaron_small_disk)
endfunction()
