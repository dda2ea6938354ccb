// The shell tree over a real scratch folder: the records' states, icons
// and names, folder groups, lazy filling and collapse-reset, selecting by
// path with and without filling, the deferred keyboard link with a list,
// renaming, change events (the identity of items included), the context
// menu protocol and the creation refusal without the services object.
#include <gtest/gtest.h>

#include <afx.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ShellControlsTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/shell/ShellExecute.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/shell/KTShellItemInfo.h"
#include "toolkit/controls/shell/KTShellList.h"
#include "toolkit/controls/shell/KTShellTree.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

namespace shelltreetest {
namespace {

namespace fs = std::filesystem;
using marlevo::testkit::PumpUntilIdle;
using shell_test::OwnedList;

// Each row's attributes go through the tree's and the list's state function, and both returned
// states are compared with the table. The masks start at 0, so what they hold afterwards comes
// from the functions.
TEST(ShellItemStates, AttributesGiveOverlaysAndTheCutState)
{
    struct Case {
        const char* why;
        ULONG attributes;
        UINT treeState;
        UINT listState;
    };
    // Bits 8 to 11 of an item state hold an overlay number, so 0x0100 is overlay 1, 0x0200 overlay
    // 2 and 0x0300 overlay 3. A shared link therefore gets one combined overlay in the list, while
    // the tree ignores the link attribute and stays at 0x0100. 0x0004 is the cut state.
    const Case cases[] = {
        {"plain", 0, 0, 0},
        {"shared", SFGAO_SHARE, 0x0100, 0x0100},
        {"link", SFGAO_LINK, 0, 0x0200},
        {"shared link", SFGAO_SHARE | SFGAO_LINK, 0x0100, 0x0300},
        {"ghosted", SFGAO_GHOSTED, 0x0004, 0x0004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        UINT treeMask = 0, listMask = 0;
        EXPECT_EQ(KTShellTreeItemState(c.attributes, treeMask), c.treeState);
        EXPECT_EQ(KTShellListItemState(c.attributes, listMask), c.listState);
        // A control applies a state bit only where the mask has it too, so a right state with a
        // short mask would change nothing on screen. For 0x0300 the mask must hold both bits.
        EXPECT_EQ(c.treeState & treeMask, c.treeState);
        EXPECT_EQ(c.listState & listMask, c.listState);
    }
}

// Holds the tree and the list so that their windows are destroyed even when a failed ASSERT leaves
// a test early.
class ShellTreeTest : public shell_test::ShellFixture {
protected:
    void TearDown() override
    {
        // The windows have to go before the base class's TearDown, which releases the workspace
        // and the stage whose parent window they sit in. The handle check covers tests that
        // destroyed the window themselves, the pointer check those that made none.
        if (list && list->GetSafeHwnd() != nullptr) list->DestroyWindow();
        if (tree && tree->GetSafeHwnd() != nullptr) tree->DestroyWindow();
        list.reset();
        tree.reset();
        ShellFixture::TearDown();
    }
    CKTShellTree& MakeTree(DWORD style = TVS_HASBUTTONS | TVS_EDITLABELS | TVS_SHOWSELALWAYS)
    {
        tree = std::make_unique<CKTShellTree>();
        // EXPECT is used because an ASSERT can't return from a function that gives back a value.
        // The control ID 41 is repeated in the rename test's hand-made notification, so change
        // both together.
        EXPECT_TRUE(tree->Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 300, 450), &Stage().Parent(), 41));
        return *tree;
    }
    // A null answer can mean two things: the tree has no item for the path, or ListOf could not
    // turn the path into a list and passed null on. Tests that expect null after a rename accept
    // either.
    HTREEITEM ItemOf(const std::string& relative)
    {
        OwnedList wanted(ListOf(Path(relative)));
        return tree->FindItemByIdList(wanted);
    }
    // Collects direct children in the order the tree shows them, so comparing the result with a
    // vector checks the sorting as well as the names.
    std::vector<std::string> ChildrenOf(HTREEITEM item)
    {
        std::vector<std::string> names;
        for (HTREEITEM child = tree->GetChildItem(item); child != nullptr; child = tree->GetNextSiblingItem(child))
            names.push_back(std::string(tree->GetItemText(child)));
        return names;
    }
    // Reads the child count stored with the item, which decides whether a button is drawn. It is
    // independent of real child items: a folder not yet filled can have a button and no children.
    bool HasButton(HTREEITEM item)
    {
        TVITEMA data{};
        data.mask = TVIF_CHILDREN;
        data.hItem = item;
        tree->GetItem(&data);
        return data.cChildren != 0;
    }
    std::unique_ptr<CKTShellTree> tree;
    std::unique_ptr<CKTShellList> list;
};

TEST_F(ShellTreeTest, CreationNeedsTheServicesObject)
{
    CShellItemHelper* services = g_pShellItemHelper;
    // The global pointer is put aside for the two refusals and put back at the end. The checks
    // between are EXPECTs, so a failure still reaches the line that restores it for TearDown and
    // later tests.
    g_pShellItemHelper = nullptr;
    CKTShellTree refused;
    EXPECT_FALSE(refused.Create(WS_CHILD, CRect(0, 0, 100, 100), &Stage().Parent(), 42));
    CKTShellList refusedList;
    EXPECT_FALSE(refusedList.Create(WS_CHILD, CRect(0, 0, 100, 100), &Stage().Parent(), 43));
    g_pShellItemHelper = services;
}

// A tree made elsewhere (a dialog's control) and taken over while the
// process has no shell services stays an empty tree whatever is asked of it.
TEST_F(ShellTreeTest, ATakenOverTreeWithoutTheServicesStaysEmpty)
{
    CShellItemHelper* services = g_pShellItemHelper;
    g_pShellItemHelper = nullptr;
    // The window comes straight from the tree view class, which avoids the refusal in
    // CKTShellTree's own Create. SubclassWindow then attaches the C++ object to it.
    HWND plain = ::CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, 0, 0, 200, 200,
                                   Stage().Parent().GetSafeHwnd(), reinterpret_cast<HMENU>(44), nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    CKTShellTree taken;
    ASSERT_TRUE(taken.SubclassWindow(plain));
    // The calls run one after another on the same tree, so the count at the end covers them all:
    // none may have added an item.
    taken.Refresh();
    taken.SetEnumFlags(SHCONTF_FOLDERS, TRUE);
    EXPECT_FALSE(taken.SelectPath(Path("").c_str(), TRUE));
    CString path;
    EXPECT_FALSE(taken.GetItemPath(path, nullptr));
    EXPECT_EQ(taken.GetCount(), 0u);
    taken.DestroyWindow();
    g_pShellItemHelper = services;
}

// The same file is asked for by id list and by path, and both ways must agree on name and icon.
// For a missing path the name function returns FALSE and the icon function -1, whereas a found
// icon is 0 or more.
TEST_F(ShellTreeTest, IconsAndNamesComeByPathAndByList)
{
    MakeFolder("named");
    MakeFile("named/clip.ts");
    OwnedList list(ListOf(Path("named/clip.ts")));
    CString byList, byPath;
    EXPECT_TRUE(KTShellNameOfList(list, byList));
    EXPECT_TRUE(KTShellNameOfPath(Path("named/clip.ts").c_str(), byPath));
    EXPECT_EQ(std::string(byList), "clip.ts");
    EXPECT_EQ(byList, byPath);
    EXPECT_GE(KTShellIconOfList(list, FALSE), 0);
    EXPECT_EQ(KTShellIconOfList(list, FALSE), KTShellIconOfPath(Path("named/clip.ts").c_str(), FALSE));
    EXPECT_FALSE(KTShellNameOfPath(Path("named/missing.ts").c_str(), byPath));
    EXPECT_EQ(KTShellIconOfPath(Path("named/missing.ts").c_str(), FALSE), -1);
}

TEST_F(ShellTreeTest, FolderGroupsShowExistingPathsOnceUnderTheirHeadings)
{
    MakeFolder("g1");
    MakeFolder("g2");
    // The groups belong to the services object, not to a tree, so they must be filled before
    // MakeTree and cleared afterwards, or trees made later would show them.
    auto& groups = g_pShellItemHelper->m_FolderGroups;
    groups.clear();
    // Finish filling a group before adding the next one: depending on the container, growing it
    // may leave the earlier reference dangling.
    auto& both = groups.emplace_back();
    both.name = "Favourites";
    both.folders.Add(Path("g1").c_str());
    // The same folder with a slash at the end is a different string, so this entry fails the test
    // if duplicates are judged by plain text comparison. Three entries must give two children, g1
    // and g2.
    both.folders.Add((Path("g1") + "/").c_str());
    both.folders.Add(Path("g2").c_str());
    both.expanded = TRUE;
    // A group whose only path does not exist keeps its heading but gets no children, unlike the
    // group with no paths at all, which gets no heading.
    auto& missing = groups.emplace_back();
    missing.name = "Gone";
    missing.image = 7;
    missing.folders.Add(Path("nothing-here").c_str());
    auto& empty = groups.emplace_back();
    empty.name = "Empty";
    CKTShellTree& made = MakeTree();
    std::vector<std::string> roots;
    for (HTREEITEM item = made.GetRootItem(); item != nullptr; item = made.GetNextSiblingItem(item))
        roots.push_back(std::string(made.GetItemText(item)));
    // Two headings, "Favourites" and "Gone", plus one further root item make three. A heading for
    // "Empty" would make four.
    ASSERT_EQ(roots.size(), 3u) << "no heading for a group without paths";
    EXPECT_EQ(roots[0], "Favourites");
    EXPECT_EQ(roots[1], "Gone");
    const HTREEITEM favourites = made.GetRootItem();
    EXPECT_EQ(ChildrenOf(favourites), (std::vector<std::string>{"g1", "g2"})) << "a path listed twice shows once";
    int image = 0, selected = 0;
    made.GetItemImage(favourites, image, selected);
    // This group set no image and shows 43; the other set 7 and shows 7.
    EXPECT_EQ(image, 43);
    const HTREEITEM gone = made.GetNextSiblingItem(favourites);
    made.GetItemImage(gone, image, selected);
    EXPECT_EQ(image, 7);
    EXPECT_TRUE(ChildrenOf(gone).empty());
    CString path;
    ASSERT_TRUE(made.GetItemPath(path, made.GetChildItem(favourites)));
    EXPECT_EQ(std::string(path), Path("g1"));
    groups.clear();
}

// A tree whose children question raises an exception for one folder, as an override may.
class ThrowingChildrenTree : public CKTShellTree {
protected:
    BOOL OnItemHasChildren(ShellItemInfo* info) override
    {
        CString name;
        // By now the record already exists, since it is the argument, so the exception strikes
        // between making the record and finishing its item. Other folders take the normal path.
        if (KTShellNameOfList(info->pidlFQ, name) && name == "bad") throw std::bad_alloc();
        return CKTShellTree::OnItemHasChildren(info);
    }
};

// The live record count is compared with the number of items really in the tree. A record left
// behind by the exception would make the count exceed before + items.
TEST_F(ShellTreeTest, AnExceptionWhileAnItemIsMadeFreesItsRecord)
{
    MakeFolder("t");
    MakeFolder("t/bad");
    MakeFolder("t/good");
    // The count is not tied to one tree, so the test works with the difference from this starting
    // value.
    const int before = KTLiveShellItemInfoCount();
    {
        ThrowingChildrenTree made;
        ASSERT_TRUE(made.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 300), &Stage().Parent(), 41));
        // The result is left unchecked because the exception may cut the filling short. The test
        // accepts whatever items were made and counts them, at all depths, from the root down.
        made.SelectPath(Path("t").c_str(), TRUE);
        int items = 0;
        std::function<void(HTREEITEM)> count = [&](HTREEITEM item) {
            for (HTREEITEM child = made.GetChildItem(item); child != nullptr; child = made.GetNextSiblingItem(child)) {
                ++items;
                count(child);
            }
        };
        count(TVI_ROOT);
        EXPECT_EQ(KTLiveShellItemInfoCount(), before + items) << "only the shown items hold records";
        made.DestroyWindow();
    }
    EXPECT_EQ(KTLiveShellItemInfoCount(), before);
}

