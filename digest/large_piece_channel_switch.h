// A ChannelSwitch that lends its source one large buffer to read into.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <cryptopp/channels.h>

namespace tessavel {

// A plain ChannelSwitch with several routes offers no put space, so the file
// source falls back to reading 1 KiB at a time and hands each piece to every
// route. Lending it one 64 KiB buffer lets the source read straight into it in
// 64 KiB pieces: fewer reads and fewer calls into each hash, and memory that
// stays the same whatever the size of the file.
class LargePieceChannelSwitch : public CryptoPP::ChannelSwitch {
 public:
  static constexpr std::size_t kPieceSize = 64 * 1024;

  // Every route of this switch reads the piece and keeps none of it, so the
  // same buffer serves every channel and every piece.
  CryptoPP::byte* ChannelCreatePutSpace(const std::string& channel, std::size_t& size) override;

 private:
  // A plain buffer, not a SecByteBlock: that one wipes all 64 KiB when the
  // switch dies, once per file (about 1.5 us, as long as opening an empty
  // file's pipeline), to clear bytes that are no secret: the file's own.
  std::unique_ptr<CryptoPP::byte[]> m_piece{new CryptoPP::byte[kPieceSize]};
};

}  // namespace tessavel
