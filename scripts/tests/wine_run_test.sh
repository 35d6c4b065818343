#!/usr/bin/env bash
# The Wine runner against a stand-in for Wine on PATH (wine, wineserver,
# wineboot, Xvfb), which plays, start by start, what the case asks: Wine's own
# failure to start a program, a program that runs, or Wine dying of SIGSEGV
# after the program's output. A start failure is retried once, and said so;
# so is a segmentation fault after a GoogleTest summary that says every test
# passed (never after any other output); a program that ran is otherwise never
# started again; the program's exit status and output come through, the
# output as it comes.
set -euo pipefail

runner=$(cd "$(dirname "$0")/.." && pwd)/wine-run.sh
sandbox=$(mktemp -d)
state=$sandbox/state
source "$(dirname "$0")/../../testing/test_lib.sh" checks

end_session() {
  PATH=$sandbox/bin:$PATH "$runner" "$state" --end || true
  rm -rf "$sandbox"
}
trap end_session EXIT

mkdir -p "$sandbox/bin" "$state"
# The prefix counts as made: no wineboot, no registry settings.
touch "$state/prefix.ready"

cat >"$sandbox/bin/wine" <<'FAKE'
#!/usr/bin/env bash
# The session's own calls (services, desktop) just succeed.
case ${1:-} in rundll32.exe | reg) exit 0 ;; esac
starts=$SANDBOX/starts
count=$(( $(cat "$starts" 2>/dev/null || echo 0) + 1 ))
echo "$count" >"$starts"
read -r action status text < <(sed -n "${count}p" "$SANDBOX/plan")
case $action in
  start-failure)
    # start.exe's words, as Wine 8 prints them.
    printf 'Application could not be started, or no application associated with the specified file.\n'
    printf 'ShellExecuteEx failed: Unknown error.\r\n\r\n'
    exit 1 ;;
  print-start-failure)
    # A program that runs and prints the same words itself.
    printf 'Application could not be started, or no application associated with the specified file.\n'
    printf '%s\n' "$text"
    exit "$status" ;;
  run)
    printf '%s\n' "$text"
    exit "$status" ;;
  segfault)
    # Wine dying of SIGSEGV once the program has printed its last line
    # (\n in the plan: a line break).
    printf '%b\n' "$text"
    kill -SEGV $$ ;;
  stream)
    echo early
    for _ in $(seq 300); do [ -e "$SANDBOX/go" ] && break; sleep 0.1; done
    echo late
    exit "$status" ;;
esac
exit 99
FAKE
cat >"$sandbox/bin/wineserver" <<'FAKE'
#!/usr/bin/env bash
exit 0
FAKE
cp "$sandbox/bin/wineserver" "$sandbox/bin/wineboot"
cat >"$sandbox/bin/Xvfb" <<'FAKE'
#!/usr/bin/env bash
echo 99 >&3
exec 3>&-
exec sleep 300
FAKE
chmod +x "$sandbox/bin/"*
export SANDBOX=$sandbox

# run_case PLAN...: runs the runner on prog.exe with these starts planned;
# sets out, err, status and starts.
run_case() {
  printf '%s\n' "$@" >"$sandbox/plan"
  rm -f "$sandbox/starts"
  set +e
  PATH=$sandbox/bin:$PATH "$runner" "$state" prog.exe --an-argument >"$sandbox/out" 2>"$sandbox/err"
  status=$?
  set -e
  out=$(cat "$sandbox/out")
  err=$(cat "$sandbox/err")
  starts=$(cat "$sandbox/starts")
}

run_case "start-failure" "run 7 the second start ran"
check "a start failure is retried once: two starts" [ "$starts" = 2 ]
check "a start failure is retried once: the second run's status" [ "$status" = 7 ]
check "a start failure is retried once: the second run's output, and only it, on stdout" \
  [ "$out" = "the second start ran" ]
