#!/usr/bin/env bash
# The skinned main window for real: both skins' sizes, dragging by the title,
# hover pictures on a page button, and closing through the close picture.
# $1: the Windows build folder, build/win or build/win64 (KVO.exe in $1/dist). Screenshots go to $1/screenshots.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_paths skin "$1"
art="$root/res/art"

# ---------------------------------------------------------------- display and Wine
unset KVO_WINE_DRIVE_DIR
kvo_wine_env "$work" x11
e2e_begin skin 1280x1024 kvopid
c="$WINEPREFIX/drive_c"
rm -rf "$c/Klarvo" && mkdir -p "$c/Klarvo"
cp "$exe" "$c/Klarvo/"
for f in "$build"/dist/*.dll "$build"/dist/*.chm; do [ -f "$f" ] && cp "$f" "$c/Klarvo/"; done
[ -d "$build/dist/res" ] && cp -r "$build/dist/res" "$c/Klarvo/"
wineserver -p >/dev/null 2>&1

# ---------------------------------------------------------------- helpers
settings() {  # interface size
  rm -rf "$c/ORVEDataPath"
  mkdir -p "$c/ORVEDataPath/KVO"
  printf '[Duplicate Files]\r\nCommon Types=*.txt;*.jpg\r\n[Other Options]\r\nInterface Size=%s\r\n' "$1" \
    >"$c/ORVEDataPath/KVO/kvo.dll"
}

win=""
start_kvo() {
  (cd "$c/Klarvo" && exec wine 'C:\Klarvo\KVO.exe' </dev/null >/dev/null 2>&1) &
  kvopid=$!
  e2e_main_window Klarvo 90
}

geometry() {  # sets X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$win")"
}

shot() { import -display "$DISPLAY" -window root "$1" 2>/dev/null; }

pixel() {  # file x y -> "r,g,b"
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+.5)],%[fx:int(255*p{$2,$3}.g+.5)],%[fx:int(255*p{$2,$3}.b+.5)]" info:
}

# Differing pixels between a part of a screenshot and a bitmap of the same size.
differs_from() {  # shot x y bmp
  local size
  size="$(identify -format '%wx%h' "$4")"
  convert "$1" -crop "$size+$2+$3" +repage "$work/crop.png"
  compare -metric AE -fuzz 6% "$work/crop.png" "$4" null: 2>&1 | cut -d' ' -f1
}

wait_exit() {  # seconds
  e2e_until "$1" e2e_ended "$kvopid" || return 1
  wait "$kvopid" 2>/dev/null
  kvopid=""
}

drag() {  # button dx dy [x y]: from a point of the window (the title picture by default)
  local sx=$((X + ${4:-300})) sy=$((Y + ${5:-50})) i
  xdotool mousemove "$sx" "$sy"; sleep 0.3
  xdotool mousedown "$1"; sleep 0.3
  for i in 1 2 3 4 5; do
    xdotool mousemove $((sx + $2 * i / 5)) $((sy + $3 * i / 5)); sleep 0.1
  done
  sleep 0.3
  xdotool mouseup "$1"
  e2e_settled_geometry 0.5
}

close_by_picture() {
  geometry
  # picClose: 17 x 19 pixels near the top right corner of either skin.
  local cx=$((X + WIDTH - 18)) cy=$((Y + 11))
  local k
  for k in 1 2 3; do  # once the program is gone, a repeated click falls on the empty screen
    xdotool mousemove "$cx" "$cy"; sleep 0.3
    xdotool click 1
    wait_exit 10 && return 0
  done
  return 1
}

# Twips to pixels at 15 twips a pixel, within a pixel.
near() { local d=$(($1 - $2)); [ "${d#-}" -le 1 ]; }

# ---------------------------------------------------------------- big skin
settings Big
if ! start_kvo; then
  bad "big skin: no window titled Klarvo appeared"
else
  geometry
  if near "$WIDTH" 993 && near "$HEIGHT" 745; then ok "big skin window ${WIDTH}x${HEIGHT}"; else bad "big skin window ${WIDTH}x${HEIGHT}, want 993x745"; fi
  if near "$Y" 7 && near "$X" $(((1280 - 993) / 2)); then ok "big skin at $X,$Y"; else bad "big skin at $X,$Y, want centred, 7 from the top"; fi
  shot "$shots/skin_big.png"
  convert "$shots/skin_big.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shots/skin_big.png"

  # The title picture from TITLE_BIG: the mark, the name and the tagline.
  convert "$art/TITLE_BIG.bmp" -crop 300x70+0+0 +repage "$work/title_ref.png"
  d="$(differs_from "$shots/skin_big.png" 0 0 "$work/title_ref.png")"
  if [ "${d:-99999}" -lt 300 ]; then ok "title picture shown ($d pixels differ)"; else bad "title picture: $d pixels differ from TITLE_BIG"; fi

  # Dragging: the left button on the title moves the window, the right one does not.
  x0=$X y0=$Y
  drag 1 60 40
  # The move starts with the first step of the mouse, so the window follows the rest.
  if [ $((X - x0)) -ge 45 ] && [ $((X - x0)) -le 61 ] && [ $((Y - y0)) -ge 30 ] && [ $((Y - y0)) -le 41 ]; then
    ok "left drag moved the window by $((X - x0)),$((Y - y0))"
  else
    bad "left drag moved the window by $((X - x0)),$((Y - y0)), want about 60,40"
  fi
  x1=$X y1=$Y
  drag 3 -80 50
  if [ "$X" = "$x1" ] && [ "$Y" = "$y1" ]; then ok "right drag left the window at $X,$Y"; else bad "right drag moved the window to $X,$Y"; fi
  xdotool key Escape 2>/dev/null  # a context menu, if the right click opened one
  # The frame around the scan buttons drags as well (a free spot right of Clean).
  geometry; x2=$X y2=$Y
  drag 1 -40 30 265 590
  if [ $((x2 - X)) -ge 28 ] && [ $((x2 - X)) -le 41 ] && [ $((Y - y2)) -ge 20 ] && [ $((Y - y2)) -le 31 ]; then
    ok "left drag on the frame moved the window by $((X - x2)),$((Y - y2))"
  else
    bad "left drag on the frame moved the window by $((X - x2)),$((Y - y2)), want about -40,30"
  fi

  # Hover: the unmarked System button lights up and goes back when the mouse leaves.
  geometry
  bx=$((X + 140 / 15)) by=$((Y + 2340 / 15))   # picSystem at (140, 2340) twips
  xdotool mousemove $((bx + 32)) $((by + 32)); sleep 0.2
  xdotool mousemove $((bx + 34)) $((by + 30))
  shows() { shot "$work/$1.png"; [ "$(differs_from "$work/$1.png" "$bx" "$by" "$art/$2.bmp")" -lt 200 ] 2>/dev/null; }
  e2e_until "$E2E_WAIT" shows hover SYS_ACTV || shot "$work/hover.png"
  xdotool mousemove $((X + 30)) $((Y + 620)); sleep 0.2   # the window's background
  xdotool mousemove $((X + 32)) $((Y + 640))
  e2e_until "$E2E_WAIT" shows off SYS_STTC || shot "$work/off.png"
  convert "$work/hover.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shots/skin_big_hover.png"
  lit="$(differs_from "$work/hover.png" "$bx" "$by" "$art/SYS_ACTV.bmp")"
  plain="$(differs_from "$work/off.png" "$bx" "$by" "$art/SYS_STTC.bmp")"
  echo "  System button: $lit pixels off SYS_ACTV while over it, $plain off SYS_STTC after"
  if [ "${lit:-9999}" -lt 200 ]; then ok "hover shows SYS_ACTV"; else bad "hover: $lit pixels differ from SYS_ACTV"; fi
  if [ "${plain:-9999}" -lt 200 ]; then ok "leaving restores SYS_STTC"; else bad "after leaving: $plain pixels differ from SYS_STTC"; fi
  # The panel of the hover picture, a pixel the plain picture leaves in the window colour.
  h="$(pixel "$work/hover.png" $((bx + 5)) $((by + 32)))" p="$(pixel "$work/off.png" $((bx + 5)) $((by + 32)))"
  if [ "$h" != "$p" ] && [ "$p" = "66,118,190" ]; then ok "hover panel $h over the plain $p"; else bad "hover pixel $h, plain $p"; fi

  # The marked button of the current page keeps its plain picture under the mouse.
  mx=$((X + 140 / 15)) my=$((Y + 1230 / 15))   # picPrivacy, 68 x 68 with its 2-pixel mark
  xdotool mousemove $((mx + 30)) $((my + 30)); sleep 0.2
  xdotool mousemove $((mx + 34)) $((my + 34)); sleep 1
  e2e_steady root "$work/marked.png"
  m="$(differs_from "$work/marked.png" $((mx + 2)) $((my + 2)) "$art/PRIVACY_STTC.bmp")"
  if [ "${m:-9999}" -lt 200 ]; then ok "the marked Privacy button stays plain under the mouse"; else bad "marked Privacy button: $m pixels differ from PRIVACY_STTC"; fi
  xdotool mousemove $((X + 30)) $((Y + 620)); sleep 0.5

  # Close: a left click on the close picture ends the program.
  if close_by_picture; then ok "left click on the close picture ended the program"; else bad "program still running after a click on the close picture"; fi
fi
e2e_end kvopid 0

# ---------------------------------------------------------------- small skin
settings Small
if ! start_kvo; then
  bad "small skin: no window titled Klarvo appeared"
else
  geometry
  if near "$WIDTH" 769 && near "$HEIGHT" 577; then ok "small skin window ${WIDTH}x${HEIGHT}"; else bad "small skin window ${WIDTH}x${HEIGHT}, want 769x577"; fi
  want_y=$(((1024 * 15 - 8650) / 2 / 15 - 200 / 15))
  if [ $((Y - want_y)) -ge -2 ] && [ $((Y - want_y)) -le 2 ]; then ok "small skin at $X,$Y"; else bad "small skin at $X,$Y, want top near $want_y"; fi
  shot "$shots/skin_small.png"
  convert "$shots/skin_small.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shots/skin_small.png"
  convert "$art/TITLE_SM.bmp" -crop 300x70+0+0 +repage "$work/title_ref.png"
  d="$(differs_from "$shots/skin_small.png" 0 0 "$work/title_ref.png")"
  if [ "${d:-99999}" -lt 300 ]; then ok "small title picture shown ($d pixels differ)"; else bad "small title picture: $d pixels differ from TITLE_SM"; fi
  if close_by_picture; then ok "small skin closed by its close picture"; else bad "small skin still running after the close click"; fi
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