TEST_F(ShellTreeTest, FoldersFillWhenExpandedAndAgainAfterACollapse)
{
    MakeFolder("lazy");
    MakeFolder("lazy/one");
    MakeFolder("lazy/two");
    MakeFolder("lazy/empty-parent");
    CKTShellTree& made = MakeTree();
    ASSERT_TRUE(made.SelectPath(Path("lazy").c_str(), TRUE));
    const HTREEITEM lazy = ItemOf("lazy");
    ASSERT_NE(lazy, nullptr);
    // Selecting with the expand flag also fills the selected folder itself, not just the levels
    // above it.
    EXPECT_EQ(ChildrenOf(lazy), (std::vector<std::string>{"empty-parent", "one", "two"}));
    const int records = KTLiveShellItemInfoCount();
    MakeFolder("lazy/three");
    EXPECT_EQ(ChildrenOf(lazy).size(), 3u) << "no event registered: nothing new until enumerated again";
    // The collapse is made by keyboard: Left on a selected, expanded item closes it, so the item
    // needs both the selection and the focus first.
    made.SelectItem(lazy);
    made.SetFocus();
    marlevo::testkit::PressKey(VK_LEFT);
    PumpUntilIdle();
    EXPECT_EQ(made.GetChildItem(lazy), nullptr) << "a collapse drops the children";
    // The three children shown held one record each. The folder "three" was made on disk later and
    // had no item, so it does not count.
    EXPECT_EQ(KTLiveShellItemInfoCount(), records - 3);
    // Opening the folder again reads it afresh: three old folders and the new one give four. Item
    // handles taken before the collapse are dead now, which is why the empty folder is looked up
    // after this step.
    made.Expand(lazy, TVE_EXPAND);
    EXPECT_EQ(ChildrenOf(lazy).size(), 4u);
    // a folder found empty loses its button when opened
    const HTREEITEM emptyParent = ItemOf("lazy/empty-parent");
    made.Expand(emptyParent, TVE_EXPAND);
    EXPECT_FALSE(HasButton(emptyParent));
}

