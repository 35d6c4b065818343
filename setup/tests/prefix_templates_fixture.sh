# The start of the fixture release_wine: the untouched Wine prefixes, 64-bit
# and 32-bit, that every test of the fixture copies instead of making its
# own: one wineboot each, not one per test.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

make_template() {
  local template
  template=$(prefix_template "$1")
  rm -rf "$template"
  mkdir -p "$template"
  (if [ "$1" = 32 ]; then export WINEARCH=win32; fi
    "$wine_run" "$template" cmd /c exit 0 && "$wine_run" "$template" --end) >"$state/win$1.log" 2>&1
}
make_template 64 & first=$!
make_template 32 || fail "the 32-bit prefix could not be made: $(cat "$state/win32.log")"
wait "$first" || fail "the 64-bit prefix could not be made: $(cat "$state/win64.log")"
# What the tests' prefixes link to, as made: the fixture's end reads it back.
for bits in 64 32; do
  template=$(prefix_template "$bits")
  if [ -f "$template/prefix.ready" ]; then
    mapfile -t folders < <(program_folders_of "$template/prefix")
    (cd "$template/prefix" && find "${folders[@]}" -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum) \
      >"$template/program-files.sha256" || fail "the $bits-bit prefix's program files could not be listed"
  else
    fail "no $bits-bit prefix"
  fi
done
finish_test
