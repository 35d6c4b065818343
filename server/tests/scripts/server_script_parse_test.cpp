// The two scripts the server ships, as their resources hold them (CR LF line
// ends, its identifiers filled in), parse to the registration they stand for.
#include "com/registry/script_parser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "server/tests/scripts/script_file.h"
#include "testing/row_label.h"
#include "testing/script_writer.h"

namespace tessavel::com {
namespace {

using testing::LabelName;
using testing::PrintRow;
using testing::WriteRegistryScript;

struct ShippedScript {
  const char* label;
  const char* path;
  const wchar_t* classId;
};

void PrintTo(const ShippedScript& row, std::ostream* out) { PrintRow(row, out); }

class ShippedScripts : public ::testing::TestWithParam<ShippedScript> {};

TEST_P(ShippedScripts, ParseToTheServerRegistration) {
  const std::wstring text = ReadScriptFile(GetParam().path);
  ASSERT_FALSE(text.empty()) << GetParam().path;
  EXPECT_NE(text.find(L"}\r\n\r\nHKCR\r\n{\r\n"), std::wstring::npos) << "line ends must be CR LF";

  const std::wstring appId = TESSAVEL_APPID_SERVER_TEXT;
  const Replacements replacements = {{L"APPID", appId},
                                     {L"APPID", L"{not this one}"},
                                     {L"Module", L"C:\\O''Brien\\Tessavel.dll"},
                                     {L"Module_Raw", L"C:\\O''Brien\\Tessavel.dll"}};
  RegistryScript script;
  ScriptParseError error;
  ASSERT_TRUE(ParseRegistryScript(text, replacements, script, error))
      << "line " << error.line << ": " << ::testing::PrintToString(error.message);

  const std::wstring classId = GetParam().classId;
  EXPECT_EQ(WriteRegistryScript(script),
            L"HKCR { NoRemove 'AppID' { '" + appId + L"' = s 'Tessavel' 'Tessavel.DLL' { val 'AppID' = s '" + appId +
                L"' } } } "
                L"HKCR { NoRemove 'CLSID' { ForceRemove '" + classId +
                L"' = s 'Tessavel' { 'InprocServer32' = s 'C:\\O''Brien\\Tessavel.dll' { val 'ThreadingModel' = s "
                L"'Apartment' } } } "
                L"NoRemove '*' { NoRemove 'ShellEx' { NoRemove 'ContextMenuHandlers' { ForceRemove 'Tessavel' = s '" +
                classId + L"' } } } }");
}

INSTANTIATE_TEST_SUITE_P(Server, ShippedScripts,
                         ::testing::Values(ShippedScript{"module script", TESSAVEL_MODULE_SCRIPT_PATH,
                                                       TESSAVEL_CLSID_MODULESCRIPT_TEXT},
                                         ShippedScript{"class script", TESSAVEL_CLASS_SCRIPT_PATH,
                                                       TESSAVEL_CLSID_CREATEHASH_TEXT}),
                         LabelName<ShippedScript>);

}  // namespace
}  // namespace tessavel::com
