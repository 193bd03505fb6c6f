#!/usr/bin/env bash
# Builds tools/draw_pictures and draws all of Tillora's images into
# resources/ (plant pictures, start screen, icon, logo, banner, cursor and
# tillora.qrc). Contact sheets of the plant pictures go to the build folder.
#
# Usage: tools/draw_pictures/draw.sh [BUILD_DIR]   (default: ../build-pictures
# beside the repository)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$(cd "$root/.." && pwd)/build-pictures}"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"

QT_QPA_PLATFORM=offscreen "$build/draw_pictures" "$root/resources" "$build"
echo "images written to $root/resources, contact sheets in $build"
