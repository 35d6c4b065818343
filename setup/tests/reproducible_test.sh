# Two builds of the same sources in two clean folders give the same release
# files, byte for byte, and no file holds the folder it was built in. The
# builds share the prebuilt Crypto++ (and the ARM64 toolchain) and build only
# the DLLs.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export SOURCE_DATE_EPOCH=$source_date_epoch

copy_sources() {
  mkdir -p "$1"
  if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$top" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) | tar -xf - -C "$1"
  else
    (cd "$top" && tar --exclude=./build -cf - .) | tar -xf - -C "$1"
  fi
}

build_release() {
  local tree=$1 preset
  copy_sources "$tree"
  for preset in win-x86 win-x64 win-arm64; do
    local cryptopp=$cryptopp_x86 toolchain=()
    [ "$preset" = win-x64 ] && cryptopp=$cryptopp_x64
    [ "$preset" = win-arm64 ] && cryptopp=$cryptopp_arm64 toolchain=(-DTESSAVEL_MINGW_CLANG_DIR="$toolchain_arm64")
    (cd "$tree" && cmake --preset "$preset" -DTESSAVEL_TESTS=OFF -DTESSAVEL_CRYPTOPP_DIR="$cryptopp" "${toolchain[@]}" &&
      cmake --build --preset "$preset" --target dist -j "$jobs") >>"$state/build.log" 2>&1 || return 1
  done
  cmake -S "$tree/setup" -B "$tree/build/release" -G Ninja -DTESSAVEL_X86_BUILD="$tree/build/win-x86" \
    -DTESSAVEL_X64_BUILD="$tree/build/win-x64" -DTESSAVEL_ARM64_BUILD="$tree/build/win-arm64" \
    -DTESSAVEL_DIST_DIR="$tree/build/dist" >>"$state/build.log" 2>&1 &&
    cmake --build "$tree/build/release" --target release >>"$state/build.log" 2>&1
}

for tree in "$state/first" "$state/second-folder"; do
  build_release "$tree" || { tail -50 "$state/build.log"; fail "building in $tree failed"; finish_test; }
done

first=$state/first/build/dist
second=$state/second-folder/build/dist
expect_folder_holds "$first" SHA256SUMS "Tessavel-$version-setup.exe" "Tessavel-$version-x86.zip" "Tessavel-$version-x64.zip" \
  "Tessavel-$version-arm64.zip" "Tessavel-$version-x64.msi" "Tessavel-$version-x86.msi"
for file in "$first"/*; do
  expect_same_file "$file" "$second/${file##*/}"
done
echo "SHA-256 of both builds' files:"
cat "$first/SHA256SUMS"

# Neither the build folder nor the source folder in any binary, in 8-bit or
# UTF-16 strings: the release files, and the DLLs inside them.
for tree in "$state/first" "$state/second-folder"; do
  for file in "$tree/build/dist/Tessavel-$version-setup.exe" "$tree/build/dist/Tessavel-$version-x64.msi" \
    "$tree/build/dist/Tessavel-$version-x86.msi" "$tree/build/win-x86/server/Tessavel.dll" \
    "$tree/build/win-x64/server/Tessavel.dll" "$tree/build/win-arm64/server/Tessavel.dll"; do
    if { strings -a "$file"; strings -a -el "$file"; } | grep -qF "$tree"; then fail "$file holds the path $tree"; fi
    if { strings -a "$file"; strings -a -el "$file"; } | grep -qF "$top"; then fail "$file holds the path $top"; fi
  done
  for arch in x86 x64 arm64; do
    objdump=i686-w64-mingw32-objdump
    [ "$arch" = x64 ] && objdump=x86_64-w64-mingw32-objdump
    [ "$arch" = arm64 ] && objdump=llvm-objdump-16
    stamp=$(LC_ALL=C "$objdump" -p "$tree/build/win-$arch/server/Tessavel.dll" | sed -n 's/^Time\/Date[[:space:]]*//p' | head -1)
    [ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || fail "the $arch DLL carries a link time: $stamp"
  done
done
[ "$failures" -ne 0 ] || rm -rf "$state/first" "$state/second-folder"
finish_test
