#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Vaskerel for 64-bit Windows: cross-builds the suite (vaskerel.exe),
# vaskerel-cli and their tests with MinGW-w64, against the static Qt that
# build-qt-windows.sh builds (or reuses) and GoogleTest built from Debian's
# sources with the same compiler, into build/windows-test/ (the windows-test
# preset; GoogleTest in build/windows-gtest/); runs the tests under
# Wine through ctest, the window tests on Qt's offscreen platform and the
# window program on an X server of its own (Xvfb). ctest checks the
# downloads too (label package): the release zips and the installer made
# twice in two folders and compared, each zip's files, its executables run
# from the folder it unzips to, and the installer installing, upgrading and
# uninstalling under Wine (windows_release* in tests/windows.cmake).
# Installs what is missing (see windows-env.sh). Extra arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/windows-env.sh"
jobs="$(nproc)"

# One Wine server for the whole run, and Wine's own services (services.exe,
# winedevice, rpcss...) started before the tests, with no output of theirs.
# Left to itself the server ends a few seconds after its last program, and
# with tests starting and ending two at a time a program now and then failed
# at its start with "wine client error:0: recvmsg: Connection reset by peer"
# (2 runs in 369 here, 2 in 123 on a fresh CI machine). And the services
# inherit the standard error of the program that starts them: left to the
# first test, they hold ctest's pipe open for as long as the server lives,
# and that test hangs after it has passed.
"$WINESERVER" -p </dev/null >/dev/null 2>&1 || true # one may run already
cleanup() { "$WINESERVER" -k 2>/dev/null || true; }
trap cleanup EXIT
"$WINE" wineboot </dev/null >/dev/null 2>&1

# GoogleTest, once per build folder.
gtest="$root/build/windows-gtest"
if [ ! -f "$gtest/prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest/prefix" >/dev/null
    cmake --build "$gtest/build" --parallel "$jobs" >/dev/null
    cmake --install "$gtest/build" >/dev/null
fi

# The suite, vaskerel-cli and their tests; ctest runs each test executable,
# and gtest's discovery too, through Wine. The window tests find the fonts of
# the design's metric twins through Wine's drive Z:, the root of Linux.
VASKEREL_GTEST_PREFIX="$gtest/prefix" cmake -S "$root" --preset windows-test >/dev/null
cmake --build "$root/build/windows-test" --parallel "$jobs"
# The tests run in a home of their own, which must stay as it was
# (home-guard.sh). A test that fails is run once more: now and then, with
# many programs starting at once, Wine ends one before its first line (a
# test of pure arithmetic failed in 0.00 s with no output, and passed on
# every run after). A test that fails twice fails the run.
(cd "$root/build/windows-test" &&
    bash "$root/scripts/home-guard.sh" ctest --output-on-failure --timeout 300 --parallel "$jobs" \
        --repeat until-pass:2 "$@")
