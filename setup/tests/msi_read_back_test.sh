# The MSIs read back with msiinfo, no Wine, against the product's facts as
# setup/product.cmake and setup/identifiers.cmake state them (CMake writes
# them into release_test_env.sh): the properties "Apps & features" reads,
# the upgrade rows, a ProductCode of each MSI's own, the icon; each
# component's bitness; the folders, and the searches that find an earlier
# install's; every custom action's row and where it runs against
# sequence.txt (wixl has put some in the wrong place when asked for
# After/Before); the launch conditions, each refusal naming the way out the
# facts give.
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
tab=$'\t'
upgrade_code="{$TESSAVEL_GUID_MSIUPGRADECODE}"
x64=$msi_x64
x86=$msi_x86

for arch in x64 x86; do
  msi=${!arch}
  for pair in "UpgradeCode=$upgrade_code" "ProductVersion=$version" "ProductName=$TESSAVEL_PRODUCT_NAME" \
    "Manufacturer=$TESSAVEL_PUBLISHER" ARPNOMODIFY=1 ARPPRODUCTICON=tessavel.ico; do
    [ "$(property "$msi" "${pair%%=*}")" = "${pair#*=}" ] ||
      fail "$arch: ${pair%%=*} is '$(property "$msi" "${pair%%=*}")', expected '${pair#*=}'"
  done
  # The icon's stream is Tessavel's icon, byte for byte.
  rm -rf "$state/extract" && mkdir -p "$state/extract"
  (cd "$state/extract" && msiinfo extract "$msi" Icon.tessavel.ico >icon.ico) 2>/dev/null ||
    fail "$arch: no icon stream"
  expect_same_file "$state/extract/icon.ico" "$icon"
  expect_table "$msi" Upgrade "$upgrade_code${tab}${tab}$version${tab}${tab}1${tab}${tab}WIX_UPGRADE_DETECTED
$upgrade_code${tab}$version${tab}${tab}${tab}2${tab}${tab}WIX_DOWNGRADE_DETECTED"
done

# A ProductCode of each MSI's own: to Windows Installer each architecture and
# each version is a product of its own, which the UpgradeCode upgrades. (The
# same version built again gives the same code: the reproducible build
# compares the MSIs byte for byte.)
codes=$(for msi in "$x64" "$x86" "$older_msi" "$failing_msi"; do
  code=$(property "$msi" ProductCode)
  [[ $code =~ ^\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}$ ]] || fail "${msi##*/}: the ProductCode '$code' is no GUID"
  echo "$code"
done)
shared=$(LC_ALL=C sort <<<"$codes"$'\n'"$upgrade_code" | uniq -d)
[ -z "$shared" ] || fail "a ProductCode shared by two MSIs or with the UpgradeCode: $shared"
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

# The folders: the install folder's name under Program Files (of the
# bitness of its DLL), and on 64-bit Windows INSTALLDIR32, the x86 DLL's,
# there too or, when INSTALLDIR is given, its subfolder (the custom actions).
expect_lines "x64: the install folders" "INSTALLDIR ProgramFiles64Folder $TESSAVEL_FOLDER_NAME
INSTALLDIR32 ProgramFilesFolder $TESSAVEL_FOLDER_NAME" "$(table "$x64" Directory | awk -F'\t' '$1 ~ /^INSTALLDIR/ { print $1, $2, $3 }')"
expect_lines "x86: the install folder" "INSTALLDIR ProgramFilesFolder $TESSAVEL_FOLDER_NAME" \
  "$(table "$x86" Directory | awk -F'\t' '$1 ~ /^INSTALLDIR/ { print $1, $2, $3 }')"
# Every custom action's row (type 51 sets a property, run in place).
expect_lines "x64: the custom actions" "SetInstallDir32${tab}51${tab}INSTALLDIR32${tab}[INSTALLDIR]$TESSAVEL_X86_FOLDER_NAME\\${tab}
SetInstallDir32Separated${tab}51${tab}INSTALLDIR32${tab}[INSTALLDIR]\\$TESSAVEL_X86_FOLDER_NAME\\${tab}
SetInstallLocation${tab}51${tab}ARPINSTALLLOCATION${tab}[INSTALLDIR]${tab}" "$(table "$x64" CustomAction)"
expect_lines "x86: the custom actions" "SetInstallLocation${tab}51${tab}ARPINSTALLLOCATION${tab}[INSTALLDIR]${tab}" "$(table "$x86" CustomAction)"

# What an install, a removal and an upgrade find on the machine before the
# launch conditions decide: the folders an earlier install was given and its
# version, in the state key; the setup's install, by its Uninstall entry's
# folder; the processor. Read raw (2), in the 64-bit view (16) by the x64 MSI.
searches() {
  LC_ALL=C join -t "$tab" -1 2 -2 1 <(table "$1" AppSearch | LC_ALL=C sort -t "$tab" -k 2,2) \
    <(table "$1" RegLocator | LC_ALL=C sort -t "$tab" -k 1,1) | awk -F'\t' '{ print $2, $3, $4, $5, $6 }' | LC_ALL=C sort
}
expected_searches() {
  local type=$1 with_32=$2
  LC_ALL=C sort <<SEARCHES
INSTALLDIR 2 $TESSAVEL_STATE_KEY $TESSAVEL_STATE_INSTALL_DIR_VALUE $type
TESSAVEL_INSTALLED_VERSION 2 $TESSAVEL_STATE_KEY $TESSAVEL_STATE_VERSION_VALUE $type
TESSAVEL_SETUP_FOLDER 2 $TESSAVEL_UNINSTALL_KEY InstallLocation $type
TESSAVEL_MACHINE 2 SYSTEM\CurrentControlSet\Control\Session Manager\Environment PROCESSOR_ARCHITECTURE $type
${with_32:+INSTALLDIR32 2 $TESSAVEL_STATE_KEY $TESSAVEL_STATE_INSTALL_DIR32_VALUE $type}
SEARCHES
}
expect_lines "x64: the searches" "$(expected_searches 18 yes | grep .)" "$(searches "$x64")"
expect_lines "x86: the searches" "$(expected_searches 2 "" | grep .)" "$(searches "$x86")"

