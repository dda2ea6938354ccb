// The shell item services on the platform's shell, in a scratch home:
// list arithmetic on real parsed lists, parsing paths at and over the
// length limit, shortcuts made by the shell link object, the special-folder
// tests, the system folder browser answered by its owner, and the
// workspace's start-up step that makes and deletes the services object.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/base/CodePage.h"
#include "platform/base/Kernel.h"
#include "platform/com/ComBase.h"
#include "platform/controls/EditMessages.h"
#include "platform/shell/FolderBrowser.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/ShellLink.h"
#include "platform/shell/SpecialFolders.h"
#include "tests/platform/shell/ShellTree.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace shellitemhelpertest {
namespace {

using marlevo::test::ScopedList;
using marlevo::test::ShellTree;

// Frees a list through the services object.
struct HelperList {
    // The reference must outlive the guard, since the destructor frees through it. The list may be
    // passed as an out parameter and filled later, as the parent lists below are. Don't copy a
    // guard: both copies would hand the same list to FreeItem.
    CShellItemHelper& helper;
    LPITEMIDLIST list = nullptr;
    ~HelperList() { helper.FreeItem(list); }
};

// Each test gets a fresh services object of its own, which is not the process-wide one:
// g_pShellItemHelper stays null unless a test points it here.
class ShellItemHelper : public ShellTree {
protected:
    void SetUp() override
    {
        // The scratch tree comes first and COM second, and TearDown undoes them in the opposite
        // order. Lists and interfaces held by a test body are gone by then, because the body's
        // locals end before TearDown runs.
        ShellTree::SetUp();
        ::CoInitialize(nullptr);
    }
    void TearDown() override
    {
        ::CoUninitialize();
        ShellTree::TearDown();
    }
    // As a member of the fixture it is destroyed after TearDown, so its destructor runs when COM
    // has already been closed for this thread.
    CShellItemHelper helper;
};

TEST_F(ShellItemHelper, CountsSizesAndStepsThroughParsedLists)
{
    // ScopedList frees what Parse returns, while lists made by the helper go into a HelperList, so
    // each list is released on the side that made it.
    ScopedList docs(Parse(Home("docs")));
    ScopedList sub(Parse(Home("docs/c/sub")));
    ASSERT_NE(docs.list, nullptr);
    ASSERT_NE(sub.list, nullptr);
    // docs/c/sub lies two levels below docs, so its list has exactly two more records, however
    // deep the scratch home itself is.
    EXPECT_EQ(helper.GetItemCount(sub), helper.GetItemCount(docs) + 2);
    // The shell's own ILGetSize counts the two-byte terminator as well as the records, and the
    // helper has to agree with it to the byte.
    EXPECT_EQ(helper.GetItemSize(sub), ILGetSize(sub));
    EXPECT_EQ(helper.GetItemSize(docs), ILGetSize(docs));
    EXPECT_EQ(helper.GetNextItem(sub), ILGetNext(sub));
    // A null list counts as no records and no bytes. That differs from the empty list, which still
    // has a size of 2.
    EXPECT_EQ(helper.GetItemCount(nullptr), 0u);
    EXPECT_EQ(helper.GetItemSize(nullptr), 0u);
    EXPECT_EQ(helper.GetNextItem(nullptr), nullptr);

    HelperList whole{helper, helper.CopyItem(sub)};
    EXPECT_TRUE(ILIsEqual(whole.list, sub));
    // With TRUE only the last record is copied, as a list of its own with one record. It serves
    // below as the child that is joined to its parent.
    HelperList last{helper, helper.CopyItem(sub, TRUE)};
    ASSERT_NE(last.list, nullptr);
    EXPECT_EQ(helper.GetItemCount(last.list), 1u);
    EXPECT_EQ(helper.CopyItem(nullptr), nullptr);

    // The parent of docs/c/sub and sub's own record make the list again.
    HelperList parent{helper};
    // The result is the number of records left in the parent, one less than the source has, and
    // the new list arrives in the second argument for the caller to free.
    EXPECT_EQ(helper.GetParentItem(sub, parent.list), int(helper.GetItemCount(sub)) - 1);
    ScopedList c(Parse(Home("docs/c")));
    EXPECT_TRUE(ILIsEqual(parent.list, c));
    HelperList joined{helper, helper.ConcatenateItems(parent.list, last.list)};
    EXPECT_TRUE(ILIsEqual(joined.list, sub));
    HelperList alone{helper, helper.ConcatenateItems(nullptr, last.list)};
    EXPECT_TRUE(ILIsEqual(alone.list, last.list)) << "no parent: a copy of the child";
}

TEST_F(ShellItemHelper, TheParentOfEmptyOneAndThreeRecordLists)
{
    ScopedList sub(Parse(Home("docs/c/sub")));
    // A failed parse would give a null list of size 0, so this stops the test before the list is
    // cloned.
    ASSERT_GE(ILGetSize(sub), 2u);
    LPITEMIDLIST parent = nullptr;

    // The desktop is the root of the shell's namespace and its list has no records. It therefore
    // has no parent, which the helper reports as -1 with the out pointer still null.
    ScopedList desktop;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop), S_OK);
    EXPECT_EQ(helper.GetParentItem(desktop, parent), -1);
    EXPECT_EQ(parent, nullptr);

    // One record leaves a parent of zero records. Zero is still a success, unlike -1 above: a real
    // list comes back, just the two-byte terminator, and it has to be freed.
    ScopedList first(ILCloneFirst(sub));
    EXPECT_EQ(helper.GetParentItem(first, parent), 0);
    EXPECT_EQ(ILGetSize(parent), 2u) << "the desktop: the empty list";
    ILFree(parent);

    // Three records: the first three of the parsed list.
    ASSERT_GE(helper.GetItemCount(sub), 3u);
    // The clone is shortened in place and the parsed list stays whole. With five records the loop
    // runs twice; with three it doesn't run at all, which is why the count is asserted first.
    ScopedList three(ILClone(sub));
    while (helper.GetItemCount(three) > 3) ILRemoveLastID(three);
    HelperList two{helper};
    EXPECT_EQ(helper.GetParentItem(three, two.list), 2);
    ScopedList expected(ILClone(three));
    ILRemoveLastID(expected);
    EXPECT_TRUE(ILIsEqual(two.list, expected));
}

