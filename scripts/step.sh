# step WHAT COMMAND [ARG...]: one line saying WHAT, then COMMAND with its
# output appended to $log; when it fails, the log's last lines and exit 1.
# Sourced by the set-up scripts, so that each step of a long set-up prints
# one line and the package tools' output stays out of the way.
step() {
  local what=$1
  shift
  echo "-- $what"
  if ! "$@" >>"$log" 2>&1; then
    echo "-- $what failed; its output ($log):" >&2
    tail -n 60 "$log" >&2
    exit 1
  fi
}