// A TRUE result does not prove that the target was reached. Without the flag the call also
// succeeds when it stops at the deepest item already there, so the test reads the selected path to
// see where it landed. With the flag, a missing level gives FALSE.
TEST_F(ShellTreeTest, SelectPathFillsEveryLevelOnlyWithTheExpandFlag)
{
    MakeFolder("deep");
    MakeFolder("deep/a");
    MakeFolder("deep/a/b");
    CKTShellTree& made = MakeTree();
    ASSERT_TRUE(made.SelectPath(Path("deep").c_str(), TRUE));
    // "deep" is filled, "a" is not: without expanding, the walk stops at "a"
    EXPECT_TRUE(made.SelectPath(Path("deep/a/b").c_str(), FALSE));
    CString path;
    made.GetItemPath(path);
    EXPECT_EQ(std::string(path), Path("deep/a"));
    // The folder where the walk stopped must still be unfilled, otherwise the next call would
    // prove nothing about filling.
    EXPECT_EQ(made.GetChildItem(made.GetSelectedItem()), nullptr);
    EXPECT_TRUE(made.SelectPath(Path("deep/a/b").c_str(), TRUE));
    made.GetItemPath(path);
    EXPECT_EQ(std::string(path), Path("deep/a/b"));
    EXPECT_FALSE(made.SelectPath(Path("deep/missing/x").c_str(), TRUE));
}

