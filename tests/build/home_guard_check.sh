#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The guard that test.sh and test-windows.sh run ctest under: a command that
# leaves the stand-in home alone passes with its own status; one that
# changes or removes a file of the user's there, or writes a new one, fails,
# and the guard names what it touched. The command sees HOME and the XDG
# folders in the stand-in, never the real home, which is gone afterwards.
#   bash home_guard_check.sh scripts/home-guard.sh
set -uo pipefail
guard="$1"
failures=0
# expect STATUS PATTERN COMMAND: the guard's status running COMMAND (bash
# -c), and a line of its standard error matching PATTERN ('' for none).
expect() {
    local status=0 err
    err="$(bash "$guard" bash -c "$3" 2>&1 >/dev/null)" || status=$?
    if [ "$status" != "$1" ]; then
        echo "FAIL: '$3': status $status, not $1; it said: $err"
        failures=$((failures + 1))
    elif [ -z "$2" ] && [ -n "$err" ]; then
        echo "FAIL: '$3': said $err"
        failures=$((failures + 1))
    elif [ -n "$2" ] && ! grep -qxE "$2" <<<"$err"; then
        echo "FAIL: '$3': no line '$2' in: $err"
        failures=$((failures + 1))
    fi
}

real="$HOME"
expect 0 '' 'cat ~/Mine/notes.txt ~/.config/editor/settings.ini >/dev/null'
expect 7 '' 'exit 7'
expect 0 '' "[ \"\$HOME\" != '$real' ] && [ \"\$XDG_CONFIG_HOME\" = \"\$HOME/.config\" ] &&
    [ \"\$XDG_CACHE_HOME\" = \"\$HOME/.cache\" ] && [ \"\$XDG_DATA_HOME\" = \"\$HOME/.local/share\" ] &&
    [ \"\$XDG_STATE_HOME\" = \"\$HOME/.local/state\" ] && [ -d \"\$XDG_RUNTIME_DIR\" ] &&
    [ \"\${XDG_RUNTIME_DIR#\"\$HOME\"}\" = \"\$XDG_RUNTIME_DIR\" ]"
expect 1 '  changed: ~/Mine/notes.txt' 'echo more >>~/Mine/notes.txt'
# A byte changed, the size kept.
expect 1 '  changed: ~/Desktop/todo.txt' 'printf "buy mild\n" >~/Desktop/todo.txt'
expect 1 '  removed: ~/Documents/Mine/notes.txt' 'rm -rf ~/Documents/Mine'
expect 1 '  removed: ~/Mine' 'rm -rf ~/Mine'
expect 1 '  new: ~/.cache/fontconfig/cache-1' 'mkdir ~/.cache/fontconfig; : >~/.cache/fontconfig/cache-1'
expect 1 '  new: ~/Documents/Mine/README.txt' ': >~/Documents/Mine/README.txt'
# A failing command keeps its status, and the guard still names what it did.
expect 3 '  removed: ~/.local/state/shell/history' 'rm ~/.local/state/shell/history; exit 3'
# The stand-in is removed when the guard ends.
left="$(bash "$guard" bash -c 'echo "$HOME"')"
if [ -z "$left" ] || [ -e "$left" ]; then
    echo "FAIL: the stand-in home '$left' is still there"
    failures=$((failures + 1))
fi
[ "$failures" = 0 ] && echo "home_guard: every case as expected"
exit $((failures > 0))
