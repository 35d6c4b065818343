# The Windows 11 package, read back by a reader of the tests' own
# (read_package.py): a sound zip of stored entries, each with its content
# type, a block map whose every block hash matches, the project's version,
# the COM class and the verb naming the one CLSID of identifiers.cmake, the
# class's path the DLL the setup installs, every logo the manifest names in
# the package in its size. The same inputs give the same bytes in another
# folder. Signed with a throw-away certificate whose subject needs Windows'
# quoting, it verifies with osslsigncode against that certificate, names that
# subject as its Publisher, and is still sound; the password appears in no
# log; Tessavel.exe and TessavelCommand.dll are signed with it. An
# osslsigncode older than 2.9 stops the build with a clear message.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

read_package() { "$python3" "$top/setup/tests/read_package.py" "$1"; }
clsid=$(guid CLSID_EXPLORERCOMMAND | tr -d '{}')
[ -n "$clsid" ] || fail "no TESSAVEL_CLSID_EXPLORERCOMMAND in identifiers.cmake"
four_part_version=$(awk -F. '{ printf "%d.%d.%d.%d", $1, $2, $3, $4 }' <<<"$version")
installed_dll=$(sed -n "s/^tessavel_installed_file(command_dll_x64 NAME \([^ ]*\) .*/\1/p" "$top/setup/installed_files.cmake")
installed_app=$(sed -n "s/^tessavel_installed_file(package_app_x64 NAME \([^ ]*\) .*/\1/p" "$top/setup/installed_files.cmake")

# expected_facts PUBLISHER SIGNED(0|1)
expected_facts() {
  local publisher=$1 signed=$2
  cat <<FACTS
zip: every entry's CRC matches
zip: no data descriptors, no ZIP64
entry StoreLogo.png: stored, image/png
entry Square150x150Logo.png: stored, image/png
entry Square44x44Logo.png: stored, image/png
entry AppxManifest.xml: stored, application/vnd.ms-appx.manifest+xml
entry AppxBlockMap.xml: stored, application/vnd.ms-appx.blockmap+xml
FACTS
  [ "$signed" -eq 0 ] || echo "entry AppxSignature.p7x: compressed, application/vnd.ms-appx.signature"
  cat <<FACTS
block map: HashMethod SHA-256
block map: lists every file of the payload and no other
block map: every block hash matches
identity: Name=Veskaro.Tessavel Version=$four_part_version ProcessorArchitecture=neutral
publisher: $publisher
external content: true
capabilities: runFullTrust unvirtualizedResources
applications: 1
application: Id=Tessavel Executable=$installed_app
app list entry: none
com class: Id=$clsid Path=$installed_dll ThreadingModel=STA
verb: windows.fileExplorerContextMenus ItemType=* Id=CreateChecksums Clsid=$clsid
logo Logo: StoreLogo.png, 50x50 PNG
logo Square150x150Logo: Square150x150Logo.png, 150x150 PNG
logo Square44x44Logo: Square44x44Logo.png, 44x44 PNG
FACTS
}

expect_facts() {
  local package=$1 publisher=$2 signed=$3 actual expected
  actual=$(read_package "$package" 2>&1) || true
  expected=$(expected_facts "$publisher" "$signed")
  [ "$actual" = "$expected" ] || fail "${package##*/} reads back as:
$(diff <(echo "$expected") <(echo "$actual"))"
}

# configure_release FOLDER [cmake argument...]: a release tree of its own.
configure_release() {
  local folder=$1
  shift
  cmake -S "$top/setup" -B "$folder" -G Ninja -DTESSAVEL_X86_BUILD="$x86_build" -DTESSAVEL_X64_BUILD="$x64_build" \
    -DTESSAVEL_ARM64_BUILD="$arm64_build" \
    -DTESSAVEL_DIST_DIR="$folder/dist" "$@" >>"$state/build.log" 2>&1
}

[ -n "$installed_dll" ] || fail "installed_files.cmake names no command_dll_x64"
expect_facts "$explorer_package" "CN=Veskaro" 0

# The same package from a tree in another folder.
configure_release "$state/again" -DTESSAVEL_SIGN_CERT= || fail "configuring a second release tree failed"
cmake --build "$state/again" --target explorer_package >>"$state/build.log" 2>&1 || fail "packing again failed"
expect_same_file "$state/again/package/Tessavel.msix" "$explorer_package"
for tree in "$top" "$state" "$PWD"; do
  if { strings -a "$explorer_package"; strings -a -el "$explorer_package"; } | grep -qF "$tree"; then
    fail "the package holds the path $tree"
  fi
done
grep -qF -- "-- No SIGN_CERT: the Windows 11 package $state/again/package/Tessavel.msix is built unsigned, for inspection only, and the setup does not carry it" "$state/build.log" ||
  fail "the unsigned build does not say that the setup leaves the package out"

