// A module loaded with LoadLibraryExW, freed when the guard goes.
#pragma once

#include <windows.h>

namespace tessavel::com {

class LoadedLibrary {
 public:
  explicit LoadedLibrary(HMODULE module) : module_(module) {}
  ~LoadedLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  HMODULE Get() const { return module_; }

 private:
  HMODULE module_;
};

}  // namespace tessavel::com
