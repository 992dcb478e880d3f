#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test through ctest.
# Installs the Debian packages it needs first, so it works on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DVEXARON_BUILD_WINDOW=ON -DVEXARON_BUILD_TESTS=ON -DVEXARON_BUILD_BENCH=ON
cmake --build "$build_dir" --parallel "$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
