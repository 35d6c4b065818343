#!/usr/bin/env bash
# CTest's cross-compiling emulator for the Windows targets.
#
#   wine-run.sh [--desktop-holder EXE] [--arm64 ROOT CPU] STATE_DIR PROGRAM [ARG...]
#                                            run a Windows program under Wine
#   wine-run.sh [--arm64 ROOT CPU] STATE_DIR --end   end the session (wineserver, X display)
#
# With --arm64, Wine is the arm64 one of the Debian in ROOT (made by
# arm64-chroot.sh), which sees the sources and STATE_DIR's parent folder at
# their own paths; CPU (armv8 or host) is the processor its /proc/cpuinfo
# describes. The X display stays the machine's: Xvfb's abstract socket is
# reached from inside the root.
#
# STATE_DIR holds a private Wine prefix, made once, and the session: an Xvfb
# display (message boxes need one) and a persistent wineserver, both started
# by the first program of a test run, so the programs that follow start fast.
# With --desktop-holder, the session also starts EXE (the build's
# tessavel_wine_desktop_holder.exe), which keeps Wine's desktop, and the
# clipboard manager that comes with it, running until the session ends.
# A program that Wine itself could not start is started once more, and the
# output says so; so is one after which Wine died of a segmentation fault once
# the program's tests had all passed. The exit status is the program's.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
desktop_holder=
if [ "${1:-}" = "--desktop-holder" ]; then
  desktop_holder=$2
  shift 2
  if [ ! -f "$desktop_holder" ]; then
    echo "wine-run.sh: no desktop holder at $desktop_holder (build the tests first)" >&2
    exit 1
  fi
fi
arm64_root=
if [ "${1:-}" = --arm64 ]; then
  arm64_root=$2
  arm64_cpu=$3
  shift 3
fi
state=$1
shift
mkdir -p "$state"
state=$(cd "$state" && pwd)

# Wine's programs (wine, wineserver, wineboot), from the arm64 root or the machine.
in_wine() {
  if [ -n "$arm64_root" ]; then
    "$here/arm64-chroot.sh" run "$arm64_root" "$state/namespace" "$arm64_cpu" \
      --bind "$here/.." --bind "$state/.." -- "$@"
  else
    "$@"
  fi
}

export WINEPREFIX=$state/prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko install prompts: nothing here needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

xvfb_alive() {
  [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null
}

end_session() {
  in_wine wineserver -k >/dev/null 2>&1 || true
  if [ -n "$arm64_root" ]; then
    "$here/arm64-chroot.sh" end "$state/namespace"
  fi
  if xvfb_alive; then
    kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
  fi
  rm -f "$state/xvfb.pid" "$state/display" "$state/server.persistent"
}

# The session's long-lived processes (Xvfb, wineserver and Wine's own services)
# must not keep any descriptor of the program that started them: CTest waits
# for a test's output pipes to close, and the lock below must end with us.
close_inherited_fds() {
  local fd
  for fd in /proc/$BASHPID/fd/*; do
    fd=${fd##*/}
    [ "$fd" -gt 2 ] && eval "exec $fd>&-" 2>/dev/null
  done
  return 0
}

start_session() {
  # A wineserver left from an earlier display would keep talking to it.
  in_wine wineserver -k >/dev/null 2>&1 || true
  rm -f "$state/server.persistent"
  local fifo=$state/displayfd
  rm -f "$fifo"
  mkfifo "$fifo"
  ( close_inherited_fds
    exec setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
      3>"$fifo" </dev/null >"$state/xvfb.log" 2>&1 ) &
  echo $! >"$state/xvfb.pid"
  local number
  read -r number <"$fifo"
  rm -f "$fifo"
  echo ":$number" >"$state/display"
  export DISPLAY=:$number

  ( close_inherited_fds
    exec </dev/null >>"$state/session.log" 2>&1
    if [ ! -f "$state/prefix.ready" ]; then
      in_wine wineboot -i
      # Without a window manager Wine waits about 2 s whenever a window closes;
      # unmanaged windows close at once. A crashing test must not wait on a dialog.
      in_wine wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
      in_wine wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
      in_wine wineserver -w
      touch "$state/prefix.ready"
    fi
    in_wine wineserver -p
    if [ -z "$desktop_holder" ]; then
      # Starts Wine's services and desktop now, outside any test.
      in_wine wine rundll32.exe user32.dll,GetDesktopWindow
    fi
  )
  if [ -n "$desktop_holder" ]; then
    start_desktop_holder
  fi
  touch "$state/server.persistent"
}

