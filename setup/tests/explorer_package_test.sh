# The setup's Windows 11 decisions, one fresh prefix per row: the row is this
# test's name after "explorer_package.". A powershell.exe of the tests' own
# stands where Windows PowerShell is (System32, and SysWOW64 to catch a call
# that misses the 64-bit one): it records each command line and answers with
# the row's exit code. "11" is a prefix set to Windows 10 whose build number
# is 22631, which RtlGetVersion then reports as Windows 11 does; the 32-bit
# prefix reports the same build, so that its bitness alone decides.
#
#   row                 windows      setups, in turn   PowerShell answers
rows='
    windows11           11           package           0
    windows11_failing   11           release,package   1
    windows10           10           package           0
    windows32           11-32bit     package           0
'
# The release setup, unsigned here, does not carry the package, so on Windows
# 11 too it does nothing of it. The package setup (a test setup that carries
# the unsigned package) on Windows 11 puts TessavelCommand.dll and the package
# beside Tessavel.dll and asks PowerShell, once, to replace any registered
# Tessavel package with this one, for its user and provisioned, the install
# folder as the external location; exit 0 whatever PowerShell answers.
# windows11 then installs again while a process holds TessavelCommand.dll
# (moved aside, deleted at restart, registered anew). The uninstaller asks
# PowerShell to remove the registration and removes the files (on windows11
# while TessavelCommand.dll is held: moved aside, deleted at restart); when
# PowerShell fails (windows11_failing) it still removes everything. On the
# other rows nothing of the package happens: no PowerShell, no
# TessavelCommand.dll, no package file.
source "$(dirname "$0")/release_test_lib.sh" "$@"

