#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what Vaskerel needs on Debian 12: "run" for building and running
# the program, "test" (the default) for that and everything the tests use.
# Does nothing when everything is already there.
set -euo pipefail

# Building and running: the toolkit, the fonts of the design, and Qt's
# Wayland platform for a Wayland session without XWayland.
run_packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev
    fonts-liberation
    qt6-wayland
)
# Testing: GoogleTest, Qt's platform interface (the keyboard and screen
# reader test switches accessibility on through it), the launcher and
# metadata validators, and what builds and checks the Debian package.
test_packages=(
    libgtest-dev
    qt6-base-private-dev
    desktop-file-utils appstream
    dpkg-dev file lintian
)

case "${1:-test}" in
    run) packages=("${run_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: $0 [run|test]" >&2
        exit 2
        ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