// A path is parsed whole however long it is: at 259 characters as beyond,
// and a long path that does not exist fails as missing, never as cut.
TEST_F(ShellItemHelper, ItemFromPathParsesPathsOfAnyLength)
{
    const std::string folder = Home("docs") + "/";
    // This keeps the unsigned subtraction below from wrapping round to a huge length when the
    // scratch home has a long path.
    ASSERT_LT(folder.size(), 259u - 1);
    // The name fills the path up to exactly 259 characters, the most that fits a MAX_PATH buffer
    // with its closing null. With a folder part of 40 characters the name gets 219. A single name
    // may not pass 255, hence the next check.
    const std::string name(259 - folder.size(), 'n');
    ASSERT_LE(name.size(), 255u);
    MakeFile(folder + name);
    const std::string longLeaf = LongFolder() + "/leaf.txt";
    ASSERT_GT(longLeaf.size(), 300u);
    // The three cases are a file right at the limit, a file beyond it and a folder with a long
    // path. The trace prints the length, which tells them apart when one fails.
    for (const std::string& path : {folder + name, longLeaf, LongFolder()}) {
        SCOPED_TRACE(path.size());
        HelperList parsed{helper};
        EXPECT_EQ(helper.ItemFromPath(path.c_str(), parsed.list), S_OK);
        // The list parsed by the fixture is the independent reference, and turning the helper's
        // list back into a path shows that nothing was cut off on the way.
        ScopedList direct(Parse(path));
        EXPECT_TRUE(ILIsEqual(parsed.list, direct));
        EXPECT_EQ(marlevo::shell::PathOfIdList(parsed.list), path);
    }
    // The pointer starts as a non-null value that is no list at all, so finding it null afterwards
    // proves that a failing call clears its out parameter.
    LPITEMIDLIST none = reinterpret_cast<LPITEMIDLIST>(&helper);
    const HRESULT result = helper.ItemFromPath((LongFolder() + "/missing.txt").c_str(), none);
    EXPECT_TRUE(FAILED(result));
    EXPECT_NE(result, HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE)) << "missing, not too long";
    EXPECT_EQ(none, nullptr);
}

