#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Vexaron into build/ and starts its window. The program starts in the folder this
# command was run from, so its dialogs open there and relative names resolve there; without
# a display it says so in one line and ends.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$repo/tools/install-deps.sh" run
# Only what the program needs, but all of it: `cmake --install build` installs every target
# the install rules name, so each of them must be built here.
cmake -S "$repo" -B "$repo/build" -DVEXARON_BUILD_QT=ON -DVEXARON_BUILD_TESTS=OFF \
    -DVEXARON_BUILD_BENCH=OFF -DVEXARON_FUZZ=OFF
cmake --build "$repo/build" -j"$(nproc)"

exec "$repo/build/app/Vexaron"
