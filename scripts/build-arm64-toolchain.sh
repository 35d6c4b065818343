#!/usr/bin/env bash
# Builds the ARM64 Windows toolchain from Debian's packages and source
# packages: Debian's clang, lld and llvm (16) compile and link; mingw-w64's
# headers and C runtime, compiler-rt's builtins and static libunwind,
# libc++abi and libc++ are built here from the source packages mingw-w64 and
# llvm-toolchain-16, into OUTPUT_DIR:
#
#   OUTPUT_DIR/bin/aarch64-w64-mingw32-clang, -clang++   the compilers
#   OUTPUT_DIR/sysroot                                   headers and libraries
#   OUTPUT_DIR/resource                                  clang's own headers and builtins
#
# Each step prints one line; its output goes to OUTPUT_DIR/build.log, shown
# when it fails. The result is cached: a second run returns at once.
#
# usage: build-arm64-toolchain.sh OUTPUT_DIR
set -euo pipefail

out=$(mkdir -p "$1" && cd "$1" && pwd)
triple=aarch64-w64-mingw32
llvm=/usr/lib/llvm-16
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/step.sh"
source "$here/build-stamp.sh"
# Made from this script, Debian's clang, lld and llvm, and the source
# packages of mingw-w64 (whose binaries carry its version) and LLVM (the
# version of llvm-16's).
stamp=$out/.built
key=$(build_key "${BASH_SOURCE[0]}" clang-16 lld-16 llvm-16 mingw-w64-common)
if stamp_current "$stamp" "$key" "The ARM64 toolchain in $out"; then
  exit 0
fi
rm -f "$stamp"

jobs=$(nproc)
log=$out/build.log
work=$out/src
sysroot=$out/sysroot
resource=$out/resource
rm -rf "$work" "$sysroot" "$resource" "$out/bin"
mkdir -p "$work" "$sysroot" "$resource" "$out/bin"
: >"$log"

# The compiler drivers. -Qunused-arguments: a link flag given to a compile
# (or the reverse) must not warn, or configure checks that count any output
# as failure (Crypto++'s) take a working feature for a missing one.
# Clang's own headers sit in a resource folder of ours, beside the builtins
# built below, so nothing is written into the system's clang.
write_driver() {
  local name=$1 driver=$2 extra=$3
  cat >"$out/bin/$name" <<EOF
#!/bin/sh
exec $llvm/bin/$driver --target=$triple --sysroot="$sysroot" -resource-dir="$resource" \\
  -rtlib=compiler-rt -unwindlib=libunwind -stdlib=libc++ -fuse-ld=lld -Qunused-arguments $extra "\$@"
EOF
  chmod +x "$out/bin/$name"
}
write_driver $triple-clang clang ""
# libc++abi's header marks its functions for import from a DLL unless told
# that the library is linked in, as it is here.
write_driver $triple-clang++ clang++ "-D_LIBCXXABI_DISABLE_VISIBILITY_ANNOTATIONS"
ln -s "$llvm/lib/clang/16/include" "$resource/include"
for tool in ar ranlib dlltool windres objdump nm strip rc; do
  ln -s "$llvm/bin/llvm-$tool" "$out/bin/$triple-$tool"
done
cc=$out/bin/$triple-clang
cxx=$out/bin/$triple-clang++
# No debug information, and no path of this folder in what goes into a DLL:
# two build folders then link the same bytes.
flags="-O2 -ffile-prefix-map=$work=/arm64-toolchain"

