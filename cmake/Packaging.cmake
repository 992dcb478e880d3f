# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a build folder packs whatever the install rules
# install, under /usr, with the files Debian's policy asks of every package: the copyright
# (machine-readable) and the changelog (compressed, as for a native package) in
# /usr/share/doc/vexaron. Configure with VEXARON_DISTRIBUTION_FLAGS=ON for binaries built
# with Debian's hardening flags.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME vexaron)
set(CPACK_PACKAGE_VENDOR "The Vexaron developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare two protein chains as a dot plot")
# The long description is shown as it stands, so its lines are kept under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Vexaron compares two protein chains as a dot plot. It brings three programs:"
    " - vexaron-plot, the dot plot viewer, compares two protein or sequence files"
    "   directly (FASTA, UniProt/Swiss-Prot, EMBL, GenBank, Stockholm, Clustal or"
    "   plain sequences, also gzip-compressed), by identity or by similarity"
    "   under a substitution matrix such as BLOSUM62 over a sliding window, or"
    "   shows a coordinate file. Zoom in until the residues show, keep only the"
    "   diagonal runs of a minimum length, and export the plot as a PNG or SVG"
    "   picture."
    " - Vexaron, the window of the conversion: two chain files and a symbol list"
    "   in, every pair of positions at which both chains hold the same symbol out,"
    "   as a coordinate file."
    " - vexaron-convert, the same conversion from the command line, for scripts."
    "Each comes with its manual page; the two windows with their menu entries.")

set(VEXARON_PACKAGE_MAINTAINER "The Vexaron developers <vexaron@example.org>"
    CACHE STRING "The package's maintainer, name and address, as in its Maintainer field")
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
# Directories 0755, files 0644 or 0755, whatever the umask of the one who builds.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Stripped as dh_strip strips (see the script), not by CPack's plain strip.
set(CPACK_STRIP_FILES OFF)
set(CPACK_VEXARON_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian/strip-binaries.cmake)

# The copyright file's license paragraph is LICENSE's text below its copyright line,
# indented, blank lines as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(FIND "${license}" "Permission is hereby granted" first)
if(first LESS 0)
    message(FATAL_ERROR "LICENSE does not hold the MIT License's permission text")
endif()
string(SUBSTRING "${license}" ${first} -1 license)
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
set(VEXARON_LICENSE_PARAGRAPH " ${license}")
set(doc ${PROJECT_BINARY_DIR}/packaging/doc)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${doc}/copyright @ONLY)

# The changelog's date as Debian writes it (RFC 5322), from the release date.
execute_process(COMMAND date -u -R -d "${VEXARON_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE VEXARON_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${doc}/changelog @ONLY)
find_program(VEXARON_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${doc}/changelog.gz
    COMMAND ${VEXARON_GZIP} -9n -c ${doc}/changelog > ${doc}/changelog.gz
    DEPENDS ${doc}/changelog)
add_custom_target(package_changelog ALL DEPENDS ${doc}/changelog.gz)

set(doc_destination ${CMAKE_INSTALL_DATADIR}/doc/vexaron)
install(FILES ${doc}/copyright ${doc}/changelog.gz DESTINATION ${doc_destination})

include(CPack)
