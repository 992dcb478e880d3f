#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows programs with MinGW-w64 into build-windows/ (the preset windows-cross:
# the single static build-windows/app/Vexaron.exe, build-windows/plotview_win32/vexaron-plot.exe
# and build-windows/convert/vexaron-convert.exe, and the test programs), with warnings as
# errors and ccache, and packs them: the installer
# build-windows/packaging/Vexaron-<version>-x64.msi and the portable
# build-windows/packaging/Vexaron-<version>-x64.zip.
#   --test            then runs every test there through ctest under Wine, in a new Wine
#                     prefix inside the build folder, on a virtual X display of its own and
#                     with a temporary home, so that neither Wine nor the tests change the
#                     user's
#   --installer-test  the same, but only the installer's test (the release's check)
#   --test-only       runs the tests of the build already there, without building
# Installs the Debian packages it needs first, so it works on a fresh Debian 12 machine.
set -euo pipefail
cd "$(dirname "$0")/.."

run_tests=false
build_first=true
selected_tests=()
for argument in "$@"; do
    case $argument in
        --test) run_tests=true ;;
        --installer-test) run_tests=true selected_tests=(-R '^windows_installer$') ;;
        --test-only)
            run_tests=true
            build_first=false
            ;;
        *)
            echo "usage: $0 [--test | --installer-test | --test-only]" >&2
            exit 2
            ;;
    esac
done

if $run_tests; then
    bash tools/install-deps.sh windows-test
else
    bash tools/install-deps.sh windows
fi

build=build-windows
jobs=$(nproc)

if $build_first; then
    cmake --preset windows-cross -DCMAKE_C_COMPILER_LAUNCHER=ccache \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
    cmake --build "$build" --parallel "$jobs"
    # Each program with its subsystem: 2 for a window, which opens no console; 3 for the console
    # program vexaron-convert.exe.
    for entry in "$build/app/Vexaron.exe 2" "$build/plotview_win32/vexaron-plot.exe 2" \
        "$build/convert/vexaron-convert.exe 3"; do
        read -r program subsystem <<<"$entry"
        [[ -f $program ]] || continue
        # Copied alone to a Windows PC the program finds no MinGW runtime DLL: those must be
        # linked in. Each is a 64-bit program, stripped of its symbol table.
        header=$(x86_64-w64-mingw32-objdump -p "$program")
        dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$header" | tr '\n' ' ')
        echo "Built $program ($(stat -c %s "$program") bytes), imports: $dlls"
        if grep -qiE 'libstdc|libgcc|libwinpthread' <<<"$dlls"; then
            echo "$program needs MinGW runtime DLLs; it must be linked statically" >&2
            exit 1
        fi
        if ! grep -qE "^Subsystem\s+0*$subsystem\b" <<<"$header" ||
            ! grep -q 'pei-x86-64' <<<"$header"; then
            echo "$program is not a 64-bit Windows program of subsystem $subsystem" >&2
            exit 1
        fi
        if ! x86_64-w64-mingw32-objdump -t "$program" | grep -q '^no symbols'; then
            echo "$program keeps its symbol table; it must be stripped" >&2
            exit 1
        fi
    done
    for package in "$build"/packaging/Vexaron-*-x64.msi "$build"/packaging/Vexaron-*-x64.zip; do
        [[ -f $package ]] && echo "Packed $package ($(stat -c %s "$package") bytes)"
    done
    # The zip holds every program the installer does, the user guide, the examples, and the
    # license with Windows' line ends.
    for zip in "$build"/packaging/Vexaron-*-x64.zip; do
        [[ -f $zip ]] || continue
        listing=$(unzip -Z1 "$zip")
        for program in Vexaron.exe vexaron-plot.exe vexaron-convert.exe LICENSE.txt \
            user-guide.html examples/hbb_human.fa examples/hbb_human_horse.cor; do
            if ! grep -qx "Vexaron/$program" <<<"$listing"; then
                echo "$zip holds no Vexaron/$program" >&2
                exit 1
            fi
        done
        if unzip -p "$zip" Vexaron/LICENSE.txt | grep -q $'[^\r]$'; then
            echo "$zip holds Vexaron/LICENSE.txt with lines that do not end in CR LF" >&2
            exit 1
        fi
    done
