// A module loaded with LoadLibraryExW, freed when the guard goes.
#pragma once

#include <windows.h>

namespace tessavel {

class LoadedLibrary {
 public:
  explicit LoadedLibrary(HMODULE module) : m_module(module) {}
  ~LoadedLibrary() {
    if (m_module != nullptr) FreeLibrary(m_module);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  HMODULE Get() const { return m_module; }

 private:
  HMODULE m_module;
};

}  // namespace tessavel
