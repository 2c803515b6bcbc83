#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Three habits of the tree, checked: every tracked C++ file is formatted as
# .clang-format says (clang-format --dry-run --Werror), every tracked shell
# script passes shellcheck (the *.sh and *.bash files, and those whose first
# line starts sh or bash, such as .ci/run; an exception is a
# "# shellcheck disable=" with its reason where it stands), and the whole tree,
# tests, benchmark and tools included, compiles with clang as well as with
# GCC, every warning an error, in build/clang/ (the clang preset). Then
# each fuzz target of fuzz/ runs under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer for FUZZ_SECONDS (20 by default) from its
# corpus, built in build/fuzz/ (the fuzz preset); what it finds is kept in
# build/fuzz/findings/. Installs what is missing (install-deps.sh clang).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" clang

cd "$root"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

mapfile -t scripts < <(git ls-files | while read -r file; do
    case "$file" in
    *.sh | *.bash) echo "$file" ;;
    *) if [ -f "$file" ] && head -n 1 "$file" |
        grep -qE '^#! ?(/usr)?/bin/(env +)?(ba)?sh([[:space:]]|$)'; then
        echo "$file"
    fi ;;
    esac
done)
echo "shellcheck: ${#scripts[@]} scripts"
shellcheck "${scripts[@]}"

cmake -S "$root" --preset clang >/dev/null
cmake --build "$root/build/clang" --parallel "$(nproc)"
echo "The tree compiles with clang, warnings as errors."

cmake -S "$root" --preset fuzz >/dev/null
cmake --build "$root/build/fuzz" --parallel "$(nproc)"
seconds="${FUZZ_SECONDS:-20}"
findings="$root/build/fuzz/findings"
mkdir -p "$findings"
export ASAN_OPTIONS="detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for corpus in "$root"/fuzz/corpus/*/; do
    target="$(basename "$corpus")"
    # New inputs go to a folder of the build; the corpus in the tree is
    # only read.
    work="$root/build/fuzz/corpus/$target"
    mkdir -p "$work"
    echo "libFuzzer: $target for ${seconds}s"
    "$root/build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
        "$work" "$corpus" 2>"$root/build/fuzz/$target.log" ||
        { tail -n 40 "$root/build/fuzz/$target.log"; exit 1; }
    grep -E "^stat::number_of_executed_units" "$root/build/fuzz/$target.log" || true
done
echo "Every fuzz target held for ${seconds}s under libFuzzer."
