#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Vaskerel for 64-bit Windows: cross-builds the suite (vaskerel.exe),
# vaskerel-cli and their tests with MinGW-w64, against the static Qt that
# build-qt-windows.sh builds (or reuses) and GoogleTest built from Debian's
# sources with the same compiler, into build-windows/; runs the tests under
# Wine through ctest, the window tests on Qt's offscreen platform and the
# window program on an X server of its own (Xvfb); then makes the release
# zips and the installer twice in two folders, checks that each pair is
# identical, that the zips' executables run from a fresh folder and that the
# installer installs, upgrades and uninstalls under Wine.
# Installs what is missing (see windows-env.sh). Extra arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$root/build-windows"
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
gtest="$work/googletest"
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$work/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
    cmake --build "$work/googletest-build" --parallel "$jobs" >/dev/null
    cmake --install "$work/googletest-build" >/dev/null
fi

# The suite, vaskerel-cli and their tests; ctest runs each test executable,
# and gtest's discovery too, through Wine. The window tests find the fonts of
# the design's metric twins through Wine's drive Z:, the root of Linux.
VASKEREL_GTEST_PREFIX="$gtest" cmake -S "$root" --preset windows-test -B "$work/build" >/dev/null
cmake --build "$work/build" --parallel "$jobs"
(cd "$work/build" && ctest --output-on-failure --timeout 300 --parallel "$jobs" "$@")

# The downloads: reproducible, and whole.
echo "The release zips, twice:"
bash "$root/scripts/release-windows.sh" "$work/release-a"
bash "$root/scripts/release-windows.sh" "$work/release-b/again"
version="$(sed -n 's/^project(Vaskerel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
fresh="$(mktemp -d "$work/fresh.XXXXXX")"
trap 'rm -rf "$fresh"; cleanup' EXIT
for name in "vaskerel-$version-windows-x86_64" "vaskerel-cli-$version-windows-x86_64"; do
    if ! cmp "$work/release-a/$name.zip" "$work/release-b/again/$name.zip"; then
        echo "The two builds of $name.zip differ" >&2
        exit 1
    fi
    (cd "$work/release-a" && sha256sum -c "$name.zip.sha256")
    (cd "$fresh" && unzip -q "$work/release-a/$name.zip")
done
setup="vaskerel-$version-windows-x86_64-setup.exe"
if ! cmp "$work/release-a/$setup" "$work/release-b/again/$setup"; then
    echo "The two builds of $setup differ" >&2
    exit 1
fi
(cd "$work/release-a" && sha256sum -c "$setup.sha256")
suite="$fresh/vaskerel-$version-windows-x86_64"
for file in vaskerel.exe vaskerel-cli.exe LICENSE.txt README.txt NOTICES.txt \
    licenses/Qt-LGPL-3.0.txt licenses/zlib.txt licenses/libpng.txt licenses/PCRE2.txt \
    licenses/HarfBuzz.txt licenses/FreeType.txt licenses/MinGW-w64-runtime.txt \
    qt/configure-options; do
    test -f "$suite/$file" || { echo "$file missing from the suite's zip" >&2; exit 1; }
done
for file in vaskerel-cli.exe LICENSE.txt README.txt; do
    test -f "$fresh/vaskerel-cli-$version-windows-x86_64/$file" ||
        { echo "$file missing from vaskerel-cli's zip" >&2; exit 1; }
done
# From the fresh folders, with nothing of the build on Wine's search path.
for folder in "$suite" "$fresh/vaskerel-cli-$version-windows-x86_64"; do
    out="$(cd "$folder" && "$WINE" vaskerel-cli.exe --version)"
    test "$out" = "vaskerel-cli (vaskerel) $version" || { echo "--version said: $out" >&2; exit 1; }
    out="$(cd "$folder" && printf 'sunflower\n' | "$WINE" vaskerel-cli.exe secure --side right)"
    [[ "$out" =~ ^sunflower.{3}$ ]] || { echo "secure said: $out" >&2; exit 1; }
done
out="$(cd "$suite" && "$WINE" vaskerel.exe --version)"
test "$out" = "vaskerel $version" || { echo "vaskerel.exe --version said: $out" >&2; exit 1; }
(cd "$suite" && bash "$root/tests/programs/on_own_x_server.sh" \
    bash "$root/tests/programs/window_program_on_x_windows.sh" "$WINE" vaskerel.exe)
echo "The zips' programs run on their own."
# The installer, in a Wine prefix of its own.
bash "$root/tests/build/installer_under_wine.sh" "$WINE" "$work/release-a/$setup" \
    "$work/release-a/vaskerel-$version-windows-x86_64.zip"
