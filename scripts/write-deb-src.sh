#!/usr/bin/env bash
# Gives every binary archive the machine uses a source twin, so that
# `apt-get source` finds Crypto++ from the same archives. No archive address is
# written here: each entry is read from the machine's own configuration.
#
#   write-deb-src.sh [APT_DIR]   (default /etc/apt; a test names a sandbox)
#
# Prints "changed" when it wrote or removed a file (the package lists then
# need an update), nothing otherwise. Running it again leaves the same files.
set -euo pipefail

apt_dir=${1:-/etc/apt}
parts=$apt_dir/sources.list.d
own_sources=$parts/tessavel-deb-src.sources
own_list=$parts/tessavel-deb-src.list

# Our own files are outputs, never inputs: reading one while writing it fed
# sed its own output, which grew the file without bound.
inputs_sources=()
inputs_lists=()
for f in "$parts"/*.sources; do
  [ -f "$f" ] && [ "$f" != "$own_sources" ] && inputs_sources+=("$f")
done
[ -f "$apt_dir/sources.list" ] && inputs_lists+=("$apt_dir/sources.list")
for f in "$parts"/*.list; do
  [ -f "$f" ] && [ "$f" != "$own_list" ] && inputs_lists+=("$f")
done

changed=0

# Writes standard input to FILE through a temporary file beside it, so that a
# reader never sees half a file; an empty result removes FILE instead.
replace_file() {
  local file=$1 temporary
  temporary=$(mktemp "$file.XXXXXX")
  cat >"$temporary"
  if [ ! -s "$temporary" ]; then
    rm -f "$temporary"
    if [ -e "$file" ]; then
      rm -f "$file"
      changed=1
    fi
  elif cmp -s "$temporary" "$file"; then
    rm -f "$temporary"
  else
    chmod 644 "$temporary"
    mv -f "$temporary" "$file"
    changed=1
  fi
}

machine_has_deb_src() {
  { [ ${#inputs_sources[@]} -gt 0 ] && grep -qsE '^Types:.*\bdeb-src\b' "${inputs_sources[@]}"; } ||
    { [ ${#inputs_lists[@]} -gt 0 ] && grep -qsE '^[[:space:]]*deb-src[[:space:]]' "${inputs_lists[@]}"; }
}

if machine_has_deb_src; then
  # The machine's own entries serve; a twin of ours beside them would only
  # make apt warn of entries configured twice.
  replace_file "$own_sources" </dev/null
  replace_file "$own_list" </dev/null
else
  replace_file "$own_sources" < <(
    for f in "${inputs_sources[@]}"; do
      sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$f"
      echo
    done)
  replace_file "$own_list" < <(
    if [ ${#inputs_lists[@]} -gt 0 ]; then
      sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "${inputs_lists[@]}"
    fi)
fi

if [ "$changed" -eq 1 ]; then
  echo changed
fi
