# Sourced by the end-to-end scripts: a display of their own, waits on conditions
# with a time-out instead of fixed sleeps, steady screenshots.
# A loaded machine delays paints and clicks by seconds; every wait here is bounded.

# e2e_paths NAME BUILD [tool]: what every script works with (build, root, exe,
# tool, shots, work) and Wine's helpers; stops when KVO.exe (or, with "tool", the
# test tool) is not built.
e2e_paths() {
  build="$(cd "${2:?build folder}" && pwd)"
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  exe="$build/dist/KVO.exe"
  tool="$build/testtools/kvo_test_tool.exe"
  shots="$build/screenshots"
  work="$build/e2e_$1"
  mkdir -p "$shots"
  local f
  for f in "$exe" ${3:+"$tool"}; do [ -f "$f" ] || { echo "test_$1: $f missing"; exit 1; }; done
  for f in Xvfb xdotool import convert compare; do
    command -v "$f" >/dev/null || { echo "test_$1: $f missing (scripts/setup installs it)"; exit 1; }
  done
  source "$root/scripts/lib/wine.sh"
  export KVO_WINE_DRIVE_DIR="$build"
}

E2E_WAIT="${KVO_E2E_WAIT:-30}"  # seconds a condition may take before a step fails
# Seconds the whole script may take: ctest passes its own limit less a margin, so a
# script that runs out says where it was before ctest ends it without a word.
E2E_LIMIT="${KVO_E2E_LIMIT:-540}"
E2E_XVFB=""
E2E_NAME=""
E2E_PIDS="app"
E2E_STEP_FILE=""
E2E_SHOTS=0

# e2e_begin NAME WIDTHxHEIGHT [VAR...]: the start every script shares, once its Wine
# prefix is set: on exit the program ($app) and the processes whose pids the VARs
# hold end, then e2e_on_exit when the script has one, this prefix's wineserver and
# the display. Starts the display (KVO_E2E_<NAME>_DISPLAY, then KVO_E2E_DISPLAY,
# tried first) and sets status=0 for fail.
e2e_begin() {
  local size="$2" own v
  E2E_NAME="$1"
  shift 2
  E2E_PIDS="app E2E_WATCHDOG $*"
  for v in $E2E_PIDS; do printf -v "$v" '%s' ""; done
  E2E_STEP_FILE="$(mktemp)"
  trap e2e_cleanup EXIT
  trap e2e_out_of_time TERM
  own="KVO_E2E_$(tr '[:lower:]' '[:upper:]' <<<"$E2E_NAME")_DISPLAY"
  e2e_display "$size" ${!own:-} ${KVO_E2E_DISPLAY:-} || { echo "test_$E2E_NAME: no free X display"; exit 1; }
  status=0
  e2e_watchdog
}
e2e_cleanup() {
  local v
  for v in $E2E_PIDS; do [ -n "${!v:-}" ] && kill "${!v}" 2>/dev/null; done
  declare -F e2e_on_exit >/dev/null && e2e_on_exit
  [ -n "${WINEPREFIX:-}" ] && { wineserver -k >/dev/null 2>&1 || true; }  # our own WINEPREFIX only
  e2e_display_stop  # gone before the next run looks for a display
  rm -f "$E2E_STEP_FILE"
}
# After E2E_LIMIT seconds the watchdog says what the script was waiting for and what
# the screen showed, then ends the script: its Wine programs first (our prefix's
# server), so that a call the script waits on returns and the TERM is taken.
e2e_watchdog() {
  local parent=$$ end=$((SECONDS + E2E_LIMIT))
  (
    trap - EXIT TERM
    while [ "$SECONDS" -lt "$end" ]; do
      sleep 1
      kill -0 "$parent" 2>/dev/null || exit 0
    done
    echo "test_$E2E_NAME: out of time after $E2E_LIMIT s; last $(cat "$E2E_STEP_FILE" 2>/dev/null)"
    e2e_seen out_of_time
    kill -TERM "$parent"
    [ -n "${WINEPREFIX:-}" ] && { wineserver -k >/dev/null 2>&1 || true; }
  ) &
  E2E_WATCHDOG=$!
}
e2e_out_of_time() {
  E2E_WATCHDOG=""
  echo "test_$E2E_NAME: failed: ended by a TERM signal"
  exit 1
}
# e2e_seen [SHOT]: what the main window shows, read cheaply (no list is read): the
# buttons that show, the row count, and a screenshot (<name>_failed_<n>.png for the
# first five failures, or <name>_SHOT.png). Said with every failure and on a time-out.
e2e_seen() {
  local buttons rows shot=""
  if [ -n "${1:-}" ]; then
    shot="$shots/${E2E_NAME}_$1.png"
  elif [ "$E2E_SHOTS" -lt 5 ]; then
    E2E_SHOTS=$((E2E_SHOTS + 1))
    shot="$shots/${E2E_NAME}_failed_$E2E_SHOTS.png"
  fi
  [ -n "${DISPLAY:-}" ] || shot=""
  [ -z "$shot" ] || import -window root "$shot" 2>/dev/null || shot=""
  if [ -f "$tool" ] && [ -n "${WINEPREFIX:-}" ] && t count Klarvo | grep -qv '^0$'; then
    buttons="$(t children Klarvo | awk -F'|' '$1 == "Button" && $2 != "" && $4 == "visible" { printf "%s ", $2 }')"
    rows="$(t rowcount Klarvo)" || rows="no list"
    echo "  the main window shows the buttons: ${buttons:-none}; its list has ${rows:-no} rows"
  else
    echo "  no main window"
  fi
  [ -n "$shot" ] && echo "  the screen: $shot"
  return 0
}
# e2e_step TEXT: what the script does now, for the watchdog's report.
e2e_step() { [ -n "$E2E_STEP_FILE" ] && printf '%s\n' "$*" >"$E2E_STEP_FILE"; return 0; }
# fail MESSAGE: reports a failed check and what the window shows; the script goes on
# and exits with status 1.
fail() { echo "test_$E2E_NAME: $*"; e2e_seen; status=1; }
# ok/bad MESSAGE: every check's outcome said and counted, for scripts that list them all.
passed=0 failed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; e2e_seen; failed=$((failed + 1)); status=1; }
# The test tool, its output without Wine's CRs, its exit code.
t() { wine "$tool" "$@" 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }

