# The MSIs read back with msiinfo, no Wine: each component's bitness, every
# custom action's row and where it runs against sequence.txt (wixl has put
# some in the wrong place when asked for After/Before), the launch conditions, the upgrade rows, the
# icon, the properties "Apps & features" reads; the ProductCode as the
# version decides it.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

table() { msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4 | LC_ALL=C sort; }
expect_table() {
  local msi=$1 name=$2 expected=$3 actual
  actual=$(table "$msi" "$name")
  [ "$actual" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "${msi##*/}: the $name table reads:
$actual
expected:
$(LC_ALL=C sort <<<"$expected")"
}
property() { msi_property "$@"; }
upgrade_code=$(guid GUID_MSIUPGRADECODE)
tab=$'\t'

for arch in x64 x86; do
  msi=$dist/Tessavel-$version-$arch.msi
  [ "$(property "$msi" UpgradeCode)" = "$upgrade_code" ] || fail "$arch: UpgradeCode $(property "$msi" UpgradeCode)"
  [ "$(property "$msi" ProductVersion)" = "$version" ] || fail "$arch: ProductVersion $(property "$msi" ProductVersion)"
  [ "$(property "$msi" ARPNOMODIFY)" = 1 ] || fail "$arch: ARPNOMODIFY is not 1"
  [ "$(property "$msi" ARPPRODUCTICON)" = tessavel.ico ] || fail "$arch: ARPPRODUCTICON is not tessavel.ico"
  # The ProductCode, as msi.cmake derives it from the UpgradeCode, the
  # architecture and the version.
  expected_code=$("$python3" -c 'import sys, uuid; print("{%s}" % str(uuid.uuid5(uuid.UUID(sys.argv[1]), "Tessavel %s %s" % (sys.argv[2], sys.argv[3]))).upper())' \
    "$upgrade_code" "$arch" "$version")
  [ "$(property "$msi" ProductCode)" = "$expected_code" ] || fail "$arch: ProductCode $(property "$msi" ProductCode), expected $expected_code"
  # The icon's stream is Tessavel's icon, byte for byte.
  rm -rf "$state/extract" && mkdir -p "$state/extract"
  (cd "$state/extract" && msiinfo extract "$msi" Icon.tessavel.ico >icon.ico) 2>/dev/null ||
    fail "$arch: no icon stream"
  expect_same_file "$state/extract/icon.ico" "$icon"
  expect_table "$msi" Upgrade "$upgrade_code${tab}${tab}$version${tab}${tab}1${tab}${tab}WIX_UPGRADE_DETECTED
$upgrade_code${tab}$version${tab}${tab}${tab}2${tab}${tab}WIX_DOWNGRADE_DETECTED"
done

x64=$dist/Tessavel-$version-x64.msi
x86=$dist/Tessavel-$version-x86.msi
# component, folder, attributes: 256 a 64-bit component (its registry rows
# in the 64-bit view), 4 one whose key path is a registry value.
components() { table "$1" Component | awk -F'\t' '{ print $1, $3, $4 }'; }
expect_lines() {
  local what=$1 expected=$2 actual=$3
  [ "$actual" = "$expected" ] || fail "$what reads:
$actual
expected:
$expected"
}
expect_lines "x64: the components" "dll_x64 INSTALLDIR 256
dll_x86 INSTALLDIR32 0
install_state INSTALLDIR 260" "$(components "$x64")"
expect_lines "x86: the components" "dll_x86 INSTALLDIR 0
install_state INSTALLDIR 4" "$(components "$x86")"
# Every component in the one feature: one left out is never installed.
for msi in "$x64" "$x86" "$package_msi"; do
  expect_lines "${msi##*/}: the feature's components" "$(table "$msi" Component | cut -f1)" \
    "$(table "$msi" FeatureComponents | awk -F'\t' '$1 == "Tessavel" { print $2 }')"
done

# Every custom action's row (type 51 sets a property, run in place).
expect_lines "x64: the custom actions" "SetInstallDir32${tab}51${tab}INSTALLDIR32${tab}[INSTALLDIR]x86\\${tab}
SetInstallDir32Separated${tab}51${tab}INSTALLDIR32${tab}[INSTALLDIR]\\x86\\${tab}
SetInstallLocation${tab}51${tab}ARPINSTALLLOCATION${tab}[INSTALLDIR]${tab}" "$(table "$x64" CustomAction)"
expect_lines "x86: the custom actions" "SetInstallLocation${tab}51${tab}ARPINSTALLLOCATION${tab}[INSTALLDIR]${tab}" "$(table "$x86" CustomAction)"

# Where each action runs, against sequence.txt: in each MSI, every custom
# action and RemoveExistingProducts has its line there, and runs in the
# sequences the line names (and no other), with its number and condition,
# between the two standard actions it names as they are in that MSI's own
# sequence. So a number that wixl's standard places have overtaken, or an
# action left out of the UI sequence, shows here.
# Its conditions name product facts, as msi.cmake fills them in.
windows11_build=$(sed -n 's/^set(TESSAVEL_WINDOWS11_BUILD *\([0-9]*\))$/\1/p' "$top/setup/product.cmake")
[ -n "$windows11_build" ] || fail "no TESSAVEL_WINDOWS11_BUILD in setup/product.cmake"
sequence_lines() { grep -v '^#' "$top/setup/msi/sequence.txt" | grep . | sed "s/@TESSAVEL_WINDOWS11_BUILD@/$windows11_build/g"; }
# sequenced MSI TABLE ACTION: "number<TAB>condition" of ACTION there, or nothing.
sequenced() { table "$1" "$2" | awk -F'\t' -v action="$3" '$1 == action { print $3 "\t" $2 }'; }
expect_sequence() {
  local msi=$1 action number after before sequences condition table found bound name
  local -A named
  while read -r action number after before sequences condition; do
    named[$action]="$number $after $before $sequences $condition"
  done < <(sequence_lines)
  for action in RemoveExistingProducts $(table "$msi" CustomAction | cut -f1); do
    [ -n "${named[$action]:-}" ] || { fail "${msi##*/}: sequence.txt has no line for $action"; continue; }
    read -r number after before sequences condition <<<"${named[$action]}"
    for table in InstallUISequence InstallExecuteSequence; do
      found=$(sequenced "$msi" "$table" "$action")
      name=${table#Install}
      case ",$sequences," in
        *",${name%Sequence},"*) ;;
        *) [ -z "$found" ] || fail "${msi##*/}: $action is in $table, where sequence.txt does not put it"
           continue ;;
      esac
      [ "$found" = "$number${tab}$condition" ] || { fail "${msi##*/}: $action in $table: '$found', expected '$number${tab}$condition'"; continue; }
      bound=$(sequenced "$msi" "$table" "$after" | cut -f1)
      [ -n "$bound" ] && [ "$bound" -lt "$number" ] || fail "${msi##*/}: $action ($number) is not after $after (${bound:-none}) in $table"
      bound=$(sequenced "$msi" "$table" "$before" | cut -f1)
      [ -n "$bound" ] && [ "$bound" -gt "$number" ] || fail "${msi##*/}: $action ($number) is not before $before (${bound:-none}) in $table"
    done
  done
}
expect_sequence "$x64"
expect_sequence "$x86"
expect_sequence "$package_msi"
# Nothing between InstallInitialize and RemoveExistingProducts that could
# write to the script before the earlier version's removal.
for msi in "$x64" "$x86" "$package_msi"; do
  between=$(table "$msi" InstallExecuteSequence | awk -F'\t' -v low="$(sequenced "$msi" InstallExecuteSequence InstallInitialize | cut -f1)" \
    -v high="$(sequenced "$msi" InstallExecuteSequence RemoveExistingProducts | cut -f1)" '$3 > low && $3 < high { print $1 }')
  [ -z "$between" ] || fail "${msi##*/}: between InstallInitialize and RemoveExistingProducts: $between"
