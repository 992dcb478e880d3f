# SPDX-License-Identifier: MIT
# The Windows program: a GUI-subsystem executable on the Win32 front end, its icon as the
# resource MAINICON. The toolchain links it statically, so it needs no DLL that Windows
# does not ship.
enable_language(RC)
add_executable(Vexaron WIN32 WinMain.cpp vexaron.rc)
# vexaron.rc may include vexaron_version.h for its version resource.
target_link_libraries(Vexaron PRIVATE window_win32 vexaron_warnings vexaron_sanitizers vexaron_version)
# Without its symbol table the program is a third of the size.
target_link_options(Vexaron PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
