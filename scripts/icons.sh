#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the 256-pixel icon from the scalable one (librsvg2-bin). The output
# holds no time stamp, so rendering again gives the same file.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rsvg-convert --width 256 --height 256 "$root/resources/icons/vaskerel.svg" \
    --output "$root/resources/icons/vaskerel-256.png"
