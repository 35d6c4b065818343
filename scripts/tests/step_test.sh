#!/usr/bin/env bash
# step.sh's step, one row a command of three parts: a part that fails fails
# the step (exit 1, the step named, the log shown, nothing run after it),
# wherever it stands; a command whose parts all succeed goes on.
set -euo pipefail
source "$(dirname "$0")/../../testing/test_lib.sh" checks
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT

# row  failing part (none, first, middle, last)
rows="passes none
first_fails first
middle_fails middle
last_fails last"

while read -r row failing; do
  cat >"$sandbox/set-up.sh" <<SCRIPT
set -euo pipefail
log=$sandbox/$row.log
: >"\$log"
source "$(cd "$(dirname "$0")/.." && pwd)/step.sh"
part() { echo "part \$1"; [ "\$1" != "$failing" ]; }
three_parts() { part first; part middle; part last; }
step "Three parts" three_parts
echo "after the step"
SCRIPT
  status=0
  bash "$sandbox/set-up.sh" >"$sandbox/out" 2>"$sandbox/err" || status=$?
  expected_log=$(for part in first middle last; do
    echo "part $part"
    [ "$part" != "$failing" ] || break
  done)
  check "$row: the log holds the parts that ran" [ "$(cat "$sandbox/$row.log")" = "$expected_log" ]
  if [ "$failing" = none ]; then
    check "$row: exit code 0" [ "$status" -eq 0 ]
    check "$row: the set-up goes on" [ "$(cat "$sandbox/out")" = $'-- Three parts\nafter the step' ]
    check "$row: nothing on stderr" [ ! -s "$sandbox/err" ]
  else
    check "$row: exit code 1" [ "$status" -eq 1 ]
    check "$row: nothing runs after the step" [ "$(cat "$sandbox/out")" = "-- Three parts" ]
    check "$row: the failure named, with the log" \
      [ "$(cat "$sandbox/err")" = "-- Three parts failed (exit code 1); its output ($sandbox/$row.log):
$expected_log" ]
  fi
done <<<"$rows"
finish_test
