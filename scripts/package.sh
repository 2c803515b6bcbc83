#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package reproducibly into build/package/ (the package
# preset): a Release build stamped with the commit's time (SOURCE_DATE_EPOCH,
# unless already set) and packed under umask 022, as dpkg-buildpackage does;
# CPack copies the umask into the package's archive headers. Extra arguments go to the configure
# step, e.g. -DVASKEREL_DEB_DBGSYM=ON.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
umask 022
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct)"
fi
export SOURCE_DATE_EPOCH
cmake -S "$root" --preset package "$@" >/dev/null
cmake --build "$root/build/package" --parallel "$(nproc)"
cd "$root/build/package"
rm -f ./*.deb ./*.ddeb
cpack -G DEB
