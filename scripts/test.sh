#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Vaskerel with its tests and runs them all with ctest, twice: in
# build/ as shipped, and in build-asan/ under AddressSanitizer and
# UndefinedBehaviorSanitizer. Both builds treat every warning as an error.
# The window tests use Qt's offscreen platform, so no display is needed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh" -DVASKEREL_BUILD_TESTS=ON -DVASKEREL_BUILD_BENCH=ON -DVASKEREL_BUILD_TOOLS=ON \
    -DVASKEREL_WARNINGS_AS_ERRORS=ON
(cd "$root/build" && ctest --output-on-failure --timeout 600 "$@")

echo "Tests again under AddressSanitizer and UndefinedBehaviorSanitizer:"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVASKEREL_BUILD_TESTS=ON -DVASKEREL_BUILD_BENCH=OFF -DVASKEREL_BUILD_TOOLS=OFF \
    -DVASKEREL_WARNINGS_AS_ERRORS=ON -DVASKEREL_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" --parallel "$(nproc)"
# Leak detection stays on: the offscreen window tests leak nothing that
# LeakSanitizer reports, so no suppression is needed.
export ASAN_OPTIONS="detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The package test builds its own Release tree; it has nothing to add here.
(cd "$root/build-asan" && ctest --output-on-failure --timeout 900 --label-exclude package "$@")
