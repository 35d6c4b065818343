# Signing with a certificate made for this test: the release built with it
# has both DLLs (also inside the zips), the uninstaller and the setup signed,
# each signature intact (and trusted once the test's certificate is taken as
# the root); the password appears in no log. A certificate and key pair signs
# too; without a certificate one line says nothing was signed.
source "$(dirname "$0")/release_test_lib.sh" "$@"

cert=$state/cert
mkdir -p "$cert"
password="throwaway-$RANDOM-$RANDOM-password"
printf '%s\n' "$password" >"$cert/pass"
export TESSAVEL_TEST_PASSWORD=$password
openssl req -x509 -newkey rsa:2048 -days 2 -subj "/CN=Tessavel release test" \
  -keyout "$cert/key.pem" -out "$cert/cert.pem" -passout env:TESSAVEL_TEST_PASSWORD 2>/dev/null
openssl pkcs12 -export -out "$cert/cert.pfx" -inkey "$cert/key.pem" -in "$cert/cert.pem" \
  -passin env:TESSAVEL_TEST_PASSWORD -passout env:TESSAVEL_TEST_PASSWORD

# expect_signed FILE: a signature whose digest matches the file, made with
# the test's certificate.
expect_signed() {
  local file=$1 report
  report=$(osslsigncode verify -in "$file" 2>&1 || true)
  local current calculated
  current=$(sed -n 's/^Current message digest *: *\([0-9A-F]*\).*/\1/p' <<<"$report")
  calculated=$(sed -n 's/^Calculated message digest *: *\([0-9A-F]*\).*/\1/p' <<<"$report")
  if [ -z "$current" ] || [ "$current" != "$calculated" ]; then
    fail "${file##*/}: no intact signature:
$report"
    return
  fi
  osslsigncode verify -CAfile "$cert/cert.pem" -in "$file" >"$state/verify.log" 2>&1 ||
    fail "${file##*/}: not signed with the test's certificate: $(cat "$state/verify.log")"
}

release=$state/release
cmake -S "$top/setup" -B "$release" -G Ninja -DTESSAVEL_X86_BUILD="$x86_build" -DTESSAVEL_X64_BUILD="$x64_build" \
  -DTESSAVEL_DIST_DIR="$state/dist" -DTESSAVEL_SIGN_CERT="$cert/cert.pfx" -DTESSAVEL_SIGN_PASS_FILE="$cert/pass" \
  >"$state/build.log" 2>&1 || { cat "$state/build.log"; fail "configuring the signed release failed"; }
cmake --build "$release" --target release -v >>"$state/build.log" 2>&1 ||
  { cat "$state/build.log"; fail "building the signed release failed"; }
if grep -rqF -- "$password" "$state/build.log" "$release"; then fail "the password stands in a log or the build folder"; fi

setup_file=$state/dist/Tessavel-$version-setup.exe
for file in "$release/stage/x86/Tessavel.dll" "$release/stage/x64/Tessavel.dll" "$setup_file"; do
  expect_signed "$file"
done
for arch in x86 x64; do
  unzip -p "$state/dist/Tessavel-$version-$arch.zip" Tessavel.dll >"$state/zip-$arch.dll"
  expect_same_file "$state/zip-$arch.dll" "$release/stage/$arch/Tessavel.dll"
done
(cd "$state/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the signed files"

# The uninstaller is inside the setup: install it and check what it wrote.
expect_exit 0 "signed setup /S" "$setup_file" /S
expect_signed "$linux_pf64/uninstall.exe"
expect_same_file "$linux_pf64/Tessavel.dll" "$release/stage/x64/Tessavel.dll"
expect_same_file "$linux_pf32/Tessavel.dll" "$release/stage/x86/Tessavel.dll"

# A certificate and key pair, and a password file for the key.
cp "$dll_x86" "$state/pair.dll"
TESSAVEL_SIGN_CERT=$cert/cert.pem TESSAVEL_SIGN_KEY=$cert/key.pem TESSAVEL_SIGN_PASS_FILE=$cert/pass \
  "$top/setup/sign.sh" "$state/pair.dll" >/dev/null || fail "signing with a certificate and key pair failed"
expect_signed "$state/pair.dll"

# The release under test was built without a certificate: nothing in it is signed.
for file in "$setup" "$dll_x86" "$dll_x64"; do
  report=$(osslsigncode verify -in "$file" 2>&1 || true)
  grep -qE "No signature found|Unable to extract existing signature" <<<"$report" ||
    fail "${file##*/} carries a signature"
done
finish_test
