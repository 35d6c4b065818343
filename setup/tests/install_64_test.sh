# The setup, silent, in a fresh 64-bit prefix: the x64 DLL in Program Files
# registered in the 64-bit view, the x86 DLL in Program Files (x86) in the
# 32-bit view, the Uninstall entry in the 64-bit view only, with Tessavel's
# icon; then Explorer's path through shellhost of each bitness.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

expect_exit 0 "setup /S" "$setup" /S
expect_folder_holds "$linux_pf64" Tessavel.dll uninstall.exe
expect_folder_holds "$linux_pf32" Tessavel.dll
expect_same_file "$linux_pf64/Tessavel.dll" "$dll_x64"
expect_same_file "$linux_pf32/Tessavel.dll" "$dll_x86"
expect_registered "$probe_x64" "$pf64\\Tessavel.dll"
expect_registered "$probe_x86" "$pf32\\Tessavel.dll"
expect_uninstall_entry "$probe_x64" "$pf64" "$version" "$linux_pf64/Tessavel.dll" "$linux_pf64/uninstall.exe" "$linux_pf32/Tessavel.dll"
expect_no_uninstall_entry "$probe_x86"
# DisplayIcon names the uninstaller's icon: Tessavel's, as the setup's is.
expect_tessavel_icon "$linux_pf64/uninstall.exe"
expect_tessavel_icon "$setup"
[ -z "$(pending_renames)" ] || fail "renames due at restart after a fresh install: $(pending_renames)"

expect_checksums_of_abc "$shellhost_x64"
expect_checksums_of_abc "$shellhost_x86"
finish_test
