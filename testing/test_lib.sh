# The one library of the shell tests, sourced by every one of them:
#   source testing/test_lib.sh checks              the checks alone (the scripts' tests)
#   source testing/test_lib.sh release ENV_FILE NAME   a release test
# A failed check is counted and named, and the test goes on to its later
# checks, so that one run reports them all; finish_test ends it.
set -euo pipefail

failures=0
passed=0
test_name=$(basename "$0" .sh)

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
check() {  # check NAME CONDITION...
  local name=$1
  shift
  if "$@"; then passed=$((passed + 1)); else fail "$name"; fi
}
finish_test() {
  if [ "$failures" -ne 0 ]; then
    echo "$test_name: $failures failure(s)"
    exit 1
  fi
  echo "$test_name: passed"
}

# A log a Windows program wrote, as UTF-8 with LF line ends: Windows
# Installer and the setup write UTF-16 (with its byte order mark) or 8-bit
# text.
text_of_log() {
  if head -c 2 "$1" | od -An -tx1 | grep -q 'ff fe'; then iconv -f UTF-16 -t UTF-8 "$1"; else cat "$1"; fi | tr -d '\r'
}

# A property of an MSI file, read with msiinfo: msi_property MSI NAME.
msi_property() {
  msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v name="$2" '$1 == name { print $2 }'
}

# One of Tessavel's GUIDs, as identifiers.cmake states it, in braces:
# guid GUID_MSIUPGRADECODE, guid CLSID_CREATEHASH.
guid() {
  sed -n "s/^set(TESSAVEL_$1 *\([0-9A-F-]*\))\$/{\1}/p" "$(dirname "${BASH_SOURCE[0]}")/../setup/identifiers.cmake"
}

# The processes of Wine sessions, one "pid command line" a line:
# session_processes PREFIX_PATTERN [TEXT]: those whose WINEPREFIX matches the
# shell pattern and, given TEXT, whose command line holds it. Xvfb, started
# by scripts/wine-run.sh with the prefix in its environment, counts too.
session_processes() {
  local pattern=$1 text=${2:-} proc prefix
  for proc in /proc/[0-9]*; do
    prefix=$(tr '\0' '\n' 2>/dev/null <"$proc/environ" | sed -n 's/^WINEPREFIX=\(.*\)/\1/p') || continue
    # shellcheck disable=SC2053
    [[ -n $prefix && $prefix == $pattern ]] || continue
    tr '\0' ' ' 2>/dev/null <"$proc/cmdline" | grep -F -- "$text" | sed "s|^|${proc#/proc/} |" || true
  done
}

[ "${1:-}" = release ] || return 0

# A release test works in a folder of its own with a fresh Wine prefix of its
# own: a copy of the untouched prefix that the fixture release_wine made once
# for each bitness (made by scripts/wine-run.sh itself when there is none), run
# by scripts/wine-run.sh with its own X display and wineserver, and ended
# when the test ends.
# shellcheck disable=SC1090
source "$2"
test_name=$3
state=$work/$test_name
rm -rf "$state"
mkdir -p "$state"
wine_run=$top/scripts/wine-run.sh
# The session's desktop held open from its first program to its end, so that
# Wine's clipboard manager does not start again, emptying the clipboard, while
# shellhost places and reads its report (testing/wine_desktop_holder.cpp).
desktop_holder=$x86_build/testing/tessavel_wine_desktop_holder.exe
drive_c=$state/wine/prefix/drive_c

end_wine_session() {
  [ -d "$state/wine" ] && "$wine_run" "$state/wine" --end >/dev/null 2>&1 || true
}
finish() {
  local status=$?
  end_wine_session
  # A passed test's prefix goes.
  if [ "$status" -eq 0 ] && [ "$failures" -eq 0 ]; then rm -rf "$state/wine"; fi
}
trap finish EXIT