done

# The MSI that carries the Windows 11 entry (a test build; a signed release's
# x64 MSI is made the same way): its files only on Windows 11 x64, and the
# package's steps, deferred (1024), not impersonating (2048), their exit code
# ignored (64), run in the install folder (34): 3170.
windows11_ids="command_dll_x64 package_app_x64 store_logo square150_logo square44_logo package_script explorer_package"
actual=$(table "$package_msi" Component | awk -F'\t' '$5 != "" { print $1, $3, $4, $5 }')
expected=$(for id in $windows11_ids; do echo "$id INSTALLDIR 256 TESSAVEL_WINDOWS11"; done | LC_ALL=C sort)
expect_lines "the package MSI: the Windows 11 components" "$expected" "$(LC_ALL=C sort <<<"$actual")"
# Each step's row: its command (System32 as Windows Installer resolves it
# there) runs the fixed script for that step.
steps=$(table "$package_msi" CustomAction | grep -E '^(Provision|Remove|Stage)Package')
expect_lines "the package MSI: the Windows 11 steps' rows" "ProvisionPackage 3170 INSTALLDIR
RemovePackage 3170 INSTALLDIR
StagePackage 3170 INSTALLDIR" "$(cut -f1-3 <<<"$steps" | tr '\t' ' ')"
expect_lines "the package MSI: the Windows 11 steps' scripts" "$(msi_step_script Provision)
$(msi_step_script Remove)
$(msi_step_script Stage)" "$(cut -f4 <<<"$steps" | sed 's/^"\[System64Folder\]/"C:\\windows\\system32\\/' |
  decode_step_commands "$msi_step_prefix")"
# An unsigned release's MSI carries none of it.
[ -z "$(table "$x64" Component | awk -F'\t' '$5 != ""')" ] || fail "the release's x64 MSI has conditioned components unsigned"

# The launch conditions, each with its message.
expect_lines "x64: the launch conditions" "$(LC_ALL=C sort <<LINES
Installed OR NOT TESSAVEL_SETUP_FOLDER${tab}Tessavel is installed by its setup. Remove it first: "[TESSAVEL_SETUP_FOLDER]\\uninstall.exe" /S _?=[TESSAVEL_SETUP_FOLDER]
NOT WIX_DOWNGRADE_DETECTED${tab}Tessavel [TESSAVEL_INSTALLED_VERSION] is installed, newer than this $version: remove it first to install an older version.
TESSAVEL_MACHINE <> "ARM64"${tab}This Windows is ARM64, and the MSIs carry no ARM64 DLL: install Tessavel with Tessavel-$version-setup.exe, which has it.
VersionNT64${tab}This is Tessavel for 64-bit Windows: on 32-bit Windows install Tessavel-$version-x86.msi.
LINES
)" "$(table "$x64" LaunchCondition)"
table "$x86" LaunchCondition | grep -qxF "NOT VersionNT64${tab}This is Tessavel for 32-bit Windows: on 64-bit Windows install Tessavel-$version-x64.msi." ||
  fail "x86: no launch condition refusing 64-bit Windows"
# Template: the platform Windows Installer checks the package against.
for pair in "x64 x64;1033" "x86 Intel;1033"; do
  msi=$dist/Tessavel-$version-${pair%% *}.msi
  msiinfo suminfo "$msi" | grep -qxF "Template: ${pair#* }" || fail "${msi##*/}: the template is not ${pair#* }"
done
finish_test
