#include "com/tests/test_server.h"

#include "com/class_factory.h"

namespace tessavel::com::test {

const GUID APPID_ComTest = {0xB7283001, 0xA35E, 0x459C, {0x88, 0x0B, 0x67, 0xBB, 0xBD, 0x92, 0x8C, 0x98}};
const CLSID CLSID_TestSlowFactory = {0xE48B900C, 0xBE29, 0x4805, {0xA7, 0x4B, 0xDB, 0xD1, 0xDE, 0xA4, 0xBE, 0xDB}};
const CLSID CLSID_TestNowhere = {0xA11B9C5D, 0xBF08, 0x4C0C, {0xAA, 0x30, 0x1F, 0xA4, 0x7A, 0x66, 0x40, 0x49}};

CTestModule g_testModule;

std::vector<std::string> g_registrationLog;
RegistrationResults g_registrationResults;
std::atomic<int> g_slowFactoriesCreated{0};

HRESULT CTestCounter::get_Count(LONG* value) noexcept {
  if (value == nullptr) return E_POINTER;
  *value = m_count;
  return S_OK;
}

HRESULT CTestCounter::Add(LONG amount) noexcept {
  m_count += amount;
  return S_OK;
}

namespace {

HRESULT RecordRegistration(const char* name, bool registering, HRESULT result) noexcept {
  try {
    g_registrationLog.push_back(std::string(name) + (registering ? ": register" : ": unregister"));
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  return result;
}

}  // namespace

HRESULT UpdateShellObjectRegistry(bool registering) noexcept {
  return RecordRegistration("shell object", registering, g_registrationResults.shellObject);
}

HRESULT UpdateCounterRegistry(bool registering) noexcept {
  return RecordRegistration("counter", registering, g_registrationResults.counter);
}

HRESULT CreateSlowClassObject(InstanceCreator createInstance, REFIID riid, void** ppv) noexcept {
  ++g_slowFactoriesCreated;
  Sleep(50);
  return CComClassFactory::CreateClassObject(createInstance, riid, ppv);
}

}  // namespace tessavel::com::test
