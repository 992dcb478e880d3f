#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package build/vexaron_<version>_amd64.deb from the same build as the run
# command; install it with `sudo apt install ./build/vexaron_<version>_amd64.deb`.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$repo/tools/install-deps.sh" package
cmake -S "$repo" -B "$repo/build" -DVEXARON_BUILD_WINDOW=ON -DVEXARON_BUILD_TESTS=OFF \
    -DVEXARON_BUILD_BENCH=OFF -DVEXARON_FUZZ=OFF
cmake --build "$repo/build" -j"$(nproc)"
(cd "$repo/build" && cpack -G DEB)
