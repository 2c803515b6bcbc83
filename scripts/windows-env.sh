# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced, from any folder, by test-windows.sh and release-windows.sh:
# installs what a Windows cross build needs when it is missing
# (install-deps.sh windows), builds or reuses Qt for Windows
# (build-qt-windows.sh), and sets up Wine with a prefix of its own,
# build/windows-wine/ of the clone this file is in. It takes no arguments.
#
# It exports, for Wine:
#   WINEPREFIX              build/windows-wine
#   WINEDEBUG, WINEDLLOVERRIDES   quiet, no Mono or Gecko, and no menu
#                           entries or file types written into the home
# for the scripts that source it again (release-windows.sh, run by a test
# in a home of its own):
#   VASKEREL_CACHE          the cache of Qt for Windows (build-qt-windows.sh),
#                           from VASKEREL_CACHE, XDG_CACHE_HOME or HOME
# and, for the windows-test and windows-release presets of CMakePresets.json:
#   VASKEREL_QT_WINDOWS     the prefix of Qt for Windows
#   VASKEREL_HOST_CMAKE_DIR the host's /usr/lib/<multiarch>/cmake, for its Qt tools
#   VASKEREL_WINE           the wine64 program (the tests' emulator)
#   VASKEREL_FONT_DIR       the Linux folder of the Liberation fonts
# and sets, in the caller's shell:
#   WINE, WINESERVER        wine64 and wineserver64 (Debian puts them outside PATH)
#   TOOLCHAIN               cmake/toolchains/x86_64-w64-mingw32.cmake, for a
#                           build outside the presets (GoogleTest's)
# No other variable of the caller's shell is read or changed. The prefix
# holds the user's folders itself (below), not links into the home.
vaskerel_windows_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$vaskerel_windows_root/scripts/install-deps.sh" windows

WINE="$(dpkg -L wine64 | grep -m1 '/wine64$')"
WINESERVER="$(dpkg -L wine64 | grep -m1 '/wineserver64$')"
export WINEPREFIX="$vaskerel_windows_root/build/windows-wine"
# Quiet, and no offer to download Mono or Gecko, which nothing here uses; and
# no winemenubuilder, which would write the prefix's file types and menus
# into the home's .local/share and .config.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot -i >/dev/null 2>&1
    # Until its server has ended, the new prefix is still being written.
    "$WINESERVER" -w
fi
# A new prefix links the user's Documents, Desktop, Downloads, Music,
# Pictures and Videos to the home of whoever made it: each link becomes an
# empty folder in the prefix, so that what a test writes there stays there.
# Wine's updates of the prefix keep such folders.
for vaskerel_windows_link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$vaskerel_windows_link" ]; then
        rm "$vaskerel_windows_link"
        mkdir "$vaskerel_windows_link"
    fi
done
# Qt's cache, found where build-qt-windows.sh finds it in this home.
export VASKEREL_CACHE="${VASKEREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vaskerel}"
# shellcheck disable=SC2034 # read by the scripts that source this file
TOOLCHAIN="$vaskerel_windows_root/cmake/toolchains/x86_64-w64-mingw32.cmake"

# A cross build of the windows: the static Qt for Windows (built once, then
# reused from its cache), and the host's Qt tools (moc, rcc, uic).
# Assigned before they are exported, so that a failed build stops the caller.
VASKEREL_QT_WINDOWS="$(bash "$vaskerel_windows_root/scripts/build-qt-windows.sh" | tail -1)"
VASKEREL_HOST_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
export VASKEREL_QT_WINDOWS VASKEREL_HOST_CMAKE_DIR
export VASKEREL_WINE="$WINE"
export VASKEREL_FONT_DIR=/usr/share/fonts/truetype/liberation
unset vaskerel_windows_root vaskerel_windows_link
