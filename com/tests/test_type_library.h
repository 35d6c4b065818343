// The test type library's registration, which its tests switch on and off.
// CTest runs test processes side by side in one Wine prefix, and the
// registration lives in that prefix's registry: every test that depends on
// it holds TypeLibraryRegistrationLock, a mutex shared across processes.
#pragma once

#include <windows.h>
#include <oaidl.h>

namespace tessavel::com::test {

class TypeLibraryRegistrationLock {
 public:
  TypeLibraryRegistrationLock();
  ~TypeLibraryRegistrationLock();
  TypeLibraryRegistrationLock(const TypeLibraryRegistrationLock&) = delete;
  TypeLibraryRegistrationLock& operator=(const TypeLibraryRegistrationLock&) = delete;

  // False when another process held the lock for longer than a test may run.
  bool Held() const { return m_held; }

 private:
  HANDLE m_mutex = nullptr;
  bool m_held = false;
};

// Registers the type library carried by this test program as TYPELIB 1.
HRESULT RegisterTestTypeLibrary();
// Removes that registration; a library that is not registered is no error.
HRESULT UnregisterTestTypeLibrary();
// What LoadRegTypeLib gives right now for the test library, version 1.0:
// the failure that the type-information holder must pass on.
HRESULT LoadRegisteredTestTypeLibrary(LCID lcid);

// Holds the lock and the registration for a test's whole run.
class ScopedTestTypeLibrary {
 public:
  ScopedTestTypeLibrary();
  ~ScopedTestTypeLibrary();
  ScopedTestTypeLibrary(const ScopedTestTypeLibrary&) = delete;
  ScopedTestTypeLibrary& operator=(const ScopedTestTypeLibrary&) = delete;

  // The lock was taken and the registration succeeded.
  bool Ready() const { return m_lock.Held() && SUCCEEDED(m_registered); }
  HRESULT RegistrationResult() const { return m_registered; }

 private:
  TypeLibraryRegistrationLock m_lock;
  HRESULT m_registered = E_FAIL;
};

}  // namespace tessavel::com::test
