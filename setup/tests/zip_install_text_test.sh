# Each zip's install text, followed as written: the DLL copied to the folder
# the text names for that Windows, registered and then unregistered by the
# commands it gives (%SystemRoot% expanded as cmd does, run by a program of
# the Windows' own bitness as cmd would be, with /s added so that regsvr32
# shows no message box). One row per zip and Windows:
#   zip.x64_on_64, zip.x86_on_64, zip.x86_on_32
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

case $test_name in
  zip.x64_on_64) arch=x64 windows=64 ;;
  zip.x86_on_64) arch=x86 windows=64 ;;
  zip.x86_on_32) arch=x86 windows=32 ;;
  *) fail "no row $test_name"; finish_test ;;
esac
[ "$windows" = 64 ] || use_32bit_windows
probe=$probe_x64
[ "$arch" = x86 ] && probe=$probe_x86

zip=$dist/Tessavel-$version-$arch.zip
text=$(unzip -p "$zip" INSTALL.txt | tr -d '\r')
# The commands for this Windows: those marked for it, or all when none is.
commands=$(grep -F 'regsvr32.exe' <<<"$text")
if grep -q 'On [0-9]*-bit Windows:' <<<"$commands"; then
  commands=$(grep -F "On $windows-bit Windows:" <<<"$commands" | sed 's/^ *On [0-9]*-bit Windows: *//')
fi
commands=$(sed 's/^ *//' <<<"$commands")
register=$(grep -vF ' /u ' <<<"$commands")
unregister=$(grep -F ' /u ' <<<"$commands")
[ "$(wc -l <<<"$register")" = 1 ] && [ "$(wc -l <<<"$unregister")" = 1 ] ||
  { fail "$zip names no single command each to register and unregister on $windows-bit Windows: $commands"; finish_test; }
dll=$(sed 's/^[^"]*"\([^"]*\)".*/\1/' <<<"$register")
[ "$(sed 's/^[^"]*"\([^"]*\)".*/\1/' <<<"$unregister")" = "$dll" ] || fail "it unregisters another file than $dll"
folder=${dll%\\Tessavel.dll}
grep -qF "$folder" <<<"$(grep -B1 -A4 'folder of its own' <<<"$text")" || fail "the text does not name $folder as the folder to copy to"

linux_dll=$drive_c/$(tr '\\' / <<<"${dll#C:\\}")
mkdir -p "$(dirname "$linux_dll")"
unzip -p "$zip" Tessavel.dll >"$linux_dll"
shell=$probe_x64
[ "$windows" = 32 ] && shell=$probe_x86
as_typed() { local command=${1//%SystemRoot%/C:\\windows}; echo "${command/regsvr32.exe /regsvr32.exe /s }"; }
expect_exit 0 "$register" "$shell" run "$(as_typed "$register")"
expect_registered "$probe" "$dll"
expect_exit 0 "$unregister" "$shell" run "$(as_typed "$unregister")"
expect_unregistered "$probe"
finish_test
