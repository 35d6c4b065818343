#!/usr/bin/env bash
# The arm64 Debian that runs the ARM64 tests, as a session of arm64-chroot.sh
# leaves it: its programs are arm64 ones, run through qemu; the processor it
# describes is the one the session asked for; its mounts exist only inside
# the session's namespace, never in the machine's, and end with the session;
# the machine's own amd64 Wine is still installed.
#
#   arm64_root_test.sh ROOT WORK_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
root=$(cd "$1" && pwd)
work=$2
source "$(dirname "$0")/../../testing/test_lib.sh" checks

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
armv8=$work/armv8
host=$work/host
cleanup() {
  "$here/arm64-chroot.sh" end "$armv8" || true
  "$here/arm64-chroot.sh" end "$host" || true
}
trap cleanup EXIT

in_root() {  # in_root SESSION CPU COMMAND...
  local session=$1 cpu=$2
  shift 2
  (cd "$work" && "$here/arm64-chroot.sh" run "$root" "$session" "$cpu" --bind "$work" -- "$@")
}

check "programs in the root are arm64 ones" [ "$(in_root "$armv8" armv8 uname -m)" = aarch64 ]
check "an armv8 session describes a processor with the crypto extensions" \
  grep -qE '^Features[[:space:]]*:.* aes .*sha1 sha2' <(in_root "$armv8" armv8 cat /proc/cpuinfo)
check "a host session describes the machine's own processor" \
  cmp -s /proc/cpuinfo <(in_root "$host" host cat /proc/cpuinfo)
check "the caller's folder and environment reach the command" \
  [ "$(TESSAVEL_PROBE=seen in_root "$armv8" armv8 sh -c 'echo "$PWD $TESSAVEL_PROBE"')" = "$work seen" ]
in_root "$armv8" armv8 sh -c 'echo made inside >"$PWD/written"'
check "a bound folder is the machine's own" [ "$(cat "$work/written")" = "made inside" ]
check "the machine's namespace holds no mount of the root" \
  bash -c "! grep -qF ' $root/' /proc/self/mountinfo"
# Gone, or ended and not yet reaped by the machine's first process.
ended() {
  local pid=$1 tries
  for tries in $(seq 50); do
    if [ ! -e "/proc/$pid" ] || grep -qE '^[0-9]+ \(.*\) Z' "/proc/$pid/stat" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}
holder=$(cat "$armv8/holder.pid")
"$here/arm64-chroot.sh" end "$armv8"
check "ending the session ends its namespace" ended "$holder"
check "the machine's amd64 Wine is still installed" \
  bash -c "dpkg-query -W -f='\${Status}' wine64:amd64 | grep -q 'install ok installed'"

finish_test
