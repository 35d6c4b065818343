// The class factory, the object's interfaces and the module's lock count, as
// a caller of the real DLL's exports sees them.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/identifiers.h"
#include "testing/built_files.h"
#include "testing/loaded_server.h"
#include "testing/recording_outer.h"
#include "testing/unwritten_pointer.h"
#include "tessavel_h.h"
#include "win32/com_ptr.h"

namespace tessavel {
namespace {

using testing::kUnwritten;
using testing::LoadedServer;

// An identifier that nothing in the process answers for.
constexpr GUID kUnknownGuid = {0x5A3C1E07, 0x44D2, 0x4B19, {0x8E, 0x61, 0x0F, 0x7A, 0x9C, 0x2B, 0xD4, 0x13}};

// A row's identifier with the label that SCOPED_TRACE prints when the row fails. The identifier is
// held by address, so it must outlive the table. IID and CLSID are both GUID, which lets a class
// identifier stand in a table of interfaces.
struct NamedIid {
  const char* name;
  const IID* iid;
};

// Googletest builds a new fixture for each test, so m_server is constructed anew each time. The
// tests lean on one accounting rule: whatever a test takes from the DLL it gives back, and
// DllCanUnloadNow then answers S_OK again.
class TessavelDllEntryPointsTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running. The S_OK check sets the baseline: a
  // later S_FALSE can then only come from something the test itself did.
  void SetUp() override {
    ASSERT_TRUE(m_server.loaded()) << "LoadLibraryW failed with " << m_server.loadError();
    ASSERT_EQ(m_server.DllCanUnloadNow(), S_OK) << "right after loading";
  }

  // Records a failure with EXPECT because the ASSERT macros need a function returning void. The
  // null pointer is still returned then, which is why several tests assert on the result again
  // before using it.
  ComPtr<IClassFactory> Factory() {
    auto factory = m_server.Factory();
    EXPECT_TRUE(factory);
    return factory;
  }

  // Outlives the smart pointers local to a test body, since the fixture is destroyed after the
  // body returns. Their Release calls therefore come before this member's destructor.
  LoadedServer m_server{testing::BuiltServerPath()};
};

// COM identity requires that asking for IUnknown through any interface of an object gives the same
// pointer. This test holds the object to more: IDispatch must be that very pointer too.
TEST_F(TessavelDllEntryPointsTest, IUnknownAndIDispatchFromEveryInterfaceAreTheOneIDispatchPointer) {
  ComPtr<IShellExtInit> shellExtInit;
  {
    // The factory lives only in this inner scope. A held factory locks the module, so keeping it
    // would make the final S_OK impossible.
    auto factory = Factory();
    ASSERT_TRUE(factory);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IShellExtInit,
                                      reinterpret_cast<void**>(shellExtInit.GetAddressOf())),
              S_OK);
  }
  ComPtr<IContextMenu> contextMenu;
  ASSERT_EQ(shellExtInit->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(contextMenu.GetAddressOf())),
            S_OK);
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(contextMenu->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.GetAddressOf())), S_OK);
  ASSERT_TRUE(dispatch);

  struct From {
    const char* name;
    IUnknown* pointer;
  };
  // These are borrowed pointers and add no references, which the count of three further down
  // relies on. Each one enters QueryInterface through its own interface pointer.
  const From sources[] = {{"IShellExtInit", shellExtInit.Get()},
                          {"IContextMenu", contextMenu.Get()},
                          {"IDispatch", dispatch.Get()}};
  const NamedIid identities[] = {{"IUnknown", &IID_IUnknown}, {"IDispatch", &IID_IDispatch}};
  for (const auto& source : sources) {
    for (const auto& asked : identities) {
      // The second pass would catch an answer that is right once but built anew for each request.
      for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(std::string(asked.name) + " from " + source.name + ", time " + std::to_string(time));
        // Starting from the marker rather than null tells an output that was never written from
        // one that was set.
        void* answer = kUnwritten;
        ASSERT_EQ(source.pointer->QueryInterface(*asked.iid, &answer), S_OK);
        EXPECT_EQ(answer, static_cast<void*>(dispatch.Get()));
        // Gives back the reference QueryInterface just added. Three sources, two identifiers and
        // two passes make twelve references, and one left over would show in the count below.
        static_cast<IUnknown*>(answer)->Release();
      }
    }
  }
  // The other two interfaces come back as the same pointers too.
  void* answer = nullptr;
  ASSERT_EQ(dispatch->QueryInterface(IID_IShellExtInit, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<void*>(shellExtInit.Get()));
  static_cast<IUnknown*>(answer)->Release();
  ASSERT_EQ(shellExtInit->QueryInterface(IID_IContextMenu, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<void*>(contextMenu.Get()));
  static_cast<IUnknown*>(answer)->Release();

  // Each reference handed out was one: the count stands where the three
  // smart pointers left it.
  EXPECT_EQ(dispatch->AddRef(), 4u);
  // Undoes the probing AddRef: 3 held plus 1 gave 4, and this brings the count back to 3.
  EXPECT_EQ(dispatch->Release(), 3u);
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_FALSE) << "an object is alive";
  contextMenu.Reset();
  dispatch.Reset();
  // Two of the three references are gone by now. Detach hands over the last without releasing it,
  // so the explicit Release can show its return value and the smart pointer does not release a
  // second time.
  EXPECT_EQ(shellExtInit.Detach()->Release(), 0u);
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
}

