#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer as a user without administrator rights runs it, in a
# Wine prefix of its own, silently (/S) and with no display: it installs the
# suite's zip, file for file, into %LOCALAPPDATA%\Programs\Vaskerel, with a
# Start-menu entry and an entry in Apps & features; the installed
# vaskerel-cli.exe runs; a second run over the first (an upgrade) succeeds;
# and the uninstaller, run as Apps & features runs it (its
# QuietUninstallString), removes every installed file, the shortcut and the
# entry, and nothing else: a file of the user's own stays, with its folder.
# Arguments: Wine (wine64; its wineserver64 beside it), the installer
# (vaskerel-VERSION-windows-x86_64-setup.exe) and the suite's zip.
set -euo pipefail
export LC_ALL=C
wine="$1"
setup="$(realpath "$2")"
zip="$(realpath "$3")"
wineserver="$(dirname "$wine")/wineserver64"
version="$(basename "$setup" | sed -n 's/^vaskerel-\(.*\)-windows-x86_64-setup\.exe$/\1/p')"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vaskerel'
fail() {
    echo "installer_under_wine: $*" >&2
    exit 1
}
[ -n "$version" ] || fail "not an installer's name: $setup"

work="$(realpath "$(mktemp -d)")"
export WINEPREFIX="$work/prefix"
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Silent: no display, no output of Wine's; no menu entries on the host for
# the Start-menu shortcut, no offer to download Mono or Gecko.
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir "$WINEPREFIX"
"$wine" wineboot -i </dev/null >/dev/null 2>&1
"$wineserver" -w

# The user's folders, as Windows names them and as Linux finds them.
mapfile -t windows < <("$wine" cmd /c 'echo %LOCALAPPDATA%& echo %APPDATA%& echo %TEMP%' </dev/null | tr -d '\r')
mapfile -t unix < <("$wine" winepath -u "${windows[@]}" </dev/null | tr -d '\r' | xargs -d '\n' realpath -m)
[ "${#unix[@]}" = 3 ] || fail "the user's folders: ${windows[*]} -> ${unix[*]}"
installed_windows="${windows[0]}\\Programs\\Vaskerel"
installed="${unix[0]}/Programs/Vaskerel"
shortcut="${unix[1]}/Microsoft/Windows/Start Menu/Programs/Vaskerel.lnk"
temp="${unix[2]}"
users="$WINEPREFIX/drive_c/users"
listing() { (cd "$users" && find . \( -type f -printf 'f %s %p\n' \) -o \( ! -type f -printf '%y %p\n' \) | sort); }
listing >"$work/before"

# What the zip holds is what the installer must install, byte for byte.
mkdir "$work/zip"
(cd "$work/zip" && unzip -q "$zip")
expected="$(echo "$work"/zip/*/)"

