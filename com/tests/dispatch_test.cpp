// IDispatch from the type information of a registered type library: the
// answers that need no type information, the dependence on the library's
// registration, the process-wide cache and its clean-up, and GetIDsOfNames
// and Invoke forwarded to the type information.
#include <windows.h>
#include <oaidl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "com/tests/module_fixture.h"
#include "com/tests/test_type_library.h"
#include "testing/failing_allocator.h"

namespace tessavel::com::test {
namespace {

using testing::AllocationFailure;

class DispatchTest : public ModuleTest {
 protected:
  static ComPtr<IDispatch> NewShellObject() {
    ComPtr<IDispatch> object;
    EXPECT_EQ(CTestShellObject::CreateObjectInstance(nullptr, IID_IDispatch, &object),
              S_OK);
    return object;
  }
  static ComPtr<IDispatch> NewCounter() {
    ComPtr<IDispatch> object;
    EXPECT_EQ(CTestCounter::CreateObjectInstance(nullptr, IID_IDispatch, &object), S_OK);
    return object;
  }

  // GetTypeInfo(0) and the identifier of the interface it describes.
  static HRESULT DescribedInterface(IDispatch* object, LCID lcid, GUID& iid) {
    ComPtr<ITypeInfo> typeInfo;
    HRESULT hr = object->GetTypeInfo(0, lcid, &typeInfo);
    if (FAILED(hr)) return hr;
    TYPEATTR* attributes = nullptr;
    hr = typeInfo->GetTypeAttr(&attributes);
    if (FAILED(hr)) return hr;
    iid = attributes->guid;
    typeInfo->ReleaseTypeAttr(attributes);
    return S_OK;
  }
};

TEST_F(DispatchTest, GetTypeInfoCountIsOne) {
  ComPtr<IDispatch> object = NewShellObject();
  UINT count = 7;
  EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(object->GetTypeInfoCount(nullptr), E_POINTER);
}

TEST_F(DispatchTest, GetTypeInfoTestsTheIndexBeforeTheOutput) {
  // None of these needs the type library: each is decided before loading.
  ComPtr<IDispatch> object = NewShellObject();
  const struct {
    const char* name;
    UINT index;
    bool withOutput;
    HRESULT expected;
  } rows[] = {
      {"index 1, output", 1, true, DISP_E_BADINDEX},
      {"index 1, no output", 1, false, DISP_E_BADINDEX},
      {"last index, no output", 0xFFFFFFFFu, false, DISP_E_BADINDEX},
      {"index 0, no output", 0, false, E_POINTER},
  };
  for (const auto& row : rows) {
    void* out = kUnwritten;
    EXPECT_EQ(object->GetTypeInfo(row.index, LOCALE_USER_DEFAULT,
                                  row.withOutput ? reinterpret_cast<ITypeInfo**>(&out) : nullptr),
              row.expected)
        << row.name;
    if (row.withOutput) {
      EXPECT_EQ(out, nullptr) << row.name;
    }
  }
}

TEST_F(DispatchTest, TypeInformationFollowsTheLibrarysRegistrationAndStaysOnceLoaded) {
  TypeLibraryRegistrationLock lock;
  ASSERT_TRUE(lock.Held());
  ASSERT_EQ(UnregisterTestTypeLibrary(), S_OK);

  // Not registered: every call that needs type information passes on the
  // failure of loading it; the shell interfaces do not care.
  HRESULT notRegistered = LoadRegisteredTestTypeLibrary(LOCALE_USER_DEFAULT);
  ASSERT_TRUE(FAILED(notRegistered));
  ComPtr<IDispatch> object = NewShellObject();
  ITypeInfo* typeInfo = static_cast<ITypeInfo*>(kUnwritten);
  EXPECT_EQ(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &typeInfo), notRegistered);
  EXPECT_EQ(typeInfo, nullptr);
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"Count")};
  DISPID dispId = 0;
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispId),
            notRegistered);
  DISPPARAMS noArguments = {};
  EXPECT_EQ(object->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &noArguments,
                           nullptr, nullptr, nullptr),
            notRegistered);
  EXPECT_EQ(Query<IShellExtInit>(object.Get(), IID_IShellExtInit)->Initialize(nullptr, nullptr,
                                                                              nullptr),
            S_OK);

  // Registered: the next call loads it.
  ASSERT_EQ(RegisterTestTypeLibrary(), S_OK);
  GUID described = GUID_NULL;
  EXPECT_EQ(DescribedInterface(object.Get(), LOCALE_USER_DEFAULT, described), S_OK);
  EXPECT_TRUE(InlineIsEqualGUID(described, IID_ITestEmpty));

  // Unregistered again: what was loaded is kept for the whole process, for
  // objects made later too.
  ASSERT_EQ(UnregisterTestTypeLibrary(), S_OK);
  ASSERT_TRUE(FAILED(LoadRegisteredTestTypeLibrary(LOCALE_USER_DEFAULT)));
  ComPtr<IDispatch> later = NewShellObject();
  EXPECT_EQ(DescribedInterface(later.Get(), LOCALE_USER_DEFAULT, described), S_OK);

  // The clean-up of unload releases it; loading is tried afresh, and fails.
  g_testModule.Term();
  typeInfo = static_cast<ITypeInfo*>(kUnwritten);
  EXPECT_EQ(later->GetTypeInfo(0, LOCALE_USER_DEFAULT, &typeInfo), notRegistered);
  EXPECT_EQ(typeInfo, nullptr);
}

