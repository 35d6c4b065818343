// The registrar against Wine's registry: each test registers into a private
// key of its own (one into the real HKEY_CLASSES_ROOT) and states the end
// state as one table of keys and values.
#include "com/registry/run_registry_script.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "testing/registry_tree_reader.h"
#include "testing/test_registry_root.h"

namespace tessavel::com {
namespace {

using testing::ReadRegistryTree;
using testing::Sorted;
using testing::TestRegistryRoot;
using Lines = std::vector<std::wstring>;

// The quote is doubled because the value is put into the script text before the tokenizer reads
// it: inside s '...' the pair becomes one quote, and the registry ends up with C:\O'Brien\x.dll.
const Replacements kReplacements = {{L"Module", L"C:\\O''Brien\\x.dll"}};

// Every construct once, in two root blocks.
const wchar_t kScript[] = LR"(
HKCR
{
	NoRemove Parent
	{
		val Shared = s 'on a NoRemove key'
		Plain = s 'Default'
		{
			val Name = s 'it''s %Module%'
			Child
			{
				val Empty = s ''
			}
		}
		ForceRemove Forced = s 'fresh'
	}
}

HKCR
{
	'Second Block'
}
)";

// A key gives a line with its path, and a value gives a line with the key's path, a colon, the
// value's name, type and data; @ is the default value. The tests compare through Sorted, so the
// order of lines here does not matter.
const Lines kRegistered = {
    LR"(Parent)",
    LR"(Parent: Shared = REG_SZ "on a NoRemove key")",
    LR"(Parent\Forced)",
    LR"(Parent\Forced: @ = REG_SZ "fresh")",
    LR"(Parent\Plain)",
    LR"(Parent\Plain: @ = REG_SZ "Default")",
    LR"(Parent\Plain: Name = REG_SZ "it's C:\O'Brien\x.dll")",
    LR"(Parent\Plain\Child)",
    LR"(Parent\Plain\Child: Empty = REG_SZ "")",
    LR"(Second Block)",
};

// GoogleTest builds a new fixture for each test, so the tests share no keys through m_root.
// Register and Unregister run the same script against that one root, which lets a test change the
// tree by hand between the two calls.
class Registrar : public ::testing::Test {
 protected:
  HRESULT Register(const std::wstring& script, const Replacements& replacements = kReplacements) {
    return RunRegistryScript(script, replacements, ScriptDirection::Register, m_root.Get());
  }
  HRESULT Unregister(const std::wstring& script, const Replacements& replacements = kReplacements) {
    return RunRegistryScript(script, replacements, ScriptDirection::Unregister, m_root.Get());
  }
  Lines State() const { return m_root.State(); }

