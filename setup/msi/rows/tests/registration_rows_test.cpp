// The MSI's registry rows: registry scripts applied in order, the type
// library's keys, and the rows as WiX writes them into Formatted columns.
#include "setup/msi/rows/registration_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/registry/script_parser.h"
#include "setup/msi/rows/byte_reader.h"
#include "setup/msi/rows/pe_resource_reader.h"
#include "setup/msi/rows/type_library_reader.h"
#include "setup/msi/rows/wix_registry_values.h"

namespace tessavel::msi {
namespace {

com::RegistryScript Parsed(const std::wstring& text) {
  com::RegistryScript script;
  com::ScriptParseError error;
  EXPECT_TRUE(com::ParseRegistryScript(text, {{L"MODULE", L"C:\\x.dll"}}, script, error)) << error.line;
  return script;
}

std::vector<RegistryRow> RowsOf(const std::vector<std::wstring>& scripts) {
  RegistrationRows rows;
  for (const std::wstring& text : scripts) {
    std::wstring error;
    EXPECT_TRUE(rows.AddScript(Parsed(text), error)) << std::string(error.begin(), error.end());
  }
  return rows.Rows();
}

TEST(RegistrationRows, ScriptsApplyInOrderAsTheRegistrarDoes) {
  struct Case {
    const char* what;
    std::vector<std::wstring> scripts;
    std::vector<RegistryRow> expected;
  } cases[] = {
      {"a later ForceRemove key replaces what an earlier script wrote there, subkeys and all",
       {L"HKCR { NoRemove H { ForceRemove T = s 'first' { Sub = s 'gone' } } }",
        L"HKCR { NoRemove H { ForceRemove T = s 'second' } }"},
       {{L"H\\T", std::nullopt, L"second"}}},
      {"a plain key keeps the other script's values and takes the new ones",
       {L"HKCR { K { val A = s '1' } }", L"HKCR { K = s 'd' { val A = s '2' val B = s '3' } }"},
       {{L"K", std::nullopt, L"d"}, {L"K", std::wstring(L"A"), L"2"}, {L"K", std::wstring(L"B"), L"3"}}},
      {"keys compare without regard to ASCII case, and sort so, the default value first",
       {L"HKCR { b { val z = s '1' } A = s 'x' { val Y = s '2' } }", L"HKCR { B { val Z = s '3' } }"},
       {{L"A", std::nullopt, L"x"}, {L"A", std::wstring(L"Y"), L"2"}, {L"b", std::wstring(L"z"), L"3"}}},
      {"NoRemove keys write nothing of their own; replacements are in the data",
       {L"HKCR { NoRemove CLSID { NoRemove '*' { S = s '%MODULE%' } } }"},
       {{L"CLSID\\*\\S", std::nullopt, L"C:\\x.dll"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowsOf(c.scripts), c.expected) << c.what;
  }
}

TEST(RegistrationRows, AKeyWithoutAnyValueIsRefusedByName) {
  RegistrationRows rows;
  std::wstring error;
  EXPECT_FALSE(rows.AddScript(Parsed(L"HKCR { NoRemove CLSID { Empty { } } }"), error));
  EXPECT_NE(error.find(L"CLSID\\Empty"), std::wstring::npos);
  // Once a value lands below it, the key is written through that value.
  EXPECT_TRUE(rows.AddScript(Parsed(L"HKCR { Full { Below = s 'v' } }"), error));
}

TEST(RegistrationRows, TypeLibraryKeysAreThoseRegisterTypeLibWrites) {
  TypeLibraryFacts library;
  library.guid = L"{11111111-2222-3333-4444-555555555555}";
  library.majorVersion = 1;
  library.minorVersion = 10;
  library.lcid = 0x409;
  library.flags = 0x2;
  library.systemKind = 3;
  library.name = L"Lib";
  library.docString = L"Lib 1.10";
  library.typeInfos = {
      {L"{A0000000-0000-0000-0000-000000000001}", L"IDual", kTypeKindDispatch, kTypeFlagDual | kTypeFlagOleAutomation},
      {L"{A0000000-0000-0000-0000-000000000002}", L"DPure", kTypeKindDispatch, 0},
      {L"{A0000000-0000-0000-0000-000000000003}", L"IAutomation", kTypeKindInterface, kTypeFlagOleAutomation},
      {L"{A0000000-0000-0000-0000-000000000004}", L"ICustom", kTypeKindInterface, 0},
      {L"{A0000000-0000-0000-0000-000000000005}", L"Coclass", 5, 0},
  };
  RegistrationRows rows;
  rows.AddTypeLibrary(library, L"C:\\lib.dll", L"C:\\");
  const std::wstring lib = L"TypeLib\\{11111111-2222-3333-4444-555555555555}\\1.a";
  const std::wstring automation = L"{00020424-0000-0000-C000-000000000046}";
  const std::wstring dispatch = L"{00020420-0000-0000-C000-000000000046}";
  std::vector<RegistryRow> expected;
  for (const auto& [iid, name, proxy] : {std::tuple{L"1", L"IDual", automation}, std::tuple{L"2", L"DPure", dispatch},
                                         std::tuple{L"3", L"IAutomation", automation}}) {
    const std::wstring key = std::wstring(L"Interface\\{A0000000-0000-0000-0000-00000000000") + iid + L"}";
    expected.push_back({key, std::nullopt, name});
    expected.push_back({key + L"\\ProxyStubClsid", std::nullopt, proxy});
    expected.push_back({key + L"\\ProxyStubClsid32", std::nullopt, proxy});
    expected.push_back({key + L"\\TypeLib", std::nullopt, library.guid});
    expected.push_back({key + L"\\TypeLib", std::wstring(L"Version"), L"1.a"});
  }
  expected.push_back({lib, std::nullopt, L"Lib 1.10"});
  expected.push_back({lib + L"\\409\\win64", std::nullopt, L"C:\\lib.dll"});
  expected.push_back({lib + L"\\FLAGS", std::nullopt, L"10"});  // 2 | LIBFLAG_FHASDISKIMAGE, in decimal
  expected.push_back({lib + L"\\HELPDIR", std::nullopt, L"C:\\"});
  EXPECT_EQ(rows.Rows(), expected);

  // Without a help folder, and a library without a doc string named by its name.
  library.docString.clear();
  RegistrationRows second;
  second.AddTypeLibrary(library, L"C:\\lib.dll", L"");
  for (const RegistryRow& row : second.Rows()) {
    EXPECT_EQ(row.key.find(L"HELPDIR"), std::wstring::npos);
    if (row.key == lib) EXPECT_EQ(row.data, L"Lib");
  }
}

TEST(WixRegistryValues, TextsReachTheFormattedColumnsAsThemselves) {
  const std::wstring file(1, kInstalledFilePath), folder(1, kInstalledFolder);
  const std::string xml = WixRegistryValues(
      {{L"CLSID\\{X}\\[y]", std::wstring(L"a&b"), L"#1 <\"q\">"}, {L"K", std::nullopt, file + L" in " + folder}},
      "dll_x64", "INSTALLDIR");
  EXPECT_NE(xml.find("<RegistryValue Root=\"HKCR\" Key=\"CLSID\\{X}\\[\\[]y[\\]]\" Name=\"a&amp;b\" Type=\"string\" "
                     "Value=\"##1 &lt;&quot;q&quot;&gt;\"/>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<RegistryValue Root=\"HKCR\" Key=\"K\" Type=\"string\" Value=\"[#dll_x64] in [INSTALLDIR]\"/>"),
            std::string::npos)
      << xml;
}

TEST(Readers, RefuseWhatIsNoDllOrTypeLibraryAtAnyLength) {
  // A DLL's and a type library's headers cut short at every length, and
  // filled with what points far outside: refused, never read past.
  std::string pe = "MZ";
  pe.resize(0x40, '\0');
  pe[0x3C] = 0x40;
  pe += std::string("PE\0\0", 4);
  pe.resize(0x200, '\xFF');
  std::string library = "MSFT";
  library.resize(0x200, '\xFF');
  for (std::size_t length = 0; length <= 0x200; ++length) {
    std::string data, error;
    EXPECT_FALSE(ReadNamedTypeResource(pe.substr(0, length), "REGISTRY", 101, data, error)) << length;
    EXPECT_FALSE(error.empty());
    TypeLibraryFacts facts;
    EXPECT_FALSE(ReadTypeLibrary(library.substr(0, length), facts, error)) << length;
  }
}

TEST(ByteReader, ReadsLittleEndianUpToTheLastByteAndNoFurther) {
  const std::string bytes("\x01\x02\x03\x04\x05", 5);
  const ByteReader reader(bytes);
  EXPECT_EQ(reader.U32(0), 0x04030201u);
  EXPECT_EQ(reader.U32(1), 0x05040302u);
  EXPECT_EQ(reader.U16(3), 0x0504u);
  EXPECT_EQ(reader.U8(4), 0x05u);
  EXPECT_EQ(reader.Span(5, 0), std::string_view());
  // Past the end, and offsets whose sum with the size would wrap around.
  const struct {
    std::uint64_t offset, size;
  } outside[] = {{2, 4}, {4, 2}, {5, 1}, {6, 0}, {~0ull, 1}, {1, ~0ull}, {~0ull - 1, 4}};
  for (const auto& read : outside) {
    EXPECT_FALSE(reader.Holds(read.offset, read.size)) << read.offset << "+" << read.size;
    EXPECT_FALSE(reader.Span(read.offset, read.size)) << read.offset << "+" << read.size;
  }
  EXPECT_FALSE(reader.U32(2));
  EXPECT_FALSE(reader.U16(4));
  EXPECT_FALSE(reader.U8(5));
  EXPECT_FALSE(reader.U32(~0ull - 1));
}

}  // namespace
}  // namespace tessavel::msi
