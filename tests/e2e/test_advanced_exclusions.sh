#!/usr/bin/env bash
# KVO.exe under Wine and Xvfb, on the Advanced page, with a second drive letter R:
# onto C:\ itself and only R: checked in the folder tree, all six functions: the data
# folder, the Windows folder and an exception folder of the user's, with their files,
# are neither listed by the scan nor touched by the clean, while the seeded findings
# beside them are. The system is set not to keep access times, so "Last Accessed"
# lists nothing and the end of the run says why, once.
# $1 = the Windows build folder. Screenshots go to <build>/screenshots/.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_paths advanced_exclusions "$1" tool
rm -rf "$work"
kvo_wine_env "$work" x11
c="$WINEPREFIX/drive_c"
ln -sfn ../drive_c "$WINEPREFIX/dosdevices/r:"
e2e_begin advanced_exclusions 1280x1024
source "$(dirname "$0")/e2e_app.sh"
tab=$'\t'

# ---------------------------------------------------------------- the settings
# A first start writes the default settings; the exception folder is added to them.
start_app
stop_app
settings="$c/ORVEDataPath/KVO/kvo.dll"
[ -f "$settings" ] || { fail "no settings file after the first start"; exit 1; }
sed -i 's/^\(Except Folders=[^\r]*\)/\1|C:\\kvo-keep\/My own folder/' "$settings"
grep -q 'kvo-keep/My own folder' "$settings" || fail "the exception folder was not added to the settings"
wine reg add 'HKLM\SYSTEM\CurrentControlSet\Control\FileSystem' /v NtfsDisableLastAccessUpdate /t REG_DWORD /d 1 /f \
  </dev/null >/dev/null 2>&1 || fail "the access-time setting could not be written"

# ---------------------------------------------------------------- the seeded files
put() { mkdir -p "$(dirname "$1")"; head -c "$2" /dev/zero | tr '\0' "${3:-x}" >"$1"; }
stamp="202601011200"
excluded=("$c/kvo-keep/k.tmp" "$c/kvo-keep/zero.txt" "$c/kvo-keep/Hollow" "$c/kvo-keep/report.txt"
          "$c/windows/kvo-w.tmp" "$c/windows/kvo-empty.txt" "$c/windows/kvo-hollow"
          "$c/ORVEDataPath/KVO/kvo-junk.tmp" "$c/ORVEDataPath/KVO/kvo-empty.txt")
put "$c/kvo-keep/k.tmp" 10
put "$c/kvo-keep/zero.txt" 0
mkdir -p "$c/kvo-keep/Hollow"
put "$c/windows/kvo-w.tmp" 10
put "$c/windows/kvo-empty.txt" 0
mkdir -p "$c/windows/kvo-hollow"
put "$c/ORVEDataPath/KVO/kvo-junk.tmp" 10
put "$c/ORVEDataPath/KVO/kvo-empty.txt" 0
put "$c/kvo-work/a.tmp" 10
put "$c/kvo-work/none.txt" 0
mkdir -p "$c/kvo-work/Hollow"
put "$c/kvo-work/old.doc" 60
touch -a -d "400 days ago" "$c/kvo-work/old.doc"
# Three copies of report.txt: the one in the exception folder is no candidate.
for d in kvo-work/d1 kvo-work/d2 kvo-keep; do put "$c/$d/report.txt" 12288 r; done
touch -m -t "$stamp" "$c/kvo-work/d1/report.txt" "$c/kvo-work/d2/report.txt" "$c/kvo-keep/report.txt"

# ---------------------------------------------------------------- the tree: only R:
away() { xdotool mousemove $((x0 + 5)) $((y0 + 5)); }
source "$(dirname "$0")/e2e_tree.sh"
start_app
click_twips $((140 + 480)) $((4440 + 480))  # the Advanced page button
e2e_until "$E2E_WAIT" node_is "R:" checked || fail "the Advanced page shows no checked drive R:"
for d in $(tree | cut -f1 | grep -o '^[A-Z]:' | grep -v '^R:$'); do mark "$d" unchecked; done
[ "$(tree | awk -F'\t' '$2 == "checked"' | cut -f1 | grep -o '^[A-Z]:' | tr '\n' ' ')" = "R: " ] ||
  fail "not only R: is checked: $(tree | awk -F'\t' '$2 == "checked"' | cut -f1 | tr '\n' ' ')"
