#!/usr/bin/env bash
# Checks a file's Authenticode signature against the certificate it was
# signed with, as Windows would judge it: the digest matches the file, the
# certificate chain ends in a trusted root and the signing certificate is
# good for code signing. osslsigncode signs with any certificate, a TLS one
# included, and Windows then rejects every file: better that the build fails.
#   verify_signature.sh FILE [NAME]   (NAME: how messages call the file)
# The certificates come from the environment, as sign.sh takes them; trusted
# are the ones given (so a self-signed certificate verifies) and the
# system's roots (so a certificate whose file lacks its root does too).
set -euo pipefail

# shellcheck source=signing_settings.sh
source "$(dirname "$0")/signing_settings.sh"
file=$1
name=${2:-$file}
[ -n "$signing_cert" ] || { echo "verify_signature.sh: no certificate to verify with (TESSAVEL_SIGN_CERT)" >&2; exit 1; }
cert=$signing_cert
system_roots=/etc/ssl/certs/ca-certificates.crt

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trusted=$work/trusted.pem

fail() {
  echo "verify_signature.sh: the signature of $name does not verify: $*" >&2
  exit 1
}

# The certificates of the file given, in PEM.
signing_certificates_pem "$trusted" || fail "the certificates in $cert cannot be read"
[ ! -f "$system_roots" ] || cat "$system_roots" >>"$trusted"

status=0
osslsigncode verify -CAfile "$trusted" -in "$file" >"$work/report" 2>&1 || status=$?
[ "$status" -ne 0 ] || exit 0

# osslsigncode's complaints, then the reason in one line.
report=$(cat "$work/report")
grep -E "[Ee]rror|Unsupported|[Ff]ailed|MISMATCH" <<<"$report" | grep -vx 'Failed' | sed 's/^[[:space:]]*/  /' >&2 || true
current=$(sed -n 's/^Current message digest *: *\([0-9A-F]*\).*/\1/p' <<<"$report" | head -1)
calculated=$(sed -n 's/^Calculated message digest *: *\([0-9A-F]*\).*/\1/p' <<<"$report" | head -1)
chain_error=$(sed -n 's/.*Verify error: *//p' <<<"$report" | head -1)
if grep -qE 'No signature found|Unable to extract existing signature' <<<"$report"; then
  fail "it carries no signature"
elif [ -n "$current" ] && [ "$current" != "$calculated" ]; then
  fail "its signed digest does not match the file"
elif grep -q "Unsupported Signer's certificate purpose" <<<"$report"; then
  fail "the certificate has no code-signing usage (its extendedKeyUsage lacks codeSigning): sign with a code-signing certificate"
elif [ -n "$chain_error" ]; then
  fail "its certificate chain does not verify against $cert and the system's roots: $chain_error"
elif grep -qi 'timestamp.*failed\|failed.*timestamp' <<<"$report"; then
  fail "its time stamp does not verify"
else
  fail "osslsigncode verify failed (its report is above)"
fi
