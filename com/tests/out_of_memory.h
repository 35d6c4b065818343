// Running out of memory on demand: this test program replaces the global
// operator new, and while a FailingAllocations lives, every allocation of
// the thread that made it throws std::bad_alloc, as a full heap would.
#pragma once

namespace tessavel::com::test {

class FailingAllocations {
 public:
  FailingAllocations();
  ~FailingAllocations();
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;

  // Allocations refused since construction.
  int Refused() const;

 private:
  int m_refusedBefore;
};

}  // namespace tessavel::com::test
