// The class factory: new objects asked for an interface, aggregation refused
// outright, LockServer, and the module lock that only references beyond the
// class table's take.
#include <windows.h>
#include <shlobj.h>

#include <vector>

#include <gtest/gtest.h>

#include "com/tests/module_fixture.h"

namespace tessavel::com::test {
namespace {

// An outer unknown that must never be called: aggregation is refused before
// anything could talk to it.
struct UntouchableOuter : IUnknown {
  // Counts calls to all three methods, so that a test can demand zero. The object lives on the
  // test's stack, and AddRef and Release return a fixed 1 without ever deleting it.
  int calls = 0;
  STDMETHODIMP QueryInterface(REFIID, void** ppv) noexcept override {
    ++calls;
    if (ppv != nullptr) *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() noexcept override {
    ++calls;
    return 1;
  }
  STDMETHODIMP_(ULONG) Release() noexcept override {
    ++calls;
    return 1;
  }
};

using ClassFactoryTest = ModuleTest;

TEST_F(ClassFactoryTest, EachRequestMakesANewObjectAnsweringTheInterfaceAskedFor) {
  ComPtr<IClassFactory> factory = GetFactory(CLSID_TestShellObject);
  ASSERT_TRUE(factory);
  // The factory held by this test accounts for one lock, which is the baseline for the counts
  // below.
  EXPECT_EQ(g_testModule.GetLockCount(), 1) << "held factory";
  const IID* iids[] = {&IID_IUnknown, &IID_IDispatch, &IID_IShellExtInit, &IID_IContextMenu};
  std::vector<ComPtr<IUnknown>> objects;
  for (const IID* iid : iids) {
    ComPtr<IUnknown> object;
    ASSERT_EQ(factory->CreateInstance(nullptr, *iid, &object), S_OK);
    // The caller holds the only reference.
    EXPECT_EQ(CountReferences(object.Get()), 1u);
    // COM guarantees a stable pointer only for IUnknown. Pointers to two other interfaces of one
    // object may differ, so both sides are asked for their IUnknown before they are compared.
    ComPtr<IUnknown> identity = Query<IUnknown>(object.Get(), IID_IUnknown);
    for (const ComPtr<IUnknown>& earlier : objects) {
      EXPECT_NE(identity.Get(), Query<IUnknown>(earlier.Get(), IID_IUnknown).Get())
          << "an object was handed out twice";
    }
    // Keeping the objects alive matters for the comparison too: a released object's memory could
    // be used again, and a new object at the same address would look like the old one.
    objects.push_back(std::move(object));
  }
  EXPECT_EQ(g_testModule.GetLockCount(), 1 + 4) << "one lock per live object";
  objects.clear();
  EXPECT_EQ(g_testModule.GetLockCount(), 1);
}

TEST_F(ClassFactoryTest, AnInterfaceOutsideTheMapDestroysTheNewObjectAtOnce) {
  ComPtr<IClassFactory> factory = GetFactory(CLSID_TestShellObject);
  ASSERT_TRUE(factory);
  const struct {
    const char* name;
    const IID* iid;
  } refused[] = {{"ITestEmpty", &IID_ITestEmpty},
                 {"IClassFactory", &IID_IClassFactory},
                 {"ITestCounter", &IID_ITestCounter},
                 {"GUID_NULL", &GUID_NULL}};
  for (const auto& row : refused) {
    int constructed = CTestShellObject::s_constructed;
    // Starting from a marker instead of null shows that the call itself sets the output to null
    // when it fails.
    void* out = kUnwritten;
    EXPECT_EQ(factory->CreateInstance(nullptr, *row.iid, &out), E_NOINTERFACE) << row.name;
    EXPECT_EQ(out, nullptr) << row.name;
    // The count rises by one because the interface is asked of a finished object. The lock count
    // back at 1 then shows that this object was destroyed again.
    EXPECT_EQ(CTestShellObject::s_constructed, constructed + 1) << row.name;
    EXPECT_EQ(g_testModule.GetLockCount(), 1) << row.name << ": the refused object is alive";
  }
}

TEST_F(ClassFactoryTest, AggregationIsRefusedForEveryInterfaceWithoutMakingAnObject) {
  ComPtr<IClassFactory> factory = GetFactory(CLSID_TestShellObject);
  ASSERT_TRUE(factory);
  UntouchableOuter outer;
  const struct {
    const char* name;
    const IID* iid;
  } rows[] = {{"IUnknown", &IID_IUnknown},         {"IDispatch", &IID_IDispatch},
              {"IShellExtInit", &IID_IShellExtInit}, {"IContextMenu", &IID_IContextMenu},
              {"ITestEmpty", &IID_ITestEmpty},     {"IClassFactory", &IID_IClassFactory},
              {"GUID_NULL", &GUID_NULL}};
  // Taken once before the loop: no row may construct anything, unlike the refusal of an unknown
  // interface, which makes an object first.
  int constructed = CTestShellObject::s_constructed;
  for (const auto& row : rows) {
    void* out = kUnwritten;
    // The rows mix interfaces the object has with some it lacks. All of them give
    // CLASS_E_NOAGGREGATION, even IUnknown, so the outer object is checked before the interface.
    EXPECT_EQ(factory->CreateInstance(&outer, *row.iid, &out), CLASS_E_NOAGGREGATION) << row.name;
    EXPECT_EQ(out, nullptr) << row.name;
    // The instance creator on its own refuses it just the same.
    out = kUnwritten;
    EXPECT_EQ(CTestShellObject::CreateObjectInstance(&outer, *row.iid, &out),
              CLASS_E_NOAGGREGATION)
        << row.name;
    EXPECT_EQ(out, nullptr) << row.name;
  }
  EXPECT_EQ(CTestShellObject::s_constructed, constructed) << "an object was made";
  EXPECT_EQ(outer.calls, 0) << "the outer unknown was called";
  EXPECT_EQ(g_testModule.GetLockCount(), 1);
}

TEST_F(ClassFactoryTest, ANullOutputIsRefusedBeforeAnythingElse) {
  ComPtr<IClassFactory> factory = GetFactory(CLSID_TestShellObject);
  ASSERT_TRUE(factory);
  UntouchableOuter outer;
  int constructed = CTestShellObject::s_constructed;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
  // This call breaks two rules at once, with an outer object and no output. E_POINTER shows that
  // the output is checked first.
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IDispatch, nullptr), E_POINTER);
  EXPECT_EQ(CTestShellObject::CreateObjectInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(CTestShellObject::s_constructed, constructed);
}

TEST_F(ClassFactoryTest, OnlyReferencesBeyondTheClassTablesLockTheModule) {
  // A plain pointer, so that the references are exactly those the steps below take and release.
  IClassFactory* factory = nullptr;
  ASSERT_EQ(g_testModule.DllGetClassObject(CLSID_TestShellObject, IID_IClassFactory,
                                           reinterpret_cast<void**>(&factory)),
            S_OK);
  // The table's reference and ours.
  const struct {
    const char* step;
    bool addRef;
    ULONG count;
    LONG locks;
  } steps[] = {
      {"AddRef to 3", true, 3, 1},
      {"AddRef to 4", true, 4, 1},
      {"Release to 3", false, 3, 1},
      {"Release to 2", false, 2, 1},
      {"Release to 1: only the table holds it", false, 1, 0},
      {"AddRef to 2 again", true, 2, 1},
  };
  EXPECT_EQ(g_testModule.GetLockCount(), 1);
  for (const auto& step : steps) {
    // At a count of 1 the test owns no reference, and the pointer stays valid only through the
    // class table's. The last step takes a reference again.
    ULONG count = step.addRef ? factory->AddRef() : factory->Release();
    EXPECT_EQ(count, step.count) << step.step;
    EXPECT_EQ(g_testModule.GetLockCount(), step.locks) << step.step;
  }
  // Gives back the reference taken by the last step, which brings the count from 2 to 1 and so
  // frees the module.
  factory->Release();
  EXPECT_EQ(g_testModule.GetLockCount(), 0);
}

TEST_F(ClassFactoryTest, LockServerCountsLocksOfItsOwn) {
  ComPtr<IClassFactory> factory = GetFactory(CLSID_TestCounter);
  ASSERT_TRUE(factory);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  // One lock for the held factory and two from LockServer, which do not merge into one.
  EXPECT_EQ(g_testModule.GetLockCount(), 1 + 2);
  // Drops the factory's own lock while the two from LockServer stay, so the total falls from 3 to
  // 2.
  factory.Reset();
  EXPECT_EQ(g_testModule.GetLockCount(), 2) << "the factory's lock outlived it";
  // The class table's reference keeps the factory, and with it LockServer, reachable.
  factory = GetFactory(CLSID_TestCounter);
  // The locks belong to the module and not to a particular reference, so they can be undone
  // through a pointer obtained later. What is left is the lock for that pointer.
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(g_testModule.GetLockCount(), 1);
}

}  // namespace
}  // namespace tessavel::com::test
