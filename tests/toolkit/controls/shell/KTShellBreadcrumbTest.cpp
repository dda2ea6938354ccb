// The shell breadcrumb over a real scratch folder: lazy, sorted and
// filtered sub-folders, items found by identity, change events (new
// folders, removed ancestors, renames on the selected path), typed paths,
// the enumeration flags changed on a live window, the related list and the
// path editor, which completes typed folders.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <shlobj.h>

#include "ShellControlsTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/controls/ListBox.h"
#include "platform/shell/AutoSuggest.h"
#include "platform/shell/StrRet.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/shell/KTShellBreadcrumb.h"
#include "toolkit/controls/shell/KTShellItemInfo.h"
#include "toolkit/controls/shell/KTShellList.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

namespace shellcrumbtest {
namespace {

using marlevo::testkit::PumpUntilIdle;
using shell_test::OwnedList;

// Counts the enumerations and leaves out the sub-folders named "skip".
class ProbeBreadcrumb : public CKTShellBreadcrumb {
public:
    // Goes up by one for each folder whose sub-folders are read, so a test can tell a fresh
    // enumeration from items already held.
    int collected = 0;

    void OnSubItemsCollected(HBREADCRUMBITEM, std::vector<BREADCRUMBITEMINFO>&) override { ++collected; }
    // TRUE leaves the folder out. A folder whose name can't be read stays in, and the match is
    // exact, so "Skip" would stay too.
    BOOL IsItemExcluded(IShellFolder* folder, LPCITEMIDLIST relative) override
    {
        STRRET name{};
        char text[MAX_PATH] = {};
        if (folder == nullptr || FAILED(folder->GetDisplayNameOf(relative, SHGDN_NORMAL, &name))) return FALSE;
        // The name may come back as an offset into the id list, so the same relative list has to
        // be passed along with it.
        StrRetToBufA(&name, relative, text, sizeof(text));
        return std::string(text) == "skip";
    }
};

// Adds to the desktop's folders one that has no place in the file system
// (a record without an item-id list), as a derived breadcrumb may.
class VirtualFolderBreadcrumb : public CKTShellBreadcrumb {
public:
    void OnSubItemsCollected(HBREADCRUMBITEM item, std::vector<BREADCRUMBITEMINFO>& items) override
    {
        // The hook runs for every enumerated folder; without this test each of them would gain the
        // extra entry.
        if (item != GetRootItem()) return;
        BREADCRUMBITEMINFO info{};
        info.mask = BCCIF_TEXT | BCCIF_PARAM;
        // The record outlives this call inside the vector, so its text has to be on the heap; a
        // local buffer would be gone by the time it is read.
        info.pszText = new char[kTextBufferSize];
        lstrcpynA(info.pszText, "Libraries", kTextBufferSize);
        info.lParam = reinterpret_cast<LPARAM>(KTNewShellItemInfo());
        items.push_back(info);
    }
};

// Counts the current-folder messages; everything else as a plain window.
class FolderParent : public CWnd {
public:
    int folderChanges = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counting does not consume the message; the base class still handles it and supplies the
        // result.
        if (message == KTM_CHANGE_CURRENT_FOLDER) ++folderChanges;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The breadcrumb and the list are children of one popup parent. Each test makes its folders first
// and then calls Make(), while the list exists only in the test that relates the two. TearDown
// compares the live item records with the number found before any control was created.
class ShellBreadcrumbTest : public shell_test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        baseRecords = KTLiveShellItemInfoCount();
        parent.CreateEx(0, AfxRegisterWndClass(0), "folder parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400),
                        nullptr, 0);
    }
    void TearDown() override
    {
        // The handles are checked because a test may have destroyed the list itself or never
        // created the shared breadcrumb.
        if (list && list->GetSafeHwnd() != nullptr) list->DestroyWindow();
        if (crumb.GetSafeHwnd() != nullptr) crumb.DestroyWindow();
        // Both windows have to be gone by now, since their items hold records; the comparison is
        // with the starting count, not with zero.
        EXPECT_EQ(KTLiveShellItemInfoCount(), baseRecords) << "every record freed once";
        list.reset();
        parent.DestroyWindow();
        ShellFixture::TearDown();
    }
    void Make() { ASSERT_TRUE(crumb.Create(CRect(0, 0, 500, 24), &parent, 77)); }
    // Asking for the count enumerates a folder that has not been read yet, so this call can change
    // what later steps see. The texts keep the item order, which lets tests check sorting as well.
    std::vector<std::string> SubTexts(HBREADCRUMBITEM item)
    {
        std::vector<std::string> texts;
        for (int i = 0, n = crumb.GetSubItemCount(item); i < n; ++i)
            texts.push_back(std::string(crumb.GetItemText(crumb.GetSubItem(item, i))));
        return texts;
    }
    // Gives nullptr when the breadcrumb holds no item for that folder, which tests use to show
    // that a removed folder is gone.
    HBREADCRUMBITEM ItemOf(const std::string& relative)
    {
        OwnedList wanted(ListOf(Path(relative)));
        return crumb.FindItemByIdList(wanted);
    }
    // A folder in the file system gives its own path, so the result compares directly with Path(),
    // which uses forward slashes; the separator passed here shows only where item texts are
    // joined.
    std::string SelectedPath() { return std::string(crumb.BuildItemPath(crumb.GetSelectedItem(), '\\')); }