TEST_F(DispatchTest, TheHolderKeepsOneReferenceAndTheCleanUpGivesItBack) {
  ScopedTestTypeLibrary library;
  ASSERT_TRUE(library.Ready()) << std::hex << library.RegistrationResult();

  // The type information straight from the library, before the holder loads
  // the same object: its references without the holder's.
  ComPtr<ITypeLib> typeLibrary;
  ASSERT_EQ(LoadRegTypeLib(LIBID_TessavelComTestLib, 1, 0, LOCALE_USER_DEFAULT, &typeLibrary),
            S_OK);
  ComPtr<ITypeInfo> ours;
  ASSERT_EQ(typeLibrary->GetTypeInfoOfGuid(IID_ITestEmpty, &ours), S_OK);
  typeLibrary.Reset();
  ULONG withoutHolder = CountReferences(ours.Get());

  ComPtr<IDispatch> object = NewShellObject();
  for (int call = 0; call < 3; ++call) {
    ComPtr<ITypeInfo> handedOut;
    ASSERT_EQ(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &handedOut), S_OK);
    ASSERT_EQ(handedOut.Get(), ours.Get()) << "not the library's own type information";
  }
  EXPECT_EQ(CountReferences(ours.Get()), withoutHolder + 1) << "the holder's references";
  g_testModule.Term();
  EXPECT_EQ(CountReferences(ours.Get()), withoutHolder) << "clean-up left the holder's reference";
}

TEST_F(DispatchTest, NamesAndCallsReachTheObjectThroughItsTypeInformation) {
  ScopedTestTypeLibrary library;
  ASSERT_TRUE(library.Ready()) << std::hex << library.RegistrationResult();
  ComPtr<IDispatch> counter = NewCounter();

  const struct {
    const wchar_t* name;
    HRESULT expected;
    DISPID dispId;
  } names[] = {
      {L"Count", S_OK, 1},
      {L"Add", S_OK, 2},
      {L"add", S_OK, 2},
      {L"Subtract", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
  };
  for (const auto& row : names) {
    LPOLESTR name = const_cast<LPOLESTR>(row.name);
    DISPID dispId = 12345;
    EXPECT_EQ(counter->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &dispId),
              row.expected);
    EXPECT_EQ(dispId, row.dispId);
  }

  VARIANT amount;
  VariantInit(&amount);
  amount.vt = VT_I4;
  amount.lVal = 5;
  DISPPARAMS addFive = {&amount, nullptr, 1, 0};
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(counter->Invoke(2, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &addFive, nullptr,
                              nullptr, nullptr),
              S_OK);
  }
  DISPPARAMS noArguments = {};
  VARIANT count;
  VariantInit(&count);
  EXPECT_EQ(counter->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &noArguments,
                            &count, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(count.vt, VT_I4);
  EXPECT_EQ(count.lVal, 10);
  // The type information's own refusals come back as they are.
  EXPECT_EQ(counter->Invoke(2, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &noArguments,
                            nullptr, nullptr, nullptr),
            DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(counter->Invoke(99, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &noArguments,
                            nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
}

TEST_F(DispatchTest, ACleanUpThatCannotBeRegisteredKeepsNothingAndTheNextCallLoads) {
  ScopedTestTypeLibrary library;
  ASSERT_TRUE(library.Ready()) << std::hex << library.RegistrationResult();
  ComPtr<IDispatch> object = NewShellObject();
  ITypeInfo* typeInfo = static_cast<ITypeInfo*>(kUnwritten);
  {
    AllocationFailure failing;
    EXPECT_EQ(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &typeInfo), E_OUTOFMEMORY);
  }
  EXPECT_EQ(typeInfo, nullptr);
  GUID described = GUID_NULL;
  EXPECT_EQ(DescribedInterface(object.Get(), LOCALE_USER_DEFAULT, described), S_OK);
}

}  // namespace
}  // namespace tessavel::com::test
