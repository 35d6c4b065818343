# winget's manifests, written for the release files with a placeholder
# address: read back against the files (every field a winget run relies on,
# and what the community repository's validation asks of each file), then
# each installer run under Wine the way winget runs it, with exactly the
# manifest's switches: silent, into a folder of our choice, and removed by
# its product code. One prefix per row, the row this test's name after
# "winget.".
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

row=${test_name#winget.}
upgrade_code=$(guid GUID_MSIUPGRADECODE)
product_code() { msi_property "$release_files/Tessavel-$version-$1.msi" ProductCode; }
installers=$("$python3" "$top/setup/tests/read_winget_manifests.py" "$winget_manifests" "$release_files" \
  "https://example.invalid/tessavel/$version" "$version" "$upgrade_code" "x64=$(product_code x64)" "x86=$(product_code x86)") ||
  fail "the manifests do not agree with the release files"

case $row in
  # The manifests alone, as the community repository validates them: each
  # file's schema header, the schema version, the MSIs' elevation and the
  # architectures each installer refuses (read_winget_manifests.py).
  manifests) finish_test; exit 0 ;;
  setup_x64) arch=x64 type=nullsoft ;;
  msi_x64) arch=x64 type=msi ;;
  msi_x86) arch=x86 type=msi; use_32bit_windows ;;
  *) fail "no row $row"; finish_test ;;
esac
IFS=$'\t' read -r _ _ file code silent location < <(awk -F'\t' -v arch="$arch" -v type="$type" '$1 == arch && $2 == type' <<<"$installers")
[ -n "${file:-}" ] || { fail "no $arch $type installer in the manifest"; finish_test; }
folder='C:\Tools\Tessavel'
linux_folder=$drive_c/Tools/Tessavel
location=${location//<INSTALLPATH>/$folder}
probe=$probe_x64
[ "$arch" = x86 ] && probe=$probe_x86

# As winget starts them: the installer, or msiexec with the package, and
# the manifest's switches, one command line.
installer_path=$(windows_path "$release_files/$file")
if [ "$type" = msi ]; then
  install="msiexec.exe /i \"$installer_path\" $silent $location"
  uninstall="msiexec.exe /x $code $silent"
else
  install="\"$installer_path\" $silent $location"
fi
expect_exit 0 "install: $install" "$probe" run "$install"
if [ "$arch" = x64 ]; then
  expect_file "$linux_folder/Tessavel.dll"
  expect_file "$linux_folder/x86/Tessavel.dll"
  expect_registered "$probe_x64" "$folder\\Tessavel.dll"
  expect_registered "$probe_x86" "$folder\\x86\\Tessavel.dll"
else
  expect_file "$linux_folder/Tessavel.dll"
  expect_registered "$probe_x86" "$folder\\Tessavel.dll"
fi
# Removal by the product code: for the setup, the Uninstall entry of that
# name and its QuietUninstallString, as winget finds it.
if [ "$type" = msi ]; then
  expect_exit 0 "uninstall: $uninstall" "$probe" run "$uninstall"
else
  [ "$code" = Tessavel ] || fail "the setup's product code is $code"
  expect_exit 0 "uninstall: the entry's QuietUninstallString" "$probe_x64" run-entry QuietUninstallString
fi
if [ "$type" = msi ]; then
  # Wine's msiexec takes away the empty keys above the last value it
  # removes (HKCR\*\shellex\ContextMenuHandlers, empty in a fresh prefix),
  # which regsvr32 /u keeps: what must be gone is every class of ours.
  for view in "$probe" "$probe_x86"; do
    win "$view" classes-unregistered || fail "a class is still registered after removal"
  done
else
  expect_unregistered "$probe"
fi
[ ! -e "$linux_folder/Tessavel.dll" ] || fail "$folder\\Tessavel.dll is left after removal"
finish_test
