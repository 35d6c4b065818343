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
# version 0.9.0, answered 0 to all), arm64 (the package setup built to take
# the machine for ARM64, with the ARM64 files' stand-ins: the x64 ones with
# bytes of their own). Each runs /S; the last one's uninstaller runs
# afterwards, with the row's removal answers.
#
# Columns: windows; setups, in turn; install and removal answers; asked (the
# steps PowerShell is asked to run, in turn, by all the setups; "-": none, and
# no file of the package installed); outcome (what the last setup logs of the
# Windows 11 entry); held (yes: the package setup runs again while a process
# holds TessavelCommand.dll, and the uninstaller too); folders (pf: the
# default folder; awkward: each of the folders below in turn, given with /D).
#
#   row                       windows  setups           install      removal      asked                          outcome           held folders
rows='
    windows11                 11       package          -            -            Stage,Provision,Register       registered        yes  pf
    windows11_arm64           11       arm64            -            -            Stage,Provision,Register       registered        no   pf
    windows11_failing         11       release,package  Stage=1      Remove=1     Stage                          staging_failed    no   pf
    windows11_provision_fails 11       package          Provision=1  -            Stage,Provision                provision_failed  no   pf
    windows11_register_fails  11       package          Register=1   -            Stage,Provision,Register       register_failed   no   pf
    windows11_local_system    11       system           -            -            Stage,Provision                local_system      no   pf
    windows11_upgrade_fails   11       older,package    Stage=1      -            Stage,Provision,Register,Stage staging_failed    no   pf
    windows11_never_returns   11       package          Stage=hang   Remove=hang  Stage                          staging_timed_out no   pf
    windows11_folders         11       package          -            -            Stage,Provision,Register       registered        no   awkward
    windows10                 10       package          -            -            -                              none              no   pf
    windows32                 11-32bit package          -            -            -                              none              no   pf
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
# A held TessavelCommand.dll is moved aside, deleted at restart, and the
# package registered anew. The uninstaller runs one step, the removal, with
# its own copy of the script, and removes the files whatever PowerShell
# answers (a held file: moved aside, deleted at restart). A PowerShell that
# never returns is ended after the limit (20 seconds in the test setups), at
# install and at removal. In the awkward folders every command line is the
# fixed text, and the folder arrives unchanged in the environment. Where
# nothing is asked, nothing of the package happens: no PowerShell, no
# TessavelCommand.dll, no package file.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

row=${test_name#explorer_package.}
read -r windows setups install_answers removal_answers asked_steps outcome held folder_kind < <(
  awk -v row="$row" '$1 == row { $1 = ""; print }' <<<"$rows")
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

# One run of a step, as PowerShell receives it: the script named from its
# folder, the working folder.
powershell_command='"C:\windows\system32\WindowsPowerShell\v1.0\powershell.exe" -NoLogo -NoProfile -NonInteractive -ExecutionPolicy Bypass -File .\TessavelPackage.ps1 '
# step_run STEP FOLDER: the script in FOLDER run with STEP.
step_run() {
  local step=$1 folder=$2
  printf '%s%s\n  script=%s\\TessavelPackage.ps1\n  TESSAVEL_PACKAGE_UNSIGNED=1\n' "$powershell_command" "$step" "$folder"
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

# What the last setup logs of the Windows 11 entry, for each outcome.
outcome_lines() {
  case $1 in
    registered)
      for step in Stage Provision Register; do echo "Windows 11 package, $step: PowerShell exit code 0."; done
      echo "$registered_note" ;;
    staging_failed)
      echo "Windows 11 package, Stage: PowerShell exit code 1."
      missing_note "staging Tessavel's package with Windows failed (PowerShell: exit code 1)" ;;
    provision_failed)
      missing_note "provisioning Tessavel's package with Windows failed (PowerShell: exit code 1)" ;;
    register_failed)
      echo "Windows 11 package, Register: PowerShell exit code 1."
      echo "Registering Tessavel's package for this account at once failed; it is provisioned all the same"
      echo "$provisioned_note" ;;
    local_system) echo "$system_note" ;;
    staging_timed_out)
      echo "Windows 11 package, Stage: PowerShell did not finish within $time_limit seconds and was ended."
      missing_note "staging Tessavel's package took longer than $time_limit seconds, and PowerShell was ended" ;;
  esac
}
# What the uninstaller logs for its removal answers.
removal_lines() {
  case $1 in
    Remove=1)
      echo "Windows 11 package, Remove: PowerShell exit code 1."
      echo "Tessavel's package may still be registered or provisioned; in PowerShell as administrator:" ;;
    Remove=hang) echo "Windows 11 package, Remove: PowerShell did not finish within $time_limit seconds and was ended." ;;
    *) echo "Windows 11 package, Remove: PowerShell exit code 0." ;;
  esac
}
# A run that met a PowerShell that never returns took the limit, and not
# much more.
expect_limit_kept() {
  local what=$1 seconds=$2
  [ "$seconds" -ge "$time_limit" ] && [ "$seconds" -lt $((time_limit + 90)) ] ||
    fail "$what took $seconds s with a PowerShell that never returns, the limit being $time_limit s"
}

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

