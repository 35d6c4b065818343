// The attributes of a loaded type library, handed back to it on every path out.
#pragma once

#include <windows.h>
#include <oaidl.h>

namespace tessavel {

// Holds the TLIBATTR that ITypeLib::GetLibAttr hands out until the guard goes;
// the library must outlive the guard.
class TypeLibAttributes {
 public:
  explicit TypeLibAttributes(ITypeLib* library) noexcept : m_library(library) {}
  ~TypeLibAttributes() {
    if (m_attributes) m_library->ReleaseTLibAttr(m_attributes);
  }
  TypeLibAttributes(const TypeLibAttributes&) = delete;
  TypeLibAttributes& operator=(const TypeLibAttributes&) = delete;

  HRESULT Load() noexcept { return m_library->GetLibAttr(&m_attributes); }
  const TLIBATTR* operator->() const noexcept { return m_attributes; }

 private:
  ITypeLib* m_library;
  TLIBATTR* m_attributes = nullptr;
};

}  // namespace tessavel
