# The setup's Windows 11 decisions, one fresh prefix per row: the row is this
# test's name after "explorer_package.". A powershell.exe of the tests' own
# stands where Windows PowerShell is (System32, and SysWOW64 to catch a call
# that misses the 64-bit one): it records, in order, each command line and
# what the run found in its environment, and answers each step as the row
# says ("-": 0 to all; "Stage=1": exit code 1 to the staging step; "hang":
# never returns). "11" is a prefix set to Windows 10 whose build number is
# 22631, which RtlGetVersion then reports as Windows 11 does; the 32-bit
# prefix reports the same build, so that its bitness alone decides.
#
# Setups: release (unsigned, so without the package), package (a test setup
# that carries the unsigned package), system (the same, built to take itself
# for Local System, as deployment tools run it), older (the package setup of
# version 0.9.0), arm64 (the package setup built to take the machine for
# ARM64, the x64 DLLs and program standing in for the ARM64 ones). Each runs /S; the last one's uninstaller runs afterwards,
# with the row's removal answers.
#
#   row                       windows    setups, in turn   install answers    removal answers
rows='
    windows11                 11         package           -                  -
    windows11_arm64           11         arm64             -                  -
    windows11_failing         11         release,package   Stage=1            Remove=1
    windows11_provision_fails 11         package           Provision=1        -
    windows11_register_fails  11         package           Register=1         -
    windows11_local_system    11         system            -                  -
    windows11_upgrade_fails   11         older,package     Stage=1            -
    windows11_never_returns   11         package           Stage=hang         Remove=hang
    windows11_folders         11         package           -                  -
    windows10                 10         package           -                  -
    windows32                 11-32bit   package           -                  -
'
# On Windows 11 the package setup puts TessavelCommand.dll, Tessavel.exe,
# the logos, TessavelPackage.ps1 and the package beside Tessavel.dll, and
# asks PowerShell to stage the package (the install folder its external
# location), to provision it for every user, then to register it for the
# account that runs the setup: three runs, in that order, each the same fixed
# command line but for the step; the folder and the script's path come
# through the environment. As Local System there is no third run. Whatever
# PowerShell answers, the exit code is 0 and the classic entry works; the
# log (and the finish page) says what became of the Windows 11 entry. A
# failed staging or provisioning ends the steps; a failed registration for
# the account does not count. An upgrade removes nothing first.
# windows11 then installs again while a process holds TessavelCommand.dll
# (moved aside, deleted at restart, registered anew). The uninstaller runs
# one step, the removal, with its own copy of the script, and removes the
# files whatever PowerShell answers (on windows11 while TessavelCommand.dll
# is held: moved aside, deleted at restart). A PowerShell that never returns
# is ended after the limit (20 seconds in the test setups), at install and
# at removal. windows11_folders installs into folders of awkward names, one
# after the other: every command line is the fixed text, and the folder
# arrives unchanged in the environment. On the other rows nothing of the
# package happens: no PowerShell, no TessavelCommand.dll, no package file.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

