#include "com/module.h"

#include "com/catch_as_hresult.h"

namespace tessavel::com {

CAtlModule::CAtlModule() noexcept {
  // Objects and type-information holders find the module through this
  // pointer; there is one module per process, as there is one DLL image.
  s_current = this;
  if (FAILED(m_moduleCriticalSection.Init())) SetInitFailed(true);
}

CAtlModule::~CAtlModule() {
  Term();
  if (s_current == this) s_current = nullptr;
}

HRESULT CAtlModule::AddTermFunc(TermFunction function, void* data) noexcept {
  CriticalSectionLock lock(m_moduleCriticalSection);
  HRESULT hr = lock.Enter();
  if (FAILED(hr)) return hr;
  return CatchAsHresult([&] {
    m_termFunctions.push_back({function, data});
    return S_OK;
  });
}

void CAtlModule::Term() noexcept {
  // Taken out of the list before they run, so that a function that registers
  // itself again (a holder reloading on demand) is kept for the next Term.
  std::vector<TermFunctionEntry> functions;
  {
    CriticalSectionLock lock(m_moduleCriticalSection);
    if (FAILED(lock.Enter())) return;
    functions.swap(m_termFunctions);
  }
  for (auto entry = functions.rbegin(); entry != functions.rend(); ++entry) {
    entry->function(entry->data);
  }
}

}  // namespace tessavel::com
