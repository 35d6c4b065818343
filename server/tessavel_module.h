// The module of Tessavel.dll: its lock count, its settings and its class
// table of one entry, CCreateHash.
#pragma once

#include "com/dll_module.h"
#include "server/identifiers.h"
#include "shellext/create_hash.h"
#include "tessavel_h.h"

namespace tessavel {

// Runs the class script (resource 102) as the class's registration function.
HRESULT UpdateCreateHashRegistry(bool registering) noexcept;

class CTessavelModule : public com::CAtlDllModuleT<CTessavelModule> {
 public:
  static constexpr const GUID* kLibId = &LIBID_TessavelLib;
  static constexpr const GUID* kAppId = &APPID_Server;
  static inline const com::ClassTableEntry kClassTable[] = {
      com::ClassEntry<CCreateHash>(&UpdateCreateHashRegistry),
  };
};

extern CTessavelModule g_module;

}  // namespace tessavel
