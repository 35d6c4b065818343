// The module's answers to the DLL entry points: DllGetClassObject over the
// class table, DllCanUnloadNow over the lock count, DllMain over the
// init-failed flag, and registration over the table's entries.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/tests/module_fixture.h"

namespace tessavel::com::test {
namespace {

using DllEntryPointsTest = ModuleTest;

TEST_F(DllEntryPointsTest, TheModuleStartsLoadableWithItsSettings) {
  EXPECT_FALSE(CAtlModule::InitFailed());
  EXPECT_EQ(CAtlModule::Current(), &g_testModule);
  EXPECT_TRUE(InlineIsEqualGUID(g_testModule.GetLibId(), LIBID_TessavelComTestLib));
  EXPECT_TRUE(InlineIsEqualGUID(g_testModule.GetAppId(), APPID_ComTest));
  EXPECT_EQ(g_testModule.DllCanUnloadNow(), S_OK);
}

TEST_F(DllEntryPointsTest, ClassObjectRequestsThatCannotBeAnswered) {
  const struct {
    const char* name;
    const CLSID* clsid;
    const IID* iid;
    HRESULT expected;
  } rows[] = {
      {"a class in no table", &CLSID_TestNowhere, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
      {"the type library's identifier", &LIBID_TessavelComTestLib, &IID_IClassFactory,
       CLASS_E_CLASSNOTAVAILABLE},
      {"an interface's identifier", &IID_ITestEmpty, &IID_IUnknown, CLASS_E_CLASSNOTAVAILABLE},
      {"GUID_NULL", &GUID_NULL, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
      {"a known class, IDispatch", &CLSID_TestShellObject, &IID_IDispatch, E_NOINTERFACE},
      {"a known class, IClassFactory2", &CLSID_TestCounter, &IID_IClassFactory2, E_NOINTERFACE},
  };
  for (const auto& row : rows) {
    void* out = kUnwritten;
    EXPECT_EQ(g_testModule.DllGetClassObject(*row.clsid, *row.iid, &out), row.expected) << row.name;
    EXPECT_EQ(out, nullptr) << row.name;
    EXPECT_EQ(g_testModule.GetLockCount(), 0) << row.name;
  }
  EXPECT_EQ(g_testModule.DllGetClassObject(CLSID_TestShellObject, IID_IClassFactory, nullptr),
            E_POINTER);
  EXPECT_EQ(g_testModule.DllGetClassObject(CLSID_TestNowhere, IID_IClassFactory, nullptr),
            E_POINTER);
}

TEST_F(DllEntryPointsTest, ARefusedInterfaceStillLeavesTheClassFactoryCreated) {
  int created = g_slowFactoriesCreated;
  void* out = kUnwritten;
  EXPECT_EQ(g_testModule.DllGetClassObject(CLSID_TestSlowFactory, IID_IDispatch, &out),
            E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(g_slowFactoriesCreated, created + 1);
  EXPECT_EQ(g_testModule.GetLockCount(), 0) << "the class table's own reference locked the module";

  ComPtr<IClassFactory> factory = GetFactory(CLSID_TestSlowFactory);
  EXPECT_TRUE(factory);
  EXPECT_EQ(g_slowFactoriesCreated, created + 1) << "the factory was created a second time";
}

TEST_F(DllEntryPointsTest, EveryRequestForAClassGetsTheSameFactory) {
  ComPtr<IClassFactory> first = GetFactory(CLSID_TestShellObject);
  ComPtr<IClassFactory> second = GetFactory(CLSID_TestShellObject);
  ComPtr<IUnknown> asUnknown;
  ASSERT_EQ(g_testModule.DllGetClassObject(CLSID_TestShellObject, IID_IUnknown,
                                           &asUnknown),
            S_OK);
  EXPECT_EQ(first.Get(), second.Get());
  EXPECT_EQ(asUnknown.Get(), static_cast<IUnknown*>(first.Get()));
  EXPECT_EQ(g_testModule.GetLockCount(), 1) << "holders beyond the table lock the module once";
}

TEST_F(DllEntryPointsTest, EachClassGetsAFactoryThatMakesThatClass) {
  ComPtr<IClassFactory> shellFactory = GetFactory(CLSID_TestShellObject);
  ComPtr<IClassFactory> counterFactory = GetFactory(CLSID_TestCounter);
  ASSERT_TRUE(shellFactory && counterFactory);
  EXPECT_NE(shellFactory.Get(), counterFactory.Get());

  ComPtr<IUnknown> shellObject;
  EXPECT_EQ(shellFactory->CreateInstance(nullptr, IID_IShellExtInit, &shellObject), S_OK);
  ComPtr<IUnknown> counter;
  EXPECT_EQ(counterFactory->CreateInstance(nullptr, IID_ITestCounter, &counter), S_OK);
  void* out = kUnwritten;
  EXPECT_EQ(counterFactory->CreateInstance(nullptr, IID_IShellExtInit, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

TEST_F(DllEntryPointsTest, DllCanUnloadNowWaitsForObjectsHeldFactoriesAndServerLocks) {
  EXPECT_EQ(g_testModule.DllCanUnloadNow(), S_OK) << "right after loading";

  ComPtr<IClassFactory> factory = GetFactory(CLSID_TestShellObject);
  EXPECT_EQ(g_testModule.DllCanUnloadNow(), S_FALSE) << "a caller holds the factory";
  ComPtr<IUnknown> object;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &object), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  factory.Reset();
  EXPECT_EQ(g_testModule.DllCanUnloadNow(), S_FALSE) << "an object is alive, a server lock held";
  object.Reset();
  EXPECT_EQ(g_testModule.DllCanUnloadNow(), S_FALSE) << "LockServer(TRUE) is not undone";

  factory = GetFactory(CLSID_TestShellObject);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(g_testModule.DllCanUnloadNow(), S_FALSE) << "a caller holds the factory";
  factory.Reset();
  EXPECT_EQ(g_testModule.DllCanUnloadNow(), S_OK) << "the class table's own reference counts not";
}

TEST_F(DllEntryPointsTest, DllMainRefusesTheLoadOnlyWhenSetUpFailed) {
  const struct {
    const char* name;
    DWORD reason;
    bool initFailed;
    BOOL expected;
  } rows[] = {
      {"attach", DLL_PROCESS_ATTACH, false, TRUE},
      {"attach after a failed set-up", DLL_PROCESS_ATTACH, true, FALSE},
      {"detach after a failed set-up", DLL_PROCESS_DETACH, true, TRUE},
      {"thread attach after a failed set-up", DLL_THREAD_ATTACH, true, TRUE},
      {"thread detach after a failed set-up", DLL_THREAD_DETACH, true, TRUE},
      {"thread attach", DLL_THREAD_ATTACH, false, TRUE},
      {"detach", DLL_PROCESS_DETACH, false, TRUE},
  };
  for (const auto& row : rows) {
    CAtlModule::SetInitFailed(row.initFailed);
    EXPECT_EQ(g_testModule.DllMain(row.reason, nullptr), row.expected) << row.name;
  }
  CAtlModule::SetInitFailed(false);
}

class ClassRegistrationTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    g_registrationLog.clear();
    g_registrationResults = {};
  }
  void TearDown() override {
    g_registrationResults = {};
    ModuleTest::TearDown();
  }
};

TEST_F(ClassRegistrationTest, EveryEntryRegistersInTableOrderUntilOneFails) {
  using Log = std::vector<std::string>;
  const struct {
    const char* name;
    bool registering;
    RegistrationResults results;
    HRESULT expected;
    Log log;
  } rows[] = {
      {"register", true, {}, S_OK, {"shell object: register", "counter: register"}},
      {"unregister", false, {}, S_OK, {"shell object: unregister", "counter: unregister"}},
      {"first fails", true, {E_ACCESSDENIED, S_OK}, E_ACCESSDENIED, {"shell object: register"}},
      {"second fails", false, {S_OK, E_FAIL}, E_FAIL,
       {"shell object: unregister", "counter: unregister"}},
  };
  for (const auto& row : rows) {
    g_registrationLog.clear();
    g_registrationResults = row.results;
    EXPECT_EQ(g_testModule.GetClassTable().UpdateRegistry(row.registering), row.expected)
        << row.name;
    EXPECT_EQ(g_registrationLog, row.log) << row.name;
  }
}

}  // namespace
}  // namespace tessavel::com::test
