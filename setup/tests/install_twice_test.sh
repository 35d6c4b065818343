# The setup run twice in a row leaves what one run leaves: the same files,
# registration and entry, no moved-aside DLL and nothing due at restart
# (no process held the first run's DLLs).
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

expect_exit 0 "setup /S" "$setup" /S
once=$(snapshot)
expect_exit 0 "setup /S, again" "$setup" /S
twice=$(snapshot)
[ "$once" = "$twice" ] || fail "the second run left a different state:
$(diff <(echo "$once") <(echo "$twice"))"
expect_folder_holds "$linux_pf64" Tessavel.dll uninstall.exe
expect_folder_holds "$linux_pf32" Tessavel.dll
expect_registered "$probe_x64" "$pf64\\Tessavel.dll"
expect_registered "$probe_x86" "$pf32\\Tessavel.dll"
[ -z "$(pending_renames)" ] || fail "renames due at restart: $(pending_renames)"
finish_test
