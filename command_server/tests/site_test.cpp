// The owner window of the command's clipboard and box, found through the site
// Explorer sets on the command object: the site's own window, or the window
// of the top-level browser it offers as a service, or none; and, in both
// menus, an owner that is no window by the time it is used.
#include <windows.h>
#include <oleidl.h>
#include <servprov.h>
#include <shlguid.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testing/built_files.h"
#include "testing/clipboard_probe.h"
#include "testing/com_apartment.h"
#include "testing/command_outcome.h"
#include "testing/expected_report.h"
#include "testing/loaded_server.h"
#include "testing/path_item_array.h"
#include "testing/refused_box.h"
#include "testing/row_label.h"
#include "testing/temp_folder.h"
#include "testing/window_object.h"
#include "testing/window_on_thread.h"
#include "win32/com_ptr.h"

namespace tessavel {
namespace {

using testing::WindowObject;

// The site of the tests' own: a window itself or not, and offering the
// top-level browser as a service or not.
class TestSite final : public IOleWindow, public IServiceProvider {
 public:
  TestSite(HWND ownWindow, WindowObject* topLevelBrowser) : m_ownWindow(ownWindow), m_browser(topLevelBrowser) {}
  LONG references() const { return m_references; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown) {
      *object = static_cast<IServiceProvider*>(this);
    } else if (iid == IID_IOleWindow && m_ownWindow) {
      *object = static_cast<IOleWindow*>(this);
    } else if (iid == IID_IServiceProvider && m_browser) {
      *object = static_cast<IServiceProvider*>(this);
    }
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_references); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_references); }
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = m_ownWindow;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (service != SID_STopLevelBrowser || !m_browser) return E_NOINTERFACE;
    return m_browser->QueryInterface(iid, object);
  }

 private:
  HWND m_ownWindow;
  WindowObject* m_browser;
  LONG m_references = 1;
};

enum class Owner { kNone, kSiteWindow, kBrowserWindow };

struct SiteRow {
  const char* label;
  bool site;            // a site is set at all
  bool siteIsWindow;    // it answers IOleWindow itself
  bool offersBrowser;   // it offers SID_STopLevelBrowser
  Owner owner;
};

void PrintTo(const SiteRow& row, std::ostream* out) { testing::PrintRow(row, out); }

const SiteRow kSiteRows[] = {
    {"a site that is a window", true, true, false, Owner::kSiteWindow},
    {"a site that offers the top-level browser", true, false, true, Owner::kBrowserWindow},
    {"a site that is a window and offers the browser", true, true, true, Owner::kSiteWindow},
    {"a site that is neither", true, false, false, Owner::kNone},
    {"no site", false, false, false, Owner::kNone},
};

class ExplorerCommandSiteTest : public ::testing::TestWithParam<SiteRow> {};

