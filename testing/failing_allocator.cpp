// Replaces the global operator new and delete of the test program. The C++
// runtime's nothrow forms are built on these, so every allocation passes here.
#include "testing/failing_allocator.h"

#include <cstdlib>
#include <new>

namespace tessavel::testing {
namespace {

struct ThreadBudget {
  bool armed = false;
  std::size_t remaining = 0;
  std::size_t refused = 0;
};

thread_local ThreadBudget t_budget;

void* Allocate(std::size_t size) {
  if (t_budget.armed) {
    if (t_budget.remaining == 0) {
      ++t_budget.refused;
      throw std::bad_alloc();
    }
    --t_budget.remaining;
  }
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

}  // namespace

AllocationFailure::AllocationFailure(std::size_t allowed)
    : m_previous{t_budget.armed, t_budget.remaining, t_budget.refused} {
  t_budget = ThreadBudget{true, allowed, 0};
}

AllocationFailure::~AllocationFailure() {
  t_budget = ThreadBudget{m_previous.armed, m_previous.remaining, m_previous.refused + t_budget.refused};
}

std::size_t AllocationFailure::refused() const { return t_budget.refused; }

}  // namespace tessavel::testing

void* operator new(std::size_t size) { return tessavel::testing::Allocate(size); }
void* operator new[](std::size_t size) { return tessavel::testing::Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
