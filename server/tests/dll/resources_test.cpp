// The resources of the DLL file as the registrar and the type library loader
// find them: the two registry scripts and the type library exactly as they
// were generated, the string and version resources, and the type library's
// contents as LoadTypeLib reads them.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/built_files.h"
#include "testing/loaded_server.h"
#include "testing/read_file.h"
#include "tessavel_h.h"
#include "win32/com_ptr.h"

namespace tessavel {
namespace {

// 1033 is 0x0409, the same language that opens the string table name 040904B0 queried in the
// version test.
constexpr WORD kEnglishUnitedStates = 1033;

#ifdef _WIN64
// A type library records the system it was built for, so the expected value follows the pointer
// size this test is compiled with.
constexpr SYSKIND kSystemKind = SYS_WIN64;
#else
constexpr SYSKIND kSystemKind = SYS_WIN32;
#endif

// The standard automation library that ICreateHash's base comes from.
constexpr GUID kStdOleLibId = {0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Returns the element type that DllAsDataFile::Resource returns, so a generated file and a
// resource can be compared with a plain ==.
std::vector<unsigned char> ReadBuildFile(const char* path) {
  const std::string bytes = testing::ReadFileBytes(path);
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// The DLL opened as a data file, as the registrar opens it for its scripts.
class DllAsDataFile {
 public:
  // Loading as a data file maps the DLL without running its DllMain or resolving its imports, so
  // only its resources can be used through this handle. A failed load leaves null, which the
  // fixture's SetUp checks.
  DllAsDataFile() : m_module(LoadLibraryExW(testing::BuiltServerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
  ~DllAsDataFile() {
    if (m_module) FreeLibrary(m_module);
  }
  // A copy would hold the same handle and free it a second time.
  DllAsDataFile(const DllAsDataFile&) = delete;
  DllAsDataFile& operator=(const DllAsDataFile&) = delete;
  HMODULE get() const { return m_module; }

  // The bytes of a resource in US English; empty when there is none.
  std::vector<unsigned char> Resource(const wchar_t* type, WORD id) const {
    // FindResourceExW takes the type before the name, the reverse of FindResourceW. The id travels
    // as a pointer value made by MAKEINTRESOURCEW, not as text.
    HRSRC found = FindResourceExW(m_module, type, MAKEINTRESOURCEW(id), kEnglishUnitedStates);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(m_module, found);
    // LockResource returns a pointer into the mapped module. There is nothing to free, but it dies
    // with the module, which is why the bytes are copied out.
    const auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
    if (!bytes) return {};
    return std::vector<unsigned char>(bytes, bytes + SizeofResource(m_module, found));
  }

 private:
  HMODULE m_module;
};

class TessavelDllResourcesTest : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so the tests may use the module
  // handle without checking it again.
  void SetUp() override { ASSERT_NE(m_dll.get(), nullptr) << "LoadLibraryExW failed with " << GetLastError(); }
  DllAsDataFile m_dll;
};

TEST_F(TessavelDllResourcesTest, ScriptsAndTypeLibraryAreTheGeneratedFilesByteForByte) {
  struct Row {
    const char* name;
    const wchar_t* type;
    WORD id;
    const char* generated;
  };
  // REGISTRY and TYPELIB are custom resource types named by strings, unlike the numeric RT_ types,
  // so each row carries its type as text.
  const Row rows[] = {
      {"REGISTRY 101, the module script", L"REGISTRY", 101, TESSAVEL_MODULE_SCRIPT_PATH},
      {"REGISTRY 102, the class script", L"REGISTRY", 102, TESSAVEL_CLASS_SCRIPT_PATH},
      {"TYPELIB 1", L"TYPELIB", 1, TESSAVEL_TYPE_LIBRARY_PATH},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto expected = ReadBuildFile(row.generated);
    // This has to come before the comparison: Resource returns an empty vector for a missing
    // resource, so an unreadable file and a missing resource would otherwise compare equal.
    ASSERT_FALSE(expected.empty()) << "cannot read " << row.generated;
    EXPECT_EQ(m_dll.Resource(row.type, row.id), expected);
  }
  // The scripts are 8-bit text with CR LF line ends and nothing else.
  for (WORD id : {WORD(101), WORD(102)}) {
    SCOPED_TRACE("REGISTRY " + std::to_string(id));
    const auto script = m_dll.Resource(L"REGISTRY", id);
    ASSERT_FALSE(script.empty());
    // The two line-end checks look in opposite directions, so CR and LF can pass only as a pair.
    // In "a\r\nb" the CR at 1 sees the LF at 2 and the LF sees the CR; in "\r\r\n" the CR at 0
    // fails.
    for (std::size_t i = 0; i < script.size(); ++i) {
      ASSERT_NE(script[i], 0) << "a zero byte at " << i;
      // The bytes are unsigned, so 0x80 and above compare as large values; as signed chars they
      // would be negative and pass.
      ASSERT_LT(script[i], 0x80) << "a byte outside ASCII at " << i;
      if (script[i] == '\n') {
        ASSERT_TRUE(i > 0 && script[i - 1] == '\r') << "a bare LF at " << i;
      }
      if (script[i] == '\r') {
        ASSERT_TRUE(i + 1 < script.size() && script[i + 1] == '\n') << "a bare CR at " << i;
      }
    }
  }
}

TEST_F(TessavelDllResourcesTest, TheStringAndVersionResourcesNameTheProjectAndItsVersion) {
  wchar_t name[32] = {};
  // LoadStringW returns the number of characters copied without the terminator, 8 for "Tessavel".
  // The buffer of 32 leaves room for a longer wrong string to show up as a different count.
  EXPECT_EQ(LoadStringW(m_dll.get(), 100, name, 32), 8);
  EXPECT_STREQ(name, L"Tessavel");

  const auto version = m_dll.Resource(MAKEINTRESOURCEW(16) /* RT_VERSION */, 1);
  ASSERT_FALSE(version.empty()) << "no version resource 1 in US English";
  std::vector<unsigned char> block = version;  // VerQueryValueW wants a writable copy
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The path "\" selects the fixed part of the version block. The pointer returned points into
  // block, so block has to outlive every use of fixed, and likewise of text below.
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // MAKELONG takes the low word first, so the major number lands in the high word: version 1.2
  // gives 0x00010002.
  EXPECT_EQ(fixed->dwFileVersionMS, DWORD(MAKELONG(TESSAVEL_VERSION_MINOR, TESSAVEL_VERSION_MAJOR)));
  EXPECT_EQ(fixed->dwFileVersionLS, DWORD(MAKELONG(0, TESSAVEL_VERSION_PATCH)));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);

  const std::string projectVersion = TESSAVEL_PROJECT_VERSION;
  // Widening one char at a time is correct for ASCII text, which covers digits and dots.
  const std::wstring expectedText(projectVersion.begin(), projectVersion.end());
  // In 040904B0, 0409 is the language and 04B0 is code page 1200, Unicode. A string table under
  // another language or code page would not be found.
  for (const wchar_t* entry :
       {L"\\StringFileInfo\\040904B0\\FileVersion", L"\\StringFileInfo\\040904B0\\ProductVersion"}) {
    SCOPED_TRACE(std::string(entry, entry + wcslen(entry)));
    wchar_t* text = nullptr;
    UINT characters = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), entry, reinterpret_cast<void**>(&text), &characters));
    EXPECT_EQ(std::wstring(text), expectedText);
  }
}

// The defaults double as the answer when GetDocumentation fails: empty strings, which then fail
// the name checks in the tests.
struct Documentation {
  std::wstring name;
  std::wstring helpString;
  DWORD helpContext = 0;
  bool hasHelpFile = false;
};

// An index of -1 asks about the library itself, and 0 or higher about one of its types. The caller
// owns the returned strings, so all three are freed on every path; SysFreeString accepts null,
// which they still hold after a failure.
Documentation DocumentationOf(ITypeLib* library, INT index) {
  BSTR name = nullptr, helpString = nullptr, helpFile = nullptr;
  Documentation documentation;
  if (SUCCEEDED(library->GetDocumentation(index, &name, &helpString, &documentation.helpContext, &helpFile))) {
    // A null BSTR stands for an empty string, but constructing or assigning a std::wstring from
    // null is undefined.
    documentation.name = name ? name : L"";
    documentation.helpString = helpString ? helpString : L"";
    documentation.hasHelpFile = helpFile != nullptr;
  }
  SysFreeString(name);
  SysFreeString(helpString);
  SysFreeString(helpFile);
  return documentation;
}

// The same for a single type: MEMBERID_NIL selects the type's own documentation rather than that
// of a member.
Documentation DocumentationOf(ITypeInfo* info) {
  BSTR name = nullptr, helpString = nullptr, helpFile = nullptr;
  Documentation documentation;
  if (SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, &name, &helpString, &documentation.helpContext, &helpFile))) {
    documentation.name = name ? name : L"";
    documentation.helpString = helpString ? helpString : L"";
    documentation.hasHelpFile = helpFile != nullptr;
  }
  SysFreeString(name);
  SysFreeString(helpString);
  SysFreeString(helpFile);
  return documentation;
}

