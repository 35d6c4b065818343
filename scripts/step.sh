# step WHAT COMMAND [ARG...]: one line saying WHAT, then COMMAND with its
# output appended to $log; when it fails, the log's last lines and exit 1.
# Sourced by the set-up scripts, so that each step of a long set-up prints
# one line and the package tools' output stays out of the way.
#
# A failing command inside COMMAND (a function of several) fails the step:
# the step runs in a subshell with errexit, started in the background and
# waited for, because bash ignores errexit in anything run as the condition
# of an if, || or &&, however deep; the wait alone is the condition here.
step() {
  local what=$1 status=0
  shift
  echo "-- $what"
  (set -e; "$@") </dev/null >>"$log" 2>&1 &
  wait $! || status=$?
  if [ "$status" -ne 0 ]; then
    echo "-- $what failed (exit code $status); its output ($log):" >&2
    tail -n 60 "$log" >&2
    exit 1
  fi
}
