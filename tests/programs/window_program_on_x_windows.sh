#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# vaskerel.exe as a person uses it, under Wine on a real X server (Xvfb) of
# its own, which on_own_x_server.sh starts for it: the menu window
# "Vaskerel 1.0" is found by its title, "Ostrevan 2.0" opens the generator,
# a count of 12 is typed and "Generate Password" pressed, "Copy" puts the
# password on the clipboard, where it is read back through X, and "Exit"
# ends the suite with status 0. Everything is done with the keyboard, as the
# windows' tab order and access keys have it.
# Arguments: the emulator (Wine), then the program.
set -euo pipefail
wine="$1"
program="$2"
fail() {
    echo "window_program_on_x: $*" >&2
    if [ -s "${log:-}" ]; then
        echo "window_program_on_x: what the suite and Wine wrote:" >&2
        tail -n 40 "$log" >&2
    fi
    echo "window_program_on_x: Wine's processes:" >&2
    # shellcheck disable=SC2009 # pgrep prints no state or age
    ps -eo pid=,stat=,etime=,args= | grep -iE 'wine|\.exe' | grep -v grep >&2 || true
    exit 1
}

[ -n "${DISPLAY:-}" ] || fail "no X server: run this through on_own_x_server.sh"
app=""
log="$(mktemp)"
cleanup() {
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -f "$log"
}
trap cleanup EXIT

# Wine hands no QT_ variable on; the program runs on Qt's windows platform.
"$wine" "$program" >"$log" 2>&1 &
app=$!

# `found` becomes the window whose title is exactly the argument, once it is
# shown; should the suite end first, its status is the message.
found=""
window() {
    local status=0 end=$((SECONDS + 90))
    found=""
    while [ "$SECONDS" -lt "$end" ]; do
        found="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)" || true
        [ -n "$found" ] && break
        if ! kill -0 "$app" 2>/dev/null; then
            wait "$app" || status=$?
            app=""
            fail "the suite ended with status $status before the window \"$1\" appeared"
        fi
        sleep 0.1
    done
    [ -n "$found" ] || fail "no window \"$1\" appeared in 90 seconds"
}
keys() {
    xdotool windowfocus --sync "$1"
    shift
    xdotool key --delay 80 "$@"
    sleep 0.5
}

window 'Vaskerel 1.0'
menu="$found"
# The focus starts on "Ostrevan 2.0".
keys "$menu" space
window 'Ostrevan 2.0'
generate="$found"
# From "Generate Password", where the focus starts, six steps reach the count
# box: the output box, "Copy" of the count, "Exit", "About", "Tresmolin 2.0"
# (the output's "Clear Text" and "Copy" are disabled while it is empty).
keys "$generate" Tab Tab Tab Tab Tab Tab ctrl+a 1 2 alt+g
keys "$generate" alt+c
password="$(timeout 10 xclip -selection clipboard -o 2>/dev/null)" || fail "nothing on the clipboard"
[ "${#password}" -eq 12 ] || fail "the clipboard holds ${#password} characters, not 12"
[[ "$password" != *[[:space:]]* ]] || fail "the password holds a space"

keys "$generate" alt+e
status=0
for _ in $(seq 300); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the suite still runs after Exit"
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || fail "the suite ended with status $status"
echo "window_program_on_x: the menu, a 12-character password generated and copied, Exit with status 0"
