#!/usr/bin/env bash
# Runs the demo unattended on its sample files and checks what it printed:
# the menu item, the help text, the summary's header and the clipboard text,
# whose digests must be the published test vectors of each algorithm's
# standard for the empty message and for "abc", and, for the 64 MiB file, what
# coreutils computes independently.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
export DEMO_DIR=${DEMO_DIR:-$top/build/win-x86/demo-check}
output=$DEMO_DIR/demo-output.txt
mkdir -p "$DEMO_DIR"
"$top/scripts/demo.sh" --no-build >"$output" 2>&1 || { cat "$output"; echo "the demo failed"; exit 1; }

failures=0
expect_line() {
  if ! grep -qxF -- "$1" "$output"; then
    echo "missing line: $1"
    failures=$((failures + 1))
  fi
}

expect_line "Menu item: Create Checksums"
expect_line "  help text: File Checksum Extension by Veskaro"
expect_line "InvokeCommand: 0x00000000"
expect_line 'Message box "File Checksum Results" (information icon)'
expect_line "The following was placed on the Windows Clipboard:"

# The clipboard block, as the command placed it.
clipboard=$(sed -n '/^Clipboard (Unicode text):$/,/^-----END-----$/p' "$output" | sed '1,2d;$d')

big=$DEMO_DIR/samples/64MiB.bin
upper() { tr 'a-f' 'A-F'; }
sum_of() { "$1" "$big" | cut -d' ' -f1 | upper; }

expected=$(cat <<VECTORS
64MiB.bin
MD5: $(sum_of md5sum)
RIPEMD-128: *
RIPEMD-160: *
RIPEMD-256: *
RIPEMD-320: *
SHA-1: $(sum_of sha1sum)
SHA-224: $(sum_of sha224sum)
SHA-256: $(sum_of sha256sum)
SHA-384: $(sum_of sha384sum)
SHA-512: $(sum_of sha512sum)
Whirlpool: *

abc.txt
MD5: 900150983CD24FB0D6963F7D28E17F72
RIPEMD-128: C14A12199C66E4BA84636B0F69144C77
RIPEMD-160: 8EB208F7E05D987A9B044A8E98C6B087F15A0BFC
RIPEMD-256: AFBD6E228B9D8CBBCEF5CA2D03E6DBA10AC0BC7DCBE4680E1E42D2E975459B65
RIPEMD-320: DE4C01B3054F8930A79D09AE738E92301E5A17085BEFFDC1B8D116713E74F82FA942D64CDBC4682D
SHA-1: A9993E364706816ABA3E25717850C26C9CD0D89D
SHA-224: 23097D223405D8228642A477BDA255B32AADBCE4BDA0B3F7E36C9DA7
SHA-256: BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD
SHA-384: CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED8086072BA1E7CC2358BAECA134C825A7
SHA-512: DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F
Whirlpool: 4E2448A4C6F486BB16B6562C73B4020BF3043E3A731BCE721AE1B303D97E6D4C7181EEBDB6C57E277D0E34957114CBD6C797FC9D95D8B582D225292076D4EEF5

empty.txt
MD5: D41D8CD98F00B204E9800998ECF8427E
RIPEMD-128: CDF26213A150DC3ECB610F18F6B38B46
RIPEMD-160: 9C1185A5C5E9FC54612808977EE8F548B2258D31
RIPEMD-256: 02BA4C4E5F8ECD1877FC52D64D30E37A2D9774FB1E5D026380AE0168E3C5522D
RIPEMD-320: 22D65D5661536CDC75C1FDF5C6DE7B41B9F27325EBC61E8557177D705A0EC880151C3A32A00899B8
SHA-1: DA39A3EE5E6B4B0D3255BFEF95601890AFD80709
SHA-224: D14A028C2A3A2BC9476102BB288234C415A2B01F828EA62AC5B3E42F
SHA-256: E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855
SHA-384: 38B060A751AC96384CD9327EB1B1E36A21FDB71114BE07434C0CC7BF63F6E1DA274EDEBFE76F65FBD51AD2F14898B95B
SHA-512: CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE47D0D13C5D85F2B0FF8318D2877EEC2F63B931BD47417A81A538327AF927DA3E
Whirlpool: 19FA61D75522A4669B44E39C1D2E1726C530232130D407F89AFEE0964997F7A73E83BE698B288FEBCF88E3E03C4F0757EA8964E59B63D93708B138CC42A66EB3
VECTORS
)

# Line by line; "*" stands for a digest that no independent tool here
# computes (RIPEMD and Whirlpool of the 64 MiB file): only its length is checked.
mapfile -t got <<<"$clipboard"
mapfile -t want <<<"$expected"
if [ "${#got[@]}" -ne "${#want[@]}" ]; then
  echo "the clipboard text has ${#got[@]} lines, expected ${#want[@]}"
  failures=$((failures + 1))
fi
declare -A lengths=([RIPEMD-128]=32 [RIPEMD-160]=40 [RIPEMD-256]=64 [RIPEMD-320]=80 [Whirlpool]=128)
for i in "${!want[@]}"; do
  line=${got[$i]:-}
  line=${line%$'\r'}
  if [[ "${want[$i]}" == *": *" ]]; then
    name=${want[$i]%%: *}
    digest=${line#"$name: "}
    if [[ "$line" != "$name: "* ]] || ! [[ "$digest" =~ ^[0-9A-F]+$ ]] || [ "${#digest}" -ne "${lengths[$name]}" ]; then
      echo "line $((i + 1)): '$line' is not a $name digest"
      failures=$((failures + 1))
    fi
  elif [ "$line" != "${want[$i]}" ]; then
    echo "line $((i + 1)): '$line', expected '${want[$i]}'"
    failures=$((failures + 1))
  fi
done

if [ ! -s "$DEMO_DIR/message-box.png" ]; then
  echo "no screenshot of the message box"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "--- demo output ---"
  cat "$output"
  exit 1
fi
# A passed check's prefix goes: it takes over 1 GB, and the demo makes a
# fresh one when there is none.
rm -rf "$DEMO_DIR/wine"
echo "demo: menu item, help text, summary header and all $(( ${#want[@]} )) clipboard lines as expected"
