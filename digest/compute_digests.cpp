#include "digest/compute_digests.h"

#include <memory>
#include <utility>

#include <cryptopp/cryptlib.h>
#include <cryptopp/files.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/sha.h>
#include <cryptopp/whrlpool.h>
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

#include "digest/file_opening.h"
#include "digest/large_piece_channel_switch.h"

namespace tessavel {
namespace {

// The digest table: one hash object per row, in the order of both lists.
struct DigestHashes {
  CryptoPP::Weak1::MD5 md5;
  CryptoPP::RIPEMD128 ripemd128;
  CryptoPP::RIPEMD160 ripemd160;
  CryptoPP::RIPEMD256 ripemd256;
  CryptoPP::RIPEMD320 ripemd320;
  CryptoPP::SHA1 sha1;
  CryptoPP::SHA224 sha224;
  CryptoPP::SHA256 sha256;
  CryptoPP::SHA384 sha384;
  CryptoPP::SHA512 sha512;
  CryptoPP::Whirlpool whirlpool;
};

// Reads the file from start to end through `routes`, which passes to the file
// source and dies with it. True only when every byte was read: an unopened
// stream would otherwise hash as an empty file, and a read that failed
// part-way as a shorter one.
bool PumpWholeFile(const std::wstring& path, std::unique_ptr<CryptoPP::ChannelSwitch> routes) {
  DiskFileStream file;
  if (!OpenForBinaryReading(path, file)) {
    return false;
  }
  CryptoPP::FileSource source(file, /*pumpAll=*/true, routes.release());
  return file.eof() && !file.bad();
}

}  // namespace

bool ComputeDigests(const std::wstring& path,
                    std::vector<std::wstring>& names,
                    std::vector<std::wstring>& digests) {
  try {
    DigestHashes hashes;
    // Library defaults: no attachment of their own, so each filter keeps its
    // finished digest in its own output queue; content not passed on.
    CryptoPP::HashFilter filters[] = {
        CryptoPP::HashFilter(hashes.md5),       CryptoPP::HashFilter(hashes.ripemd128),
        CryptoPP::HashFilter(hashes.ripemd160), CryptoPP::HashFilter(hashes.ripemd256),
        CryptoPP::HashFilter(hashes.ripemd320), CryptoPP::HashFilter(hashes.sha1),
        CryptoPP::HashFilter(hashes.sha224),    CryptoPP::HashFilter(hashes.sha256),
        CryptoPP::HashFilter(hashes.sha384),    CryptoPP::HashFilter(hashes.sha512),
        CryptoPP::HashFilter(hashes.whirlpool),
    };

    // The switch refers to the filters and leaves them with this call.
    auto routes = std::make_unique<LargePieceChannelSwitch>();
    for (CryptoPP::HashFilter& filter : filters) {
      routes->AddDefaultRoute(filter);
    }
    if (!PumpWholeFile(path, std::move(routes))) {
      return false;
    }

    // The new lists are built aside and moved in at the end, so that running
    // out of memory here too leaves the caller's lists as they were.
    std::vector<std::wstring> newNames;
    std::vector<std::wstring> newDigests;
    std::string hex;
    CryptoPP::HexEncoder encoder(new CryptoPP::StringSink(hex), /*uppercase=*/true,
                                 /*groupSize=*/0);
    for (CryptoPP::HashFilter& filter : filters) {
      filter.TransferTo(encoder);
      newNames.push_back(WidenString(filter.AlgorithmName()));
      newDigests.push_back(WidenString(hex));
      hex.clear();
    }
    names = std::move(newNames);
    digests = std::move(newDigests);
    return true;
  } catch (...) {
    // Whatever went wrong (the library's own exceptions when opening or
    // reading fails, memory running out, anything else) ends alike: false,
    // with the caller's lists untouched; the cause is not passed on.
    return false;
  }
}

}  // namespace tessavel
