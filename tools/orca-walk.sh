#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Walks both tool windows with the keyboard alone while the Orca screen
# reader listens, and prints what Orca would have said, step by step.
#
#   bash tools/orca-walk.sh [PROGRAM] [LOG]
#
# PROGRAM defaults to build/run/vaskerel (scripts/run.sh's); LOG (Orca's full debug log) to
# orca-walk.log in the current folder. Needs orca, at-spi2-core, dbus-x11,
# xvfb, openbox and xdotool (apt-get install them); not part of the tests.
# Everything runs on a private X display and a private session bus, with
# Orca's speech output off: its debug log records each utterance as
# "SPEECH OUTPUT". Every process it starts, it ends by its id.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${1:-$root/build/run/vaskerel}"
log="$(realpath -m "${2:-orca-walk.log}")"
display=":${ORCA_WALK_DISPLAY:-93}"
work="$(mktemp -d)"
pids=()

cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid="${pids[i]}"
        kill "$pid" 2>/dev/null || true
    done
    sleep 0.5
    rm -rf "$work"
}
trap cleanup EXIT

start() { # start NAME COMMAND...: runs it in the background, logging to work/NAME
    local name="$1"
    shift
    "$@" >"$work/$name.log" 2>&1 &
    pids+=($!)
}

marks="$work/marks"
mark() { echo "$(date +%H:%M:%S.%N | cut -c1-15) - STEP: $*" >>"$marks"; }
key() { # key DELAY KEYS...: presses the keys one after another, then waits
    local wait="$1"
    shift
    DISPLAY="$display" xdotool key --delay 150 "$@"
    sleep "$wait"
}
type_text() {
    DISPLAY="$display" xdotool type --delay 120 "$1"
    sleep 1
}

start xvfb Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp
sleep 1
export DISPLAY="$display"
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
start bus /usr/libexec/at-spi-bus-launcher --launch-immediately
sleep 1
start openbox openbox
sleep 1
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null || true
rm -f "$log"
start orca orca --disable speech --debug-file="$log"
sleep 5

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb
start vaskerel "$program"
sleep 4

# Orca takes the keypad's Enter for its own "where am I", so the walk
# presses Return; the window tests press both.
mark "Begin: Space on Ostrevan 2.0"
key 3 space

mark "Generate: Shift+Tab three times to the count box, type 12"
key 1 shift+Tab shift+Tab shift+Tab
type_text 12
mark "Generate: Tab three times to Generate Password, Return"
key 1.5 Tab Tab Tab
key 3 Return
mark "Generate: Tab twice to Clear Text (past the output box), Space"
key 1.5 Tab Tab
key 3 space
mark "Generate: Space again"
key 3 space
mark "Generate: Tab three times to Copy generated password, Return"
key 1.5 Tab Tab Tab
key 3 Return
mark "Generate: Tab five times to the count box, type 9999"
key 1.5 Tab Tab Tab Tab Tab
type_text 9999
mark "Generate: Tab three times to Generate Password, Space"
key 1.5 Tab Tab Tab
key 8 space
mark "Generate: Shift+Tab four times to Tresmolin 2.0, Return"
key 1.5 shift+Tab shift+Tab shift+Tab shift+Tab
key 4 Return

mark "Secure: type abc, Alt+S"
type_text abc
key 4 alt+s
mark "Secure: Tab five times to Copy suggestion, Space"
key 1.5 Tab Tab Tab Tab Tab
key 3 space
mark "Secure: Shift+Tab seven times to the side options"
key 2 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
mark "Secure: Up, Up, Up, Down, Right, Left"
key 1.5 Up
key 1.5 Up
key 1.5 Up
key 1.5 Down
key 1.5 Right
key 1.5 Left
mark "Secure: Tab eight times to Clear all text, Return"
key 1.5 Tab Tab Tab Tab Tab Tab Tab Tab
key 3 Return
mark "Secure: Space again"
key 3 space
mark "Secure: Orca's read status bar (Insert+keypad Enter, twice)"
DISPLAY="$display" xdotool key --delay 60 Insert+KP_Enter Insert+KP_Enter
sleep 3
mark "Secure: Alt+E"
key 2 alt+e

# The utterances and the steps, in the order of their times.
grep -h "SPEECH OUTPUT" "$log" | cat - "$marks" | sort | sed -e "s/{'established': False}//" \
    -e 's/^\([0-9:.]*\)[0-9]* - SPEECH OUTPUT: /\1   says /' -e 's/ - STEP: /   ** /'