// A type description's attributes, copied out so the loops can compare them.
TYPEATTR AttributesOf(ITypeInfo* info) {
  // Zeroed first, so a failed GetTypeAttr yields a null GUID that matches none of the expected
  // ids.
  TYPEATTR copy{};
  TYPEATTR* attributes = nullptr;
  if (SUCCEEDED(info->GetTypeAttr(&attributes))) {
    // A shallow copy: the plain values stay good after the release, but pointer members such as
    // lpstrSchema must not be followed.
    copy = *attributes;
    info->ReleaseTypeAttr(attributes);
  }
  return copy;
}

class TessavelDllTypeLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // REGKIND_NONE: reading the library must not register it.
    ASSERT_EQ(LoadTypeLibEx(testing::BuiltServerPath().c_str(), REGKIND_NONE, &m_library), S_OK);
  }
  ComPtr<ITypeLib> m_library;
};

TEST_F(TessavelDllTypeLibraryTest, TheLibraryIsTessavelLibVersionOneForThisSystem) {
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(m_library->GetLibAttr(&attributes), S_OK);
  EXPECT_TRUE(IsEqualGUID(attributes->guid, LIBID_TessavelLib));
  EXPECT_EQ(attributes->lcid, 0u);
  EXPECT_EQ(attributes->syskind, kSystemKind);
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  // The loader marks every library read from a file as having a disk
  // image; no other flag may be set.
  EXPECT_EQ(attributes->wLibFlags & ~LIBFLAG_FHASDISKIMAGE, 0) << std::hex << attributes->wLibFlags;
  // Only non-fatal EXPECT checks stand between GetLibAttr and this release, so a mismatch cannot
  // return early and leak the attributes.
  m_library->ReleaseTLibAttr(attributes);

  const auto documentation = DocumentationOf(m_library.Get(), -1);
  EXPECT_EQ(documentation.name, L"TessavelLib");
  EXPECT_EQ(documentation.helpString, L"Tessavel 1.0 Type Library");
  EXPECT_FALSE(documentation.hasHelpFile);
  EXPECT_EQ(documentation.helpContext, 0u);

  // Fatal, because the loop and the comparison after it rely on exactly two entries.
  ASSERT_EQ(m_library->GetTypeInfoCount(), 2u) << "ICreateHash and CreateHash, nothing else";
  std::vector<GUID> described;
  for (UINT index = 0; index < 2; ++index) {
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(m_library->GetTypeInfo(index, &info), S_OK);
    described.push_back(AttributesOf(info.Get()).guid);
  }
  // The order of types in the library is not part of what is tested, so either order passes.
  EXPECT_TRUE((described[0] == IID_ICreateHash && described[1] == CLSID_CreateHash) ||
              (described[0] == CLSID_CreateHash && described[1] == IID_ICreateHash));
}

