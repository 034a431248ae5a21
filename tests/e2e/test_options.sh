#!/usr/bin/env bash
# KVO.exe under Wine and Xvfb: opens the Options dialog from the main window, shows
# each of its five pages and the junk-type editor (screenshots of each), adds a
# junk type, unchecks a built-in one and changes a day count, saves, and checks
# what "kvo.dll" and the two junk-type files hold; then leaves a backup folder
# that does not exist and checks that the dialog keeps the user on page 4.
# $1 = the Windows build folder (build/win). Screenshots go to <build>/screenshots/.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_paths options "$1" tool
kvo_wine_env "$work" x11
c="$WINEPREFIX/drive_c"
data="$c/ORVEDataPath/KVO"
rm -rf "$c/ORVEDataPath" "$c/KVOBak"  # a fresh machine: the defaults are written at start

e2e_begin options 1280x1024
dialog="Klarvo Options"

(cd "$build/dist" && exec wine "$exe") >/dev/null 2>&1 &
app=$!
e2e_main_window Klarvo 90 || { fail "the main window did not appear"; import -window root "$shots/options_failed.png"; exit 1; }

# A child of a window by its class and text (and, given, left of that x): "x y w h"
# in the window's client area.
child() {
  t children "$1" | awk -F'|' -v cls="$2" -v txt="$3" -v most="${4:-99999}" \
    '$1 == cls && $2 == txt && $4 == "visible" { split($3, p, " "); if (p[1] + 0 < most + 0) { print $3; exit } }'
}
# Clicks at the middle of a child, or at (dx, dy) inside it; the 6th argument as child's.
click_child() {
  local place origin ox oy px py pw ph
  place=$(child "$1" "$2" "$3" "${6:-99999}") && [ -n "$place" ] || { fail "no visible $2 '$3' in '$1'"; return 1; }
  origin=$(t origin "$1") || return 1
  read -r ox oy _ <<<"$origin"
  read -r px py pw ph <<<"$place"
  xdotool mousemove $((ox + px + ${4:-$((pw / 2))})) $((oy + py + ${5:-$((ph / 2))})) click 1
}
shoot() { e2e_steady "$(xdotool search --onlyvisible --name "^$1\$" | head -1)" "$shots/$2.png"; }
focused() { t focus "$dialog" | cut -d'|' -f1,2; }

# ---- the Options button (picOpt: Left 140, Top 5490, 960 square, in twips)
xdotool mousemove $((X + 140 / 15 + 32)) $((Y + 5490 / 15 + 32)) click 1
e2e_until "$E2E_WAIT" e2e_has "$dialog" || { fail "the Options dialog did not open"; import -window root "$shots/options_failed.png"; exit 1; }
sleep 1
shoot "$dialog" options_page1
t children "$dialog" >"$work/children_page1.txt"

# The visible children of a class, top first: "x y w h" of the n-th (from 1).
nth() { t children "$1" | awk -F'|' -v cls="$2" '$1 == cls && $4 == "visible" { print $3 }' | sort -n -k2 | sed -n "${3}p"; }
# A click into the n-th visible child of a class, at (dx, dy) inside it (default: its middle).
poke() {
  local place origin
  place=$(nth "$1" "$2" "$3") && [ -n "$place" ] || { fail "no visible $2 number $3 in '$1'"; return 1; }
  origin=$(t origin "$1") || return 1
  local ox oy px py pw ph
  read -r ox oy _ <<<"$origin"
  read -r px py pw ph <<<"$place"
  xdotool mousemove $((ox + px + ${4:-$((pw / 2))})) $((oy + py + ${5:-$((ph / 2))})) click 1
}
# Shows page n: a click on the page tree's first row, then the arrow key down.
page() {
  click_child "$dialog" SysTreeView32 "" 40 10 100
  sleep 0.3
  local k
  for ((k = 1; k < $1; ++k)); do xdotool key Down; sleep 0.2; done
  sleep 0.5
}
value() { tr -d '\r' <"$data/kvo.dll" | grep -m1 "^$1=" | cut -d= -f2-; }

for n in 2 3 4 5; do
  page "$n"
  shoot "$dialog" "options_page$n"
done

# ---- the junk-type editor: a new type
page 2
click_child "$dialog" Button "&Add" || true
editor="Add Junk File Type"
if e2e_until "$E2E_WAIT" e2e_has "$editor"; then
  sleep 0.5
  shoot "$editor" options_editor
  poke "$editor" Edit 1 && xdotool type --delay 30 "E2E Type"
  poke "$editor" Edit 2 && xdotool type --delay 30 "*.e2e"
  shoot "$editor" options_editor_filled
  click_child "$editor" Button "Save && Close"
  e2e_until "$E2E_WAIT" e2e_hasnt "$editor" || fail "the editor stayed open after Save && Close"
else
  fail "the editor did not open"
