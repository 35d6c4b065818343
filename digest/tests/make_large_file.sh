#!/usr/bin/env bash
# Makes the large-file test's input in FOLDER: large_file.bin, a sparse file of
# 4 GiB and a few KiB whose first and last bytes are known text, and
# large_file.expected, coreutils' digests of it ("NAME hex" a line), which the
# 32-bit build must reproduce past the 4 GiB mark.
#
#   make_large_file.sh FOLDER        make them
#   make_large_file.sh FOLDER --remove
set -euo pipefail

folder=$1
file=$folder/large_file.bin
expected=$folder/large_file.expected
if [ "${2:-}" = "--remove" ]; then
  rm -f "$file"
  exit 0
fi

mkdir -p "$folder"
rm -f "$file"
# 4 GiB + 8 KiB + 17 bytes: past every 32-bit offset, and not a whole number of
# any read size, so the last piece is a short one.
size=$((4 * 1024 * 1024 * 1024 + 8 * 1024 + 17))
truncate -s "$size" "$file"
head_text=$(printf 'Tessavel large-file head %04d\n' {0..150})
tail_text=$(printf 'Tessavel large-file tail %04d\n' {0..150})
printf '%s' "$head_text" | dd of="$file" conv=notrunc status=none
tail_bytes=$(printf '%s' "$tail_text" | wc -c)
printf '%s' "$tail_text" | dd of="$file" conv=notrunc status=none bs=1 seek=$((size - tail_bytes))
test "$(stat -c %s "$file")" -eq "$size"

# The digests depend only on the recipe above: computed once per build folder.
if [ -s "$expected" ] && [ "$expected" -nt "$0" ]; then
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in md5 sha1 sha224 sha256 sha384 sha512; do
  ( "${tool}sum" "$file" | cut -d' ' -f1 >"$work/$tool" ) &
done
wait
{
  echo "MD5 $(cat "$work/md5")"
  echo "SHA-1 $(cat "$work/sha1")"
  echo "SHA-224 $(cat "$work/sha224")"
  echo "SHA-256 $(cat "$work/sha256")"
  echo "SHA-384 $(cat "$work/sha384")"
  echo "SHA-512 $(cat "$work/sha512")"
} >"$expected.new"
test "$(grep -cE '^[A-Z0-9-]+ [0-9a-f]{32,128}$' "$expected.new")" -eq 6
mv "$expected.new" "$expected"
