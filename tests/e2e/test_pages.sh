#!/usr/bin/env bash
# KVO.exe under Wine and Xvfb: clicks the four page buttons and keeps a screenshot
# of each page in <build>/screenshots/. $1 = the Windows build folder (build/win or build/win64).
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_paths pages "$1"
kvo_wine_env "$work" x11

e2e_on_exit() { rm -f "$shots/.pages_tmp.png"; }
e2e_begin pages 1280x1024

(cd "$build/dist" && exec wine "$exe") >/dev/null 2>&1 &
app=$!

e2e_main_window Klarvo 90 || { echo "test_pages: the main window did not appear"; import -window root "$shots/pages_failed.png"; exit 1; }
same() { e2e_same "$1" "$2"; }
differs() { ! same "$shots/$1.png" "$shots/$2.png"; }
# Shoots the window into NAME once it shows something else than PREV (when given)
# and has stopped changing, so a busy machine's late repaint is not taken for a fault.
shoot() {
  local name="$shots/$1.png" prev="${2:+$shots/$2.png}"
  [ -z "$prev" ] || e2e_until 10 shows_other "$prev"
  e2e_steady "$win" "$name"
}
shows_other() { import -window "$win" "$shots/.pages_tmp.png" 2>/dev/null; ! same "$shots/.pages_tmp.png" "$1"; }
# step CLICK... NAME PREV: clicks, then shoots NAME once the window left PREV. A
# click the loaded machine lost (the window still shows PREV exactly) is given
# again, so even a check box is never clicked twice by a click that was taken.
step() {
  local n=$# k
  local m=$((n - 1))
  local name="${!m}" prev="${!n}"
  for k in 1 2 3; do
    "${@:1:$((n - 2))}"
    e2e_until 10 shows_other "$shots/$prev.png" && break
  done
  rm -f "$shots/.pages_tmp.png"
  shoot "$name" "$prev"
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

away; shoot pages_privacy
step click_button 2340 960 pages_system pages_privacy
step click_at 93 90 pages_system_toggle_off pages_system  # the toggle row's check box
step click_button 3390 960 pages_registry pages_system_toggle_off
step click_button 4440 960 pages_advanced pages_registry
step click_button 1230 1020 pages_privacy_again pages_advanced
step click_at 129 299 pages_privacy_leaf_off pages_privacy_again  # the "Search History" leaf's check box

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
kill -0 "$app" 2>/dev/null || fail "KVO.exe ended"
echo "test_pages: screenshots in $shots"
exit $status