# The main window's scan (or clean) runs: its Cancel button shows. Cheap: no list is read.
e2e_running() { t children Klarvo | grep -q '^Button|Cancel|.*|visible$'; }
# The result list's row count, one message to the program.
e2e_rows() { t rowcount Klarvo; }
# e2e_list_settled SECONDS [OTHER-THAN]: waits until nothing runs and the row count
# is the same in two readings a second apart (and, given OTHER-THAN, another count);
# the count is left in E2E_ROW_COUNT. Polls cheap things only: a list of thousands of
# rows is read once, by the caller, when this is true.
e2e_list_settled() {
  E2E_ROW_COUNT="" E2E_OTHER_THAN="${2:-}"
  e2e_until "$1" e2e_count_steady
}
e2e_count_steady() {
  local n
  e2e_running && return 1
  n="$(e2e_rows)" || return 1
  [ -n "$n" ] && [ "$n" != "$E2E_OTHER_THAN" ] || return 1
  if [ "$n" = "$E2E_ROW_COUNT" ]; then
    sleep 1
    ! e2e_running && [ "$(e2e_rows)" = "$n" ] && return 0
  fi
  E2E_ROW_COUNT="$n"
  return 1
}

# e2e_end VAR SECONDS: waits up to SECONDS for the process whose pid VAR holds to
# end, then kills it (a loaded machine has left one that never ended), and clears
# VAR. False when it had to be killed.
e2e_end() {
  local pid="${!1:-}" ended=0
  printf -v "$1" '%s' ""
  [ -n "$pid" ] || return 0
  e2e_until "$2" e2e_ended "$pid" && ended=1
  if [ "$ended" = 0 ]; then
    kill "$pid" 2>/dev/null
    e2e_until 5 e2e_ended "$pid" || kill -9 "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null
  [ "$ended" = 1 ]
}
e2e_ended() { ! kill -0 "$1" 2>/dev/null; }
# Closes KVO.exe's main window and waits, bounded, for the program to end.
stop_app() {
  t close Klarvo >/dev/null
  t gone Klarvo 20 >/dev/null || fail "the main window did not close"
  e2e_end app "$E2E_WAIT" || echo "test_$E2E_NAME: KVO.exe had not ended $E2E_WAIT s after its window closed: killed it"
}

