#!/usr/bin/env bash
# KVO.exe under Wine and Xvfb, on the Advanced page: a seeded drive T: and a second
# drive letter S: onto C:\kvo-second (as a substituted drive is). The scan of the
# checked drives and folders lists exactly the seeded findings, duplicates come in
# groups whose first file is unchecked and coloured, one file reached by two paths
# is never its own duplicate, and a clean leaves one file of every group; then, with
# thousands of pairs, groups show in the list while the comparison still runs.
# $1 = the Windows build folder (build/win). Screenshots go to <build>/screenshots/.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_paths advanced "$1" tool
rm -rf "$work"
export KVO_WINE_SECOND_DRIVE=s
kvo_wine_env "$work" x11
c="$WINEPREFIX/drive_c"
tdrive="$work/tdrive"
mkdir -p "$tdrive"
ln -sfn "$tdrive" "$WINEPREFIX/dosdevices/t:"

e2e_begin advanced 1280x1024
tab=$'\t'

# ---------------------------------------------------------------- the seeded drives
put() { mkdir -p "$(dirname "$1")"; head -c "$2" /dev/zero | tr '\0' "${3:-x}" >"$1"; }
stamp="202601011200"  # one modification time for the files of a group
put "$tdrive/Junk/a.tmp" 10
put "$tdrive/Junk/b.log" 20
put "$tdrive/Junk/thumbs.db" 30
put "$tdrive/Junk/zero.txt" 0
put "$tdrive/Junk/keep.me" 40
put "$tdrive/Dlls/kernel32.dll" 50
put "$tdrive/Old/ancient.doc" 60
touch -a -d "400 days ago" "$tdrive/Old/ancient.doc"
mkdir -p "$tdrive/Hollow/inner/deeper"
put "$tdrive/Hollow/z.txt" 0
put "$tdrive/Dupes/A/report.txt" 12288 r
put "$tdrive/Dupes/B/report.txt" 12288 r
put "$tdrive/Dupes/C/report.txt" 13000 r   # another size: no duplicate
touch -m -t "$stamp" "$tdrive/Dupes/A/report.txt" "$tdrive/Dupes/B/report.txt" "$tdrive/Dupes/C/report.txt"
# The only copy of photo.jpg on C:, seen a second time through S:, and a real copy on T:.
put "$c/kvo-second/Data/photo.jpg" 15000 p
put "$tdrive/Pics/photo.jpg" 15000 p
touch -m -t "$stamp" "$c/kvo-second/Data/photo.jpg" "$tdrive/Pics/photo.jpg"
# A shortcut whose target on T: is gone: the link format's smallest form.
python3 - "$tdrive/Links/dead.lnk" 'T:\gone.exe' <<'PY'
import struct, sys
path, target = sys.argv[1], sys.argv[2].encode()
clsid = bytes([1, 0x14, 2, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46])
header = struct.pack('<I', 0x4C) + clsid + struct.pack('<II', 2, 0x20) + bytes(24) + struct.pack('<IIIH', 0, 0, 1, 0) + bytes(10)
volume = struct.pack('<IIII', 0x11, 3, 0x1234, 0x10) + b'\0'
vol_off = 0x1C; base_off = vol_off + len(volume); suffix_off = base_off + len(target) + 1
body = struct.pack('<IIIIII', 0x1C, 1, vol_off, base_off, 0, suffix_off) + volume + target + b'\0\0'
import os; os.makedirs(os.path.dirname(path), exist_ok=True)
open(path, 'wb').write(header + struct.pack('<I', len(body) + 4) + body + struct.pack('<I', 0))
PY
touch -a "$tdrive/Junk/"* "$tdrive/Dlls/"* "$tdrive/Links/"* "$tdrive/Dupes/"*/* "$tdrive/Pics/"* "$c/kvo-second/Data/"*

expected() {
  LC_ALL=C sort <<ROWS
Junk File${tab}a.tmp${tab}T:\\Junk${tab}checked
Junk File${tab}b.log${tab}T:\\Junk${tab}checked
Junk File${tab}thumbs.db${tab}T:\\Junk${tab}checked
Empty File${tab}zero.txt${tab}T:\\Junk${tab}checked
Redundant DLL${tab}kernel32.dll${tab}T:\\Dlls${tab}checked
Invalid Shortcut${tab}dead.lnk${tab}T:\\Links${tab}checked
Last Accessed 365 Days Before${tab}ancient.doc${tab}T:\\Old${tab}checked
Empty Folder${tab}Hollow${tab}T:\\${tab}checked
Duplicate File${tab}report.txt${tab}T:\\Dupes\\A${tab}group
Duplicate File${tab}report.txt${tab}T:\\Dupes\\B${tab}group
Duplicate File${tab}photo.jpg${tab}S:\\Data${tab}unchecked
Duplicate File${tab}photo.jpg${tab}T:\\Pics${tab}checked
ROWS
}

# ---------------------------------------------------------------- the program
(cd "$build/dist" && exec wine "$exe") >/dev/null 2>&1 &
app=$!
e2e_main_window Klarvo 90 || { fail "the main window did not appear"; import -window root "$shots/advanced_failed.png"; exit 1; }
x0=$X y0=$Y
away() { xdotool mousemove $((x0 + 5)) $((y0 + 5)); }
click_twips() { xdotool mousemove $((x0 + $1 / 15)) $((y0 + $2 / 15)) click 1; away; }
shoot() { away; e2e_steady "$win" "$shots/$1.png"; }
rows() { t rows Klarvo; }
# Which of two files of one folder listing comes first is the file system's choice:
# report.txt's rows show "group" in place of their marks, which are checked apart.
shown() {
  rows | awk -F'\t' '{ m = $6; if ($3 == "report.txt") m = "group"; print $2 "\t" $3 "\t" $5 "\t" m }' | LC_ALL=C sort
}
source "$(dirname "$0")/e2e_tree.sh"
# Clicks the node's text: loads and opens it.
open_node() {
  local line x y
  line="$(node "$1")"
  read -r x y <<<"$(echo "$line" | cut -f4)"
  xdotool mousemove "$x" "$y" click 1
  away
}

click_twips $((140 + 480)) $((4440 + 480))  # the Advanced page button
e2e_until 30 node_is "C:" checked || fail "the Advanced page shows no checked drive C:"
shoot advanced_page
# Only T:, S: and C:\kvo-second: C: and the build's drive Y: are unchecked.
mark "C:" unchecked
mark "Y:" unchecked
open_node "C:"
e2e_until 20 node_is "kvo-second" unchecked || fail "C:'s folders did not show"
mark "kvo-second" checked
node_is "S:" checked || fail "S: is not checked"
node_is "T:" checked || fail "T: is not checked"
shoot advanced_tree
tree >"$work/tree.txt"

click_twips 1767 5762  # Scan
e2e_list_settled 120 0 || fail "the scan did not end with rows"
shoot advanced_scan
if [ "$(shown)" != "$(expected)" ]; then
  fail "the scan's rows differ from the seeded findings:"
  diff <(expected) <(shown)
fi
[ "$(rows | awk -F'\t' '$3 == "report.txt" { print $6 }' | LC_ALL=C sort | tr '\n' ' ')" = "checked unchecked " ] ||
  fail "the report.txt group has not one unchecked and one checked row"
# The first file of each group is drawn in the head colour RGB(56, 109, 181).
head_row="$(rows | awk -F'\t' '$2 == "Duplicate File" && $6 == "unchecked" { print $7; exit }')"
if [ -n "$head_row" ]; then
  read -r hx hy hw hh <<<"$head_row"
  import -window root -crop "${hw}x${hh}+${hx}+${hy}" "$work/head_row.png" 2>/dev/null
  colours="$(convert "$work/head_row.png" -format %c histogram:info:- 2>/dev/null)"
  grep -qi "#386DB5" <<<"$colours" || fail "the group's first row is not in the head colour"
else
  fail "no unchecked duplicate row"
fi

# ---------------------------------------------------------------- clean
before="$(e2e_rows)"
click_twips 2712 5762  # Clean
e2e_list_settled 90 "$before" || fail "the clean did not change the list's $before rows"
shoot advanced_clean
for f in "Junk/a.tmp" "Junk/b.log" "Junk/thumbs.db" "Junk/zero.txt" "Dlls/kernel32.dll" "Links/dead.lnk" \
         "Old/ancient.doc" "Hollow" "Pics/photo.jpg"; do
  [ -e "$tdrive/$f" ] && fail "T:\\$f was not cleaned"
done
kept=0
for f in A B; do [ -e "$tdrive/Dupes/$f/report.txt" ] && kept=$((kept + 1)); done
[ $kept = 1 ] || fail "$kept files of the report.txt group are left, not one"
for f in "$tdrive/Junk/keep.me" "$tdrive/Dupes/C/report.txt" "$c/kvo-second/Data/photo.jpg"; do
  [ -e "$f" ] || fail "$f is gone"
done

stop_app

# ---------------------------------------------------------------- groups while the comparison runs
# Thousands of small pairs (the least size switched off), so that the comparison runs
# past the loader's first tick: groups show while the Cancel button still does.
sed -i 's/^Need Least=[^\r]*/Need Least=N/' "$c/ORVEDataPath/KVO/kvo.dll"
rm -rf "$tdrive"/*
for half in one two; do
  mkdir -p "$tdrive/Many/$half"
  (cd "$tdrive/Many/$half" && for i in $(seq -f "%05g" 1 5000); do printf x >"f$i.txt"; done &&
    touch -m -t "$stamp" ./*.txt)
done
(cd "$build/dist" && exec wine "$exe") >/dev/null 2>&1 &
app=$!
e2e_main_window Klarvo 90 || { fail "the main window did not appear again"; exit 1; }
x0=$X y0=$Y
click_twips $((140 + 480)) $((4440 + 480))
e2e_until 30 node_is "C:" checked || fail "the Advanced page shows no checked drive C:"
mark "C:" unchecked
mark "Y:" unchecked
mark "S:" unchecked
click_twips 1767 5762  # Scan
# Groups show while the comparison runs: rows, and the Cancel button still there
# after the picture is taken. Only the count is polled: a read of thousands of rows
# takes longer than the rest of the run, and longer still while the program is busy.
partial="" n=""
comparing() {
  e2e_running || return 1
  n="$(e2e_rows)" || return 1
  [ "${n:-0}" -gt 0 ] && [ "$n" -lt 10000 ] || return 1
  import -window "$win" "$work/comparing.png" 2>/dev/null && e2e_running && partial="$n"
}
scan_over() { [ "${n:-0}" -gt 0 ] && ! e2e_running; }
groups_or_end() { comparing || scan_over; }
e2e_until 180 groups_or_end
[ -n "$partial" ] && mv -f "$work/comparing.png" "$shots/advanced_comparing.png"
e2e_list_settled 240 0 || fail "the second scan did not end with rows"
[ -n "$partial" ] || fail "no groups showed while the comparison ran"
rows >"$work/many.txt"
total="$(grep -c . "$work/many.txt")"
n="$(awk -F'\t' '$2 == "Duplicate File"' "$work/many.txt" | wc -l)"
heads="$(awk -F'\t' '$2 == "Duplicate File" && $6 == "unchecked"' "$work/many.txt" | wc -l)"
[ "$total" = 10000 ] && [ "$n" = 10000 ] && [ "$heads" = 5000 ] ||
  fail "$total rows, $n of them duplicates with $heads heads, not 10000 duplicates with 5000 heads"
echo "test_advanced: $partial of 10000 duplicate rows shown while the comparison ran"
stop_app
[ $status = 0 ] && echo "test_advanced: passed"
exit $status
