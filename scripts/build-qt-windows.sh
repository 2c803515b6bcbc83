#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Qt for Windows, built by the project: a static, release Qt (Core, Gui,
# Widgets, Test and the windows and offscreen platforms) cross-compiled with
# MinGW-w64 from Debian's own qt6-base source, of exactly the version of the
# host's Qt tools, against which it builds.
#
# The result is kept outside the clone, in
#   ${VASKEREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vaskerel}/qt-windows/qt-VERSION-KEY
# where KEY is made of the source version, the configure line, the patches,
# the toolchain file and the compiler's version: a second run with the same
# inputs reuses it. The last line on standard output is the Qt prefix; the
# build's own output goes to a log file beside it.
#
# What it changes on the machine, besides the cache folder:
#  - the packages of install-deps.sh windows-qt, when missing;
#  - when apt knows no source package for bookworm, a file of its own,
#    /etc/apt/sources.list.d/vaskerel-deb-src.sources (deb-src entries for
#    the same archive as the system's), and an apt-get update.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
here="$root/packaging/windows/qt"
say() { echo "build-qt-windows: $*" >&2; }

bash "$root/scripts/install-deps.sh" windows-qt >&2

# The host's tools: Debian's Qt, whose version the source must match.
version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
host_prefix=/usr
host_cmake_dir="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"

# The configure line, one argument a line, with @QT_VERSION@, @WORK@ (the
# folder of the source and the build), @HOST_QT_PREFIX@, @TOOLCHAIN@ and
# @HOST_CMAKE_DIR@ filled in below.
mapfile -t configure_line < <(grep -v '^\s*\(#\|$\)' "$here/configure-options")
compiler="$(x86_64-w64-mingw32-g++-posix --version | head -1)"
key="$( {
    echo "qt6-base $version"
    echo "$compiler"
    printf '%s\n' "${configure_line[@]}"
    cat "$root/cmake/toolchains/x86_64-w64-mingw32.cmake"
    for patch in "$here"/*.patch; do sha256sum <"$patch"; done
} | sha256sum | cut -c1-16)"
upstream="${version%%+*}"
cache="${VASKEREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vaskerel}/qt-windows"
prefix="$cache/qt-$upstream-$key"
# One build at a time: a second run waits for the first and then reuses
# what it built, rather than building into the same folder.
mkdir -p "$cache"
exec 9>"$cache/.lock"
if ! flock -n 9; then
    say "waiting for another build of Qt for Windows to end"
    flock 9
fi
if [ -f "$prefix/.complete" ]; then
    say "reusing Qt $version for Windows in $prefix"
    echo "$prefix"
    exit 0
fi

# Debian's source package, downloaded and checked by apt (its files' hashes
# against the signed Sources index).
if ! apt-get source --print-uris "qt6-base=$version" >/dev/null 2>&1; then
    list=/etc/apt/sources.list.d/vaskerel-deb-src.sources
    say "apt knows no source for qt6-base $version: adding $list"
    cat >"$list" <<'EOF'
# Added by Vaskerel's scripts/build-qt-windows.sh: Debian's source packages,
# from which it builds Qt for Windows. Remove this file to undo.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt-get update -qq >&2
fi

work="$cache/work-$key"
rm -rf "$work"
mkdir -p "$work/download"
log="$cache/qt-$upstream-$key.log"
say "building Qt $version for Windows in $work (log: $log)"
started=$SECONDS
(cd "$work/download" && apt-get source --download-only "qt6-base=$version") >"$log" 2>&1
# Unpacked with Debian's own patches applied; the signature of the .dsc is
# not checked again (apt has checked its hash).
dpkg-source --no-check -x "$work/download"/qt6-base_*.dsc "$work/src" >>"$log" 2>&1
for patch in "$here"/*.patch; do
    patch -d "$work/src" -p1 --forward --silent <"$patch" >>"$log" 2>&1
done

args=()
for word in "${configure_line[@]}"; do
    word="${word//@QT_VERSION@/$upstream}"
    word="${word//@WORK@/$work}"
    word="${word//@HOST_QT_PREFIX@/$host_prefix}"
    word="${word//@HOST_CMAKE_DIR@/$host_cmake_dir}"
    word="${word//@TOOLCHAIN@/$cache/toolchain-$key.cmake}"
    args+=("$word")
done
# Qt's installed CMake files may name the toolchain file: a copy in the
# cache, which outlives the clone.
cp "$root/cmake/toolchains/x86_64-w64-mingw32.cmake" "$cache/toolchain-$key.cmake"
mkdir -p "$work/build"
(cd "$work/build" && "$work/src/configure" "${args[@]}") >>"$log" 2>&1 || {
    say "configure failed; the end of $log:"
    tail -40 "$log" >&2
    exit 1
}
cmake --build "$work/build" --parallel "$(nproc)" >>"$log" 2>&1 || {
    say "the build failed; the end of $log:"
    tail -40 "$log" >&2
    exit 1
}
rm -rf "$prefix"
cmake --install "$work/build" --prefix "$prefix" >>"$log" 2>&1
# The source's version and Debian's description of it (with its files'
# hashes), for the download's notices.
echo "$version" >"$prefix/.source-version"
cp "$work/download"/qt6-base_*.dsc "$prefix/"
touch "$prefix/.complete"
rm -rf "$work"
say "Qt $version for Windows built in $((SECONDS - started)) s: $prefix"
echo "$prefix"
