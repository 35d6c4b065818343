// Critical sections for the COM layer: a real one whose creation can fail and
// is reported as an HRESULT, a stand-in with the same shape for objects that
// live in one apartment, and the guard that leaves whichever one it entered.
#pragma once

#include <windows.h>

namespace tessavel::com {

// Owns a CRITICAL_SECTION. Init is separate from construction because creating
// one can fail (low memory on older systems) and that failure has to reach
// the caller as an HRESULT; the destructor deletes it only if Init succeeded.
class CComCriticalSection {
 public:
  CComCriticalSection() noexcept = default;
  ~CComCriticalSection() { Term(); }
  CComCriticalSection(const CComCriticalSection&) = delete;
  CComCriticalSection& operator=(const CComCriticalSection&) = delete;

  HRESULT Init() noexcept;
  void Term() noexcept;
  // Fails with E_UNEXPECTED when Init never succeeded, rather than entering
  // an uninitialised section.
  HRESULT Lock() noexcept;
  void Unlock() noexcept { LeaveCriticalSection(&m_section); }
  bool IsInitialized() const noexcept { return m_initialized; }

 private:
  CRITICAL_SECTION m_section{};
  bool m_initialized = false;
};

// For objects whose calls all arrive on one thread: nothing to create, enter
// or leave, but the same interface so the thread model can choose either.
class CComFakeCriticalSection {
 public:
  HRESULT Init() noexcept { return S_OK; }
  void Term() noexcept {}
  HRESULT Lock() noexcept { return S_OK; }
  void Unlock() noexcept {}
};

// Leaves the critical section on every path out of the scope that entered it.
// Entering is a separate step because it can fail and the caller must see why.
template <class CriticalSection>
class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CriticalSection& section) noexcept : m_section(section) {}
  ~CriticalSectionLock() {
    if (m_entered) m_section.Unlock();
  }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

  HRESULT Enter() noexcept {
    HRESULT hr = m_section.Lock();
    m_entered = SUCCEEDED(hr);
    return hr;
  }

 private:
  CriticalSection& m_section;
  bool m_entered = false;
};

}  // namespace tessavel::com
