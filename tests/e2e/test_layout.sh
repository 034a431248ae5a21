#!/usr/bin/env bash
# Both skins for real: the main window's child controls stand at the places the
# layout gives them, in pixels (15 twips to a pixel here), within one pixel; and
# pictures to look at in each skin: the description with its options link, the
# Help menu open, and every page of the Options dialog.
# $1 = the Windows build folder (build/win or build/win64). Screenshots go to <build>/screenshots/.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_paths layout "$1" tool
kvo_wine_env "$work" x11
c="$WINEPREFIX/drive_c"

e2e_begin layout 1280x1024

# expect CHILDREN NAME MATCH LEFT TOP WIDTH HEIGHT (twips): MATCH picks the line
# ("class|text|" prefix, visible lines only).
expect() {
  local line got
  line="$(printf '%s\n' "$1" | grep -F -- "$3" | grep '|visible$' | head -1)"
  if [ -z "$line" ]; then fail "$2: no visible window"; return; fi
  got="$(printf '%s' "$line" | cut -d'|' -f3)"
  if ! awk -v got="$got" -v want="$4 $5 $6 $7" 'BEGIN {
      split(got, g, " "); split(want, w, " ");
      for (i = 1; i <= 4; i++) { d = g[i] - w[i] / 15; if (d < -1 || d > 1) exit 1 }
    }'; then
    fail "$2: at $got pixels, the layout says $4 $5 $6 $7 twips"
  fi
}

# A click at (x, y) twips inside the main window.
click_twips() { xdotool mousemove $((X + $1 / 15)) $((Y + $2 / 15)) click 1; }
dialog="Klarvo Options"
# Shoots every page of the Options dialog: a click on the page tree's first row,
# then the arrow key down, page by page.
options_pages() {
  local origin ox oy n k
  click_twips 620 5970  # picOpt's middle
  e2e_until "$E2E_WAIT" e2e_has "$dialog" || { fail "$1: the Options dialog did not open"; return; }
  sleep 1
  for n in 1 2 3 4 5; do
    origin=$(t origin "$dialog") || { fail "$1: no Options dialog for page $n"; return; }
    read -r ox oy _ <<<"$origin"
    xdotool mousemove $((ox + 6 + 40)) $((oy + 6 + 10)) click 1  # the page tree at (90, 90) twips
    sleep 0.3
    for ((k = 1; k < n; ++k)); do xdotool key Down; sleep 0.2; done
    e2e_steady "$(e2e_windows "$dialog" | head -1)" "$shots/layout_${1}_options_page$n.png" ||
      echo "test_layout: $1 Options page $n did not settle"
  done
  t close "$dialog" >/dev/null
  e2e_until "$E2E_WAIT" e2e_hasnt "$dialog" || fail "$1: the Options dialog did not close"
}

for skin in Big Small; do
  rm -rf "$c/ORVEDataPath"
  mkdir -p "$c/ORVEDataPath/KVO"
  printf '[Duplicate Files]\r\nCommon Types=*.txt\r\n[Other Options]\r\nInterface Size=%s\r\n' "$skin" \
    >"$c/ORVEDataPath/KVO/kvo.dll"
  (cd "$build/dist" && exec wine ./KVO.exe </dev/null >/dev/null 2>&1) &
  app=$!
  if ! e2e_main_window Klarvo 90; then fail "$skin: no main window"; continue; fi
  kids="$(t children Klarvo)"
  if [ "$skin" = Big ]; then
    expect "$kids" "$skin trvPrivacy" "SysTreeView32|" 1250 1230 2860 6810
    expect "$kids" "$skin lsvResult" "SysListView32|" 4200 1230 10555 9415
    expect "$kids" "$skin sbtScan" "|Scan|" 1340 8220 855 405
    expect "$kids" "$skin sbtClean" "|Clean|" 2285 8220 855 405
    expect "$kids" "$skin sbtToolbar(0)" "|Execute|" 9805 10735 1035 300
    expect "$kids" "$skin sbtToolbar(1)" "|Open|" 10930 10735 825 300
    expect "$kids" "$skin sbtToolbar(2)" "|Properties...|" 11845 10735 1365 300
    expect "$kids" "$skin sbtToolbar(3)" "|Invert Check|" 13300 10735 1365 300
  else
    expect "$kids" "$skin trvPrivacy" "SysTreeView32|" 1250 1230 2860 4150
    expect "$kids" "$skin lsvResult" "SysListView32|" 4200 1230 7189 6890
    expect "$kids" "$skin sbtScan" "|Scan|" 1340 5560 855 405
    expect "$kids" "$skin sbtClean" "|Clean|" 2285 5560 855 405
    expect "$kids" "$skin sbtToolbar(0)" "|Execute|" 6439 8210 1035 300
    expect "$kids" "$skin sbtToolbar(1)" "|Open|" 7564 8210 825 300
    expect "$kids" "$skin sbtToolbar(2)" "|Properties...|" 8479 8210 1365 300
    expect "$kids" "$skin sbtToolbar(3)" "|Invert Check|" 9934 8210 1365 300
  fi
  skinlc="$(printf '%s' "$skin" | tr 'A-Z' 'a-z')"
  import -display "$DISPLAY" -window root "$shots/layout_$skinlc.png" 2>/dev/null || true
  # The System page, its first row clicked, then End: "Old Prefetch data" with the link.
  click_twips 620 2820
  sleep 0.5
  click_twips 1750 1380
  sleep 0.3
  xdotool key End
  e2e_steady "$win" "$shots/layout_${skinlc}_link.png" || echo "test_layout: $skin: the description did not settle"
  # The Help menu at the help picture.
  if [ "$skin" = Big ]; then click_twips 14295 585; else click_twips 10995 585; fi
  sleep 1
  e2e_steady root "$shots/layout_${skinlc}_menu.png" || echo "test_layout: $skin: the menu did not settle"
  xdotool key Escape
  sleep 0.3
  options_pages "$skinlc"
  t close Klarvo >/dev/null
  e2e_end app 20
  printf '%s\n' "$kids" >"$work/children_$skinlc.txt"
done

[ $status -eq 0 ] && echo "test_layout: both skins' controls stand where the layout puts them"
exit $status