    int baseRecords = 0;
    FolderParent parent;
    ProbeBreadcrumb crumb;
    std::unique_ptr<CKTShellList> list;
};

TEST_F(ShellBreadcrumbTest, SubFoldersAreAskedForOnlyWhenNeededSortedAndFiltered)
{
    // Parents come before their children, and "beta" is made before "Alpha" so that creation order
    // differs from the expected order.
    for (const char* name : {"t", "t/beta", "t/Alpha", "t/gamma", "t/...", "t/skip", "t/Alpha/deep"}) MakeFolder(name);
    MakeFile("t/clip.ts");
    Make();
    const HBREADCRUMBITEM root = crumb.GetRootItem();
    ASSERT_NE(crumb.GetItemInfo(root), nullptr) << "the desktop is the root from the start";
    EXPECT_EQ(crumb.GetSelectedItem(), root);
    EXPECT_EQ(crumb.collected, 0) << "nothing enumerated before it is needed";
    ASSERT_TRUE(crumb.SelectPath(Path("t").c_str(), '\\'));
    EXPECT_EQ(crumb.collected, 1) << "the lookup enumerated the desktop alone";
    const HBREADCRUMBITEM t = crumb.GetSelectedItem();
    EXPECT_EQ(std::string(crumb.GetItemText(t)), "t");
    EXPECT_EQ(SubTexts(t), (std::vector<std::string>{"Alpha", "beta", "gamma"}))
        << "folders only, in case-insensitive order, \"...\" and the excluded one left out";
    // The second enumeration is the one SubTexts() caused for "t". Reading the three items added
    // none, and "Alpha" was not opened although it has a sub-folder.
    EXPECT_EQ(crumb.collected, 2);
}

TEST_F(ShellBreadcrumbTest, ChangeEventsFindItemsByIdentity)
{
    for (const char* name : {"c", "c/Foo", "c/a", "c/a/b", "c/old", "c/old/inner", "c/old/inner/leaf"}) MakeFolder(name);
    Make();
    // Without a related list, this registration is what brings folder changes to the breadcrumb,
    // so it comes before the first change.
    ASSERT_TRUE(crumb.RegisterShellNotify());
    ASSERT_TRUE(crumb.SelectPath(Path("c").c_str(), '\\'));
    // Plain byte order would give "Foo", "a", "old". The call also reads "c" before the next
    // folders are made; left unread, it would be enumerated later with them already sorted in, and
    // no change event would be tested.
    EXPECT_EQ(SubTexts(crumb.GetSelectedItem()), (std::vector<std::string>{"a", "Foo", "old"}));

    MakeFolder("c/foo");
    MakeFolder("c/new");
    DeliverChanges();
    EXPECT_EQ(SubTexts(ItemOf("c")), (std::vector<std::string>{"a", "Foo", "old", "foo", "new"}))
        << "\"foo\" beside \"Foo\" is another folder; made folders come last";

    ASSERT_TRUE(crumb.SelectPath(Path("c/a/b").c_str(), '\\'));
    // The inner folder goes first because only an empty folder can be removed. Both are gone
    // before the events arrive, so the selection has to climb two levels, from "b" past "a" to
    // "c".
    ASSERT_EQ(std::remove(Path("c/a/b").c_str()), 0);
    ASSERT_EQ(std::remove(Path("c/a").c_str()), 0);
    DeliverChanges();
    EXPECT_EQ(crumb.GetSelectedItem(), ItemOf("c")) << "the selection climbs above the removed folders";
    EXPECT_EQ(ItemOf("c/a"), nullptr);

    // "inner" is selected but its sub-folders have not been asked for. Finding "leaf" after the
    // rename therefore needs an enumeration at the new location.
    ASSERT_TRUE(crumb.SelectPath(Path("c/old/inner").c_str(), '\\'));
    ASSERT_EQ(std::rename(Path("c/old").c_str(), Path("c/renamed").c_str()), 0);
    DeliverChanges();
    EXPECT_EQ(std::string(crumb.GetItemText(crumb.GetSelectedItem())), "inner");
    EXPECT_EQ(SelectedPath(), Path("c/renamed/inner")) << "the selection follows the renamed folder";
    EXPECT_EQ(SubTexts(crumb.GetSelectedItem()), (std::vector<std::string>{"leaf"}));
    EXPECT_EQ(crumb.GetItemText(crumb.GetParentItem(crumb.GetSelectedItem())), "renamed");
}

TEST_F(ShellBreadcrumbTest, TypedPathsRoundTripAndAnEmptyPathIsTheDesktop)
{
    for (const char* name : {"p", "p/sub", "p/sub/two"}) MakeFolder(name);
    Make();
    ASSERT_TRUE(crumb.SelectPath(Path("p/sub/two").c_str(), '\\'));
    EXPECT_EQ(SelectedPath(), Path("p/sub/two"));
    ASSERT_TRUE(crumb.SelectPath(Path("p").c_str(), '\\'));

    struct Case {
        const char* typed;
        BOOL accepted;
        std::string resolved;
    };
    // With "p" current, "sub/two" becomes the full path of p/sub/two. "missing" names no folder
    // and is refused, so its empty result is never compared.
    const Case cases[] = {
        {"sub", TRUE, Path("p/sub")},
        {"sub/two", TRUE, Path("p/sub/two")},
        {"missing", FALSE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // PrepareInputPath() rewrites its argument in place, so each case works on a copy of the
        // typed text.
        CString text = c.typed;
        EXPECT_EQ(crumb.PrepareInputPath(text), c.accepted);
        if (c.accepted) {
            // Only this copy gets forward slashes for the comparison; SelectPath() below receives
            // the text just as it was prepared.
            CString host = text;
            host.Replace('\\', '/');
            EXPECT_EQ(std::string(host), c.resolved) << "made full against the current folder";
            ASSERT_TRUE(crumb.SelectPath(text, '\\'));
            EXPECT_EQ(SelectedPath(), c.resolved);
            // The next case is resolved against the current folder. Left in p/sub, "sub/two" would
            // be looked for as p/sub/sub/two.
            crumb.SelectPath(Path("p").c_str(), '\\');
        }
    }
    // The selections above have already sent messages, so the count starts again for the empty
    // path alone.
    parent.folderChanges = 0;
    EXPECT_TRUE(crumb.SelectPath("", '\\'));
    EXPECT_EQ(crumb.GetSelectedItem(), crumb.GetRootItem());
    EXPECT_GE(parent.folderChanges, 1) << "without a list the parent hears of the folder";
    EXPECT_EQ(SelectedPath(), Path());
}

TEST_F(ShellBreadcrumbTest, NewEnumerationFlagsRebuildTheDesktopAndKeepTheFolder)
{
    for (const char* name : {"o", "o/x"}) MakeFolder(name);
    Make();
    ASSERT_TRUE(crumb.SelectPath(Path("o/x").c_str(), '\\'));
    // The items are rebuilt here, so the root is asked for again afterwards instead of using a
    // handle taken earlier.
    crumb.SetShellOption(SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN);
    EXPECT_NE(crumb.GetItemInfo(crumb.GetRootItem()), nullptr) << "the root is the desktop again";
    EXPECT_EQ(SelectedPath(), Path("o/x"));
    EXPECT_TRUE(crumb.SelectPath(Path("o").c_str(), '\\'));
}

TEST_F(ShellBreadcrumbTest, ARelatedListShowsTheFolderAndReachesAnUnregisteredBreadcrumb)
{
    for (const char* name : {"l", "l/sub"}) MakeFolder(name);
    Make();
    list = std::make_unique<CKTShellList>();
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, CRect(0, 30, 500, 300), &parent, 78));
    // The link works both ways: the list also receives the breadcrumb's window handle, through
    // which its own navigation and edits can reach the breadcrumb.
    crumb.SetRelatedList(list.get());
    EXPECT_EQ(list->m_hRelatedBreadcrumb, crumb.GetSafeHwnd());
    ASSERT_TRUE(crumb.SelectPath(Path("l").c_str(), '\\'));
    CString shown;
    ASSERT_TRUE(list->GetCurrentFolderPath(shown));
    EXPECT_EQ(std::string(shown), Path("l")) << "the list shows each selected folder";