TEST_F(ShellItemHelper, ResolvesShortcutsMadeByTheShellLinkObject)
{
    // One link object writes both shortcuts: SetPath changes the target and Save writes the
    // current state to a new file. The saved names carry no extension, so the helper has to
    // recognise a shortcut without one.
    IShellLinkA* link = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                               reinterpret_cast<void**>(&link)),
              S_OK);
    IPersistFile* file = nullptr;
    ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
    ASSERT_EQ(link->SetPath(Home("docs/A.txt").c_str()), S_OK);
    ASSERT_EQ(file->Save(Utf8ToUtf16(Home("docs/to-a")).c_str(), TRUE), S_OK);
    // a link in a folder with a long path, to a target with a long path
    const std::string longTarget = LongFolder() + "/leaf.txt";
    ASSERT_EQ(link->SetPath(longTarget.c_str()), S_OK);
    ASSERT_EQ(file->Save(Utf8ToUtf16(LongFolder() + "/to-leaf").c_str(), TRUE), S_OK);
    file->Release();
    link->Release();

    // An empty target stands for a path that is no shortcut: the loop then expects FALSE and an
    // empty string.
    struct Case {
        std::string path;
        BOOL resolve;
        std::string target;
    };
    // The last name alone has 260 characters, more than a file name may have, so no such file can
    // exist.
    const std::string longPath = Home("docs/") + std::string(260, 'x');
    const Case cases[] = {
        {Home("docs/to-a"), FALSE, Home("docs/A.txt")},
        {Home("docs/to-a"), TRUE, Home("docs/A.txt")},
        {Home("docs/b.txt"), FALSE, ""},  // a plain file
        {longPath, FALSE, ""},            // 260 characters and more, missing
        {LongFolder() + "/to-leaf", FALSE, longTarget},
        {LongFolder() + "/to-leaf", TRUE, longTarget},
    };
    for (const Case& c : cases) {
        // The string starts with old text, so the cases that fail also show that it is emptied.
        // For docs/b.txt the call must return FALSE and leave "", not "left over".
        CString target("left over");
        EXPECT_EQ(helper.ResolveShortcut(c.path.c_str(), target, c.resolve), c.target.empty() ? FALSE : TRUE)
            << c.path;
        EXPECT_EQ(std::string(target), c.target) << c.path;
    }
}

TEST_F(ShellItemHelper, NoFolderOfThePlatformIsASpecialFolder)
{
    for (const char* name : {"docs", "Desktop"}) {
        ScopedList item(Parse(Home(name)));
        ASSERT_NE(item.list, nullptr);
        // The tests for special folders take a parent folder and a child relative to it, so the
        // parsed list is split into its last record and the records before it.
        ScopedList child(ILClone(ILFindLastID(item)));
        ScopedList parentList(ILClone(item));
        ILRemoveLastID(parentList);
        IShellFolder* parent = nullptr;
        // A size of 2 means that no records are left, so the parent is the desktop itself. There
        // is nothing to bind to, and the desktop's interface is used directly. AddRef balances the
        // Release at the end of the loop, which serves both branches.
        if (ILGetSize(parentList) == 2) {
            m_desktop->AddRef();
            parent = m_desktop;
        } else {
            ASSERT_EQ(m_desktop->BindToObject(parentList, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&parent)),
                      S_OK);
        }
        EXPECT_FALSE(helper.IsZipFolder(parent, child)) << name;
        EXPECT_FALSE(helper.IsControlPanel(parent, child)) << name;
        EXPECT_FALSE(helper.IsLibraries(parent, child)) << name;
        EXPECT_FALSE(helper.IsRecycleBin(parent, child)) << name;
        EXPECT_FALSE(helper.IsComputerFolder(parent, child)) << name;
        parent->Release();
    }
}

TEST_F(ShellItemHelper, BindsTheShellsFunctionsByName)
{
    // Reading the pointer before LoadShellFunctions shows that constructing the object binds
    // nothing. After the call each of the checked pointers must be set.
    EXPECT_EQ(helper.m_pfnSHChangeNotifyRegister, nullptr) << "bound only when asked";
    helper.LoadShellFunctions();
    EXPECT_NE(helper.m_pfnILFindLastID, nullptr);
    EXPECT_NE(helper.m_pfnSHChangeNotifyRegister, nullptr);
    EXPECT_NE(helper.m_pfnSHChangeNotifyDeregister, nullptr);
    EXPECT_NE(helper.m_pfnSHChangeNotification_Lock, nullptr);
    EXPECT_NE(helper.m_pfnSHChangeNotification_Unlock, nullptr);
    EXPECT_NE(helper.m_pfnSHCreateItemFromIDList, nullptr);
}

