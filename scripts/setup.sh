#!/usr/bin/env bash
# Installs everything Tessavel needs to build and test on Debian 12.
# Idempotent: a second run checks and returns quickly.
set -euo pipefail

# The package tools' own output goes to a log beside the builds; each step
# prints one line, and the log only when the step fails. The log (and the build
# folder) are made before sudo, so they belong to the user who builds.
top=$(cd "$(dirname "$0")/.." && pwd)
log=${TESSAVEL_SETUP_LOG:-$top/build/setup.log}
mkdir -p "$(dirname "$log")"
: >"$log"

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=DEBIAN_FRONTEND,TESSAVEL_SETUP_LOG "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive

packages=(
  cmake make ninja-build pkg-config dpkg-dev
  g++ clang libclang-rt-14-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64
  libwine-dev wine wine32:i386 wine64
  xvfb x11-utils imagemagick librsvg2-bin zip unzip
  nsis osslsigncode openssl faketime python3 python3-yaml wixl msitools
  googletest libgtest-dev libcrypto++-dev
  # Checksum lists for the tests, made by the tools users make them with
  # (coreutils' own are always there).
  rhash perl
  # ARM64: Debian's clang over runtimes built from source packages, and its
  # tests under arm64 Wine in an arm64 Debian, through qemu.
  clang-16 lld-16 llvm-16 qemu-user-static mmdebstrap arch-test
)

missing() {
  local pkg
  for pkg in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
  done
}

source "$(dirname "${BASH_SOURCE[0]}")/step.sh"

need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  step "Adding the i386 architecture for 32-bit Wine" dpkg --add-architecture i386
  need_update=1
fi

if [ -n "$("$top/scripts/write-deb-src.sh" /etc/apt)" ]; then
  echo "-- Added source twins of the machine's archives (for Crypto++'s source package)"
  need_update=1
fi

todo=$(missing)
if [ -n "$todo" ] || [ "$need_update" -eq 1 ]; then
  step "Updating the package lists" apt-get update
fi
todo=$(missing)
if [ -n "$todo" ]; then
  # shellcheck disable=SC2086
  step "Installing $(echo $todo | wc -w) packages: $(echo $todo)" \
    apt-get install -y --no-install-recommends $todo
fi
