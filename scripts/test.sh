#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Vaskerel with its tests and runs them all with ctest, twice: in
# build/test/ as shipped (the test preset, with the benchmark and the tools),
# and in build/sanitizers/ under AddressSanitizer and
# UndefinedBehaviorSanitizer (the sanitizers preset). Both builds treat
# every warning as an error.
# The window tests use Qt's offscreen platform, so no display is needed.
# ctest runs in a home of its own, holding a few files of the user's, which
# must stay as they were (home-guard.sh): no test touches the real home.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh" test
(cd "$root/build/test" && bash "$root/scripts/home-guard.sh" ctest --output-on-failure --timeout 600 "$@")

echo "Tests again under AddressSanitizer and UndefinedBehaviorSanitizer:"
cmake -S "$root" --preset sanitizers >/dev/null
cmake --build "$root/build/sanitizers" --parallel "$(nproc)"
# Leak detection stays on: the offscreen window tests leak nothing that
# LeakSanitizer reports, so no suppression is needed.
export ASAN_OPTIONS="detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The package test builds its own Release tree; it has nothing to add here.
(cd "$root/build/sanitizers" &&
    bash "$root/scripts/home-guard.sh" ctest --output-on-failure --timeout 900 --label-exclude package "$@")
