#!/usr/bin/env bash
# KVO.exe under Wine and Xvfb, on the Privacy page of a fresh prefix seeded with
# traces for every Privacy function: the scan lists the rows it should; a clean by
# deleting removes what the checked rows name and leaves the unchecked rows' objects
# and a locked file alone; moving puts files in the backup folder; recycling sends
# them to the recycle bin; one-click scans and cleans in one go.
# $1 = the Windows build folder (build/win or build/win64). Screenshots go to <build>/screenshots/.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_paths privacy "$1" tool
rm -rf "$work"
kvo_wine_env "$work" x11
# The browser clean-up commands of the cache, cookie and history rows are not in
# this Wine: rundll32 fails on them, and its crash box would cover the window; so
# would the crash debugger's console (black, with a scroll bar), one per command.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d"
c="$WINEPREFIX/drive_c"
user="$(basename "$(ls -d "$c/users/"* | grep -v -i public | head -1)")"
prof="C:\\users\\$user"
cache="$prof\\AppData\\Local\\Microsoft\\Windows\\INetCache"
cookies="$prof\\AppData\\Local\\Microsoft\\Windows\\INetCookies"
history="$prof\\AppData\\Local\\Microsoft\\Windows\\History"
recent="$prof\\AppData\\Roaming\\Microsoft\\Windows\\Recent"

e2e_begin privacy 1280x1024 holder
source "$(dirname "$0")/e2e_app.sh"

# ---------------------------------------------------------------- traces
seed_files() {
  for d in "$cache" "$cookies" "$history" "$recent"; do rm -rf "$(unix "$d")"; mkdir -p "$(unix "$d")"; done
  file "$cache\\page.htm" 2048
  file "$cache\\img\\logo.gif" 1024
  file "$cache\\content.ie5\\index.dat" 4096
  file "$cache\\content.ie5\\INDEX.DAT.bak" 512
  file "$cookies\\user@example.txt" 300
  file "$cookies\\caf$(printf '\xc3\xa9')@example.txt" 200
  file "$cookies\\index.dat" 1024
  file "$history\\History.IE5\\index.dat" 2048
  file "$recent\\report.lnk" 600
  file "$recent\\readonly.lnk" 100
  chmod a-w "$(unix "$recent\\readonly.lnk")"
  file "$recent\\locked.txt" 100
}
seed_registry() {
  local reg="$work/traces.reg"
  local long; long="$(head -c 3000 /dev/zero | tr '\0' 'w')"
  cat >"$reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\TypedUrls]
"url1"="http://example.com/"
"url2"=""
"url3"=hex:01,02,ff
"url5"=dword:0000002a
"url6"="http://long.example/$long"
@="http://default.example/"

[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU]
"a"="notepad\\\\1"
"b"="cmd\\\\1"
"MRUList"="ab"

[HKEY_CURRENT_USER\\Software\\Microsoft\\Search Assistant\\ACMru\\5603]
"000"="holiday"
"001"="invoice"

[HKEY_CURRENT_USER\\Software\\Microsoft\\Search Assistant\\ACMru\\5001]
"000"="report"

[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs]
"0"=hex:72,00,00,00

[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU\\txt]
"a"="C:\\\\x.txt"

[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\LastVisitedMRU]
"a"="notepad.exe"

[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\UserAssist\\{75048700-EF1F-11D0-9888-006097DEACF9}\\Count]
"x"=hex:01
REG
  wine reg import "Y:\\e2e_privacy\\traces.reg" </dev/null >/dev/null 2>&1 || fail "reg import failed"
  # A multi-string by hand: the importer here takes hex(7) bytes as 8-bit text.
  wine reg add 'HKCU\Software\Microsoft\Internet Explorer\TypedUrls' /v url4 /t REG_MULTI_SZ /d 'a\0b' /f \
    </dev/null >/dev/null 2>&1 || fail "reg add failed"
}

# ---------------------------------------------------------------- the program
settings="$c/ORVEDataPath/KVO/kvo.dll"
method() { sed -i "s/^Method=[^\r]*/Method=$1/" "$settings"; }