TEST_F(TessavelDllTypeLibraryTest, ICreateHashIsADualAutomationInterfaceOverIDispatchWithNoMembers) {
  ComPtr<ITypeInfo> dispatchView;
  // For a dual interface, a lookup by GUID gives the dispatch view, TKIND_DISPATCH; the interface
  // view shares the same GUID and is reached from it below.
  ASSERT_EQ(m_library->GetTypeInfoOfGuid(IID_ICreateHash, &dispatchView), S_OK);
  const TYPEATTR dispatchAttributes = AttributesOf(dispatchView.Get());
  EXPECT_EQ(dispatchAttributes.typekind, TKIND_DISPATCH);
  // The dispatch side of a dual interface carries no automation flag of its
  // own; the interface side, below, has it.
  const WORD dual = TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE;
  // The automation flag is masked out, so this passes whether or not the loader reports it here,
  // while any other extra or missing flag fails.
  EXPECT_EQ(dispatchAttributes.wTypeFlags & ~TYPEFLAG_FOLEAUTOMATION, dual)
      << std::hex << dispatchAttributes.wTypeFlags;
  EXPECT_EQ(dispatchAttributes.wMajorVerNum, 0);
  EXPECT_EQ(dispatchAttributes.wMinorVerNum, 0);
  EXPECT_EQ(dispatchAttributes.cVars, 0);
  const auto documentation = DocumentationOf(dispatchView.Get());
  EXPECT_EQ(documentation.name, L"ICreateHash");
  EXPECT_EQ(documentation.helpString, L"ICreateHash Interface");

  // The interface side of the dual interface: no methods of its own, IDispatch
  // of the standard automation library as its base.
  HREFTYPE interfaceReference = 0;
  // Index -1 is the special value that leads from the dispatch view of a dual interface to its
  // interface view. The HREFTYPE has meaning only for the type info that issued it, so it is
  // resolved through dispatchView.
  ASSERT_EQ(dispatchView->GetRefTypeOfImplType(-1, &interfaceReference), S_OK);
  ComPtr<ITypeInfo> interfaceView;
  ASSERT_EQ(dispatchView->GetRefTypeInfo(interfaceReference, &interfaceView), S_OK);
  const TYPEATTR interfaceAttributes = AttributesOf(interfaceView.Get());
  EXPECT_EQ(interfaceAttributes.typekind, TKIND_INTERFACE);
  EXPECT_EQ(interfaceAttributes.guid, IID_ICreateHash);
  EXPECT_EQ(interfaceAttributes.wTypeFlags, dual | TYPEFLAG_FOLEAUTOMATION)
      << std::hex << interfaceAttributes.wTypeFlags;
  EXPECT_EQ(interfaceAttributes.cFuncs, 0) << "ICreateHash declares members of its own";
  EXPECT_EQ(interfaceAttributes.cVars, 0);
  // Fatal, since index 0 is used next to reach the base.
  ASSERT_EQ(interfaceAttributes.cImplTypes, 1);

  HREFTYPE baseReference = 0;
  ASSERT_EQ(interfaceView->GetRefTypeOfImplType(0, &baseReference), S_OK);
  ComPtr<ITypeInfo> base;
  ASSERT_EQ(interfaceView->GetRefTypeInfo(baseReference, &base), S_OK);
  EXPECT_EQ(AttributesOf(base.Get()).guid, IID_IDispatch);
  ComPtr<ITypeLib> baseLibrary;
  UINT baseIndex = 0;
  // A matching IID alone does not tell which library describes IDispatch, so the containing
  // library is looked up and identified by its own GUID.
  ASSERT_EQ(base->GetContainingTypeLib(&baseLibrary, &baseIndex), S_OK);
  TLIBATTR* baseLibraryAttributes = nullptr;
  ASSERT_EQ(baseLibrary->GetLibAttr(&baseLibraryAttributes), S_OK);
  EXPECT_TRUE(IsEqualGUID(baseLibraryAttributes->guid, kStdOleLibId)) << "IDispatch is not stdole2's";
  baseLibrary->ReleaseTLibAttr(baseLibraryAttributes);
}