fi
grep -q $'^E2E Type\t\\*\\.e2e\tY\tY\tU\r$' "$data/userjunk.dll" || fail "the editor did not write its line: $(cat -A "$data/userjunk.dll")"
# A built-in type unchecked: a click on the first row's text, then the space bar.
poke "$dialog" SysListView32 1 120 28
xdotool key space
sleep 0.5
shoot "$dialog" options_page2_edited

# ---- Edit and Delete follow the selection as the keys move it: End onto the new
# user type, Up onto the built-in one above it; then the Delete key asks nothing and
# the Edit button opens nothing. Back on the user type by key, Edit opens it.
xdotool key End
sleep 0.3
xdotool key Up
sleep 0.5
shoot "$dialog" options_page2_keys
xdotool key Delete
sleep 1.5
e2e_hasnt Klarvo 2 || { fail "the Delete key asked about a built-in type"; xdotool key Escape; }
click_child "$dialog" Button "&Edit"
sleep 1.5
e2e_hasnt "Edit Junk File Type - .*" || fail "Edit opened a built-in type: $(xdotool search --onlyvisible --name '^Edit Junk' getwindowname 2>/dev/null)"
poke "$dialog" SysListView32 1 120 28
sleep 0.3
xdotool key End
sleep 0.3
click_child "$dialog" Button "&Edit"
if e2e_until "$E2E_WAIT" e2e_has "Edit Junk File Type - 'E2E Type'"; then
  click_child "Edit Junk File Type - 'E2E Type'" Button "Close"
  e2e_until "$E2E_WAIT" e2e_hasnt "Edit Junk File Type - 'E2E Type'" || fail "the editor stayed open after Close"
else
  fail "Edit did not open the user type after the keys moved back onto it"
fi

# ---- a day count: the upper box of page 5 gets 200
page 5
poke "$dialog" Edit 1
xdotool key End BackSpace BackSpace BackSpace
xdotool type --delay 30 "200"
sleep 0.3
shoot "$dialog" options_page5_edited
before_method=$(value Method)
click_child "$dialog" Button "&Save"
e2e_until "$E2E_WAIT" bash -c "tr -d '\r' <'$data/kvo.dll' | grep -qx 'Last Accessed File=200'" ||
  fail "Save did not write the day count: '$(value "Last Accessed File")'"
[ "$(value "Last Accessed Prefetch")" = 30 ] || fail "Last Accessed Prefetch is '$(value "Last Accessed Prefetch")'"
[ "$(value Method)" = "$before_method" ] || fail "Method changed to '$(value Method)'"
fn=$(value Functions)
[[ "$fn" == "|ietif|"*"|Uninstaller Issues|" ]] || fail "Functions is '$fn'"
head -1 "$data/defjunk.dll" | grep -q $'^Backup Files\t\\*\\.old\tY\tN\r$' ||
  fail "the unchecked built-in type reads '$(head -1 "$data/defjunk.dll" | cat -A)'"
[ "$(wc -l <"$data/defjunk.dll")" = 56 ] || fail "defjunk.dll has $(wc -l <"$data/defjunk.dll") lines"
grep -q $'^E2E Type\t\\*\\.e2e\tY\tY\r$' "$data/userjunk.dll" || fail "Save did not rewrite the user type: $(cat -A "$data/userjunk.dll")"
ls "$data" | grep -q '\.new$' && fail "a half-written type file was left: $(ls "$data")"

# ---- the backup folder: method S with a folder that does not exist, then away
page 4
click_child "$dialog" Button "&Move to The Following Folder"
poke "$dialog" Edit 1
xdotool key End
xdotool type --delay 30 '\NoSuchFolder'
click_child "$dialog" SysTreeView32 "" 40 40 100  # the page tree: the focus leaves the box
if e2e_until "$E2E_WAIT" e2e_has Klarvo 2; then
  sleep 0.5
  e2e_steady root "$shots/options_backup_check.png"
  xdotool key Return
  e2e_until "$E2E_WAIT" e2e_hasnt Klarvo 2 || fail "the backup-folder message stayed"
else
  fail "no backup-folder message"
fi
sleep 1
shoot "$dialog" options_page4_kept
[ -n "$(child "$dialog" Button "&Permanently Delete")" ] || fail "page 4 is not shown after the backup-folder check"
[ -z "$(child "$dialog" Button "&Auto")" ] || fail "page 5 shows after the backup-folder check"
f=$(t focus "$dialog")
[[ "$f" == Edit\|* ]] && [ "$(cut -d'|' -f3 <<<"$f")" = "$(nth "$dialog" Edit 1)" ] ||
  fail "the focus is not back in the backup-folder box: $f"

# ---- closing by the title bar drops what was not saved
t close "$dialog" || fail "no dialog to close"
e2e_until "$E2E_WAIT" e2e_hasnt "$dialog" || fail "the dialog did not close"
[ "$(value Method)" = "$before_method" ] || fail "closing saved the method"
kill -0 "$app" 2>/dev/null || fail "KVO.exe ended"
[ $status = 0 ] && echo "test_options: passed"
echo "test_options: screenshots in $shots"
exit $status