  TestRegistryRoot m_root;
};

TEST_F(Registrar, WritesEveryConstructAndTakesAllButNoRemoveKeysAway) {
  ASSERT_EQ(Register(kScript), S_OK);
  EXPECT_EQ(State(), Sorted(kRegistered));

  // Plain, Child and Forced go because nothing is left beneath them once their nested keys are
  // deleted. Parent is kept by its NoRemove, and so is the reason that Shared must be deleted as a
  // value of its own.
  ASSERT_EQ(Unregister(kScript), S_OK);
  EXPECT_EQ(State(), Lines{L"Parent"}) << "a NoRemove key stays, but its val entries go";
}

TEST_F(Registrar, RegisteringTwiceGivesTheSameState) {
  ASSERT_EQ(Register(kScript), S_OK);
  // The second run meets its own keys: Forced is deleted and written again, while the plain keys
  // are reused and their values set to the same data.
  ASSERT_EQ(Register(kScript), S_OK);
  EXPECT_EQ(State(), Sorted(kRegistered));
}

TEST_F(Registrar, ForceRemoveReplacesTheWholeSubtreeWhilePlainKeysKeepWhatTheyHold) {
  // The state before registration mixes three cases: content under Forced that has to vanish, a
  // foreign key and value under Plain that have to stay, and a default value of Plain (the empty
  // name) that the script sets to 'Default'.
  m_root.CreateKey(L"Parent\\Forced\\Old\\Deeper");
  m_root.SetValue(L"Parent\\Forced", L"Stale", L"old");
  m_root.SetValue(L"Parent\\Forced\\Old\\Deeper", L"Stale", L"old");
  m_root.CreateKey(L"Parent\\Plain\\Foreign");
  m_root.SetValue(L"Parent\\Plain", L"Foreign", L"kept");
  m_root.SetValue(L"Parent\\Plain", L"", L"overwritten");

  ASSERT_EQ(Register(kScript), S_OK);
  // The expected state is the usual one plus the two foreign entries. Stale, Old and Deeper are
  // left out, so a ForceRemove that spared any of them would fail the comparison.
  Lines expected = kRegistered;
  expected.push_back(LR"(Parent\Plain: Foreign = REG_SZ "kept")");
  expected.push_back(LR"(Parent\Plain\Foreign)");
  EXPECT_EQ(State(), Sorted(expected));
}

TEST_F(Registrar, UnregisteringSkipsMissingKeysAndValuesAndCreatesNothing) {
  // On an empty root even Parent is missing. Unregistration must not create it while looking for
  // the entries nested in it.
  ASSERT_EQ(Unregister(kScript), S_OK);
  EXPECT_EQ(State(), Lines{});

  // Now the path exists but is bare. Plain has no subkeys and is deleted, although the entries the
  // script nests in it were not found; Parent stays as a NoRemove key.
  m_root.CreateKey(L"Parent\\Plain");
  ASSERT_EQ(Unregister(kScript), S_OK) << "Shared and Name are missing, Child and Forced as well";
  EXPECT_EQ(State(), Lines{L"Parent"});
}

// The class script's shape: at unregistration a subkey that something else
// added keeps its key (and that key's default value) in place, while the
// nested keys the script names go; the next registration starts afresh.
TEST_F(Registrar, ForeignSubkeyKeepsItsKeyUntilForceRemoveRegistersAfresh) {
  const std::wstring script = LR"(
    HKCR { NoRemove CLSID { ForceRemove {X} = s 'Tessavel' {
      InprocServer32 = s '%Module%' { val ThreadingModel = s 'Apartment' } } } })";
  const Lines registered = {
      LR"(CLSID)",
      LR"(CLSID\{X})",
      LR"(CLSID\{X}: @ = REG_SZ "Tessavel")",
      LR"(CLSID\{X}\InprocServer32)",
      LR"(CLSID\{X}\InprocServer32: @ = REG_SZ "C:\O'Brien\x.dll")",
      LR"(CLSID\{X}\InprocServer32: ThreadingModel = REG_SZ "Apartment")",
  };
  ASSERT_EQ(Register(script), S_OK);
  ASSERT_EQ(State(), Sorted(registered));
  // This key is not in the script, so unregistration has to leave it alone, and with it the key
  // {X} that contains it.
  m_root.CreateKey(L"CLSID\\{X}\\Foreign");

  // InprocServer32 has no subkeys and goes together with ThreadingModel. {X} still holds Foreign,
  // so it stays with its default value.
  ASSERT_EQ(Unregister(script), S_OK);
  EXPECT_EQ(State(), Sorted({LR"(CLSID)", LR"(CLSID\{X})", LR"(CLSID\{X}: @ = REG_SZ "Tessavel")",
                             LR"(CLSID\{X}\Foreign)"}));

  // ForceRemove now deletes {X} with Foreign in it before writing, which is why the state equals
  // the first registration exactly.
  ASSERT_EQ(Register(script), S_OK);
  EXPECT_EQ(State(), Sorted(registered));
}

TEST_F(Registrar, ForeignValueGoesWithAKeyThatHasNoSubkeys) {
  const std::wstring script = L"HKCR { NoRemove Handlers { ForceRemove Tessavel = s '{X}' } }";
  ASSERT_EQ(Register(script), S_OK);
  // Unlike a foreign subkey, a foreign value does not hold its key back: Tessavel has no subkeys,
  // so it is deleted with all its values, and the NoRemove key Handlers remains.
  m_root.SetValue(L"Handlers\\Tessavel", L"Foreign", L"value");

  ASSERT_EQ(Unregister(script), S_OK);
  EXPECT_EQ(State(), Lines{L"Handlers"});
}

