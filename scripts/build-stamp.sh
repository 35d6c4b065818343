# The stamps of the cached builds (the ARM64 toolchain, the arm64 root,
# Crypto++), sourced by the scripts that make them. A stamp holds the key of
# what its build was made from: the digest of the code that made it and the
# versions of the packages it was made from. A build counts as made only
# while the key it was made from is the key of today's code and packages;
# otherwise it is made again, and the set-up says why.

# build_key CODE_FILE [PACKAGE...]: CODE_FILE's digest, then each package
# with its installed version ("not installed" for one that is not).
build_key() {
  local code=$1 package
  shift
  echo "code $(sha256sum <"$code" | cut -d ' ' -f 1)"
  for package in "$@"; do
    echo "$package $(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || echo "not installed")"
  done
}

# stamp_current STAMP KEY WHAT: true when STAMP holds KEY. An empty stamp
# was written before stamps held their key: the build it marks is taken as
# made from today's key, and the stamp given it, so that builds made then are
# kept; from the next change of code or package on they are made again.
# Otherwise, when there is a stamp, one line says what changed.
stamp_current() {
  local stamp=$1 key=$2 what=$3
  [ -f "$stamp" ] || return 1
  if [ ! -s "$stamp" ]; then
    write_stamp "$stamp" "$key"
    return 0
  fi
  [ "$(cat "$stamp")" != "$key" ] || return 0
  echo "-- $what was made from $(lines_only_in "$stamp" <(printf '%s\n' "$key")); now $(lines_only_in <(printf '%s\n' "$key") "$stamp"): making it again"
  return 1
}
# The lines of file A that file B lacks, joined with ", ".
lines_only_in() { grep -vxF -f "$2" "$1" | paste -sd , | sed 's/,/, /g' || true; }

# write_stamp STAMP KEY: the build is made, from KEY.
write_stamp() { printf '%s\n' "$2" >"$1"; }
