#!/usr/bin/env bash
# Builds Crypto++ as a static library for one MinGW-w64 target from Debian's
# source package, with the library's own GNUmakefile: it compiles the SSE,
# SHA-NI and AVX2 files (on ARM64, the ARMv8 crypto files) with their own ISA
# flags and keeps the run-time CPU dispatch between them. The result is
# cached; a second run returns at once.
#
# usage: build-cryptopp.sh TRIPLE OUTPUT_DIR CXX AR RANLIB
set -euo pipefail

triple=$1
out=$2
cxx=$3
ar=$4
ranlib=$5
stamp=$out/.built-$triple
# Made from this script, Debian's Crypto++ (its source package, whose -dev
# package carries its version) and the compiler: its version, and for the
# ARM64 toolchain, what that was made from.
source "$(dirname "${BASH_SOURCE[0]}")/build-stamp.sh"
key=$(build_key "${BASH_SOURCE[0]}" libcrypto++-dev
  echo "compiler $("$cxx" --version | head -n 1)"
  case $triple in aarch64-*) sed 's/^/toolchain /' "$(dirname "$cxx")/../.built" ;; esac)
if [ -f "$out/lib/libcrypto++.a" ] && stamp_current "$stamp" "$key" "Crypto++ for $triple in $out"; then
  exit 0
fi
rm -f "$stamp"

work=$out/src
rm -rf "$work"
mkdir -p "$work"
cd "$work"
echo "-- Fetching the source package of Crypto++"
apt-get source -qq libcrypto++ >fetch.log 2>&1 || { cat fetch.log >&2; exit 1; }
tree=$(find . -maxdepth 1 -mindepth 1 -type d -name 'libcrypto++-*' | head -n 1)
cd "$tree"

flags="-DNDEBUG -O2 -pipe"
case $triple in
  aarch64-*)
    # Its cpu.cpp includes <Windows.h>, as spelled on Windows' own file
    # systems; mingw-w64's header is windows.h. Its instruction probes catch
    # SIGILL with sigprocmask, which Windows lacks: the features are asked of
    # IsProcessorFeaturePresent at run time instead.
    mkdir -p "$work/compat"
    echo '#include <windows.h>' >"$work/compat/Windows.h"
    flags="$flags -I$work/compat -DCRYPTOPP_NO_CPU_FEATURE_PROBES=1"
    ;;
esac

echo "-- Building Crypto++ for $triple"
make -s -j"$(nproc)" -f GNUmakefile static \
  CXX="$cxx" AR="$ar" RANLIB="$ranlib" CXXFLAGS="$flags" >"$work/build.log" 2>&1 \
  || { tail -n 40 "$work/build.log" >&2; exit 1; }

mkdir -p "$out/include/cryptopp" "$out/lib"
cp ./*.h "$out/include/cryptopp/"
cp libcrypto++.a "$out/lib/"
cd "$out"
rm -rf "$work"
write_stamp "$stamp" "$key"
