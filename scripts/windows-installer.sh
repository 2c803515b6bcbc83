#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer, vaskerel-VERSION-windows-x86_64-setup.exe, from a staged
# folder of the suite (the one the suite's zip is made of), file by file, so
# that it installs what the zip holds and its uninstaller removes exactly
# that. The lists for packaging/windows/installer.nsi are written from the
# folder's listing, in one order: two runs on the same folder give the same
# bytes. release-windows.sh makes the download with it, and
# tests/build/installer_under_wine.sh an earlier version to upgrade.
# Arguments: the staged folder, the version (1.2.3) and the installer to
# write.
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
stage="$(cd "$1" && pwd)"
version="$2"
setup="$(realpath -m "$3")"
lists="$(mktemp -d)"
trap 'rm -rf "$lists"' EXIT
(
    cd "$stage"
    # Names go into NSIS strings as they are: nothing to quote or expand.
    if find . | grep -q '[^A-Za-z0-9._+/-]'; then
        echo "A staged name NSIS would need quoted: $(find . | grep '[^A-Za-z0-9._+/-]')" >&2
        exit 1
    fi
    # shellcheck disable=SC2016 # ${STAGE} is the installer script's own
    for dir in . $(find . -mindepth 1 -type d | sort); do
        winpath="${dir#.}"
        echo "SetOutPath \"\$INSTDIR${winpath//\//\\}\""
        find "$dir" -mindepth 1 -maxdepth 1 -type f | sort |
            sed 's|^\./\(.*\)$|File "${STAGE}/\1"|'
    done >"$lists/install-files.nsh"
    # shellcheck disable=SC2016 # $INSTDIR is the installer script's own
    {
        find . -type f | sort | sed -e 's|^\./||' -e 's|/|\\|g' -e 's|^.*$|Delete "$INSTDIR\\&"|'
        find . -mindepth 1 -type d | sort -r | sed -e 's|^\./||' -e 's|/|\\|g' -e 's|^.*$|RMDir "$INSTDIR\\&"|'
    } >"$lists/uninstall-files.nsh"
)
makensis -V2 -WX -NOCONFIG -INPUTCHARSET UTF8 "-DVERSION=$version" "-DSTAGE=$stage" \
    "-DFILES=$lists" "-DOUTFILE=$setup" "$root/packaging/windows/installer.nsi" >/dev/null
