// The standard class factory: IClassFactory over an instance creator. It is
// reached from any thread of the process (COM hands the class object to
// whoever asks), so it counts its references with interlocked operations and
// owns a real critical section. The class table keeps it wrapped in
// CComObjectCached, so that only references beyond the table's lock the module.
#pragma once

#include <windows.h>
#include <objbase.h>

#include "com/class_table.h"
#include "com/interface_map.h"
#include "com/object_root.h"

namespace tessavel::com {

class CComClassFactory : public IClassFactory, public CComObjectRootEx<CComMultiThreadModel> {
 public:
  static constexpr InterfaceMapEntry<CComClassFactory> kInterfaceMap[] = {
      InterfaceEntry<CComClassFactory, IClassFactory>(IID_IClassFactory),
  };

  // The class-object creator of the class table: a new cached factory that
  // creates instances with createInstance, asked for riid. The first
  // reference, the table's, leaves the module lock count alone.
  static HRESULT CreateClassObject(InstanceCreator createInstance, REFIID riid,
                                   void** ppv) noexcept;

  void SetInstanceCreator(InstanceCreator createInstance) noexcept {
    m_createInstance = createInstance;
  }

  // CLASS_E_NOAGGREGATION for an outer unknown whatever riid is: the instance
  // creators of this server refuse aggregation for IID_IUnknown too.
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppvObject) noexcept override;
  // Keeps the DLL loaded between calls without holding an object.
  STDMETHODIMP LockServer(BOOL lock) noexcept override;

 protected:
  ~CComClassFactory() = default;

 private:
  InstanceCreator m_createInstance = nullptr;
};

}  // namespace tessavel::com
