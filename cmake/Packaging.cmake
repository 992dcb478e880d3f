# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a build folder packs whatever the install rules
# install, under /usr.
set(CPACK_PACKAGE_NAME vexaron)
set(CPACK_PACKAGE_VENDOR "Vexaron developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare two protein chains as a dot plot")
# The long description is shown as it stands, so its lines are kept under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Vexaron compares two protein chains, each read from the first line of a text"
    "file, and writes every pair of positions at which both chains hold the same"
    "symbol from a list: the cells of their dot plot, as a coordinate file. A small"
    "window names the files and edits the symbol list.")
set(CPACK_STRIP_FILES ON)

set(VEXARON_PACKAGE_MAINTAINER "Vexaron developers <maintainers@vexaron.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VEXARON_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # vexaron_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages come from dpkg-shlibdeps. The window is laid out for a face with
# the widths of Liberation Sans; Arimo (fonts-croscore) and Nimbus Sans (fonts-urw-base35)
# have the same widths. Qt's translations give its file dialogs and box buttons the user's
# language.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation | fonts-croscore | fonts-urw-base35, qt6-translations-l10n")

include(CPack)