TEST_F(ShellTreeTest, KeyboardSelectionIsHeldBackAndAClickOnTheSelectedItemUpdatesTheList)
{
    MakeFolder("kb");
    MakeFolder("kb/first");
    MakeFolder("kb/second");
    CKTShellTree& made = MakeTree();
    list = std::make_unique<CKTShellList>();
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(310, 0, 690, 450), &Stage().Parent(), 44));
    made.SetRelatedList(list.get(), TRUE, FALSE);
    ASSERT_TRUE(made.SelectPath(Path("kb/first").c_str(), TRUE));
    // Brings the list to the selected folder at once, so that both controls start from "first"
    // before the key press.
    ASSERT_TRUE(made.SyncRelatedList());
    CString shown;
    list->GetCurrentFolderPath(shown);
    EXPECT_EQ(std::string(shown), Path("kb/first"));
    made.SetFocus();
    // "first" has no subfolders, so Down moves straight to its neighbour "second". The tree's
    // selection changes at once, while the list stays behind with an update pending.
    marlevo::testkit::PressKey(VK_DOWN);
    PumpUntilIdle();
    CString selected;
    made.GetItemPath(selected);
    EXPECT_EQ(std::string(selected), Path("kb/second"));
    EXPECT_TRUE(made.IsListUpdatePending());
    list->GetCurrentFolderPath(shown);
    EXPECT_EQ(std::string(shown), Path("kb/first")) << "the list waits";
    // The click lands on the item that is already selected, so no selection change can trigger the
    // update; the click itself has to. The label's centre is converted because ClickAt gets a
    // screen point.
    CRect label;
    made.GetItemRect(made.GetSelectedItem(), label, TRUE);
    CPoint point = label.CenterPoint();
    made.ClientToScreen(&point);
    marlevo::testkit::ClickAt(point);
    PumpUntilIdle();
    list->GetCurrentFolderPath(shown);
    EXPECT_EQ(std::string(shown), Path("kb/second"));
    EXPECT_FALSE(made.IsListUpdatePending());
}