# Wine ends its desktop (explorer.exe) a second after the last program that
# used it, and the clipboard manager that a new one starts empties the
# clipboard, whatever test is running then. The holder uses the desktop for
# the whole session; it says "ready" once the manager has started and done
# that emptying, so that it happens here, before any test.
# Under load Wine may fail to start it, as any program: it is started once more.
start_desktop_holder() {
  local fifo=$state/holder.fifo line= attempt
  for attempt in 1 2; do
    rm -f "$fifo"
    mkfifo "$fifo"
    # The whole subshell's output goes to the FIFO and the log, not only the
    # program's: in the arm64 root the subshell stays, waiting on the root's
    # runner, and CTest waits for every holder of its pipes.
    ( close_inherited_fds
      exec </dev/null >"$fifo" 2>>"$state/session.log"
      in_wine wine "$desktop_holder" ) &
    # EOF (the holder ended) leaves the line empty.
    IFS= read -r line <"$fifo" || true
    rm -f "$fifo"
    echo "desktop holder, start $attempt: ${line:-ended before it was ready}" >>"$state/session.log"
    case $line in ready*) return 0 ;; esac
  done
  echo "wine-run.sh: the desktop holder did not start (see $state/session.log)" >&2
}

if [ "${1:-}" = "--end" ]; then
  exec 9>"$state/lock"
  flock 9
  end_session
  exit 0
fi

(
  flock 9
  if ! xvfb_alive || [ ! -f "$state/server.persistent" ]; then
    start_session
  fi
) 9>"$state/lock"

DISPLAY=$(cat "$state/display")
export DISPLAY

# Under heavy load Wine sometimes fails to start a program at all: its
# start.exe then prints this on standard output, before the program could
# print anything, and exits with 1. That is no failed test, so the program is
# started once more. A program that ran is never started again, whatever it
# printed or returned, but for Wine's own death after it (below).
start_failure='Application could not be started, or no application associated with the specified file.'
start_failure_detail='ShellExecuteEx failed'

# Passes standard output through as it comes. Output that begins with Wine's
# start-failure message is kept whole in the file $1 instead, so that it stays
# out of output others read (CTest reads the list of test cases from it).
pass_or_hold() {
  local held=$1 first second
  if ! IFS= read -r first; then
    printf '%s' "$first"
    return 0
  fi
  if [ "${first%$'\r'}" != "$start_failure" ]; then
    printf '%s\n' "$first"
    exec cat
  fi
  if ! IFS= read -r second; then
    printf '%s\n%s' "$first" "$second"
    return 0
  fi
  case $second in
    "$start_failure_detail"*) { printf '%s\n%s\n' "$first" "$second"; cat; } >"$held" ;;
    *) printf '%s\n%s\n' "$first" "$second"; exec cat ;;
  esac
}

# Under heavy load Wine itself sometimes dies of SIGSEGV (status 139) as a
# program ends, after its last output: seen after GoogleTest's summary of a
# program with no thread, window or DLL of ours (the drop-list reader's table
# test, 5 of 600 runs at 12 in parallel). A core dump of one shows the main
# thread already inside NtTerminateProcess and another of Wine's own threads,
# woken in a server call by the signal that ends it, faulting in Wine's signal
# handler (pthread_getspecific under NtCurrentTeb). Nothing then says what the
# program returned, so such a run counts for nothing, and the program runs once more
# with the second run's status as its result: only when the first run's
# GoogleTest summary says every test passed (a test that failed or crashed
# itself gives no such summary, and a Windows exception is no signal of Wine's).
gtest_summary_passed() {
  grep -q '^\[  PASSED  \] ' "$1" && ! grep -q '^\[  FAILED  \] ' "$1"
}

# Runs the program once; its exit status in `status`, `start_failed=yes`
# when Wine could not start it (its message, tidied to one line, in
# `start_message`), and `died_after_pass=yes` when Wine died as above.
run_program() {
  local held copy
  held=$(mktemp "$state/start-output.XXXXXX")
  copy=$(mktemp "$state/output.XXXXXX")
  set +e
  in_wine wine "$@" | tee "$copy" | pass_or_hold "$held"
  status=${PIPESTATUS[0]}
  set -e
  died_after_pass=no
  if [ "$status" -eq 139 ] && gtest_summary_passed "$copy"; then
    died_after_pass=yes
  fi
  rm -f "$copy"
  start_failed=no
  if [ -s "$held" ]; then
    if [ "$status" -eq 1 ]; then
      start_failed=yes
      start_message=$(tr -s '\r\n' '  ' <"$held")
    else
      # Not start.exe after all: the program's own output, late but whole.
      cat "$held"
    fi
  fi
  rm -f "$held"
}

run_program "$@"
if [ "$start_failed" = yes ]; then
  echo "wine-run.sh: Wine could not start $1 (${start_message% }); starting it once more" >&2
  run_program "$@"
  if [ "$start_failed" = yes ]; then
    echo "wine-run.sh: Wine could not start $1 the second time either (${start_message% })" >&2
  fi
fi
if [ "$died_after_pass" = yes ]; then
  echo "wine-run.sh: Wine died of a segmentation fault after every test of $1 had passed; running it once more, and its result counts" >&2
  run_program "$@"
fi
exit "$status"
