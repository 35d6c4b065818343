// CComCoClass<T, &CLSID>: ties a class to its class identifier, to the
// standard class factory and to the instance creator that factory calls.
// The class table entry of a class is made from it:
//
//   ClassEntry<CMyClass>(&RegisterMyClass)
#pragma once

#include <windows.h>
#include <objbase.h>

#include "com/catch_as_hresult.h"
#include "com/class_factory.h"
#include "com/class_table.h"
#include "com/object.h"

namespace tessavel::com {

template <class T, const CLSID* pclsid>
class CComCoClass {
 public:
  static constexpr const CLSID* kClsid = pclsid;

  static const CLSID& GetObjectCLSID() noexcept { return *pclsid; }

  // The class object: the standard class factory.
  static HRESULT CreateClassObject(InstanceCreator createInstance, REFIID riid,
                                   void** ppv) noexcept {
    return CComClassFactory::CreateClassObject(createInstance, riid, ppv);
  }

  // The instance creator. The class is not aggregatable: an outer unknown is
  // refused whatever riid is and no object is made. Otherwise a new
  // CComObject<T> is asked for riid; if it does not answer, it is destroyed
  // at once, which gives its module lock back.
  static HRESULT CreateObjectInstance(IUnknown* outer, REFIID riid, void** ppv) noexcept {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    CComObject<T>* object = nullptr;
    HRESULT hr = CComObject<T>::CreateInstance(&object);
    if (FAILED(hr)) return hr;
    // Held across QueryInterface so that its failure ends in Release, the one
    // way an object is destroyed.
    object->AddRef();
    hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
  }

 protected:
  ~CComCoClass() = default;
};

// The class table entry of T, a class derived from CComCoClass.
template <class T>
constexpr ClassTableEntry ClassEntry(RegistrationFunction updateRegistry) noexcept {
  return {T::kClsid, updateRegistry, &T::CreateClassObject, &T::CreateObjectInstance};
}

}  // namespace tessavel::com
