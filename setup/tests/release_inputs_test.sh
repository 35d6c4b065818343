# The release project refuses Windows builds that disagree on the version or
# the time stamp, with one line naming the fact and both builds: copies of the
# three builds' release-inputs.cmake, one changed per row, configured. No Wine.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

# row: the build whose copy changes, the fact, its value there.
rows="x64 VERSION 9.9.9
arm64 SOURCE_DATE_EPOCH 1"
while read -r changed fact value; do
  copies=$state/inputs-$fact
  rm -rf "$copies"
  for arch in x86 x64 arm64; do
    build_var=${arch}_build
    mkdir -p "$copies/$arch"
    cp "${!build_var}"/release-inputs.cmake "${!build_var}"/release-test-programs.cmake "$copies/$arch/"
  done
  sed -i "s/^set(TESSAVEL_RELEASE_$fact .*)$/set(TESSAVEL_RELEASE_$fact $value)/" "$copies/$changed/release-inputs.cmake"
  grep -q "^set(TESSAVEL_RELEASE_$fact $value)$" "$copies/$changed/release-inputs.cmake" ||
    { fail "$fact: no such line in release-inputs.cmake to change"; continue; }
  output=$(cmake -S "$top/setup" -B "$copies/release" -DTESSAVEL_X86_BUILD="$copies/x86" \
    -DTESSAVEL_X64_BUILD="$copies/x64" -DTESSAVEL_ARM64_BUILD="$copies/arm64" 2>&1) &&
    fail "$fact: the release project was configured from builds that disagree"
  # CMake wraps a message's text: read it as one line.
  line=$(tr -s ' \n' ' ' <<<"$output")
  expected="The Windows builds disagree on TESSAVEL_RELEASE_$fact: $copies/x86 has '$(sed -n "s/^set(TESSAVEL_RELEASE_$fact \(.*\))$/\1/p" "$copies/x86/release-inputs.cmake")', $copies/$changed has '$value'"
  [[ $line == *"$expected"* ]] || fail "$fact: the refusal reads:
$output
expected: $expected"
done <<<"$rows"
finish_test