row=${test_name#explorer_package.}
read -r windows setups answer < <(awk -v row="$row" '$1 == row { print $2, $3, $4 }' <<<"$rows")
[ -n "${windows:-}" ] || { fail "no row $row"; finish_test; }

# The prefix, the version it reports and the stand-ins.
stand_in=$powershell_x64
if [ "$windows" = 11-32bit ]; then
  use_32bit_windows
  stand_in=$powershell_x86
fi
version_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
win winecfg -v win10 >/dev/null 2>&1 || fail "winecfg -v win10 failed"
if [ "$windows" != 10 ]; then
  for value in CurrentBuildNumber CurrentBuild; do
    win reg add "$version_key" /v "$value" /t REG_SZ /d 22631 /f >/dev/null 2>&1 || fail "reg add $value failed"
  done
fi
win_system32=$drive_c/windows/system32/WindowsPowerShell/v1.0
win_syswow64=$drive_c/windows/syswow64/WindowsPowerShell/v1.0
mkdir -p "$win_system32"
cp "$stand_in" "$win_system32/powershell.exe"
echo "$answer" >"$win_system32/powershell.exit"
if [ "$windows" != 11-32bit ]; then
  mkdir -p "$win_syswow64"
  cp "$powershell_x86" "$win_syswow64/powershell.exe"
fi
asked() { cat "$win_system32/powershell.log" 2>/dev/null || true; }

# What the setup and the uninstaller ask of PowerShell, in full.
removal="Get-AppxProvisionedPackage -Online | Where-Object { \$_.DisplayName -eq '$package_name' } | ForEach-Object { Remove-AppxProvisionedPackage -Online -PackageName \$_.PackageName }; Get-AppxPackage -AllUsers -Name '$package_name' | ForEach-Object { Remove-AppxPackage -Package \$_.PackageFullName -AllUsers }"
powershell="\"C:\\windows\\system32\\WindowsPowerShell\\v1.0\\powershell.exe\" -NoLogo -NoProfile -NonInteractive -ExecutionPolicy Bypass -Command \"\$ErrorActionPreference = 'Stop'; "
register="$powershell$removal; \$d = '$pf64'; \$p = Join-Path \$d Tessavel.msix; Add-AppxPackage -Path \$p -ExternalLocation \$d -AllowUnsigned; Add-AppxProvisionedPackage -Online -PackagePath \$p\""
unregister="$powershell$removal\""

expect_asked() {
  local what=$1 expected=$2
  [ "$(asked)" = "$expected" ] || fail "$what: PowerShell was asked:
$(asked)
expected:
$expected"
  [ ! -e "$win_syswow64/powershell.log" ] || fail "$what: the 32-bit PowerShell was asked: $(cat "$win_syswow64/powershell.log")"
}

for setup_kind in ${setups//,/ }; do
  setup_file=$setup
  [ "$setup_kind" = release ] || setup_file=$package_setup
  expect_exit 0 "$setup_kind setup /S" "$setup_file" /S
  if [ "$windows" = 11-32bit ]; then
    expect_registered "$probe_x86" "$pf64\\Tessavel.dll"
  else
    expect_registered "$probe_x64" "$pf64\\Tessavel.dll"
    expect_registered "$probe_x86" "$pf32\\Tessavel.dll"
  fi
  if [ "$windows" != 11 ] || [ "$setup_kind" != package ]; then
    expect_asked "$setup_kind setup /S" ""
    expect_folder_holds "$linux_pf64" Tessavel.dll uninstall.exe
  fi
done
if [ "$windows" != 11 ] || [ "$setup_kind" != package ]; then
  finish_test
  exit 0
fi

expect_asked "package setup /S" "$register"
expect_folder_holds "$linux_pf64" Tessavel.dll TessavelCommand.dll Tessavel.msix uninstall.exe
expect_same_file "$linux_pf64/TessavelCommand.dll" "$command_dll"
expect_same_file "$linux_pf64/Tessavel.msix" "$explorer_package"
# The class the package declares is a file the setup installed.
class_path=$("$python3" "$top/setup/tests/read_package.py" "$linux_pf64/Tessavel.msix" | sed -n 's/^com class: .* Path=\([^ ]*\) .*/\1/p')
[ -n "$class_path" ] && [ -f "$linux_pf64/$class_path" ] || fail "the package's class path '$class_path' is no installed file"
[ -z "$(pending_renames)" ] || fail "renames due at restart after a fresh install: $(pending_renames)"

if [ "$row" = windows11 ]; then
  hold command "$hold_dll_x64" "$pf64\\TessavelCommand.dll"
  expect_exit 0 "package setup /S again, TessavelCommand.dll held" "$package_setup" /S
  release_holder command
  expect_asked "setup /S twice" "$register
$register"
  expect_folder_holds "$linux_pf64" Tessavel.dll TessavelCommand.dll TessavelCommand.dll.old-1 \
    Tessavel.msix uninstall.exe
  expect_same_file "$linux_pf64/TessavelCommand.dll" "$command_dll"
  pending=$(pending_renames)
  grep -qxF "\\??\\$pf64\\TessavelCommand.dll.old-1 -> (delete)" <<<"$pending" ||
    fail "the held TessavelCommand.dll is not due for deletion at restart: [$pending]"
fi

: >"$win_system32/powershell.log"

[ "$row" != windows11 ] || hold command "$hold_dll_x64" "$pf64\\TessavelCommand.dll"
expect_exit 0 "QuietUninstallString" "$probe_x64" run-entry QuietUninstallString
expect_asked "the uninstaller" "$unregister"
expect_unregistered "$probe_x64"
expect_no_uninstall_entry "$probe_x64"
for file in TessavelCommand.dll Tessavel.msix; do expect_no_path "$linux_pf64/$file"; done
if [ "$row" = windows11 ]; then
  release_holder command
  expect_folder_holds "$linux_pf64" TessavelCommand.dll.old-1 uninstall.exe
  grep -qxF "\\??\\$pf64\\TessavelCommand.dll.old-1 -> (delete)" <<<"$(pending_renames)" ||
    fail "the TessavelCommand.dll held during the removal is not due for deletion at restart: [$(pending_renames)]"
fi
finish_test
