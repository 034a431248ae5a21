#!/usr/bin/env bash
# The end-to-end library's own guard: a script that runs past its limit is ended by
# its watchdog, which says what it was waiting for and what the screen showed and
# leaves a screenshot, whether the script polls a condition or waits on a Wine
# program that never returns; its display goes with it.
# $1 = the Windows build folder. Screenshots go to <build>/screenshots/.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_paths watchdog "$1" tool
rm -rf "$work"
mkdir -p "$work"
status=0
E2E_NAME=watchdog

# A script stuck in one of two ways; the watchdog should end it after 8 s.
cat >"$work/stuck.sh" <<'SCRIPT'
set -uo pipefail
source "$1/tests/e2e/e2e_lib.sh"
e2e_paths watchdog_stuck "$2" tool
kvo_wine_env "$work" x11
e2e_begin watchdog_stuck 640x480
echo "display $DISPLAY"
case "$3" in
  poll) e2e_until 600 e2e_has "Never Shown" ;;
  wine) e2e_step "a test window that stays"; wine "$tool" window "Kvo Stays" 600 ;;
esac
echo "the stuck script went on"
SCRIPT

# case | what the watchdog's report names as the last step
while IFS='|' read -r how step; do
  began=$SECONDS
  # Bounded from outside too, so that a watchdog that never fires fails this test in time.
  out="$(KVO_E2E_LIMIT=8 timeout -k 5 60 bash "$work/stuck.sh" "$root" "$build" "$how" 2>&1)"
  code=$? took=$((SECONDS - began))
  shot="$shots/watchdog_stuck_out_of_time.png"
  display="$(sed -n 's/^display :\([0-9]*\)$/\1/p' <<<"$out")"
  [ "$code" = 1 ] || fail "$how: the stuck script exited with $code, not 1"
  grep -qF "test_watchdog_stuck: out of time after 8 s; last $step" <<<"$out" ||
    fail "$how: the report does not name the step '$step': $out"
  grep -qF "the screen: $shot" <<<"$out" && [ -s "$shot" ] || fail "$how: no screenshot $shot"
  grep -q "went on" <<<"$out" && fail "$how: the script went on after its watchdog"
  # The limit, the report and the clean-up, well inside the 600 s the script waited for.
  [ "$took" -le 60 ] || fail "$how: the stuck script took $took s to end"
  [ -n "$display" ] && [ -e "/tmp/.X$display-lock" ] && fail "$how: its display :$display is still held"
  rm -f "$shot"
done <<'CASES'
poll|wait (up to 600 s) for: e2e_has Never Shown
wine|a test window that stays
CASES

[ $status = 0 ] && echo "test_watchdog: passed"
exit $status