TEST_F(TessavelDllEntryPointsTest, TheObjectRefusesEveryInterfaceOutsideItsMapWithANullOutput) {
  ComPtr<IUnknown> object;
  {
    auto factory = Factory();
    ASSERT_TRUE(factory);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(object.GetAddressOf())), S_OK);
  }
  // IContextMenu2 and IContextMenu3 extend an interface the object does have, yet must be refused.
  // The last rows are not interface identifiers at all, so they check that the lookup compares the
  // identifier itself.
  const NamedIid refused[] = {
      {"ICreateHash", &IID_ICreateHash}, {"IClassFactory", &IID_IClassFactory},
      {"IContextMenu2", &IID_IContextMenu2}, {"IContextMenu3", &IID_IContextMenu3},
      {"IPersist", &IID_IPersist},       {"IMarshal", &IID_IMarshal},
      {"an unknown identifier", &kUnknownGuid}, {"CLSID_CreateHash", &CLSID_CreateHash},
      {"GUID_NULL", &GUID_NULL},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.name);
    void* answer = kUnwritten;
    // QueryInterface must set the output to null when it refuses, since callers may test the
    // pointer instead of the result.
    EXPECT_EQ(object->QueryInterface(*row.iid, &answer), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
  }
  // A null output gives E_POINTER for a supported and for an unsupported interface alike, so that
  // check takes precedence over the interface lookup.
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(object->QueryInterface(IID_ICreateHash, nullptr), E_POINTER);
  EXPECT_EQ(object.Detach()->Release(), 0u) << "a refusal must not keep a reference";
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
}

TEST_F(TessavelDllEntryPointsTest, CreateInstanceAnswersTheMapAndDestroysWhatItCouldNotHandOut) {
  struct Row {
    const char* name;
    const IID* iid;
    HRESULT expected;
  };
  const Row rows[] = {
      {"IUnknown", &IID_IUnknown, S_OK},
      {"IDispatch", &IID_IDispatch, S_OK},
      {"IShellExtInit", &IID_IShellExtInit, S_OK},
      {"IContextMenu", &IID_IContextMenu, S_OK},
      {"ICreateHash", &IID_ICreateHash, E_NOINTERFACE},
      {"IClassFactory", &IID_IClassFactory, E_NOINTERFACE},
      {"an unknown identifier", &kUnknownGuid, E_NOINTERFACE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    void* answer = kUnwritten;
    // The temporary factory is released at the end of this statement. Only the created object, if
    // there is one, can still lock the module when DllCanUnloadNow is asked below.
    ASSERT_EQ(Factory()->CreateInstance(nullptr, *row.iid, &answer), row.expected);
    if (FAILED(row.expected)) {
      EXPECT_EQ(answer, nullptr);
      EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK) << "the object made for a refused request outlived it";
    } else {
      ASSERT_NE(answer, nullptr);
      ASSERT_NE(answer, kUnwritten);
      EXPECT_EQ(m_server.DllCanUnloadNow(), S_FALSE) << "a live object locks the module";
      // The caller holds the only reference.
      EXPECT_EQ(static_cast<IUnknown*>(answer)->Release(), 0u);
      EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
    }
  }
  auto factory = Factory();
  ASSERT_TRUE(factory);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);

  // Every CreateInstance makes a new object.
  ComPtr<IUnknown> first;
  // Both objects are alive when their addresses are compared. Had the first been released earlier,
  // the second could have reused its memory and looked like the same object.
  ComPtr<IUnknown> second;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(first.GetAddressOf())), S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(second.GetAddressOf())), S_OK);
  EXPECT_NE(first.Get(), second.Get());
  // The factory goes first because it locks the module as well. After first.Reset() the S_FALSE
  // can then be due only to the second object.
  factory.Reset();
  first.Reset();
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_FALSE) << "one object is still alive";
  second.Reset();
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
}

