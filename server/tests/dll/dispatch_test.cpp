// IDispatch of the object answers from the type library found through its
// registration: it fails while the library is not registered, leaving the
// shell interfaces alone, and works as soon as it is.
#include <windows.h>
#include <oleauto.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/built_files.h"
#include "testing/com_apartment.h"
#include "testing/drop_list_data_object.h"
#include "testing/loaded_server.h"
#include "testing/unwritten_pointer.h"
#include "testing/temp_folder.h"
#include "tessavel_h.h"
#include "win32/com_ptr.h"
#include "win32/popup_menu.h"

namespace tessavel {
namespace {

using testing::kUnwritten;
using testing::LoadedServer;

#ifdef _WIN64
constexpr SYSKIND kSystemKind = SYS_WIN64;
#else
constexpr SYSKIND kSystemKind = SYS_WIN32;
#endif

HRESULT LoadRegisteredLibrary() {
  ITypeLib* library = nullptr;
  const HRESULT result = LoadRegTypeLib(LIBID_TessavelLib, 1, 0, 0, &library);
  if (library) library->Release();
  return result;
}

// Registers the DLL's type library for the test that asks, and removes the
// registration again on every path out of the test.
class TypeLibraryRegistration {
 public:
  TypeLibraryRegistration() {
    // A run that died halfway may have left it behind.
    UnRegisterTypeLib(LIBID_TessavelLib, 1, 0, 0, kSystemKind);
  }
  ~TypeLibraryRegistration() {
    if (m_registered) UnRegisterTypeLib(LIBID_TessavelLib, 1, 0, 0, kSystemKind);
  }
  TypeLibraryRegistration(const TypeLibraryRegistration&) = delete;
  TypeLibraryRegistration& operator=(const TypeLibraryRegistration&) = delete;

  HRESULT Register() {
    std::wstring path = testing::BuiltServerPath();
    ComPtr<ITypeLib> library;
    HRESULT result = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library);
    if (FAILED(result)) return result;
    result = RegisterTypeLib(library.Get(), path.data(), nullptr);
    if (SUCCEEDED(result)) m_registered = true;
    return result;
  }
  HRESULT Unregister() {
    const HRESULT result = UnRegisterTypeLib(LIBID_TessavelLib, 1, 0, 0, kSystemKind);
    if (SUCCEEDED(result)) m_registered = false;
    return result;
  }

 private:
  bool m_registered = false;
};

struct DispatchCall {
  const char* name;
  HRESULT result;
};

class TessavelDllDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(m_apartment.result()));
    ASSERT_TRUE(m_server.loaded()) << "LoadLibraryW failed with " << m_server.loadError();
    ASSERT_TRUE(FAILED(LoadRegisteredLibrary())) << "the type library is registered already";
  }

  ComPtr<IDispatch> NewObject() {
    ComPtr<IDispatch> dispatch;
    auto factory = m_server.Factory();
    EXPECT_TRUE(factory);
    if (factory) {
      EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(dispatch.GetAddressOf())),
                S_OK);
    }
    return dispatch;
  }

  // The three calls that need the type information, each with the result it gave.
  std::vector<DispatchCall> CallTypeInformation(IDispatch* dispatch) {
    std::vector<DispatchCall> calls;
    ITypeInfo* info = static_cast<ITypeInfo*>(kUnwritten);
    HRESULT result = dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info);
    if (SUCCEEDED(result)) {
      info->Release();
    } else {
      EXPECT_EQ(info, nullptr) << "GetTypeInfo failed without clearing its output";
    }
    calls.push_back({"GetTypeInfo", result});

    wchar_t name[] = L"Anything";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    calls.push_back({"GetIDsOfNames", dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)});

    DISPPARAMS noArguments{};
    VARIANT returned{};
    VariantInit(&returned);
    calls.push_back({"Invoke", dispatch->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &noArguments,
                                                &returned, nullptr, nullptr)});
    VariantClear(&returned);
    return calls;
  }

  testing::ComApartment m_apartment;
  LoadedServer m_server{testing::BuiltServerPath()};
  TypeLibraryRegistration m_registration;
};

