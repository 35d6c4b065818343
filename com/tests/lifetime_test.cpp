// Lifetimes: objects and class factories made and given back many times
// leave the lock count, the process's handles and its memory where they
// were; a failed allocation leaves nothing behind; the clean-up of unload
// gives back the class table's references.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "com/class_factory.h"
#include "com/tests/module_fixture.h"
#include "testing/failing_allocator.h"
#include "testing/process_usage.h"

namespace tessavel::com::test {
namespace {

using testing::AllocationFailure;
using testing::MeasureProcess;
using testing::ProcessUsage;

// One object's whole life as the shell lives it: the factory from the class
// table, a new object, its interfaces, a refused interface, a refused
// aggregation and a refused class factory, everything given back. Every so often the clean-up of unload
// runs too, so that class factories and their critical sections are made and
// destroyed as well.
void LiveOneObject(int cycle) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(g_testModule.DllGetClassObject(CLSID_TestShellObject, IID_IClassFactory,
                                           &factory),
            S_OK);
  ComPtr<IUnknown> object;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &object), S_OK);
  ComPtr<IShellExtInit> shellExtInit;
  ASSERT_EQ(object->QueryInterface(IID_IShellExtInit, &shellExtInit), S_OK);
  ComPtr<IContextMenu> contextMenu;
  ASSERT_EQ(shellExtInit->QueryInterface(IID_IContextMenu, &contextMenu), S_OK);
  void* refused = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITestEmpty, &refused), E_NOINTERFACE);
  ASSERT_EQ(factory->CreateInstance(object.Get(), IID_IUnknown, &refused), CLASS_E_NOAGGREGATION);
  // A class factory asked for an interface it lacks, as the class table
  // never asks: it must be gone again all the same.
  ASSERT_EQ(CComClassFactory::CreateClassObject(&CTestShellObject::CreateObjectInstance,
                                                IID_IDispatch, &refused),
            E_NOINTERFACE);
  contextMenu.Reset();
  shellExtInit.Reset();
  object.Reset();
  factory.Reset();
  if (cycle % 10 == 0) g_testModule.Term();
}

using LifetimeTest = ModuleTest;

TEST_F(LifetimeTest, ManyObjectLifetimesLeaveLocksHandlesAndMemoryFlat) {
  constexpr int kWarmUp = 2000;
  constexpr int kCycles = 100000;
  // A leak of even 16 bytes a cycle would exceed this many times over.
  constexpr SIZE_T kMemoryNoise = 256 * 1024;

  for (int cycle = 0; cycle < kWarmUp; ++cycle) LiveOneObject(cycle);
  ProcessUsage before;
  ASSERT_NO_FATAL_FAILURE(testing::MeasureBaseline(&before));
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    LiveOneObject(cycle);
    if (HasFatalFailure()) return;
    ASSERT_EQ(g_testModule.GetLockCount(), 0) << "cycle " << cycle;
  }
  ProcessUsage after = MeasureProcess();
  EXPECT_EQ(after.handles, before.handles);
  EXPECT_LE(after.privateBytes, before.privateBytes + kMemoryNoise)
      << "grew by " << (after.privateBytes - before.privateBytes) << " bytes";
}

TEST_F(LifetimeTest, TheCleanUpOfUnloadGivesBackTheClassTablesFactories) {
  IClassFactory* held = nullptr;
  ASSERT_EQ(g_testModule.DllGetClassObject(CLSID_TestCounter, IID_IClassFactory,
                                           reinterpret_cast<void**>(&held)),
            S_OK);
  EXPECT_EQ(g_testModule.GetLockCount(), 1);
  g_testModule.Term();
  // Ours is now the only reference: it no longer locks the module, and
  // giving it back destroys the factory.
  EXPECT_EQ(g_testModule.GetLockCount(), 0);
  EXPECT_EQ(held->Release(), 0u);

  // A later request makes a new factory, which works as the first did.
  ComPtr<IClassFactory> again = GetFactory(CLSID_TestCounter);
  ASSERT_TRUE(again);
  ComPtr<IUnknown> counter;
  EXPECT_EQ(again->CreateInstance(nullptr, IID_ITestCounter, &counter), S_OK);
}

TEST_F(LifetimeTest, NoMemoryForAFactoryOrAnObjectLeavesNothingBehind) {
  int created = g_slowFactoriesCreated;
  void* out = kUnwritten;
  {
    AllocationFailure failing;
    EXPECT_EQ(g_testModule.DllGetClassObject(CLSID_TestSlowFactory, IID_IClassFactory, &out),
              E_OUTOFMEMORY);
    EXPECT_GT(failing.refused(), 0u);
  }
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(g_testModule.GetLockCount(), 0);
  ComPtr<IClassFactory> factory = GetFactory(CLSID_TestSlowFactory);
  ASSERT_TRUE(factory) << "a failed creation must not stick";
  EXPECT_EQ(g_slowFactoriesCreated, created + 2);

  int constructed = CTestShellObject::s_constructed;
  ComPtr<IClassFactory> shellFactory = GetFactory(CLSID_TestShellObject);
  out = kUnwritten;
  {
    AllocationFailure failing;
    EXPECT_EQ(shellFactory->CreateInstance(nullptr, IID_IUnknown, &out), E_OUTOFMEMORY);
  }
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(CTestShellObject::s_constructed, constructed);
  EXPECT_EQ(g_testModule.GetLockCount(), 2) << "the two held factories only";
}

}  // namespace
}  // namespace tessavel::com::test
