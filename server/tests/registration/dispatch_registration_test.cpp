// IDispatch answers from the type library that registration made known, and
// only then; the shell interfaces do not depend on it.
#include <windows.h>
#include <oleauto.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include "server/tests/registration/server_fixture.h"
#include "testing/com_apartment.h"
#include "testing/loaded_server.h"
#include "tessavel_h.h"
#include "win32/com_ptr.h"

namespace tessavel::testing {
namespace {

class DispatchRegistration : public ServerCopyTest {
 protected:
  // Declared after the scratch folder: COM lets the DLL go before the folder
  // holding it is removed.
  ComApartment m_apartment;
};

TEST_F(DispatchRegistration, TheRegisteredClassAnswersIDispatchFromTheTypeLibrary) {
  ASSERT_TRUE(SUCCEEDED(m_apartment.result()));
  ASSERT_NO_FATAL_FAILURE(Register(m_dll));

  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(CoCreateInstance(CLSID_CreateHash, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &dispatch), S_OK);
  UINT count = 0;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ComPtr<ITypeInfo> typeInfo;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0, &typeInfo), S_OK);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(typeInfo->GetTypeAttr(&attributes), S_OK);
  EXPECT_TRUE(IsEqualGUID(attributes->guid, IID_ICreateHash));
  typeInfo->ReleaseTypeAttr(attributes);

  // The module script's class names the DLL too, but no class answers for it.
  GUID moduleScript{};
  ASSERT_EQ(CLSIDFromString(kClsidModuleScript, &moduleScript), S_OK);
  ComPtr<IUnknown> none;
  EXPECT_TRUE(FAILED(CoCreateInstance(moduleScript, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &none)));
  EXPECT_EQ(none.Get(), nullptr);
}

TEST_F(DispatchRegistration, AfterUnregistrationOnlyTheShellInterfacesWork) {
  ASSERT_TRUE(SUCCEEDED(m_apartment.result()));
  ASSERT_NO_FATAL_FAILURE(Register(m_dll));
  ASSERT_NO_FATAL_FAILURE(Unregister(m_dll));

  ComPtr<IUnknown> viaCom;
  EXPECT_EQ(CoCreateInstance(CLSID_CreateHash, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &viaCom),
            REGDB_E_CLASSNOTREG);

  // Loaded directly, as the shell would once it has the path.
  LoadedServer server(m_dll);
  ASSERT_TRUE(server.loaded());
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(server.DllGetClassObject(CLSID_CreateHash, IID_IClassFactory, &factory), S_OK);
  ComPtr<IShellExtInit> init;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IShellExtInit, &init), S_OK);
  ComPtr<IContextMenu> menu;
  EXPECT_EQ(init->QueryInterface(IID_IContextMenu, &menu), S_OK);
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(init->QueryInterface(IID_IDispatch, &dispatch), S_OK);

  ITypeInfo* typeInfo = reinterpret_cast<ITypeInfo*>(1);
  const HRESULT hr = dispatch->GetTypeInfo(0, 0, &typeInfo);
  EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
  EXPECT_EQ(typeInfo, nullptr);
  if (SUCCEEDED(hr) && typeInfo) typeInfo->Release();
}

}  // namespace
}  // namespace tessavel::testing
