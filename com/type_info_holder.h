// CComTypeInfoHolder: the type information behind one dual interface's
// IDispatch, shared by every object of the process. It is loaded on first
// use through the type library's registration (by identifier and version, not
// by file path), so it is only available while the library is registered;
// once loaded it stays until the module's clean-up releases it.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <atomic>

namespace tessavel::com {

class CComTypeInfoHolder {
 public:
  constexpr CComTypeInfoHolder(const IID* iid, const GUID* libId, WORD majorVersion,
                               WORD minorVersion) noexcept
      : m_iid(iid), m_libId(libId), m_majorVersion(majorVersion), m_minorVersion(minorVersion) {}
  CComTypeInfoHolder(const CComTypeInfoHolder&) = delete;
  CComTypeInfoHolder& operator=(const CComTypeInfoHolder&) = delete;

  // The interface's type information with a reference for the caller. Only
  // index 0 exists: any other is DISP_E_BADINDEX, decided before the output
  // pointer is looked at. E_POINTER for a null output; otherwise the load's
  // failure with a null output, or S_OK.
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** typeInfo) noexcept;

  // Forwarded to the type information, loaded first if needed.
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT nameCount, LCID lcid, DISPID* dispIds) noexcept;
  // Forwarded to the type information with instance, the object's pointer of
  // the described interface. lcid serves only the loading.
  HRESULT Invoke(IDispatch* instance, DISPID dispId, LCID lcid, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exceptionInfo, UINT* argumentError) noexcept;

 private:
  // Loads the type information unless it is there, under the module's
  // critical section: concurrent first calls load it once. A failed load is
  // tried again by the next call.
  HRESULT EnsureTypeInfo(LCID lcid) noexcept;
  // The module's clean-up function for this holder.
  static void ReleaseTypeInfo(void* holder) noexcept;

  const IID* m_iid;
  const GUID* m_libId;
  WORD m_majorVersion;
  WORD m_minorVersion;
  std::atomic<ITypeInfo*> m_typeInfo{nullptr};
};

}  // namespace tessavel::com
