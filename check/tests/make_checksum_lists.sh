#!/usr/bin/env bash
# Makes the checksum lists the list test reads, in FOLDER/lists, with the
# tools users make them with: coreutils' md5sum, sha1sum ... sha512sum (plain,
# binary, tagged, escaped), shasum, rhash (RIPEMD-160, Whirlpool, BSD's form),
# openssl dgst and b2sum, so that no reference comes from Tessavel's own code;
# and, around those tools' digests, the layouts of the sites and of Windows'
# own tools, which do not run here. The files listed hold "abc" or nothing,
# whose digests the standards publish, but for one that must differ from both.
#
#   make_checksum_lists.sh FOLDER
set -euo pipefail

folder=$1
rm -rf "$folder"
mkdir -p "$folder/files/new" "$folder/files/old" "$folder/lists"
lists=$folder/lists
cd "$folder/files"

printf abc > abc.txt
: > empty.txt
printf abc > changed.txt
printf abc > 'x y ü.txt'
printf abc > new/abc.txt
: > old/abc.txt
# A backslash in a name makes coreutils write the line in its escaped form;
# on Windows it separates the folder from the name.
printf abc > 'new\abc.txt'

md5sum abc.txt empty.txt changed.txt > "$lists/MD5SUMS"
sha1sum abc.txt empty.txt > "$lists/SHA1SUMS"
sha224sum abc.txt > "$lists/abc.txt.sha224"
sha256sum abc.txt empty.txt changed.txt 'x y ü.txt' > "$lists/SHA256SUMS"
sha256sum --binary abc.txt > "$lists/binary.sha256"
sha384sum abc.txt > "$lists/SHA384SUMS"
sha512sum --tag abc.txt empty.txt > "$lists/tagged.sha512"
sha256sum new/abc.txt old/abc.txt > "$lists/folders.sha256"
sha256sum 'new\abc.txt' > "$lists/escaped.sha256"
sha256sum --tag 'new\abc.txt' > "$lists/escaped-tagged.sha256"
shasum -a 1 --tag abc.txt > "$lists/shasum-tagged.sha1"
rhash --ripemd160 abc.txt empty.txt > "$lists/ripemd160.txt"
rhash --whirlpool abc.txt empty.txt > "$lists/whirlpool.txt"
rhash --bsd --ripemd160 --whirlpool abc.txt > "$lists/bsd.txt"
# The same SHA256SUMS as Windows editors save it: CR LF, with a mark.
sed 's/$/\r/' "$lists/SHA256SUMS" | { printf '\357\273\277'; cat; } > "$lists/bom-crlf.sha256"
{ printf '\377\376'; iconv -f UTF-8 -t UTF-16LE "$lists/SHA256SUMS"; } > "$lists/utf16.sha256"

# The names sites give the same list.
cp "$lists/SHA256SUMS" "$lists/SHASUMS256.txt"
cp "$lists/SHA256SUMS" "$lists/terraform_1.0_SHA256SUMS"
cp "$lists/SHA256SUMS" "$lists/checksums.txt"
# OpenSSL's lines, as its version here writes them ("SHA2-256(abc.txt)= ...").
{
  openssl dgst -sha256 abc.txt empty.txt
  openssl dgst -md5 abc.txt
  openssl dgst -ripemd160 abc.txt
} > "$lists/openssl_SHA256SUMS"
openssl dgst -sha512 abc.txt > "$lists/openssl-sha512.txt"
# BLAKE2b's digests have SHA-512's length: its list must only be hashed.
b2sum abc.txt empty.txt > "$lists/b2sums.txt"

sha256_of() { sha256sum "$1" | cut -d ' ' -f 1; }
upper() { tr a-f A-F; }
abc256=$(sha256_of abc.txt)
empty256=$(sha256_of empty.txt)
crlf() { sed 's/$/\r/'; }

