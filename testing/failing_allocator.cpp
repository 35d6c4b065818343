// Replaces the global operator new and delete of the test program. The C++
// runtime's nothrow forms are built on these, so every allocation passes here.
#include "testing/failing_allocator.h"

#include <cstdlib>
#include <new>

#ifdef _WIN32
#include <atomic>
#include <cstdint>

#include <windows.h>
#endif

namespace tessavel::testing {
namespace {

struct ThreadBudget {
  bool armed = false;
  std::size_t remaining = 0;
  std::size_t refused = 0;
};

#ifdef _WIN32
// The thread's budget is found by the stack the allocation runs on, not
// through thread_local: on ARM64 Windows a thread_local is reached through
// register x18 and the thread's TLS array, and under Wine for ARM64 some
// threads that run the program's code during a message box have neither set
// up (x18 zero, or no TLS array), so the allocation there crashed instead of
// going on. The stack needs neither; a callback runs on the stack of the
// thread it was made on, so it counts as that thread's.
struct StackBudget {
  std::atomic<std::uintptr_t> low{0};  // 0: the slot is free
  std::atomic<std::uintptr_t> high{0};
  ThreadBudget budget;  // only ever touched by the thread on that stack
};

// More threads at once than any test arms.
constexpr std::size_t kSlots = 16;
StackBudget g_slots[kSlots];

std::uintptr_t HereOnTheStack() {
  volatile char probe = 0;
  return reinterpret_cast<std::uintptr_t>(&probe);
}

// The slot of the thread running now, or null when it has none.
StackBudget* SlotOfThisThread() {
  const std::uintptr_t here = HereOnTheStack();
  for (StackBudget& slot : g_slots) {
    const std::uintptr_t low = slot.low.load(std::memory_order_acquire);
    if (low != 0 && low <= here && here < slot.high.load(std::memory_order_acquire)) return &slot;
  }
  return nullptr;
}

// The calling thread's slot, taken if it has none yet. Called outside any
// callback, where the thread's own block (and its stack's top) can be read.
StackBudget& ClaimSlotOfThisThread() {
  if (StackBudget* slot = SlotOfThisThread()) return *slot;
  MEMORY_BASIC_INFORMATION stack{};
  const std::uintptr_t here = HereOnTheStack();
  if (VirtualQuery(reinterpret_cast<const void*>(here), &stack, sizeof stack) == 0) std::abort();
  const auto low = reinterpret_cast<std::uintptr_t>(stack.AllocationBase);
  const auto high = reinterpret_cast<std::uintptr_t>(reinterpret_cast<NT_TIB*>(NtCurrentTeb())->StackBase);
  for (StackBudget& slot : g_slots) {
    std::uintptr_t expected = 0;
    if (slot.low.compare_exchange_strong(expected, low, std::memory_order_acq_rel)) {
      slot.budget = ThreadBudget{};
      slot.high.store(high, std::memory_order_release);
      return slot;
    }
  }
  std::abort();  // more threads armed at once than there are slots
}

ThreadBudget CurrentBudget() {
  const StackBudget* slot = SlotOfThisThread();
  return slot ? slot->budget : ThreadBudget{};
}

// A thread leaves its slot once no AllocationFailure of it is alive.
void SetBudget(const ThreadBudget& budget) {
  if (budget.armed) {
    ClaimSlotOfThisThread().budget = budget;
  } else if (StackBudget* slot = SlotOfThisThread()) {
    slot->high.store(0, std::memory_order_release);
    slot->low.store(0, std::memory_order_release);
  }
}

// Counts the allocation against the thread's budget; false when it is refused.
bool Spend() {
  StackBudget* slot = SlotOfThisThread();
  if (!slot || !slot->budget.armed) return true;
  if (slot->budget.remaining == 0) {
    ++slot->budget.refused;
    return false;
  }
  --slot->budget.remaining;
  return true;
}
#else
thread_local ThreadBudget t_budget;

ThreadBudget CurrentBudget() { return t_budget; }
void SetBudget(const ThreadBudget& budget) { t_budget = budget; }

bool Spend() {
  if (!t_budget.armed) return true;
  if (t_budget.remaining == 0) {
    ++t_budget.refused;
    return false;
  }
  --t_budget.remaining;
  return true;
}
#endif

void* Allocate(std::size_t size) {
  if (!Spend()) throw std::bad_alloc();
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

}  // namespace

AllocationFailure::AllocationFailure(std::size_t allowed) {
  const ThreadBudget previous = CurrentBudget();
  m_previous = Budget{previous.armed, previous.remaining, previous.refused};
  SetBudget(ThreadBudget{true, allowed, 0});
}

AllocationFailure::~AllocationFailure() {
  SetBudget(ThreadBudget{m_previous.armed, m_previous.remaining, m_previous.refused + CurrentBudget().refused});
}

std::size_t AllocationFailure::refused() const { return CurrentBudget().refused; }

}  // namespace tessavel::testing

void* operator new(std::size_t size) { return tessavel::testing::Allocate(size); }
void* operator new[](std::size_t size) { return tessavel::testing::Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
