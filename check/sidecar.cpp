/*
 * Joins the two halves of a sidecar: the digest from the text, and the file and algorithm from the
 * list's name.
 */
#include "check/sidecar.h"

#include <string>

#include "check/checksum_list_name.h"
#include "check/one_digest.h"

namespace tessavel {

std::optional<ReferenceDigest> ReadSidecar(std::wstring_view text, std::wstring_view listName) {
  const std::optional<ChecksumListName> name = ReadChecksumListName(listName);
  if (!name || name->sidecarOf.empty() || !name->algorithm) return std::nullopt;
  std::optional<ReferenceDigest> digest = ReadOneDigest(text);
  if (!digest) return std::nullopt;
  // 64 bare digits leave RIPEMD-256 and SHA-256, of which ".sha256" keeps SHA-256; a text tagged
  // "MD5:" leaves nothing there.
  digest->algorithms &= AlgorithmBit(*name->algorithm);
  if (digest->algorithms == 0) return std::nullopt;
  digest->path = std::wstring(name->sidecarOf);
  return digest;
}

}  // namespace tessavel
