#include "com/tests/out_of_memory.h"

#include <cstdlib>
#include <new>

namespace tessavel::com::test {
namespace {

thread_local int t_failingScopes = 0;
thread_local int t_refused = 0;

}  // namespace

FailingAllocations::FailingAllocations() : m_refusedBefore(t_refused) { ++t_failingScopes; }
FailingAllocations::~FailingAllocations() { --t_failingScopes; }
int FailingAllocations::Refused() const { return t_refused - m_refusedBefore; }

}  // namespace tessavel::com::test

// The C++ runtime's array and nothrow forms, and its operator delete, are
// built on these two, so replacing them covers every allocation.
void* operator new(std::size_t size) {
  using namespace tessavel::com::test;
  if (t_failingScopes > 0) {
    ++t_refused;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
