#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows downloads, written to the folder given (default
# build/windows-downloads/), built there in build/ (the windows-release
# preset, in a folder of the caller's choosing, so that two builds in two
# folders can be compared):
#  - vaskerel-VERSION-windows-x86_64.zip: the suite, vaskerel.exe, with
#    vaskerel-cli.exe, LICENSE.txt, README.txt, NOTICES.txt and the licences
#    and Qt build recipe that the linked code requires;
#  - vaskerel-cli-VERSION-windows-x86_64.zip: vaskerel-cli.exe alone, with
#    LICENSE.txt and README.txt.
# Each holds one folder of its own name, the build's install component of
# that zip. Both executables are statically linked against the static Qt of
# build-qt-windows.sh and import Windows' own DLLs alone. Two runs on one
# commit give the same bytes, in any folder: the executables hold no build
# path, and the only time in them is the commit's, which strip writes into
# their headers (SOURCE_DATE_EPOCH); the zips' entries are sorted, stamped
# with the commit's time and carry no extra fields. A SHA-256 file is
# written beside each zip.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build/windows-downloads}" && cd "${1:-$root/build/windows-downloads}" && pwd)"
source "$root/scripts/windows-env.sh"
umask 022
export TZ=UTC LC_ALL=C
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}"

version="$(sed -n 's/^project(Vaskerel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
suite="vaskerel-$version-windows-x86_64"
cli="vaskerel-cli-$version-windows-x86_64"

cmake -S "$root" --preset windows-release -B "$out/build" >/dev/null
cmake --build "$out/build" --target vaskerel vaskerel-cli --parallel "$(nproc)" >/dev/null

# Each zip's folder is an install component's (packaging/windows/install.cmake),
# staged with stripped executables. tests/build/windows_release_check.cmake
# checks what they hold and what the executables import.
stage="$out/stage"
rm -rf "$stage" "$out/$suite.zip" "$out/$cli.zip"
cmake --install "$out/build" --strip --component suite --prefix "$stage/$suite" >/dev/null
cmake --install "$out/build" --strip --component cli --prefix "$stage/$cli" >/dev/null

find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage"/*/*.exe
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
for folder in "$suite" "$cli"; do
    (cd "$stage" && find "$folder" -type f | sort | zip -q -X -D -9 "$out/$folder.zip" -@)
    (cd "$out" && sha256sum "$folder.zip" >"$folder.zip.sha256")
    echo "$out/$folder.zip"
done

# The installer, vaskerel-VERSION-windows-x86_64-setup.exe: the suite's
# staged folder, file by file (windows-installer.sh).
setup="$suite-setup.exe"
rm -f "$out/$setup"
bash "$root/scripts/windows-installer.sh" "$stage/$suite" "$version" "$out/$setup"
(cd "$out" && sha256sum "$setup" >"$setup.sha256")
echo "$out/$setup"
