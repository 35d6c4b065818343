// Running out of memory on demand: a program linked with this replaces the
// global operator new, and while an AllocationFailure lives, the thread that
// made it meets std::bad_alloc as a full heap would, at an allocation of the
// test's choosing. Other threads are unaffected.
#pragma once

#include <cstddef>

namespace tessavel::testing {

// The calling thread may allocate `allowed` more times; every allocation
// after those throws std::bad_alloc. Made with none allowed, every allocation
// of the thread fails.
class AllocationFailure {
 public:
  explicit AllocationFailure(std::size_t allowed = 0);
  ~AllocationFailure();
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;

  // Whether an allocation has been refused so far.
  bool fired() const { return refused() > 0; }
  // Allocations refused since construction.
  std::size_t refused() const;

 private:
  struct Budget {
    bool armed = false;
    std::size_t remaining = 0;
    std::size_t refused = 0;
  };
  Budget m_previous;  // an enclosing AllocationFailure's, given back at the end
};

}  // namespace tessavel::testing