hk='HKCU\Software\Microsoft'
tab=$'\t'
e="$(printf '\xc3\xa9')"
long="http://long.example/$(head -c 3000 /dev/zero | tr '\0' 'w')"
expected() {
  LC_ALL=C sort <<ROWS
Temporary Internet Files${tab}IE Cache (1 Files)${tab}7.5${tab}$cache${tab}checked
Cookies${tab}Cookies (3 Files)${tab}1.5${tab}$cookies${tab}checked
History${tab}History (0 Files)${tab}2.${tab}$history${tab}checked
Recently Typed URL${tab}http://example.com/${tab}N/A${tab}Registry${tab}checked
Recently Typed URL${tab}01 02 ff${tab}N/A${tab}Registry${tab}checked
Recently Typed URL${tab}a b${tab}N/A${tab}Registry${tab}checked
Recently Typed URL${tab}42${tab}N/A${tab}Registry${tab}checked
Recently Typed URL${tab}$long${tab}N/A${tab}Registry${tab}checked
Recently Typed URL${tab}http://default.example/${tab}N/A${tab}Registry${tab}checked
Auto-fill Form History${tab}Auto-fill Form History${tab}N/A${tab}Registry${tab}checked
Auto-fill Password History${tab}Auto-fill Password History${tab}N/A${tab}Registry${tab}checked
Temporary Internet File${tab}page.htm${tab}2.${tab}$cache${tab}checked
Temporary Internet File${tab}logo.gif${tab}1.${tab}$cache\\img${tab}checked
Temporary Internet File${tab}INDEX.DAT.bak${tab}0.5${tab}$cache\\content.ie5${tab}checked
Cookie${tab}user@example.txt${tab}0.3${tab}$cookies${tab}checked
Cookie${tab}caf${e}@example.txt${tab}0.2${tab}$cookies${tab}checked
index.dat (Cache)${tab}index.dat${tab}4.${tab}$cache\\content.ie5${tab}checked
index.dat (Cookies)${tab}index.dat${tab}1.${tab}$cookies${tab}checked
index.dat (History)${tab}index.dat${tab}2.${tab}$history\\History.IE5${tab}checked
Recently Used Documents${tab}Recently Used Documents${tab}N/A${tab}Registry${tab}checked
Recently Used Document${tab}report.lnk${tab}0.6${tab}$recent${tab}checked
Recently Used Document${tab}readonly.lnk${tab}0.1${tab}$recent${tab}checked
Recently Used Document${tab}locked.txt${tab}0.1${tab}$recent${tab}checked
Run History (in Start menu)${tab}notepad\\1${tab}N/A${tab}Registry${tab}checked
Run History (in Start menu)${tab}cmd\\1${tab}N/A${tab}Registry${tab}checked
Run History (in Start menu)${tab}ab${tab}N/A${tab}Registry${tab}checked
Search History${tab}holiday${tab}N/A${tab}Registry${tab}checked
Search History${tab}invoice${tab}N/A${tab}Registry${tab}checked
Search History${tab}report${tab}N/A${tab}Registry${tab}checked
User Ran Applications History${tab}User Ran Applications History${tab}N/A${tab}Registry${tab}checked
Open/Save History${tab}Open/Save History${tab}N/A${tab}Registry${tab}checked
Other Explorer MRUs${tab}Other Explorer MRUs${tab}N/A${tab}Registry${tab}checked
ROWS
}

# ---------------------------------------------------------------- scan, then delete
seed_files
seed_registry
start_app
press click_scan
settle || fail "the scan did not settle"
shoot privacy_scan
if [ "$(shown)" != "$(expected)" ]; then
  fail "the scan's rows differ from the expected ones:"
  diff <(expected) <(shown) | cut -c1-160
fi

# Rows left unchecked keep their objects; a held file cannot go.
uncheck "http://example.com/"
uncheck "user@example.txt"
uncheck "Cookies (3 Files)"  # its command would clear the cookies on its own
rows | awk -F'\t' '$3 == "http://example.com/" || $3 == "user@example.txt"' | grep -q "${tab}checked" &&
  fail "a row could not be unchecked"
# Held for longer than a slow clean takes; ended once the clean has been checked.
wine "$tool" hold "$recent\\locked.txt" 300 >"$work/hold.out" 2>/dev/null &
holder=$!
e2e_until "$E2E_WAIT" grep -q held "$work/hold.out" 2>/dev/null || fail "the file could not be held"
clean || fail "the clean did not settle"
sleep 2  # the browser commands run on their own
shoot privacy_clean
for gone in "$cache\\page.htm" "$cache\\img\\logo.gif" "$cache\\content.ie5\\INDEX.DAT.bak" \
            "$cookies\\caf${e}@example.txt" "$recent\\report.lnk" "$recent\\readonly.lnk"; do
  exists "$gone" && fail "delete: $gone is still there"
done
for kept in "$cookies\\user@example.txt" "$recent\\locked.txt" "$cache\\content.ie5\\index.dat"; do
  exists "$kept" || fail "delete: $kept went"
