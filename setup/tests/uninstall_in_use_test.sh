# The QuietUninstallString while processes hold both DLLs loaded: both
# unregistered, no Uninstall entry; each held DLL moved aside and, with its
# folder, due for deletion at restart, each once.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

expect_exit 0 "setup /S" "$setup" /S
hold x64 "$hold_dll_x64" "$pf64\\Tessavel.dll"
hold x86 "$hold_dll_x86" "$pf32\\Tessavel.dll"
expect_exit 0 "QuietUninstallString, both DLLs held" "$probe_x64" run-entry QuietUninstallString
expect_unregistered "$probe_x64"
expect_unregistered "$probe_x86"
expect_no_uninstall_entry "$probe_x64"
expect_folder_holds "$linux_pf64" Tessavel.dll.old-1 uninstall.exe
expect_folder_holds "$linux_pf32" Tessavel.dll.old-1
pending=$(pending_renames)
for due in "$pf64\\Tessavel.dll.old-1" "$pf64\\uninstall.exe" "$pf64\\" "$pf32\\Tessavel.dll.old-1" "$pf32\\"; do
  grep -qxF "\\??\\$due -> (delete)" <<<"$pending" || fail "not due for deletion at restart: $due; due: $pending"
done
[ "$(sort <<<"$pending" | uniq -d)" = "" ] || fail "due twice: $pending"
release_holder x64
release_holder x86
finish_test
