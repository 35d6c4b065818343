// QueryInterface of the objects and of the class factory: one identity for
// IUnknown, every interface reachable from every pointer, refusals that
// leave a null output and the reference count alone.
#include <windows.h>
#include <shlobj.h>

#include <vector>

#include <gtest/gtest.h>

#include "com/tests/module_fixture.h"

namespace tessavel::com::test {
namespace {

class QueryInterfaceTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    ASSERT_EQ(CTestShellObject::CreateObjectInstance(nullptr, IID_IUnknown, &m_unknown),
              S_OK);
    m_dispatch = Query<IDispatch>(m_unknown.Get(), IID_IDispatch);
    m_shellExtInit = Query<IShellExtInit>(m_unknown.Get(), IID_IShellExtInit);
    m_contextMenu = Query<IContextMenu>(m_unknown.Get(), IID_IContextMenu);
    ASSERT_TRUE(m_dispatch && m_shellExtInit && m_contextMenu);
  }
  void TearDown() override {
    m_contextMenu.Reset();
    m_shellExtInit.Reset();
    m_dispatch.Reset();
    m_unknown.Reset();
    ModuleTest::TearDown();
  }

  struct NamedPointer {
    const char* name;
    IUnknown* pointer;
  };
  std::vector<NamedPointer> EveryPointer() const {
    return {{"IUnknown", m_unknown.Get()},
            {"IDispatch", m_dispatch.Get()},
            {"IShellExtInit", m_shellExtInit.Get()},
            {"IContextMenu", m_contextMenu.Get()}};
  }

  ComPtr<IUnknown> m_unknown;
  ComPtr<IDispatch> m_dispatch;
  ComPtr<IShellExtInit> m_shellExtInit;
  ComPtr<IContextMenu> m_contextMenu;
};

TEST_F(QueryInterfaceTest, EveryInterfaceComesBackAsTheSamePointerFromEveryPointer) {
  // IUnknown is the first map entry's pointer, IDispatch.
  const struct {
    const char* name;
    const IID* iid;
    IUnknown* expected;
  } answers[] = {
      {"IUnknown", &IID_IUnknown, m_dispatch.Get()},
      {"IDispatch", &IID_IDispatch, m_dispatch.Get()},
      {"IShellExtInit", &IID_IShellExtInit, m_shellExtInit.Get()},
      {"IContextMenu", &IID_IContextMenu, m_contextMenu.Get()},
  };
  EXPECT_EQ(m_unknown.Get(), m_dispatch.Get());
  EXPECT_NE(static_cast<IUnknown*>(m_shellExtInit.Get()), m_dispatch.Get());
  EXPECT_NE(static_cast<IUnknown*>(m_contextMenu.Get()), m_dispatch.Get());
  for (const NamedPointer& from : EveryPointer()) {
    for (const auto& answer : answers) {
      void* out = kUnwritten;
      ASSERT_EQ(from.pointer->QueryInterface(*answer.iid, &out), S_OK)
          << answer.name << " from the " << from.name << " pointer";
      EXPECT_EQ(out, answer.expected) << answer.name << " from the " << from.name << " pointer";
      static_cast<IUnknown*>(out)->Release();
    }
  }
}

TEST_F(QueryInterfaceTest, InterfacesOutsideTheMapAreRefusedWithANullOutput) {
  // The object implements ITestEmpty but its map has no entry for it.
  const struct {
    const char* name;
    const IID* iid;
  } refused[] = {
      {"ITestEmpty", &IID_ITestEmpty},   {"ITestCounter", &IID_ITestCounter},
      {"IClassFactory", &IID_IClassFactory}, {"IPersist", &IID_IPersist},
      {"IMarshal", &IID_IMarshal},        {"GUID_NULL", &GUID_NULL},
  };
  ULONG references = CountReferences(m_unknown.Get());
  for (const NamedPointer& from : EveryPointer()) {
    for (const auto& row : refused) {
      void* out = kUnwritten;
      EXPECT_EQ(from.pointer->QueryInterface(*row.iid, &out), E_NOINTERFACE)
          << row.name << " from the " << from.name << " pointer";
      EXPECT_EQ(out, nullptr) << row.name << " from the " << from.name << " pointer";
    }
  }
  EXPECT_EQ(CountReferences(m_unknown.Get()), references);
}

TEST_F(QueryInterfaceTest, ANullOutputIsRefusedOnEveryPointer) {
  for (const NamedPointer& from : EveryPointer()) {
    EXPECT_EQ(from.pointer->QueryInterface(IID_IUnknown, nullptr), E_POINTER) << from.name;
    EXPECT_EQ(from.pointer->QueryInterface(IID_ITestEmpty, nullptr), E_POINTER) << from.name;
  }
}

TEST_F(QueryInterfaceTest, AllPointersShareOneReferenceCount) {
  // Four references so far, one per ComPtr of the fixture.
  EXPECT_EQ(m_shellExtInit->AddRef(), 5u);
  EXPECT_EQ(m_contextMenu->AddRef(), 6u);
  EXPECT_EQ(m_dispatch->Release(), 5u);
  EXPECT_EQ(m_unknown->Release(), 4u);
}

TEST_F(QueryInterfaceTest, TheLastReleaseOnAnyPointerDestroysTheObject) {
  EXPECT_EQ(g_testModule.GetLockCount(), 1);
  IContextMenu* last = m_contextMenu.Detach();
  m_unknown.Reset();
  m_dispatch.Reset();
  m_shellExtInit.Reset();
  EXPECT_EQ(g_testModule.GetLockCount(), 1) << "destroyed while a pointer was held";
  EXPECT_EQ(last->Release(), 0u);
  EXPECT_EQ(g_testModule.GetLockCount(), 0) << "the destroyed object kept its module lock";
}

TEST_F(ModuleTest, ACounterAnswersItsOwnDualInterfaceAtTheDispatchPointer) {
  ComPtr<IUnknown> counter;
  ASSERT_EQ(CTestCounter::CreateObjectInstance(nullptr, IID_IUnknown, &counter), S_OK);
  ComPtr<IDispatch> dispatch = Query<IDispatch>(counter.Get(), IID_IDispatch);
  ComPtr<ITestCounter> dual = Query<ITestCounter>(counter.Get(), IID_ITestCounter);
  EXPECT_EQ(static_cast<IDispatch*>(dual.Get()), dispatch.Get());
  void* out = kUnwritten;
  EXPECT_EQ(counter->QueryInterface(IID_IShellExtInit, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

TEST_F(ModuleTest, TheClassFactoryAnswersIUnknownAndIClassFactoryOnly) {
  ComPtr<IClassFactory> factory = GetFactory(CLSID_TestShellObject);
  ASSERT_TRUE(factory);
  ComPtr<IUnknown> unknown = Query<IUnknown>(factory.Get(), IID_IUnknown);
  EXPECT_EQ(unknown.Get(), static_cast<IUnknown*>(factory.Get()));
  ComPtr<IClassFactory> again = Query<IClassFactory>(unknown.Get(), IID_IClassFactory);
  EXPECT_EQ(again.Get(), factory.Get());

  for (const IID* iid : {&IID_IDispatch, &IID_IClassFactory2, &IID_IShellExtInit, &GUID_NULL}) {
    void* out = kUnwritten;
    EXPECT_EQ(factory->QueryInterface(*iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(factory->QueryInterface(IID_IClassFactory, nullptr), E_POINTER);
}

}  // namespace
}  // namespace tessavel::com::test
