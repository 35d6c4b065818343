#include "testing/test_registry_root.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/registry_tree_reader.h"

namespace tessavel::testing {


namespace {

constexpr wchar_t kTestsKey[] = L"Software\\Tessavel registrar tests";

std::wstring Widen(const char* text) { return std::wstring(text, text + std::char_traits<char>::length(text)); }

}  // namespace

std::wstring TestRegistryRoot::UniqueName() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::wstring name = L"Tessavel registrar test " + std::to_wstring(GetCurrentProcessId());
  if (test != nullptr) name += L" " + Widen(test->test_suite_name()) + L"." + Widen(test->name());
  std::replace(name.begin(), name.end(), L'/', L'.');
  return name;
}

TestRegistryRoot::TestRegistryRoot() : m_path(std::wstring(kTestsKey) + L"\\" + UniqueName()) {
  RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, m_key.Put(), nullptr),
            ERROR_SUCCESS);
}

TestRegistryRoot::~TestRegistryRoot() {
  m_key.Reset();
  EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str()), ERROR_SUCCESS) << "the test root could not be removed";
  // Fails while other tests still have their roots there, which is fine.
  RegDeleteKeyW(HKEY_CURRENT_USER, kTestsKey);
}

void TestRegistryRoot::CreateKey(const std::wstring& path) const {
  RegistryKey key;
  ASSERT_EQ(RegCreateKeyExW(m_key.Get(), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            key.Put(), nullptr),
            ERROR_SUCCESS);
}

void TestRegistryRoot::SetValue(const std::wstring& path, const std::wstring& name, const std::wstring& data) const {
  const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
  ASSERT_EQ(RegSetKeyValueW(m_key.Get(), path.c_str(), name.c_str(), REG_SZ, data.c_str(), bytes), ERROR_SUCCESS);
}

std::vector<std::wstring> TestRegistryRoot::State() const { return ReadRegistryTree(m_key.Get()); }

std::vector<std::wstring> Sorted(std::vector<std::wstring> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace tessavel::testing
