// Test support: makes operator new fail on demand, on the calling thread only,
// so that the code under test meets std::bad_alloc at every allocation in turn.
#pragma once

#include <cstddef>

namespace tessavel::testing {

// While it lives, the calling thread may allocate `allowed` more times; every
// allocation after those throws std::bad_alloc. Other threads are unaffected.
class AllocationFailure {
 public:
  explicit AllocationFailure(std::size_t allowed);
  ~AllocationFailure();
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;

  // Whether an allocation has been refused so far.
  bool fired() const;
};

}  // namespace tessavel::testing
