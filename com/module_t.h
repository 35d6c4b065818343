// CAtlModuleT<T>: the module's settings, taken from the server's module class
// T at construction:
//
//   static constexpr const GUID* kLibId = &LIBID_...;  // its type library
//   static constexpr const GUID* kAppId = &APPID_...;  // its AppID
#pragma once

#include "com/module.h"

namespace tessavel::com {

template <class T>
class CAtlModuleT : public CAtlModule {
 public:
  CAtlModuleT() noexcept { SetSettings(*T::kLibId, *T::kAppId); }
};

}  // namespace tessavel::com
