#!/usr/bin/env bash
# An arm64 Debian beside the machine, where Debian's own arm64 Wine runs the
# ARM64 Windows programs through qemu-user-static. The machine's amd64 Wine
# stays as it is: arm64 Wine would replace it if installed beside it.
#
#   arm64-chroot.sh make ROOT
#       Makes ROOT once (mmdebstrap, from the machine's own Debian archives,
#       with wine64), and registers qemu's arm64 interpreter with the kernel's
#       binfmt_misc (mounting it when the machine has not); as root.
#   arm64-chroot.sh run ROOT SESSION CPU [--bind DIR]... -- COMMAND [ARG...]
#       Runs COMMAND inside ROOT, in the folder it is called from, with the
#       caller's environment. SESSION is a folder naming a mount namespace of
#       its own, made on first use and kept until `end`: inside it, and only
#       there, ROOT has /proc, /dev, a /tmp of its own and each DIR at its own
#       path. CPU is `armv8`, for a /proc/cpuinfo of an ARMv8 processor with
#       the crypto extensions (Wine reads the machine's x86 one otherwise, and
#       reports no ARM features), or `host`.
#   arm64-chroot.sh end SESSION
#       Ends the session's namespace (its mounts go with it).
#
# Nothing is mounted in the machine's own namespace but binfmt_misc: a
# `rm -rf` of the build folder can never reach through a bind into the
# sources.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/build-stamp.sh"
binfmt=/proc/sys/fs/binfmt_misc

need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "arm64-chroot.sh: $1 needs root (mount namespaces, binfmt_misc)" >&2
    exit 1
  fi
}

# qemu's own registration (Debian's binfmt.d file), with its "F" flag: the
# kernel opens the interpreter at once, so the chroot needs no qemu inside.
register_binfmt() {
  if [ ! -e "$binfmt/register" ]; then
    mount -t binfmt_misc binfmt_misc "$binfmt"
  fi
  if [ ! -e "$binfmt/qemu-aarch64" ]; then
    cat /usr/lib/binfmt.d/qemu-aarch64.conf >"$binfmt/register"
  fi
  if [ "$(head -n 1 "$binfmt/qemu-aarch64")" != enabled ]; then
    echo 1 >"$binfmt/qemu-aarch64"
  fi
}

# The machine's Debian archives, by its own configuration: the deb822 files
# whose suites are this release's.
debian_sources() {
  local codename file
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    case $file in */tessavel-*) continue ;; esac
    if grep -qE "^Suites:([[:space:]].*)?[[:space:]]$codename([[:space:]]|$)" "$file" &&
      grep -qE '^Types:.*\bdeb\b' "$file"; then
      echo "$file"
    fi
  done
  if [ -f /etc/apt/sources.list ] &&
    grep -qE "^[[:space:]]*deb[[:space:]]+.*[[:space:]]$codename([[:space:]]|$)" /etc/apt/sources.list; then
    echo /etc/apt/sources.list
  fi
}

# What the root is made from: the code that makes it, this release of
# Debian and its Wine (the root's comes from the same archives as the
# machine's).
root_key() {
  build_key <(declare -f make_root debian_sources) wine64 wine
  echo "release $(. /etc/os-release && echo "$VERSION_CODENAME")"
}

make_root() {
  local root=$1 key
  need_root "making the arm64 root"
  register_binfmt
  key=$(root_key)
  if stamp_current "$root/.made" "$key" "The arm64 Debian in $root"; then
    return 0
  fi
  local sources
  sources=$(debian_sources)
  if [ -z "$sources" ]; then
    echo "arm64-chroot.sh: no Debian archive of this release found in /etc/apt" >&2
    exit 1
  fi
  rm -rf "$root"
  local log=$root.log
  echo "-- Making the arm64 Debian with Wine for the ARM64 tests (mmdebstrap, qemu-user-static)"
  # shellcheck disable=SC2086
  if ! mmdebstrap --mode=root --arch=arm64 --variant=apt --include=wine64,wine \
    "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$root" $sources >"$log" 2>&1; then
    echo "-- Making the arm64 Debian failed; its output ($log):" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
  write_stamp "$root/.made" "$key"
}

