# The signing settings, read by signing_settings.sh for sign.sh,
# verify_signature.sh and publisher_name.py, over the forms a certificate
# comes in: each row signs a copy of the x86 DLL, verifies it and takes the
# package's Publisher from the same settings. The legacy .pfx (RC2 and 3DES,
# as older tools write it) is one that OpenSSL 3 reads only with -legacy.
#
#   row          certificate            key            password
rows='
    pfx          cert.pfx               -              pass
    legacy_pfx   cert-legacy.pfx        -              pass
    pem_and_key  cert.pem               cert-key.pem   pass
'
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

make_test_certificate cert "/O=Veskaro/CN=Tessavel settings test" -addext "extendedKeyUsage=codeSigning"
openssl pkcs12 -export -legacy -out "$cert/cert-legacy.pfx" -inkey "$cert/cert-key.pem" -in "$cert/cert.pem" \
  -passin env:TESSAVEL_TEST_PASSWORD -passout env:TESSAVEL_TEST_PASSWORD
if openssl pkcs12 -in "$cert/cert-legacy.pfx" -nokeys -passin env:TESSAVEL_TEST_PASSWORD >/dev/null 2>&1; then
  fail "OpenSSL reads the legacy .pfx without -legacy: the row would not show the retry"
fi

while read -r row certificate key pass; do
  [ -n "$row" ] || continue
  echo "== $row"
  export TESSAVEL_SIGN_CERT=$cert/$certificate TESSAVEL_SIGN_PASS_FILE=$cert/$pass TESSAVEL_SIGN_TIMESTAMP_URL=
  if [ "$key" = - ]; then export TESSAVEL_SIGN_KEY=; else export TESSAVEL_SIGN_KEY=$cert/$key; fi
  cp "$dll_x86" "$state/$row.dll"
  "$top/setup/signing/sign.sh" "$state/$row.dll" "the $row DLL" >"$state/$row.log" 2>&1 ||
    fail "$row: sign.sh failed: $(cat "$state/$row.log")"
  "$top/setup/signing/verify_signature.sh" "$state/$row.dll" >>"$state/$row.log" 2>&1 ||
    fail "$row: the signature does not verify: $(cat "$state/$row.log")"
  publisher=$("$python3" -c "import sys; sys.path.insert(0, sys.argv[1]); import publisher_name; print(publisher_name.from_signing_environment())" \
    "$top/setup/package" 2>&1) || true
  [ "$publisher" = "CN=Tessavel settings test, O=Veskaro" ] || fail "$row: the Publisher reads [$publisher]"
  if grep -qF -- "$TESSAVEL_TEST_PASSWORD" "$state/$row.log"; then fail "$row: the password appears in the output"; fi
done <<<"$rows"
finish_test
