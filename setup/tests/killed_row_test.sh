# A release row killed as CTest kills one past its time limit (SIGKILL to
# the test and every process under it, no trap run) leaves no process of its
# Wine session behind: neither its Xvfb nor its wineserver nor a program it
# started, once its watchdog has ended the session. The row killed is this
# script's own inner row, which holds a DLL loaded in its prefix until then.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

if [ "$test_name" = killed_row.inner ]; then
  hold held "$hold_dll_x64" "$(windows_path "$dll_x64")"
  sleep infinity
fi

inner_state=$work/killed_row.inner
setsid bash "$0" "$1" killed_row.inner >"$state/inner.log" 2>&1 &
inner=$!
waited=0
until [ -f "$inner_state/held.ready" ] || [ "$waited" -ge 240 ] || ! kill -0 "$inner" 2>/dev/null; do
  sleep 0.5
  waited=$((waited + 1))
done
[ -f "$inner_state/held.ready" ] || { fail "the inner row never held its DLL: $(cat "$state/inner.log")"; finish_test; }
check "the inner row's session runs" [ -n "$(session_processes "$inner_state/wine/prefix" wineserver)" ]

# The inner row and every process under it, as CTest finds them.
descendants() {
  local pid=$1 child
  echo "$pid"
  for child in $(awk -v parent="$pid" '$4 == parent { print $1 }' /proc/[0-9]*/stat 2>/dev/null); do
    descendants "$child"
  done
}
# shellcheck disable=SC2046 # one pid a word
kill -KILL $(descendants "$inner") 2>/dev/null || true
wait "$inner" 2>/dev/null || true
waited=0
until [ -z "$(session_processes "$inner_state/wine/prefix")" ] || [ "$waited" -ge 40 ]; do
  sleep 0.5
  waited=$((waited + 1))
done
left=$(session_processes "$inner_state/wine/prefix")
[ -z "$left" ] || fail "the killed row left, 20 s on:
$left"
# Nothing of it to outlive this test either way.
for pid in $(cut -d ' ' -f 1 <<<"$left"); do kill -KILL "$pid" 2>/dev/null || true; done
rm -rf "$inner_state"
finish_test
