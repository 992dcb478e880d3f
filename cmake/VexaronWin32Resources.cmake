# SPDX-License-Identifier: MIT
# The Windows programs' resources: the resource compiler, and the version resource and
# manifest every program carries (Vexaron.exe, vexaron-plot.exe, vexaron-convert.exe).
# Included by the top level, so that every program's folder has both.
enable_language(RC)

# Writes <name>_version.rc and <name>.manifest into the build folder: the version resource
# and manifest of the Windows program `name`, described by `description`. A program's .rc
# includes <name>_version.rc; the folder must be on the include path of its target.
function(vexaron_win32_version_resource name description)
    set(VEXARON_MANIFEST_NAME ${name})
    set(VEXARON_MANIFEST_DESCRIPTION ${description})
    set(VEXARON_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/${name}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/app/vexaron.manifest.in ${VEXARON_MANIFEST_FILE} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/app/version_info.rc.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc @ONLY)
endfunction()
