#include "testing/algorithm_table.h"

#include <cryptopp/ripemd.h>
#include <cryptopp/sha.h>
#include <cryptopp/whrlpool.h>
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

namespace tessavel::testing {

const std::vector<std::string>& DigestTableNames() {
  static const std::vector<std::string> names = {
      "MD5",   "RIPEMD-128", "RIPEMD-160", "RIPEMD-256", "RIPEMD-320", "SHA-1",
      "SHA-224", "SHA-256",  "SHA-384",    "SHA-512",    "Whirlpool"};
  return names;
}

const std::vector<std::size_t>& DigestTableLengths() {
  static const std::vector<std::size_t> lengths = {32, 32, 40, 64, 80, 40, 56, 64, 96, 128, 128};
  return lengths;
}

std::vector<std::unique_ptr<CryptoPP::HashTransformation>> TableHashes() {
  std::vector<std::unique_ptr<CryptoPP::HashTransformation>> hashes;
  hashes.push_back(std::make_unique<CryptoPP::Weak1::MD5>());
  hashes.push_back(std::make_unique<CryptoPP::RIPEMD128>());
  hashes.push_back(std::make_unique<CryptoPP::RIPEMD160>());
  hashes.push_back(std::make_unique<CryptoPP::RIPEMD256>());
  hashes.push_back(std::make_unique<CryptoPP::RIPEMD320>());
  hashes.push_back(std::make_unique<CryptoPP::SHA1>());
  hashes.push_back(std::make_unique<CryptoPP::SHA224>());
  hashes.push_back(std::make_unique<CryptoPP::SHA256>());
  hashes.push_back(std::make_unique<CryptoPP::SHA384>());
  hashes.push_back(std::make_unique<CryptoPP::SHA512>());
  hashes.push_back(std::make_unique<CryptoPP::Whirlpool>());
  return hashes;
}

std::vector<std::wstring> InMemoryDigests(const std::string& bytes) {
  std::vector<std::wstring> digests;
  for (const auto& hash : TableHashes()) {
    std::vector<CryptoPP::byte> digest(hash->DigestSize());
    hash->CalculateDigest(digest.data(), reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
    std::wstring hex;
    for (CryptoPP::byte b : digest) {
      hex += L"0123456789ABCDEF"[b >> 4];
      hex += L"0123456789ABCDEF"[b & 0x0F];
    }
    digests.push_back(hex);
  }
  return digests;
}

}  // namespace tessavel::testing
