#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, but only
# those that are missing, so a prepared machine does not touch the network at all.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev
    fonts-liberation
    clang libclang-rt-14-dev valgrind
    xvfb xauth
    qt6-svg-dev  # the viewer's command-line test renders the SVG it exports
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "Installing missing packages: ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
