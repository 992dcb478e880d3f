#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Vexaron into build/ and starts its window. The program starts in the folder this
# command was run from, so its dialogs open there and relative names resolve there.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$repo/tools/install-deps.sh" run
# Only what the program needs, but all of it: `cmake --install build` installs every target
# the install rules name, so each of them must be built here.
cmake -S "$repo" -B "$repo/build" -DVEXARON_BUILD_WINDOW=ON -DVEXARON_BUILD_TESTS=OFF \
    -DVEXARON_BUILD_BENCH=OFF -DVEXARON_FUZZ=OFF
cmake --build "$repo/build" -j"$(nproc)"

# Without a display Qt would abort with a screenful of plugin warnings; one line says more.
case "${QT_QPA_PLATFORM:-}" in
    "" | xcb* | wayland*)
        if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
            echo "Vexaron is built ($repo/build/app/Vexaron), but there is no display to show its window on: DISPLAY is not set." >&2
            exit 1
        fi
        ;;
esac
exec "$repo/build/app/Vexaron"
