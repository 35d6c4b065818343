#include "digest/large_piece_channel_switch.h"

namespace tessavel {

CryptoPP::byte* LargePieceChannelSwitch::ChannelCreatePutSpace(const std::string& /*channel*/,
                                                               std::size_t& size) {
  size = kPieceSize;
  return m_piece.get();
}

}  // namespace tessavel
