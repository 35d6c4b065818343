// Known answers from the standards of the eleven algorithms: RFC 1321 (MD5),
// FIPS 180 and NIST's examples for it (SHA-1, SHA-2), the RIPEMD authors'
// test vectors (RIPEMD-128/160/256/320) and ISO/IEC 10118-3 (Whirlpool).
// Digests are written as the standards print them, in lowercase.
#pragma once

#include <string>
#include <vector>

#include "testing/algorithm_table.h"

namespace tessavel::testing {

struct PublishedMessage {
  const char* label;
  const char* text;
  std::size_t repetitions = 1;  // the text this many times over

  std::string Bytes() const {
    std::string bytes;
    for (std::size_t i = 0; i < repetitions; ++i) {
      bytes += text;
    }
    return bytes;
  }
};

struct PublishedDigest {
  const char* algorithm;  // the name as the name list holds it
  const char* digest;
};

struct PublishedVector {
  PublishedMessage message;
  std::vector<PublishedDigest> digests;  // the algorithms whose standard lists this message
};

// ASCII `text` (an algorithm's name) as the wide text the engine gives.
inline std::wstring WideAscii(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// `text` in uppercase ASCII: the standards print their digests in lowercase,
// the engine in uppercase.
inline std::wstring UppercaseWide(const std::string& text) {
  std::wstring upper;
  for (char c : text) {
    upper += static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return upper;
}

// `digest` as the summary box shows it: a long digest keeps its first and
// last sixteen digits around "...", one of 35 digits or fewer stays whole.
inline std::wstring Shortened(const std::wstring& digest) {
  if (digest.size() <= 35) return digest;
  return digest.substr(0, 16) + L"..." + digest.substr(digest.size() - 16);
}

inline const std::vector<PublishedVector>& PublishedVectors() {
  static const std::vector<PublishedVector> vectors = {
      {{"the empty message", ""},
       {{"MD5", "d41d8cd98f00b204e9800998ecf8427e"},
        {"RIPEMD-128", "cdf26213a150dc3ecb610f18f6b38b46"},
        {"RIPEMD-160", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
        {"RIPEMD-256", "02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d"},
        {"RIPEMD-320",
         "22d65d5661536cdc75c1fdf5c6de7b41b9f27325ebc61e8557177d705a0ec880151c3a32a00899b8"},
        {"SHA-1", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"SHA-224", "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f"},
        {"SHA-256", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"SHA-384",
         "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da"
         "274edebfe76f65fbd51ad2f14898b95b"},
        {"SHA-512",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
         "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
        {"Whirlpool",
         "19fa61d75522a4669b44e39c1d2e1726c530232130d407f89afee0964997f7a7"
         "3e83be698b288febcf88e3e03c4f0757ea8964e59b63d93708b138cc42a66eb3"}}},
      {{"\"a\"", "a"},
       {{"MD5", "0cc175b9c0f1b6a831c399e269772661"},
        {"RIPEMD-128", "86be7afa339d0fc7cfc785e72f578d33"},
        {"RIPEMD-160", "0bdc9d2d256b3ee9daae347be6f4dc835a467ffe"},
        {"RIPEMD-256", "f9333e45d857f5d90a91bab70a1eba0cfb1be4b0783c9acfcd883a9134692925"},
        {"RIPEMD-320",
         "ce78850638f92658a5a585097579926dda667a5716562cfcf6fbe77f63542f99b04705d6970dff5d"},
        {"Whirlpool",
         "8aca2602792aec6f11a67206531fb7d7f0dff59413145e6973c45001d0087b42"
         "d11bc645413aeff63a42391a39145a591a92200d560195e53b478584fdae231a"}}},
      {{"\"abc\"", "abc"},
       {{"MD5", "900150983cd24fb0d6963f7d28e17f72"},
        {"RIPEMD-128", "c14a12199c66e4ba84636b0f69144c77"},
        {"RIPEMD-160", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
        {"RIPEMD-256", "afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65"},
        {"RIPEMD-320",
         "de4c01b3054f8930a79d09ae738e92301e5a17085beffdc1b8d116713e74f82fa942d64cdbc4682d"},
        {"SHA-1", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"SHA-224", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
        {"SHA-256", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"SHA-384",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
         "8086072ba1e7cc2358baeca134c825a7"},
        {"SHA-512",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {"Whirlpool",
         "4e2448a4c6f486bb16b6562c73b4020bf3043e3a731bce721ae1b303d97e6d4c"
         "7181eebdb6c57e277d0e34957114cbd6c797fc9d95d8b582d225292076d4eef5"}}},
      {{"\"message digest\"", "message digest"},
       {{"MD5", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"RIPEMD-128", "9e327b3d6e523062afc1132d7df9d1b8"},
        {"RIPEMD-160", "5d0689ef49d2fae572b881b123a85ffa21595f36"},
        {"RIPEMD-256", "87e971759a1ce47a514d5c914c392c9018c7c46bc14465554afcdf54a5070c0e"},
        {"RIPEMD-320",
         "3a8e28502ed45d422f68844f9dd316e7b98533fa3f2a91d29f84d425c88d6b4eff727df66a7c0197"},
        {"Whirlpool",
         "378c84a4126e2dc6e56dcc7458377aac838d00032230f53ce1f5700c0ffb4d3b"
         "8421557659ef55c106b4b52ac5a4aaa692ed920052838f3362e86dbd37a8903e"}}},
      {{"the alphabet", "abcdefghijklmnopqrstuvwxyz"},
       {{"MD5", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"RIPEMD-128", "fd2aa607f71dc8f510714922b371834e"},
        {"RIPEMD-160", "f71c27109c692c1b56bbdceb5b9d2865b3708dbc"},
        {"RIPEMD-256", "649d3034751ea216776bf9a18acc81bc7896118a5197968782dd1fd97d8d5133"},
        {"RIPEMD-320",
         "cabdb1810b92470a2093aa6bce05952c28348cf43ff60841975166bb40ed234004b8824463e6b009"},
        {"Whirlpool",
         "f1d754662636ffe92c82ebb9212a484a8d38631ead4238f5442ee13b8054e41b"
         "08bf2a9251c30b6a0b8aae86177ab4a6f68f673e7207865d5d9819a3dba4eb3b"}}},
      {{"the 448-bit message", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"},
       {{"RIPEMD-128", "a1aa0689d0fafa2ddc22e88b49133a06"},
        {"RIPEMD-160", "12a053384a9c0c88e405a06c27dcf49ada62eb2b"},
        {"RIPEMD-256", "3843045583aac6c8c8d9128573e7a9809afb2a0f34ccc36ea9e72f16f6368e3f"},
        {"RIPEMD-320",
         "d034a7950cf722021ba4b84df769a5de2060e259df4c9bb4a4268c0e935bbc7470a969c9d072a1ac"},
        {"SHA-1", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"SHA-224", "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"},
        {"SHA-256", "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"SHA-384",
         "3391fdddfc8dc7393707a65b1b4709397cf8b1d162af05abfe8f450de5f36bc6"
         "b0455a8520bc4e6f5fe95b1fe3c8452b"},
        {"SHA-512",
         "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c335"
         "96fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445"}}},
      {{"the 896-bit message",
        "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmno"
        "ijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu"},
       {{"SHA-1", "a49b2446a02c645bf419f995b67091253a04a259"},
        {"SHA-224", "c97ca9a559850ce97a04a96def6d99a9e0e0e2ab14e6b8df265fc0b3"},
        {"SHA-256", "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {"SHA-384",
         "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712"
         "fcc7c71a557e2db966c3e9fa91746039"},
        {"SHA-512",
         "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
         "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"}}},
      {{"letters and digits", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"},
       {{"MD5", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"RIPEMD-128", "d1e959eb179c911faea4624c60c5c702"},
        {"RIPEMD-160", "b0e20b6e3116640286ed3a87a5713079b21f5189"},
        {"RIPEMD-256", "5740a408ac16b720b84424ae931cbb1fe363d1d0bf4017f1a89f7ea6de77a0b8"},
        {"RIPEMD-320",
         "ed544940c86d67f250d232c30b7b3e5770e0c60c8cb9a4cafe3b11388af9920e1b99230b843c86a4"},
        {"Whirlpool",
         "dc37e008cf9ee69bf11f00ed9aba26901dd7c28cdec066cc6af42e40f82f3a1e"
         "08eba26629129d8fb7cb57211b9281a65517cc879d7b962142c65f5a7af01467"}}},
      {{"eight times \"1234567890\"",
        "1234567890123456789012345678901234567890"
        "1234567890123456789012345678901234567890"},
       {{"MD5", "57edf4a22be3c955ac49da2e2107b67a"},
        {"RIPEMD-128", "3f45ef194732c2dbb2c4a2c769795fa3"},
        {"RIPEMD-160", "9b752e45573d4b39f4dbd3323cab82bf63326bfb"},
        {"RIPEMD-256", "06fdcc7a409548aaf91368c06a6275b553e3f099bf0ea4edfd6778df89a890dd"},
        {"RIPEMD-320",
         "557888af5f6d8ed62ab66945c6d2a0a47ecd5341e915eb8fea1d0524955f825dc717e4a008ab2d42"},
        {"Whirlpool",
         "466ef18babb0154d25b9d38a6414f5c08784372bccb204d6549c4afadb601429"
         "4d5bd8df2a6c44e538cd047b2681a51a2c60481e88c5a20b2c2a80cf3a9a083b"}}},
      {{"\"abcdbcdecdefdefgefghfghighijhijk\"", "abcdbcdecdefdefgefghfghighijhijk"},
       {{"Whirlpool",
         "2a987ea40f917061f5d6f0a0e4644f488a7a5a52deee656207c562f988e95c69"
         "16bdc8031bc5be1b7b947639fe050b56939baaa0adff9ae6745b7b181c3be3fd"}}},
      {{"one million \"a\"", "a", 1000000},
       {{"RIPEMD-128", "4a7f5723f954eba1216c9d8f6320431f"},
        {"RIPEMD-160", "52783243c1697bdbe16d37f97f68f08325dc1528"},
        {"RIPEMD-256", "ac953744e10e31514c150d4d8d7b677342e33399788296e43ae4850ce4f97978"},
        {"RIPEMD-320",
         "bdee37f4371e20646b8b0d862dda16292ae36f40965e8c8509e63d1dbddecc503e2b63eb9245bb66"},
        {"SHA-1", "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"SHA-224", "20794655980c91d8bbb4c1ea97618a4bf03f42581948b2ee4ee7ad67"},
        {"SHA-256", "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"SHA-384",
         "9d0e1809716474cb086e834e310a4a1ced149e9c00f248527972cec5704c2a5b"
         "07b8b3dc38ecc4ebae97ddd87f3d8985"},
        {"SHA-512",
         "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
         "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
        {"Whirlpool",
         "0c99005beb57eff50a7cf005560ddf5d29057fd86b20bfd62deca0f1ccea4af5"
         "1fc15490eddc47af32bb2b66c34ff9ad8c6008ad677f77126953b226e4ed8b01"}}},
  };
  return vectors;
}

// The digests published for `message`, in the order of the digest table;
// none when no standard lists the message.
inline const std::vector<PublishedDigest>& PublishedDigestsOf(const std::string& message) {
  for (const auto& vector : PublishedVectors()) {
    if (vector.message.Bytes() == message) return vector.digests;
  }
  static const std::vector<PublishedDigest> none;
  return none;
}

}  // namespace tessavel::testing
