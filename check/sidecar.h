// A sidecar: a list file beside its download that holds only the download's
// digest, as Go, Kubernetes and many releases publish "name.zip.sha256".
#pragma once

#include <optional>
#include <string_view>

#include "check/reference_reader.h"

namespace tessavel {

// When `text` is one digest (one_digest.h) and `listName` a file's name with
// an algorithm's extension after it (checksum_list_name.h), the digest of
// that file ("go1.22.zip.sha256" names "go1.22.zip") by the extension's
// algorithm, as a list's one entry; nothing otherwise.
std::optional<ReferenceDigest> ReadSidecar(std::wstring_view text, std::wstring_view listName);

}  // namespace tessavel
