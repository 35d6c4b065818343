#!/usr/bin/env bash
# Installs everything Tessavel needs to build and test on Debian 12.
# Idempotent: a second run checks and returns quickly.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=DEBIAN_FRONTEND "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive

packages=(
  cmake make ninja-build pkg-config dpkg-dev
  g++ clang libclang-rt-14-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64
  libwine-dev wine wine32:i386 wine64
  xvfb x11-utils imagemagick zip unzip
  nsis osslsigncode openssl faketime
  googletest libgtest-dev libcrypto++-dev
)

missing() {
  local pkg
  for pkg in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
  done
}

need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  need_update=1
fi

# Source packages come from the same archives the machine already uses for
# binaries: every deb822 entry gets a deb-src twin. No archive address is
# written here; it is read from the machine's own configuration.
src_list=/etc/apt/sources.list.d/tessavel-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources \
   && ! grep -qs '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/*.list; then
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$f"
    echo
  done >"$src_list"
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    sed -nE 's/^deb[[:space:]]+/deb-src /p' /etc/apt/sources.list \
      >/etc/apt/sources.list.d/tessavel-deb-src.list
  fi
  need_update=1
fi

todo=$(missing)
if [ -n "$todo" ] || [ "$need_update" -eq 1 ]; then
  apt-get update -qq
fi
todo=$(missing)
if [ -n "$todo" ]; then
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $todo
fi
