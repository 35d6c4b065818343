#include "com/type_info_holder.h"

#include "com/critical_section.h"
#include "com/module.h"
#include "win32/com_ptr.h"

namespace tessavel::com {

HRESULT CComTypeInfoHolder::GetTypeInfo(UINT index, LCID lcid, ITypeInfo** typeInfo) noexcept {
  if (index != 0) {
    if (typeInfo != nullptr) *typeInfo = nullptr;
    return DISP_E_BADINDEX;
  }
  if (typeInfo == nullptr) return E_POINTER;
  *typeInfo = nullptr;
  HRESULT hr = EnsureTypeInfo(lcid);
  if (FAILED(hr)) return hr;
  ITypeInfo* loaded = m_typeInfo.load(std::memory_order_acquire);
  loaded->AddRef();
  *typeInfo = loaded;
  return S_OK;
}

HRESULT CComTypeInfoHolder::GetIDsOfNames(LPOLESTR* names, UINT nameCount, LCID lcid,
                                          DISPID* dispIds) noexcept {
  HRESULT hr = EnsureTypeInfo(lcid);
  if (FAILED(hr)) return hr;
  return m_typeInfo.load(std::memory_order_acquire)->GetIDsOfNames(names, nameCount, dispIds);
}

HRESULT CComTypeInfoHolder::Invoke(IDispatch* instance, DISPID dispId, LCID lcid, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exceptionInfo,
                                   UINT* argumentError) noexcept {
  HRESULT hr = EnsureTypeInfo(lcid);
  if (FAILED(hr)) return hr;
  return m_typeInfo.load(std::memory_order_acquire)
      ->Invoke(instance, dispId, flags, params, result, exceptionInfo, argumentError);
}

HRESULT CComTypeInfoHolder::EnsureTypeInfo(LCID lcid) noexcept {
  if (m_typeInfo.load(std::memory_order_acquire) != nullptr) return S_OK;

  CAtlModule* module = CAtlModule::Current();
  if (module == nullptr) return E_UNEXPECTED;
  CriticalSectionLock lock(module->ModuleCriticalSection());
  HRESULT hr = lock.Enter();
  if (FAILED(hr)) return hr;
  // Another thread may have loaded it while this one waited.
  if (m_typeInfo.load(std::memory_order_relaxed) != nullptr) return S_OK;

  ComPtr<ITypeLib> library;
  hr = LoadRegTypeLib(*m_libId, m_majorVersion, m_minorVersion, lcid, &library);
  if (FAILED(hr)) return hr;
  ComPtr<ITypeInfo> typeInfo;
  hr = library->GetTypeInfoOfGuid(*m_iid, &typeInfo);
  if (FAILED(hr)) return hr;
  // Registered before the type information is kept: a holder whose clean-up
  // could not be registered would hold its reference past unload.
  hr = module->AddTermFunc(&ReleaseTypeInfo, this);
  if (FAILED(hr)) return hr;
  m_typeInfo.store(typeInfo.Detach(), std::memory_order_release);
  return S_OK;
}

void CComTypeInfoHolder::ReleaseTypeInfo(void* holder) noexcept {
  auto* self = static_cast<CComTypeInfoHolder*>(holder);
  if (ITypeInfo* typeInfo = self->m_typeInfo.exchange(nullptr)) typeInfo->Release();
}

}  // namespace tessavel::com
