#!/usr/bin/env bash
# The window toolkit with real input: a scan fills the result list (the busy page
# plays meanwhile), a click on a row's mark unchecks it, a click on a privacy
# node's mark unchecks that, a right click opens the result menu and its
# "Invert Check" flips every mark; Alt+F4 closes the window.
# $1: the Windows build folder (KVO.exe in $1/dist). Screenshots go to $1/screenshots.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:?build folder}" && pwd)"
exe="$build/dist/KVO.exe"
shots="$build/screenshots"
work="$build/e2e_toolkit"
mkdir -p "$shots"
[ -f "$exe" ] || { echo "FAIL: $exe missing"; exit 1; }
for t in Xvfb xdotool import convert compare; do
  command -v "$t" >/dev/null || { echo "FAIL: $t missing (scripts/setup installs it)"; exit 1; }
done

passed=0 failed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }

xpid="" kvopid=""
cleanup() {
  [ -n "$kvopid" ] && kill "$kvopid" 2>/dev/null
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1  # this test's own prefix only
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
}
trap cleanup EXIT

# A 1024 x 768 screen: the small skin, whose layout the places below come from.
start_display() {
  local n
  for n in ${KVO_E2E_TOOLKIT_DISPLAY:-} $(seq 140 190); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    for _ in $(seq 50); do
      xdpyinfo -display ":$n" >/dev/null 2>&1 && { export DISPLAY=":$n"; return 0; }
      kill -0 "$xpid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xpid" 2>/dev/null; xpid=""
  done
  return 1
}
start_display || { echo "FAIL: no free X display"; exit 1; }

source "$root/scripts/lib/wine.sh"
unset KVO_WINE_DRIVE_DIR
kvo_wine_env "$work" x11
c="$WINEPREFIX/drive_c"
rm -rf "$c/Klarvo" "$c/ORVEDataPath" && mkdir -p "$c/Klarvo"
cp "$exe" "$c/Klarvo/"
for f in "$build"/dist/*.dll; do [ -f "$f" ] && cp "$f" "$c/Klarvo/"; done
[ -d "$build/dist/res" ] && cp -r "$build/dist/res" "$c/Klarvo/"
wineserver -p >/dev/null 2>&1

(cd "$c/Klarvo" && exec wine 'C:\Klarvo\KVO.exe' </dev/null >/dev/null 2>&1) &
kvopid=$!
win=""
for _ in $(seq 200); do
  win="$(xdotool search --onlyvisible --name '^Klarvo$' 2>/dev/null | head -1)"
  [ -n "$win" ] && break
  sleep 0.2
done
[ -n "$win" ] || { echo "FAIL: the main window did not appear"; import -window root "$shots/toolkit_failed.png"; exit 1; }
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y, WIDTH, HEIGHT

# Places in twips (15 per pixel here) as the small skin lays the window out: the
# Scan button at 1340, 5560 (855 x 405); the privacy tree at 1250, 1230; the result
# list at 4200, 1230, its rows below a header, the mark at the left of each row.
px() { echo $(( $1 / 15 )); }
at() { xdotool mousemove $((X + $1)) $((Y + $2)); }
list_x=$(px 4200) list_y=$(px 1230)
row_y() { echo $((list_y + 18 + 14 * ($1 - 1) + 7)); }  # header 18 px, rows 14 px
mark_x=$((list_x + 11))
shoot() { import -window "$win" "$shots/$1.png"; }
# The marks column of the first rows, cut out of a screenshot.
marks() { convert "$shots/$1.png" -crop "12x100+$((mark_x - 6))+$((list_y + 18))" +repage "$shots/$1_marks.png"; }
same() { [ "$(compare -metric AE "$shots/$1.png" "$shots/$2.png" null: 2>&1 | cut -d' ' -f1)" = 0 ]; }

shoot toolkit_start
at $(( $(px 1340) + 28 )) $(( $(px 5560) + 13 )); xdotool click 1
sleep 0.4
shoot toolkit_scanning
sleep 6
shoot toolkit_scanned
marks toolkit_start; marks toolkit_scanned
same toolkit_start_marks toolkit_scanned_marks && bad "the scan showed no rows" || ok "the scan filled the result list"
kill -0 "$kvopid" 2>/dev/null || { echo "FAIL: KVO.exe ended"; exit 1; }

# A click on the second row's mark: only that mark changes.
at "$mark_x" "$(row_y 2)"; xdotool click 1; at 5 5
sleep 0.7
shoot toolkit_row_unchecked
marks toolkit_row_unchecked
same toolkit_scanned_marks toolkit_row_unchecked_marks && bad "a click on a row's mark changed nothing" || ok "a row's mark follows the click"

# A click on the mark of the privacy tree's second node ("Temporary Internet Files").
tree_x=$(px 1250) tree_y=$(px 1230)
before=toolkit_row_unchecked
convert "$shots/$before.png" -crop "40x40+$((tree_x + 30))+$((tree_y + 14))" +repage "$shots/toolkit_tree_before.png"
at $((tree_x + 46)) $((tree_y + 2 + 16 + 8)); xdotool click 1; at 5 5
sleep 0.7
shoot toolkit_node_unchecked
convert "$shots/toolkit_node_unchecked.png" -crop "40x40+$((tree_x + 30))+$((tree_y + 14))" +repage "$shots/toolkit_tree_after.png"
same toolkit_tree_before toolkit_tree_after && bad "a click on a node's mark changed nothing" || ok "a node's mark follows the click"

# The result menu on a right click, then its last command, Invert Check.
at $((list_x + 200)) "$(row_y 4)"; xdotool click 3
sleep 1
import -window root "$shots/toolkit_menu.png"
convert "$shots/toolkit_menu.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/toolkit_menu_window.png"
same toolkit_node_unchecked toolkit_menu_window && bad "no menu on a right click" || ok "a right click opens the result menu"
# Four items of about 16 px below the click; the fourth is Invert Check.
at $((list_x + 240)) $(( $(row_y 4) + 4 + 16 * 3 + 8 )); xdotool click 1; at 5 5
sleep 1
shoot toolkit_inverted
marks toolkit_inverted
same toolkit_row_unchecked_marks toolkit_inverted_marks && bad "Invert Check changed no mark" || ok "Invert Check flips the marks"

# Alt+F4 closes the window through its unload.
xdotool key --window "$win" alt+F4 2>/dev/null
for _ in $(seq 50); do kill -0 "$kvopid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$kvopid" 2>/dev/null && bad "Alt+F4 did not end the program" || { ok "Alt+F4 ends the program"; kvopid=""; }

echo "test_toolkit: $passed passed, $failed failed; screenshots in $shots (toolkit_*.png)"
[ "$failed" = 0 ]
