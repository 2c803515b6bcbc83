#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer as a user without administrator rights runs it, in a
# Wine prefix of its own whose user's folders (Documents and the others) are
# its own folders, with a home of its own that stays empty, silently (/S)
# and with no display:
#  - it refuses a folder that holds a user's files and no installation of
#    the suite (README.txt and LICENSE.txt of the user's; a README.txt and
#    an Uninstall.exe that is not the suite's): status 3, nothing written,
#    the user's files byte for byte as they were; and where an uninstaller
#    of the suite fails (a copy of the installer taken for one): status 5;
#  - over an earlier version, which has a file that this one has not, while
#    vaskerel-cli.exe or vaskerel.exe of that folder runs: status 4, nothing
#    changed;
#  - once the suite has ended, it upgrades that version with the earlier
#    version's own uninstaller: the folder holds this version's files, as
#    the suite's zip has them, and a file of the user's own, nothing else;
#    with a Start-menu entry and an entry in Apps & features; the installed
#    vaskerel-cli.exe runs; the same version again over the first succeeds;
#  - the uninstaller, run as Apps & features runs it (its
#    QuietUninstallString), removes every installed file, the shortcut and
#    the entry, and nothing else: a file of the user's own stays, with its
#    folder, which a new install then refuses, and accepts once it is empty.
# The earlier version is made here, from the zip's folder and an extra file,
# by the script that makes the installer. Arguments: Wine (wine64; its
# wineserver64 beside it), the installer
# (vaskerel-VERSION-windows-x86_64-setup.exe) and the suite's zip.
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
wine="$1"
setup="$(realpath "$2")"
zip="$(realpath "$3")"
wineserver="$(dirname "$wine")/wineserver64"
version="$(basename "$setup" | sed -n 's/^vaskerel-\(.*\)-windows-x86_64-setup\.exe$/\1/p')"
earlier_version=0.9.0
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vaskerel'
fail() {
    echo "installer_under_wine: $*" >&2
    exit 1
}
[ -n "$version" ] || fail "not an installer's name: $setup"

