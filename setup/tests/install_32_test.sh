# The setup, silent, in a fresh 32-bit prefix: the x86 DLL only, in Program
# Files, registered; the Uninstall entry; Explorer's path through shellhost.
# Then the QuietUninstallString removes it, as in 64-bit Windows.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"
use_32bit_windows

expect_exit 0 "setup /S" "$setup" /S
expect_folder_holds "$linux_pf64" Tessavel.dll uninstall.exe
expect_same_file "$linux_pf64/Tessavel.dll" "$dll_x86"
expect_no_path "$linux_pf32"
expect_registered "$probe_x86" "$pf64\\Tessavel.dll"
expect_uninstall_entry "$probe_x86" "$pf64" "$version" "$linux_pf64/Tessavel.dll" "$linux_pf64/uninstall.exe"

expect_checksums_of_abc "$shellhost_x86"

expect_exit 0 "QuietUninstallString" "$probe_x86" run-entry QuietUninstallString
expect_unregistered "$probe_x86"
expect_no_uninstall_entry "$probe_x86"
expect_folder_holds "$linux_pf64" uninstall.exe
finish_test
