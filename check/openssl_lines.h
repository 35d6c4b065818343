// The lines of `openssl dgst`: "SHA2-256(name)= HEX" as OpenSSL 3 writes
// them, "SHA256(name)= HEX", "MD5(...)", "RIPEMD160(...)", "WHIRLPOOL(...)"
// as earlier versions and LibreSSL do.
#pragma once

#include <optional>
#include <string_view>

#include "check/reference_reader.h"

namespace tessavel {

// "ALG(name)= HEX": any spelling of one of the eleven (digest_algorithms.h)
// and a digest of its length. The name may itself hold ")= ": the last one
// ends it.
std::optional<ReferenceDigest> ReadOpenSslLine(std::wstring_view line);

}  // namespace tessavel