# The folders the row installs into, and the files the last setup carries.
if [ "$folder_kind" = awkward ]; then install_folders=("${folders[@]}"); else install_folders=("$pf64"); fi
last_setup=${setups##*,}
if [ "$last_setup" = arm64 ]; then
  expected_command_dll=$arm64_stand_in_command_dll expected_package_app=$arm64_stand_in_package_app
  expected_dll=$arm64_stand_in_dll
else
  expected_command_dll=$command_dll expected_package_app=$package_app expected_dll=$dll_x64
fi

for folder in "${install_folders[@]}"; do
  linux_folder=$drive_c/${folder#C:\\}
  linux_folder=${linux_folder//\\//}
  # The x86 DLL: in Program Files (x86) by default, in x86\ of a folder
  # given with /D, beside the rest on 32-bit Windows.
  if [ "$windows" = 11-32bit ]; then
    dll32=$folder\\Tessavel.dll
  elif [ "$folder_kind" = awkward ]; then
    dll32=$folder\\x86\\Tessavel.dll
  else
    dll32=$pf32\\Tessavel.dll
  fi
  : >"$win_system32/powershell.log"
  # (The 64-bit probe reads them; 32-bit Windows installs no package.)
  [ "$asked_steps" = - ] || pending_before=$(pending_renames)
  for setup_kind in ${setups//,/ }; do
    case $setup_kind in
      release) setup_file=$setup ;;
      package) setup_file=$package_setup ;;
      system) setup_file=$package_system_setup ;;
      older) setup_file=$package_older_setup ;;
      arm64) setup_file=$package_arm64_setup ;;
    esac
    if [ "$setup_kind" = older ]; then answer -; else answer "$install_answers"; fi
    started=$SECONDS
    if [ "$folder_kind" = awkward ]; then
      expect_exit 0 "$setup_kind setup /S /D=$folder" "$probe_x64" run "\"$(windows_path "$setup_file")\" /S /D=$folder"
    else
      expect_exit 0 "$setup_kind setup /S" "$setup_file" /S
    fi
    setup_seconds=$((SECONDS - started))
    if [ "$windows" = 11-32bit ]; then
      expect_registered "$probe_x86" "$dll32"
    else
      expect_registered "$probe_x64" "$folder\\Tessavel.dll"
      expect_registered "$probe_x86" "$dll32"
    fi
    if [ "$asked_steps" = - ] || [ "$setup_kind" = release ]; then
      expect_asked "$setup_kind setup /S" ""
      expect_folder_holds "$linux_folder" Tessavel.dll uninstall.exe
    fi
  done
  if [ "$asked_steps" = - ]; then
    finish_test
    exit 0
  fi

  expected=$(for step in ${asked_steps//,/ }; do step_run "$step" "$folder"; done)
  expect_asked "$setups setup /S into $folder" "$expected"
  if [ "$folder_kind" = awkward ]; then
    expect_folder_holds "$linux_folder" "${installed_files[@]}" x86 x86/Tessavel.dll
  else
    expect_folder_holds "$linux_folder" "${installed_files[@]}"
  fi
  expect_same_file "$linux_folder/Tessavel.dll" "$expected_dll"
  expect_same_file "$linux_folder/TessavelCommand.dll" "$expected_command_dll"
  expect_same_file "$linux_folder/Tessavel.exe" "$expected_package_app"
  expect_same_file "$linux_folder/Tessavel.msix" "$explorer_package"
  expect_same_file "$linux_folder/TessavelPackage.ps1" "$package_script"
  expect_manifest_files_in "$linux_folder"
  [ "$(pending_renames)" = "$pending_before" ] || fail "the install left renames due at restart: $(pending_renames)"
  while IFS= read -r line; do expect_setup_logged setup "$line" last; done < <(outcome_lines "$outcome")
  [ "$outcome" != register_failed ] || ! setup_log setup | grep -qF "is missing" ||
    fail "a failed registration for the account counts as a missing entry"
  [[ $install_answers != *hang* ]] || expect_limit_kept "the setup" "$setup_seconds"

  if [ "$held" = yes ]; then
    hold command "$hold_dll_x64" "$folder\\TessavelCommand.dll"
    expect_exit 0 "package setup /S again, TessavelCommand.dll held" "$setup_file" /S
    release_holder command
    expect_asked "setup /S twice" "$expected
$expected"
    expect_folder_holds "$linux_folder" "${installed_files[@]}" TessavelCommand.dll.old-1
    expect_same_file "$linux_folder/TessavelCommand.dll" "$expected_command_dll"
    pending=$(pending_renames)
    grep -qxF "\\??\\$folder\\TessavelCommand.dll.old-1 -> (delete)" <<<"$pending" ||
      fail "the held TessavelCommand.dll is not due for deletion at restart: [$pending]"
  fi

  : >"$win_system32/powershell.log"
  answer "$removal_answers"
  [ "$held" != yes ] || hold command "$hold_dll_x64" "$folder\\TessavelCommand.dll"
  started=$SECONDS
  expect_exit 0 "the uninstaller of $folder" "$probe_x64" run-entry QuietUninstallString
  removal_seconds=$((SECONDS - started))
  expect_asked "the uninstaller of $folder" "$(step_run Remove '<plugins>')"
  expect_same_file "$win_system32/powershell.script" "$package_script"
  expect_unregistered "$probe_x64"
  expect_no_uninstall_entry "$probe_x64"
  for file in "${installed_files[@]}"; do
    [ "$file" = uninstall.exe ] || expect_no_path "$linux_folder/$file"
  done
  while IFS= read -r line; do expect_setup_logged uninstall "$line" last; done < <(removal_lines "$removal_answers")
  [[ $removal_answers != *hang* ]] || expect_limit_kept "the uninstaller" "$removal_seconds"
  if [ "$held" = yes ]; then
    release_holder command
    expect_folder_holds "$linux_folder" TessavelCommand.dll.old-1 uninstall.exe
    grep -qxF "\\??\\$folder\\TessavelCommand.dll.old-1 -> (delete)" <<<"$(pending_renames)" ||
      fail "the TessavelCommand.dll held during the removal is not due for deletion at restart: [$(pending_renames)]"
  fi
done
finish_test
