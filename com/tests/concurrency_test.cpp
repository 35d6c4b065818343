// What the module guarantees across threads: concurrent first requests
// create one class factory and load the type information once, and lock
// counts changed from many threads at once come out exact.
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "com/tests/module_fixture.h"
#include "com/tests/test_type_library.h"

namespace tessavel::com::test {
namespace {

constexpr int kThreads = 16;

// Holds every thread at the start line until all are there, so that their
// first calls overlap. The last to arrive opens it; a thread that waits too
// long goes ahead alone rather than hang the test.
class StartLine {
 public:
  explicit StartLine(int runners)
      : m_waiting(runners), m_open(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~StartLine() { CloseHandle(m_open); }
  StartLine(const StartLine&) = delete;
  StartLine& operator=(const StartLine&) = delete;

  void Wait() {
    if (m_waiting.fetch_sub(1) == 1) {
      SetEvent(m_open);
    } else {
      WaitForSingleObject(m_open, 10000);
    }
  }

 private:
  std::atomic<int> m_waiting;
  HANDLE m_open;
};

template <class Body>
void RunOnThreads(int count, Body body) {
  std::vector<std::thread> threads;
  for (int index = 0; index < count; ++index) threads.emplace_back(body, index);
  for (std::thread& thread : threads) thread.join();
}

using ConcurrencyTest = ModuleTest;

TEST_F(ConcurrencyTest, FirstClassObjectRequestsFromManyThreadsCreateOneFactory) {
  int created = g_slowFactoriesCreated;
  StartLine start(kThreads);
  std::vector<IClassFactory*> factories(kThreads, nullptr);
  std::vector<HRESULT> results(kThreads, E_FAIL);
  RunOnThreads(kThreads, [&](int index) {
    start.Wait();
    results[index] = g_testModule.DllGetClassObject(
        CLSID_TestSlowFactory, IID_IClassFactory, reinterpret_cast<void**>(&factories[index]));
  });
  EXPECT_EQ(g_slowFactoriesCreated, created + 1);
  for (int index = 0; index < kThreads; ++index) {
    EXPECT_EQ(results[index], S_OK) << "thread " << index;
    EXPECT_EQ(factories[index], factories[0]) << "thread " << index;
  }
  EXPECT_EQ(g_testModule.GetLockCount(), 1);
  for (IClassFactory* factory : factories) {
    if (factory != nullptr) factory->Release();
  }
}

TEST_F(ConcurrencyTest, LocksAndFactoryReferencesFromManyThreadsAddUpExactly) {
  constexpr int kRounds = 20000;
  IClassFactory* factory = nullptr;
  ASSERT_EQ(g_testModule.DllGetClassObject(CLSID_TestShellObject, IID_IClassFactory,
                                           reinterpret_cast<void**>(&factory)),
            S_OK);
  // From here only the class table holds it: every thread's first AddRef
  // may be the one that takes the factory's module lock.
  factory->Release();
  ASSERT_EQ(g_testModule.GetLockCount(), 0);

  StartLine start(kThreads);
  RunOnThreads(kThreads, [&](int) {
    start.Wait();
    for (int round = 0; round < kRounds; ++round) {
      factory->LockServer(TRUE);
      factory->AddRef();
      factory->AddRef();
      factory->Release();
    }
  });
  // Each thread holds kRounds server locks and kRounds references; the
  // references beyond the table's lock the module once.
  EXPECT_EQ(g_testModule.GetLockCount(), kThreads * kRounds + 1);
  EXPECT_EQ(CountReferences(factory), static_cast<ULONG>(kThreads * kRounds + 1));

  StartLine finish(kThreads);
  RunOnThreads(kThreads, [&](int) {
    finish.Wait();
    for (int round = 0; round < kRounds; ++round) {
      factory->AddRef();
      factory->Release();
      factory->Release();
      factory->LockServer(FALSE);
    }
  });
  EXPECT_EQ(g_testModule.GetLockCount(), 0);
  EXPECT_EQ(CountReferences(factory), 1u) << "the class table's reference";
}

TEST_F(ConcurrencyTest, FirstTypeInformationRequestsFromManyThreadsLoadItOnce) {
  ScopedTestTypeLibrary library;
  ASSERT_TRUE(library.Ready()) << std::hex << library.RegistrationResult();
  ComPtr<ITypeLib> typeLibrary;
  ASSERT_EQ(LoadRegTypeLib(LIBID_TessavelComTestLib, 1, 0, LOCALE_USER_DEFAULT, &typeLibrary),
            S_OK);
  ComPtr<ITypeInfo> ours;
  ASSERT_EQ(typeLibrary->GetTypeInfoOfGuid(IID_ITestEmpty, &ours), S_OK);
  typeLibrary.Reset();
  ULONG withoutHolder = CountReferences(ours.Get());

  // One object per thread: the objects are apartment-bound, their type
  // information is shared by the process.
  std::vector<ComPtr<IDispatch>> objects(kThreads);
  for (ComPtr<IDispatch>& object : objects) {
    ASSERT_EQ(CTestShellObject::CreateObjectInstance(nullptr, IID_IDispatch, &object),
              S_OK);
  }
  StartLine start(kThreads);
  std::vector<HRESULT> results(kThreads, E_FAIL);
  std::vector<ITypeInfo*> handedOut(kThreads, nullptr);
  RunOnThreads(kThreads, [&](int index) {
    start.Wait();
    results[index] = objects[index]->GetTypeInfo(0, LOCALE_USER_DEFAULT, &handedOut[index]);
  });
  for (int index = 0; index < kThreads; ++index) {
    EXPECT_EQ(results[index], S_OK) << "thread " << index;
    EXPECT_EQ(handedOut[index], ours.Get()) << "thread " << index;
    if (handedOut[index] != nullptr) handedOut[index]->Release();
  }
  EXPECT_EQ(CountReferences(ours.Get()), withoutHolder + 1)
      << "loaded more than once: a reference is held that clean-up will not give back";
  objects.clear();
}

}  // namespace
}  // namespace tessavel::com::test