check "a start failure is retried once: the output says so" \
  grep -q "^wine-run.sh: Wine could not start prog.exe (Application could not be started.*ShellExecuteEx failed: Unknown error.); starting it once more$" "$sandbox/err"

run_case "start-failure" "start-failure" "run 0 a third start"
check "two start failures: no third start" [ "$starts" = 2 ]
check "two start failures: status 1" [ "$status" = 1 ]
check "two start failures: said twice" [ "$(grep -c "^wine-run.sh: Wine could not start prog.exe" "$sandbox/err")" = 2 ]

run_case "run 1 [  FAILED  ] Some.Test" "run 0 a second start"
check "a program that ran and failed: one start" [ "$starts" = 1 ]
check "a program that ran and failed: its status" [ "$status" = 1 ]
check "a program that ran and failed: its output" [ "$out" = "[  FAILED  ] Some.Test" ]
check "a program that ran and failed: no retry said" [ -z "$err" ]

run_case "segfault 0 [  PASSED  ] 1 test." "run 5 a second start"
check "Wine died after every test passed: started once more" [ "$starts" = 2 ]
check "Wine died after every test passed: the second run's status" [ "$status" = 5 ]
check "Wine died after every test passed: both runs' output" [ "$out" = $'[  PASSED  ] 1 test.\na second start' ]
check "Wine died after every test passed: the output says so" \
  grep -q "^wine-run.sh: Wine died of a segmentation fault after every test of prog.exe had passed; running it once more, and its result counts$" "$sandbox/err"

run_case "segfault 0 [  PASSED  ] 1 test." "segfault 0 [  PASSED  ] 1 test." "run 0 a third start"
check "Wine died twice: no third start" [ "$starts" = 2 ]
check "Wine died twice: a failure" [ "$status" = 139 ]

for summary in '[  FAILED  ] Some.Test' '[ RUN      ] Some.Test' '[  PASSED  ] 1 test.\n[  FAILED  ] 1 test, listed below:'; do
  run_case "segfault 0 $summary" "run 0 a second start"
  check "a segmentation fault without a passing summary is the result ($summary): one start" [ "$starts" = 1 ]
  check "a segmentation fault without a passing summary is the result ($summary): status 139" [ "$status" = 139 ]
done

run_case "run 42 forty-two"
check "the exit status comes through" [ "$status" = 42 ]
check "the exit status comes through, one start" [ "$starts" = 1 ]

run_case "print-start-failure 1 but then its own line" "run 0 a second start"
check "Wine's first line alone is not a start failure: one start" [ "$starts" = 1 ]
check "Wine's first line alone is not a start failure: the output whole" \
  [ "$out" = $'Application could not be started, or no application associated with the specified file.\nbut then its own line' ]

run_case "print-start-failure 3 ShellExecuteEx failed: said by the program" "run 0 a second start"
check "Wine's words with another status are a program's: one start" [ "$starts" = 1 ]
check "Wine's words with another status are a program's: its status" [ "$status" = 3 ]
check "Wine's words with another status are a program's: its output" \
  [ "$out" = $'Application could not be started, or no application associated with the specified file.\nShellExecuteEx failed: said by the program' ]

# Streaming: "early" must be there while the program still waits to go on.
printf '%s\n' "stream 5" >"$sandbox/plan"
rm -f "$sandbox/starts" "$sandbox/go"
PATH=$sandbox/bin:$PATH "$runner" "$state" prog.exe >"$sandbox/out" 2>"$sandbox/err" &
runner_pid=$!
seen=no
for _ in $(seq 300); do
  if grep -q early "$sandbox/out"; then seen=yes; break; fi
  sleep 0.1
done
check "output streams while the program runs" [ "$seen" = yes ]
touch "$sandbox/go"
set +e
wait "$runner_pid"
status=$?
set -e
check "a streamed program's status" [ "$status" = 5 ]
check "a streamed program's output whole" [ "$(cat "$sandbox/out")" = $'early\nlate' ]

finish_test
