#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Vaskerel (the program alone: no tests, benchmark or tools; the run
# preset, into build/run/) and starts it on its menu window.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "vaskerel: no display to show its windows on (DISPLAY and WAYLAND_DISPLAY are unset); run it from a desktop session, or under Xvfb with DISPLAY set." >&2
    exit 1
fi
bash "$root/scripts/install-deps.sh" run
cmake -S "$root" --preset run >/dev/null
cmake --build "$root/build/run" --target vaskerel --parallel "$(nproc)"
exec "$root/build/run/vaskerel"
