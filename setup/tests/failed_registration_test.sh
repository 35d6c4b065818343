# A setup whose x86 DLL is broken, so that its regsvr32 fails after the x64
# DLL was registered: exit code not 0, and what it did undone. In a fresh
# prefix nothing is left; over an installed copy, the copy is as it was.
source "$(dirname "$0")/release_test_lib.sh" "$@"

empty=$(snapshot)
expect_nonzero_exit "broken setup /S, fresh" "$broken_setup" /S
expect_unregistered "$probe_x64"
expect_unregistered "$probe_x86"
expect_no_uninstall_entry "$probe_x64"
expect_no_path "$linux_pf64"
expect_no_path "$linux_pf32"
[ "$(snapshot)" = "$empty" ] || fail "the failed setup left something: $(diff <(echo "$empty") <(snapshot))"

expect_exit 0 "setup /S" "$setup" /S
installed=$(snapshot)
expect_nonzero_exit "broken setup /S, over the installed copy" "$broken_setup" /S
[ "$(snapshot)" = "$installed" ] || fail "the failed setup changed the installed copy:
$(diff <(echo "$installed") <(snapshot))"
expect_registered "$probe_x64" "$pf64\\Tessavel.dll"
expect_registered "$probe_x86" "$pf32\\Tessavel.dll"
finish_test
