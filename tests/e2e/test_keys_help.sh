#!/usr/bin/env bash
# KVO.exe under Wine and Xvfb, built to ask a web server of this script's own on
# 127.0.0.1 for its newer versions: F3 scans and F5 cleans the Privacy page; the help
# picture opens the Help menu; the version check says there is no newer version when
# the published one (with its line break) is the installed one, offers a newer one
# with its release notes, and on OK opens the installer's address in the browser and
# ends the program through its shut-down; at start-up Cancel lets the program go on.
# $1 = the Windows build folder (build/win). Screenshots go to <build>/screenshots/.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_paths keys_help "$1" tool
exe="$build/e2e-web/KVO.exe"
[ -f "$exe" ] || { echo "test_keys_help: $exe missing"; exit 1; }
web_root="$(tr -d '\r\n' <"$build/e2e-web/web-root.txt")"  # http://127.0.0.1:PORT/
port="${web_root##*:}"
port="${port%/}"
rm -rf "$work"
mkdir -p "$work/www/update"
kvo_wine_env "$work" x11
# The browser clean-up commands of the cache, cookie and history rows are not in
# this Wine: rundll32 fails on them, and its crash box would cover the window; so
# would the crash debugger's console (black, with a scroll bar), one per command.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d"
# The "browser" writes down the address it is given instead of showing it.
cat >"$work/browser.sh" <<SH
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened.txt"
SH
chmod +x "$work/browser.sh"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$work/browser.sh" /f </dev/null >/dev/null 2>&1
c="$WINEPREFIX/drive_c"
user="$(basename "$(ls -d "$c/users/"* | grep -v -i public | head -1)")"
cookies="C:\\users\\$user\\AppData\\Local\\Microsoft\\Windows\\INetCookies"
unix() { local p="${1#C:\\}"; echo "$c/${p//\\//}"; }

e2e_begin keys_help 1280x1024 server
shoot() { e2e_steady root "$shots/$1.png" >/dev/null; }

# ---------------------------------------------------------------- the web server
publish() {  # publish VERSION-TEXT NOTES
  printf '%b' "$1" >"$work/www/update/latestver.txt"
  printf '%b' "$2" >"$work/www/update/update.txt"
}
publish '2.19.630\r\n' 'Nothing new.'
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/www" >"$work/server.log" 2>&1 &
server=$!
served() { grep -q "GET /update/latestver.txt" "$work/server.log"; }
e2e_until 10 python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null ||
  { fail "the web server did not start on port $port"; exit 1; }

# ---------------------------------------------------------------- the program
x0=0 y0=0
start_app() {
  (cd "$build/e2e-web" && exec wine "$exe") >/dev/null 2>&1 &
  app=$!
}
main_window() {
  e2e_main_window Klarvo 90 || { fail "the main window did not appear"; shoot keys_help_failed; exit 1; }
  x0=$X y0=$Y
}
ended() { ! kill -0 "$app" 2>/dev/null; }
click_twips() {
  xdotool mousemove $((x0 + $1 / 15)) $((y0 + $2 / 15)) click 1
  xdotool mousemove $((x0 + 5)) $((y0 + 5))
}
# The version label in the title area takes a click and does nothing with it: it
# gives the window the focus for the keys.
focus() { click_twips 5300 150; }
key() { focus; xdotool key "$1"; }
rows() { t rows Klarvo; }
has_rows() { local n; n="$(e2e_rows)"; [ "${n:-0}" -gt 0 ]; }
# The question or message box has the main window's title: two windows of that title.
boxed() { e2e_has Klarvo 2; }
unboxed() { e2e_hasnt Klarvo 2; }
box_text() { t box Klarvo; }
# The help picture's middle on the small skin.
open_help_menu() { click_twips 10995 585; }