install() {
    (cd "$(dirname "$setup")" && "$wine" "$(basename "$setup")" /S </dev/null) ||
        fail "$(basename "$setup") /S ended with status $?"
    [ -d "$installed" ] || fail "nothing installed in $installed"
    [ -f "$installed/Uninstall.exe" ] || fail "no Uninstall.exe in $installed"
    diff -r --exclude=Uninstall.exe --exclude=mine.txt "$expected" "$installed" >&2 ||
        fail "the installed files are not the zip's"
    [ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
    # Its target, as the link's LinkInfo holds it, in 8-bit characters (the
    # icon's path and the working folder are in UTF-16).
    grep -qxiF "$installed_windows\\vaskerel.exe" <<<"$(x86_64-w64-mingw32-strings "$shortcut")" ||
        fail "the shortcut does not lead to $installed_windows\\vaskerel.exe"
}
value() { # the data of a value of the key, as reg prints it
    sed -n "s/^    $1    REG_[A-Z_]*    //p" "$work/key"
}
install
"$wine" reg query "$key" </dev/null | tr -d '\r' >"$work/key" || fail "no key $key"
for expect in \
    "DisplayName=Vaskerel" \
    "DisplayVersion=$version" \
    "Publisher=The Vaskerel developers" \
    "DisplayIcon=$installed_windows\\vaskerel.exe,0" \
    "InstallLocation=$installed_windows" \
    "UninstallString=\"$installed_windows\\Uninstall.exe\"" \
    "QuietUninstallString=\"$installed_windows\\Uninstall.exe\" /S" \
    "NoModify=0x1" \
    "NoRepair=0x1"; do
    name="${expect%%=*}"
    [ "$(value "$name")" = "${expect#*=}" ] || fail "$name is \"$(value "$name")\", not \"${expect#*=}\""
done
# EstimatedSize: the installed files in KiB, each rounded up at most.
bytes="$(($(find "$expected" -type f -printf '%s+') 0))"
files="$(find "$expected" -type f | wc -l)"
size="$(($(value EstimatedSize)))"
((size >= bytes / 1024 && size <= bytes / 1024 + files)) ||
    fail "EstimatedSize is $size KiB for $bytes bytes in $files files"

out="$(cd "$installed" && "$wine" "$installed_windows\\vaskerel-cli.exe" --version </dev/null | tr -d '\r')" ||
    fail "the installed vaskerel-cli.exe --version failed: $out"
[ "$out" = "vaskerel-cli (vaskerel) $version" ] || fail "the installed vaskerel-cli.exe --version said: $out"

# A file of the user's own in the folder, then the same version over the
# first: an upgrade replaces the files and keeps the user's.
echo "my own notes" >"$installed/mine.txt"
install
[ -f "$installed/mine.txt" ] || fail "the upgrade removed the user's file"

# Uninstalling as Apps & features does. The uninstaller copies itself to
# %TEMP%\~nsuN.tmp\Un.exe, has Windows delete that folder and the copy at its
# next start (pending file operations, in that order) and returns at once;
# the copy removes the install and ends, and the prefix's server with it.
# Then the prefix starts again, as Windows would.
quiet="$(value QuietUninstallString)"
[[ "$quiet" =~ ^\"([^\"]+)\"\ /S$ ]] || fail "QuietUninstallString: $quiet"
"$wine" "${BASH_REMATCH[1]}" /S </dev/null || fail "$quiet ended with status $?"
"$wineserver" -w
"$wine" wineboot -r </dev/null >/dev/null 2>&1

[ -f "$installed/mine.txt" ] || fail "the uninstall removed the user's file, $installed/mine.txt"
[ "$(cd "$installed" && find . -mindepth 1)" = "./mine.txt" ] ||
    fail "left in $installed: $(cd "$installed" && find . -mindepth 1 | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
if "$wine" reg query "$key" </dev/null >/dev/null 2>&1; then fail "the key $key is still there"; fi
# Nothing else of the user's folders changed: the user's file stays, with
# the folders it needs, and the uninstaller's empty folder in TEMP (the
# pending deletion of the folder came before that of the copy in it).
"$wineserver" -w
listing >"$work/after"
removed="$(comm -23 "$work/before" "$work/after")"
[ -z "$removed" ] || fail "the uninstall removed: $removed"
allowed="f 13 ./${installed#"$users"/}/mine.txt"
folder="${installed#"$users"/}"
while [ "$folder" != . ]; do
    grep -qxF "d ./$folder" "$work/before" || allowed+=$'\n'"d ./$folder"
    folder="$(dirname "$folder")"
done
added="$(comm -13 "$work/before" "$work/after" |
    grep -vxE "d \./${temp#"$users"/}/~nsu[0-9A-F]+\.tmp" || true)"
[ "$added" = "$(sort <<<"$allowed")" ] ||
    fail "after the uninstall, new in the user's folders: $added"
echo "installer_under_wine: installed, upgraded and uninstalled $(basename "$setup")"
