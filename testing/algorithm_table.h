// The eleven algorithms in the order of the digest table, shared by the tests
// and the benchmark: their names as the engine gives them, the length of each
// digest in hexadecimal, and Crypto++'s hash classes to compute them alone.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <cryptopp/cryptlib.h>

namespace tessavel::testing {

const std::vector<std::string>& DigestTableNames();

// Hexadecimal characters of each row's digest, in table order.
const std::vector<std::size_t>& DigestTableLengths();

// A fresh hash object of each algorithm, in table order.
std::vector<std::unique_ptr<CryptoPP::HashTransformation>> TableHashes();

// The eleven digests of `bytes` held in memory, in table order, in uppercase
// hexadecimal as the engine gives them: computed by the library's hash
// classes alone, for contents whose digests no standard publishes.
std::vector<std::wstring> InMemoryDigests(const std::string& bytes);

}  // namespace tessavel::testing