TEST_P(ExplorerCommandSiteTest, TheBoxIsOwnedByTheWindowTheSiteLeadsTo) {
  const SiteRow& row = GetParam();
  testing::ComApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.result()));
  testing::TempFolder folder(L"site");
  testing::PathItemArray items(std::vector<std::wstring>{folder.AddFile(L"abc.txt", "abc")});
  const testing::TestWindow siteWindow;
  const testing::TestWindow browserWindow;
  ASSERT_TRUE(siteWindow.get() && browserWindow.get());
  WindowObject browser(browserWindow.get());
  TestSite site(row.siteIsWindow ? siteWindow.get() : nullptr, row.offersBrowser ? &browser : nullptr);

  testing::LoadedServer server{testing::BuiltCommandServerPath()};
  ASSERT_TRUE(server.loadedAsClassServer()) << "LoadLibraryW failed with " << server.loadError();
  {
    const ComPtr<IExplorerCommand> command = server.NewExplorerCommand();
    ASSERT_TRUE(command);
    ComPtr<IObjectWithSite> withSite;
    ASSERT_EQ(command.As(&withSite), S_OK);
    if (row.site) {
      ASSERT_EQ(withSite->SetSite(static_cast<IServiceProvider*>(&site)), S_OK);
      ComPtr<IUnknown> given;
      ASSERT_EQ(withSite->GetSite(IID_PPV_ARGS(&given)), S_OK);
      EXPECT_EQ(given.Get(), static_cast<IUnknown*>(static_cast<IServiceProvider*>(&site)));
    } else {
      ComPtr<IUnknown> given;
      EXPECT_EQ(withSite->GetSite(IID_PPV_ARGS(&given)), E_FAIL);
      EXPECT_FALSE(given);
    }

    const testing::CommandOutcome outcome = testing::InvokeExplorerCommand(command.Get(), &items);
    EXPECT_EQ(outcome.result, S_OK);
    ASSERT_TRUE(outcome.box.seen);
    const HWND expected = row.owner == Owner::kSiteWindow      ? siteWindow.get()
                          : row.owner == Owner::kBrowserWindow ? browserWindow.get()
                                                               : nullptr;
    EXPECT_EQ(outcome.box.owner, expected);
    // A box with an owner is modal to it, as the classic command's is.
    if (expected) {
      EXPECT_FALSE(outcome.box.ownerEnabled);
    }
    EXPECT_EQ(outcome.clipboardText.rfind(L"abc.txt\r\nMD5: 900150983CD24FB0D6963F7D28E17F72\r\n", 0), 0u);

    // Explorer clears the site before its last release.
    EXPECT_EQ(withSite->SetSite(nullptr), S_OK);
    EXPECT_EQ(site.references(), 1) << "the site is still held";
    EXPECT_EQ(browser.references(), 1) << "the browser is still held";
  }
  EXPECT_EQ(items.outstandingReferences(), 0);
  EXPECT_TRUE(testing::ClipboardIsFree());
  EXPECT_EQ(server.DllCanUnloadNow(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExplorerCommandSiteTest, ::testing::ValuesIn(kSiteRows),
                         testing::LabelName<SiteRow>);

// An owner that is no window by the time the clipboard is opened and the box
// shown, in both menus: the classic one given it in the invocation record,
// the Windows 11 one through a site that is that window. Each time the
// command runs with no owner, the whole clipboard text and the whole box as
// always; a box that cannot be shown at all fails the command.
enum class GivenOwner { kDestroyedDuringTheHash, kStale, kGarbage, kNone };

struct OwnerRow {
  const char* label;
  GivenOwner owner;
  bool boxRefused;  // no dialog can be made on the command's thread
  HRESULT result;
};

void PrintTo(const OwnerRow& row, std::ostream* out) { testing::PrintRow(row, out); }

const OwnerRow kOwnerRows[] = {
    {"an owner destroyed during the hash", GivenOwner::kDestroyedDuringTheHash, false, S_OK},
    {"a stale handle", GivenOwner::kStale, false, S_OK},
    {"a garbage handle", GivenOwner::kGarbage, false, S_OK},
    // What Wine's MessageBoxW leaves when its dialog is refused.
    {"a box that cannot be shown", GivenOwner::kNone, true, HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE)},
    {"a box that cannot be shown, and a stale handle", GivenOwner::kStale, true,
     HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE)},
};

// The one file selected this many times: long enough a hash (about a quarter
// of a millisecond each under Wine) for the owner's thread to destroy it
// meanwhile, and every text still the published digests.
constexpr std::size_t kSelectedTimesWhileDestroyed = 2000;

class CommandOwnerTest : public ::testing::TestWithParam<OwnerRow> {};