done
value_exists "$hk\\Internet Explorer\\TypedUrls" url1 || fail "delete: the unchecked url1 went"
value_exists "$hk\\Internet Explorer\\TypedUrls" url2 || fail "delete: url2 (no data, no row) went"
for v in url3 url4 url5 url6; do value_exists "$hk\\Internet Explorer\\TypedUrls" $v && fail "delete: $v is still there"; done
value_exists "$hk\\Internet Explorer\\TypedUrls" "" && fail "delete: the default value is still there"
for v in a b MRUList; do value_exists "$hk\\Windows\\CurrentVersion\\Explorer\\RunMRU" $v && fail "delete: RunMRU $v remains"; done
value_exists "$hk\\Search Assistant\\ACMru\\5603" 000 && fail "delete: a search history value remains"
for k in RecentDocs ComDlg32\\OpenSaveMRU ComDlg32\\LastVisitedMRU UserAssist; do
  key_exists "$hk\\Windows\\CurrentVersion\\Explorer\\$k" && fail "delete: key $k remains"
done
pending="$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations </dev/null 2>/dev/null | tr -d '\r')"
echo "$pending" | grep -qi "INetCache.content.ie5.index.dat" || fail "delete: the cache index is not set to go at restart"
left="$(rows | cut -f3 | LC_ALL=C sort | tr '\n' '|')"
[ "$left" = "http://example.com/|locked.txt|user@example.txt|Cookies (3 Files)|" ] ||
  [ "$left" = "Cookies (3 Files)|http://example.com/|locked.txt|user@example.txt|" ] ||
  fail "delete: rows left are '$left'"
e2e_end holder 0
stop_app

# ---------------------------------------------------------------- move to the backup folder
method S
bak="C:\\KVOBak"
file "$bak\\user@example.txt" 10  # taken already: the cookie becomes user@example.txt.1
file "$cookies\\caf${e}@example.txt" 200
start_app
press click_scan
settle || fail "backup: the scan did not settle"
uncheck "Cookies (3 Files)"
clean || fail "backup: the clean did not settle"
shoot privacy_backup_clean
exists "$bak\\user@example.txt.1" || fail "backup: no user@example.txt.1 in the backup folder"
exists "$bak\\caf${e}@example.txt" || fail "backup: the non-ASCII cookie is not in the backup folder"
exists "$cookies\\user@example.txt" && fail "backup: the cookie is still in its folder"
exists "$recent\\locked.txt" && fail "backup: locked.txt (no longer held) was not moved"
stop_app

# ---------------------------------------------------------------- recycle
method R
file "$cache\\recycled.htm" 100
start_app
press click_scan
settle || fail "recycle: the scan did not settle"
clean || fail "recycle: the clean did not settle"
sleep 2
shoot privacy_recycle_clean
exists "$cache\\recycled.htm" && fail "recycle: the file is still in the cache"
ls "$HOME/.local/share/Trash/files/" 2>/dev/null | grep -q '^recycled' || fail "recycle: the file is not in the recycle bin"
stop_app

# ---------------------------------------------------------------- one-click with the default list
method D
file "$cache\\oneclick.htm" 100
file "$recent\\oneclick.lnk" 100
wine reg add "$hk\\Internet Explorer\\TypedUrls" /v url9 /d "http://oneclick.example/" /f </dev/null >/dev/null 2>&1
start_app
# The question box has the main window's title: two windows of that title.
asked() { e2e_has Klarvo 2; }
answered() { e2e_hasnt Klarvo 2; }
if e2e_click_until 30 click_one asked; then
  e2e_steady root "$shots/privacy_oneclick_question.png"
  e2e_click_until 15 "xdotool key Return" answered || fail "one-click: the question box stayed"
else
  shoot privacy_oneclick_question
  fail "one-click: no question box"
fi
# The run ends with the recent document and the typed address gone, the list still.
oneclick_done() { ! exists "$recent\\oneclick.lnk" && ! value_exists "$hk\\Internet Explorer\\TypedUrls" url9; }
e2e_until 90 oneclick_done
settle_after "unread" || fail "one-click: the list did not settle"
sleep 2
e2e_steady "$win" "$shots/privacy_oneclick.png"
# The default list holds the cache summary (its command clears the cache its own
# way) but not the file-by-file detail: the cache file is not a row of its own.
exists "$cache\\oneclick.htm" || fail "one-click: the cache file went without a row"
exists "$recent\\oneclick.lnk" && fail "one-click: the recent document is still there"
value_exists "$hk\\Internet Explorer\\TypedUrls" url9 && fail "one-click: the typed address is still there"
kill -0 "$app" 2>/dev/null || fail "KVO.exe ended"
stop_app

echo "test_privacy: screenshots in $shots"
exit $status