// COM lets an aggregating caller ask only for IUnknown at creation. This class refuses even that,
// so the result is CLASS_E_NOAGGREGATION whatever identifier is asked for.
TEST_F(TessavelDllEntryPointsTest, AggregationIsRefusedForEveryIdentifierAndMakesNoObject) {
  auto factory = Factory();
  ASSERT_TRUE(factory);
  const NamedIid asked[] = {
      {"IUnknown", &IID_IUnknown},           {"IDispatch", &IID_IDispatch},
      {"IShellExtInit", &IID_IShellExtInit}, {"IContextMenu", &IID_IContextMenu},
      {"ICreateHash", &IID_ICreateHash},     {"IClassFactory", &IID_IClassFactory},
      {"an unknown identifier", &kUnknownGuid},
  };
  testing::RecordingOuter outer;
  for (const auto& row : asked) {
    SCOPED_TRACE(row.name);
    void* answer = kUnwritten;
    EXPECT_EQ(factory->CreateInstance(&outer, *row.iid, &answer), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(answer, nullptr);
  }
  // With both an outer unknown and a null output, the null output decides the result.
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(outer.calls, 0) << "no object may have been made to talk to the outer unknown";
  factory.Reset();
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
}

TEST_F(TessavelDllEntryPointsTest, DllGetClassObjectAnswersOnlyTheClassFactoryOfCreateHash) {
  struct Row {
    const char* name;
    const CLSID* clsid;
    const IID* iid;
    HRESULT expected;
  };
  // The rows fix which check wins. A known class with a wrong interface gives E_NOINTERFACE, while
  // an unknown class gives CLASS_E_CLASSNOTAVAILABLE even when IUnknown is asked for.
  const Row rows[] = {
      {"CreateHash, IClassFactory", &CLSID_CreateHash, &IID_IClassFactory, S_OK},
      {"CreateHash, IUnknown", &CLSID_CreateHash, &IID_IUnknown, S_OK},
      {"CreateHash, IDispatch", &CLSID_CreateHash, &IID_IDispatch, E_NOINTERFACE},
      {"CreateHash, IShellExtInit", &CLSID_CreateHash, &IID_IShellExtInit, E_NOINTERFACE},
      {"CreateHash, IClassFactory2", &CLSID_CreateHash, &IID_IClassFactory2, E_NOINTERFACE},
      {"CreateHash, ICreateHash", &CLSID_CreateHash, &IID_ICreateHash, E_NOINTERFACE},
      {"ModuleScript, IClassFactory", &CLSID_ModuleScript, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
      {"ModuleScript, IUnknown", &CLSID_ModuleScript, &IID_IUnknown, CLASS_E_CLASSNOTAVAILABLE},
      {"unknown class, IClassFactory", &kUnknownGuid, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
      {"APPID_Server as class", &APPID_Server, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
      {"LIBID_TessavelLib as class", &LIBID_TessavelLib, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
      {"IID_ICreateHash as class", &IID_ICreateHash, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
      {"GUID_NULL as class", &GUID_NULL, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    void* answer = kUnwritten;
    ASSERT_EQ(m_server.DllGetClassObject(*row.clsid, *row.iid, &answer), row.expected);
    if (FAILED(row.expected)) {
      EXPECT_EQ(answer, nullptr);
    } else {
      ASSERT_NE(answer, nullptr);
      ASSERT_NE(answer, kUnwritten);
      EXPECT_EQ(m_server.DllCanUnloadNow(), S_FALSE) << "a held class factory locks the module";
      // The class table keeps its own reference.
      EXPECT_EQ(static_cast<IUnknown*>(answer)->Release(), 1u);
    }
    // Holds after a successful row too, although the factory's count is still 1: the table's
    // reference does not lock the module.
    EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
  }
  // The null output is reported for known and unknown classes alike, ahead of the class lookup.
  for (const CLSID* clsid : {&CLSID_CreateHash, &CLSID_ModuleScript, &kUnknownGuid}) {
    EXPECT_EQ(m_server.DllGetClassObject(*clsid, IID_IClassFactory, nullptr), E_POINTER);
  }
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
}

TEST_F(TessavelDllEntryPointsTest, AFirstRequestForAnotherInterfaceStillLeavesOneFactoryInTheTable) {
  void* refused = kUnwritten;
  // Must stay the first request in this test: it checks that a refusal at that point does not
  // disturb the factory handed out later.
  ASSERT_EQ(m_server.DllGetClassObject(CLSID_CreateHash, IID_IDispatch, &refused), E_NOINTERFACE);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK) << "the refused request must not lock the module";

  auto first = Factory();
  auto second = Factory();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first.Get(), second.Get()) << "two requests, two class factories";
  ComPtr<IUnknown> asUnknown;
  ASSERT_EQ(m_server.DllGetClassObject(CLSID_CreateHash, IID_IUnknown,
                                      reinterpret_cast<void**>(asUnknown.GetAddressOf())),
            S_OK);
  ComPtr<IUnknown> identity;
  ASSERT_EQ(first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.GetAddressOf())), S_OK);
  // Asking the export for IUnknown and asking the factory itself must lead to one identity.
  EXPECT_EQ(identity.Get(), asUnknown.Get());
}

TEST_F(TessavelDllEntryPointsTest, TheClassFactoryAnswersIUnknownAndIClassFactoryOnly) {
  auto factory = Factory();
  ASSERT_TRUE(factory);
  const NamedIid refused[] = {
      {"IDispatch", &IID_IDispatch},           {"IShellExtInit", &IID_IShellExtInit},
      {"IContextMenu", &IID_IContextMenu},     {"ICreateHash", &IID_ICreateHash},
      {"IClassFactory2", &IID_IClassFactory2}, {"an unknown identifier", &kUnknownGuid},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.name);
    void* answer = kUnwritten;
    EXPECT_EQ(factory->QueryInterface(*row.iid, &answer), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
  }
  EXPECT_EQ(factory->QueryInterface(IID_IClassFactory, nullptr), E_POINTER);
  void* answer = nullptr;
  ASSERT_EQ(factory->QueryInterface(IID_IClassFactory, &answer), S_OK);
  // Asking for the interface already held must return the same pointer. The added reference is
  // released next, so the final count is not disturbed.
  EXPECT_EQ(answer, static_cast<void*>(factory.Get()));
  static_cast<IUnknown*>(answer)->Release();
  // Ours and the table's.
  EXPECT_EQ(factory.Detach()->Release(), 1u);
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
}

TEST_F(TessavelDllEntryPointsTest, DllCanUnloadNowFollowsObjectsHeldFactoriesAndServerLocks) {
  // Held class factories: the module stays locked until the last caller lets go.
  {
    auto first = Factory();
    EXPECT_EQ(m_server.DllCanUnloadNow(), S_FALSE);
    auto second = Factory();
    first.Reset();
    EXPECT_EQ(m_server.DllCanUnloadNow(), S_FALSE) << "one caller still holds the factory";
  }
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK) << "the class table's own reference locks nothing";

  // A live object, the factory long given back.
  ComPtr<IUnknown> object;
  // The temporary factory is gone once this statement ends, leaving the object as the only thing
  // that locks the module.
  ASSERT_EQ(Factory()->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(object.GetAddressOf())), S_OK);
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_FALSE);
  object.Reset();
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);

  // LockServer, counted, outliving the factory pointer it was called on.
  EXPECT_EQ(Factory()->LockServer(TRUE), S_OK);
  // No factory pointer is held here, so the S_FALSE comes from the LockServer count alone.
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(Factory()->LockServer(TRUE), S_OK);
  EXPECT_EQ(Factory()->LockServer(FALSE), S_OK);
  // Two locks less one unlock leaves one, so a plain on/off flag would fail here.
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_FALSE) << "one lock is still outstanding";
  EXPECT_EQ(Factory()->LockServer(FALSE), S_OK);
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);

  // The factory's count: the table's reference, then each caller's.
  auto factory = Factory();
  // One reference for the table, one for the smart pointer and one from this call make 3.
  EXPECT_EQ(factory->AddRef(), 3u);
  EXPECT_EQ(factory->Release(), 2u);
  EXPECT_EQ(factory.Detach()->Release(), 1u);
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
}

