#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Vaskerel with its tests and runs them all with ctest. The window
# tests use Qt's offscreen platform, so no display is needed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh" -DVASKEREL_BUILD_TESTS=ON -DVASKEREL_BUILD_BENCH=ON -DVASKEREL_BUILD_TOOLS=ON
cd "$root/build"
ctest --output-on-failure --timeout 600 "$@"
