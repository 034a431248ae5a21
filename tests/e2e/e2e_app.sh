# Sourced by the end-to-end scripts that drive KVO.exe through a scan and a clean,
# after e2e_paths, kvo_wine_env and e2e_begin. Expects c (the prefix's drive_c);
# sets app, x0, y0 and win.
# Windows paths "C:\..." of the prefix as host paths.
unix() { local p="${1#C:\\}"; echo "$c/${p//\\//}"; }
file() {  # file WINPATH BYTES
  local u; u="$(unix "$1")"
  mkdir -p "$(dirname "$u")"
  head -c "$2" /dev/zero | tr '\0' 'x' >"$u"
}
x0=0 y0=0
start_app() {
  (cd "$build/dist" && exec wine "$exe") >/dev/null 2>&1 &
  app=$!
  e2e_main_window Klarvo 90 || { fail "the main window did not appear"; import -window root "$shots/${work##*/e2e_}_failed.png"; exit 1; }
  x0=$X y0=$Y
}
# A click at a point of the window given in twips (15 to a pixel).
click_twips() {
  xdotool mousemove $((x0 + $1 / 15)) $((y0 + $2 / 15)) click 1
  xdotool mousemove $((x0 + 5)) $((y0 + 5))
}
# The Scan and Clean buttons' middles on the small skin, and the One-click button's.
click_scan() { click_twips 1767 5762; }
click_clean() { click_twips 2712 5762; }
click_one() { click_twips 620 7020; }
rows() { t rows Klarvo; }
# The window's picture differs from the shot in $1: the program took the click.
window_changed() {
  import -window "$win" "$work/now.png" 2>/dev/null
  ! e2e_same "$work/before.png" "$work/now.png"
}
# Clicks a button of the window and waits until the window shows its effect. A
# click a loaded machine lost is given again only while the window still shows
# exactly what it showed before, so a slow but taken click is never doubled.
press() {
  local k
  xdotool mousemove $((x0 + 5)) $((y0 + 5))
  e2e_steady "$win" >/dev/null
  import -window "$win" "$work/before.png" 2>/dev/null
  for k in 1 2 3; do
    $1
    e2e_until 10 window_changed && return 0
  done
  fail "$1: the window did not change"
  return 1
}
# Waits until the scan has ended with rows: nothing runs and the row count holds.
settle() { e2e_list_settled 90 0; }
# settle_after BEFORE: waits until the row count differs from BEFORE's (a count;
# "unread" takes any) and then holds, nothing running; an empty list counts as
# settled (after a clean that took every row).
settle_after() {
  local other="$1"
  [ "$other" = unread ] && other=""
  e2e_list_settled 90 "$other"
}
# Cleans and waits for its end: the list loses its cleaned rows.
clean() {
  local before
  before="$(e2e_rows)"
  press click_clean
  settle_after "$before"
}
shown() { rows | cut -f2-6 | LC_ALL=C sort; }
unchecked() { [ "$(rows | awk -F'\t' -v n="$1" '$3 == n { print $6; exit }')" = unchecked ]; }
# Clicks the check box of the first row whose Name is $1.
uncheck() {
  local line x y w h
  line="$(rows | awk -F'\t' -v n="$1" '$3 == n { print; exit }')"
  [ -n "$line" ] || { fail "no row named $1"; return; }
  read -r x y w h <<<"$(echo "$line" | cut -f7)"
  local i
  for i in 1 2 3; do
    xdotool mousemove $((x + 9)) $((y + h / 2)) click 1
    e2e_until 10 unchecked "$1" && return
  done
  fail "the row $1 stays checked"
}
shoot() { import -window root "$shots/$1.png"; }
exists() { [ -e "$(unix "$1")" ]; }
# Registry: a value ("" the default value, which counts only when set) and a key.
value_exists() {
  if [ -z "$2" ]; then
    wine reg query "$1" /ve </dev/null 2>/dev/null | tr -d '\r' | grep "REG_SZ" | grep -vq "(value not set)"
  else
    wine reg query "$1" /v "$2" </dev/null >/dev/null 2>&1
  fi
}
key_exists() { wine reg query "$1" </dev/null >/dev/null 2>&1; }
