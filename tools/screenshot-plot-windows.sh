#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshot of vexaron-plot.exe under Wine: the sample pair of
# docs/examples (human and horse haemoglobin beta, both chains attached) at minimum run 3,
# the pointer on a cell of the long diagonal run; on a virtual display under openbox, in a
# new Wine prefix, from the build in build-windows/.
#   tools/screenshot-plot-windows.sh [OUT.png]   (default docs/plot-windows.png)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$repo/docs/plot-windows.png}"
program="$repo/build-windows/plotview_win32/vexaron-plot.exe"
[[ -f "$program" ]] || { echo "build vexaron-plot.exe first (tools/build-windows.sh)" >&2; exit 1; }
bash "$repo/tools/install-deps.sh" screenshots

work="$(mktemp -d)"
pids=()
export WINEPREFIX="$work/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 </dev/null &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 </dev/null &
pids+=($!)
# A new prefix, with the faces Debian's Wine keeps outside it.
wineboot -i >/dev/null 2>&1 </dev/null
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"

cd "$repo/docs/examples"
wine "$program" hbb_human_horse.cor --chains hbb_human.fa hbb_horse.ptn --min-run 3 \
    >/dev/null 2>&1 </dev/null &
window=""
for _ in $(seq 300); do
    window="$(xdotool search --name "HBB_HUMAN vs hbb_horse.ptn" 2>/dev/null | head -1 || true)"
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "vexaron-plot.exe's window did not show" >&2; exit 1; }
sleep 2
# The pointer on p1 = p2 = 102, within the run of 24 from (88,88) to (111,111).
xdotool mousemove --window "$window" 578 491
sleep 1
# The window with openbox's frame, without the empty screen around it.
frame="$(xwininfo -id "$window" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')"
geometry() { xwininfo -id "$frame" | sed -n "s/^ *$1: *//p"; }
border="$(geometry 'Border width')"
left=$(($(geometry 'Absolute upper-left X') - border))
top=$(($(geometry 'Absolute upper-left Y') - border))
width=$(($(geometry Width) + 2 * border))
height=$(($(geometry Height) + 2 * border))
import -window root -crop "${width}x${height}+${left}+${top}" +repage -strip "$out"
echo "written: $out"
