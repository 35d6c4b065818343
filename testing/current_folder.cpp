#include "testing/current_folder.h"

namespace tessavel::testing {

CurrentFolder::CurrentFolder(const std::wstring& folder) {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return;
  m_before.assign(length, L'\0');
  m_before.resize(GetCurrentDirectoryW(length, m_before.data()));
  m_set = SetCurrentDirectoryW(folder.c_str()) != FALSE;
}

CurrentFolder::~CurrentFolder() {
  if (m_set) SetCurrentDirectoryW(m_before.c_str());
}

RelativeForms RelativeFormsOf(const std::wstring& path) {
  const std::wstring name = path.substr(path.rfind(L'\\') + 1);
  return {name, L".\\" + name, path.substr(0, 2) + name, path.substr(2)};
}

}  // namespace tessavel::testing
