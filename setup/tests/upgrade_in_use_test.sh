# A newer setup over an installed copy while a process holds the x64 DLL
# loaded: the new DLLs in place and registered when it ends, the held one
# moved aside within its folder and due for deletion at restart; the x86 DLL,
# which nothing held, replaced with nothing left over. A process that loads
# the DLL afterwards runs the new one.
source "$(dirname "$0")/release_test_lib.sh" "$@"

expect_exit 0 "setup /S" "$setup" /S
hold x64 "$hold_dll_x64" "$pf64\\Tessavel.dll"
expect_exit 0 "next setup /S, the x64 DLL held" "$next_setup" /S

expect_same_file "$linux_pf64/Tessavel.dll" "$next_dll_x64"
expect_same_file "$linux_pf32/Tessavel.dll" "$next_dll_x86"
expect_folder_holds "$linux_pf64" Tessavel.dll Tessavel.dll.old-1 uninstall.exe
expect_same_file "$linux_pf64/Tessavel.dll.old-1" "$dll_x64"
expect_folder_holds "$linux_pf32" Tessavel.dll
expect_registered "$probe_x64" "$pf64\\Tessavel.dll"
expect_registered "$probe_x86" "$pf32\\Tessavel.dll"
pending=$(pending_renames)
[ "$pending" = "\\??\\$pf64\\Tessavel.dll.old-1 -> (delete)" ] || fail "renames due at restart: [$pending]"
expect_uninstall_entry "$probe_x64" "$pf64" "$version" "$linux_pf64/Tessavel.dll" "$linux_pf64/uninstall.exe" "$linux_pf32/Tessavel.dll"

# While the old DLL is still held, a new process loads the new one.
expect_checksums_of_abc "$shellhost_x64"
release_holder x64
finish_test