TEST_F(TessavelDllDispatchTest, WithoutRegistrationTheTypeInformationFailsAsItsLoadDoes) {
  const HRESULT loadFailure = LoadRegisteredLibrary();
  ASSERT_TRUE(FAILED(loadFailure));
  auto dispatch = NewObject();
  ASSERT_TRUE(dispatch);
  // Tried again each time: a failed load is not remembered.
  for (int time = 1; time <= 2; ++time) {
    for (const auto& call : CallTypeInformation(dispatch.Get())) {
      SCOPED_TRACE(std::string(call.name) + ", time " + std::to_string(time));
      EXPECT_EQ(call.result, loadFailure);
    }
  }

  // The shell interfaces do not need the type information.
  testing::TempFolder folder;
  const std::wstring file = folder.AddFile(L"a.txt");
  testing::DropListDataObject selection({file});
  ComPtr<IShellExtInit> shellExtInit;
  ASSERT_EQ(dispatch.As(&shellExtInit), S_OK);
  EXPECT_EQ(shellExtInit->Initialize(nullptr, &selection, nullptr), S_OK);
  ComPtr<IContextMenu> contextMenu;
  ASSERT_EQ(dispatch.As(&contextMenu), S_OK);
  {
    const PopupMenu menu;
    ASSERT_TRUE(menu);
    EXPECT_EQ(contextMenu->QueryContextMenu(menu.Get(), 0, 1, 100, CMF_NORMAL), MAKE_HRESULT(SEVERITY_SUCCESS, 0, 2));
    EXPECT_EQ(GetMenuItemCount(menu.Get()), 1);
  }
  wchar_t help[64] = {};
  EXPECT_EQ(contextMenu->GetCommandString(1, GCS_HELPTEXTW, nullptr, reinterpret_cast<LPSTR>(help), 64), S_OK);
  EXPECT_STREQ(help, L"File Checksum Extension by Veskaro");
}

TEST_F(TessavelDllDispatchTest, OnceRegisteredTheNextCallsAnswerFromTheTypeInformation) {
  auto dispatch = NewObject();
  ASSERT_TRUE(dispatch);
  ITypeInfo* none = static_cast<ITypeInfo*>(kUnwritten);
  ASSERT_TRUE(FAILED(dispatch->GetTypeInfo(0, 0, &none)));
  EXPECT_EQ(none, nullptr);

  ASSERT_EQ(m_registration.Register(), S_OK);
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0, &info), S_OK);
  ASSERT_TRUE(info);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  EXPECT_TRUE(IsEqualGUID(attributes->guid, IID_ICreateHash));
  info->ReleaseTypeAttr(attributes);

  // One holder for the process: another object hands out the same information.
  auto other = NewObject();
  ComPtr<ITypeInfo> othersInfo;
  ASSERT_EQ(other->GetTypeInfo(0, 0, &othersInfo), S_OK);
  EXPECT_EQ(othersInfo.Get(), info.Get());

  // GetIDsOfNames gives what the type information gives; ICreateHash adds no
  // members, so a name of its own is unknown.
  for (const wchar_t* asked : {L"Anything", L"CreateHash", L"Invoke", L"QueryInterface"}) {
    SCOPED_TRACE(std::string(asked, asked + wcslen(asked)));
    std::wstring name = asked;
    LPOLESTR names[] = {name.data()};
    DISPID expectedId = 0;
    const HRESULT expected = info->GetIDsOfNames(names, 1, &expectedId);
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), expected);
    if (SUCCEEDED(expected)) {
      EXPECT_EQ(id, expectedId);
    }
  }
  {
    wchar_t name[] = L"Anything";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    // riid is not examined.
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_ICreateHash, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
  }

  // Invoke gives what the type information's Invoke gives on this object.
  for (DISPID member : {DISPID(1), DISPID(0), DISPID(DISPID_VALUE), DISPID(0x60000000), DISPID(12345)}) {
    SCOPED_TRACE("member " + std::to_string(member));
    DISPPARAMS noArguments{};
    const HRESULT expected =
        info->Invoke(dispatch.Get(), member, DISPATCH_METHOD, &noArguments, nullptr, nullptr, nullptr);
    EXPECT_EQ(dispatch->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &noArguments, nullptr, nullptr, nullptr),
              expected);
  }
  DISPPARAMS noArguments{};
  EXPECT_EQ(dispatch->Invoke(12345, IID_NULL, 0, DISPATCH_METHOD, &noArguments, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);

  // Once loaded the information stays, registered or not.
  info.Reset();
  othersInfo.Reset();
  ASSERT_EQ(m_registration.Unregister(), S_OK);
  for (const auto& call : CallTypeInformation(dispatch.Get())) {
    SCOPED_TRACE(call.name);
    EXPECT_NE(call.result, LoadRegisteredLibrary()) << "the loaded information was dropped";
  }
  ITypeInfo* still = nullptr;
  EXPECT_EQ(dispatch->GetTypeInfo(0, 0, &still), S_OK);
  if (still) still->Release();

  dispatch.Reset();
  other.Reset();
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace tessavel