fetch() {
  cd "$work"
  apt-get source -qq --download-only mingw-w64 llvm-toolchain-16
  dpkg-source -x mingw-w64_*.dsc mingw-w64
  # Only the runtimes' folders of LLVM's 1.6 GB tree are unpacked. Member
  # wildcards match across slashes, so '*/cmake' takes llvm/cmake too; tar
  # fails on a pattern that matched nothing of its own, as a second
  # '*/llvm/cmake' would.
  local tarball
  tarball=$(ls llvm-toolchain-16_*.orig.tar.xz)
  mkdir llvm
  tar -xJf "$tarball" -C llvm --strip-components=1 --wildcards \
    '*/runtimes' '*/cmake' '*/libcxx' '*/libcxxabi' '*/libunwind' '*/compiler-rt' '*/llvm/utils/llvm-lit'
  rm -f ./*.tar.* ./*.dsc
}
step "Fetching the source packages of mingw-w64 and LLVM's runtimes" fetch

mingw_headers() {
  mkdir -p "$work/headers" && cd "$work/headers"
  "$work/mingw-w64/mingw-w64-headers/configure" --host=$triple --prefix="$sysroot" \
    --enable-idl --with-default-msvcrt=msvcrt
  make install
}
step "Installing mingw-w64's headers for $triple" mingw_headers

mingw_crt() {
  mkdir -p "$work/crt" && cd "$work/crt"
  "$work/mingw-w64/mingw-w64-crt/configure" --host=$triple --prefix="$sysroot" \
    --disable-lib32 --disable-lib64 --enable-libarm64 --with-default-msvcrt=msvcrt \
    CC="$cc" CXX="$cxx" AR="$llvm/bin/llvm-ar" RANLIB="$llvm/bin/llvm-ranlib" \
    DLLTOOL="$llvm/bin/llvm-dlltool -m arm64" CFLAGS="$flags" CXXFLAGS="$flags"
  make -j"$jobs"
  make install
}
step "Building mingw-w64's C runtime for $triple" mingw_crt

# The tools' own checks link test programs, which cannot link before these
# libraries exist: the compilers are taken as working.
runtime_flags=(
  -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=aarch64
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_ASM_COMPILER="$cc"
  -DCMAKE_C_COMPILER_WORKS=ON -DCMAKE_CXX_COMPILER_WORKS=ON -DCMAKE_ASM_COMPILER_WORKS=ON
  -DCMAKE_AR="$llvm/bin/llvm-ar" -DCMAKE_RANLIB="$llvm/bin/llvm-ranlib"
  -DCMAKE_C_COMPILER_TARGET=aarch64-w64-windows-gnu -DCMAKE_CXX_COMPILER_TARGET=aarch64-w64-windows-gnu
  -DCMAKE_FIND_ROOT_PATH="$sysroot" -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER
  -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY
  -DLLVM_CONFIG_PATH= -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_ASM_FLAGS="$flags"
)

builtins() {
  cmake -S "$work/llvm/compiler-rt/lib/builtins" -B "$work/builtins" "${runtime_flags[@]}" \
    -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
    -DCOMPILER_RT_DEFAULT_TARGET_ONLY=ON -DCOMPILER_RT_USE_BUILTINS_LIBRARY=ON \
    -DCOMPILER_RT_BUILD_BUILTINS=ON -DLLVM_ENABLE_PER_TARGET_RUNTIME_DIR=OFF \
    -DCMAKE_INSTALL_PREFIX="$resource"
  cmake --build "$work/builtins" -j "$jobs"
  cmake --install "$work/builtins"
}
step "Building compiler-rt's builtins for $triple" builtins

# Static only: the DLLs carry their C++ runtime, and libc++abi goes inside libc++.a.
cxx_runtimes() {
  cmake -S "$work/llvm/runtimes" -B "$work/runtimes" "${runtime_flags[@]}" \
    -DLLVM_ENABLE_RUNTIMES="libunwind;libcxxabi;libcxx" -DCMAKE_INSTALL_PREFIX="$sysroot" \
    -DLIBUNWIND_USE_COMPILER_RT=ON -DLIBUNWIND_ENABLE_SHARED=OFF -DLIBUNWIND_ENABLE_STATIC=ON \
    -DLIBCXXABI_USE_COMPILER_RT=ON -DLIBCXXABI_USE_LLVM_UNWINDER=ON \
    -DLIBCXXABI_ENABLE_SHARED=OFF -DLIBCXXABI_ENABLE_STATIC=ON -DLIBCXXABI_LIBDIR_SUFFIX= \
    -DLIBCXX_USE_COMPILER_RT=ON -DLIBCXX_CXX_ABI=libcxxabi -DLIBCXX_ENABLE_SHARED=OFF \
    -DLIBCXX_ENABLE_STATIC=ON -DLIBCXX_ENABLE_STATIC_ABI_LIBRARY=ON -DLIBCXX_LIBDIR_SUFFIX= \
    -DLIBCXX_INCLUDE_TESTS=OFF -DLIBCXX_INCLUDE_BENCHMARKS=OFF -DLIBCXX_ENABLE_ABI_LINKER_SCRIPT=OFF \
    -DLIBCXXABI_INCLUDE_TESTS=OFF -DLIBUNWIND_INCLUDE_TESTS=OFF -DLLVM_INCLUDE_TESTS=OFF
  cmake --build "$work/runtimes" -j "$jobs"
  cmake --install "$work/runtimes"
}
step "Building libunwind, libc++abi and libc++ for $triple" cxx_runtimes

rm -rf "$work"
write_stamp "$stamp" "$key"
