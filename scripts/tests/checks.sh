# Sourced by the scripts' tests: check NAME CONDITION... runs the condition,
# counts it in $passed or $failures, and names a failed one on stderr, so a
# test goes on to its later checks and reports them all.
failures=0
passed=0

check() {  # check NAME CONDITION...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "FAILED: $name" >&2
    failures=$((failures + 1))
  fi
}