work="$(realpath "$(mktemp -d)")"
export WINEPREFIX="$work/prefix"
# A home of its own for Wine, whose new prefix links the user's Documents,
# Desktop and others to the home; those links become folders of the prefix
# below, so that the user's folders of this test are the prefix's alone.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_STATE_HOME="$work/home/.local/state"
running=""
cleanup() {
    if [ -n "$running" ]; then kill "$running" 2>/dev/null || true; fi
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Silent: no display, no output of Wine's; no menu entries on the host for
# the Start-menu shortcut, no offer to download Mono or Gecko.
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir "$WINEPREFIX" "$HOME"
"$wine" wineboot -i </dev/null >/dev/null 2>&1
"$wineserver" -w
for link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$link" ]; then
        rm "$link"
        mkdir "$link"
    fi
done

# The user's folders, as Windows names them and as Linux finds them.
mapfile -t windows < <("$wine" cmd /c 'echo %LOCALAPPDATA%& echo %APPDATA%& echo %TEMP%& echo %USERPROFILE%' </dev/null | tr -d '\r')
mapfile -t unix < <("$wine" winepath -u "${windows[@]}" </dev/null | tr -d '\r' | xargs -d '\n' realpath -m)
[ "${#unix[@]}" = 4 ] || fail "the user's folders: ${windows[*]} -> ${unix[*]}"
installed_windows="${windows[0]}\\Programs\\Vaskerel"
installed="${unix[0]}/Programs/Vaskerel"
shortcut="${unix[1]}/Microsoft/Windows/Start Menu/Programs/Vaskerel.lnk"
temp="${unix[2]}"
mine_windows="${windows[3]}\\Documents\\Mine"
mine="${unix[3]}/Documents/Mine"
users="$WINEPREFIX/drive_c/users"
[[ "$mine" == "$users"/* ]] || fail "the user's Documents\\Mine is $mine, outside the prefix"
listing() { (cd "$users" && find . \( -type f -printf 'f %s %p\n' \) -o \( ! -type f -printf '%y %p\n' \) | sort); }
# Every file of a folder, by its bytes.
contents() { (cd "$1" && find . -type f -exec sha256sum {} + | sort -k 2); }

# What the zip holds is what the installer must install, byte for byte.
mkdir "$work/zip"
(cd "$work/zip" && unzip -q "$zip")
expected="$(echo "$work"/zip/*/)"

# Runs an installer silently, with any further arguments; its status in
# `status`.
run_setup() {
    local exe="$1"
    shift
    status=0
    (cd "$(dirname "$exe")" && "$wine" "$(basename "$exe")" /S "$@" </dev/null) || status=$?
}
# The installer's refusal: its status, and no shortcut or entry in Apps &
# features made or changed: those of the version installed, if one is.
refused() { # the status expected, what was refused, the version installed
    [ "$status" = "$1" ] || fail "$2: $(basename "$setup") /S ended with status $status, not $1"
    if [ -z "${3:-}" ]; then
        [ ! -e "$shortcut" ] || fail "$2: a Start-menu shortcut was made"
        if "$wine" reg query "$key" </dev/null >/dev/null 2>&1; then
            fail "$2: an entry in Apps & features was made"
        fi
    else
        [ -f "$shortcut" ] || fail "$2: the Start-menu shortcut is gone"
        [ "$(value_now DisplayVersion)" = "$3" ] ||
            fail "$2: the entry in Apps & features is of version \"$(value_now DisplayVersion)\", not $3"
    fi
}
value_now() { # a value of the key, as reg prints it now
    "$wine" reg query "$key" /v "$1" </dev/null | tr -d '\r' | sed -n "s/^    $1    REG_[A-Z_]*    //p"
}

# Folders of the user's that the installer refuses, silently: status 3, and
# the folder as it was, file for file. An Uninstall.exe does not make a
# folder an installation of the suite: vaskerel-cli.exe, say, under that name.
for files in "README.txt LICENSE.txt" "README.txt Uninstall.exe"; do
    rm -rf "$mine"
    mkdir -p "$mine"
    for file in $files; do
        case "$file" in
        *.txt) printf 'My own %s, which no installer may touch.\r\n' "$file" >"$mine/$file" ;;
        Uninstall.exe) cp "$expected/vaskerel-cli.exe" "$mine/$file" ;;
        esac
    done
    contents "$mine" >"$work/mine"
    run_setup "$setup" "/D=$mine_windows"
    refused 3 "a folder holding $files of the user's"
    contents "$mine" | cmp -s - "$work/mine" ||
        fail "a folder holding $files of the user's: now $(contents "$mine" | tr '\n' ' ')"
    [ ! -e "$installed" ] || fail "a folder holding $files of the user's: $installed made instead"
done
# A copy of the installer in a folder, under the uninstaller's name, has the
# uninstaller's version resource: taken for an installation, which its
# "uninstaller" fails to remove, status 5, nothing else done.
cp "$setup" "$mine/Uninstall.exe"
contents "$mine" >"$work/mine"
run_setup "$setup" "/D=$mine_windows"
refused 5 "a folder holding a copy of the installer as Uninstall.exe"
contents "$mine" | cmp -s - "$work/mine" ||
    fail "a folder holding a copy of the installer as Uninstall.exe: now $(contents "$mine" | tr '\n' ' ')"
listing >"$work/before"

# An earlier version, made from the zip's folder, with a file that this
# version does not have and a README of its own; installed into a folder
# that does not exist yet.
earlier="$work/earlier/vaskerel-$earlier_version-windows-x86_64"
mkdir -p "$work/earlier"
cp -a "$expected" "$earlier"
printf 'A licence only the earlier version has.\r\n' >"$earlier/licenses/Earlier-only.txt"
printf 'Vaskerel %s\r\n' "$earlier_version" >"$earlier/README.txt"
earlier_setup="$work/earlier/vaskerel-$earlier_version-windows-x86_64-setup.exe"
bash "$root/scripts/windows-installer.sh" "$earlier" "$earlier_version" "$earlier_setup"
run_setup "$earlier_setup"
[ "$status" = 0 ] || fail "the earlier version's installer ended with status $status"
diff -r --exclude=Uninstall.exe "$earlier" "$installed" >&2 ||
    fail "the earlier version's files are not those it was made of"

