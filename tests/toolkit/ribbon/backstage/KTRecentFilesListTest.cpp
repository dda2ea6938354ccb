// The backstage's recent-files list and the recent page: how an entry is
// built from a path (whole paths of any length), the groups (pinned first,
// one separator between groups, each file once), folders mode, pinning that
// keeps the entry selected, the actions (the recent-file command, opening a
// pinned document through the application, the view closing first), and
// browsing a place through the toolkit's file dialog, the page's flags,
// its two-column resize and its headers.
#include <gtest/gtest.h>

#include <afx.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/afxframe/CRecentFileList.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/commdlg/CommDlgRes.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/backstage/BackstageHost.h"
#include "toolkit/dialogs/file/KTFileDialogEx.h"
#include "toolkit/dialogs/file/KTFilePane.h"
#include "toolkit/frames/workspace/KTWinApp.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstagePageRecent.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemForm.h"

namespace recentfilestest {

using namespace backstage_fixture;
using ribbon_fixture::RibbonFrameHost;

// An application that records the documents it is asked to open.
class RecordingApp : public CWinApp {
public:
    // The list holds up to 16 paths and starts empty; tests add to it before the page opens.
    RecordingApp() : CWinApp("Marlevo") { m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 16); }
    ~RecordingApp() override
    {
        // Cleared after the delete, so the base class destructor, which runs next, finds null and
        // not a freed pointer.
        delete m_pRecentFileList;
        m_pRecentFileList = nullptr;
    }
    // Only notes the path. Null tells the caller that no document came of it.
    CDocument* OpenDocumentFile(LPCSTR path) override
    {
        opened.emplace_back(path);
        return nullptr;
    }
    std::vector<std::string> opened;
};

// One path and the three strings expected from splitting it, with folders choosing between an
// entry for the file and one for its folder.
struct EntryCase {
    const char* name;
    const char* path;
    BOOL folders;
    const char* display, *folder, *description;
};

TEST(KTRecentFilesListBox, AnEntryIsBuiltFromTheWholePath)
{
    // The last separator of either kind divides the path. In folders mode the part after it is
    // dropped first: "C:\Data\report.ts" leaves the folder "C:\Data\", whose last part "Data" is
    // the name, and the description is the folder without its closing separator. "report.ts" has
    // no separator, so no folder remains and all three strings are empty.
    const EntryCase cases[] = {
        {"a document", "C:\\Data\\report.ts", FALSE, "report.ts", "C:\\Data\\", "C:\\Data\\report.ts"},
        {"forward slashes, no extension", "/home/ops/notes", FALSE, "notes", "/home/ops/", "/home/ops/notes"},
        {"both separators", "C:\\a/b\\c.x", FALSE, "c.x", "C:\\a/b\\", "C:\\a/b\\c.x"},
        {"a document's folder", "C:\\Data\\report.ts", TRUE, "Data", "C:\\Data\\", "C:\\Data"},
        {"a folder with its separator", "/srv/streams/", TRUE, "streams", "/srv/streams/", "/srv/streams"},
        {"no folder at all", "report.ts", TRUE, "", "", ""},
    };
    for (const EntryCase& test : cases) {
        SCOPED_TRACE(test.name);
        CString name, folder, description;
        CKTRecentFilesListBox::SplitEntry(test.path, test.folders, name, folder, description);
        EXPECT_EQ(std::string(name), test.display);
        EXPECT_EQ(std::string(folder), test.folder);
        EXPECT_EQ(std::string(description), test.description);
    }
}

// Holds the host, application and workspace that the recent page draws on. Members are destroyed
// in reverse order, so the host, declared first, outlives the other two. Tests put their recent
// and pinned paths in place before calling OpenRecentPage.
class RecentFiles : public ::testing::Test {
protected:
    CKTRecentFilesListBox& Documents() { return Page()->GetDocumentsList(); }
    CKTRibbonBackstagePageRecent* Page()
    {
        // Looked up on each call, because a page belongs to the view that is open now; a pointer
        // kept from before a close would be stale.
        auto* item = CKTRibbonBackstageViewPanel::ItemOf(BackstageHost::Element(kRecent));
        return item != nullptr ? dynamic_cast<CKTRibbonBackstagePageRecent*>(item->GetPageWnd()) : nullptr;
    }
    // The default 3 shows both the places column and the pins. A failed ASSERT in here leaves only
    // this helper, not the test that called it.
    void OpenRecentPage(UINT flags = 3)
    {
        host.AddRecentPage(flags);
        ASSERT_NE(host.Open(5), nullptr);
        ASSERT_NE(Page(), nullptr);
    }
    // An item's text is its name, a line break and its folder, as in "a.ts\nC:\P\".
    std::string Text(CKTRecentFilesListBox& list, int index)
    {
        CString text;
        list.GetText(index, text);
        return std::string(text);
    }

