#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything with warnings as errors and runs every test through ctest, in three
# builds:
#   build-test/      g++ release build with Debian's hardening flags; the conversion tests
#                    also run under valgrind; then the Debian package is built from it and
#                    checked, lintian included
#   build-sanitize/  clang build with AddressSanitizer and UndefinedBehaviorSanitizer,
#                    plus a one-minute run of the fuzz target
#   build-windows/   MinGW-w64 cross build of the Windows program, tests run under Wine
# build/ belongs to the run command, so the two never reconfigure each other's folder.
# Installs the Debian packages it needs first, so it works on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The builds are the presets of CMakePresets.json, also for configuring them by hand.
echo "== g++ build"
cmake --preset release-tests
cmake --build build-test --parallel "$jobs"
ctest --test-dir build-test --output-on-failure --parallel "$jobs"

echo "== Debian package"
bash tools/check-package.sh build-test

echo "== clang build with sanitizers"
cmake --preset sanitize
cmake --build build-sanitize --parallel "$jobs"
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"

echo "== Windows build (MinGW-w64), tests under Wine"
bash tools/build-windows.sh --test