# Fedora's CHECKSUM: clear-signed, a comment before each tagged line. The
# signature is a stand-in: it is skipped, never checked.
{
  printf -- '-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\n'
  printf '# abc.txt: %s bytes\n' "$(stat -c %s abc.txt)"
  sha256sum --tag abc.txt
  printf '# empty.txt: 0 bytes\n'
  sha256sum --tag empty.txt
  printf -- '-----BEGIN PGP SIGNATURE-----\n\niHUEARYKAB0WIQQ=\n=nR5x\n-----END PGP SIGNATURE-----\n'
} > "$lists/Fedora-40-x86_64-CHECKSUM"
# Go's and Kubernetes' sidecar: the digest alone.
printf '%s\n' "$abc256" > "$lists/abc.txt.sha256"
# certutil -hashfile's output, as Windows 10 and 11 print it, and as older
# Windows printed it (a space between the bytes) for a bare name.
printf 'SHA256 hash of C:\\Users\\me\\Downloads\\abc.txt:\n%s\nCertUtil: -hashfile command completed successfully.\n' \
  "$abc256" | crlf > "$lists/certutil.txt"
printf 'MD5 hash of empty.txt:\n%s\nCertUtil: -hashfile command completed successfully.\n' \
  "$(md5sum empty.txt | cut -d ' ' -f 1 | sed 's/../& /g; s/ $//')" | crlf > "$lists/certutil-spaced.txt"
# Get-FileHash's table, its Path whole and cut short by the console, and its list.
table_head() { printf '\n%-15s %-70s %s\n%-15s %-70s %s\n' Algorithm Hash Path --------- ---- ----; }
{
  table_head
  printf '%-15s %-70s %s\n' SHA256 "$(echo "$abc256" | upper)" 'C:\Users\me\Downloads\abc.txt'
  printf '%-15s %-70s %s\n\n\n' SHA256 "$(echo "$empty256" | upper)" 'C:\Users\me\Downloads\empty.txt'
} | crlf > "$lists/get-filehash-table.txt"
{
  table_head
  printf '%-15s %-70s %s\n\n\n' SHA256 "$(echo "$abc256" | upper)" 'C:\Users\me\Downloads\a rather long f...'
} | crlf > "$lists/get-filehash-cut.txt"
{
  table_head
  printf '%-15s %-70s %s\n\n\n' SHA256 "$(echo "$abc256" | upper)" 'C:\Users\me\Downloads\a rather long fo'$'\xe2\x80\xa6'
} | crlf > "$lists/get-filehash-cut-ps7.txt"
{
  printf '\n\nAlgorithm : SHA256\nHash      : %s\nPath      : C:\\Users\\me\\abc.txt\n\n' "$(echo "$abc256" | upper)"
  printf 'Algorithm : SHA256\nHash      : %s\nPath      : C:\\Users\\me\\empty.txt\n\n\n\n' "$(echo "$empty256" | upper)"
} | crlf > "$lists/get-filehash-list.txt"
# GitHub's release page and OCI write "sha256:"; a web page's digest between
# a no-break space and a byte order mark.
printf 'sha256:%s' "$abc256" > "$lists/github.txt"
printf 'SHA256:%s' "$(echo "$abc256" | upper)" > "$lists/oci-upper.txt"
printf '\302\240%s\357\273\277' "$abc256" > "$lists/web-page.txt"

# One release's list of one name in two folders: two different files.
mkdir -p x64 arm64
printf abc > x64/setup.exe
printf 'abc\n' > arm64/setup.exe
sha256sum x64/setup.exe arm64/setup.exe > "$lists/setups.sha256"
# A sidecar without a line end, beside a download of another kind.
printf abc > x.zip
printf '%s' "$(sha256_of x.zip)" > "$lists/x.zip.sha256"
# A list whose seventh line is none of a list's.
{
  sha256sum abc.txt empty.txt new/abc.txt old/abc.txt 'x y ü.txt' x.zip
  echo 'Generated by the release script'
} > "$lists/line7.sha256"
# OpenSSL 3 keeps Whirlpool in its legacy provider.
openssl dgst -provider legacy -provider default -whirlpool abc.txt > "$lists/openssl-whirlpool.txt"

# Changed after the lists were made: it is empty now, and its entries differ.
: > changed.txt
