#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the core, vaskerel-cli and their tests (no windows, so no Qt) for
# other Debian architectures with Debian's cross compilers, and runs the
# tests under qemu-user, as a porter would. GoogleTest is built from the
# sources that libgtest-dev ships, with each cross compiler. Every warning
# is an error. Installs what is missing through apt-get.
#   bash scripts/test-ports.sh              # i386, arm64 and s390x
#   bash scripts/test-ports.sh s390x        # some of them
# Each architecture builds with its configure preset, port-<architecture>,
# into build/port-<architecture>/, and its GoogleTest beside it in
# build/port-<architecture>-gtest/ (built in build/, installed in prefix/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian architecture -> GNU triplet of its cross compiler (and toolchain
# file in cmake/toolchains/).
declare -A triplets=(
    [i386]=i686-linux-gnu
    [arm64]=aarch64-linux-gnu
    [s390x]=s390x-linux-gnu
)
architectures=("$@")
if ((${#architectures[@]} == 0)); then
    architectures=(i386 arm64 s390x)
fi

for arch in "${architectures[@]}"; do
    if [ -z "${triplets[$arch]:-}" ]; then
        echo "test-ports.sh: unknown architecture $arch (known: ${!triplets[*]})" >&2
        exit 2
    fi
done
bash "$root/scripts/install-deps.sh" ports

jobs="$(nproc)"

# Builds and tests one architecture. The tests that cannot work under an
# emulator skip themselves there, each saying why (see
# tests/programs/cli_program_linux_test.cpp); every other test must pass.
test_port() {
    local arch="$1"
    local triplet="${triplets[$arch]}"
    local toolchain="$root/cmake/toolchains/$triplet.cmake"
    local build="$root/build/port-$arch"
    local gtest="$root/build/port-$arch-gtest"
    echo "== $arch ($triplet)"

    # GoogleTest for the target, installed into a prefix of its own.
    cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest/prefix" >/dev/null
    cmake --build "$gtest/build" --parallel "$jobs" >/dev/null
    cmake --install "$gtest/build" >/dev/null

    # The preset names the toolchain file; the GoogleTest it finds is this one.
    VASKEREL_GTEST_PREFIX="$gtest/prefix" cmake -S "$root" --preset "port-$arch" >/dev/null
    cmake --build "$build" --parallel "$jobs"
    (cd "$build" && ctest --output-on-failure --timeout 900 --parallel "$jobs")
    # Why each skipped test skipped, in its own words.
    echo "Skipped on $arch:"
    awk '/: Skipped$/ { getline reason; print "  " reason }' \
        "$build/Testing/Temporary/LastTest.log" | sort -u
}

for arch in "${architectures[@]}"; do
    test_port "$arch"
done
echo "All ports pass: ${architectures[*]}"