# e2e_until SECONDS COMMAND...: runs COMMAND until it succeeds; false on time-out.
e2e_until() {
  local end=$((SECONDS + $1))
  shift
  e2e_step "wait (up to $((end - SECONDS)) s) for: $*"
  while :; do
    "$@" && return 0
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.25
  done
}

# e2e_display WIDTHxHEIGHT [DISPLAY...]: starts Xvfb on the first free display,
# the given ones first, and exports DISPLAY. Other runs may hold displays or take
# one at the same moment: a display counts as ours only when its lock names our server.
e2e_display() {
  local size="$1" n lock
  shift
  for n in "$@" $(seq 100 199); do
    n="${n#:}"
    [ -n "$n" ] || continue
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    E2E_XVFB=$!
    for _ in $(seq 100); do
      kill -0 "$E2E_XVFB" 2>/dev/null || break
      lock="$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")"
      if [ "$lock" = "$E2E_XVFB" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.1
    done
    kill "$E2E_XVFB" 2>/dev/null
    wait "$E2E_XVFB" 2>/dev/null
    E2E_XVFB=""
  done
  return 1
}

# Ends our server and waits for it, so its display is free for the next run.
e2e_display_stop() {
  [ -n "$E2E_XVFB" ] || return 0
  kill "$E2E_XVFB" 2>/dev/null
  wait "$E2E_XVFB" 2>/dev/null
  E2E_XVFB=""
}

# Visible top-level windows titled exactly $1.
e2e_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
e2e_count() { e2e_windows "$1" | wc -l; }
e2e_has() { [ "$(e2e_count "$1")" -ge "${2:-1}" ]; }
e2e_hasnt() { [ "$(e2e_count "$1")" -lt "${2:-1}" ]; }

# e2e_main_window TITLE [SECONDS]: waits for the window, then for its place and
# picture to stop changing (the first paint). Sets win, X, Y, WIDTH, HEIGHT.
e2e_main_window() {
  local title="$1" secs="${2:-60}"
  win=""
  e2e_until "$secs" e2e_has "$title" || return 1
  win="$(e2e_windows "$title" | head -1)"
  e2e_settled_geometry 0.25
  e2e_steady "$win" >/dev/null
  return 0
}

# e2e_settled_geometry SECONDS: reads $win's place until two readings SECONDS apart
# agree (40 readings at most: a loaded machine moves a window late). Sets X, Y,
# WIDTH, HEIGHT.
e2e_settled_geometry() {
  local before="" now="" i
  for i in $(seq 40); do
    now="$(xdotool getwindowgeometry --shell "$win" 2>/dev/null)"
    [ -n "$now" ] && [ "$now" = "$before" ] && break
    before="$now"
    sleep "$1"
  done
  eval "$now"
}

e2e_same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" = 0 ]; }

# e2e_steady TARGET [FILE]: shoots TARGET (a window id or "root") until two shots
# half a second apart agree, so a late repaint is not taken for the picture.
# Leaves the shot in FILE when given; false when it never settled.
e2e_steady() {
  local target="$1" file="${2:-}" tmp a b i
  tmp="$(mktemp -d)"
  a="$tmp/a.png" b="$tmp/b.png"
  import -window "$target" "$a" 2>/dev/null
  for i in $(seq 40); do
    sleep 0.5
    import -window "$target" "$b" 2>/dev/null
    if e2e_same "$a" "$b"; then
      [ -n "$file" ] && mv -f "$b" "$file"
      rm -rf "$tmp"
      return 0
    fi
    mv -f "$b" "$a"
  done
  [ -n "$file" ] && mv -f "$a" "$file"
  rm -rf "$tmp"
  return 1
}

# e2e_click_until SECONDS CLICK-COMMAND CONDITION...: clicks, then waits for the
# condition; a click the loaded machine lost is given again, up to three times
# within the time. Only for clicks that do nothing more when given twice.
e2e_click_until() {
  local secs="$1" click="$2" k
  shift 2
  for k in 1 2 3; do
    $click
    e2e_until $((secs / 3)) "$@" && return 0
  done
  return 1
}
