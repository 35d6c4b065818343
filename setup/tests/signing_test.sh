# Signing with certificates made for this test, through `make release-files`
# (the last step of `make dist`). With a code-signing certificate, under
# umask 077: both DLLs (also inside the zips and the MSIs), the uninstaller,
# the setup and both MSIs are signed, each signature intact and trusted once the test's certificate
# is taken as the root, and the release folder and its files are 0755 and
# 0644. Runs that fail leave the release folder as it was, whole and matching
# its SHA256SUMS (or absent, if it was): one with a TLS certificate (the
# build names the file and says the certificate has no code-signing usage),
# one whose signing fails on the setup, after the DLLs and the uninstaller.
# The password appears in no output. A certificate and key pair signs too;
# the release under test, made without a certificate, carries no signature.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

make_test_certificate code "/CN=Tessavel release test (code)" -addext "extendedKeyUsage=codeSigning"
make_test_certificate tls "/CN=Tessavel release test (tls)" -addext "extendedKeyUsage=serverAuth"

# release_files LOG RELEASE_DIR [MAKE_VARIABLE=VALUE...]: dist's last step,
# its output into LOG. Run from ctest under make, it must not take the
# outer make's job server for its own.
release_files() {
  local log=$1 release_dir=$2
  shift 2
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$top" --no-print-directory release-files \
    X86_BUILD="$x86_build" X64_BUILD="$x64_build" ARM64_BUILD="$arm64_build" DIST_DIR="$state/dist" RELEASE_DIR="$release_dir" "$@" >"$log" 2>&1
}

# What the release folder holds, file by file with its digest and mode.
dist_state() {
  if [ -e "$state/dist" ]; then
    (cd "$state/dist" && stat -c '%A %n' -- . * && sha256sum -- *)
  else
    echo absent
  fi
}

# expect_failed_run NAME MESSAGE [VARIABLE=VALUE...]: make fails and says
# MESSAGE (an extended regular expression); the release folder is as before,
# and nothing is left beside it.
expect_failed_run() {
  local name=$1 message=$2 before status=0
  shift 2
  echo "== $name"
  before=$(dist_state)
  release_files "$state/$name.log" "$state/release-$name" "$@" || status=$?
  [ "$status" -ne 0 ] || fail "$name: make release-files succeeded"
  grep -qE -- "$message" "$state/$name.log" || fail "$name: no line /$message/ in:
$(cat "$state/$name.log")"
  [ "$(dist_state)" = "$before" ] || fail "$name: the release folder changed from
$before
to
$(dist_state)"
  if [ -e "$state/dist" ]; then
    (cd "$state/dist" && sha256sum --quiet -c SHA256SUMS) || fail "$name: SHA256SUMS does not match the release folder"
  fi
  expect_no_path "$state/dist.new"
  expect_no_path "$state/dist.old"
}

# A TLS certificate: no release folder before, none after. Whichever file is
# signed first names itself, as the build's order has it.
expect_failed_run tls-certificate \
  "the signature of (the (x86|x64|arm64) (Tessavel|TessavelCommand)\.(dll|exe)|Tessavel\.msix) does not verify: the certificate has no code-signing usage" \
  SIGN_CERT="$cert/tls.pfx" SIGN_PASS_FILE="$cert/pass"
expect_no_path "$state/dist"

# expect_signed FILE: a signature whose digest matches the file, made with
# the test's certificate.
expect_signed() {
  local file=$1 report
  report=$(osslsigncode verify -in "$file" 2>&1 || true)
  local current calculated
  # A program's report compares message digests; an MSI's, its DigitalSignature stream.
  local compared="message digest"
  grep -q '^Current DigitalSignature' <<<"$report" && compared=DigitalSignature
  current=$(sed -n "s/^Current $compared *: *\([0-9A-F]*\).*/\1/p" <<<"$report")
  calculated=$(sed -n "s/^Calculated $compared *: *\([0-9A-F]*\).*/\1/p" <<<"$report")
  if [ -z "$current" ] || [ "$current" != "$calculated" ]; then
    fail "${file##*/}: no intact signature:
$report"
    return
  fi
  osslsigncode verify -CAfile "$cert/code.pem" -in "$file" >"$state/verify.log" 2>&1 ||
    fail "${file##*/}: not signed with the test's certificate: $(cat "$state/verify.log")"
}

