// A storage medium received from a data object, given back exactly once.
#pragma once

#include <windows.h>
#include <ole2.h>

namespace tessavel {

// Takes a medium that IDataObject::GetData filled in and calls
// ReleaseStgMedium on it when destroyed, which frees it the way its provider
// asked (freeing the memory, or releasing pUnkForRelease instead). Only a
// medium from a successful GetData belongs here: a failed call gives nothing.
class StgMediumGuard {
 public:
  explicit StgMediumGuard(const STGMEDIUM& received) noexcept : m_medium(received) {}
  ~StgMediumGuard() { ReleaseStgMedium(&m_medium); }
  StgMediumGuard(const StgMediumGuard&) = delete;
  StgMediumGuard& operator=(const StgMediumGuard&) = delete;

  const STGMEDIUM& Get() const noexcept { return m_medium; }

 private:
  STGMEDIUM m_medium;
};

}  // namespace tessavel
