#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command (a test run: test.sh and test-windows.sh run ctest through
# it) in a home of its own that holds a few files of "the user's", and fails
# when the command changed or removed any of them, or wrote anything else
# there: no test reads or writes the home of the person running it, so a
# test that does finds this stand-in, and the run names what it touched.
#   bash scripts/home-guard.sh COMMAND [ARGUMENT...]
# HOME and the XDG base folders (XDG_CONFIG_HOME, XDG_CACHE_HOME,
# XDG_DATA_HOME, XDG_STATE_HOME) point into the stand-in home, and
# XDG_RUNTIME_DIR at an empty folder of its own beside it; all of it is in a
# temporary folder, removed at the end. The status is the command's, or 1
# when the command succeeded and the home did not stay as it was.
set -euo pipefail
[ "$#" -gt 0 ] || {
    echo "usage: home-guard.sh COMMAND [ARGUMENT...]" >&2
    exit 2
}
guard="$(mktemp -d "${TMPDIR:-/tmp}/vaskerel-home.XXXXXX")"
trap 'chmod -R u+rwX "$guard" 2>/dev/null || true; rm -rf "$guard"' EXIT
home="$guard/home"

# The user's files: a folder of their own in the home and in Documents,
# settings, data, a cache and history, as a developer's home has them.
mkdir -p "$home"/{Mine,Documents/Mine,Desktop,.config/editor,.local/share/notes,.local/state/shell,.cache/browser}
printf 'My own notes, which no test may touch.\n' >"$home/Mine/notes.txt"
printf 'README of my own\r\n' >"$home/Mine/README.txt"
printf 'A letter.\n' >"$home/Documents/letter.txt"
printf 'Mine, in Documents.\n' >"$home/Documents/Mine/notes.txt"
printf 'buy milk\n' >"$home/Desktop/todo.txt"
printf '[editor]\ntheme=dark\n' >"$home/.config/editor/settings.ini"
printf 'one\ntwo\n' >"$home/.local/share/notes/list.txt"
printf 'ls\n' >"$home/.local/state/shell/history"
printf '<html></html>\n' >"$home/.cache/browser/page.html"
mkdir -m 700 "$guard/runtime"

# Every entry of the home, one a line: its path, a tab, and its kind, with a
# file's SHA-256 or a link's target.
snapshot() {
    (
        cd "$home"
        find . -mindepth 1 ! -type f -printf '%p\t%y %l\n'
        find . -mindepth 1 -type f -exec sha256sum {} + | sed 's/^\\\{0,1\}\([0-9a-f]*\)  \(.*\)$/\2\tf \1/'
    ) | LC_ALL=C sort
}
snapshot >"$guard/before"

status=0
env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" \
    XDG_RUNTIME_DIR="$guard/runtime" "$@" || status=$?

snapshot >"$guard/after"
cut -f1 "$guard/before" >"$guard/before-paths"
cut -f1 "$guard/after" >"$guard/after-paths"
changed="$(LC_ALL=C comm -23 "$guard/before" "$guard/after" | cut -f1 |
    LC_ALL=C comm -12 - "$guard/after-paths")"
removed="$(LC_ALL=C comm -23 "$guard/before-paths" "$guard/after-paths")"
added="$(LC_ALL=C comm -13 "$guard/before-paths" "$guard/after-paths")"
if [ -n "$changed$removed$added" ]; then
    # shellcheck disable=SC2001 # sed marks each line, one path a line
    {
        echo "home-guard: the run touched the home it was given (HOME=$home):"
        [ -z "$changed" ] || sed 's/^\./  changed: ~/' <<<"$changed"
        [ -z "$removed" ] || sed 's/^\./  removed: ~/' <<<"$removed"
        [ -z "$added" ] || sed 's/^\./  new: ~/' <<<"$added"
    } >&2
    [ "$status" != 0 ] || status=1
fi
exit "$status"
