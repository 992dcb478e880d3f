# SPDX-License-Identifier: MIT
# The flags of the project's own targets, as INTERFACE targets each of them links PRIVATE:
#   vexaron_warnings    the warnings every target of ours compiles with; someone else's code
#                       (GoogleTest built from source) does not link it and keeps its own
#   vexaron_sanitizers  AddressSanitizer and UndefinedBehaviorSanitizer when VEXARON_SANITIZE
#                       is on, nothing otherwise
#   vexaron_own_flags   both of these, which every target of ours links
#   vexaron_version     the generated header vexaron_version.h with the project's version
# and, when VEXARON_DISTRIBUTION_FLAGS is on, Debian's build flags for everything built.

add_library(vexaron_warnings INTERFACE)
target_compile_options(vexaron_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wundef)

add_library(vexaron_sanitizers INTERFACE)
if(VEXARON_SANITIZE)
    target_compile_options(vexaron_sanitizers INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(vexaron_sanitizers INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

add_library(vexaron_own_flags INTERFACE)
target_link_libraries(vexaron_own_flags INTERFACE vexaron_warnings vexaron_sanitizers)

# Coverage feedback for the fuzzers from the libraries they drive, not only from the fuzzers'
# own code. The top-level CMakeLists.txt applies it to the libraries the fuzz targets drive.
add_library(vexaron_fuzz_coverage INTERFACE)
if(VEXARON_FUZZ)
    target_compile_options(vexaron_fuzz_coverage INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Plain #define lines only, so that C++ and the Windows resource compiler both read it.
configure_file(${CMAKE_CURRENT_LIST_DIR}/vexaron_version.h.in
    ${PROJECT_BINARY_DIR}/generated/vexaron_version.h @ONLY)
add_library(vexaron_version INTERFACE)
target_include_directories(vexaron_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

# What Debian's packaging would set in CPPFLAGS, CXXFLAGS and LDFLAGS: fortified functions,
# the stack protector, read-only relocations bound at start (RELRO, BIND_NOW); PIE is the
# compiler's default. For every target, as a distribution build has it: the package's
# binaries must all carry them. Asked from the source folder, whose path then maps to "." in
# the debugging information.
if(VEXARON_DISTRIBUTION_FLAGS)
    find_program(VEXARON_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${VEXARON_DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(distribution_${kind} UNIX_COMMAND "${flags}")
    endforeach()
    add_compile_options(${distribution_CPPFLAGS} ${distribution_CXXFLAGS})
    add_link_options(${distribution_LDFLAGS})
endif()
