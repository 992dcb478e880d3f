#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages one of the project's commands needs, but only those that are
# missing, so a prepared machine does not touch the network at all.
#   install-deps.sh run       build and run the program
#   install-deps.sh package   ... and build its Debian package
#   install-deps.sh test      ... and build and run every test
#   install-deps.sh windows   cross-build the Windows program
#   install-deps.sh windows-test  ... and run its tests under Wine
#   install-deps.sh screenshots   take the README's screenshots of the viewer
#   install-deps.sh release   make every download of a release
set -euo pipefail

# Compiler and build tools, Qt (qt6-base-dev brings its tools and the OpenGL headers its CMake
# files look for), the face the window is laid out for, and Qt's own translations.
run_packages=(
    cmake g++ make
    qt6-base-dev
    zlib1g-dev  # gzip-compressed sequence files
    fonts-liberation
    qt6-translations-l10n
)
# cpack's DEB generator finds the libraries' packages through dpkg-shlibdeps, which needs file;
# dpkg-dev also has dpkg-buildflags, the distribution's hardening flags, and lintian checks
# the package against Debian's policy.
package_packages=(
    dpkg-dev file
    lintian
)
# GoogleTest, the sanitizer and fuzzer build (clang and its run-time libraries), valgrind,
# the other faces of the window's list (Arimo, Nimbus Sans and TeX Gyre Heros) for the layout
# tests, and the validators for the desktop entry and the metainfo file.
test_packages=(
    ccache  # the test command's three builds compile through it
    libgtest-dev
    clang libclang-rt-14-dev valgrind
    fonts-croscore fonts-urw-base35 fonts-texgyre
    desktop-file-utils appstream
    qt6-svg-dev  # the viewer's command-line test renders the SVG it exports
    poppler-utils  # pdftoppm and pdftotext render the PDF export back
    locales      # the sources localedef makes the German locale from for the SVG's numbers
    hmmer-examples  # real protein sequences for the direct comparison's equivalence test
)

# The MinGW-w64 compiler with the POSIX thread model (GoogleTest needs std::mutex) and
# GoogleTest's sources, built for the target, and ccache, which keeps rebuilds short; for the
# test run also Wine with its own fonts and the X server for the window tests.
windows_packages=(
    cmake make ccache
    g++-mingw-w64-x86-64-posix googletest
    libz-mingw-w64-dev  # a static zlib for gzip-compressed sequence files
    wixl msitools zip unzip
    libtext-markdown-discount-perl  # Markdown to HTML for the zip's user guide
)
windows_test_packages=(
    wine wine64 fonts-wine
    xvfb xauth
)

# The README's screenshots of the viewer: a virtual X display with a window manager, a
# pointer and keys driven from the script, and the capture.
screenshot_packages=(
    xvfb xauth openbox xdotool imagemagick
)

# A release checks its Debian package as the test command does (the validators of the
# desktop entries and metainfo) and its installer under Wine, and archives the sources.
release_packages=(
    git
    desktop-file-utils appstream
)

case "${1:-}" in
    run) packages=("${run_packages[@]}") ;;
    package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
    windows) packages=("${windows_packages[@]}") ;;
    windows-test) packages=("${windows_packages[@]}" "${windows_test_packages[@]}") ;;
    screenshots) packages=("${screenshot_packages[@]}") ;;
    release)
        packages=("${run_packages[@]}" "${package_packages[@]}" "${windows_packages[@]}"
            "${windows_test_packages[@]}" "${release_packages[@]}")
        ;;
    *)
        echo "usage: $0 run|package|test|windows|windows-test|screenshots|release" >&2
        exit 2
        ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "Installing missing packages: ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