TEST_F(ShellTreeTest, RenameTrimsRefusesBadNamesAndKeepsBothOnAClash)
{
    MakeFolder("rn");
    MakeFolder("rn/old");
    MakeFolder("rn/taken");
    // The file makes the clash a real one: under POSIX, a rename may replace an empty folder but
    // fails on one with contents.
    MakeFile("rn/taken/inside.ts");
    CKTShellTree& made = MakeTree();
    ASSERT_TRUE(made.SelectPath(Path("rn/old").c_str(), TRUE));
    const HTREEITEM item = made.GetSelectedItem();
    // Sends the parent the notification that a tree view sends when label editing ends, so no edit
    // box has to be opened. The parent is expected to hand it back to the tree.
    auto endEdit = [&](const char* text) {
        NMTVDISPINFOA notify{};
        notify.hdr.hwndFrom = made.GetSafeHwnd();
        notify.hdr.idFrom = 41;
        notify.hdr.code = TVN_ENDLABELEDITA;
        notify.item.hItem = item;
        notify.item.pszText = const_cast<char*>(text);
        return Stage().Parent().SendMessage(WM_NOTIFY, 41, reinterpret_cast<LPARAM>(&notify));
    };
    struct Case {
        const char* why;
        const char* text;
        const char* shown;
    };
    // The rows run in order on one item. The successful rename must stay last, because the rows
    // before it expect the folder to be called "old" still.
    const Case cases[] = {
        {"a question mark is refused silently", "who?", "old"},
        {"onto an existing folder: the platform refuses, both stay", "taken", "old"},
        {"blanks are trimmed", "  fresh  ", "fresh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Zero tells the control not to take over the typed text. The answer is zero even for the
        // accepted name, so the label "fresh" has to be set by the tree itself; the control would
        // have kept the blanks.
        EXPECT_EQ(endEdit(c.text), 0);
        EXPECT_EQ(std::string(made.GetItemText(item)), c.shown);
        EXPECT_TRUE(fs::exists(Path("rn/") + c.shown));
    }
    EXPECT_TRUE(fs::exists(Path("rn/taken/inside.ts")));
    EXPECT_NE(ItemOf("rn/fresh"), nullptr) << "the record follows the new name";
}

// The steps share one tree and build on each other. Each changes the disk directly, behind the
// tree's back, and then calls DeliverChanges, without which the tree would not have heard of it
// yet.
TEST_F(ShellTreeTest, ChangeEventsKeepTheTreeCurrent)
{
    MakeFolder("ev");
    MakeFolder("ev/filled");
    MakeFolder("ev/filled/kid");
    MakeFolder("ev/unfilled");
    MakeFolder("ev/only");
    MakeFolder("ev/only/child");
    MakeFolder("ev/name");
    CKTShellTree& made = MakeTree();
    // These two selections fill "filled" and "only", while "unfilled" is left unopened on purpose
    // for the step that needs it.
    ASSERT_TRUE(made.SelectPath(Path("ev/filled/kid").c_str(), TRUE));
    ASSERT_TRUE(made.SelectPath(Path("ev/only/child").c_str(), TRUE));
    ASSERT_TRUE(made.RegisterShellNotify());

    ASSERT_EQ(::rename(Path("ev/name").c_str(), Path("ev/renamed").c_str()), 0);
    DeliverChanges();
    EXPECT_NE(ItemOf("ev/renamed"), nullptr) << "folder renamed";
    EXPECT_EQ(ItemOf("ev/name"), nullptr);

    MakeFolder("ev/filled/new");
    DeliverChanges();
    EXPECT_EQ(ChildrenOf(ItemOf("ev/filled")), (std::vector<std::string>{"kid", "new"})) << "mkdir in a filled folder";

    const HTREEITEM unfilled = ItemOf("ev/unfilled");
    ASSERT_NE(unfilled, nullptr);
    // Fails only if the folder has both a button and child items, which would mean it was filled
    // already. A button alone is accepted.
    EXPECT_FALSE(HasButton(unfilled) && made.GetChildItem(unfilled) != nullptr);
    MakeFolder("ev/unfilled/first");
    DeliverChanges();
    // The handle was taken before the event, so this also shows that the same item was updated
    // rather than replaced.
    EXPECT_TRUE(HasButton(unfilled)) << "mkdir in an unfilled folder gives it a button";
    EXPECT_EQ(ChildrenOf(unfilled), (std::vector<std::string>{"first"}));

    // Moves the selection away from the folder about to be removed, so that the removal does not
    // also have to find a new selection.
    made.SelectItem(ItemOf("ev"));
    ASSERT_EQ(::rmdir(Path("ev/only/child").c_str()), 0);
    DeliverChanges();
    const HTREEITEM only = ItemOf("ev/only");
    EXPECT_EQ(made.GetChildItem(only), nullptr);
    EXPECT_TRUE(HasButton(only)) << "the parent of an only subfolder keeps its button";
    made.Expand(only, TVE_EXPAND);
    EXPECT_FALSE(HasButton(only)) << "until it is opened and found empty";
}

TEST_F(ShellTreeTest, ADriveAddedRebuildsTheTreeAndSelectsTheFolderAgain)
{
    MakeFolder("drive");
    MakeFolder("drive/deep");
    CKTShellTree& made = MakeTree();
    ASSERT_TRUE(made.SelectPath(Path("drive/deep").c_str(), TRUE));
    const int records = KTLiveShellItemInfoCount();
    // The event is passed directly to the tree through its notifier base, so neither a real drive
    // nor a registration is needed.
    CKTShellNotifier& notifier = made;
    notifier.OnShellChange(nullptr, nullptr, SHCNE_DRIVEADD);
    CString path;
    ASSERT_TRUE(made.GetItemPath(path));
    EXPECT_EQ(std::string(path), Path("drive/deep"));
    // The rebuilt tree opens the same path and so needs the same number of records. Old ones that
    // were not freed would push the count above this.
    EXPECT_EQ(KTLiveShellItemInfoCount(), records) << "the old records went with the old items";
}

TEST_F(ShellTreeTest, ItemsDifferingOnlyInCaseStayTwoItems)
{
    MakeFolder("cs");
    MakeFolder("cs/Readme");
    // This needs a file system that tells upper from lower case; elsewhere the second mkdir fails
    // and MakeFolder reports it.
    MakeFolder("cs/README");
    CKTShellTree& made = MakeTree();
    ASSERT_TRUE(made.SelectPath(Path("cs/README").c_str(), TRUE));
    EXPECT_EQ(std::string(made.GetItemText(made.GetSelectedItem())), "README");
    ASSERT_TRUE(made.SelectPath(Path("cs/Readme").c_str(), TRUE));
    EXPECT_EQ(std::string(made.GetItemText(made.GetSelectedItem())), "Readme");
    made.SelectItem(ItemOf("cs"));
    ASSERT_TRUE(made.RegisterShellNotify());
    // Only the item with exactly this spelling may go. A comparison that ignored case could remove
    // "Readme" instead.
    ASSERT_EQ(::rmdir(Path("cs/README").c_str()), 0);
    DeliverChanges();
    EXPECT_EQ(ChildrenOf(ItemOf("cs")), (std::vector<std::string>{"Readme"}));
}

TEST_F(ShellTreeTest, EveryRecordIsFreedWhenTheTreeGoes)
{
    MakeFolder("free");
    MakeFolder("free/a");
    MakeFolder("free/b");
    const int before = KTLiveShellItemInfoCount();
    CKTShellTree& made = MakeTree();
    ASSERT_TRUE(made.SelectPath(Path("free/a").c_str(), TRUE));
    EXPECT_GT(KTLiveShellItemInfoCount(), before);
    // Refresh comes first so that both ways of dropping items are covered, the rebuild and the
    // window's end. The tree object is still alive at the last check, so the records must go with
    // the window, not with the destructor.
    made.Refresh();
    made.DestroyWindow();
    EXPECT_EQ(KTLiveShellItemInfoCount(), before);
}

// ---------------------------------------------------------------- the context menu protocol

// A window that counts the after-command messages of its shell children.
class CommandParent : public CWnd {
public:
    int reported = 0;
    WPARAM lastId = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == KTM_ON_AFTER_SHELL_COMMAND) {
            ++reported;
            lastId = wParam;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A tree that answers the menu it opens by choosing an item by its text
// (empty: Esc), optionally asking for a second menu while the first tracks.
class MenuTree : public CKTShellTree {
public:
    std::string choose;
    int opened = 0;
    bool nested = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The answer has to come from inside this message: the test's own SendMessage does not
        // return until the menu has closed. Counting comes before the nested request, so a second
        // menu would come through here again and raise the count past 1.
        if (message == WM_INITMENUPOPUP) {
            ++opened;
            if (nested) SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(-1, -1));
            Answer(reinterpret_cast<HMENU>(wParam));
        }
        return CKTShellTree::WindowProc(message, wParam, lParam);
    }
    void Answer(HMENU menu)
    {
        if (choose.empty()) {
            marlevo::testkit::PressKey(VK_ESCAPE);
            return;
        }
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
            std::string plain;
            // Menu texts can mark their shortcut letter with an ampersand. Dropping it lets
            // "&Open" match "Open".
            for (const char* c = text; *c != '\0'; ++c)
                if (*c != '&') plain += *c;
            if (plain != choose) continue;
            // Nothing is highlighted when the menu opens, so the item at position 0 takes one Down
            // and position 1 takes two, which is why the loop includes i.
            for (int down = 0; down <= i; ++down) marlevo::testkit::PressKey(VK_DOWN);
            marlevo::testkit::PressKey(VK_RETURN);
            return;
        }
        // Without a matching item the menu is still closed, otherwise tracking would go on and the
        // test would hang.
        marlevo::testkit::PressKey(VK_ESCAPE);
    }
};

