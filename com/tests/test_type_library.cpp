#include "com/tests/test_type_library.h"

#include <string>

#include "win32/com_ptr.h"
#include "com/tests/com_test_h.h"
#include "testing/this_program_path.h"

namespace tessavel::com::test {

namespace {

// Longer than any one registration test takes, shorter than CTest's timeout.
constexpr DWORD kLockTimeoutMs = 60000;

SYSKIND ThisSystemKind() { return sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32; }

}  // namespace

TypeLibraryRegistrationLock::TypeLibraryRegistrationLock()
    : m_mutex(CreateMutexW(nullptr, FALSE, L"Local\\TessavelComTestTypeLibrary")) {
  if (m_mutex == nullptr) return;
  DWORD wait = WaitForSingleObject(m_mutex, kLockTimeoutMs);
  // An abandoned mutex is ours all the same: its last holder crashed, and
  // the registration it left is put right by whoever takes it next.
  m_held = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

TypeLibraryRegistrationLock::~TypeLibraryRegistrationLock() {
  if (m_held) ReleaseMutex(m_mutex);
  if (m_mutex != nullptr) CloseHandle(m_mutex);
}

HRESULT RegisterTestTypeLibrary() {
  std::wstring path = testing::ThisProgramPath();
  if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());
  ComPtr<ITypeLib> library;
  HRESULT hr = LoadTypeLib(path.c_str(), &library);
  if (FAILED(hr)) return hr;
  return RegisterTypeLib(library.Get(), path.data(), nullptr);
}

HRESULT UnregisterTestTypeLibrary() {
  // UnRegisterTypeLib's answer for a library that is not registered differs
  // between systems (Wine gives E_INVALIDARG), so ask first.
  BSTR path = nullptr;
  if (FAILED(QueryPathOfRegTypeLib(LIBID_TessavelComTestLib, 1, 0, LANG_NEUTRAL, &path))) {
    return S_OK;
  }
  SysFreeString(path);
  return UnRegisterTypeLib(LIBID_TessavelComTestLib, 1, 0, LANG_NEUTRAL, ThisSystemKind());
}

HRESULT LoadRegisteredTestTypeLibrary(LCID lcid) {
  ComPtr<ITypeLib> library;
  return LoadRegTypeLib(LIBID_TessavelComTestLib, 1, 0, lcid, &library);
}

ScopedTestTypeLibrary::ScopedTestTypeLibrary() {
  if (m_lock.Held()) m_registered = RegisterTestTypeLibrary();
}

ScopedTestTypeLibrary::~ScopedTestTypeLibrary() {
  if (m_lock.Held()) UnregisterTestTypeLibrary();
}

}  // namespace tessavel::com::test
