# SPDX-License-Identifier: MIT
# The Windows program: a GUI-subsystem executable on the Win32 front end, its icon as the
# resource MAINICON, its version resource and manifest. The toolchain links it statically,
# so it needs no DLL that Windows does not ship.
# vexaron_win32_version_resource comes from cmake/VexaronWin32Resources.cmake.
vexaron_win32_version_resource(Vexaron "Vexaron - Proteinkettenvergleich")
set(VEXARON_WIN32_RESOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vexaron.rc CACHE INTERNAL
    "The Windows program's resources, also linked into the window tests")
set(VEXARON_WIN32_RESOURCE_INCLUDES ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}
    CACHE INTERNAL "Where the Windows program's resources find their files")

add_executable(Vexaron WIN32 WinMain.cpp ${VEXARON_WIN32_RESOURCES})
target_include_directories(Vexaron PRIVATE ${VEXARON_WIN32_RESOURCE_INCLUDES})
target_link_libraries(Vexaron PRIVATE window_win32 vexaron_own_flags vexaron_version)
# Without its symbol table the program is a third of the size.
target_link_options(Vexaron PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
