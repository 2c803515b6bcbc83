#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# vaskerel-cli for 64-bit Windows: cross-builds the core, vaskerel-cli and
# their tests with MinGW-w64 (GoogleTest built from Debian's sources with the
# same compiler) into build-windows/, runs the tests under Wine through ctest,
# then makes the release zip twice in two folders, checks that the two are
# identical and that the zip's executable runs from a fresh folder.
# Installs what is missing (see windows-env.sh). Extra arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$root/build-windows"
source "$root/scripts/windows-env.sh" "$work"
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
"$WINESERVER" -p </dev/null >/dev/null 2>&1
cleanup() { "$WINESERVER" -k 2>/dev/null || true; }
trap cleanup EXIT
"$WINE" wineboot </dev/null >/dev/null 2>&1

# GoogleTest, once per build folder.
gtest="$work/googletest"
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$work/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
    cmake --build "$work/googletest-build" --parallel "$jobs" >/dev/null
    cmake --install "$work/googletest-build" >/dev/null
fi

# The core, vaskerel-cli and their tests; ctest runs each test executable,
# and gtest's discovery too, through Wine.
cmake -S "$root" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVASKEREL_GUI=OFF -DVASKEREL_BUILD_TESTS=ON \
    -DVASKEREL_WARNINGS_AS_ERRORS=ON -DVASKEREL_DEBIAN_BUILDFLAGS=OFF \
    -DGTest_DIR="$gtest/lib/cmake/GTest" -DCMAKE_CROSSCOMPILING_EMULATOR="$WINE" >/dev/null
cmake --build "$work/build" --parallel "$jobs"
(cd "$work/build" && ctest --output-on-failure --timeout 300 --parallel "$jobs" "$@")

# The download: reproducible, and whole.
echo "The release zip, twice:"
bash "$root/scripts/release-windows.sh" "$work/release-a"
bash "$root/scripts/release-windows.sh" "$work/release-b/again"
zip_a="$(ls "$work"/release-a/vaskerel-cli-*-windows-x86_64.zip)"
zip_b="$(ls "$work"/release-b/again/vaskerel-cli-*-windows-x86_64.zip)"
if ! cmp "$zip_a" "$zip_b"; then
    echo "The two zips differ" >&2
    exit 1
fi
sha256sum "$zip_a"
fresh="$(mktemp -d "$work/fresh.XXXXXX")"
trap 'rm -rf "$fresh"; cleanup' EXIT
(cd "$fresh" && unzip -q "$zip_a")
folder="$(basename "$zip_a" .zip)"
for file in vaskerel-cli.exe LICENSE.txt README.txt; do
    test -f "$fresh/$folder/$file" || { echo "$file missing from the zip" >&2; exit 1; }
done
# From the fresh folder, with nothing of the build on Wine's search path.
version="$(sed -n 's/^project(Vaskerel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
out="$(cd "$fresh/$folder" && "$WINE" vaskerel-cli.exe --version)"
test "$out" = "vaskerel-cli (vaskerel) $version" || { echo "--version said: $out" >&2; exit 1; }
out="$(cd "$fresh/$folder" && printf 'sunflower\n' | "$WINE" vaskerel-cli.exe secure --side right)"
[[ "$out" =~ ^sunflower.{3}$ ]] || { echo "secure said: $out" >&2; exit 1; }
echo "The zip's vaskerel-cli.exe runs on its own."
