#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshot of vexaron-plot comparing two real globins directly
# (docs/examples), zoomed in until the residues stand along the axes, with the pointer on a
# cell: on a virtual display under openbox, from the build in build-test/.
#   tools/screenshot-compare.sh [OUT.png]   (default docs/compare.png)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$repo/docs/compare.png}"
program="$repo/build-test/plotview/vexaron-plot"
[[ -x "$program" ]] || { echo "build vexaron-plot into build-test/ first" >&2; exit 1; }
bash "$repo/tools/install-deps.sh" screenshots

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1100x920x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 </dev/null &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# Settings of its own, so no recent files or window places of the user's show.
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
"$program" "$repo/docs/examples/hbb_human.fa" "$repo/docs/examples/hbb_rabit.fa" &
pids+=($!)
window=""
for _ in $(seq 100); do
    window="$(xdotool search --name "vs HBB_RABIT" 2>/dev/null | head -1 || true)"
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "vexaron-plot's window did not show" >&2; exit 1; }
xdotool windowsize "$window" 1080 860 windowmove "$window" 10 30
sleep 1
# Zoomed in around the middle of the plot to 9 pixels a position, where the residues show,
# then the pointer on a cell of the long diagonal run, p1 = p2 = 90.
xdotool windowactivate --sync "$window" mousemove --window "$window" 540 460
for _ in $(seq 3); do xdotool key --window "$window" plus; sleep 0.2; done
xdotool mousemove --window "$window" 712 593
sleep 1
# The window with its frame, without the empty screen around it.
import -window root -crop 1084x886+8+8 +repage "$out"
echo "written: $out"
