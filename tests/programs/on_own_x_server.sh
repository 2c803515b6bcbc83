#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command (a Windows program under Wine, with its arguments) on an X
# server of its own (Xvfb), for the tests that need Qt's windows platform to
# show real windows: Wine without a display creates none. Exits with the
# command's status.
set -euo pipefail
xvfb=""
work="$(mktemp -d)"
numbered="$work/display"
# shellcheck disable=SC2317 # run by the trap below
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Mesa's shader cache, which the server's GLX and the programs' OpenGL would
# otherwise keep in the home's .cache, in this run's own folder; and no
# ~/.Xauthority read by the clients: the server asks for no cookie.
export MESA_SHADER_CACHE_DIR="$work/mesa-shader-cache" XAUTHORITY="$work/no-xauthority"

# A display number that Xvfb itself picks among the free ones and writes
# out once it accepts clients: two such runs at once never share one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numbered" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$numbered" ] && break
    sleep 0.1
done
display="$(tr -dc 0-9 <"$numbered")"
[ -n "$display" ] || { echo "on_own_x_server: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

# Wine's desktop process keeps the display it was started on for as long as
# it lives, a second or two after its last program has ended: one started
# for a program run without a display would take this command's windows
# nowhere, so it is let end first. Only the desktop of this Wine prefix
# counts.
desktop_lives() {
    local pid
    for pid in $(pgrep -f 'explorer\.exe /desktop'); do
        [[ "$(ps -o stat= -p "$pid" 2>/dev/null)" == [^Z]* ]] || continue
        [ "$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | sed -n 's/^WINEPREFIX=//p')" = \
            "${WINEPREFIX:-}" ] && return 0
    done
    return 1
}
for _ in $(seq 300); do
    desktop_lives || break
    sleep 0.1
done
if desktop_lives; then
    echo "on_own_x_server: Wine's desktop of an earlier program still runs after 30 seconds" >&2
    exit 1
fi

status=0
"$@" || status=$?
exit "$status"
