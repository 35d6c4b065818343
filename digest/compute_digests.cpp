#include "digest/compute_digests.h"

#include <cstdint>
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

// The caller of the overload without progress: it never stops a read.
class ReadToTheEnd final : public ReadProgress {
 public:
  bool ContinueReading(std::uint64_t /*bytesRead*/) noexcept override { return true; }
};

// Reads the file from start to end through `routes`, which passes to the file
// source and dies with it, one piece of the switch's size at a time, asking
// `progress` after each. Computed only when every byte was read: an unopened
// stream would otherwise hash as an empty file, and a read that failed
// part-way as a shorter one.
DigestOutcome PumpWholeFile(const std::wstring& path, std::unique_ptr<CryptoPP::ChannelSwitch> routes,
                            ReadProgress& progress) {
  DiskFileStream file;
  if (!OpenForBinaryReading(path, file)) {
    return DigestOutcome::kUnreadable;
  }
  CryptoPP::FileSource source(file, /*pumpAll=*/false, routes.release());
  std::uint64_t bytesRead = 0;
  // A piece that brings nothing is the end of the file, or a failed read,
  // which the stream's state tells apart below.
  while (const CryptoPP::lword piece = source.Pump(LargePieceChannelSwitch::kPieceSize)) {
    bytesRead += piece;
    if (!progress.ContinueReading(bytesRead)) {
      return DigestOutcome::kStopped;
    }
  }
  // Nothing is left to read: this signals the end of the message, whereupon
  // every filter finishes its digest.
  source.PumpAll();
  return file.eof() && !file.bad() ? DigestOutcome::kComputed : DigestOutcome::kUnreadable;
}

}  // namespace

bool ComputeDigests(const std::wstring& path,
                    std::vector<std::wstring>& names,
                    std::vector<std::wstring>& digests) {
  ReadToTheEnd toTheEnd;
  return ComputeDigests(path, names, digests, toTheEnd) == DigestOutcome::kComputed;
}

DigestOutcome ComputeDigests(const std::wstring& path,
                             std::vector<std::wstring>& names,
                             std::vector<std::wstring>& digests,
                             ReadProgress& progress) {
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
    const DigestOutcome read = PumpWholeFile(path, std::move(routes), progress);
    if (read != DigestOutcome::kComputed) {
      return read;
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
    return DigestOutcome::kComputed;
  } catch (...) {
    // Whatever went wrong (the library's own exceptions when opening or
    // reading fails, memory running out, anything else) ends alike: a file
    // not read, with the caller's lists untouched; the cause is not passed on.
    return DigestOutcome::kUnreadable;
  }
}

}  // namespace tessavel