# CTest ends a test that runs past its time limit with SIGKILL, which no trap
# sees, and the session's Xvfb and persistent wineserver, started apart from
# the test, would outlive it and its folder. A watchdog, no child of the test
# (CTest ends the test's children with it) and holding none of its
# descriptors (CTest waits for its pipes to close), waits for the test's
# process to go and then ends the session, however the test ended.
( for fd in /proc/$BASHPID/fd/*; do
    fd=${fd##*/}
    [ "$fd" -gt 2 ] && eval "exec $fd>&-" 2>/dev/null
  done
  setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; [ ! -d "$3" ] || "$2" "$3" --end' \
    session-watchdog "$$" "$wine_run" "$state/wine" </dev/null >/dev/null 2>&1 & )

# This test's programs whose command line holds TEXT.
programs_running() { session_processes "$state/wine/prefix" "$1"; }
# Until no program of this test whose command line holds TEXT runs (a minute
# at most). A setup or uninstaller that a probe started and waited for may
# still run when the probe returns (and the setup's log then lacks its last
# lines), when the wait timed out or Wine signalled the process before it
# was gone: the log is read once its writer has ended.
wait_for_end() {
  local waited=0
  while [ -n "$(programs_running "$1")" ] && [ "$waited" -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
}

# A 32-bit prefix, made with WINEARCH=win32 on the first program run.
use_32bit_windows() { export WINEARCH=win32; }

# The untouched prefixes that tests start from: prefix_template 64 or 32.
prefix_template() { echo "$work/prefix-templates/win$1"; }

# Wine's own program files, over 1.2 GB of a 64-bit prefix's 1.3 GB. A test's
# prefix holds them as hard links to the template's, everything else as a
# copy: about 30 MB of disk a test, however many run at once. No test writes
# into them (what a test puts there replaces the file: cp
# --remove-destination), and the fixture's end checks that the templates'
# are still as they were made (templates_untouched_fixture.sh).
wine_program_folders=(drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs)
# The program folders that a prefix has (a 32-bit one has no SysWOW64).
program_folders_of() {
  local folder
  for folder in "${wine_program_folders[@]}"; do [ ! -d "$1/$folder" ] || echo "$folder"; done
}

# Before the first program: the test's prefix, made from the template of its
# bitness when there is one, around whatever the test has already put in
# its drive C.
copy_prefix_template() {
  [ ! -f "$state/wine/prefix.ready" ] || return 0
  local template folder folders
  template=$(prefix_template "$([ "${WINEARCH:-}" = win32 ] && echo 32 || echo 64)")
  [ -f "$template/prefix.ready" ] || return 0
  mkdir -p "$state/wine/prefix"
  tar -C "$template/prefix" --anchored "${wine_program_folders[@]/#/--exclude=./}" -cf - . |
    tar -C "$state/wine/prefix" -xf -
  mapfile -t folders < <(program_folders_of "$template/prefix")
  for folder in "${folders[@]}"; do
    mkdir -p "$state/wine/prefix/$folder"
    cp -al "$template/prefix/$folder/." "$state/wine/prefix/$folder/"
  done
  touch "$state/wine/prefix.ready"
}

# make_test_certificate NAME SUBJECT [OPENSSL_REQ_OPTION...]: a self-signed
# certificate made for this test, in $cert: NAME.pem, its key NAME-key.pem
# and both in NAME.pfx. The key and the .pfx are under a throwaway password,
# kept in $cert/pass and handed to openssl through the environment, never on
# a command line.
make_test_certificate() {
  local name=$1 subject=$2
  shift 2
  cert=$state/cert
  if [ ! -f "$cert/pass" ]; then
    mkdir -p "$cert"
    printf '%s\n' "throwaway-$RANDOM-$RANDOM-password" >"$cert/pass"
  fi
  TESSAVEL_TEST_PASSWORD=$(cat "$cert/pass")
  export TESSAVEL_TEST_PASSWORD
  openssl req -x509 -newkey rsa:2048 -days 2 -subj "$subject" "$@" \
    -keyout "$cert/$name-key.pem" -out "$cert/$name.pem" -passout env:TESSAVEL_TEST_PASSWORD 2>/dev/null
  openssl pkcs12 -export -out "$cert/$name.pfx" -inkey "$cert/$name-key.pem" -in "$cert/$name.pem" \
    -passin env:TESSAVEL_TEST_PASSWORD -passout env:TESSAVEL_TEST_PASSWORD
}

# A Linux path as Windows programs see it, on drive Z:.
windows_path() { local path; path=$(realpath -m "$1"); echo "Z:${path//\//\\}"; }

# Runs a Windows program in the test's prefix; its output with LF line ends.
win() {
  local status=0 output
  output=$(mktemp "$state/output.XXXXXX")
  copy_prefix_template
  "$wine_run" --desktop-holder "$desktop_holder" "$state/wine" "$@" >"$output" || status=$?
  tr -d '\r' <"$output"
  rm -f "$output"
  return "$status"
}

# expect_exit CODE WHAT PROGRAM [ARG...]: runs it, its output into the log.
expect_exit() {
  local expected=$1 what=$2 status=0
  shift 2
  echo "== $what"
  win "$@" || status=$?
  if [ "$status" -ne "$expected" ]; then fail "$what: exit code $status, expected $expected"; fi
}

# expect_nonzero_exit WHAT PROGRAM [ARG...]
expect_nonzero_exit() {
  local what=$1 status=0
  shift
  echo "== $what"
  win "$@" || status=$?
  if [ "$status" -eq 0 ]; then fail "$what: exit code 0, expected a failure"; fi
}

expect_same_file() {
  if ! cmp -s "$1" "$2"; then fail "$1 is not $2"; fi
}
expect_file() { [ -f "$1" ] || fail "$1 is missing"; }
expect_no_path() { [ ! -e "$1" ] || fail "$1 is still there"; }

# The folder's files, by name: "expect_folder_holds FOLDER name..."
expect_folder_holds() {
  local folder=$1 actual expected
  shift
  actual=$(cd "$folder" 2>/dev/null && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
  expected=$(printf '%s\n' "$@" | LC_ALL=C sort | tr '\n' ' ')
  [ "$actual" = "$expected" ] || fail "$folder holds [$actual], expected [$expected]"
}

pf64='C:\Program Files\Tessavel'
pf32='C:\Program Files (x86)\Tessavel'
linux_pf64=$drive_c/Program\ Files/Tessavel
linux_pf32=$drive_c/Program\ Files\ \(x86\)/Tessavel

# Registration of each bitness in its own view: as regsvr32 DLL leaves it.
expect_registered() {
  local probe=$1 dll=$2
  win "$probe" registered "$dll" || fail "$(basename "$(dirname "$probe")") view: not registered as regsvr32 leaves $dll"
}
expect_unregistered() {
  local probe=$1
  win "$probe" unregistered || fail "a registry view is not as regsvr32 /u leaves it"
}

# The command that removes the setup's install in FOLDER with no window, as
# its Uninstall entry's QuietUninstallString gives it.
quiet_uninstall_command() { echo "\"$1\\uninstall.exe\" /S _?=$1"; }

# The Uninstall entry, as "Programs and Features" reads it, in FOLDER with
# the given VERSION; EstimatedSize must be the size of the installed FILEs
# (Linux paths), in KiB. URLInfoAbout and HelpLink only where entry_about and
# entry_help name them.
expect_uninstall_entry() {
  local probe=$1 folder=$2 version=$3 entry
  shift 3
  entry=$(win "$probe" uninstall-entry)
  local expected
  expected=$(cat <<ENTRY
DisplayIcon = REG_SZ $folder\\uninstall.exe,0
DisplayName = REG_SZ Tessavel
DisplayVersion = REG_SZ $version
EstimatedSize = REG_DWORD $(kib_of "$@")
InstallLocation = REG_SZ $folder
NoModify = REG_DWORD 1
NoRepair = REG_DWORD 1
Publisher = REG_SZ Veskaro
QuietUninstallString = REG_SZ $(quiet_uninstall_command "$folder")
UninstallString = REG_SZ "$folder\\uninstall.exe" _?=$folder
ENTRY
)
  if [ -n "${entry_about:-}" ]; then expected+=$'\n'"URLInfoAbout = REG_SZ $entry_about"; fi
  if [ -n "${entry_help:-}" ]; then expected+=$'\n'"HelpLink = REG_SZ $entry_help"; fi
  expected=$(LC_ALL=C sort <<<"$expected")
  [ "$entry" = "$expected" ] || fail "the Uninstall entry reads:
$entry
expected:
$expected"
}
expect_no_uninstall_entry() {
  local entry
  entry=$(win "$1" uninstall-entry)
  [ "$entry" = "absent" ] || fail "an Uninstall entry is left: $entry"
}

# FILE carries Tessavel's icon: every image of the .ico the release drew.
expect_tessavel_icon() {
  python3 - "$icon" "$1" <<'PYTHON' || fail "$1 does not carry Tessavel's icon"
import struct, sys
icon, program = (open(name, "rb").read() for name in sys.argv[1:3])
count = struct.unpack_from("<H", icon, 4)[0]
for entry in range(count):
    size, offset = struct.unpack_from("<II", icon, 6 + 16 * entry + 8)
    if icon[offset:offset + size] not in program:
        sys.exit(1)
sys.exit(0 if count else 1)
PYTHON
}

kib_of() { local total=0 f; for f in "$@"; do total=$((total + $(stat -c %s "$f"))); done; echo $((total / 1024)); }

# Right-clicks a file holding "abc" through shellhost of that bitness and
# expects its digests on the clipboard: the published test vectors.
expect_checksums_of_abc() {
  local shellhost=$1 output
  mkdir -p "$state/files"
  printf abc >"$state/files/abc.txt"
  output=$(win "$shellhost" "$(windows_path "$state/files/abc.txt")") || fail "shellhost failed"
  local line
  for line in 'Clipboard (Unicode text):' \
    'MD5: 900150983CD24FB0D6963F7D28E17F72' \
    'SHA-256: BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD' \
    'Whirlpool: 4E2448A4C6F486BB16B6562C73B4020BF3043E3A731BCE721AE1B303D97E6D4C7181EEBDB6C57E277D0E34957114CBD6C797FC9D95D8B582D225292076D4EEF5'; do
    grep -qxF -- "$line" <<<"$output" || fail "$(basename "$shellhost") of abc.txt: no line '$line' in:
$output"
  done
}

# A process that holds DLL loaded until release_holder NAME. Under load
# Wine's start of a program has now and then failed at once ("ShellExecuteEx
# failed"): a holder that ends before it holds the DLL is started once more.
start_holder() {
  local name=$1 holder=$2 dll=$3
  rm -f "$state/$name.ready" "$state/$name.release"
  copy_prefix_template
  "$wine_run" --desktop-holder "$desktop_holder" "$state/wine" "$holder" "$dll" "$(windows_path "$state/$name.ready")" \
    "$(windows_path "$state/$name.release")" >>"$state/$name.log" 2>&1 &
  echo $! >"$state/$name.pid"
  local waited=0
  until [ -f "$state/$name.ready" ]; do
    kill -0 "$(cat "$state/$name.pid")" 2>/dev/null || return 1
    sleep 0.2
    waited=$((waited + 1))
    [ "$waited" -le 600 ] || return 1
  done
}
hold() {
  start_holder "$@" || start_holder "$@" || { fail "$2 never held $3: $(cat "$state/$1.log")"; return 1; }
}
release_holder() {
  local name=$1 status=0
  touch "$state/$name.release"
  wait "$(cat "$state/$name.pid")" || status=$?
  [ "$status" -eq 0 ] || fail "the process holding the DLL ($name) ended with $status"
}

# What a setup run leaves, for comparing two runs: the files with their
# digests, the registration of both views, the Uninstall entry, the renames
# due at restart.
snapshot() {
  (cd "$drive_c" && find "Program Files/Tessavel" "Program Files (x86)/Tessavel" -type f -exec sha256sum {} + 2>/dev/null | LC_ALL=C sort) || true
  echo "-- x64 view"; win "$probe_x64" registration
  echo "-- x86 view"; win "$probe_x86" registration
  echo "-- entry"; win "$probe_x64" uninstall-entry
  echo "-- pending"; win "$probe_x64" pending-renames
}

pending_renames() { win "$probe_x64" pending-renames; }

# The log that the setup (PROGRAM setup) or the uninstaller (uninstall)
# wrote in %TEMP%, as text; empty, and a failure named, when there is none.
setup_log() {
  local log
  wait_for_end "$([ "$1" = setup ] && echo setup.exe || echo uninstall)"
  log=$(find "$drive_c/users" -name "Tessavel-$1.log" 2>/dev/null | head -1)
  if [ -z "$log" ]; then fail "no Tessavel-$1.log in %TEMP%"; return 0; fi
  text_of_log "$log"
}
# expect_setup_logged PROGRAM TEXT [last]: the log holds TEXT; with "last",
# in the lines of its last run (from the line that names the run on), for a
# test that runs the program again and again.
expect_setup_logged() {
  local program=$1 text=$2 runs=${3:-all} log
  log=$(setup_log "$program")
  if [ "$runs" = last ]; then
    log=$(awk '/^Tessavel [^ ]+ (setup|uninstaller): / { run = "" } { run = run $0 "\n" } END { printf "%s", run }' <<<"$log")
  fi
  grep -qF -- "$text" <<<"$log" || fail "Tessavel-$program.log ($runs runs) holds no '$text':
$log"
}

# The prefix made to report Windows 10 or 11 (build 22631): windows_prefix
# 10|11. Its System32 (and on 64-bit Windows its SysWOW64) holds the tests'
# powershell.exe of that bitness in PowerShell's folder, $win_system32 and
# $win_syswow64, which records its command lines and answers as the test
# tells it (setup/tests/programs/powershell_stand_in.cpp).
windows_prefix() {
  local version=$1 value view views=(/reg:32 /reg:64)
  # Windows shares this key between its two views; Wine keeps one of each.
  [ "${WINEARCH:-}" != win32 ] || views=("")
  win winecfg -v win10 >/dev/null 2>&1 || fail "winecfg -v win10 failed"
  if [ "$version" = 11 ]; then
    for view in "${views[@]}"; do
      for value in CurrentBuildNumber CurrentBuild; do
        win reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' /v "$value" /t REG_SZ /d 22631 /f $view \
          >/dev/null 2>&1 || fail "reg add $value $view failed"
      done
    done
  fi
  win_system32=$drive_c/windows/system32/WindowsPowerShell/v1.0
  win_syswow64=$drive_c/windows/syswow64/WindowsPowerShell/v1.0
  # Wine's own powershell.exe is the template's, linked: replaced, not
  # written through.
  mkdir -p "$win_system32"
  if [ "${WINEARCH:-}" = win32 ]; then
    cp --remove-destination "$powershell_x86" "$win_system32/powershell.exe"
  else
    cp --remove-destination "$powershell_x64" "$win_system32/powershell.exe"
    mkdir -p "$win_syswow64"
    cp --remove-destination "$powershell_x86" "$win_syswow64/powershell.exe"
  fi
}

# The MSI's Windows 11 steps: the command line that starts one, as the
# facts have it (the 64-bit PowerShell, as Windows Installer resolves
# System64Folder, with the installers' arguments), and msi_step_script MSI
# STEP, the script that STEP's command line in MSI runs, decoded.
msi_step_prefix="\"C:\\windows\\system32\\$TESSAVEL_POWERSHELL_PATH\" $TESSAVEL_POWERSHELL_ARGUMENTS -EncodedCommand "
msi_step_script() {
  msiinfo export "$1" CustomAction | tr -d '\r' | awk -F'\t' -v action="$2Package" '$1 == action { print $4 }' |
    sed 's/^"\[System64Folder\]/"C:\\windows\\system32\\/' | decode_step_commands "$msi_step_prefix"
}
# Each command line read on standard input that starts with PREFIX: its
# -EncodedCommand decoded, one script a line; any other line as it is.
decode_step_commands() {
  local prefix=$1 line
  while IFS= read -r line; do
    if [ "${line#"$prefix"}" != "$line" ]; then
      printf '%s' "${line#"$prefix"}" | base64 -d | iconv -f UTF-16LE -t UTF-8
      echo
    else
      echo "not a step: $line"
    fi
  done
}