TEST_F(ShellTreeTest, TheMenuProtocolIgnoresASecondRequestAndReportsOnlySucceededCommands)
{
    MakeFolder("menu");
    MakeFolder("menu/target");
    CommandParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 480),
                                &Stage().Parent(), 50));
    MenuTree made;
    ASSERT_TRUE(made.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 450), &parent, 45));
    ASSERT_TRUE(made.SelectPath(Path("menu/target").c_str(), TRUE));
    // Switched on before the first command, so that "Open" can be checked by the one launch it
    // records, and switched off at the end because the setting is not tied to this tree.
    marlevo::shell::RecordShellLaunches(true);

    made.nested = true;
    made.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(made.GetSafeHwnd()), MAKELPARAM(-1, -1));
    EXPECT_EQ(made.opened, 1) << "a second request while the menu tracks is ignored";
    EXPECT_EQ(parent.reported, 0) << "Esc chose nothing";
    made.nested = false;
    made.choose = "Open";
    made.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(made.GetSafeHwnd()), MAKELPARAM(-1, -1));
    EXPECT_EQ(parent.reported, 1) << "a command that ran is reported";
    EXPECT_EQ(marlevo::shell::TakeShellLaunches().size(), 1u);

    // The folder vanishes without the tree being told, as it registered for no events. The item
    // stays selected and its menu still opens, but the command has nothing to work on.
    ASSERT_EQ(::rmdir(Path("menu/target").c_str()), 0);
    // Yes is scripted for the question, so that the command is not simply cancelled there. The
    // report count must stay at the 1 left by "Open".
    marlevo::testkit::ScriptedMessageBoxAnswerer answerer({{"target", {IDYES, 0}}});
    made.choose = "Delete";
    made.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(made.GetSafeHwnd()), MAKELPARAM(-1, -1));
    EXPECT_EQ(parent.reported, 1) << "a command the shell failed to run is not reported";
    marlevo::shell::RecordShellLaunches(false);
    made.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(ShellTreeTest, TheKeyboardMenuOpensUnderTheSelectedItem)
{
    MakeFolder("keys");
    MakeFolder("keys/chosen");
    shell_test::MenuPlaceProbe<CKTShellTree> made;
    ASSERT_TRUE(made.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 450), &Stage().Parent(), 46));
    ASSERT_TRUE(made.SelectPath(Path("keys/chosen").c_str(), TRUE));
    CRect item;
    ASSERT_TRUE(made.GetItemRect(made.GetSelectedItem(), item, TRUE));
    // The menu belongs one pixel below the label's lower left corner. A label with left 38 and
    // bottom 52 gives the client point (38, 53), which is then converted to the screen.
    CPoint expected(item.left, item.bottom + 1);
    made.ClientToScreen(&expected);
    shell_test::ExpectKeyboardMenusAt(made, expected);
    made.DestroyWindow();
}

}  // namespace
}  // namespace shelltreetest
