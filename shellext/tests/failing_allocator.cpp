// Replaces the global operator new and delete of the test program.
#include "shellext/tests/failing_allocator.h"

#include <cstdlib>
#include <new>

namespace tessavel::testing {
namespace {

struct ThreadBudget {
  bool armed = false;
  std::size_t remaining = 0;
  bool fired = false;
};

// One budget for each thread: a thread that never armed its own has armed false, and its
// allocations go straight to malloc.
thread_local ThreadBudget budget;

void* Allocate(std::size_t size) {
  if (budget.armed) {
    // With 2 allowed, remaining goes 2, 1, 0 and the third request throws. It then stays at 0, so
    // later requests throw too.
    if (budget.remaining == 0) {
      budget.fired = true;
      throw std::bad_alloc();
    }
    --budget.remaining;
  }
  // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
  // for one byte.
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

}  // namespace

AllocationFailure::AllocationFailure(std::size_t allowed) { budget = ThreadBudget{true, allowed, false}; }

AllocationFailure::~AllocationFailure() { budget.armed = false; }

bool AllocationFailure::fired() const { return budget.fired; }

}  // namespace tessavel::testing

void* operator new(std::size_t size) { return tessavel::testing::Allocate(size); }
void* operator new[](std::size_t size) { return tessavel::testing::Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