# Signed, with a subject Windows writes with quotes and in reverse order.
make_test_certificate cert '/C=DE/ST=Berlin/O=Veskaro, Test/CN=Tessavel; release "test"'
windows_subject='CN="Tessavel; release ""test""", O="Veskaro, Test", S=Berlin, C=DE'
configure_release "$state/signed" -DTESSAVEL_SIGN_CERT="$cert/cert.pfx" -DTESSAVEL_SIGN_PASS_FILE="$cert/pass" ||
  fail "configuring the signed release failed: $(tail -20 "$state/build.log")"
cmake --build "$state/signed" --target explorer_package -v >>"$state/build.log" 2>&1 ||
  fail "packing and signing failed: $(tail -20 "$state/build.log")"
signed_package=$state/signed/package/Tessavel.msix
osslsigncode verify -CAfile "$cert/cert.pem" -in "$signed_package" >"$state/verify.log" 2>&1 ||
  fail "the signed package does not verify against the test's certificate: $(cat "$state/verify.log")"
expect_facts "$signed_package" "$windows_subject" 1
for program in TessavelCommand.dll Tessavel.exe; do
  osslsigncode verify -CAfile "$cert/cert.pem" -in "$state/signed/stage/x64/$program" >"$state/verify.log" 2>&1 ||
    fail "the staged $program is not signed with the test's certificate: $(cat "$state/verify.log")"
done
if grep -rqF -- "$TESSAVEL_TEST_PASSWORD" "$state/build.log" "$state/signed"; then fail "the password stands in a log or the build folder"; fi

# The release setup carries the package only when it is signed, and never
# with the unsigned-package path; the test setup carries it with that path.
makensis_of() { ninja -C "$1" -t commands "$2" | grep makensis | grep -F -- "$3" || true; }
signed_setup=$(makensis_of "$state/signed" release "$state/signed/release-files/Tessavel-$version-setup.exe")
unsigned_setup=$(makensis_of "$state/again" release "$state/again/release-files/Tessavel-$version-setup.exe")
grep -qF -- "-DINSTALLED_explorer_package_SOURCE=$signed_package" <<<"$signed_setup" || fail "the signed setup does not carry the package: $signed_setup"
grep -qF -- "-DINSTALLED_explorer_package_SOURCE=" <<<"$unsigned_setup" && fail "the unsigned setup carries the package: $unsigned_setup"
grep -qF -- "-DPACKAGE_UNSIGNED_FOR_TESTS" <<<"$signed_setup$unsigned_setup" && fail "a release setup takes the unsigned-package path"
grep -qF -- "-DPACKAGE_UNSIGNED_FOR_TESTS" <<<"$(makensis_of "$state/again" release_test_setups Tessavel-package-setup.exe)" ||
  fail "the test setup does not take the unsigned-package path"

# The PowerShell steps: every placeholder filled, and only ASCII, since
# Windows PowerShell reads a script file without a byte-order mark in the
# ANSI code page.
grep -q '@[A-Z_]*@' "$package_script" && fail "TessavelPackage.ps1 keeps a placeholder: $(grep '@[A-Z_]*@' "$package_script")"
LC_ALL=C grep -q '[^ -~[:space:]]' "$package_script" && fail "TessavelPackage.ps1 holds characters beyond ASCII"
grep -qF "\$name = '$package_name'" "$package_script" || fail "TessavelPackage.ps1 does not name the package $package_name"
grep -qF "\$version = '$four_part_version'" "$package_script" || fail "TessavelPackage.ps1 does not hold the version $four_part_version"

# osslsigncode versions that cannot sign packages (2.5), or that write
# packages Windows refuses (2.7 and 2.8, before the central directory's
# order was fixed): the build stops and says so.
for old_version in 2.5 2.8; do
  mkdir -p "$state/osslsigncode-$old_version"
  printf '#!/bin/sh\necho "osslsigncode %s, using:"\n' "$old_version" >"$state/osslsigncode-$old_version/osslsigncode"
  chmod +x "$state/osslsigncode-$old_version/osslsigncode"
  if PATH=$state/osslsigncode-$old_version:$PATH configure_release "$state/old-$old_version" \
    -DTESSAVEL_SIGN_CERT="$cert/cert.pfx" -DTESSAVEL_SIGN_PASS_FILE="$cert/pass"; then
    fail "the release configured with osslsigncode $old_version"
  fi
  tr -s ' \n' ' ' <"$state/build.log" |
    grep -qF "is version '$old_version': signing the Windows 11 package (APPX) needs osslsigncode 2.9 or later" ||
    fail "no clear message about osslsigncode $old_version: $(tail -5 "$state/build.log")"
done
finish_test
