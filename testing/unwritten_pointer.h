// A pointer value no call hands out, stored in an output before a call: an
// output that still holds it afterwards was never written.
#pragma once

#include <cstdint>

namespace tessavel::testing {

inline void* const kUnwritten = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x0BADF00D));

}  // namespace tessavel::testing