row=${test_name#explorer_package.}
read -r windows setups install_answers removal_answers < <(awk -v row="$row" '$1 == row { print $2, $3, $4, $5 }' <<<"$rows")
[ -n "${windows:-}" ] || { fail "no row $row"; finish_test; }
time_limit=20

# Folders for windows11_folders: a space, the ASCII quote, the typographic
# single quotes (PowerShell reads U+2018-U+201B as '), double quotes (it
# reads U+201C-U+201E as "), a variable, a subexpression, ;, the backtick
# (its escape) and letters beyond ASCII. Were any of them parsed, the command
# line would differ or the folder would arrive changed.
folders=(
  "C:\\Tools\\Bob's Tools"
  "C:\\Tools\\a’;Start-Process calc;’b"
  "C:\\Tools\\‘x‛ ‚y’ “z” „w”"
  "C:\\Tools\\\$HOME \$(calc) \${x}"
  "C:\\Tools\\tick\`\$ \`n \`"
  "C:\\Tools\\Prüfsummen Ωμέγα 校验"
)

# The prefix, the version it reports and the stand-ins.
[ "$windows" != 11-32bit ] || use_32bit_windows
windows_prefix "${windows%-32bit}"
# answer ANSWERS: "-", or STEP=ANSWER[,STEP=ANSWER...].
answer() {
  local answers=$1
  [ "$answers" != - ] || answers=""
  tr ',=' '\n ' <<<"$answers" >"$win_system32/powershell.answers"
}
# What PowerShell was asked, the uninstaller's own folder written <plugins>.
asked() { sed 's/=.*\\ns[^\\]*\.tmp\\/=<plugins>\\/' "$win_system32/powershell.log" 2>/dev/null || true; }

# One run of a step, as PowerShell receives it.
powershell_command='"C:\windows\system32\WindowsPowerShell\v1.0\powershell.exe" -NoLogo -NoProfile -NonInteractive -ExecutionPolicy Bypass -Command "& ([scriptblock]::Create([IO.File]::ReadAllText($env:TESSAVEL_PACKAGE_SCRIPT))) '
# step_run STEP FOLDER [SCRIPT]: SCRIPT, the script's path, defaults to the installed one.
step_run() {
  local step=$1 folder=$2 script=${3:-$2\\TessavelPackage.ps1}
  printf '%s%s"\n  TESSAVEL_INSTALL_FOLDER=%s\n  TESSAVEL_PACKAGE_SCRIPT=%s\n  TESSAVEL_PACKAGE_UNSIGNED=1\n' \
    "$powershell_command" "$step" "$folder" "$script"
}
expect_asked() {
  local what=$1 expected=$2
  [ "$(asked)" = "$expected" ] || fail "$what: PowerShell was asked:
$(asked)
expected:
$expected"
  [ ! -e "$win_syswow64/powershell.log" ] || fail "$what: the 32-bit PowerShell was asked: $(cat "$win_syswow64/powershell.log")"
}

# What the setup logs of the Windows 11 entry.
registered_note="The entry in Windows 11's first context menu appears once Explorer restarts: sign out and in again, or restart Explorer. Every other user gets it at their next sign-in."
system_note="Tessavel's package is provisioned for every user of this computer: each user gets the entry in Windows 11's first context menu at their next sign-in. (The setup runs as Local System, for which Windows registers no package.)"
provisioned_note="Tessavel's package is provisioned for every user of this computer: each user, you too, gets the entry in Windows 11's first context menu at their next sign-in."
missing_note() { echo "The entry in Windows 11's first context menu is missing: $1. The entry under \"Show more options\" works."; }

for setup_kind in ${setups//,/ }; do
  case $setup_kind in
    release) setup_file=$setup ;;
    package) setup_file=$package_setup ;;
    system) setup_file=$package_system_setup ;;
    older) setup_file=$package_older_setup ;;
    arm64) setup_file=$package_arm64_setup ;;
  esac
  if [ "$setup_kind" = older ]; then answer -; else answer "$install_answers"; fi
  [ "$row" = windows11_folders ] && break
  started=$SECONDS
  expect_exit 0 "$setup_kind setup /S" "$setup_file" /S
  setup_seconds=$((SECONDS - started))
  if [ "$windows" = 11-32bit ]; then
    expect_registered "$probe_x86" "$pf64\\Tessavel.dll"
  else
    expect_registered "$probe_x64" "$pf64\\Tessavel.dll"
    expect_registered "$probe_x86" "$pf32\\Tessavel.dll"
  fi
  if [ "$windows" != 11 ] || [ "$setup_kind" = release ]; then
    expect_asked "$setup_kind setup /S" ""
    expect_folder_holds "$linux_pf64" Tessavel.dll uninstall.exe
  fi
done
if [ "$windows" != 11 ] || [ "$setup_kind" = release ]; then
  finish_test
  exit 0
fi

installed_files=(Tessavel.dll TessavelCommand.dll Tessavel.exe Tessavel.msix TessavelPackage.ps1
  StoreLogo.png Square150x150Logo.png Square44x44Logo.png uninstall.exe)

