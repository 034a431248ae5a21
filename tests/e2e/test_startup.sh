#!/usr/bin/env bash
# KVO.exe under Wine and Xvfb, from a machine without its data: the first start
# builds the data area and writes the default settings; a second start while it
# runs ends at once; closing it closes the help viewer and empties the work area.
# $1 = the Windows build folder (build/win or build/win64). Screenshots go to <build>/screenshots/.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_paths startup "$1" tool
kvo_wine_env "$work" x11
c="$WINEPREFIX/drive_c"
data="$c/ORVEDataPath/KVO"
# The program's view of a fresh machine: no data area, no backup folder.
rm -rf "$c/ORVEDataPath" "$c/KVOBak"

e2e_begin startup 1280x1024 help
# Waits up to $2 seconds for process $1 to end; its exit code, or 255 on time-out.
check_hidden() {
  local p a
  for p in "$@"; do
    a=$(t attr "$p") || { fail "no attributes for $p"; continue; }
    (( (a & 7) == 6 )) || fail "$p has attributes $a, not hidden and system"
  done
}
wait_pid() {
  local i
  for i in $(seq $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.1
  done
  return 255
}

(cd "$build/dist" && exec wine "$exe") >/dev/null 2>&1 &
app=$!
e2e_main_window Klarvo 90 || { fail "the main window did not appear"; import -window root "$shots/startup_failed.png"; exit 1; }
e2e_steady root "$shots/startup_first_start.png"

# ---- the data area of the first start
for f in kvo.dll defjunk.dll userjunk.dll "KVO data folder, please do not delete it"; do
  [ -f "$data/$f" ] || fail "$f missing"
done
[ -d "$c/KVOBak" ] || fail "C:\\KVOBak missing"
# kvo.dll is written after the folders are made: it is hidden at the next start or exit.
check_hidden 'C:\ORVEDataPath' 'C:\ORVEDataPath\KVO' 'C:\KVOBak' 'C:\ORVEDataPath\KVO\DupeFiles\scanned\A' \
  'C:\ORVEDataPath\KVO\DupeFiles\compared\other' 'C:\ORVEDataPath\KVO\userjunk.dll' \
  'C:\ORVEDataPath\KVO\KVO data folder, please do not delete it'

# ---- the defaults in the settings file
settings="$data/kvo.dll"
value() { tr -d '\r' <"$settings" | grep -m1 "^$1=" | cut -d= -f2-; }
declare -A want=(
  [Size]=Y [Modified]=Y ["Only Common"]=Y ["Least Size"]=10 ["Need Least"]=Y [Method]=D
  ["Backup Folder"]='C:\KVOBak' ["Interface Size"]=Small ["Last Accessed File"]=365
  ["Last Accessed Prefetch"]=30
  ["Common Types"]='*.txt;*.pdf;*.doc;*.xls;*.ppt;*.avi;*.wmv;*.mp3;*.mpg;*.mpeg;*.mp4;*.rm;*.rmvb;*.mov;*.vob;*.flv;*.jpg;*.gif;*.bmp;*.zip;*.rar;*.7z;*.exe'
)
for k in "${!want[@]}"; do
  [ "$(value "$k")" = "${want[$k]}" ] || fail "settings: $k is '$(value "$k")', not '${want[$k]}'"
done
fn=$(value Functions)
[ "$(tr -cd '|' <<<"$fn" | wc -c)" = 33 ] && [[ "$fn" == "|ietif|"*"|Uninstaller Issues|" ]] ||
  fail "settings: Functions is '$fn'"
ex=$(value "Except Folders")
[[ "$ex" == "Recycle Bin/All Recycle Bins|"*"/Cookies Folder" ]] && [ "$(tr -cd '|' <<<"$ex" | wc -c)" = 5 ] ||
  fail "settings: Except Folders is '$ex'"
echo "test_startup: Except Folders = $ex"
before=$(md5sum <"$settings")

# ---- a second start while the first runs
touch "$data/DupeFiles/scanned/B/left by a scan.txt"
start=$(date +%s%N)
(cd "$build/dist" && timeout 60 wine "$exe") >/dev/null 2>&1
code=$?
ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "test_startup: the second start ended with $code after $ms ms"
[ "$code" = 0 ] || fail "the second start ended with $code"
[ "$(t count Klarvo)" = 1 ] || fail "$(t count Klarvo) main windows after the second start"
kill -0 "$app" 2>/dev/null || fail "the first instance ended"
[ -f "$data/DupeFiles/scanned/B/left by a scan.txt" ] || fail "the second start touched the work area"
[ "$(md5sum <"$settings")" = "$before" ] || fail "the second start touched the settings"

# ---- closing with the help viewer open
(exec wine "$tool" window "KVO Help" 90) >/dev/null 2>&1 &
help=$!
e2e_until "$E2E_WAIT" e2e_has "KVO Help" || fail "the help window did not appear"
touch "$data/DupeFiles/compared/Q/left by a scan.txt"
e2e_steady root "$shots/startup_with_help.png"
t close Klarvo || fail "no main window to close"
wait_pid "$app" 30; code=$?
app=""
[ "$code" = 0 ] || fail "KVO.exe ended with $code on close (255: still running)"
wait_pid "$help" 30; code=$?
help=""
[ "$code" = 0 ] || fail "the help window was not closed with the program ($code)"

# ---- after exit: only the empty letter folders, the settings untouched
files=$(find "$data/DupeFiles" -type f | wc -l)
dirs=$(find "$data/DupeFiles" -mindepth 2 -maxdepth 2 -type d | wc -l)
deeper=$(find "$data/DupeFiles" -mindepth 3 | wc -l)
[ "$files" = 0 ] && [ "$dirs" = 54 ] && [ "$deeper" = 0 ] ||
  fail "work area after exit: $files files, $dirs letter folders, $deeper deeper entries"
[ "$(md5sum <"$settings")" = "$before" ] || fail "the settings file changed at exit"
check_hidden 'C:\ORVEDataPath\KVO\kvo.dll' 'C:\ORVEDataPath\KVO\DupeFiles\compared\Q' 'C:\KVOBak'

[ $status = 0 ] && echo "test_startup: passed; screenshots in $shots"
exit $status
