#!/usr/bin/env bash
# KVO.exe under Wine and Xvfb, on the System page of a fresh prefix seeded with junk
# for every System function and canaries beside it: the scan lists the junk and
# none of the canaries; the clean removes exactly the checked findings, leaves an
# unchecked one and a held file, and every canary.
# $1 = the Windows build folder (build/win). Screenshots go to <build>/screenshots/.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_paths system "$1" tool
rm -rf "$work"
kvo_wine_env "$work" x11
c="$WINEPREFIX/drive_c"

e2e_begin system 1280x1024 holder
source "$(dirname "$0")/e2e_app.sh"

# ---------------------------------------------------------------- the fixture
envvar() { wine cmd /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r'; }
temp="$(envvar TEMP)"
profile="$(envvar USERPROFILE)"
user="$(envvar USERNAME)"
windir="$(envvar WinDir)"
desktop="$profile\\Desktop"
odd="Pr$(printf '\xc3\xbc')fung $(printf '\xe6\x97\xa5')"
tab=$'\t'
[ -n "$temp" ] && [ -n "$windir" ] && [ -n "$user" ] || { echo "test_system: no environment from Wine"; exit 1; }

# Findings: Type, Name and Location of each row the scan must list.
file "$temp\\a.tmp" 2048
file "$temp\\left unchecked.tmp" 100
file "$temp\\held.tmp" 100
file "$windir\\temp\\$odd\\b.tmp" 1024
file "$windir\\memory.dmp" 3072
file "C:\\FOUND.000\\FILE0000.CHK" 512
file "C:\\Found.7\\deeper\\chklist.ms" 100
file "$windir\\kvo logs\\setup.log" 100
file "$windir\\kvo logs\\$odd\\odd.log" 100
file "$desktop\\gone.exe" 10
t shortcut "$desktop\\gone.lnk" "$desktop\\gone.exe" || fail "the shortcut could not be made"
rm -f "$(unix "$desktop\\gone.exe")"
file "$windir\\\$NtUninstallKB123456\$\\spuninst.exe" 100
file "$windir\\SoftwareDistribution\\Download\\abc\\update.cab" 1024
file "$windir\\Prefetch\\OLD.EXE-12345678.pf" 100
touch -a -d "60 days ago" "$(unix "$windir\\Prefetch\\OLD.EXE-12345678.pf")"
findings() {
  cat <<ROWS
User Temporary File${tab}a.tmp${tab}$temp
User Temporary File${tab}left unchecked.tmp${tab}$temp
User Temporary File${tab}held.tmp${tab}$temp
System Temporary File${tab}b.tmp${tab}$windir\\temp\\$odd
CHKDSK File Fragment${tab}FILE0000.CHK${tab}C:\\FOUND.000
CHKDSK File Fragment${tab}chklist.ms${tab}C:\\Found.7\\deeper
Windows Log File${tab}setup.log${tab}$windir\\kvo logs
Windows Log File${tab}odd.log${tab}$windir\\kvo logs\\$odd
Invalid Shortcut (${user}'s Desktop)${tab}gone.lnk${tab}$desktop
Uninstall File for Windows Update${tab}spuninst.exe${tab}$windir\\\$NtUninstallKB123456\$
Windows Update Source File${tab}update.cab${tab}$windir\\SoftwareDistribution\\Download\\abc
Old Prefetch data${tab}OLD.EXE-12345678.pf${tab}$windir\\Prefetch
Recycle Bins${tab}Each Recycle Bin
Memory Dumps${tab}System Memory Dumps (1 File)${tab}System Drive
Windows System Log${tab}System Category (0 Items)${tab}Windows System
Windows System Log${tab}Application Category (0 Items)${tab}Windows System
Windows System Log${tab}Security Category (0 Items)${tab}Windows System
Menu Order Caches${tab}in Start Menu and Favorites${tab}Registry
Tray Notifications Cache${tab}Tray Notifications Cache${tab}Registry
Windows Size and Location Caches${tab}Windows Size and Location Caches${tab}Registry
ROWS
}
# Canaries: never listed, never removed.
canaries=(
  "C:\\FOUND.000\\readme.txt"
  "C:\\FOUND\\no-dot.chk"
  "C:\\Data\\FOUND.000\\below.chk"
  "C:\\root.chk"
  "$windir\\kvo logs\\setup.ini"
  "$windir\\kvo logs\\setup.logx"
  "$desktop\\there.exe"
  "$desktop\\there.lnk"
  "$desktop\\garbage.lnk"
  "$desktop\\missing drive.lnk"
  "$windir\\Backup\$NtUninstall\\no.dll"
  "$windir\\SoftwareDistribution\\DataStore\\keep.edb"
  "$windir\\Prefetch\\NEW.EXE-87654321.pf"
  "$windir\\Prefetch\\old.txt"
)
for f in "${canaries[@]}"; do file "$f" 100; done
t shortcut "$desktop\\there.lnk" "$desktop\\there.exe" || fail "the valid shortcut could not be made"
# A link whose target is on a drive that does not exist: not known to be missing.
t shortcut "$desktop\\missing drive.lnk" "Q:\\Apps\\gone.exe" || file "$desktop\\missing drive.lnk" 0
touch -a -d "2 days ago" "$(unix "$windir\\Prefetch\\NEW.EXE-87654321.pf")"
touch -a -d "90 days ago" "$(unix "$windir\\Prefetch\\old.txt")"
explorer='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer'
wine reg add "$explorer\\MenuOrder\\Start Menu" /v Order /t REG_BINARY /d 01 /f </dev/null >/dev/null 2>&1
wine reg add "$explorer\\StreamMRU" /v 0 /t REG_BINARY /d 02 /f </dev/null >/dev/null 2>&1
for v in IconStreams PastIconsStream KeepMe; do
  wine reg add "$explorer\\TrayNotify" /v $v /t REG_BINARY /d 03 /f </dev/null >/dev/null 2>&1
done

# ---------------------------------------------------------------- scan
# The System page button's middle (Left 140, Top 2340, 960 twips square).
click_system() { click_twips 620 2820; }
start_app
press click_system
press click_scan
settle || fail "the scan did not settle"
shoot system_scan
rows >"$work/scanned.txt"
listed() { cut -f2,3,5 "$work/scanned.txt"; }
while IFS= read -r want; do
  case "$want" in
    Recycle*) cut -f2,5 "$work/scanned.txt" | grep -ixF "$want" >/dev/null || fail "not listed: $want" ;;
    *) listed | grep -ixF "$want" >/dev/null || fail "not listed: $want" ;;
  esac
