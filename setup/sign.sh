#!/usr/bin/env bash
# Signs one Windows program or DLL in place with Authenticode (osslsigncode),
# and verifies the signature against the certificate (verify_signature.sh):
# a file whose signature does not verify is left unsigned, and sign.sh fails.
#   sign.sh FILE [NAME]   (NAME: how messages call the file)
# What to sign with comes from the environment, so that no password and no
# key ever stands on a command line or in a log:
#   TESSAVEL_SIGN_CERT        a PKCS#12 file (.pfx, .p12), or a PEM/DER certificate
#   TESSAVEL_SIGN_KEY         the private key that goes with a certificate file
#   TESSAVEL_SIGN_PASS_FILE   a file holding the password of the .pfx or the key
#   TESSAVEL_SIGN_TIMESTAMP_URL  an RFC 3161 time-stamp server; no time stamp without it
set -euo pipefail

file=$1
name=${2:-${file##*/}}
cert=${TESSAVEL_SIGN_CERT:?no certificate to sign with}
key=${TESSAVEL_SIGN_KEY:-}
pass_file=${TESSAVEL_SIGN_PASS_FILE:-}
timestamp_url=${TESSAVEL_SIGN_TIMESTAMP_URL:-}

args=(sign -h sha256 -n Tessavel)
case $cert in
  *.pfx|*.p12|*.PFX|*.P12) args+=(-pkcs12 "$cert") ;;
  *)
    [ -n "$key" ] || { echo "sign.sh: $cert is a certificate; SIGN_KEY names its key" >&2; exit 1; }
    args+=(-certs "$cert" -key "$key") ;;
esac
[ -z "$pass_file" ] || args+=(-readpass "$pass_file")
[ -z "$timestamp_url" ] || args+=(-ts "$timestamp_url")

signed=$file.signed
rm -f "$signed"
if ! osslsigncode "${args[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1; then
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
