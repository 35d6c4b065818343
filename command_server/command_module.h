// The module of TessavelCommand.dll: its lock count and its class table of
// one entry, CExplorerCommand. The package that declares the class registers
// it, so the entry has no registration function; the DLL has no type library
// and no AppID either.
#pragma once

#include "com/dll_module.h"
#include "shellext/explorer_command.h"

namespace tessavel {

class CCommandModule : public com::CAtlDllModuleT<CCommandModule> {
 public:
  static constexpr const GUID* kLibId = &GUID_NULL;
  static constexpr const GUID* kAppId = &GUID_NULL;
  static inline const com::ClassTableEntry kClassTable[] = {
      com::ClassEntry<CExplorerCommand>(nullptr),
  };
};

extern CCommandModule g_module;

}  // namespace tessavel
