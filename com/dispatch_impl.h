// IDispatchImpl: IDispatch for a dual interface, answered from the
// interface's type information in a registered type library. The type
// information is held once per interface for the whole process.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "com/type_info_holder.h"

namespace tessavel::com {

template <class Interface, const IID* piid, const GUID* plibid, WORD majorVersion = 1,
          WORD minorVersion = 0, class TypeInfoHolder = CComTypeInfoHolder>
class IDispatchImpl : public Interface {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** typeInfo) noexcept override {
    return s_typeInfoHolder.GetTypeInfo(index, lcid, typeInfo);
  }
  // riid is reserved by IDispatch and not examined.
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT nameCount, LCID lcid,
                             DISPID* dispIds) noexcept override {
    return s_typeInfoHolder.GetIDsOfNames(names, nameCount, lcid, dispIds);
  }
  STDMETHODIMP Invoke(DISPID dispId, REFIID, LCID lcid, WORD flags, DISPPARAMS* params,
                      VARIANT* result, EXCEPINFO* exceptionInfo,
                      UINT* argumentError) noexcept override {
    return s_typeInfoHolder.Invoke(static_cast<Interface*>(this), dispId, lcid, flags, params,
                                   result, exceptionInfo, argumentError);
  }

 protected:
  ~IDispatchImpl() = default;

 private:
  static inline TypeInfoHolder s_typeInfoHolder{piid, plibid, majorVersion, minorVersion};
};

}  // namespace tessavel::com
