#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Qt programs as a user starts them from a shell, with no display at all: --version and
# --help answer without one, and a window that cannot open is told in one line with status 1
# (Qt alone would abort with a screenful of plugin messages).
#   usual_options_test.sh <version> <Vexaron> <vexaron-plot>
set -uo pipefail
version=$1 window=$2 plot=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '3\r\n3\r\n1,3\r\n' >"$work/sample.cor"

failures=0
# check <case> <status> <stdout pattern> <stderr pattern> <env assignments>... -- <command>...
# A pattern is an extended regular expression for the whole of that output, "" for none.
check() {
    local name=$1 status=$2 out_pattern=$3 err_pattern=$4
    shift 4
    local environment=()
    while [[ $1 != -- ]]; do
        environment+=("$1")
        shift
    done
    shift
    local got=0
    # No display of any kind, whatever the caller's session has.
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${environment[@]}" \
        timeout 30 "$@" >"$work/out" 2>"$work/err" </dev/null || got=$?
    local out err
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    local problem=
    if [[ $got -ne $status ]]; then
        problem="status $got, not $status"
    elif ! [[ $out =~ ^${out_pattern}$ ]]; then
        problem="stdout does not match /$out_pattern/"
    elif ! [[ $err =~ ^${err_pattern}$ ]]; then
        problem="stderr does not match /$err_pattern/"
    fi
    if [[ -n $problem ]]; then
        failures=$((failures + 1))
        echo "FAIL: $name: $problem"
        echo "  stdout: $out"
        echo "  stderr: $err"
    else
        echo "PASS: $name"
    fi
}

v=${version//./\\.}
any=$'(.|\n)*'
check "Vexaron --version" 0 "Vexaron $v"$'\n'"$any" "" -- "$window" --version
check "Vexaron --help" 0 "Usage: Vexaron \\[--help\\] \\[--version\\]$any" "" -- "$window" --help
check "Vexaron --help after other arguments" 0 "Usage: Vexaron$any" "" -- "$window" x.ptn --help
check "vexaron-plot --version" 0 "vexaron-plot $v"$'\n'"$any" "" -- "$plot" --version
check "vexaron-plot -v" 0 "vexaron-plot $v"$'\n'"$any" "" -- "$plot" -v
check "vexaron-plot --help" 0 "Usage: vexaron-plot$any" "" -- "$plot" --help
check "vexaron-plot -h" 0 "Usage: vexaron-plot$any" "" -- "$plot" -h

no_display="there is no display to show the window on \\(neither DISPLAY nor WAYLAND_DISPLAY is set\\)"
export_hint="; -o OUT\\.png or -o OUT\\.svg writes the plot without a display"
check "Vexaron without a display" 1 "" "Vexaron: $no_display" -- "$window"
check "Vexaron without a display, arguments ignored" 1 "" "Vexaron: $no_display" \
    -- "$window" one.ptn two.ptn
check "vexaron-plot without a display" 1 "" "vexaron-plot: $no_display$export_hint" \
    -- "$plot" "$work/sample.cor"
check "vexaron-plot asked for X11 without a display" 1 "" "vexaron-plot: $no_display$export_hint" \
    QT_QPA_PLATFORM=xcb -- "$plot"
# A display named but not there: an X server that is not running.
check "Vexaron with an unreachable display" 1 "" \
    "Vexaron: the display cannot be opened \\(DISPLAY=:64999\\)" DISPLAY=:64999 -- "$window"
check "vexaron-plot with a platform that cannot start" 1 "" \
    "vexaron-plot: Qt's window platform \"no-such-platform\" cannot start$export_hint" \
    QT_QPA_PLATFORM=no-such-platform -- "$plot"
# The export needs no display.
check "vexaron-plot -o without a display" 0 "" "" -- "$plot" "$work/sample.cor" -o "$work/out.png"
[[ -s $work/out.png ]] || { failures=$((failures + 1)); echo "FAIL: no picture written"; }

if ((failures > 0)); then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
