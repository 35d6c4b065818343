// The module's lock count and the class factory's reference count are reached
// from any thread of the host: concurrent first requests must meet at one
// class factory, and counts changed from many threads must come out exact.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "testing/built_files.h"
#include "testing/loaded_server.h"
#include "tessavel_h.h"

namespace tessavel {
namespace {

using testing::LoadedServer;

constexpr int kThreads = 16;

// Lets every thread go at the same instant, so that their first calls race.
class StartingGate {
 public:
  void Wait() {
    m_waiting.fetch_add(1);
    while (!m_open.load()) std::this_thread::yield();
  }
  void OpenWhenAllWait(int threads) {
    while (m_waiting.load() < threads) std::this_thread::yield();
    m_open.store(true);
  }

 private:
  std::atomic<int> m_waiting{0};
  std::atomic<bool> m_open{false};
};

TEST(TessavelDllConcurrencyTest, FirstRequestsFromSixteenThreadsAtOnceCreateOneClassFactory) {
  // Each round loads the DLL afresh, so every round's requests are first ones.
  constexpr int kRounds = 25;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    LoadedServer server{testing::BuiltServerPath()};
    ASSERT_TRUE(server.loaded()) << "LoadLibraryW failed with " << server.loadError();

    StartingGate gate;
    std::vector<IClassFactory*> factories(kThreads, nullptr);
    std::vector<HRESULT> results(kThreads, E_FAIL);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        gate.Wait();
        results[i] = server.DllGetClassObject(CLSID_CreateHash, IID_IClassFactory,
                                              reinterpret_cast<void**>(&factories[i]));
      });
    }
    gate.OpenWhenAllWait(kThreads);
    for (auto& thread : threads) thread.join();

    for (int i = 0; i < kThreads; ++i) {
      ASSERT_EQ(results[i], S_OK) << "thread " << i;
      ASSERT_NE(factories[i], nullptr) << "thread " << i;
    }
    for (int i = 1; i < kThreads; ++i) {
      EXPECT_EQ(factories[i], factories[0]) << "thread " << i << " got a class factory of its own";
    }
    EXPECT_EQ(server.DllCanUnloadNow(), S_FALSE);
    ULONG last = 0;
    for (auto* factory : factories) last = factory->Release();
    // Sixteen callers' references and the table's: one left, the table's.
    EXPECT_EQ(last, 1u);
    EXPECT_EQ(server.DllCanUnloadNow(), S_OK);
    server.Unload();
    EXPECT_EQ(GetModuleHandleW(testing::BuiltServerPath().c_str()), nullptr) << "the DLL stayed loaded";
    if (HasFailure()) return;
  }
}

TEST(TessavelDllConcurrencyTest, LocksAndReferencesFromManyThreadsAreCountedExactly) {
  LoadedServer server{testing::BuiltServerPath()};
  ASSERT_TRUE(server.loaded()) << "LoadLibraryW failed with " << server.loadError();
  ASSERT_EQ(server.DllCanUnloadNow(), S_OK);

  constexpr int kIterations = 50000;
  constexpr int kHeldLocks = 50;
  constexpr int kHeldReferences = 50;
  StartingGate start;
  std::atomic<int> holding{0};
  std::atomic<bool> letGo{false};
  std::atomic<ULONG> lowestReleaseResult{~0ul};
  std::atomic<int> failures{0};

  auto noteRelease = [&](ULONG count) {
    ULONG lowest = lowestReleaseResult.load();
    while (count < lowest && !lowestReleaseResult.compare_exchange_weak(lowest, count)) {
    }
  };

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      start.Wait();
      // Churn: references and locks taken and given back in pairs, the
      // factory fetched anew each time so that its count keeps crossing the
      // point where the module lock follows it.
      for (int i = 0; i < kIterations; ++i) {
        IClassFactory* factory = nullptr;
        if (FAILED(server.DllGetClassObject(CLSID_CreateHash, IID_IClassFactory,
                                            reinterpret_cast<void**>(&factory)))) {
          ++failures;
          return;
        }
        if (factory->LockServer(TRUE) != S_OK) ++failures;
        factory->AddRef();
        noteRelease(factory->Release());
        if (factory->LockServer(FALSE) != S_OK) ++failures;
        noteRelease(factory->Release());
      }
      // Then each thread keeps some of both until told to let go.
      IClassFactory* factory = nullptr;
      if (FAILED(server.DllGetClassObject(CLSID_CreateHash, IID_IClassFactory,
                                          reinterpret_cast<void**>(&factory)))) {
        ++failures;
        return;
      }
      for (int i = 0; i < kHeldLocks; ++i) factory->LockServer(TRUE);
      for (int i = 0; i < kHeldReferences; ++i) factory->AddRef();
      ++holding;
      while (!letGo.load()) std::this_thread::yield();
      for (int i = 0; i < kHeldLocks; ++i) factory->LockServer(FALSE);
      for (int i = 0; i < kHeldReferences; ++i) noteRelease(factory->Release());
      noteRelease(factory->Release());
    });
  }
  start.OpenWhenAllWait(kThreads);
  while (holding.load() + failures.load() < kThreads) std::this_thread::yield();
  EXPECT_EQ(server.DllCanUnloadNow(), S_FALSE) << "locks and references are held";
  letGo.store(true);
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(failures.load(), 0);
  EXPECT_GE(lowestReleaseResult.load(), 1u) << "a caller's Release took the class table's reference";
  EXPECT_EQ(server.DllCanUnloadNow(), S_OK) << "a lock or a reference was lost or counted twice";

  // The counts are still sound afterwards: one more of each shows and goes.
  auto factory = server.Factory();
  ASSERT_TRUE(factory);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  IClassFactory* raw = factory.Detach();
  EXPECT_EQ(raw->Release(), 1u);
  EXPECT_EQ(server.DllCanUnloadNow(), S_FALSE);
  factory = server.Factory();
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  factory.Reset();
  EXPECT_EQ(server.DllCanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace tessavel
