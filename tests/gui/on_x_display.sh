#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a window test on Qt's X11 platform, on an X server of its own: Xvfb,
# with an authorisation cookie that only this run knows, and a home, runtime
# folder and caches of its own, all in one temporary folder that goes when
# the run ends. Exits with the command's status.
set -euo pipefail
own="$(mktemp -d "${TMPDIR:-/tmp}/vaskerel-x11.XXXXXX")"
xvfb=""
# shellcheck disable=SC2317 # run by the trap below
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$own"
}
trap cleanup EXIT

export HOME="$own/home" XDG_RUNTIME_DIR="$own/run" XDG_CACHE_HOME="$own/cache"
export XDG_CONFIG_HOME="$own/config" XAUTHORITY="$own/Xauthority"
export MESA_SHADER_CACHE_DIR="$own/mesa-shader-cache"
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cookie="$(mcookie)"
# The server takes every cookie of its file, whatever display it names; the
# clients look theirs up by the display, which is known once the server runs.
xauth -q -f "$XAUTHORITY" add :0 . "$cookie" 2>/dev/null

# A display number that Xvfb itself picks among the free ones and writes
# out once it accepts clients: two such runs at once never share one.
Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 1280x1024x24 -nolisten tcp \
    3>"$own/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$own/display" ] && break
    sleep 0.1
done
display="$(tr -dc 0-9 <"$own/display")"
[ -n "$display" ] || { echo "on_x_display: Xvfb did not start" >&2; exit 1; }
xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

status=0
"$@" || status=$?
exit "$status"