# ---------------------------------------------------------------- F3 scans, F5 cleans
mkdir -p "$(unix "$cookies")"
echo x >"$(unix "$cookies")/user@example.txt"
start_app
main_window
e2e_until 20 served || fail "no version check at start-up"
sleep 1
boxed && fail "the published version equal to ours (with a line break) raised a question at start-up"
e2e_click_until 60 "key F3" has_rows || fail "F3 did not scan: no rows"
sleep 2
e2e_steady "$win" "$shots/keys_help_f3_scan.png" >/dev/null
rows | grep -q "user@example.txt" || fail "F3: the cookie is not among the rows"
key F5
e2e_until 60 test ! -e "$(unix "$cookies")/user@example.txt" || fail "F5 did not clean the cookie"
# The clean's commands have run: nothing of theirs covers the window meanwhile.
for _ in $(seq 8); do
  e2e_has "Wine Debugger" && { fail "F5: a crash debugger's window covers the main window"; break; }
  sleep 0.25
done
e2e_steady "$win" "$shots/keys_help_f5_clean.png" >/dev/null

# ---------------------------------------------------------------- the Help menu
# The menu shows at the help picture; its "Check for Updates" item (U) runs the check.
menu_check() {
  local k
  for k in 1 2 3; do
    open_help_menu
    sleep 1
    [ "${1:-}" = shoot ] && shoot keys_help_menu
    xdotool key u
    e2e_until 20 boxed && return 0
    xdotool key Escape
  done
  return 1
}
if menu_check shoot; then
  box_text | grep -q "No newer version is available" || fail "menu: no 'no newer version' message: $(box_text | head -3)"
  shoot keys_help_no_newer
  e2e_click_until 15 "xdotool key Return" unboxed || fail "menu: the message stayed"
else
  fail "the Help menu's check for updates showed nothing"
fi

# ---------------------------------------------------------------- a newer version from the menu
publish '2.19.631\r\n' 'What is new in 2.19.631:\r\n- Faster scans of large folders'
: >"$work/opened.txt"
dupe="$c/ORVEDataPath/KVO/DupeFiles/scanned/A"
echo x >"$dupe/left-over.txt"
if menu_check; then
  e2e_until 20 grep -q "Faster scans" <(box_text) || true
  text="$(box_text)"
  echo "$text" | grep -q "A new version of Klarvo is available" || fail "newer: the question lacks its text"
  echo "$text" | grep -q "Faster scans of large folders" || fail "newer: the question lacks the release notes"
  shoot keys_help_newer_question
  xdotool key Return
  e2e_until 30 ended || fail "OK: the program did not end"
  e2e_until 30 grep -q "${web_root}download/KVOSetup.exe" "$work/opened.txt" ||
    fail "OK: the installer's address was not opened (opened: $(cat "$work/opened.txt"))"
  [ -e "$dupe/left-over.txt" ] && fail "OK: the program ended without its shut-down (the work area was not emptied)"
  grep -q "GET /update/update.txt" "$work/server.log" || fail "newer: the release notes were not asked for"
else
  fail "menu: the newer version was not offered"
fi
e2e_end app 0
wineserver -w

# ---------------------------------------------------------------- offered at start-up, Cancel
# The question comes before the main window shows, so nothing has the focus yet: a
# click on the box gives it the keys.
box_shown() { t box Klarvo >/dev/null; }
box_gone() { ! box_shown; }
cancel_box() {
  local bw
  bw="$(e2e_windows Klarvo | head -1)"
  eval "$(xdotool getwindowgeometry --shell "$bw" 2>/dev/null)"
  xdotool mousemove $((X + 20)) $((Y + 20)) click 1
  xdotool key Escape
}
start_app
if e2e_until 60 box_shown; then
  sleep 2
  shoot keys_help_startup_question
  box_text | grep -q "Faster scans of large folders" || fail "start-up: the question lacks the release notes"
  e2e_click_until 30 cancel_box box_gone || fail "start-up: the question stayed"
  main_window
  sleep 1
  ended && fail "start-up: Cancel ended the program"
  e2e_steady "$win" "$shots/keys_help_after_cancel.png" >/dev/null
  t close Klarvo >/dev/null
  e2e_until 30 ended || fail "the program did not close"
else
  fail "start-up: no question for the newer version"
fi
e2e_end app 0

echo "test_keys_help: screenshots in $shots"
exit $status