    ASSERT_TRUE(SUCCEEDED(list->DisplayFolder(Path("l/sub").c_str())));
    EXPECT_EQ(SelectedPath(), Path("l/sub")) << "the list's navigation selects the folder";
    ASSERT_TRUE(list->CreateFolder("made"));
    // "l/sub" is first enumerated here, when "made" is already on disk. The folder could thus
    // arrive both from the list's notice and from the enumeration, yet it must appear once.
    EXPECT_EQ(SubTexts(crumb.GetSelectedItem()), (std::vector<std::string>{"made"})) << "once, though fetched after";
    OwnedList made(ListOf(Path("l/sub/made")));
    const int index = list->FindItemByIdList(made);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(list->RenameItem(index, "renamed"));
    // The lookup uses the id list of the new name, so finding the item shows that its identity
    // changed along with its text.
    const HBREADCRUMBITEM renamed = ItemOf("l/sub/renamed");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(std::string(crumb.GetItemText(renamed)), "renamed");
    EXPECT_EQ(std::string(crumb.BuildItemPath(renamed, '\\')), Path("l/sub/renamed"));

    // Only the window goes; the list object stays alive until TearDown, which then finds no handle
    // and skips it.
    list->DestroyWindow();
    EXPECT_EQ(crumb.GetRelatedList(), nullptr) << "the list forgets itself in the breadcrumb";
}

}  // namespace
}  // namespace shellcrumbtest

