// A powershell.exe of the release tests' own, put where the setup looks for
// Windows PowerShell, so that a test reads what the setup asked of PowerShell
// and chooses how PowerShell answers. Each run appends to powershell.log
// beside itself (UTF-8) its command line, then, indented, the script that
// -File names, as a full path from the working folder (copied to
// powershell.script for the test to compare), and what the package steps
// read from the environment. It answers with
// the line of powershell.answers that names the step (the command line's
// last word): "Stage 1" exits with 1, "Stage hang" never returns; without
// such a line, with the number powershell.exit holds, else 0.
#include <windows.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "win32/kernel_handle.h"

namespace {

std::wstring OwnFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return L".";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\'));
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], size, nullptr, nullptr);
  return utf8;
}

// The variable's value; `isSet` tells an empty one from none.
std::wstring Environment(const wchar_t* name, bool& isSet) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  isSet = size != 0;
  if (!isSet) return std::wstring();
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, &value[0], size));
  return value;
}

bool AppendText(const std::wstring& path, const std::string& text) {
  const tessavel::KernelHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

std::string ReadText(const std::wstring& path) {
  const tessavel::KernelHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::string();
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read != 0) text.append(buffer, read);
  return text;
}

// The file `-File` names, unquoted, as a full path from the working folder;
// "" when the command line has none.
std::wstring ScriptPath(const std::wstring& commandLine) {
  const std::wstring option = L" -File ";
  const size_t start = commandLine.find(option);
  if (start == std::wstring::npos) return std::wstring();
  const size_t begin = start + option.size();
  const std::wstring relative = commandLine.substr(begin, commandLine.find(L' ', begin) - begin);
  std::wstring full(MAX_PATH, L'\0');
  const DWORD length = GetFullPathNameW(relative.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
  if (length == 0 || length >= full.size()) return relative;
  full.resize(length);
  return full;
}

std::wstring LastWord(std::wstring text) {
  while (!text.empty() && (text.back() == L'"' || text.back() == L' ')) text.pop_back();
  return text.substr(text.find_last_of(L" \"") + 1);  // npos + 1 is 0
}

// "hang", a number, or "" when neither file answers.
std::string AnswerFor(const std::wstring& folder, const std::string& step) {
  std::istringstream answers(ReadText(folder + L"\\powershell.answers"));
  std::string name, answer;
  while (answers >> name >> answer) {
    if (name == step) return answer;
  }
  return ReadText(folder + L"\\powershell.exit");
}

}  // namespace

int wmain() {
  const std::wstring folder = OwnFolder();
  const std::wstring commandLine = GetCommandLineW();
  std::string record = Utf8(commandLine) + "\n";
  const std::wstring script = ScriptPath(commandLine);
  bool unsignedSet = false;
  const std::wstring unsignedPackage = Environment(L"TESSAVEL_PACKAGE_UNSIGNED", unsignedSet);
  if (!script.empty()) {
    const bool copied = CopyFileW(script.c_str(), (folder + L"\\powershell.script").c_str(), FALSE) != FALSE;
    record += "  script=" + Utf8(script) + (copied ? "" : " (missing)") + "\n";
  }
  if (unsignedSet) record += "  TESSAVEL_PACKAGE_UNSIGNED=" + Utf8(unsignedPackage) + "\n";
  if (!AppendText(folder + L"\\powershell.log", record)) return 90;
  const std::string answer = AnswerFor(folder, Utf8(LastWord(commandLine)));
  if (answer.rfind("hang", 0) == 0) {
    Sleep(INFINITE);
  }
  return std::atoi(answer.c_str());
}
