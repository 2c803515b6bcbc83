# SPDX-License-Identifier: MIT
# Sourced by the tests that run a Windows program under Wine on an X server
# of their own. Sets `xvfb` (the server's process, for the caller to end) and
# DISPLAY; `fail` is the caller's.

# An X server of its own, on a display number that Xvfb itself picks among
# the free ones and writes out once it accepts clients: two of these tests
# at once never share a display.
start_x_server() {
    local numbered display
    numbered="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numbered" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$numbered" ] && break
        sleep 0.1
    done
    display="$(tr -dc 0-9 <"$numbered")"
    rm -f "$numbered"
    [ -n "$display" ] || fail "Xvfb did not start"
    export DISPLAY=":$display"
}

# Wine's desktop process keeps the display it was started on for as long as
# it lives, a second or two after its last program has ended: one started
# for a program run without a display (vaskerel.exe --version, say) would
# take the windows of the next program nowhere. So that one is let end.
# Only the desktop of this Wine prefix counts (it has the prefix, or none,
# in its environment, as the program that started it had).
desktop_lives() {
    local pid
    for pid in $(pgrep -f 'explorer\.exe /desktop'); do
        [[ "$(ps -o stat= -p "$pid" 2>/dev/null)" == [^Z]* ]] || continue
        [ "$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | sed -n 's/^WINEPREFIX=//p')" = \
            "${WINEPREFIX:-}" ] && return 0
    done
    return 1
}
wait_for_earlier_desktop() {
    for _ in $(seq 300); do
        desktop_lives || return 0
        sleep 0.1
    done
    fail "Wine's desktop of an earlier program still runs after 30 seconds"
}
