#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the icons drawn from the scalable one (librsvg2-bin, icoutils): the
# 256-pixel PNG, and the Windows executables' icon, packaging/windows/
# vaskerel.ico, at the sizes Windows shows (16 to 64 pixels for lists, menus
# and the taskbar at 100% to 200%, 256 for large views; the 256 one kept as
# PNG, as Windows reads it). Neither output holds a time stamp, so rendering
# again gives the same files.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
svg="$root/resources/icons/vaskerel.svg"
rsvg-convert --width 256 --height 256 "$svg" --output "$root/resources/icons/vaskerel-256.png"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sizes=(16 20 24 32 40 48 64)
pictures=()
for size in "${sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" "$svg" --output "$work/$size.png"
    pictures+=("$work/$size.png")
done
icotool --create --output "$root/packaging/windows/vaskerel.ico" \
    "${pictures[@]}" --raw "$root/resources/icons/vaskerel-256.png"