TEST_F(TessavelDllTypeLibraryTest, CreateHashIsACreatableCoclassWithICreateHashAsItsOnlyDefault) {
  ComPtr<ITypeInfo> coclass;
  ASSERT_EQ(m_library->GetTypeInfoOfGuid(CLSID_CreateHash, &coclass), S_OK);
  const TYPEATTR attributes = AttributesOf(coclass.Get());
  EXPECT_EQ(attributes.typekind, TKIND_COCLASS);
  EXPECT_EQ(attributes.guid, CLSID_CreateHash);
  // An exact match: a hidden, licensed or control flag beside TYPEFLAG_FCANCREATE would fail too.
  EXPECT_EQ(attributes.wTypeFlags, TYPEFLAG_FCANCREATE);
  EXPECT_EQ(attributes.wMajorVerNum, 0);
  EXPECT_EQ(attributes.wMinorVerNum, 0);
  const auto documentation = DocumentationOf(coclass.Get());
  EXPECT_EQ(documentation.name, L"CreateHash");
  EXPECT_EQ(documentation.helpString, L"CreateHash Class");

  ASSERT_EQ(attributes.cImplTypes, 1) << "it implements ICreateHash and nothing else";
  INT flags = 0;
  ASSERT_EQ(coclass->GetImplTypeFlags(0, &flags), S_OK);
  // Equality also rules out the source and restricted flags, so the default is an interface that
  // clients call, not an event interface.
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
  HREFTYPE reference = 0;
  ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &reference), S_OK);
  ComPtr<ITypeInfo> implemented;
  ASSERT_EQ(coclass->GetRefTypeInfo(reference, &implemented), S_OK);
  EXPECT_EQ(AttributesOf(implemented.Get()).guid, IID_ICreateHash);
}

}  // namespace
}  // namespace tessavel
