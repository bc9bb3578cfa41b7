#!/bin/sh
# Renders the PNG sizes of the hicolor icon from icons/vindral.svg. Run it by
# hand after changing the SVG and commit the PNGs (needs librsvg2-bin).
set -e
cd "$(dirname "$0")/icons"
for s in 16 22 24 32 48 64 128 256 512; do
    mkdir -p "${s}x${s}"
    rsvg-convert -w "$s" -h "$s" -o "${s}x${s}/vindral.png" vindral.svg
done
