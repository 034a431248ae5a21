#!/usr/bin/env bash
# The window toolkit with real input: a scan fills the result list (the busy page
# plays meanwhile), a click on a row's mark unchecks it, a click on a privacy
# node's mark unchecks that, a right click opens the result menu and its
# "Invert Check" flips every mark; Alt+F4 closes the window.
# $1: the Windows build folder, build/win or build/win64 (KVO.exe in $1/dist). Screenshots go to $1/screenshots.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_paths toolkit "$1"
unset KVO_WINE_DRIVE_DIR
kvo_wine_env "$work" x11
e2e_on_exit() { rm -f "$shots"/.now*.png "$shots/.before.png" "$shots/.after.png"; }
# A 1024 x 768 screen: the small skin, whose layout the places below come from.
e2e_begin toolkit 1024x768 kvopid
c="$WINEPREFIX/drive_c"
rm -rf "$c/Klarvo" "$c/ORVEDataPath" && mkdir -p "$c/Klarvo"
cp "$exe" "$c/Klarvo/"
for f in "$build"/dist/*.dll; do [ -f "$f" ] && cp "$f" "$c/Klarvo/"; done
[ -d "$build/dist/res" ] && cp -r "$build/dist/res" "$c/Klarvo/"
wineserver -p >/dev/null 2>&1

(cd "$c/Klarvo" && exec wine 'C:\Klarvo\KVO.exe' </dev/null >/dev/null 2>&1) &
kvopid=$!
e2e_main_window Klarvo 90 || { echo "FAIL: the main window did not appear"; import -window root "$shots/toolkit_failed.png"; exit 1; }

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
same() { e2e_same "$shots/$1.png" "$shots/$2.png"; }
# The window (or the whole screen, for the menu) now, into .now.png.
now() { import -window "${1:-$win}" "$shots/.now.png" 2>/dev/null; }
# Effects a step waits for: the window, its marks column or the tree's marks
# differ from an earlier shot's.
window_differs() { now; ! same .now "$1"; }
marks_differ() { now; marks .now; ! same .now_marks "$1_marks"; }
tree() { convert "$shots/$1.png" -crop "40x40+$((tree_x + 30))+$((tree_y + 14))" +repage "$shots/$2.png"; }
tree_differs() { now; tree .now .now_tree; ! same .now_tree toolkit_tree_before; }
menu_open() { now root; convert "$shots/.now.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/.now.png"; ! same .now toolkit_node_unchecked; }
# act EFFECT COMMAND...: gives the input, then waits for its effect. Input the
# loaded machine lost (the screen exactly as before) is given again; input that
# was taken is never given twice, so a mark is not flipped back.
act() {
  local effect="$1" k
  shift
  import -window root "$shots/.before.png" 2>/dev/null
  for k in 1 2 3; do
    "$@"
    e2e_until 10 $effect && return 0
    import -window root "$shots/.after.png" 2>/dev/null
    same .before .after || return 1
  done
  return 1
}
click_at() { at "$1" "$2"; xdotool click "${3:-1}"; at 5 5; }
scan_done() { marks_differ toolkit_start && e2e_steady "$win"; }

e2e_steady "$win" "$shots/toolkit_start.png"
marks toolkit_start
act "window_differs toolkit_start" click_at $(( $(px 1340) + 28 )) $(( $(px 5560) + 13 ))
shoot toolkit_scanning
# The busy page plays until the scan ends: the window is still once it has.
e2e_until 120 scan_done
shoot toolkit_scanned
marks toolkit_scanned
same toolkit_start_marks toolkit_scanned_marks && bad "the scan showed no rows" || ok "the scan filled the result list"
kill -0 "$kvopid" 2>/dev/null || { echo "FAIL: KVO.exe ended"; exit 1; }

# A click on the second row's mark: only that mark changes.
act "marks_differ toolkit_scanned" click_at "$mark_x" "$(row_y 2)"
e2e_steady "$win" "$shots/toolkit_row_unchecked.png"
marks toolkit_row_unchecked
same toolkit_scanned_marks toolkit_row_unchecked_marks && bad "a click on a row's mark changed nothing" || ok "a row's mark follows the click"

# A click on the mark of the privacy tree's second node ("Temporary Internet Files").
tree_x=$(px 1250) tree_y=$(px 1230)
tree toolkit_row_unchecked toolkit_tree_before
act tree_differs click_at $((tree_x + 46)) $((tree_y + 2 + 16 + 8))
e2e_steady "$win" "$shots/toolkit_node_unchecked.png"
tree toolkit_node_unchecked toolkit_tree_after
same toolkit_tree_before toolkit_tree_after && bad "a click on a node's mark changed nothing" || ok "a node's mark follows the click"

# The result menu on a right click, then its last command, Invert Check.
act menu_open click_at $((list_x + 200)) "$(row_y 4)" 3
e2e_steady root "$shots/toolkit_menu.png"
convert "$shots/toolkit_menu.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/toolkit_menu_window.png"
same toolkit_node_unchecked toolkit_menu_window && bad "no menu on a right click" || ok "a right click opens the result menu"
# Four items of about 16 px below the click; the fourth is Invert Check.
act "marks_differ toolkit_row_unchecked" click_at $((list_x + 240)) $(( $(row_y 4) + 4 + 16 * 3 + 8 ))
e2e_steady "$win" "$shots/toolkit_inverted.png"
marks toolkit_inverted
same toolkit_row_unchecked_marks toolkit_inverted_marks && bad "Invert Check changed no mark" || ok "Invert Check flips the marks"

# Alt+F4 closes the window through its unload.
ended() { ! kill -0 "$kvopid" 2>/dev/null; }
alt_f4() { xdotool key --window "$win" alt+F4 2>/dev/null; }
act ended alt_f4 || e2e_until "$E2E_WAIT" ended
kill -0 "$kvopid" 2>/dev/null && bad "Alt+F4 did not end the program" || { ok "Alt+F4 ends the program"; kvopid=""; }

echo "test_toolkit: $passed passed, $failed failed; screenshots in $shots (toolkit_*.png)"
[ "$failed" = 0 ]
