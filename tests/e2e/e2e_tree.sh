# Sourced by the scripts that drive the Advanced page's folder tree (after e2e_lib.sh;
# the script gives `away`, which moves the pointer off the window's controls).

tree() { t tree Klarvo; }
node() { tree | awk -F'\t' -v n="$1" 'index($1, n) == 1 { print; exit }'; }
node_is() { [ "$(node "$1" | cut -f2)" = "$2" ]; }
# Clicks the check box of the first shown node whose text begins with $1 until it reads $2.
mark() {
  local line x y k
  for k in 1 2 3; do
    line="$(node "$1")"
    [ -n "$line" ] || { e2e_until 10 node_is "$1" checked || e2e_until 1 node_is "$1" unchecked; line="$(node "$1")"; }
    [ -n "$line" ] || { fail "no tree node $1"; return 1; }
    read -r x y <<<"$(echo "$line" | cut -f3)"
    xdotool mousemove "$x" "$y" click 1
    away
    e2e_until 10 node_is "$1" "$2" && return 0
  done
  fail "the node $1 does not read $2"
  return 1
}
