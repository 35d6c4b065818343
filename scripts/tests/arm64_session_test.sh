#!/usr/bin/env bash
# arm64-chroot.sh's sessions over a small root of the machine's own programs
# (no arm64 Debian, no qemu): a live session is reused when asked with the
# options it was started with, and refused with a line naming both sets of
# options when asked with another processor or other folders; after `end`,
# a session of other options starts. Needs root (mount namespaces); exit 77,
# skipped, otherwise.
set -euo pipefail
source "$(dirname "$0")/../../testing/test_lib.sh" checks
[ "$(id -u)" -eq 0 ] || { echo "needs root"; exit 77; }
here=$(cd "$(dirname "$0")/.." && pwd)
sandbox=$(mktemp -d)
root=$sandbox/root
session=$sandbox/session
trap '"$here/arm64-chroot.sh" end "$session"; rm -rf "$sandbox"' EXIT

mkdir -p "$root"/{proc,dev,tmp} "$sandbox/a" "$sandbox/b"
for program in /usr/bin/env /usr/bin/cat; do
  for file in "$program" $(ldd "$program" | grep -o '/[^ ]*'); do
    mkdir -p "$root$(dirname "$file")"
    cp -L "$file" "$root$file"
  done
done

# step | processor | folders bound | reused, refused or started
rows="started  | armv8 | a
reused   | armv8 | a
refused  | host  | a
refused  | armv8 | a b
refused  | armv8 |
ended    | -     |
started  | host  | b"

holder=
while IFS='|' read -r outcome cpu folders; do
  outcome=$(xargs <<<"$outcome") cpu=$(xargs <<<"$cpu")
  row="$outcome: $cpu, folders [$(xargs <<<"$folders")]"
  if [ "$outcome" = ended ]; then
    "$here/arm64-chroot.sh" end "$session"
    continue
  fi
  binds=()
  for folder in $folders; do binds+=(--bind "$sandbox/$folder"); done
  status=0
  (cd / && "$here/arm64-chroot.sh" run "$root" "$session" "$cpu" "${binds[@]}" -- cat /proc/cpuinfo) \
    >"$sandbox/out" 2>"$sandbox/err" || status=$?
  case $outcome in
    started | reused)
      check "$row: runs" [ "$status" -eq 0 ]
      # The machine's own description changes from read to read (its MHz).
      if [ "$cpu" = armv8 ]; then
        check "$row: on the processor asked for" cmp -s "$sandbox/out" "$here/arm64-cpuinfo"
      else
        check "$row: on the processor asked for" [ "$(grep -m1 '^model name' "$sandbox/out")" = "$(grep -m1 '^model name' /proc/cpuinfo)" ]
      fi
      if [ "$outcome" = reused ]; then
        check "$row: in the live session" [ "$(cat "$session/holder.pid")" = "$holder" ]
      else
        check "$row: in a session of its own" [ "$(cat "$session/holder.pid")" != "$holder" ]
      fi
      holder=$(cat "$session/holder.pid") ;;
    refused)
      check "$row: refused" [ "$status" -eq 1 ]
      check "$row: nothing run" [ ! -s "$sandbox/out" ]
      check "$row: the line names both" grep -qF "the session $session runs with root $root, processor armv8, folders $sandbox/a, not with root $root, processor $cpu, folders ${folders:+$sandbox/}" "$sandbox/err"
      check "$row: the live session left as it was" [ "$(cat "$session/holder.pid")" = "$holder" ] ;;
  esac
done <<<"$rows"
finish_test