# Every file the package's manifest names is where Windows looks for it: the
# logos in the package and at the same paths in the install folder, the
# class's DLL and the application's program in the install folder.
expect_manifest_files_in() {
  local linux_folder=$1 facts named path
  facts=$("$python3" "$top/setup/tests/read_package.py" "$linux_folder/Tessavel.msix")
  named=$(sed -n -e 's/^com class: .* Path=\([^ ]*\) .*/\1/p' -e 's/^application: .* Executable=\([^ ]*\)$/\1/p' \
    -e 's/^logo [A-Za-z0-9]*: \([^,]*\), [0-9]*x[0-9]* PNG$/\1/p' <<<"$facts")
  [ "$(wc -l <<<"$named")" -eq 5 ] || fail "the manifest names [$named], expected a class, a program and three logos"
  while read -r path; do
    path=${path//\\//}
    [ -f "$linux_folder/$path" ] || fail "the manifest names $path, which is not in the install folder"
    case $path in
      *.png) expect_same_file "$linux_folder/$path" "$package_logos/$path" ;;
    esac
  done <<<"$named"
}

case $row in
  windows11_folders)
    for folder in "${folders[@]}"; do
      : >"$win_system32/powershell.log"
      linux_folder=$drive_c/${folder#C:\\}
      linux_folder=${linux_folder//\\//}
      expect_exit 0 "package setup /S /D=$folder" "$probe_x64" run "\"$(windows_path "$package_setup")\" /S /D=$folder"
      expect_asked "/D=$folder" "$(step_run Stage "$folder")
$(step_run Provision "$folder")
$(step_run Register "$folder")"
      expect_folder_holds "$linux_folder" "${installed_files[@]}" x86 x86/Tessavel.dll
      expect_same_file "$linux_folder/TessavelPackage.ps1" "$package_script"
      expect_setup_logged setup "$registered_note"
      : >"$win_system32/powershell.log"
      expect_exit 0 "the uninstaller of $folder" "$probe_x64" run-entry QuietUninstallString
      expect_asked "the uninstaller of $folder" "$(step_run Remove "$folder" '<plugins>\TessavelPackage.ps1')"
      expect_no_path "$linux_folder/Tessavel.msix"
      expect_no_uninstall_entry "$probe_x64"
    done
    finish_test
    exit 0 ;;
esac

# The steps each setup ran, in order.
install_steps() {
  case $1 in
    system) step_run Stage "$pf64"; step_run Provision "$pf64" ;;
    *) case $install_answers in
         Stage=*) step_run Stage "$pf64" ;;
         Provision=*) step_run Stage "$pf64"; step_run Provision "$pf64" ;;
         *) step_run Stage "$pf64"; step_run Provision "$pf64"; step_run Register "$pf64" ;;
       esac ;;
  esac
}
case $row in
  windows11_upgrade_fails)
    # The older version's three steps, then the new one's staging alone:
    # nothing removed the older registration first.
    expected="$(step_run Stage "$pf64")
$(step_run Provision "$pf64")
$(step_run Register "$pf64")
$(install_steps package)" ;;
  *) expected=$(install_steps "$setup_kind") ;;
esac
expect_asked "$setups setup /S" "$expected"
expect_folder_holds "$linux_pf64" "${installed_files[@]}"
expect_same_file "$linux_pf64/TessavelCommand.dll" "$command_dll"
expect_same_file "$linux_pf64/Tessavel.exe" "$package_app"
expect_same_file "$linux_pf64/Tessavel.msix" "$explorer_package"
expect_same_file "$linux_pf64/TessavelPackage.ps1" "$package_script"
expect_manifest_files_in "$linux_pf64"
[ -z "$(pending_renames)" ] || fail "renames due at restart after a fresh install: $(pending_renames)"

