// Why a registry script was refused, and where.
#pragma once

#include <string>

namespace tessavel::com {

struct ScriptParseError {
  unsigned line = 0;     // 1-based, counted in the script as written, before replacement
  std::wstring message;  // what was expected and what was found instead
};

}  // namespace tessavel::com