done < <(findings)
for f in "${canaries[@]}"; do
  name="${f##*\\}" folder="${f%\\*}"
  listed | cut -f2,3 | grep -xF "$name$tab$folder" >/dev/null && fail "a canary is listed: $f"
done
grep -q "${tab}unchecked${tab}" "$work/scanned.txt" && fail "a row was listed unchecked"

# ---------------------------------------------------------------- clean
uncheck "left unchecked.tmp"
wine "$tool" hold "$temp\\held.tmp" 300 >"$work/hold.out" 2>/dev/null &
holder=$!
e2e_until "$E2E_WAIT" grep -q held "$work/hold.out" 2>/dev/null || fail "the file could not be held"
clean || fail "the clean did not settle"
shoot system_clean
# Every file row that was checked is gone, but the held file; the unchecked stays.
while IFS="$tab" read -r _ type name size location state _; do
  case "$location" in [A-Za-z]:\\*) ;; *) continue ;; esac
  path="$location\\$name"
  if [ "$name" = "left unchecked.tmp" ] || [ "$name" = held.tmp ]; then
    exists "$path" || fail "clean: $path went"
  else
    exists "$path" && fail "clean: the checked $path is still there"
  fi
done <"$work/scanned.txt"
exists "$windir\\memory.dmp" && fail "clean: the memory dump is still there"
for f in "${canaries[@]}"; do exists "$f" || fail "clean: the canary $f went"; done
key_exists "$explorer\\MenuOrder" && fail "clean: the menu order key is still there"
key_exists "$explorer\\StreamMRU" && fail "clean: the size and location key is still there"
value_exists "$explorer\\TrayNotify" IconStreams && fail "clean: IconStreams is still there"
value_exists "$explorer\\TrayNotify" PastIconsStream && fail "clean: PastIconsStream is still there"
value_exists "$explorer\\TrayNotify" KeepMe || fail "clean: a tray value beside the cache went"
left="$(rows | cut -f3,6 | LC_ALL=C sort | tr '\n\t' '|,')"
[ "$left" = "held.tmp,checked|left unchecked.tmp,unchecked|" ] || fail "clean: rows left are '$left'"
e2e_end holder 0
kill -0 "$app" 2>/dev/null || fail "KVO.exe ended"
stop_app

echo "test_system: screenshots in $shots"
exit $status
