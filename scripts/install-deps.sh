#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what Vaskerel needs on Debian 12: "run" for building and running
# the program, "test" (the default) for that and everything the tests use,
# "ports" for the cross builds of scripts/test-ports.sh, "windows" for
# those of scripts/test-windows.sh and "windows-qt" for the Qt that
# scripts/build-qt-windows.sh builds for them. Does nothing when everything
# is already there. "clang" adds clang, clang-format and shellcheck for
# check-clang.sh.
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
# metadata validators, what builds and checks the Debian package, and Xvfb
# with xauth and xclip for the selection clipboard's test on a real X server.
test_packages=(
    libgtest-dev
    qt6-base-private-dev
    desktop-file-utils appstream
    dpkg-dev file lintian
    xvfb xauth xclip
)

# The other architectures: Debian's cross compilers, qemu-user to run what
# they build, and GoogleTest's sources to build with each of them.
ports_packages=(
    cmake make libgtest-dev qemu-user-static
    g++-i686-linux-gnu g++-aarch64-linux-gnu g++-s390x-linux-gnu
)
# Windows: MinGW-w64, Wine, GoogleTest's sources, zip and NSIS for the
# downloads, icoutils to read the executables' resources back, and python3
# for the console prompt's test.
windows_packages=(
    cmake make libgtest-dev
    g++-mingw-w64-x86-64-posix wine64 zip unzip nsis icoutils python3
)
# The style and second-compiler check (check-clang.sh): clang and
# clang-format, with what a build of the windows needs, clang's runtime
# libraries for libFuzzer and the sanitizers (only recommended by clang,
# so not installed with it here), and shellcheck for the shell scripts.
clang_packages=(clang clang-format libclang-rt-14-dev shellcheck)
# Qt for Windows, built from Debian's source (build-qt-windows.sh): the host
# Qt's tools, apt's and dpkg's source tools, Ninja and Perl for Qt's build;
# the fonts the windows' tests find under Wine; Xvfb for the window test on
# a real X server, driven and read by xdotool and xclip.
windows_qt_packages=(
    qt6-base-dev qt6-base-dev-tools dpkg-dev patch ninja-build perl
    g++-mingw-w64-x86-64-posix fonts-liberation xvfb xauth xdotool xclip
)

case "${1:-test}" in
    run) packages=("${run_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    ports) packages=("${ports_packages[@]}") ;;
    windows) packages=("${windows_packages[@]}" "${windows_qt_packages[@]}") ;;
    windows-qt) packages=("${windows_qt_packages[@]}") ;;
    clang) packages=("${run_packages[@]}" "${test_packages[@]}" "${clang_packages[@]}") ;;
    *)
        echo "usage: $0 [run|test|ports|windows|windows-qt|clang]" >&2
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
