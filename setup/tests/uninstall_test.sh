# The QuietUninstallString, run as a deployment tool runs it (the command line
# as registered, waited for), with nothing loaded: both views as regsvr32 /u
# leaves them, no Uninstall entry; the x86 folder gone when it returns, and
# of the other only the uninstaller's own file, which the running uninstaller
# holds open, due for deletion with its folder at restart. Run
# again (a saved copy of the uninstaller, since the entry is gone), it fails
# cleanly and changes nothing.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

expect_exit 0 "setup /S" "$setup" /S
cp "$linux_pf64/uninstall.exe" "$state/uninstall-copy.exe"
expect_exit 0 "QuietUninstallString" "$probe_x64" run-entry QuietUninstallString
expect_unregistered "$probe_x64"
expect_unregistered "$probe_x86"
expect_no_uninstall_entry "$probe_x64"
expect_folder_holds "$linux_pf64" uninstall.exe
expect_no_path "$linux_pf32"
pending=$(pending_renames)
expected_pending="\\??\\$pf64\\uninstall.exe -> (delete)
\\??\\$pf64\\ -> (delete)"
[ "$pending" = "$expected_pending" ] || fail "due at restart: [$pending], expected [$expected_pending]"

after_once=$(snapshot)
expect_nonzero_exit "QuietUninstallString, with no entry left" "$probe_x64" run-entry QuietUninstallString
expect_nonzero_exit "the uninstaller again" "$probe_x64" run \
  "\"$(windows_path "$state/uninstall-copy.exe")\" /S _?=$pf64"
[ "$(snapshot)" = "$after_once" ] || fail "the second uninstall changed something"
expect_folder_holds "$linux_pf64" uninstall.exe
finish_test