elif [[ ! -f $build/CTestTestfile.cmake ]]; then
    echo "$build holds no build to test: run $0 or $0 --test first" >&2
    exit 1
fi
$run_tests || exit 0

# Everything Wine keeps lives in the build folder; no debug chatter, and no offer to
# install Mono or Gecko, which would wait for a click on a dialog nobody sees.
export WINEPREFIX="$PWD/$build/wine-prefix"
export WINEDEBUG=-all
# No menu entries or icons for what the tests install (winemenubuilder would write them into
# the home's ~/.local/share/applications, pointing at this prefix once it is gone).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# And a home of its own for the run, removed at its end, for whatever else Wine and the tests
# keep there.
test_home=$(mktemp -d "${TMPDIR:-/tmp}/vexaron-wine-home.XXXXXX")
export HOME="$test_home" XDG_CONFIG_HOME="$test_home/.config"
export XDG_DATA_HOME="$test_home/.local/share" XDG_CACHE_HOME="$test_home/.cache"
export XDG_STATE_HOME="$test_home/.local/state"

xvfb_pid=
small_disk="$PWD/$build/small-disk"
as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo -n); fi
cleanup() {
    wineserver -k 2>/dev/null || true
    if mountpoint -q "$small_disk"; then "${as_root[@]}" umount "$small_disk" || true; fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$test_home"
}
trap cleanup EXIT
trap 'exit 130' INT TERM  # so that the cleanup runs when the run is stopped

# A new prefix for every run, after ending a server an interrupted run may have left.
if [[ -d $WINEPREFIX ]]; then wineserver -k 2>/dev/null || true; fi
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"

# Under Wine only top-level windows are X windows: the window tests need a display. Xvfb
# picks a free display number itself and writes it to descriptor 3.
display_file="$build/xvfb-display"
: >"$display_file"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 </dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $display_file ]] && break
    sleep 0.1
done
if [[ ! -s $display_file ]]; then
    echo "Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$display_file")"

# A full disk for the tests: a small tmpfs mounted from the Linux side, which Wine
# programs reach through drive Z:. Without the right to mount, that test skips.
mkdir -p "$small_disk"
if mountpoint -q "$small_disk"; then "${as_root[@]}" umount "$small_disk" || true; fi
if "${as_root[@]}" mount -t tmpfs -o size=256k vexaron-small-disk "$small_disk" 2>/dev/null; then
    export VEXARON_TEST_SMALL_DISK="Z:${small_disk//\//\\}"
else
    echo "Cannot mount a tmpfs here: the full-disk test will be skipped"
fi

# One server for the whole run, so each test program starts in a fraction of a second.
# Wine's services, started by the first program, inherit its output and never close it:
# the server and that first program (wineboot) write away from any pipe that ctest or a
# caller of this script waits on, or the run would hang.
wineserver -p >/dev/null 2>&1 </dev/null &
wineboot -i >"$build/wineboot.log" 2>&1 </dev/null
# The window is laid out in "MS Sans Serif", which every Windows has; Debian's Wine keeps its
# own copies of the system's faces outside the prefix, where the font search does not look.
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
# No window manager runs on the test display. Wine's windows are then its own to frame and
# place; left to wait for a manager, every window shown or closed would stall for seconds.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 </dev/null
# Wine's desktop process, started by the first program with a window, inherits that
# program's output: started here, away from ctest's pipes, and kept open for the whole run,
# it is never started by a test.
keeper="$build/tests/support/keep_desktop_open.exe"
if [[ -f $keeper ]]; then
    desktop_ready="$PWD/$build/desktop-open"
    rm -f "$desktop_ready"
    wine "$keeper" "Z:${desktop_ready//\//\\}" >/dev/null 2>&1 </dev/null &
    for _ in $(seq 300); do
        [[ -f $desktop_ready ]] && break
        sleep 0.1
    done
    if [[ ! -f $desktop_ready ]]; then
        echo "Wine's desktop did not open" >&2
        exit 1
    fi
fi

ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600 "${selected_tests[@]}"
