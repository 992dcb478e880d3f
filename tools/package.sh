#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package build/vexaron_<version>_amd64.deb from the same build folder as the
# run command, compiled with Debian's hardening flags, and checks it with lintian; install it
# with `sudo apt install ./build/vexaron_<version>_amd64.deb`.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$repo/tools/install-deps.sh" package
cmake -S "$repo" -B "$repo/build" -DVEXARON_BUILD_QT=ON -DVEXARON_BUILD_TESTS=OFF \
    -DVEXARON_BUILD_BENCH=OFF -DVEXARON_FUZZ=OFF -DVEXARON_DISTRIBUTION_FLAGS=ON
cmake --build "$repo/build" -j"$(nproc)"
rm -f "$repo"/build/vexaron_*.deb
(cd "$repo/build" && cpack -G DEB)
deb=$(ls "$repo"/build/vexaron_*_"$(dpkg --print-architecture)".deb)
# Every error, warning and information tag fails; lintian's note about running as root is not
# one of them.
lintian -I --fail-on error,warning,info "$deb"
echo "Built $deb; lintian found nothing to report"
