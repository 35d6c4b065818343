/*
 * One flag, set only once creation succeeds, decides whether Term deletes and Lock enters.
 */
#include "com/critical_section.h"

namespace tessavel::com {

HRESULT CComCriticalSection::Init() noexcept {
  if (m_initialized) return S_OK;
  // No spinning: these sections guard one-time creation, not a hot path.
  if (!InitializeCriticalSectionAndSpinCount(&m_section, 0)) {
    DWORD error = GetLastError();
    // HRESULT_FROM_WIN32(0) is S_OK, so a zero error code would turn this failure into success.
    return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_OUTOFMEMORY;
  }
  m_initialized = true;
  return S_OK;
}

void CComCriticalSection::Term() noexcept {
  if (!m_initialized) return;
  DeleteCriticalSection(&m_section);
  // Makes a repeated Term, such as the destructor's, do nothing.
  m_initialized = false;
}

HRESULT CComCriticalSection::Lock() noexcept {
  if (!m_initialized) return E_UNEXPECTED;
  EnterCriticalSection(&m_section);
  return S_OK;
}

}  // namespace tessavel::com
