// The file names sites and tools give their checksum lists, the algorithm
// each implies for lines that carry no algorithm's name, and the file a
// sidecar list ("go1.22.zip.sha256") is the digest of.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tessavel {

struct ChecksumListName {
  // The algorithm (its place in the report's order) the name implies.
  std::optional<std::size_t> algorithm;
  // For a name that is a file's name with an algorithm's extension after
  // it ("go1.22.zip.sha256", "x.iso.md5sum"): that file's name. Empty for
  // any other.
  std::wstring_view sidecarOf;
};

// The name (a full path is taken by its last component), in any case and
// with one final ".txt" left aside, is a list's when it is MD5SUMS ...
// SHA512SUMS, ends in "sums" after an algorithm, "check", "hash", "sha" or
// a separator (so possums.txt is no list), or in "checksum" (checksums.txt,
// name_1.0_SHA256SUMS, Fedora-...-CHECKSUM), is SHASUMS followed by digits
// (SHASUMS256.txt), or ends in .md5, .sha1, .sha224, .sha256, .sha384,
// .sha512, or one of those followed by "sum". Not when the name names an
// algorithm that is none of the eleven (B2SUMS, sha3-256sums): such a file
// is only hashed. Nothing for any name that is no list's.
std::optional<ChecksumListName> ReadChecksumListName(std::wstring_view fileName);

// ReadChecksumListName's algorithm; nothing for a name that implies none.
std::optional<std::size_t> AlgorithmOfListName(std::wstring_view fileName);

}  // namespace tessavel