    BackstageHost host;
    RecordingApp app;
    CKTWorkspace workspace;
};

TEST_F(RecentFiles, PinnedFirstOneSeparatorBetweenGroupsAndEachFileOnce)
{
    OpenRecentPage();
    CKTRecentFilesListBox& list = Documents();
    // The first list is the recent files, the second the pinned ones. "C:\R\B.TS" and the pinned
    // "C:\R\b.ts" differ only in case and count as one file, which stays in the pinned group. That
    // gives two pinned rows, a separator and c.ts: 4 rows.
    list.FillList({"C:\\R\\B.TS", "C:\\R\\c.ts"}, {"C:\\P\\a.ts", "C:\\R\\b.ts"}, nullptr);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(Text(list, 0), "a.ts\nC:\\P\\");
    EXPECT_EQ(Text(list, 1), "b.ts\nC:\\R\\");
    EXPECT_TRUE(list.IsSeparatorItem(2));
    EXPECT_EQ(Text(list, 3), "c.ts\nC:\\R\\");
    EXPECT_TRUE(list.IsItemPinned(1));
    EXPECT_EQ(list.GetItemData(1), 0u) << "the pinned one, opened as a document";
    // The command counts the position in the recent list, not the row: c.ts is at index 1 there,
    // and the dropped B.TS before it still counts.
    EXPECT_EQ(list.GetItemData(3), CKTRecentFilesListBox::kFirstRecentFileCommand + 1);
    EXPECT_FALSE(list.IsItemPinned(3));
    // Only pinned entries: no separator after them; none pinned: no separator at all.
    list.FillList({}, {"C:\\P\\a.ts"}, nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    list.FillList({"C:\\R\\c.ts"}, {}, nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_FALSE(list.IsSeparatorItem(0));
    // A path of a thousand characters is kept whole.
    const std::string folder = "C:\\" + std::string(990, 'd') + "\\";
    // 3 + 990 + 1 + 4 = 998 characters, far beyond the 260 of MAX_PATH, so a fixed path buffer
    // would show as a cut path.
    const std::string path = folder + "x.ts";
    // The third argument names the path to select once the list is filled, which the check of the
    // current selection relies on.
    list.FillList({path.c_str()}, {}, path.c_str());
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(std::string(list.GetItemPath(0)), path);
    EXPECT_EQ(list.GetCurSel(), 0);
    // Folders mode: one entry per distinct folder.
    CKTRecentFilesListBox& places = Page()->GetPlacesList();
    places.FillList({"C:\\R\\x.ts", "C:\\R\\y.ts", "D:\\S\\z.ts", "c:\\r\\w.ts"}, {}, nullptr);
    ASSERT_EQ(places.GetCount(), 2);
    EXPECT_EQ(Text(places, 0), "R\nC:\\R\\");
    EXPECT_EQ(Text(places, 1), "S\nD:\\S\\");
    EXPECT_EQ(std::string(places.GetItemPath(1)), "D:\\S\\");
}

TEST_F(RecentFiles, PinningAndUnpinningKeepTheEntrySelected)
{
    // A path added later goes to the front, so new.ts has index 0 and old.ts index 1. With the
    // pinned kept.ts the rows are kept.ts 0, separator 1, new.ts 2 and old.ts 3.
    app.m_pRecentFileList->Add("C:\\R\\old.ts");
    app.m_pRecentFileList->Add("C:\\R\\new.ts");
    // The first argument tells documents (TRUE) from places (FALSE); the two kinds are pinned
    // separately.
    workspace.SetPinned(TRUE, "C:\\P\\kept.ts", TRUE);
    OpenRecentPage();
    CKTRecentFilesListBox& list = Documents();
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(Text(list, 2), "new.ts\nC:\\R\\");
    // Pinning moves old.ts up: two pinned rows, the separator and new.ts, again 4 rows.
    list.OnClickPin(3);
    EXPECT_TRUE(workspace.IsPinned(TRUE, "C:\\R\\old.ts"));
    ASSERT_EQ(list.GetCount(), 4);
    // The new row is read from the selection, since the order within the pinned group is not what
    // this test fixes; it only has to be row 0 or 1.
    const int selected = list.GetCurSel();
    EXPECT_EQ(Text(list, selected), "old.ts\nC:\\R\\");
    EXPECT_TRUE(list.IsItemPinned(selected));
    EXPECT_LT(selected, 2) << "among the pinned entries";
    list.OnClickPin(selected);
    EXPECT_FALSE(workspace.IsPinned(TRUE, "C:\\R\\old.ts"));
    EXPECT_EQ(Text(list, list.GetCurSel()), "old.ts\nC:\\R\\");
    EXPECT_FALSE(list.IsItemPinned(list.GetCurSel()));
    // Unpinned, the rows are again kept.ts 0 and separator 1, so a recent entry can only be at 2
    // or later.
    EXPECT_GT(list.GetCurSel(), 1) << "back among the recent entries";
}

TEST_F(RecentFiles, APinnedPlaceComesBackAsTheSameFolderAndCanBeUnpinned)
{
    // The file lies two folders deep so that the place S and its parent R can be told apart.
    app.m_pRecentFileList->Add("C:\\R\\S\\old.ts");
    OpenRecentPage();
    CKTRecentFilesListBox& places = Page()->GetPlacesList();
    ASSERT_EQ(places.GetCount(), 1);
    EXPECT_EQ(Text(places, 0), "S\nC:\\R\\S\\");
    places.OnClickPin(0);
    // The closing separator matters when the pinned path is split again: "C:\R\S\" gives S, while
    // "C:\R\S" would be read as a file S in the folder R and show the parent.
    EXPECT_TRUE(workspace.IsPinned(FALSE, "C:\\R\\S\\")) << "the folder itself, with its separator";
    ASSERT_EQ(places.GetCount(), 1) << "the recent file's folder is listed once, pinned";
    EXPECT_EQ(Text(places, 0), "S\nC:\\R\\S\\") << "not its parent";
    EXPECT_TRUE(places.IsItemPinned(0));
    EXPECT_EQ(places.GetCurSel(), 0);
    places.OnClickPin(0);
    EXPECT_FALSE(workspace.IsPinned(FALSE, "C:\\R\\S\\"));
    // The whole list is checked too, so an entry left behind under another spelling would be
    // noticed.
    EXPECT_EQ(workspace.GetPinnedList(FALSE).GetSize(), 0);
    ASSERT_EQ(places.GetCount(), 1);
    EXPECT_FALSE(places.IsItemPinned(0));
}

TEST_F(RecentFiles, EntriesRunTheirCommandOrOpenTheDocumentAfterTheViewClosed)
{
    app.m_pRecentFileList->Add("C:\\R\\old.ts");
    app.m_pRecentFileList->Add("C:\\R\\new.ts");
    workspace.SetPinned(TRUE, "C:\\P\\kept.ts", TRUE);
    OpenRecentPage();
    // Enter without a selection: taken, nothing happens.
    Documents().SetCurSel(-1);
    EXPECT_TRUE(Documents().HandleEnterKey());
    RibbonFrameHost::Pump();
    EXPECT_NE(BackstageHost::View(), nullptr);
    EXPECT_TRUE(host.frame->commands.empty());
    // A recent entry posts its command; the view has closed.
    Documents().SetCurSel(3);
    // Row 3 is old.ts, index 1 in the recent list, which gives the first recent-file command plus
    // 1.
    EXPECT_TRUE(Documents().HandleEnterKey());
    // The command is posted, so it reaches the frame only when the queue is run.
    RibbonFrameHost::Pump();
    EXPECT_EQ(BackstageHost::View(), nullptr);
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{CKTRecentFilesListBox::kFirstRecentFileCommand + 1});
    // A pinned one opens through the application.
    ASSERT_NE(host.Open(5), nullptr);
    // There is no pump after this call: the view has to be closed and the document opened by the
    // time it returns.
    Documents().OnActivateItem(0);
    EXPECT_EQ(BackstageHost::View(), nullptr);
    EXPECT_EQ(app.opened, std::vector<std::string>{"C:\\P\\kept.ts"});
}

// Flag 1 stands for the places column and flag 2 for the pins; the cases run through all four
// combinations.
struct FlagsCase {
    UINT flags;
    BOOL places, pins;
};

TEST_F(RecentFiles, ThePagesFlagsChooseThePlacesColumnAndThePins)
{
    const FlagsCase cases[] = {{0, FALSE, FALSE}, {1, TRUE, FALSE}, {2, FALSE, TRUE}, {3, TRUE, TRUE}};
    for (const FlagsCase& test : cases) {
        SCOPED_TRACE(test.flags);
        // Each case has its own host, as the flags are set when the page is added. The fixture's
        // own host stays unopened here, so the static lookups find this one's view.
        BackstageHost other;
        other.AddRecentPage(test.flags);
        ASSERT_NE(other.Open(5), nullptr);
        auto* item = CKTRibbonBackstageViewPanel::ItemOf(BackstageHost::Element(kRecent));
        auto* page = dynamic_cast<CKTRibbonBackstagePageRecent*>(item->GetPageWnd());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetFlags(), test.flags);
        // Both sides are compared with FALSE first, because a BOOL may be true with a value other
        // than 1.
        EXPECT_EQ(page->GetPlacesList().IsWindowVisible() != FALSE, test.places != FALSE);
        EXPECT_EQ(page->GetPlacesList().IsWindowEnabled() != FALSE, test.places != FALSE);
        EXPECT_EQ(page->GetDlgItem(17235)->IsWindowVisible() != FALSE, test.places != FALSE);
        EXPECT_EQ(page->GetDocumentsList().ShowsPins() != FALSE, test.pins != FALSE);
        if (!test.places) {
            // One column as wide as both (the page's width less its margins).
            CRect documents, client;
            page->GetDocumentsList().GetWindowRect(documents);
            page->GetClientRect(client);
            // The list must take at least 85 percent of the page: in a client area 600 wide, 510
            // or more. Whole numbers avoid rounding.
            EXPECT_GE(documents.Width() * 100, client.Width() * 85);
        }
        // Closed and pumped before the next case, so that its lookups cannot meet this case's
        // view.
        other.bar->CloseBackstageOrPopup();
        RibbonFrameHost::Pump();
    }
}

