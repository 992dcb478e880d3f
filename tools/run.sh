#!/usr/bin/env bash
# Builds Vexaron and starts its window.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash tools/install-deps.sh
cmake -S . -B build -DVEXARON_BUILD_WINDOW=ON
cmake --build build --target Vexaron -j"$(nproc)"

# Without a display Qt would abort with a screenful of plugin warnings; one line says more.
case "${QT_QPA_PLATFORM:-}" in
    "" | xcb* | wayland*)
        if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
            echo "Vexaron is built (build/app/Vexaron), but there is no display to show its window on: DISPLAY is not set." >&2
            exit 1
        fi
        ;;
esac
exec build/app/Vexaron
