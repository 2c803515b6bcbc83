# SPDX-License-Identifier: MIT
# Sourced by test-windows.sh and release-windows.sh: installs what a Windows
# cross build needs (MinGW-w64, Wine, GoogleTest's sources, zip, and python3
# for the console prompt's test) when it is missing, and sets up Wine with a
# prefix of its own below $1.
windows_packages=(cmake make g++-mingw-w64-x86-64-posix wine64 libgtest-dev zip unzip python3)
missing=()
for package in "${windows_packages[@]}"; do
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

# Debian puts wine64 outside PATH.
WINE="$(dpkg -L wine64 | grep -m1 '/wine64$')"
export WINEPREFIX="$1/wine"
# Quiet, and no offer to download Mono or Gecko, which nothing here uses.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot -i >/dev/null 2>&1
fi
TOOLCHAIN="$root/packaging/windows/toolchain.cmake"