# Where each action runs, against sequence.txt: in each MSI, every custom
# action and RemoveExistingProducts has its line there, and runs in the
# sequences the line names (and no other), with its number and condition,
# between the two standard actions it names as they are in that MSI's own
# sequence. So a number that wixl's standard places have overtaken, or an
# action left out of the UI sequence, shows here.
# Its conditions name product facts, as msi.cmake fills them in.
sequence_lines() { grep -v '^#' "$top/setup/msi/sequence.txt" | grep . | sed "s/@TESSAVEL_WINDOWS11_BUILD@/$TESSAVEL_WINDOWS11_BUILD/g"; }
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
# Each step's row; its command line starts the 64-bit PowerShell (the
# prefix msi_step_script decodes after) with a script that runs the
# package's script with the step, from the install folder, as the setup
# starts it, and no longer than the facts' time limit.
steps=$(table "$package_msi" CustomAction | grep -E '^(Provision|Remove|Stage)Package')
expect_lines "the package MSI: the Windows 11 steps' rows" "ProvisionPackage 3170 INSTALLDIR
RemovePackage 3170 INSTALLDIR
StagePackage 3170 INSTALLDIR" "$(cut -f1-3 <<<"$steps" | tr '\t' ' ')"
for step in Provision Remove Stage; do
  script=$(msi_step_script "$package_msi" "$step")
  for text in "\\$TESSAVEL_POWERSHELL_PATH'" "'$TESSAVEL_POWERSHELL_ARGUMENTS -File .\\${package_script##*/} $step'" \
    "WaitForExit($((TESSAVEL_POWERSHELL_TIME_LIMIT_SECONDS * 1000)))"; do
    grep -qF -- "$text" <<<"$script" || fail "the package MSI: the $step step's script holds no $text: $script"
  done
  ! grep -q '@[A-Za-z_]*@' <<<"$script" || fail "the package MSI: the $step step's script keeps a placeholder: $script"
done
# An unsigned release's MSI carries none of it.
[ -z "$(table "$x64" Component | awk -F'\t' '$5 != ""')" ] || fail "the release's x64 MSI has conditioned components unsigned"

# The launch conditions, and what each refusal names: the release file to
# take instead, as the facts name it; to remove the setup's install, the
# command its Uninstall entry gives, in its folder as the search found it;
# against a newer install, both versions. None keeps a placeholder.
# launch_rows ARCH: "condition<TAB>text its message holds" a line.
launch_rows() {
  local bitness=VersionNT64 other_msi=$msi_x86_name
  [ "$1" = x64 ] || bitness="NOT VersionNT64" other_msi=$msi_x64_name
  cat <<ROWS
$bitness${tab}$TESSAVEL_PRODUCT_NAME
$bitness${tab}$other_msi
TESSAVEL_MACHINE <> "ARM64"${tab}$setup_name
Installed OR NOT TESSAVEL_SETUP_FOLDER${tab}$TESSAVEL_PRODUCT_NAME
Installed OR NOT TESSAVEL_SETUP_FOLDER${tab}$(quiet_uninstall_command "[TESSAVEL_SETUP_FOLDER]")
NOT WIX_DOWNGRADE_DETECTED${tab}$TESSAVEL_PRODUCT_NAME [TESSAVEL_INSTALLED_VERSION]
NOT WIX_DOWNGRADE_DETECTED${tab}$version
ROWS
}
for arch in x64 x86; do
  msi=${!arch}
  conditions=$(table "$msi" LaunchCondition)
  expect_lines "$arch: the launch conditions" "$(launch_rows "$arch" | cut -f1 | LC_ALL=C sort -u)" "$(cut -f1 <<<"$conditions")"
  while IFS=$tab read -r condition text; do
    message=$(awk -F'\t' -v condition="$condition" '$1 == condition { print $2 }' <<<"$conditions")
    grep -qF -- "$text" <<<"$message" || fail "$arch: the refusal '$condition' does not name $text: $message"
  done < <(launch_rows "$arch")
  ! grep -q '@[A-Z_]*@' <<<"$conditions" || fail "$arch: a launch condition keeps a placeholder: $conditions"
done
# Template: the platform Windows Installer checks the package against.
for pair in "x64 x64;1033" "x86 Intel;1033"; do
  arch=${pair%% *}
  msi=${!arch}
  msiinfo suminfo "$msi" | grep -qxF "Template: ${pair#* }" || fail "${msi##*/}: the template is not ${pair#* }"
done
finish_test
