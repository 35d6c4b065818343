#!/usr/bin/env bash
# The deb-src writer against a sandbox standing in for /etc/apt: a large input,
# a second run, a machine that has source entries already, a legacy list, and
# the doubled file an earlier version of the writer left behind.
set -euo pipefail

writer=$(cd "$(dirname "$0")/.." && pwd)/write-deb-src.sh
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
source "$(dirname "$0")/../../testing/test_lib.sh" checks

fresh_apt() {
  rm -rf "$sandbox/apt"
  mkdir -p "$sandbox/apt/sources.list.d"
}

# N stanzas of a binary archive, each with a long inline key, as a real
# .sources file may carry (Signed-By given in place of a keyring path).
write_stanzas() {
  local file=$1 count=$2 i
  for ((i = 0; i < count; i++)); do
    printf 'Types: deb\nURIs: file:/srv/archive%d/debian\nSuites: bookworm\nComponents: main\n' "$i"
    printf 'Signed-By:\n'
    printf ' %s\n' "$(head -c 600 /dev/zero | tr '\0' 'k')"
    printf '\n'
  done >"$file"
}

own=$sandbox/apt/sources.list.d/tessavel-deb-src.sources
own_list=$sandbox/apt/sources.list.d/tessavel-deb-src.list

# A 72 KB input gives exactly one twin of each stanza.
fresh_apt
write_stanzas "$sandbox/apt/sources.list.d/archives.sources" 110
input_size=$(stat -c %s "$sandbox/apt/sources.list.d/archives.sources")
check "the input is about 72 KB" test "$input_size" -ge 72000
out=$("$writer" "$sandbox/apt")
check "the first run reports a change" test "$out" = changed
check "one source twin per stanza" test "$(grep -c '^Types: deb-src$' "$own")" -eq 110
check "no binary entry copied" test "$(grep -c '^Types: deb$' "$own")" -eq 0
check "each archive once" test "$(grep -c '^URIs:' "$own")" -eq 110
# "deb" becomes "deb-src" once per stanza, and one line ends the file's twins.
check "nothing read twice" test "$(stat -c %s "$own")" -eq $((input_size + 4 * 110 + 1))
check "no temporary file left" test "$(ls "$sandbox/apt/sources.list.d" | wc -l)" -eq 2

# A second run leaves the same file and reports nothing.
before=$(sha256sum <"$own")
out=$("$writer" "$sandbox/apt")
check "the second run reports no change" test -z "$out"
check "the second run leaves the same file" test "$(sha256sum <"$own")" = "$before"

# The doubled file of an earlier writer is replaced by one twin of each entry.
cat "$own" "$own" >"$own.doubled" && mv "$own.doubled" "$own"
out=$("$writer" "$sandbox/apt")
check "a doubled file is mended" test "$out" = changed
check "the mended file has one twin each" test "$(sha256sum <"$own")" = "$before"

# A machine whose own configuration has source entries gets none of ours, and
# a twin of ours from before is taken away.
printf 'Types: deb deb-src\nURIs: file:/srv/mirror/debian\nSuites: bookworm\nComponents: main\n' \
  >"$sandbox/apt/sources.list.d/archives.sources"
out=$("$writer" "$sandbox/apt")
check "existing deb-src entries: our twin removed" test ! -e "$own"
check "existing deb-src entries: change reported" test "$out" = changed
out=$("$writer" "$sandbox/apt")
check "existing deb-src entries: nothing to do again" test -z "$out"

fresh_apt
printf 'deb file:/srv/mirror/debian bookworm main\ndeb-src file:/srv/mirror/debian bookworm main\n' \
  >"$sandbox/apt/sources.list"
out=$("$writer" "$sandbox/apt")
check "deb-src in sources.list: nothing written" test -z "$out"
check "deb-src in sources.list: no file of ours" test ! -e "$own" -a ! -e "$own_list"

# A legacy one-line list gets a one-line twin, options kept.
fresh_apt
printf '# deb file:/srv/old/debian buster main\ndeb [arch=amd64] file:/srv/mirror/debian bookworm main contrib\n' \
  >"$sandbox/apt/sources.list"
"$writer" "$sandbox/apt" >/dev/null
check "legacy list twin" test "$(cat "$own_list")" = 'deb-src [arch=amd64] file:/srv/mirror/debian bookworm main contrib'
check "no .sources file from a legacy list" test ! -e "$own"

finish_test
