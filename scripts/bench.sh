#!/usr/bin/env bash
# Digest figures of the four targets side by side: the speed of each
# algorithm alone, the single-thread limit, the engine's speed and its ratio
# to the limit, peak memory and the bytes read. Then the selection figures:
# the right-click on 1,000 to 100,000 files (Windows, through the DLL), the
# one-pass drop-list reading, and the command on 10,000 small files beside
# opening, reading and hashing them alone.
#
#   scripts/bench.sh [SIZE_MIB [ROUNDS]]      (defaults: 256 MiB, fastest of 3 rounds)
#
# Natively the benchmark gets an optimized build of its own (build/native is
# a sanitizer Debug build); the Windows ones come from build/win-x86,
# build/win-x64 and build/win-arm64 and run under Wine, each in its build
# folder's session (ARM64 under arm64 Wine in its arm64 Debian, through
# qemu: its figures are printed for information only, since emulated speed
# is no measure of an ARM processor). BENCH_NATIVE_DIR, BENCH_WIN_X86_DIR,
# BENCH_WIN_X64_DIR and BENCH_WIN_ARM64_DIR name other build folders
# (already configured, for the Windows ones).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
size=${1:-256}
rounds=${2:-3}
native_dir=${BENCH_NATIVE_DIR:-build/bench-native}
declare -A windows_dirs=(
  [win-x86]=${BENCH_WIN_X86_DIR:-build/win-x86}
  [win-x64]=${BENCH_WIN_X64_DIR:-build/win-x64}
  [win-arm64]=${BENCH_WIN_ARM64_DIR:-build/win-arm64}
)
targets=(win-x86 win-x64 win-arm64)

# The Wine runner of a build folder: ARM64's runs in its arm64 Debian, on
# the processor with the crypto extensions, as its tests do.
wine_run() {
  local dir=$1
  shift
  if [ "$dir" = "${windows_dirs[win-arm64]}" ]; then
    local root
    root=$(sed -n 's/^TESSAVEL_ARM64_ROOT:PATH=//p' "$dir/CMakeCache.txt")
    scripts/wine-run.sh --arm64 "$root" armv8 "$dir/wine" "$@"
  else
    scripts/wine-run.sh "$dir/wine" "$@"
  fi
}

results=$(mktemp -d)
cleanup() {
  local dir
  for dir in "${windows_dirs[@]}"; do
    if [ -d "$dir/wine" ]; then
      wine_run "$dir" --end || true
    fi
  done
  rm -rf "$results"
}
trap cleanup EXIT

echo "-- Building the benchmark" >&2
cmake --preset native -B "$native_dir" -DCMAKE_BUILD_TYPE=Release \
  -DTESSAVEL_SANITIZE=OFF -DTESSAVEL_TESTS=OFF >"$results/configure.log" 2>&1 \
  || { cat "$results/configure.log" >&2; exit 1; }
cmake --build "$native_dir" --target tessavel_bench tessavel_selection_bench >/dev/null
for target in "${targets[@]}"; do
  dir=${windows_dirs[$target]}
  if [ ! -f "$dir/build.ninja" ]; then
    cmake --preset "$target" -B "$dir" >/dev/null
  fi
  cmake --build "$dir" --target tessavel_bench tessavel_selection_bench >/dev/null
  # Made natively, once: under Wine each new file costs a look through its folder.
  "$native_dir/bench/tessavel_selection_bench" --make-files "$dir/bench/files"
done

echo "-- native (${size} MiB)" >&2
"$native_dir/bench/tessavel_bench" --tsv "$size" "$rounds" >"$results/native.tsv"
for target in "${targets[@]}"; do
  dir=${windows_dirs[$target]}
  echo "-- $target under Wine (${size} MiB)" >&2
  wine_run "$dir" "$dir/bench/tessavel_bench.exe" --tsv "$size" "$rounds" \
    | tr -d '\r' >"$results/$target.tsv"
  wine_run "$dir" --end
done

echo "-- native: selection figures" >&2
"$native_dir/bench/tessavel_selection_bench" --tsv "$rounds" >"$results/native-selection.tsv"
for target in "${targets[@]}"; do
  dir=${windows_dirs[$target]}
  echo "-- $target under Wine: selection figures" >&2
  wine_run "$dir" "$dir/bench/tessavel_selection_bench.exe" --tsv "$rounds" \
    | tr -d '\r' >"$results/$target-selection.tsv"
  wine_run "$dir" --end
done

# One row per figure, one column per target, in the order the programs
# printed them; "-" where a target has no such figure.
print_table() {
  local width=$1
  shift
  awk -F '\t' -v width="$width" '
    BEGIN { printf "%-" width "s %12s %12s %12s %12s\n", "", "native", "win-x86", "win-x64", "win-arm64*" }
    FNR == 1 { column++ }
    { value[$1, column] = $2; labels[column, ++count[column]] = $1 }
    END {
      # The rows of win-x86 first: it prints every figure there is.
      split("2 1 3 4", columns, " ")
      for (k = 1; k <= 4; k++) {
        c = columns[k]
        for (i = 1; i <= count[c]; i++) {
          if (!(labels[c, i] in seen)) { seen[labels[c, i]] = 1; order[++rows] = labels[c, i] }
        }
      }
      for (r = 1; r <= rows; r++) {
        label = order[r]
        if (label == "target") continue
        for (c = 1; c <= 4; c++) if (!((label, c) in value)) value[label, c] = "-"
        printf "%-" width "s %12s %12s %12s %12s\n", label, value[label, 1], value[label, 2], value[label, 3], value[label, 4]
      }
    }
  ' "$@"
}

echo
echo "Tessavel digest benchmark: ${size} MiB file, fastest of ${rounds} rounds, MB = 10^6 bytes"
print_table 44 "$results/native.tsv" "$results/win-x86.tsv" "$results/win-x64.tsv" "$results/win-arm64.tsv"
echo
echo "Tessavel selection benchmark: fastest of ${rounds} rounds"
print_table 58 "$results/native-selection.tsv" "$results/win-x86-selection.tsv" "$results/win-x64-selection.tsv" \
  "$results/win-arm64-selection.tsv"
echo
echo "* win-arm64 runs under qemu's emulation of an ARM64 processor on this machine: its figures are"
echo "  for information only, no measure of a real ARM processor's speed."