// Wine lets a handle opened with KEY_READ create subkeys, so a read-only root
// refuses nothing there; a key whose security allows reading and deleting
// only is refused for real (ERROR_ACCESS_DENIED), under Wine as on Windows.
void DenyWriting(HKEY root, const wchar_t* name) {
  RegistryKey key;
  ASSERT_EQ(RegCreateKeyExW(root, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.Put(),
                            nullptr),
            ERROR_SUCCESS);
  PSECURITY_DESCRIPTOR security = nullptr;
  // The P keeps entries inherited from the parent key out of the list, since one of them could
  // grant writing again. The single entry allows everyone (WD) to read the key (KR) and to delete
  // it (SD).
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KRSD;;;WD)", SDDL_REVISION_1, &security,
                                                                   nullptr));
  const LSTATUS status = RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, security);
  // Freed before the status is checked, because a failing ASSERT returns from the function at
  // once.
  LocalFree(security);
  ASSERT_EQ(status, ERROR_SUCCESS);
}

TEST_F(Registrar, RefusedWriteFailsWithItsCodeAndTakesBackOnlyTheFailingRootBlock) {
  // A failing ASSERT inside the helper leaves only the helper. This wrapper ends the test as well,
  // which would otherwise go on with a key that is still writable.
  ASSERT_NO_FATAL_FAILURE(DenyWriting(m_root.Get(), L"Locked"));
  m_root.CreateKey(L"Shared");
  // The first block succeeds and has to survive. The second writes TakenBack and its Inner before
  // Locked refuses Child, so there is something to take back. The third must not be reached, and
  // Never is therefore absent from the expected state.
  const std::wstring script = LR"(
    HKCR { Kept = s 'first block' { Inner } }
    HKCR
    {
        NoRemove Shared { TakenBack = s 'written, then taken back' { Inner } }
        Locked { Child = s 'refused' }
    }
    HKCR { Never })";

  EXPECT_EQ(Register(script), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
  // Taking back is unregistration of the whole failing block: it also deletes
  // Locked, which the block names, although the block did not create it.
  EXPECT_EQ(State(), Sorted({LR"(Kept)", LR"(Kept: @ = REG_SZ "first block")", LR"(Kept\Inner)", LR"(Shared)"}));
}

TEST_F(Registrar, RefusesABadScriptBeforeWritingAnything) {
  ScriptParseError error;
  EXPECT_EQ(RunRegistryScript(L"HKCR { First }\r\nHKCR { Second = d '1' }", {}, ScriptDirection::Register,
                              m_root.Get(), &error),
            kScriptSyntaxError);
  EXPECT_EQ(error.line, 2u);
  EXPECT_EQ(Register(L"HKCR { '%Unknown%' }"), kScriptSyntaxError);
  EXPECT_EQ(State(), Lines{});
}

TEST(RegistrarOnClassesRoot, RegistersAndUnregistersUnderTheRealRoot) {
  // This test works in the registry's shared classes root, so a unique name keeps it apart from
  // real classes and from other runs.
  const std::wstring name = TestRegistryRoot::UniqueName();
  const std::wstring script = L"HKCR { ForceRemove '" + name + L"' = s 'Tessavel' { Sub { val V = s 'x' } } }";
  ASSERT_EQ(RunRegistryScript(script, {}, ScriptDirection::Register, HKEY_CLASSES_ROOT), S_OK);

  RegistryKey key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, name.c_str(), 0, KEY_READ, key.Put()), ERROR_SUCCESS);
  // The tree is read from the key itself, whose own path is empty. Its default value therefore
  // starts with the colon, and there is no line for the key.
  EXPECT_EQ(ReadRegistryTree(key.Get()), Sorted({LR"(: @ = REG_SZ "Tessavel")", LR"(Sub)", LR"(Sub: V = REG_SZ "x")"}));
  // Closes the handle before the key is deleted, and leaves the variable free for the second open
  // below.
  key.Reset();

  EXPECT_EQ(RunRegistryScript(script, {}, ScriptDirection::Unregister, HKEY_CLASSES_ROOT), S_OK);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, name.c_str(), 0, KEY_READ, key.Put()), ERROR_FILE_NOT_FOUND);
  // The key is open here only if unregistration left it behind. Deleting it keeps a failed test
  // from leaving entries in the real root.
  if (key) RegDeleteTreeW(HKEY_CLASSES_ROOT, name.c_str());
}

}  // namespace
}  // namespace tessavel::com
