# SPDX-License-Identifier: MIT
# GoogleTest and GoogleMock built from Debian's sources for the target of a cross build,
# where the host's installed libraries do not fit. Gives the same GTest:: targets as
# find_package(GTest).
set(VEXARON_GOOGLETEST_SOURCE_DIR /usr/src/googletest
    CACHE PATH "GoogleTest sources to build for the target (Debian package googletest)")
if(NOT EXISTS ${VEXARON_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${VEXARON_GOOGLETEST_SOURCE_DIR}")
endif()

set(BUILD_GMOCK ON)
set(INSTALL_GTEST OFF)
add_subdirectory(${VEXARON_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Someone else's code: it never links our warnings (vexaron_warnings), and a warning of its
# own must not stop our build.
foreach(target gtest gtest_main gmock gmock_main)
    set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
endforeach()

# Test programs run under Wine: list their tests when ctest starts, where the Wine prefix
# and its server are ready, not as a build step.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
