#!/usr/bin/env bash
# Renders the skin artwork from res/art/src/*.svg into the 24-bit bitmaps that the
# resource script and the busy page use. Needs rsvg-convert (librsvg2-bin) and
# ImageMagick's convert. Run it after changing a source; commit the bitmaps.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$here/src"
web="$here/../web"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# A flat 24-bit BMP (BITMAPINFOHEADER, no palette, no alpha) on the given colour.
flat() {  # svg out colour
  rsvg-convert "$1" -o "$tmp/x.png"
  convert "$tmp/x.png" -background "$3" -alpha remove -alpha off -type TrueColor "BMP3:$2"
}

# Images of the tree and list image lists: 0xFF00FF marks the transparent pixels
# (the top-left pixel is always one); edges are blended onto the lists' light background.
keyed() {  # svg out
  rsvg-convert "$1" -o "$tmp/k.png"
  convert "$tmp/k.png" -background '#EDF2F9' -alpha remove -alpha off "$tmp/k_flat.png"
  convert "$tmp/k.png" -alpha extract -threshold 35% "$tmp/k_mask.png"
  convert -size 16x16 xc:'#FF00FF' "$tmp/k_flat.png" "$tmp/k_mask.png" -composite \
    -fill '#FF00FF' -draw 'point 0,0' -type TrueColor "BMP3:$2"
}

window='#4276BE'
for f in "$src"/*.svg; do
  n="$(basename "$f" .svg)"
  case "$n" in
    APP*|scan_*) ;;                       # below
    TRV_*|OPT_*16) keyed "$f" "$here/$n.bmp" ;;
    *) flat "$f" "$here/$n.bmp" "$window" ;;
  esac
done

# Program icon: 16, 32 and 48 pixels with alpha.
for s in 16 32 48; do rsvg-convert "$src/APP$s.svg" -o "$tmp/app$s.png"; done
convert "$tmp/app16.png" "$tmp/app32.png" "$tmp/app48.png" "$here/app.ico"

# Busy animation: the frames side by side in one strip.
frames=()
for f in "$src"/scan_*.svg; do
  rsvg-convert "$f" -o "$tmp/$(basename "$f" .svg).png"
  frames+=("$tmp/$(basename "$f" .svg).png")
done
mkdir -p "$web"
convert "${frames[@]}" +append -background "$window" -alpha remove -alpha off -type TrueColor "BMP3:$web/scan_anim.bmp"
echo "render: ok"
