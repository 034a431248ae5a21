#!/usr/bin/env bash
# KVO.exe under Wine and Xvfb: clicks the four page buttons and keeps a screenshot
# of each page in <build>/screenshots/. $1 = the Windows build folder (build/win).
set -uo pipefail
build="$(cd "${1:?build folder}" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
exe="$build/dist/KVO.exe"
shots="$build/screenshots"
display="${KVO_E2E_DISPLAY:-:74}"
mkdir -p "$shots"
[ -f "$exe" ] || { echo "test_pages: $exe missing"; exit 1; }

source "$root/scripts/lib/wine.sh"
export KVO_WINE_DRIVE_DIR="$build"
work="$build/e2e_pages"
kvo_wine_env "$work" x11

# A server of an earlier run on this display may still be going away.
for _ in $(seq 50); do [ -e "/tmp/.X${display#:}-lock" ] || break; sleep 0.1; done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  wineserver -k >/dev/null 2>&1 || true  # our own WINEPREFIX only
  kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null  # gone before the next run takes the display
  true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
kill -0 "$xvfb" 2>/dev/null || { echo "test_pages: Xvfb did not start on $display"; cat "$work/xvfb.log"; exit 1; }

(cd "$build/dist" && exec wine "$exe") >/dev/null 2>&1 &
app=$!

win=""
for _ in $(seq 60); do
  win=$(xdotool search --onlyvisible --name '^Klarvo$' 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.5
done
[ -n "$win" ] || { echo "test_pages: the main window did not appear"; import -window root "$shots/pages_failed.png"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y, WIDTH, HEIGHT
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" = 0 ]; }
differs() { ! same "$shots/$1.png" "$shots/$2.png"; }
# Shoots the window into NAME once it shows something else than PREV (when given)
# and has stopped changing, so a busy machine's late repaint is not taken for a fault.
shoot() {
  local name="$shots/$1.png" prev="${2:+$shots/$2.png}" tmp="$shots/.pages_tmp.png" i
  for i in $(seq 40); do
    import -window "$win" "$name"
    [ -z "$prev" ] || ! same "$name" "$prev" && break
    sleep 0.25
  done
  for i in $(seq 40); do
    sleep 0.5
    import -window "$win" "$tmp"
    same "$name" "$tmp" && break
    mv -f "$tmp" "$name"
  done
  rm -f "$tmp"
}
away() { xdotool mousemove $((X + 5)) $((Y + 5)); }  # so no hover picture is shot
# Page buttons at their layout places (twips, 15 per pixel): Left 140, Tops 1230
# (1020 high), 2340, 3390, 4440 (960 high); a click at each button's middle.
px() { echo $(( $1 / 15 )); }
click_button() {
  local top=$1 size=$2
  xdotool mousemove $((X + $(px 140) + $(px "$size") / 2)) $((Y + $(px "$top") + $(px "$size") / 2)) click 1
  away
}
# A click at window pixel (x, y): check boxes of the lists, as measured on this skin.
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; away; }

status=0
away; sleep 1; shoot pages_privacy
click_button 2340 960; shoot pages_system pages_privacy
click_at 93 90; shoot pages_system_toggle_off pages_system  # the toggle row's check box
click_button 3390 960; shoot pages_registry pages_system_toggle_off
click_button 4440 960; shoot pages_advanced pages_registry
click_button 1230 1020; shoot pages_privacy_again pages_advanced
click_at 129 299; shoot pages_privacy_leaf_off pages_privacy_again  # the "Search History" leaf's check box

# Every switch must change what the window shows; coming back must not.
for pair in "privacy system" "system system_toggle_off" "system_toggle_off registry" "privacy_again privacy_leaf_off" "system registry" "registry advanced" "advanced privacy_again"; do
  set -- $pair
  differs "pages_$1" "pages_$2" || { echo "test_pages: $1 and $2 look the same"; status=1; }
done
# A group with some leaves unchecked is drawn in the button-face colour: the pixel
# behind the end of "Windows Explorer" changes.
pixel() { convert "$shots/$1.png" -format "%[pixel:p{$2,$3}]" info:; }
[ "$(pixel pages_privacy_again 190 251)" != "$(pixel pages_privacy_leaf_off 190 251)" ] ||
  { echo "test_pages: the Windows Explorer group kept its colour"; status=1; }
if differs pages_privacy pages_privacy_again; then
  echo "test_pages: the Privacy page changed on return (see pages_privacy_diff.png)"
  compare "$shots/pages_privacy.png" "$shots/pages_privacy_again.png" "$shots/pages_privacy_diff.png" 2>/dev/null
  status=1
fi
kill -0 "$app" 2>/dev/null || { echo "test_pages: KVO.exe ended"; status=1; }
echo "test_pages: screenshots in $shots"
exit $status
