// What Windows' `certutil -hashfile FILE ALG` prints:
//   SHA256 hash of C:\Users\me\Downloads\name.iso:
//   e3b0c442...
//   CertUtil: -hashfile command completed successfully.
// once for each file it was run on.
#pragma once

#include <string_view>
#include <vector>

#include "check/reference_reader.h"

namespace tessavel {

// Each file's digest, named by the path certutil was given (a full path or
// a bare name), for MD5, SHA1, SHA256, SHA384 and SHA512; the digest in
// either case, with or without a space between its bytes (older Windows
// put one). Blank lines between the blocks are left aside. Nothing unless
// the whole text is such output.
std::vector<ReferenceDigest> ReadCertutilOutput(std::wstring_view text);

}  // namespace tessavel