# The namespace's first process: mounts, says it is ready, then only waits.
hold_session() {
  local root=$1 session=$2 cpu=$3
  shift 3
  mount --make-rprivate /
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  if [ "$cpu" = armv8 ]; then
    mount --bind -o ro "$here/arm64-cpuinfo" "$root/proc/cpuinfo"
  fi
  local dir
  for dir in "$@"; do
    mkdir -p "$root$dir"
    mount --bind "$dir" "$root$dir"
  done
  touch "$session/ready"
  exec sleep infinity
}

holder_alive() {
  [ -f "$1/holder.pid" ] && kill -0 "$(cat "$1/holder.pid")" 2>/dev/null && [ -f "$1/ready" ]
}

start_session() {
  local root=$1 session=$2 cpu=$3
  shift 3
  rm -f "$session/ready" "$session/holder.pid"
  # The holder keeps none of the caller's descriptors: CTest waits for the
  # test's pipes to close, and the callers' locks must end with their takers.
  ( for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      [ "$fd" -gt 2 ] && eval "exec $fd>&-" 2>/dev/null
    done
    exec setsid unshare --mount --propagation private \
      "$0" --hold "$root" "$session" "$cpu" "$@" </dev/null >"$session/holder.log" 2>&1 ) &
  echo $! >"$session/holder.pid"
  local tries=0
  until [ -f "$session/ready" ]; do
    if ! kill -0 "$(cat "$session/holder.pid")" 2>/dev/null || [ $tries -ge 200 ]; then
      echo "arm64-chroot.sh: the session's mounts failed:" >&2
      cat "$session/holder.log" >&2
      exit 1
    fi
    tries=$((tries + 1))
    sleep 0.05
  done
}

run_in_root() {
  local root=$1 session=$2 cpu=$3
  shift 3
  local binds=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    [ "$1" = --bind ] || { echo "arm64-chroot.sh: unknown option $1" >&2; exit 2; }
    binds+=("$(cd "$2" && pwd)")
    shift 2
  done
  shift
  need_root "running in the arm64 root"
  mkdir -p "$session"
  session=$(cd "$session" && pwd)
  # A live session is reused only as it was started: another root, processor
  # or set of folders would run the command in mounts it did not ask for.
  local options
  options="root $(cd "$root" && pwd), processor $cpu, folders ${binds[*]:-none}"
  (
    flock 8
    if ! holder_alive "$session"; then
      start_session "$root" "$session" "$cpu" "${binds[@]}"
      printf '%s\n' "$options" >"$session/options"
    elif [ "$(cat "$session/options" 2>/dev/null)" != "$options" ]; then
      echo "arm64-chroot.sh: the session $session runs with $(cat "$session/options" 2>/dev/null || echo "options it did not record"), not with $options as asked; end it first (arm64-chroot.sh end $session)" >&2
      exit 1
    fi
  ) 8>"$session/lock" || exit 1
  exec nsenter --mount --target "$(cat "$session/holder.pid")" -- \
    chroot "$root" /usr/bin/env -C "$PWD" "$@"
}

end_session() {
  local session=$1
  [ -d "$session" ] || return 0
  if [ -f "$session/holder.pid" ]; then
    kill "$(cat "$session/holder.pid")" 2>/dev/null || true
  fi
  rm -f "$session/holder.pid" "$session/ready" "$session/options"
}

case ${1:-} in
  make) make_root "$2" ;;
  run) shift; run_in_root "$@" ;;
  end) end_session "$2" ;;
  --hold) shift; hold_session "$@" ;;
  *) echo "usage: arm64-chroot.sh make ROOT | run ROOT SESSION CPU [--bind DIR]... -- COMMAND... | end SESSION" >&2; exit 2 ;;
esac
