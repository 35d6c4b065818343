#!/usr/bin/env bash
# Makes the checksum lists the list test reads, in FOLDER/lists, with the
# tools users make them with: coreutils' md5sum, sha1sum ... sha512sum (plain,
# binary, tagged, escaped), shasum and rhash (RIPEMD-160, Whirlpool, BSD's
# form), so that no reference comes from Tessavel's own code. The files
# listed hold "abc" or nothing, whose digests the standards publish.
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

# Changed after the lists were made: it is empty now, and its entries differ.
: > changed.txt
