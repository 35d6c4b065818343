#!/usr/bin/env bash
# What the release signs with, read in one place for sign.sh,
# verify_signature.sh and package/publisher_name.py. The settings come from
# the environment, so that no password and no key ever stands on a command
# line or in a log:
#   TESSAVEL_SIGN_CERT        a PKCS#12 file (.pfx, .p12), or a PEM/DER certificate
#   TESSAVEL_SIGN_KEY         the private key that goes with a certificate file
#   TESSAVEL_SIGN_PASS_FILE   a file holding the password of the .pfx or the key
#   TESSAVEL_SIGN_TIMESTAMP_URL  an RFC 3161 time-stamp server; no time stamp without it
# Sourced, it sets signing_cert, signing_key, signing_pass_file,
# signing_timestamp_url and signing_is_pkcs12 (1 or 0), and gives
#   signing_certificates_pem OUT [signer]  the certificates of the file in PEM
#                                          (with "signer", the one with the key)
#   signing_pkcs12_reencoded OUT           a .pfx that OpenSSL 3 reads without
#                                          its legacy ciphers, same password
# Run, `signing_settings.sh signer-pem` prints the signing certificate in PEM.
# Older .pfx files use ciphers that OpenSSL 3 keeps in its legacy provider:
# each reading of one is tried again with -legacy.

signing_cert=${TESSAVEL_SIGN_CERT:-}
signing_key=${TESSAVEL_SIGN_KEY:-}
signing_pass_file=${TESSAVEL_SIGN_PASS_FILE:-}
signing_timestamp_url=${TESSAVEL_SIGN_TIMESTAMP_URL:-}
case $signing_cert in
  *.pfx|*.p12|*.PFX|*.P12) signing_is_pkcs12=1 ;;
  *) signing_is_pkcs12=0 ;;
esac

signing_passin() {
  if [ -n "$signing_pass_file" ]; then echo "file:$signing_pass_file"; else echo "pass:"; fi
}

# openssl pkcs12 ARGS, and again with -legacy when that fails; the last
# attempt's complaints on stderr.
signing_read_pkcs12() {
  local errors
  errors=$(mktemp)
  if openssl pkcs12 "$@" 2>"$errors" || openssl pkcs12 -legacy "$@" 2>"$errors"; then
    rm -f "$errors"
    return 0
  fi
  cat "$errors" >&2
  rm -f "$errors"
  return 1
}

signing_certificates_pem() {
  local out=$1 which=${2:-all}
  [ -n "$signing_cert" ] || { echo "no certificate: TESSAVEL_SIGN_CERT is empty" >&2; return 1; }
  local only=()
  [ "$which" != signer ] || only=(-clcerts)
  if [ "$signing_is_pkcs12" = 1 ]; then
    signing_read_pkcs12 -in "$signing_cert" -nokeys "${only[@]}" -passin "$(signing_passin)" -out "$out"
  elif grep -q -- '-----BEGIN CERTIFICATE-----' "$signing_cert"; then
    if [ "$which" = signer ]; then openssl x509 -in "$signing_cert" -out "$out"; else cp "$signing_cert" "$out"; fi
  else
    openssl x509 -inform DER -in "$signing_cert" -out "$out" 2>/dev/null ||
      { [ "$which" != signer ] && openssl pkcs7 -inform DER -print_certs -in "$signing_cert" -out "$out" 2>/dev/null; } ||
      { echo "$signing_cert is neither a PEM nor a DER certificate" >&2; return 1; }
  fi
}

# The key passes from one openssl to the other through a pipe only.
signing_pkcs12_reencoded() {
  local out=$1
  (umask 077 && signing_read_pkcs12 -in "$signing_cert" -nodes -passin "$(signing_passin)" |
    openssl pkcs12 -export -passout "$(signing_passin)" -out "$out")
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  [ "${1:-}" = signer-pem ] || { echo "usage: signing_settings.sh signer-pem" >&2; exit 2; }
  pem=$(mktemp)
  trap 'rm -f "$pem"' EXIT
  signing_certificates_pem "$pem" signer
  cat "$pem"
fi
