#!/usr/bin/env bash
# Renders the scalable icon to the fixed sizes of the hicolor theme, so that desktops
# without an SVG loader and small panel sizes still get a sharp picture.
#   packaging/icons/render.sh        (writes packaging/icons/hicolor/<N>x<N>/apps/)
# The SVG itself installs as hicolor/scalable/apps/tamrel-config-admin.svg.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
svg=$here/tamrel-config-admin.svg
command -v rsvg-convert >/dev/null || { echo "render.sh: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2; exit 1; }
for size in 16 24 32 48 64 128 256; do
    out=$here/hicolor/${size}x${size}/apps
    mkdir -p "$out"
    rsvg-convert --width "$size" --height "$size" --format png --output "$out/tamrel-config-admin.png" "$svg"
done