# While a program of the suite in that folder runs, nothing changes:
# vaskerel-cli.exe waits for a password, and vaskerel.exe, with no display,
# for ever on its start.
fifo="$work/input"
mkfifo "$fifo"
for command in "vaskerel-cli.exe secure" "vaskerel.exe"; do
    program="${command%% *}"
    exec 3<>"$fifo"
    # shellcheck disable=SC2086 # the command's words
    "$wine" "$installed_windows\\"$command <"$fifo" >/dev/null 2>&1 &
    running=$!
    for _ in $(seq 100); do
        [[ "$(ps -o args= -p "$running" 2>/dev/null)" == *"$program"* ]] && break
        sleep 0.1
    done
    sleep 1
    ps -o args= -p "$running" | grep -qF "$program" || fail "$program did not start"
    contents "$installed" >"$work/running"
    run_setup "$setup"
    refused 4 "$program running" "$earlier_version"
    contents "$installed" | cmp -s - "$work/running" ||
        fail "$program running: the installed files changed: $(contents "$installed" | diff "$work/running" - | tr '\n' ' ')"
    kill "$running"
    wait "$running" 2>/dev/null || true
    running=""
    exec 3>&-
done

install() {
    run_setup "$setup"
    [ "$status" = 0 ] || fail "$(basename "$setup") /S ended with status $status"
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
value() { # the data of a value of the key, as reg printed it
    sed -n "s/^    $1    REG_[A-Z_]*    //p" "$work/key"
}

# The upgrade, with a file of the user's own in the folder: the earlier
# version's files are gone, its extra one too; the user's stays.
echo "my own notes" >"$installed/mine.txt"
install
[ -f "$installed/mine.txt" ] || fail "the upgrade removed the user's file"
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
sizes="$(find "$expected" -type f -printf '%s+')"
bytes="$((${sizes}0))"
files="$(find "$expected" -type f | wc -l)"
size="$(($(value EstimatedSize)))"
((size >= bytes / 1024 && size <= bytes / 1024 + files)) ||
    fail "EstimatedSize is $size KiB for $bytes bytes in $files files"

out="$(cd "$installed" && "$wine" "$installed_windows\\vaskerel-cli.exe" --version </dev/null | tr -d '\r')" ||
    fail "the installed vaskerel-cli.exe --version failed: $out"
[ "$out" = "vaskerel-cli (vaskerel) $version" ] || fail "the installed vaskerel-cli.exe --version said: $out"

# The same version over itself.
install
[ -f "$installed/mine.txt" ] || fail "installing the same version again removed the user's file"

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
# Nothing else of the user's folders changed since before the earlier
# version was installed: the user's file stays, with the folders it needs,
# and the uninstaller's empty folder in TEMP (the pending deletion of the
# folder came before that of the copy in it).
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

# The folder that the user's file kept is the user's now: refused; once
# empty, it takes a new install.
run_setup "$setup"
refused 3 "the folder the uninstall left with the user's file in it"
[ "$(cd "$installed" && find . -mindepth 1)" = "./mine.txt" ] ||
    fail "the folder the uninstall left: now $(cd "$installed" && find . -mindepth 1 | tr '\n' ' ')"
rm "$installed/mine.txt"
install
# Wine wrote nothing into the home it was given: no menu entry, no file type,
# no file of the user's folders.
left="$(cd "$HOME" && find . -mindepth 1)"
[ -z "$left" ] || fail "written into the home: $(tr '\n' ' ' <<<"$left")"
echo "installer_under_wine: refused the user's folders and a running suite, upgraded, installed" \
    "again, uninstalled and installed into an empty folder with $(basename "$setup")"
