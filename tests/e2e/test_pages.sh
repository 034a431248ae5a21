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
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
kill -0 "$xvfb" 2>/dev/null || { echo "test_pages: Xvfb did not start on $display"; exit 1; }

(cd "$build/dist" && exec wine "$exe") >/dev/null 2>&1 &
app=$!

win=""
for _ in $(seq 60); do
  win=$(xdotool search --onlyvisible --name '^Klarvo$' 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.5
done
[ -n "$win" ] || { echo "test_pages: the main window did not appear"; import -window root "$shots/pages_failed.png"; exit 1; }
sleep 2  # the first paint and the version check

eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y, WIDTH, HEIGHT
# Page buttons at their layout places (twips, 15 per pixel): Left 140, Tops 1230
# (1020 high), 2340, 3390, 4440 (960 high); a click at each button's middle.
px() { echo $(( $1 / 15 )); }
click_button() {
  local top=$1 size=$2
  xdotool mousemove $((X + $(px 140) + $(px "$size") / 2)) $((Y + $(px "$top") + $(px "$size") / 2)) click 1
  xdotool mousemove $((X + 5)) $((Y + 5))  # away, so no hover picture is shot
  sleep 1.5
}
shoot() { import -window "$win" "$shots/$1.png"; }
# A click at window pixel (x, y): check boxes of the lists, as measured on this skin.
click_at() {
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  xdotool mousemove $((X + 5)) $((Y + 5))
  sleep 1
}

status=0
shoot pages_privacy
click_button 2340 960; shoot pages_system
click_at 93 90; shoot pages_system_toggle_off      # the toggle row's check box
click_button 3390 960; shoot pages_registry
click_button 4440 960; shoot pages_advanced
click_button 1230 1020; shoot pages_privacy_again
click_at 129 299; shoot pages_privacy_leaf_off  # the "Search History" leaf's check box

# Every switch must change what the window shows; coming back must not.
differs() { [ "$(compare -metric AE "$shots/$1.png" "$shots/$2.png" null: 2>&1 | cut -d' ' -f1)" != 0 ]; }
for pair in "privacy system" "system system_toggle_off" "system_toggle_off registry" "privacy_again privacy_leaf_off" "system registry" "registry advanced" "advanced privacy_again"; do
  set -- $pair
  differs "pages_$1" "pages_$2" || { echo "test_pages: $1 and $2 look the same"; status=1; }
done
# A group with some leaves unchecked is drawn in the button-face colour: the pixel
# behind the end of "Windows Explorer" changes.
pixel() { convert "$shots/$1.png" -format "%[pixel:p{$2,$3}]" info:; }
[ "$(pixel pages_privacy_again 190 251)" != "$(pixel pages_privacy_leaf_off 190 251)" ] ||
  { echo "test_pages: the Windows Explorer group kept its colour"; status=1; }
differs pages_privacy pages_privacy_again && { echo "test_pages: the Privacy page changed on return"; status=1; }
kill -0 "$app" 2>/dev/null || { echo "test_pages: KVO.exe ended"; status=1; }
echo "test_pages: screenshots in $shots"
exit $status
