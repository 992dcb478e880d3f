#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures the project beside this script in a scratch folder, runs its tests and checks
# that ctest gave each the verdict its name ends in: a skip must show as skipped, and a
# failure must never hide behind one.
#   check_verdicts.sh <cmake> <ctest> <source folder of Vexaron> <scratch folder>
set -euo pipefail
cmake=$1 ctest=$2 source_dir=$3 work=$4
rm -rf "$work"
"$cmake" -S "$(dirname "$0")" -B "$work" -DVEXARON_SOURCE_DIR="$source_dir" >/dev/null
"$ctest" --test-dir "$work" >"$work/ctest.log" 2>&1 || true

failures=0 checked=0
while read -r name; do
    checked=$((checked + 1))
    expected=${name##*.}
    line=$(grep -E "Test +#[0-9]+: $name " "$work/ctest.log" || true)
    case $line in
        *"***Skipped"*) got=skipped ;;
        *"***Failed"* | *"***Exception"*) got=failed ;;
        *" Passed "*) got=passed ;;
        *) got="not run" ;;
    esac
    if [[ $got == "$expected" ]]; then
        echo "PASS: $name"
    else
        echo "FAIL: $name: $got, not $expected"
        failures=$((failures + 1))
    fi
done < <("$ctest" --test-dir "$work" -N | sed -n 's/^ *Test *#[0-9]*: //p')
if ((checked == 0)); then
    echo "FAIL: the project registered no test"
    exit 1
fi
((failures == 0)) || { cat "$work/ctest.log"; exit 1; }