TEST_F(RecentFiles, TwoColumnsKeepTheDividerCentredAndTheHeadersPaint)
{
    OpenRecentPage(3);
    CKTRibbonBackstagePageRecent* page = Page();
    // The divider's distance from the middle of the page. Its window rectangle is in screen
    // coordinates and has to be converted before it is compared with the client width.
    auto offCentre = [page] {
        CRect client, divider;
        page->GetClientRect(client);
        page->GetDlgItem(17235)->GetWindowRect(divider);
        page->ScreenToClient(divider);
        return divider.CenterPoint().x - client.Width() / 2;
    };
    // The difference in width stays the same only if both columns take an equal share of a resize:
    // of 300 more pixels, 150 each.
    auto widths = [page] {
        CRect documents, places;
        page->GetDocumentsList().GetWindowRect(documents);
        page->GetPlacesList().GetWindowRect(places);
        return documents.Width() - places.Width();
    };
    // Taken before the resize, so the test compares with the page's own starting layout and needs
    // no exact centring. The tolerance of 1 below allows for halving odd widths.
    const int before = offCentre(), difference = widths();
    CRect window;
    page->GetWindowRect(window);
    // The zero position is ignored because of SWP_NOMOVE; only the size changes.
    page->SetWindowPos(nullptr, 0, 0, window.Width() + 300, window.Height() + 80, SWP_NOMOVE | SWP_NOZORDER);
    RibbonFrameHost::Pump();
    EXPECT_NEAR(offCentre(), before, 1);
    EXPECT_NEAR(widths(), difference, 1);
    // The headers through WM_PRINTCLIENT: text pixels in the first header's place.
    CRect client, header;
    page->GetClientRect(client);
    page->GetDlgItem(17231)->GetWindowRect(header);
    page->ScreenToClient(header);
    // Filled with white below, so that each pixel of another colour was painted by the page.
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    ::FillRect(canvas.dc(), &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // Without PRF_CHILDREN the child windows are not asked for, which leaves what the page itself
    // paints.
    page->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    int inked = 0;
    for (int y = header.top; y < header.bottom + 8; ++y)
        for (int x = header.left; x < header.left + 60; ++x)
            if (::GetPixel(canvas.dc(), x, y) != RGB(255, 255, 255)) ++inked;
    EXPECT_GT(inked, 20);
    int outside = 0;
    // A row 40 pixels below the header, where a page painting more than its headers would leave
    // colour.
    for (int x = header.left; x < header.left + 60; ++x)
        if (::GetPixel(canvas.dc(), x, header.bottom + 40) != RGB(255, 255, 255)) ++outside;
    EXPECT_EQ(outside, 0) << "only the headers are painted by the page";
}

}  // namespace recentfilestest

