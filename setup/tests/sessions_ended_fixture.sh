# The end of the fixture release_wine: no process of any of its tests' Wine
# sessions is left (Xvfb, wineserver, a program), whether the test passed,
# failed or was killed at its time limit. A process left is named, then
# ended, so that none outlives the session.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

# A row's watchdog ends its session within a second or two of the row.
waited=0
until [ -z "$(session_processes "$work/*")" ] || [ "$waited" -ge 30 ]; do
  sleep 1
  waited=$((waited + 1))
done
left=$(session_processes "$work/*")
[ -z "$left" ] || fail "processes of the release tests' Wine sessions are left:
$left"
for pid in $(cut -d ' ' -f 1 <<<"$left"); do kill -KILL "$pid" 2>/dev/null || true; done
finish_test
