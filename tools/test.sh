#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything with warnings as errors and runs every test through ctest, in three
# builds side by side:
#   build-test/      g++ release build with Debian's hardening flags, with the Qt programs;
#                    the conversion tests also run under valgrind; then the Debian package
#                    is built from it and checked, lintian included
#   build-sanitize/  clang build with AddressSanitizer and UndefinedBehaviorSanitizer of the
#                    toolkit-free libraries, vexaron-convert and their tests (the Qt programs
#                    are thin front ends on those, tested in build-test), plus a one-minute
#                    run of each fuzz target
#   build-windows/   MinGW-w64 cross build of the Windows programs, tests run under Wine
# build/ belongs to the run command, so the two never reconfigure each other's folder.
# Installs the Debian packages it needs first, so it works on a fresh machine.
#
# The three builds run at once, each with ccache, its stages one after another; each stage
# writes its output to its own log in build-logs/, and the terminal shows one line as a stage
# starts and ends. A failed stage fails the command, its log printed whole at the end with
# the stage's name; then every stage's time. The tests run with a home of their own, so
# nothing lands in the user's.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh test
bash tools/install-deps.sh windows-test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# A home for the test stages, removed at the end: what Qt, fontconfig or lintian keep of a
# run goes there, not into the user's (each test registered with ctest has one of its own
# inside the build folder; this one holds the rest). The builds keep the user's home, where
# ccache keeps its cache.
test_home=$(mktemp -d "${TMPDIR:-/tmp}/vexaron-test-home.XXXXXX")
in_test_home() {
    env HOME="$test_home" XDG_CONFIG_HOME="$test_home/.config" \
        XDG_DATA_HOME="$test_home/.local/share" XDG_CACHE_HOME="$test_home/.cache" \
        XDG_STATE_HOME="$test_home/.local/state" "$@"
}

logs=$PWD/build-logs
rm -rf "$logs"
mkdir -p "$logs"
results="$logs/stages"
: >"$results"
started=$SECONDS

# Each pipeline below runs in a process group of its own, so that an interrupted run ends
# them all (and the Windows tests' cleanup still runs), and the terminal's Ctrl+C reaches
# this script alone.
set -m
pids=()
stop_pipelines() {
    trap - INT TERM
    for pid in "${pids[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
    wait
    exit 130
}
trap stop_pipelines INT TERM
trap 'rm -rf "$test_home"' EXIT

# note <name> <seconds> <outcome> <log>: one line of the summary, in one short write, so that
# the lines of stages ending at once stay whole.
note() { printf '%s\t%s\t%s\t%s\n' "$@" >>"$results"; }

# stage <name> <log> <command>...: runs the command with its output in build-logs/<log>,
# notes its time and outcome, and fails as it does.
stage() {
    local name=$1 log="$logs/$2"
    shift 2
    local start=$SECONDS status=0
    echo "== $name: started"
    "$@" >"$log" 2>&1 </dev/null || status=$?
    local outcome=passed
    ((status == 0)) || outcome="FAILED (exit $status)"
    note "$name" "$((SECONDS - start))" "$outcome" "$log"
    echo "== $name: $outcome after $((SECONDS - start)) s"
    return "$status"
}
not_run() { note "$1" 0 "not run: its build failed" -; }

# A compiler gives way to a running test: timed tests and the Wine windows then see the
# machine much as they would alone, and the builds take the cores the tests leave.
build() { nice -n 5 "$@"; }

gcc_build() {
    cmake --preset release-tests "${launcher[@]}" &&
        build cmake --build build-test --parallel "$jobs"
}
gcc_pipeline() {
    if ! stage "g++ build" gcc-build.log gcc_build; then
        not_run "g++ tests"
        not_run "Debian package"
        return 1
    fi
    # The package is made from the build, not from the tests: both run, whatever the other's
    # outcome.
    local status=0
    stage "g++ tests" gcc-tests.log in_test_home \
        ctest --test-dir build-test --output-on-failure --parallel "$jobs" || status=1
    stage "Debian package" package.log in_test_home bash tools/check-package.sh build-test ||
        status=1
    return "$status"
}

sanitize_build() {
    cmake --preset sanitize "${launcher[@]}" &&
        build cmake --build build-sanitize --parallel "$jobs"
}
sanitize_pipeline() {
    if ! stage "clang build with sanitizers" sanitize-build.log sanitize_build; then
        not_run "sanitizer tests and fuzzing"
        return 1
    fi
    stage "sanitizer tests and fuzzing" sanitize-tests.log in_test_home \
        env UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"
}

# build-windows.sh gives its tests a home and a Wine prefix of their own.
windows_pipeline() {
    if ! stage "Windows build (MinGW-w64)" windows-build.log build bash tools/build-windows.sh
    then
        not_run "Windows tests under Wine"
        return 1
    fi
    stage "Windows tests under Wine" windows-tests.log bash tools/build-windows.sh --test-only
}

gcc_pipeline &
pids+=($!)
sanitize_pipeline &
pids+=($!)
windows_pipeline &
pids+=($!)
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done

# The whole output of every failed stage, then every stage's time.
while IFS=$'\t' read -r name seconds outcome log; do
    if [[ $outcome == FAILED* ]]; then
        echo
        echo "==== $name: $outcome; its output ($log):"
        cat "$log"
        echo "==== end of $name: $outcome"
    fi
done <"$results"
echo
echo "Stage times (the three builds run side by side, so they add up to more than the whole):"
while IFS=$'\t' read -r name seconds outcome log; do
    printf '  %-30s %5d s  %s\n' "$name" "$seconds" "$outcome"
done <"$results"
printf '  %-30s %5d s\n' "the whole test command" "$((SECONDS - started))"
if ((failed)); then
    echo "FAILED: see the stages above" >&2
    exit 1
fi
echo "Every stage passed."
