#!/bin/sh
# Writes the checksum lists the download-check test holds the command
# against, made by the tools users make them with (coreutils, rhash), never
# by our own code: make_checksum_lists.sh OUTPUT_FOLDER.
#
# The files are those the test makes for itself: abc.txt holding "abc" and
# empty.txt holding nothing; copy.txt another "abc"; in the folders one and
# two, an abc.txt each, holding "abc" and nothing.
set -eu
out=$1
rm -rf "$out"
mkdir -p "$out"
work=$out/files
mkdir -p "$work/one" "$work/two"
cd "$work"
printf 'abc' >abc.txt
: >empty.txt
printf 'abc' >one/abc.txt
: >two/abc.txt
printf 'other' >other.txt

md5sum abc.txt empty.txt >"$out/md5sum"
sha256sum abc.txt empty.txt >"$out/sha256sum"
sha512sum abc.txt empty.txt >"$out/sha512sum"
sha256sum --tag abc.txt empty.txt >"$out/sha256sum-tag"
md5sum --tag abc.txt empty.txt >"$out/md5sum-tag"
rhash --ripemd160 abc.txt empty.txt >"$out/rhash-ripemd160"
rhash --whirlpool abc.txt empty.txt >"$out/rhash-whirlpool"
sha256sum abc.txt >"$out/abc.txt.sha256"
sha256sum other.txt >"$out/sha256sum-other"
sha256sum one/abc.txt two/abc.txt >"$out/sha256sum-folders"
sha256sum abc.txt >"$out/sha256sum-abc"
# One file changed after the list was made: the test's empty.txt is empty.
printf 'not empty yet' >empty.txt
sha256sum abc.txt empty.txt >"$out/sha256sum-changed"