TEST_P(CommandOwnerTest, AnOwnerThatIsNoWindowWhenUsedIsNoOwnerInBothMenus) {
  const OwnerRow& row = GetParam();
  testing::ComApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.result()));
  testing::TempFolder folder(L"owner");
  const std::wstring file = folder.AddFile(L"abc.txt", "abc");
  const std::size_t times = row.owner == GivenOwner::kDestroyedDuringTheHash ? kSelectedTimesWhileDestroyed : 1;
  const std::vector<std::wstring> paths(times, file);
  const testing::ReportTexts expected =
      testing::ExpectedReport(std::vector<testing::ReportedFile>(times, {L"abc.txt", "abc"}));

  testing::LoadedServer classicServer{testing::BuiltServerPath()};
  ASSERT_TRUE(classicServer.loaded()) << "LoadLibraryW failed with " << classicServer.loadError();
  testing::LoadedServer server{testing::BuiltCommandServerPath()};
  ASSERT_TRUE(server.loadedAsClassServer()) << "LoadLibraryW failed with " << server.loadError();
  for (bool classic : {true, false}) {
    SCOPED_TRACE(classic ? "the classic command" : "the Windows 11 command");
    std::optional<testing::WindowOnThread> doomed;
    HWND owner = nullptr;
    if (row.owner == GivenOwner::kDestroyedDuringTheHash) {
      doomed.emplace();
      owner = doomed->get();
      ASSERT_TRUE(IsWindow(owner));
    } else if (row.owner == GivenOwner::kStale) {
      const testing::TestWindow gone;
      owner = gone.get();
    } else if (row.owner == GivenOwner::kGarbage) {
      owner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7E5A0));
    }
    if (row.owner == GivenOwner::kStale || row.owner == GivenOwner::kGarbage) {
      ASSERT_FALSE(IsWindow(owner));
    }
    std::optional<testing::BoxRefusal> refusal;
    if (row.boxRefused) {
      refusal.emplace();
      ASSERT_TRUE(refusal->installed());
    }

    ASSERT_TRUE(testing::PlaceSentinel("before"));
    const DWORD sequenceBefore = GetClipboardSequenceNumber();
    testing::CommandOutcome outcome;
    testing::PathItemArray items(paths);
    TestSite site(owner, nullptr);
    ComPtr<IExplorerCommand> command;
    if (!classic) {
      command = server.NewExplorerCommand();
      ASSERT_TRUE(command);
      ComPtr<IObjectWithSite> withSite;
      ASSERT_EQ(command.As(&withSite), S_OK);
      ASSERT_EQ(withSite->SetSite(static_cast<IOleWindow*>(&site)), S_OK);
    }
    // Once the command has been given the window: a check made only then
    // would still find it.
    const auto destroyDuringTheHash = [&] {
      if (doomed) doomed->DestroyAfter(std::chrono::milliseconds(20));
    };
    if (classic) {
      outcome = testing::InvokeClassicCommand(classicServer, paths, owner, destroyDuringTheHash);
    } else {
      destroyDuringTheHash();
      outcome = testing::InvokeExplorerCommand(command.Get(), &items);
    }
    if (doomed) {
      ASSERT_TRUE(doomed->WaitUntilDestroyed(std::chrono::seconds(10)));
      EXPECT_EQ(doomed->clipboardSequenceAtDestruction(), sequenceBefore)
          << "the owner went only after the clipboard was used";
    }
    if (command) {
      ComPtr<IObjectWithSite> withSite;
      ASSERT_EQ(command.As(&withSite), S_OK);
      EXPECT_EQ(withSite->SetSite(nullptr), S_OK);
      command.Reset();
    }

    EXPECT_EQ(outcome.result, row.result);
    EXPECT_TRUE(outcome.clipboardHasText);
    EXPECT_EQ(outcome.clipboardText, expected.clipboardText);
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_TRUE(testing::ReadSentinel().empty());
    if (row.boxRefused) {
      EXPECT_FALSE(outcome.box.seen);
    } else {
      ASSERT_TRUE(outcome.box.seen);
      EXPECT_EQ(outcome.box.text, expected.summaryText);
      EXPECT_EQ(outcome.box.owner, nullptr);
      EXPECT_TRUE(outcome.box.closedByOk);
    }
    EXPECT_EQ(items.outstandingReferences(), 0);
    EXPECT_EQ(site.references(), 1) << "the site is still held";
  }
  EXPECT_TRUE(testing::ClipboardIsFree());
  EXPECT_TRUE(host::NoDialogOfThisProcessIsOpen());
  EXPECT_EQ(server.DllCanUnloadNow(), S_OK);
  EXPECT_EQ(classicServer.DllCanUnloadNow(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandOwnerTest, ::testing::ValuesIn(kOwnerRows), testing::LabelName<OwnerRow>);

TEST(ExplorerCommandSiteTest, ASiteLeftSetIsGivenBackWithTheObject) {
  testing::ComApartment apartment;
  ASSERT_TRUE(SUCCEEDED(apartment.result()));
  const testing::TestWindow window;
  TestSite site(window.get(), nullptr);
  testing::LoadedServer server{testing::BuiltCommandServerPath()};
  ASSERT_TRUE(server.loadedAsClassServer()) << "LoadLibraryW failed with " << server.loadError();
  {
    const ComPtr<IExplorerCommand> command = server.NewExplorerCommand();
    ASSERT_TRUE(command);
    ComPtr<IObjectWithSite> withSite;
    ASSERT_EQ(command.As(&withSite), S_OK);
    ASSERT_EQ(withSite->SetSite(static_cast<IOleWindow*>(&site)), S_OK);
    EXPECT_EQ(site.references(), 2);
    EXPECT_EQ(withSite->GetSite(IID_IUnknown, nullptr), E_POINTER);
  }
  EXPECT_EQ(site.references(), 1);
  EXPECT_EQ(server.DllCanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace tessavel