release=$state/release
(umask 077 && release_files "$state/build.log" "$release" SIGN_CERT="$cert/code.pfx" SIGN_PASS_FILE="$cert/pass") ||
  { cat "$state/build.log"; fail "building the signed release failed"; }

setup_file=$state/dist/Tessavel-$version-setup.exe
for file in "$release/stage/x86/Tessavel.dll" "$release/stage/x64/Tessavel.dll" "$release/stage/arm64/Tessavel.dll" \
  "$release/stage/x64/TessavelCommand.dll" "$release/stage/arm64/TessavelCommand.dll" "$setup_file" \
  "$state/dist/Tessavel-$version-x64.msi" "$state/dist/Tessavel-$version-x86.msi"; do
  expect_signed "$file"
done
for arch in x86 x64 arm64; do
  unzip -p "$state/dist/Tessavel-$version-$arch.zip" Tessavel.dll >"$state/zip-$arch.dll"
  expect_same_file "$state/zip-$arch.dll" "$release/stage/$arch/Tessavel.dll"
done
(cd "$state/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the signed files"
expect_folder_holds "$state/dist" SHA256SUMS "Tessavel-$version-setup.exe" "Tessavel-$version-x86.zip" "Tessavel-$version-x64.zip" \
  "Tessavel-$version-arm64.zip" "Tessavel-$version-x64.msi" "Tessavel-$version-x86.msi"
modes=$(cd "$state/dist" && stat -c '%a %n' -- . *)
expected_modes=$(printf '755 .\n'; cd "$state/dist" && printf '644 %s\n' *)
[ "$modes" = "$expected_modes" ] || fail "under umask 077 the release folder's modes are
$modes
expected
$expected_modes"

# Signing that fails on the setup, after both DLLs and the uninstaller were
# signed: an osslsigncode first on PATH that refuses the setup only.
real_osslsigncode=$(command -v osslsigncode)
mkdir -p "$state/bin"
cat >"$state/bin/osslsigncode" <<WRAPPER
#!/usr/bin/env bash
if [ "\$1" = sign ]; then
  for arg; do
    case \$arg in *-setup.exe) echo "osslsigncode (test): no signing of \$arg" >&2; exit 1 ;; esac
  done
fi
exec "$real_osslsigncode" "\$@"
WRAPPER
chmod +x "$state/bin/osslsigncode"
PATH=$state/bin:$PATH expect_failed_run setup-signing-fails "signing Tessavel-$version-setup.exe .* failed" \
  SIGN_CERT="$cert/code.pfx" SIGN_PASS_FILE="$cert/pass"
grep -qF "signed and verified uninstall.exe" "$state/setup-signing-fails.log" ||
  fail "the uninstaller was not signed before the setup's signing failed"

if grep -rqF -- "$TESSAVEL_TEST_PASSWORD" "$state"/*.log "$state"/release*; then fail "the password stands in an output or a build folder"; fi

# The uninstaller is inside the setup: install it and check what it wrote.
expect_exit 0 "signed setup /S" "$setup_file" /S
expect_signed "$linux_pf64/uninstall.exe"
expect_same_file "$linux_pf64/Tessavel.dll" "$release/stage/x64/Tessavel.dll"
expect_same_file "$linux_pf32/Tessavel.dll" "$release/stage/x86/Tessavel.dll"

# A certificate and key pair, and a password file for the key.
cp "$dll_x86" "$state/pair.dll"
TESSAVEL_SIGN_CERT=$cert/code.pem TESSAVEL_SIGN_KEY=$cert/code-key.pem TESSAVEL_SIGN_PASS_FILE=$cert/pass \
  "$top/setup/signing/sign.sh" "$state/pair.dll" >/dev/null || fail "signing with a certificate and key pair failed"
expect_signed "$state/pair.dll"

# The release under test was built without a certificate: nothing in it is signed.
for file in "$setup" "$dll_x86" "$dll_x64"; do
  report=$(osslsigncode verify -in "$file" 2>&1 || true)
  grep -qE "No signature found|Unable to extract existing signature" <<<"$report" ||
    fail "${file##*/} carries a signature"
done
finish_test
