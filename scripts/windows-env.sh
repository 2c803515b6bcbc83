# SPDX-License-Identifier: MIT
# Sourced by test-windows.sh and release-windows.sh: installs what a Windows
# cross build needs when it is missing (install-deps.sh windows), builds or
# reuses Qt for Windows, and sets up Wine with a prefix of its own below $1.
bash "$(dirname "${BASH_SOURCE[0]}")/install-deps.sh" windows

# Debian puts wine64 outside PATH.
WINE="$(dpkg -L wine64 | grep -m1 '/wine64$')"
WINESERVER="$(dpkg -L wine64 | grep -m1 '/wineserver64$')"
export WINEPREFIX="$1/wine"
# Quiet, and no offer to download Mono or Gecko, which nothing here uses.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot -i >/dev/null 2>&1
    # Until its server has ended, the new prefix is still being written.
    "$WINESERVER" -w
fi
TOOLCHAIN="$root/cmake/toolchains/x86_64-w64-mingw32.cmake"

# A cross build of the windows: the static Qt for Windows (built once, then
# reused from its cache), and the host's Qt tools (moc, rcc, uic).
qt="$(bash "$(dirname "${BASH_SOURCE[0]}")/build-qt-windows.sh" | tail -1)"
QT_OPTIONS=(
    -DCMAKE_PREFIX_PATH="$qt"
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
)
LIBERATION_FONTS=/usr/share/fonts/truetype/liberation