namespace shellcrumbtest {
namespace {

// A folder without a file-system path gives the path of the item texts.
TEST_F(ShellBreadcrumbTest, AFolderWithoutAFileSystemPathJoinsTheItemTexts)
{
    MakeFolder("real");
    VirtualFolderBreadcrumb virtualCrumb;
    ASSERT_TRUE(virtualCrumb.Create(CRect(0, 0, 500, 24), &parent, 78));
    const HBREADCRUMBITEM root = virtualCrumb.GetRootItem();
    ASSERT_TRUE(virtualCrumb.SelectPath(Path("real").c_str(), '\\'));
    HBREADCRUMBITEM libraries = nullptr;
    // The added entry has no item-id list to search by, so it is found by its text.
    for (int i = 0, n = virtualCrumb.GetSubItemCount(root); i < n; ++i)
        if (virtualCrumb.GetItemText(virtualCrumb.GetSubItem(root, i)) == "Libraries")
            libraries = virtualCrumb.GetSubItem(root, i);
    ASSERT_NE(libraries, nullptr);
    const CString rootText = virtualCrumb.GetItemText(root);
    ASSERT_FALSE(rootText.IsEmpty());
    EXPECT_EQ(std::string(virtualCrumb.BuildItemPath(libraries, '\\')), std::string(rootText) + "\\Libraries");
    EXPECT_EQ(std::string(virtualCrumb.BuildItemPath(libraries, '/')), std::string(rootText) + "/Libraries");
    EXPECT_EQ(std::string(virtualCrumb.BuildItemPath(virtualCrumb.GetSelectedItem(), '\\')), Path("real"))
        << "a real folder keeps its file-system path";
    // No file-system path leads to this entry, so it is selected by its handle.
    virtualCrumb.SelectItem(libraries);
    ASSERT_EQ(virtualCrumb.GetSelectedItem(), libraries);
    CString shown;
    virtualCrumb.GetWindowText(shown);
    EXPECT_EQ(std::string(shown), std::string(rootText) + "\\Libraries");
    // TearDown knows only the shared breadcrumb, so this one has to release its records before the
    // count is compared.
    virtualCrumb.DestroyWindow();
}

// The path editor offers the sub-folders of a typed folder as the user
// types (files are left out), Tab takes the highlighted one and Enter
// selects it in the breadcrumb.
TEST_F(ShellBreadcrumbTest, ThePathEditorCompletesFoldersAndEnterSelectsTheOneTaken)
{
    // "beta" is a folder without the typed prefix and alpha.ts a file with it, so each is left out
    // for a different reason.
    for (const char* name : {"p", "p/album", "p/alps", "p/beta"}) MakeFolder(name);
    MakeFile("p/alpha.ts");
    Make();
    ASSERT_TRUE(crumb.SelectPath(Path("p").c_str(), '\\'));
    crumb.SetFocus();
    crumb.StartInplaceEdit();
    CKTEdit* edit = crumb.GetInplaceEdit();
    ASSERT_NE(edit, nullptr);
    const std::string typed = Path("p") + "/al";
    edit->SetWindowText(typed.c_str());
    // Selects just the final "l", which the typed "l" then replaces. The text still ends in "/al",
    // but the change arrives as keyboard input.
    edit->SetSel(int(typed.size()) - 1, int(typed.size()));
    marlevo::testkit::TypeText("l");
    PumpUntilIdle();
    const HWND list = marlevo::shell::GetAutoSuggestList(edit->GetSafeHwnd());
    ASSERT_NE(list, nullptr) << "the suggestions are shown";
    std::vector<std::string> offered;
    for (int i = 0, n = int(::SendMessageA(list, LB_GETCOUNT, 0, 0)); i < n; ++i) {
        char text[MAX_PATH] = {};
        ::SendMessageA(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        offered.emplace_back(text);
    }
    EXPECT_EQ(offered, (std::vector<std::string>{Path("p/album"), Path("p/alps")})) << "folders only";
    marlevo::testkit::PressKey(VK_DOWN);
    // The first press highlights "album" and the second "alps", so Tab has to take the highlighted
    // entry and not simply the first.
    marlevo::testkit::PressKey(VK_DOWN);
    marlevo::testkit::PressKey(VK_TAB);
    PumpUntilIdle();
    // The text is read before Enter, because the editor closes then and the edit pointer must not
    // be used afterwards.
    CString taken;
    edit->GetWindowText(taken);
    EXPECT_EQ(std::string(taken), Path("p/alps"));
    marlevo::testkit::PressKey(VK_RETURN);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_EQ(crumb.GetInplaceEdit(), nullptr) << "closed";
    EXPECT_FALSE(::IsWindow(list)) << "the suggestions went with the editor";
    EXPECT_EQ(SelectedPath(), Path("p/alps"));
}

}  // namespace
}  // namespace shellcrumbtest