TEST_F(TessavelDllEntryPointsTest, TypeInformationCountAndIndexAreCheckedBeforeAnythingIsLoaded) {
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(Factory()->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(dispatch.GetAddressOf())),
            S_OK);
  // An arbitrary value other than the expected 1, so a count that was never written is noticed.
  UINT count = 99;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(dispatch->GetTypeInfoCount(nullptr), E_POINTER);

  // With a count of 1 only index 0 is valid, so 1 is the first bad one. The largest UINT would
  // pass a check that treated the index as signed and looked only at the upper bound.
  for (UINT index : {1u, 2u, 0xFFFFFFFFu}) {
    SCOPED_TRACE("index " + std::to_string(index));
    ITypeInfo* info = static_cast<ITypeInfo*>(kUnwritten);
    EXPECT_EQ(dispatch->GetTypeInfo(index, 0, &info), DISP_E_BADINDEX);
    // A bad index outranks a null output. With the valid index 0, below, the null output is what
    // gets reported.
    EXPECT_EQ(dispatch->GetTypeInfo(index, 0, nullptr), DISP_E_BADINDEX);
  }
  EXPECT_EQ(dispatch->GetTypeInfo(0, 0, nullptr), E_POINTER);
  dispatch.Reset();
  EXPECT_EQ(m_server.DllCanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace tessavel
