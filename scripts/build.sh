#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds Vaskerel with a configure preset of CMakePresets.json
# (installing what is missing): bash scripts/build.sh PRESET [-DVAR=VALUE...]
# builds into build/PRESET/ (test, the default: build/test/). Extra
# arguments go to the configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-test}"
shift $(($# > 0))
bash "$root/scripts/install-deps.sh"
cmake -S "$root" --preset "$preset" "$@" >/dev/null
cmake --build "$root/build/$preset" --parallel "$(nproc)"