namespace recentfilestest {

// A toolkit application that asks for the toolkit's own file dialog.
class ToolkitDialogApp : public RecordingApp, public CKTWinApp {
public:
    // Joins the recording of opened documents with the toolkit's application interface. The
    // recent-file functions read the same list that tests fill, so both bases see the same paths.
    ToolkitDialogApp() { SetUsesToolkitFileDialog(TRUE); }
    int GetRecentFileCount() const override { return m_pRecentFileList->GetSize(); }
    CString GetRecentFilePath(int index) const override { return (*m_pRecentFileList)[index]; }
    BOOL GetRecentFileDisplayName(CString&, int, LPCSTR, int, BOOL) const override { return FALSE; }
};

TEST(RecentPlaces, AFolderBrowsesThroughTheToolkitsFileDialogAfterTheViewClosed)
{
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("marlevo-recent-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    const std::string document = (folder / "night.ts").string();
    { std::ofstream(document) << "ts"; }
    ToolkitDialogApp app;
    // Added before the page opens; the document's folder then becomes the only place listed.
    app.m_pRecentFileList->Add(document.c_str());
    // The toolkit's dialog browses through the shell services, as the
    // application sets them up (without them its pane ends the dialog).
    CKTWorkspace workspace;
    ASSERT_TRUE(workspace.InitShellItemHelper());
    BackstageHost host;
    host.AddRecentPage(3);
    ASSERT_NE(host.Open(5), nullptr);
    auto* item = CKTRibbonBackstageViewPanel::ItemOf(BackstageHost::Element(kRecent));
    auto* page = dynamic_cast<CKTRibbonBackstagePageRecent*>(item->GetPageWnd());
    ASSERT_NE(page, nullptr);
    CKTRecentFilesListBox& places = page->GetPlacesList();
    ASSERT_EQ(places.GetCount(), 1);

    // The dialog, once it waits for input: its pane shows the place; a bare
    // name, then Open; the name is taken in the place's folder.
    bool viewOpenMeanwhile = true;
    std::string dialogClass, shownFolder;
    int toolbarButtons = -1;
    // Queued before the place is activated, because that call returns only after the dialog has
    // ended. The step writes to locals by reference, and these outlive the call.
    host.frame->dialogSteps.push_back([&](HWND dialog) {
        // Noted while the dialog is up; after it ends, a closed view would no longer tell which of
        // the two came first.
        viewOpenMeanwhile = BackstageHost::View() != nullptr;
        CWnd* window = CWnd::FromHandlePermanent(dialog);
        dialogClass = window != nullptr ? window->GetRuntimeClass()->m_lpszClassName : "";
        auto* files = dynamic_cast<CKTFileDialogEx*>(window);
        // Another kind of dialog is cancelled, so the test goes on to fail at its class name and
        // does not wait in the dialog for ever.
        if (files == nullptr) {
            ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        shownFolder = static_cast<LPCSTR>(files->Pane().GetCurrentFolder());
        toolbarButtons = files->Pane().ToolBar().GetCount();
        CKTComboBox& name = files->Pane().NameBox();
        name.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("night.ts"));
        // Tells the pane that the name was edited, in the form a combo box uses: the control's id
        // in the low word, the notification in the high word and its window in the last argument.
        files->Pane().SendMessage(WM_COMMAND, MAKEWPARAM(CKTFilePane::kFileNameId, CBN_EDITCHANGE),
                                  reinterpret_cast<LPARAM>(name.GetSafeHwnd()));
        ::SendMessageA(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    });
    places.OnActivateItem(0);
    // Exactly one dialog appeared, with this caption.
    EXPECT_EQ(host.frame->dialogCaptions, std::vector<std::string>{"Open"});
    EXPECT_EQ(dialogClass, "CKTFileDialogEx");
    EXPECT_GT(toolbarButtons, 0) << "the pane's toolbar came from the toolkit's resources";
    EXPECT_EQ(shownFolder, folder.string() + "/") << "the dialog started in the place";
    EXPECT_FALSE(viewOpenMeanwhile) << "the backstage view closed before the dialog";
    // Only "night.ts" was typed, so the full path shows that the name was joined to the folder of
    // the place.
    EXPECT_EQ(app.opened, std::vector<std::string>{document});
    std::filesystem::remove_all(folder);
}

}  // namespace recentfilestest