case $row in
  windows11)
    expect_setup_logged setup "Windows 11 package, Stage: PowerShell exit code 0."
    expect_setup_logged setup "Windows 11 package, Provision: PowerShell exit code 0."
    expect_setup_logged setup "Windows 11 package, Register: PowerShell exit code 0."
    expect_setup_logged setup "$registered_note" ;;
  windows11_failing | windows11_upgrade_fails)
    expect_setup_logged setup "Windows 11 package, Stage: PowerShell exit code 1."
    expect_setup_logged setup "$(missing_note "staging Tessavel's package with Windows failed (PowerShell: exit code 1)")" ;;
  windows11_provision_fails)
    expect_setup_logged setup "$(missing_note "provisioning Tessavel's package with Windows failed (PowerShell: exit code 1)")" ;;
  windows11_register_fails)
    expect_setup_logged setup "Windows 11 package, Register: PowerShell exit code 1."
    expect_setup_logged setup "Registering Tessavel's package for this account at once failed; it is provisioned all the same"
    expect_setup_logged setup "$provisioned_note"
    if setup_log setup | grep -qF "is missing"; then fail "a failed registration for the account counts as a missing entry"; fi ;;
  windows11_local_system)
    expect_setup_logged setup "$system_note" ;;
  windows11_never_returns)
    expect_setup_logged setup "Windows 11 package, Stage: PowerShell did not finish within $time_limit seconds and was ended."
    expect_setup_logged setup "$(missing_note "staging Tessavel's package took longer than $time_limit seconds, and PowerShell was ended")"
    [ "$setup_seconds" -ge "$time_limit" ] && [ "$setup_seconds" -lt $((time_limit + 90)) ] ||
      fail "the setup took $setup_seconds s with a PowerShell that never returns, the limit being $time_limit s" ;;
esac

if [ "$row" = windows11 ]; then
  hold command "$hold_dll_x64" "$pf64\\TessavelCommand.dll"
  expect_exit 0 "package setup /S again, TessavelCommand.dll held" "$package_setup" /S
  release_holder command
  expect_asked "setup /S twice" "$expected
$expected"
  expect_folder_holds "$linux_pf64" "${installed_files[@]}" TessavelCommand.dll.old-1
  expect_same_file "$linux_pf64/TessavelCommand.dll" "$command_dll"
  pending=$(pending_renames)
  grep -qxF "\\??\\$pf64\\TessavelCommand.dll.old-1 -> (delete)" <<<"$pending" ||
    fail "the held TessavelCommand.dll is not due for deletion at restart: [$pending]"
fi

: >"$win_system32/powershell.log"
answer "$removal_answers"
[ "$row" != windows11 ] || hold command "$hold_dll_x64" "$pf64\\TessavelCommand.dll"
started=$SECONDS
expect_exit 0 "QuietUninstallString" "$probe_x64" run-entry QuietUninstallString
removal_seconds=$((SECONDS - started))
expect_asked "the uninstaller" "$(step_run Remove "$pf64" '<plugins>\TessavelPackage.ps1')"
expect_same_file "$win_system32/powershell.script" "$package_script"
expect_unregistered "$probe_x64"
expect_no_uninstall_entry "$probe_x64"
for file in "${installed_files[@]}"; do
  [ "$file" = uninstall.exe ] || expect_no_path "$linux_pf64/$file"
done
case $row in
  windows11_failing)
    expect_setup_logged uninstall "Windows 11 package, Remove: PowerShell exit code 1."
    expect_setup_logged uninstall "Tessavel's package may still be registered or provisioned; in PowerShell as administrator:" ;;
  windows11_never_returns)
    expect_setup_logged uninstall "Windows 11 package, Remove: PowerShell did not finish within $time_limit seconds and was ended."
    [ "$removal_seconds" -ge "$time_limit" ] && [ "$removal_seconds" -lt $((time_limit + 90)) ] ||
      fail "the uninstaller took $removal_seconds s with a PowerShell that never returns, the limit being $time_limit s" ;;
  *)
    expect_setup_logged uninstall "Windows 11 package, Remove: PowerShell exit code 0." ;;
esac
if [ "$row" = windows11 ]; then
  release_holder command
  expect_folder_holds "$linux_pf64" TessavelCommand.dll.old-1 uninstall.exe
  grep -qxF "\\??\\$pf64\\TessavelCommand.dll.old-1 -> (delete)" <<<"$(pending_renames)" ||
    fail "the TessavelCommand.dll held during the removal is not due for deletion at restart: [$(pending_renames)]"
fi
finish_test
