#!/usr/bin/env bash
# The cached builds (the ARM64 toolchain, Crypto++, the arm64 root) against
# stand-ins for the package tools: a build is made again when the code that
# makes it or a package it is made from changed since, and the line saying so
# names what changed; kept when nothing did. A stamp of the time before
# stamps held their key counts as today's, and is given it. Each row starts
# from that stamp, runs the build (kept), changes one thing, and runs it again.
# The stand-ins' apt-get and mmdebstrap record their call and fail: a build
# being made again ends there.
set -euo pipefail
source "$(dirname "$0")/../../testing/test_lib.sh" checks
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
export SANDBOX=$sandbox
mkdir -p "$sandbox/bin"
cat >"$sandbox/bin/dpkg-query" <<'STAND_IN'
#!/bin/sh
# dpkg-query -W -f=${Version} PACKAGE, from the row's list of versions.
for last; do :; done
sed -n "s/^$last //p" "$SANDBOX/versions"
STAND_IN
for tool in apt-get mmdebstrap; do
  printf '#!/bin/sh\necho "%s $*" >>"$SANDBOX/made"\nexit 1\n' "$tool" >"$sandbox/bin/$tool"
done
printf '#!/bin/sh\ncat "$SANDBOX/compiler"\n' >"$sandbox/bin/x86_64-w64-mingw32-g++-posix"
chmod +x "$sandbox/bin"/*

# The build's stamp, and the build run: build_stamp BUILD, run_build BUILD.
build_stamp() {
  case $1 in
    toolchain) echo "$sandbox/out/.built" ;;
    cryptopp) echo "$sandbox/out/.built-x86_64-w64-mingw32" ;;
    root) echo "$sandbox/out/.made" ;;
  esac
}
run_build() {
  local scripts=$sandbox/scripts
  case $1 in
    toolchain) "$scripts/build-arm64-toolchain.sh" "$sandbox/out" ;;
    cryptopp) "$scripts/build-cryptopp.sh" x86_64-w64-mingw32 "$sandbox/out" x86_64-w64-mingw32-g++-posix ar ranlib ;;
    root) "$scripts/arm64-chroot.sh" make "$sandbox/out" ;;
  esac
}

# build | change | made again | what the line names
rows="toolchain | - | no | -
toolchain | package clang-16 1:16.0.7 | yes | clang-16 1:16.0.6; now clang-16 1:16.0.7
toolchain | package mingw-w64-common 11.0.0-1 | yes | mingw-w64-common 10.0.0-3; now mingw-w64-common 11.0.0-1
toolchain | code build-arm64-toolchain.sh s/-O2/-O3/ | yes | code
cryptopp | - | no | -
cryptopp | package libcrypto++-dev 8.9.0-1 | yes | libcrypto++-dev 8.7.0+git220824-1; now libcrypto++-dev 8.9.0-1
cryptopp | compiler x86_64-w64-mingw32-g++-posix (GCC) 13.2.0 | yes | compiler x86_64-w64-mingw32-g++-posix (GCC) 12-posix; now compiler x86_64-w64-mingw32-g++-posix (GCC) 13.2.0
cryptopp | code build-cryptopp.sh s/-O2/-O3/ | yes | code
root | - | no | -
root | package wine64 9.0~repack-1 | yes | wine64 8.0~repack-4; now wine64 9.0~repack-1
root | code arm64-chroot.sh s/--include=wine64,wine/--include=wine64,wine,file/ | yes | code
root | code arm64-chroot.sh s/--hold/--hold-session/g | no | -"

while IFS='|' read -r build change made named; do
  build=$(xargs <<<"$build") made=$(xargs <<<"$made")
  change=${change# } change=${change% } named=${named# }
  kind=${change%% *} change=${change#"$kind"} change=${change# }
  # Making the root needs root (binfmt_misc).
  [ "$(id -u)" -eq 0 ] || [ "$build" != root ] || continue
  row="$build, $kind $change"
  rm -rf "$sandbox/out" "$sandbox/scripts" "$sandbox/made"
  cp -r "$(dirname "$0")/.." "$sandbox/scripts"
  mkdir -p "$sandbox/out/lib"
  touch "$sandbox/out/lib/libcrypto++.a"
  printf '%s\n' "clang-16 1:16.0.6" "lld-16 1:16.0.6" "llvm-16 1:16.0.6" "mingw-w64-common 10.0.0-3" \
    "libcrypto++-dev 8.7.0+git220824-1" "wine64 8.0~repack-4" "wine 8.0~repack-4" >"$sandbox/versions"
  echo "x86_64-w64-mingw32-g++-posix (GCC) 12-posix" >"$sandbox/compiler"
  stamp=$(build_stamp "$build")
  : >"$stamp"
  status=0
  PATH=$sandbox/bin:$PATH run_build "$build" >"$sandbox/out.txt" 2>&1 || status=$?
  check "$row: a stamp of before the keys is kept" [ "$status" -eq 0 ]
  check "$row: nothing made for it" [ ! -e "$sandbox/made" ]
  check "$row: the stamp given its key" [ -s "$stamp" ]
  case $kind in
    -) ;;
    package) sed -i "s/^${change%% *} .*/$change/" "$sandbox/versions" ;;
    compiler) echo "$change" >"$sandbox/compiler" ;;
    code) sed -i "${change#* }" "$sandbox/scripts/${change%% *}" ;;
  esac
  status=0
  PATH=$sandbox/bin:$PATH run_build "$build" >"$sandbox/out.txt" 2>&1 || status=$?
  if [ "$made" = yes ]; then
    check "$row: made again" [ -s "$sandbox/made" ]
    check "$row: the line names what changed" grep -qF -- "$named" "$sandbox/out.txt"
    check "$row: the line says it is made again" grep -q "was made from .*: making it again$" "$sandbox/out.txt"
  else
    check "$row: kept" [ "$status" -eq 0 ]
    check "$row: nothing made" [ ! -e "$sandbox/made" ]
  fi
done <<<"$rows"
finish_test
