# SPDX-License-Identifier: MIT
# Run by CPack after it installed the package's files into its staging folder: strips the
# programs as Debian's dh_strip does, which also drops the .comment and .note sections that
# plain stripping keeps.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
if(NOT programs)
    message(FATAL_ERROR "No programs to strip in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
foreach(program IN LISTS programs)
    execute_process(
        COMMAND ${CPACK_VEXARON_STRIP} --remove-section=.comment --remove-section=.note
                ${program}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
