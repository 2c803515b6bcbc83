#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows download: vaskerel-cli-VERSION-windows-x86_64.zip, written to
# the folder given (default build-windows/release), holding one folder of the
# same name with the statically linked vaskerel-cli.exe, LICENSE.txt and
# README.txt. Two runs on one commit give the same bytes, in any folder: the
# executable has no timestamp and no build path in it, and the zip's entries
# are sorted, stamped with the commit's time and carry no extra fields.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build-windows/release}" && cd "${1:-$root/build-windows/release}" && pwd)"
source "$root/scripts/windows-env.sh" "$root/build-windows"
umask 022
export TZ=UTC LC_ALL=C
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}"

version="$(sed -n 's/^project(Vaskerel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
name="vaskerel-cli-$version-windows-x86_64"

cmake -S "$root" -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DVASKEREL_GUI=OFF -DVASKEREL_BUILD_TESTS=OFF -DVASKEREL_DEBIAN_BUILDFLAGS=OFF \
    -DVASKEREL_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$out/build" --target vaskerel-cli --parallel "$(nproc)" >/dev/null

stage="$out/stage"
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/$name"
x86_64-w64-mingw32-strip -o "$stage/$name/vaskerel-cli.exe" "$out/build/cli/vaskerel-cli.exe"
cp "$root/LICENSE" "$stage/$name/LICENSE.txt"
sed "s/@VERSION@/$version/g" "$root/packaging/windows/README.txt" >"$stage/$name/README.txt"

# MinGW's runtime DLLs must not be needed: the system's alone.
imports="$(x86_64-w64-mingw32-objdump -p "$stage/$name/vaskerel-cli.exe" | sed -n 's/^\s*DLL Name: //p')"
if grep -qiE 'libstdc|libgcc|libwinpthread|libssp' <<<"$imports"; then
    echo "vaskerel-cli.exe needs MinGW DLLs: $imports" >&2
    exit 1
fi

chmod 755 "$stage/$name" "$stage/$name/vaskerel-cli.exe"
chmod 644 "$stage/$name/LICENSE.txt" "$stage/$name/README.txt"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$stage" && find "$name" -type f | sort | zip -q -X -D -9 "$out/$name.zip" -@)
echo "$out/$name.zip"
