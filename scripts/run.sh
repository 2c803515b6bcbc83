#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Vaskerel (the program alone: no tests, benchmark or tools) and starts
# it on its menu window.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "vaskerel: no display to show its windows on (DISPLAY and WAYLAND_DISPLAY are unset); run it from a desktop session, or under Xvfb with DISPLAY set." >&2
    exit 1
fi
bash "$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVASKEREL_BUILD_TESTS=OFF \
    -DVASKEREL_BUILD_BENCH=OFF -DVASKEREL_BUILD_TOOLS=OFF >/dev/null
cmake --build "$root/build" --target vaskerel --parallel "$(nproc)"
exec "$root/build/vaskerel"
