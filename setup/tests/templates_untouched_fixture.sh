# The end of the fixture release_wine: the templates' program files, which
# every test's prefix links to, are still as the fixture's start made them.
# A test that wrote into one of its prefix's linked files would have changed
# every prefix made after it. Untouched templates then go (1.9 GB): the
# fixture's start makes them anew for every run.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

for bits in 64 32; do
  template=$(prefix_template "$bits")
  if [ ! -f "$template/program-files.sha256" ]; then
    fail "no list of the $bits-bit template's program files"
    continue
  fi
  changed=$(cd "$template/prefix" && sha256sum --quiet --strict -c ../program-files.sha256 2>&1) ||
    fail "the $bits-bit template's program files were written through a test's prefix:
$changed"
done
[ "$failures" -ne 0 ] || rm -rf "$(prefix_template 64)" "$(prefix_template 32)"
finish_test
