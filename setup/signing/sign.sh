#!/usr/bin/env bash
# Signs one Windows program or DLL in place with Authenticode (osslsigncode),
# and verifies the signature against the certificate (verify_signature.sh):
# a file whose signature does not verify is left unsigned, and sign.sh fails.
#   sign.sh FILE [NAME]   (NAME: how messages call the file)
# What to sign with: signing_settings.sh, which reads it from the environment.
set -euo pipefail
# shellcheck source=signing_settings.sh
source "$(dirname "$0")/signing_settings.sh"

file=$1
name=${2:-${file##*/}}
[ -n "$signing_cert" ] || { echo "sign.sh: no certificate to sign with (TESSAVEL_SIGN_CERT)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

signing_args() {
  args=(sign -h sha256)
  # The name an elevation prompt shows for the file: the product's, which the
  # release project hands over (TESSAVEL_SIGN_DESCRIPTION).
  [ -z "${TESSAVEL_SIGN_DESCRIPTION:-}" ] || args+=(-n "$TESSAVEL_SIGN_DESCRIPTION")
  if [ "$signing_is_pkcs12" = 1 ]; then
    args+=(-pkcs12 "$1")
  else
    [ -n "$signing_key" ] || { echo "sign.sh: $signing_cert is a certificate; SIGN_KEY names its key" >&2; exit 1; }
    args+=(-certs "$signing_cert" -key "$signing_key")
  fi
  [ -z "$signing_pass_file" ] || args+=(-readpass "$signing_pass_file")
  [ -z "$signing_timestamp_url" ] || args+=(-ts "$signing_timestamp_url")
}

signed=$file.signed
rm -f "$signed"
signing_args "$signing_cert"
status=0
osslsigncode "${args[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1 || status=$?
# A .pfx in the legacy ciphers: again from a copy OpenSSL reads without them.
if [ "$status" -ne 0 ] && [ "$signing_is_pkcs12" = 1 ] && signing_pkcs12_reencoded "$work/reencoded.pfx" 2>/dev/null; then
  rm -f "$signed"
  signing_args "$work/reencoded.pfx"
  status=0
  osslsigncode "${args[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1 || status=$?
fi
if [ "$status" -ne 0 ]; then
  cat "$signed.log" >&2
  rm -f "$signed" "$signed.log"
  echo "sign.sh: signing $name ($file) failed" >&2
  exit 1
fi
rm -f "$signed.log"
if ! "$(dirname "$0")/verify_signature.sh" "$signed" "$name"; then
  rm -f "$signed"
  exit 1
fi
mv -f "$signed" "$file"
echo "signed and verified $name"