// The owner of the system folder browser: presses OK on its first idle.
LRESULT CALLBACK AnsweringOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A modal dialog sends WM_ENTERIDLE to its owner when its queue is empty, with its own handle
    // in lParam. The OK command is posted, so the dialog's loop picks it up after this message has
    // returned.
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX)
        ::PostMessageA(reinterpret_cast<HWND>(lParam), WM_COMMAND, IDOK, 0);
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// The toolkit's own browsers need the process's services object (their
// tree and list are made through it): a lone object answers FALSE for them.
TEST_F(ShellItemHelper, TheSystemBrowserStartsAtTheInitialFolderAndTheOwnBrowsersNeedTheProcesssServices)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &AnsweringOwner;
    windowClass.lpszClassName = "ShellHelperBrowseOwner";
    ::RegisterClassA(&windowClass);
    CWnd owner;
    // The dialog's owner has to be a window of this class, because its procedure is what presses
    // OK. With another owner the browser would wait for a user.
    ASSERT_TRUE(owner.Attach(::CreateWindowExA(0, "ShellHelperBrowseOwner", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                               nullptr, nullptr, nullptr)));
    const std::string start = Home("docs/c");
    CString path("unchanged");
    int image = 77;
    // The process-wide pointer is null here although the fixture has its own object. Both calls
    // must fail without touching the path or the image, which is why these start with recognisable
    // values.
    for (int kind : {int(CShellItemHelper::kThemedBrowser), int(CShellItemHelper::kFolderPicker)}) {
        EXPECT_FALSE(helper.BrowseForFolder(path, &owner, start.c_str(), "Pick", 0, &image, kind));
        EXPECT_EQ(std::string(path), "unchanged");
        EXPECT_EQ(image, 77);
    }
    // With the kind left out the system browser opens. The owner answers OK before anything else
    // is selected, so the path that comes back is the start folder.
    ASSERT_TRUE(helper.BrowseForFolder(path, &owner, start.c_str(), "Pick", BIF_RETURNONLYFSDIRS, &image));
    EXPECT_EQ(std::string(path), start);
    ::DestroyWindow(owner.Detach());
}

// This is a plain test without the fixture, as the workspace has to make the object itself. It
// relies on earlier tests having left the process-wide pointer null.
TEST(ShellItemHelperStartup, TheWorkspaceMakesTheServicesOnlyWhenAskedAndDeletesThem)
{
    ASSERT_EQ(g_pShellItemHelper, nullptr);
    {
        CKTWorkspace workspace;
        EXPECT_EQ(g_pShellItemHelper, nullptr) << "off unless the application asks";
    }
    {
        CKTWorkspace workspace;
        EXPECT_TRUE(workspace.InitShellItemHelper());
        ASSERT_NE(g_pShellItemHelper, nullptr);
        // The second call finds the object already there and answers FALSE. The workspace's
        // destructor then deletes it and clears the pointer, as the check after the block shows.
        EXPECT_FALSE(workspace.InitShellItemHelper()) << "one object";
    }
    EXPECT_EQ(g_pShellItemHelper, nullptr);
}

}  // namespace
}  // namespace shellitemhelpertest

namespace shellitemhelpertest {
namespace {

// The same OnBrowse call runs three times: without services, from a text, and from an empty text.
// The order matters, since each step starts from the text and modify flag that the one before
// left.
TEST_F(ShellItemHelper, AnEditsFolderButtonBrowsesOnlyWithTheServicesObject)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &AnsweringOwner;
    windowClass.lpszClassName = "ShellHelperEditOwner";
    ::RegisterClassA(&windowClass);
    CWnd owner;
    ASSERT_TRUE(owner.Attach(::CreateWindowExA(0, "ShellHelperEditOwner", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300,
                                               100, nullptr, nullptr, nullptr, nullptr)));
    CKTEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(5, 5, 200, 25), &owner, 12));
    edit.SetBrowseMode(CKTEdit::BrowseMode_Folder);
    const std::string start = Home("docs/c");
    edit.SetWindowText(start.c_str());
    // Clearing the modify flag after setting the text means that a set flag later on can only come
    // from OnBrowse.
    edit.SendMessage(EM_SETMODIFY, FALSE);

    ASSERT_EQ(g_pShellItemHelper, nullptr);
    edit.OnBrowse();
    EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd()) << "without the services: the focus only";

    // The browser starts at the text and is answered OK at once: the same
    // folder comes back, so nothing changes.
    g_pShellItemHelper = &helper;
    edit.OnBrowse();
    EXPECT_EQ(edit.SendMessage(EM_GETMODIFY), 0);
    // From an empty text it starts at the default folder, which becomes the text.
    edit.SetWindowText("");
    // With no text to start from, the browser opens at this folder and OK returns it. That differs
    // from the empty text, so this time the edit must count as modified.
    edit.m_strDefaultFolder = Home("docs").c_str();
    edit.OnBrowse();
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(std::string(text), Home("docs"));
    EXPECT_NE(edit.SendMessage(EM_GETMODIFY), 0);
    EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
    // The pointer refers to a member of the fixture, so it is cleared and not deleted. Leaving it
    // set would give later tests a dangling object. Only EXPECT checks stand between setting and
    // clearing it, so a failure can't skip this line.
    g_pShellItemHelper = nullptr;
    edit.DestroyWindow();
    ::DestroyWindow(owner.Detach());
}

}  // namespace
}  // namespace shellitemhelpertest