e2e_steady "$win" "$shots/advanced_exclusions_tree.png" >/dev/null

# ---------------------------------------------------------------- scan
boxed() { e2e_has Klarvo 2; }
unboxed() { e2e_hasnt Klarvo 2; }
press click_scan
# The run ends with the note on access times: a second window of the program's title.
if e2e_until 240 boxed; then
  sleep 1
  shoot advanced_exclusions_note
  note="$(t box Klarvo)"
  grep -q "Access times are not kept on R:, so no file there is listed as unused." <<<"$note" ||
    fail "the note does not say why nothing is unused on R: (it reads: $note)"
  [ "$(grep -c "Access times are not kept" <<<"$note")" = 1 ] || fail "the note is not told once: $note"
  dismiss() { xdotool key Return; }
  e2e_click_until 30 dismiss unboxed || fail "the note stayed open"
else
  fail "the run ended without saying that R: keeps no access times"
fi
settle || fail "the list did not settle after the scan"
e2e_steady "$win" "$shots/advanced_exclusions_scan.png" >/dev/null
rows >"$work/rows.txt"
listed() { awk -F'\t' '{ print $2 "\t" $3 "\t" $5 "\t" $6 }' "$work/rows.txt"; }
# Nothing in or of the excluded folders, whatever its case.
bad_rows="$(listed | grep -iE "${tab}R:\\\\(orvedatapath|windows|kvo-keep)(\\\\|${tab})|${tab}(orvedatapath|windows|kvo-keep)${tab}R:\\\\${tab}")"
[ -z "$bad_rows" ] || fail "rows of the excluded folders are listed:"$'\n'"$bad_rows"
listed | grep -q "^Last Accessed" && fail "a Last Accessed row on a volume that keeps no access times"
for want in "Junk File${tab}a.tmp${tab}R:\\kvo-work" "Empty File${tab}none.txt${tab}R:\\kvo-work" \
            "Empty Folder${tab}Hollow${tab}R:\\kvo-work" "Duplicate File${tab}report.txt${tab}R:\\kvo-work\\d1" \
            "Duplicate File${tab}report.txt${tab}R:\\kvo-work\\d2"; do
  listed | grep -qF "$want" || fail "the seeded finding is not listed: $want"
done
[ "$(listed | grep -c "^Duplicate File${tab}report.txt")" = 2 ] || fail "report.txt is not one group of two"
echo "test_advanced_exclusions: $(wc -l <"$work/rows.txt") rows on R:"

# ---------------------------------------------------------------- clean
clean || fail "the clean did not settle"
e2e_steady "$win" "$shots/advanced_exclusions_clean.png" >/dev/null
for f in "${excluded[@]}"; do [ -e "$f" ] || fail "${f#"$c"/} was touched by the clean"; done
for f in "$c/ORVEDataPath/KVO/kvo.dll" "$c/ORVEDataPath/KVO/DupeFiles/scanned/A"; do
  [ -e "$f" ] || fail "${f#"$c"/} was touched by the clean"
done
for f in kvo-work/a.tmp kvo-work/none.txt kvo-work/Hollow; do [ -e "$c/$f" ] && fail "$f was not cleaned"; done
kept=0
for d in d1 d2; do [ -e "$c/kvo-work/$d/report.txt" ] && kept=$((kept + 1)); done
[ $kept = 1 ] || fail "$kept files of the report.txt group are left, not one"
[ -e "$c/kvo-work/old.doc" ] || fail "old.doc was cleaned"
stop_app
[ $status = 0 ] && echo "test_advanced_exclusions: passed"
exit $status
