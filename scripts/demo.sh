#!/usr/bin/env bash
# Tries Tessavel the way a user would, inside a Wine prefix of the build folder:
# register the 32-bit DLL with regsvr32, right-click files through shellhost (an
# Explorer stand-in), pick "Create Checksum(s)", show the menu item, its help
# text, the message box and the clipboard, then unregister.
#
#   scripts/demo.sh [--no-build] [FILE...]   (no files: a few sample files are made)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSAVEL_BUILD:-$top/build/win-x86}
demo=${DEMO_DIR:-$top/build/demo}
state=$demo/wine
run=("$top/scripts/wine-run.sh")
# Wine's desktop kept open for the whole demo (testing/wine_desktop_holder.cpp
# says why), when the build has the holder.
holder=$build/testing/tessavel_wine_desktop_holder.exe

step() { printf '\n==> %s\n' "$*"; }

build_first=1
if [ "${1:-}" = "--no-build" ]; then
  build_first=0
  shift
fi
if [ "$build_first" -eq 1 ]; then
  step "Building the 32-bit and 64-bit DLLs"
  for preset in win-x86 win-x64; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --target Tessavel shellhost tessavel_wine_desktop_holder -j "$(nproc)" | tail -n 1
  done
fi
if [ -f "$holder" ]; then run+=(--desktop-holder "$holder"); fi
run+=("$state")
dll=$build/server/Tessavel.dll
host=$build/tools/shellhost/shellhost.exe
echo "32-bit: $dll"
echo "64-bit: $top/build/win-x64/server/Tessavel.dll"

mkdir -p "$demo"
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  step "Making sample files in $demo/samples"
  samples=$demo/samples
  mkdir -p "$samples"
  : >"$samples/empty.txt"
  printf 'abc' >"$samples/abc.txt"
  if [ ! -f "$samples/64MiB.bin" ] || [ "$(stat -c %s "$samples/64MiB.bin")" -ne 67108864 ]; then
    head -c 67108864 /dev/zero | tr '\0' 'a' >"$samples/64MiB.bin"
  fi
  files=("$samples/empty.txt" "$samples/abc.txt" "$samples/64MiB.bin")
  ls -l "${files[@]}"
fi

# The Wine prefix sees the Linux file system as drive Z:.
windows_path() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s' "${path//\//\\}"
}
targets=()
for file in "${files[@]}"; do
  targets+=("$(windows_path "$file")")
done

cleanup() { "${run[@]}" --end >/dev/null 2>&1 || true; }
trap cleanup EXIT

step "Wine prefix: $state/prefix (made on first use, which takes a few seconds)"
regsvr32_x86='C:\windows\syswow64\regsvr32.exe'
step "regsvr32 $(windows_path "$dll")"
"${run[@]}" "$regsvr32_x86" /s "$(windows_path "$dll")"
echo "registered"

capture=$demo/message-box.bmp
rm -f "$capture" "$demo/message-box.png"
step "Right-clicking ${#targets[@]} item(s) and picking the command"
"${run[@]}" "$host" --capture "$(windows_path "$capture")" "${targets[@]}" | tr -d '\r'

if [ -f "$capture" ]; then
  convert "$capture" "$demo/message-box.png"
  step "Screenshot of the message box: $demo/message-box.png"
fi

step "regsvr32 /u $(windows_path "$dll")"
"${run[@]}" "$regsvr32_x86" /s /u "$(windows_path "$dll")"
echo "unregistered"
