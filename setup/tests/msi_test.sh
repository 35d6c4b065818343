# The MSIs under Wine's msiexec, one row a fresh prefix of its own: the row is
# this test's name after "msi.". Every msiexec run is silent (/qn) unless the
# row asks for another UI level, and logs verbosely into the test's folder;
# its exit code is checked (0 done, 1603 refused or failed, 1633 a platform
# refused, 3010 done and a restart due). Under Wine a program's exit code
# reaches Linux cut to its low 8 bits (1603 as 67, 3010 as 194), and Wine's
# log names no failed launch condition: a refusal is seen by its exit code,
# by the run ending in LaunchConditions with every other condition met (the
# log's closing list of properties) and by nothing having changed. The messages themselves are
# read back from the MSI by msi_read_back_test.sh.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

row=${test_name#msi.}
msi_x64=$dist/Tessavel-$version-x64.msi
msi_x86=$dist/Tessavel-$version-x86.msi
tools=C:\\Tools\\Tessavel
linux_tools=$drive_c/Tools/Tessavel

product_x64=$(msi_property "$msi_x64" ProductCode)
product_x86=$(msi_property "$msi_x86" ProductCode)

# msiexec EXPECTED_EXIT LOG_NAME ARG...: one run at the UI level in ui
# (silent unless a row says otherwise), its log kept as UTF-8.
step=0
ui=/qn
msiexec() {
  local expected=$1 name=$2 status=0
  shift 2
  step=$((step + 1))
  local log=$state/$step-$name.log
  echo "== msiexec $* $ui (expecting $expected)"
  # shellcheck disable=SC2086 # no UI level is no argument
  win msiexec "$@" $ui /l*v "$(windows_path "$log.raw")" >/dev/null || status=$?
  [ ! -f "$log.raw" ] || text_of_log "$log.raw" >"$log"
  [ "$status" -eq $((expected % 256)) ] || fail "msiexec $*: exit code $status, expected $expected (log: $log)"
  last_log=$log
}
expect_logged() { grep -qF -- "$1" "$last_log" || fail "the log of msiexec ($last_log) lacks: $1"; }
# The run ended in ACTION: no action started after it.
expect_ended_in() {
  local last
  last=$(sed -n 's/^Action start [0-9:]*: \(.*\)\.$/\1/p' "$last_log" | tail -n 1)
  [ "$last" = "$1" ] || fail "msiexec ($last_log) went on to $last, where $1 was to refuse"
}
expect_not_logged() { ! grep -qF -- "$1" "$last_log" || fail "the log of msiexec ($last_log) has: $1"; }

# refused_by_launch_condition PROPERTY_LINE...: the last run stopped at
# LaunchConditions (the last action it started, ended without success, so
# nothing was costed or written), and of the MSI's launch conditions only
# the one the row means can have refused: the log's closing list of
# properties shows each other one met (each PROPERTY_LINE present, no
# setup's folder found, no newer version found). Wine's log names no failed
# condition, so this is how the row knows which refused.
refused_by_launch_condition() {
  expect_ended_in LaunchConditions
  grep -q 'Action ended [0-9:]*: LaunchConditions\. Return value [^1]' "$last_log" ||
    fail "LaunchConditions did not end in a refusal ($last_log)"
  expect_not_logged "Property(S): TESSAVEL_SETUP_FOLDER = "
  expect_not_logged "Property(S): WIX_DOWNGRADE_DETECTED = "
  local line
  for line in "$@"; do expect_logged "$line"; done
}

# Everything under HKLM\Software\Classes, both views, as lines: Wine's
# reg.exe exports the 32-bit view's keys under Wow6432Node beside the rest.
classes() {
  win reg export 'HKLM\Software\Classes' "$(windows_path "$state/classes.reg")" /y /reg:64 >/dev/null ||
    fail "reg export failed"
  "$python3" "$top/setup/tests/read_registry_export.py" "$state/classes.reg"
}
# Without Windows Installer's own records of its products (HKCR\Installer),
# which come and go with the product.
classes_of_ours() { classes | grep -v '^HKEY_LOCAL_MACHINE\\Software\\Classes\\Installer\(\\\|$\)' || true; }
# The MSI's own key, read back by removal and upgrades; empty when none.
install_state() { win reg query 'HKLM\Software\Veskaro\Tessavel' /reg:64 2>/dev/null | sed -n 's/^    //p' || true; }
uninstall_entry() { win reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" /reg:64 2>/dev/null | sed -n 's/^    //p' || true; }

# What the registration changed: lines a state has that the state before lacks
# (the states sorted by code point, as read_registry_export.py sorts them).
added_lines() { LC_ALL=C comm -13 "$1" "$2"; }
removed_lines() { LC_ALL=C comm -23 "$1" "$2"; }

# The one difference to regsvr32 that Windows Installer cannot avoid: its
# folder paths end with a backslash, RegisterTypeLib's HELPDIR does not.
# Both name the same folder; the library has no help file in it.
without_help_folder_separator() { sed 's/^\(.*\\HELPDIR: @="C:\\\\.*\)\\\\"$/\1"/'; }

expect_same_lines() {
  local what=$1 expected=$2 actual=$3
  if ! diff -u "$expected" "$actual" >"$state/diff.txt"; then
    fail "$what differs (- expected, + found):
$(cat "$state/diff.txt")"
  fi
}

# What Wine's msiexec itself leaves otherwise than before the install, and
# the only difference removal may make: the empty keys above our values
# (HKCR\*\shellex\ContextMenuHandlers, empty in a fresh prefix) go with the
# last value in them, and Windows Installer's record keys stay, empty.
wine_removal_differences='-HKEY_LOCAL_MACHINE\Software\Classes\*
-HKEY_LOCAL_MACHINE\Software\Classes\*\shellex
-HKEY_LOCAL_MACHINE\Software\Classes\*\shellex\ContextMenuHandlers
+HKEY_LOCAL_MACHINE\Software\Classes\Installer
+HKEY_LOCAL_MACHINE\Software\Classes\Installer\Features
+HKEY_LOCAL_MACHINE\Software\Classes\Installer\Products
+HKEY_LOCAL_MACHINE\Software\Classes\Installer\UpgradeCodes'

# expect_removed CLASSES_BEFORE: nothing of the MSI's left, files and all.
expect_removed() {
  expect_registration_removed "$1"
  expect_no_path "$linux_pf64"
  expect_no_path "$linux_pf32"
}
# expect_registration_removed CLASSES_BEFORE: its registry writes gone.
expect_registration_removed() {
  local before=$1
  classes >"$state/classes-after-removal.txt"
  { removed_lines "$before" "$state/classes-after-removal.txt" | sed 's/^/-/'
    added_lines "$before" "$state/classes-after-removal.txt" | sed 's/^/+/'; } >"$state/removal-differences.txt"
  grep -vxF -f <(printf '%s\n' "$wine_removal_differences") "$state/removal-differences.txt" >"$state/unexpected.txt" || true
  [ ! -s "$state/unexpected.txt" ] || fail "HKLM\\Software\\Classes after removal differs from before the install:
$(cat "$state/unexpected.txt")"
  [ -z "$(install_state)" ] || fail "HKLM\\Software\\Veskaro\\Tessavel is left: $(install_state)"
}

# Nothing of ours changed, after a refusal.
expect_unchanged() {
  classes >"$state/classes-after.txt"
  expect_same_lines "HKLM\\Software\\Classes after the refusal" "$1" "$state/classes-after.txt"
  [ -z "$(install_state)" ] || fail "HKLM\\Software\\Veskaro\\Tessavel was written: $(install_state)"
  expect_no_path "$linux_pf64"
  expect_no_path "$linux_pf32"
}
clsid_create_hash() { guid CLSID_CREATEHASH; }

case $row in
  install_64)
    # Install, the registry against the setup's (run in a second prefix),
    # both bitnesses' right-click, removal by the product code.
    classes >"$state/classes-before.txt"
    msiexec 0 install /i "$(windows_path "$msi_x64")"
    expect_folder_holds "$linux_pf64" Tessavel.dll
    expect_folder_holds "$linux_pf32" Tessavel.dll
    expect_same_file "$linux_pf64/Tessavel.dll" "$dll_x64"
    expect_same_file "$linux_pf32/Tessavel.dll" "$dll_x86"
    classes_of_ours >"$state/classes-msi.txt"
    expect_registered "$probe_x64" "$pf64\\Tessavel.dll"
    expect_registered "$probe_x86" "$pf32\\Tessavel.dll"
    entry=$(uninstall_entry "$product_x64")
    for line in "DisplayName    REG_SZ    Tessavel" "DisplayVersion    REG_SZ    $version" "Publisher    REG_SZ    Veskaro" \
      "NoModify    REG_DWORD    0x1" "InstallLocation    REG_SZ    $pf64\\"; do
      grep -qxF -- "$line" <<<"$entry" || fail "the MSI's Uninstall entry lacks '$line': $entry"
    done
    # ARPPRODUCTICON: Windows Installer keeps the icon with the product (and
    # Windows names it as DisplayIcon; Wine's msiexec writes ProductIcon only).
    expect_same_file "$drive_c/windows/Installer/$product_x64/tessavel.ico" "$icon"
    expect_checksums_of_abc "$shellhost_x64"
    expect_checksums_of_abc "$shellhost_x86"

    # The setup in a prefix of its own, from the same template.
    msi_state=$state
    end_wine_session
    state=$msi_state/setup-side
    drive_c=$state/wine/prefix/drive_c
    mkdir -p "$state"
    expect_exit 0 "setup /S" "$setup" /S
    classes_of_ours >"$state/classes-setup.txt"
    end_wine_session
    [ "$failures" -ne 0 ] || rm -rf "$state/wine"
    state=$msi_state
    drive_c=$state/wine/prefix/drive_c
    added_lines "$state/classes-before.txt" "$msi_state/setup-side/classes-setup.txt" >"$state/added-by-setup.txt"
    added_lines "$state/classes-before.txt" "$state/classes-msi.txt" | without_help_folder_separator >"$state/added-by-msi.txt"
    [ -s "$state/added-by-setup.txt" ] || fail "the setup added nothing under HKLM\\Software\\Classes"
    expect_same_lines "what the MSI added under HKLM\\Software\\Classes, against the setup's regsvr32" \
      "$state/added-by-setup.txt" "$state/added-by-msi.txt"
    removed_lines "$state/classes-before.txt" "$state/classes-msi.txt" >"$state/removed-by-msi.txt"
    [ ! -s "$state/removed-by-msi.txt" ] || fail "the MSI removed: $(cat "$state/removed-by-msi.txt")"

    msiexec 0 uninstall /x "$product_x64"
    expect_removed "$state/classes-before.txt"
    [ -z "$(uninstall_entry "$product_x64")" ] || fail "the MSI's Uninstall entry is left"
    ;;
  x86_on_64)
    # The 32-bit MSI refuses 64-bit Windows before it changes anything.
    classes >"$state/classes-before.txt"
    msiexec 1603 install /i "$(windows_path "$msi_x86")"
    refused_by_launch_condition "Property(S): TESSAVEL_MACHINE = AMD64"
    expect_unchanged "$state/classes-before.txt" ;;
  x86_on_32)
    use_32bit_windows
    classes >"$state/classes-before.txt"
    msiexec 0 install /i "$(windows_path "$msi_x86")"
    expect_folder_holds "$linux_pf64" Tessavel.dll
    expect_same_file "$linux_pf64/Tessavel.dll" "$dll_x86"
    expect_registered "$probe_x86" "$pf64\\Tessavel.dll"
    expect_checksums_of_abc "$shellhost_x86"
    msiexec 0 uninstall /x "$product_x86"
    expect_removed "$state/classes-before.txt" ;;
  x64_on_32)
    # The x64 MSI on 32-bit Windows: Windows Installer refuses its platform
    # (the summary's Template, x64) with 1633 before it reads the package's
    # tables, so no launch condition's message is shown and the log stays
    # empty; nothing changes.
    use_32bit_windows
    classes >"$state/classes-before.txt"
    msiexec 1633 install /i "$(windows_path "$msi_x64")"
    [ ! -s "$last_log" ] || fail "the refused run logged: $(head -5 "$last_log")"
    expect_unchanged "$state/classes-before.txt" ;;
  arm64)
    # Wine cannot be ARM64; the machine's own PROCESSOR_ARCHITECTURE says it.
    win reg add 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment' /v PROCESSOR_ARCHITECTURE \
      /t REG_SZ /d ARM64 /f /reg:64 >/dev/null || fail "reg add PROCESSOR_ARCHITECTURE failed"
    classes >"$state/classes-before.txt"
    msiexec 1603 install /i "$(windows_path "$msi_x64")"
    refused_by_launch_condition "Property(S): VersionNT64 = "
    expect_unchanged "$state/classes-before.txt" ;;
  installdir|installdir_basic_ui|installdir_reduced_ui|installdir_full_ui)
    # A folder given on the command line: the x64 DLL there, the x86 one in
    # its subfolder x86, as the setup's /D; stored, so that removal finds it.
    # At every UI level: silent (/qn) and basic (/qb) run the execute
    # sequence alone; reduced (/qr) and full (no /q) run the UI sequence
    # first, whose CostFinalize fixes the folders before the execute sequence
    # starts, so the folder actions run there too (without them these two
    # rows put the x86 DLL in Program Files (x86)). The MSI has no dialogs of
    # its own: Wine's msiexec shows its progress under the test's X display
    # and ends with no question to answer.
    case $row in
      installdir_basic_ui) ui=/qb ;;
      installdir_reduced_ui) ui=/qr ;;
      installdir_full_ui) ui= ;;
    esac
    classes >"$state/classes-before.txt"
    msiexec 0 install /i "$(windows_path "$msi_x64")" "INSTALLDIR=$tools"
    expect_folder_holds "$linux_tools" Tessavel.dll x86 x86/Tessavel.dll
    expect_no_path "$linux_pf64"
    expect_no_path "$linux_pf32"
    expect_registered "$probe_x64" "$tools\\Tessavel.dll"
    expect_registered "$probe_x86" "$tools\\x86\\Tessavel.dll"
    grep -qxF "InstallLocation    REG_SZ    $tools\\" <<<"$(uninstall_entry "$product_x64")" ||
      fail "the Uninstall entry does not name $tools"
    grep -qxF "InstallDir32    REG_SZ    $tools\\x86\\" <<<"$(install_state)" ||
      fail "the stored 32-bit folder is not $tools\\x86: $(install_state)"
    ui=/qn
    msiexec 0 uninstall /x "$product_x64"
    expect_removed "$state/classes-before.txt"
    expect_no_path "$linux_tools" ;;
  upgrade)
    # From an earlier version with other DLLs: one product left, this one's
    # DLLs in place and registered.
    product_older=$(msi_property "$older_msi" ProductCode)
    msiexec 0 older /i "$(windows_path "$older_msi")"
    expect_same_file "$linux_pf64/Tessavel.dll" "$next_dll_x64"
    msiexec 0 upgrade /i "$(windows_path "$msi_x64")"
    expect_folder_holds "$linux_pf64" Tessavel.dll
    expect_folder_holds "$linux_pf32" Tessavel.dll
    expect_same_file "$linux_pf64/Tessavel.dll" "$dll_x64"
    expect_same_file "$linux_pf32/Tessavel.dll" "$dll_x86"
    expect_registered "$probe_x64" "$pf64\\Tessavel.dll"
    expect_registered "$probe_x86" "$pf32\\Tessavel.dll"
    [ -z "$(uninstall_entry "$product_older")" ] || fail "the earlier version is still installed"
    grep -qxF "DisplayVersion    REG_SZ    $version" <<<"$(uninstall_entry "$product_x64")" ||
      fail "no Uninstall entry of $version"
    grep -qxF "Version    REG_SZ    $version" <<<"$(install_state)" || fail "the stored version is not $version" ;;
  upgrade_fails)
    # A later version that fails late (Tessavel-1.0.1-failing-x64.msi: its
    # last deferred step fails, after the earlier version's removal and its
    # own files and registry rows). On Windows the earlier version's removal
    # is part of this install's transaction (RemoveExistingProducts right
    # after InstallInitialize) and the failure puts it back: 1603, and this
    # version as it was. Wine's msiexec removes the earlier version at once,
    # in a run of its own that the failure cannot undo, ends with 1627 and
    # takes back only what the failed version wrote. So the row checks what
    # both do: the late failure reported, nothing of the failed version left;
    # and the earlier version whole where it is back, or says it is not.
    product_failing=$(msi_property "$failing_msi" ProductCode)
    classes >"$state/classes-before.txt"
    msiexec 0 install /i "$(windows_path "$msi_x64")"
    snapshot >"$state/before.txt"
    msiexec 1627 failing /i "$(windows_path "$failing_msi")"
    expect_logged ": FailLate."
    [ -z "$(uninstall_entry "$product_failing")" ] || fail "the failed version's Uninstall entry is left"
    for file in "$linux_pf64/Tessavel.dll" "$linux_pf32/Tessavel.dll"; do
      ! cmp -s "$file" "$next_dll_x64" && ! cmp -s "$file" "$next_dll_x86" || fail "the failed version's $file is left"
    done
    if [ -n "$(uninstall_entry "$product_x64")" ]; then
      snapshot >"$state/after.txt"
      expect_same_lines "the install after a failed upgrade" "$state/before.txt" "$state/after.txt"
    else
      echo "Wine's msiexec did not put $version back after the failed upgrade (Windows Installer does)"
      expect_removed "$state/classes-before.txt"
    fi ;;
  downgrade)
    msiexec 0 install /i "$(windows_path "$msi_x64")"
    snapshot >"$state/before.txt"
    msiexec 1603 older /i "$(windows_path "$older_msi")"
    expect_logged "Property(S): WIX_DOWNGRADE_DETECTED = $product_x64"
    expect_logged "Property(S): TESSAVEL_INSTALLED_VERSION = $version"
    snapshot >"$state/after.txt"
    expect_same_lines "the install after a refused downgrade" "$state/before.txt" "$state/after.txt" ;;
  repair)
    # The same version again repairs what went missing: a file and a key.
    msiexec 0 install /i "$(windows_path "$msi_x64")"
    rm "$linux_pf64/Tessavel.dll"
    win reg delete "HKLM\\Software\\Classes\\CLSID\\$(clsid_create_hash)\\InprocServer32" /f /reg:64 >/dev/null ||
      fail "reg delete failed"
    # Wine's msiexec does not repair with /f: /fomus with the MSI's file
    # ends with 1605 (unknown product), /fomus with the ProductCode with 1,
    # and neither puts anything back. This is the same repair (/fomus) as
    # properties.
    msiexec 0 repair /i "$(windows_path "$msi_x64")" REINSTALL=ALL REINSTALLMODE=omus
    expect_same_file "$linux_pf64/Tessavel.dll" "$dll_x64"
    expect_registered "$probe_x64" "$pf64\\Tessavel.dll"
    expect_registered "$probe_x86" "$pf32\\Tessavel.dll" ;;
  upgrade_in_use)
    # A process holds the earlier version's x64 DLL: Windows Installer
    # replaces it at the next restart and says so with exit code 3010.
    msiexec 0 older /i "$(windows_path "$older_msi")"
    hold x64 "$hold_dll_x64" "$pf64\\Tessavel.dll" || true
    msiexec 3010 upgrade /i "$(windows_path "$msi_x64")" REBOOT=ReallySuppress
    expect_registered "$probe_x64" "$pf64\\Tessavel.dll"
    expect_same_file "$linux_pf32/Tessavel.dll" "$dll_x86"
    release_holder x64
    end_wine_session
    win cmd /c exit 0 >/dev/null
    expect_same_file "$linux_pf64/Tessavel.dll" "$dll_x64"
    expect_registered "$probe_x64" "$pf64\\Tessavel.dll" ;;
  uninstall_in_use)
    # Removal while a process of each bitness holds its DLL. Windows
    # Installer removes the registration at once, the DLLs at the next
    # restart, and says so: 3010 with REBOOT=ReallySuppress. Wine's msiexec
    # ends with 0, removes the registration and the entry, and leaves both
    # DLLs in their folders with nothing due at restart. So the row checks
    # what both do (the registration, the state and the entry gone, the
    # holders unharmed) and, for a DLL left, that its removal is due at
    # restart, or says that it is not.
    classes >"$state/classes-before.txt"
    msiexec 0 install /i "$(windows_path "$msi_x64")"
    hold x64 "$hold_dll_x64" "$pf64\\Tessavel.dll" || true
    hold x86 "$hold_dll_x86" "$pf32\\Tessavel.dll" || true
    msiexec 0 uninstall /x "$product_x64" REBOOT=ReallySuppress
    expect_registration_removed "$state/classes-before.txt"
    [ -z "$(uninstall_entry "$product_x64")" ] || fail "the MSI's Uninstall entry is left"
    pending=$(pending_renames)
    for dll in "$pf64\\Tessavel.dll" "$pf32\\Tessavel.dll"; do
      linux_dll=$drive_c/${dll#C:\\}
      linux_dll=${linux_dll//\\//}
      [ -e "$linux_dll" ] || continue
      if ! grep -qiF -- "$dll" <<<"$pending"; then
        echo "Wine's msiexec left $dll with nothing due at restart (Windows Installer removes it then)"
      fi
    done
    release_holder x64
    release_holder x86 ;;
  over_setup)
    # The setup owns Tessavel: the MSI refuses, names the setup's removal
    # command, and changes nothing.
    expect_exit 0 "setup /S" "$setup" /S
    snapshot >"$state/before.txt"
    msiexec 1603 install /i "$(windows_path "$msi_x64")"
    expect_logged "Property(S): TESSAVEL_SETUP_FOLDER = $pf64"
    snapshot >"$state/after.txt"
    expect_same_lines "the setup's install after the MSI refused" "$state/before.txt" "$state/after.txt" ;;
  setup_over_msi)
    # The MSI owns Tessavel: the setup refuses (exit code 2), names the
    # MSI's removal, and changes nothing.
    msiexec 0 install /i "$(windows_path "$msi_x64")"
    snapshot >"$state/before.txt"
    classes >"$state/classes-before.txt"
    expect_exit 2 "setup /S" "$setup" /S
    expect_setup_logged setup "Tessavel is installed by its MSI. Remove it first: msiexec /x $product_x64. Nothing was changed."
    snapshot >"$state/after.txt"
    classes >"$state/classes-after.txt"
    expect_same_lines "the MSI's install after the setup refused" "$state/before.txt" "$state/after.txt"
    expect_same_lines "HKLM\\Software\\Classes after the setup refused" "$state/classes-before.txt" "$state/classes-after.txt" ;;
  windows11|windows11_failing|windows10)
    # The x64 MSI that carries the Windows 11 entry (a test build: its
    # package is unsigned), in a prefix that reports Windows 11 (build
    # 22631) or 10, with a powershell.exe of the tests' own that records its
    # command lines and answers with the row's exit code.
    if [ "$row" = windows10 ]; then windows_prefix 10; else windows_prefix 11; fi
    # Wine's msiexec starts an executable action from a 32-bit process, so
    # the command line's System32 is SysWOW64 there (on Windows the 64-bit
    # service starts it, and System32 is the 64-bit one): a stand-in in each.
    answer=0
    [ "$row" = windows11_failing ] && answer=1
    echo "$answer" | tee "$win_system32/powershell.exit" >"$win_syswow64/powershell.exit"
    asked() {
      cat "$drive_c"/windows/{system32,syswow64}/WindowsPowerShell/v1.0/powershell.log 2>/dev/null | grep -v '^ ' | tr -d '\r' || true
    }
    # Each step: the MSI's own command line for it (what that runs is read
    # back by msi_read_back_test.sh), in the order the MSI sequences them.
    steps_asked() { asked | decode_step_commands "$msi_step_prefix"; }
    windows11_files="Tessavel.dll TessavelCommand.dll Tessavel.exe StoreLogo.png Square150x150Logo.png Square44x44Logo.png TessavelPackage.ps1 Tessavel.msix"

    msiexec 0 install /i "$(windows_path "$package_msi")"
    if [ "$row" = windows10 ]; then
      expect_folder_holds "$linux_pf64" Tessavel.dll
      [ -z "$(asked)" ] || fail "PowerShell was asked, on Windows 10: $(asked)"
    else
      # shellcheck disable=SC2086
      expect_folder_holds "$linux_pf64" $windows11_files
      expect_same_file "$linux_pf64/Tessavel.msix" "$explorer_package"
      expected="$(msi_step_script "$package_msi" Stage)
$(msi_step_script "$package_msi" Provision)"
      [ "$(steps_asked)" = "$expected" ] || fail "PowerShell was asked:
$(steps_asked)
expected:
$expected"
    fi
    # A failed step never fails the install: the classic entry is there.
    expect_registered "$probe_x64" "$pf64\\Tessavel.dll"
    rm -f "$drive_c"/windows/{system32,syswow64}/WindowsPowerShell/v1.0/powershell.log
    msiexec 0 uninstall /x "$product_x64"
    if [ "$row" = windows10 ]; then
      [ -z "$(asked)" ] || fail "PowerShell was asked at removal, on Windows 10: $(asked)"
    else
      [ "$(steps_asked)" = "$(msi_step_script "$package_msi" Remove)" ] || fail "PowerShell was asked at removal: $(steps_asked)"
    fi
    expect_no_path "$linux_pf64" ;;
  *)
    fail "no row $row" ;;
esac
finish_test
