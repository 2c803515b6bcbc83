#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the README's pictures of the three windows (docs/pictures/) and the
# same at device pixel ratio 2 (docs/pictures/2x/), from the real windows on
# Qt's offscreen platform, with the tool of the test preset's build
# (build/test/, which scripts/test.sh builds too).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh" test >/dev/null
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 "$root/build/test/tools/vaskerel_pictures" "$root/docs/pictures"
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 "$root/build/test/tools/vaskerel_pictures" "$root/docs/pictures/2x"
