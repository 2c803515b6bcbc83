#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two habits of the tree, checked: every tracked C++ file is formatted as
# .clang-format says (clang-format --dry-run --Werror), and the whole tree,
# tests, benchmark and tools included, compiles with clang as well as with
# GCC, every warning an error, in build/clang/ (the clang preset). Installs
# what is missing (install-deps.sh clang).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" clang

cd "$root"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

cmake -S "$root" --preset clang >/dev/null
cmake --build "$root/build/clang" --parallel "$(nproc)"
echo "The tree compiles with clang, warnings as errors."
