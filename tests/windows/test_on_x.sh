#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a test program under Wine on Qt's windows platform, on an X server of
# its own (Xvfb), and ends with the program's status.
# Arguments: the emulator (Wine), the program, then the program's arguments.
set -euo pipefail
wine="$1"
shift
fail() {
    echo "test_on_x: $*" >&2
    exit 1
}

xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    wait 2>/dev/null || true
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
start_x_server
wait_for_earlier_desktop

status=0
"$wine" "$@" || status=$?
exit "$status"
