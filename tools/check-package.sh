#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from an already built build folder and checks it: lintian finds
# no error, warning or information tag in it, its desktop entries and metainfo files pass
# their validators, it holds the programs with their menu entries, icons, metainfo, manual
# pages, copyright and changelog, every one of them tells the package's version, it depends
# on the faces and translations the program uses, and the program unpacked from it starts
# and draws its window.
#   check-package.sh <build folder>
# The build folder must be configured with -DVEXARON_DISTRIBUTION_FLAGS=ON, so that its
# binaries carry Debian's hardening flags.
set -euo pipefail
build="$(cd "${1:?usage: $0 <build folder>}" && pwd)"

if ! grep -qx 'VEXARON_DISTRIBUTION_FLAGS:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "FAIL: $build is not configured with -DVEXARON_DISTRIBUTION_FLAGS=ON: its binaries" \
        "lack Debian's hardening flags" >&2
    exit 1
fi

rm -f "$build"/vexaron_*.deb
if ! (cd "$build" && cpack -G DEB) >"$build/cpack.log" 2>&1; then
    cat "$build/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
debs=("$build"/vexaron_*_"$(dpkg --print-architecture)".deb)
if [[ ${#debs[@]} -ne 1 || ! -f ${debs[0]} ]]; then
    echo "FAIL: cpack made no vexaron_<version>_<architecture>.deb in $build" >&2
    exit 1
fi
deb=${debs[0]}
echo "package: $deb"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"

# Every error, warning and information tag counts; lintian's own note about running as root
# is none of them. Only its spelling check of the programs is left out: it reads every run
# of letters in the machine code as a word, and the viewer's code holds bytes that spell
# " mor" (which one build holds and the next does not), so it cannot be overridden either.
lintian -I --fail-on error,warning,info --suppress-tags spelling-error-in-binary "$deb" ||
    fail "lintian reports the tags above"

# Every desktop entry and metainfo file in the package, whichever program brought it.
for entry in "$unpacked"/usr/share/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "desktop-file-validate ${entry#"$unpacked"}"
done
for metainfo in "$unpacked"/usr/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate ${metainfo#"$unpacked"}"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
expected=(
    ./usr/bin/Vexaron
    ./usr/share/applications/vexaron.desktop
    ./usr/share/metainfo/org.vexaron.Vexaron.metainfo.xml
    ./usr/bin/vexaron-plot
    ./usr/share/applications/vexaron-plot.desktop
    ./usr/share/mime/packages/vexaron-coordinates.xml
    ./usr/share/metainfo/org.vexaron.VexaronPlot.metainfo.xml
    ./usr/share/man/man1/Vexaron.1.gz
    ./usr/share/man/man1/vexaron-plot.1.gz
    ./usr/bin/vexaron-convert
    ./usr/share/man/man1/vexaron-convert.1.gz
    ./usr/share/doc/vexaron/copyright
    ./usr/share/doc/vexaron/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/vexaron.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

# One version everywhere: the package's, the programs', the manual pages', the metainfo's
# newest release and the changelog's newest entry.
version=$(dpkg-deb --field "$deb" Version)
echo "Version: $version"
for program in Vexaron vexaron-plot vexaron-convert; do
    told=$("$unpacked/usr/bin/$program" --version 2>&1 | head -n1) || true
    [[ $told == "$program $version" ]] || fail "$program --version says \"$told\", not \"$program $version\""
    zcat "$unpacked/usr/share/man/man1/$program.1.gz" | grep -q "^\.TH .* \"Vexaron $version\" " ||
        fail "the manual page of $program does not name version $version"
done
for metainfo in "$unpacked"/usr/share/metainfo/*.metainfo.xml; do
    newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1)
    [[ $newest == "<release version=\"$version\"" ]] ||
        fail "the newest release in ${metainfo#"$unpacked"} is not $version"
done
zcat "$unpacked/usr/share/doc/vexaron/changelog.gz" | head -n1 | grep -qF "vexaron ($version) " ||
    fail "the changelog's newest entry is not $version"

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for package in libqt6widgets6 fonts-liberation qt6-translations-l10n; do
    grep -qE "(^|[ ,|])$package( |,|$)" <<<"$depends" || fail "the package does not depend on $package"
done

# The window is started as a user would and stopped after a few seconds: still running then
# means it started. Qt's painting log shows that the whole
# window was drawn.
status=0
(cd "$unpacked" && QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.widgets.painting=true" \
    timeout 4 ./usr/bin/Vexaron >"$unpacked/run.log" 2>&1) || status=$?
if [[ $status -ne 124 ]]; then
    fail "the packaged program ended by itself with status $status"
    tail -n 20 "$unpacked/run.log" >&2
elif ! grep -qE 'Drawing QRegion\(0,0 249x300\) of TForm1\(0x[0-9a-f]+, name="Form1"\)' "$unpacked/run.log"; then
    fail "the packaged program did not draw its window"
fi

if ((failures > 0)); then
    echo "$failures package check(s) failed" >&2
    exit 1
fi
echo "package checks passed"
