// msi_registry_rows DLL FILE_ID FOLDER_ID APPID OUTPUT [--no-help-folder]
//
// Writes, as WiX RegistryValue elements, what `regsvr32 DLL` leaves in the
// registry view of the DLL's bitness: its registry scripts (REGISTRY 101 and
// 102) in the order DllRegisterServer runs them, with the replacements it
// gives them (APPID, and the DLL's own path as Module and Module_Raw), then
// RegisterTypeLib's keys for TYPELIB 1. FILE_ID is the MSI's File key of the
// DLL, whose installed path takes the place of the DLL's path; FOLDER_ID the
// Directory key of its folder. --no-help-folder leaves out HELPDIR, which the
// type library's first registration alone writes: for the DLL registered second.
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "com/registry/script_parser.h"
#include "server/resource_ids.h"
#include "setup/msi/rows/pe_resource_reader.h"
#include "setup/msi/rows/registration_rows.h"
#include "setup/msi/rows/type_library_reader.h"
#include "setup/msi/rows/wix_registry_values.h"

using namespace tessavel;

namespace {

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

int Fail(const std::string& why) {
  std::cerr << "msi_registry_rows: " << why << "\n";
  return 1;
}

// The script's bytes as the registrar reads them: up to the first null,
// 8-bit text. Only ASCII is taken, whatever code page the installing
// machine has.
bool ScriptText(const std::string& bytes, std::wstring& text) {
  text.clear();
  for (char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (c == 0) break;
    if (c > 0x7F) return false;
    text.push_back(static_cast<wchar_t>(c));
  }
  return true;
}

int Run(int argc, char** argv) {
  const bool helpFolder = !(argc == 7 && std::string(argv[6]) == "--no-help-folder");
  if (argc != 6 && helpFolder) return Fail("usage: msi_registry_rows DLL FILE_ID FOLDER_ID APPID OUTPUT [--no-help-folder]");
  const std::string dllPath = argv[1], fileId = argv[2], folderId = argv[3], outputPath = argv[5];
  const std::string appIdText = argv[4];
  std::ifstream input(dllPath, std::ios::binary);
  if (!input) return Fail("cannot read " + dllPath);
  const std::string image((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());

  const std::wstring installedPath(1, msi::kInstalledFilePath);
  const com::Replacements replacements = {{L"APPID", std::wstring(appIdText.begin(), appIdText.end())},
                                          {L"Module", installedPath},
                                          {L"Module_Raw", installedPath}};
  msi::RegistrationRows rows;
  for (const unsigned id : {IDR_MODULE_SCRIPT, IDR_CLASS_SCRIPT}) {
    std::string bytes, error;
    if (!msi::ReadNamedTypeResource(image, "REGISTRY", static_cast<std::uint16_t>(id), bytes, error)) {
      return Fail(dllPath + ": " + error);
    }
    std::wstring text;
    if (!ScriptText(bytes, text)) return Fail(dllPath + ": REGISTRY " + std::to_string(id) + " is not ASCII text");
    com::RegistryScript script;
    com::ScriptParseError parseError;
    if (!com::ParseRegistryScript(text, replacements, script, parseError)) {
      return Fail(dllPath + ": REGISTRY " + std::to_string(id) + ", line " + std::to_string(parseError.line) + ": " +
                  Narrow(parseError.message));
    }
    std::wstring rowError;
    if (!rows.AddScript(script, rowError)) return Fail(dllPath + ": REGISTRY " + std::to_string(id) + ": " + Narrow(rowError));
  }

  std::string library, error;
  if (!msi::ReadNamedTypeResource(image, "TYPELIB", IDR_TYPELIB, library, error)) return Fail(dllPath + ": " + error);
  msi::TypeLibraryFacts facts;
  if (!msi::ReadTypeLibrary(library, facts, error)) return Fail(dllPath + ": TYPELIB 1: " + error);
  rows.AddTypeLibrary(facts, installedPath, helpFolder ? std::wstring(1, msi::kInstalledFolder) : std::wstring());

  std::ofstream output(outputPath, std::ios::binary | std::ios::trunc);
  output << msi::WixRegistryValues(rows.Rows(), fileId, folderId);
  output.close();
  if (!output) return Fail("cannot write " + outputPath);
  return 0;
}

}  // namespace

// Whatever fails, the build says which DLL it was making the rows of, and
// stops: no exception leaves main unreported.
int main(int argc, char** argv) {
  const std::string dllPath = argc > 1 ? argv[1] : "(no DLL given)";
  try {
    return Run(argc, argv);
  } catch (const std::exception& failure) {
    return Fail(dllPath + ": " + failure.what());
  } catch (...) {
    return Fail(dllPath + ": an unknown failure");
  }
}
