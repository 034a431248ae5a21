#!/usr/bin/env bash
# Both skins for real: the main window's child controls stand at the places the
# layout gives them, in pixels (15 twips to a pixel here), within one pixel.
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
  t close Klarvo >/dev/null
  e2e_end app 20
  printf '%s\n' "$kids" >"$work/children_$skinlc.txt"
done

[ $status -eq 0 ] && echo "test_layout: both skins' controls stand where the layout puts them"
exit $status
