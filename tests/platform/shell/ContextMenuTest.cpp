/*
 * Checks the context menus that a folder object supplies for its items: the entries they show, the
 * verbs behind them and what invoking them does to the files. Each test gets a menu for named
 * items of docs, reads it through a temporary popup or invokes a command, and then releases it.
 * Program launches are recorded during the tests, so opening a file is judged by its command line.
 * Deletions are judged by what is left in the folder and what reached the trash.
 */
#include <sys/stat.h>

#include <deque>
#include <string>
#include <vector>

#include <shellapi.h>

#include "platform/shell/FileOperation.h"
#include "tests/platform/shell/ShellTree.h"

namespace marlevo::test {
namespace {

// Uses lstat, so a symbolic link counts as present even when its target is missing.
bool Exists(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

class ContextMenus : public ShellTree {
protected:
    void SetUp() override
    {
        ShellTree::SetUp();
        // A value inherited from the environment would move the trash out of the test's home
        // folder.
        unsetenv("XDG_DATA_HOME");
        // Recording is a setting outside the fixture, so TearDown has to switch it off again for
        // later tests.
        shell::RecordShellLaunches(true);
        m_docs = Folder(Home("docs"));
        ASSERT_NE(m_docs, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp fails early, and then the folder may still be null.
        if (m_docs != nullptr) m_docs->Release();
        shell::RecordShellLaunches(false);
        ShellTree::TearDown();
    }
    // Names are relative to docs. The caller owns the returned menu and must release it; it stays
    // null if the folder supplies none.
    IContextMenu* Menu(std::vector<std::string> names)
    {
        // A deque does not move its elements when it grows at the end, so the pointers gathered in
        // items stay valid. A vector could reallocate and leave them dangling.
        std::deque<ScopedList> lists;
        std::vector<LPCITEMIDLIST> items;
        for (const std::string& name : names) items.push_back(lists.emplace_back(ParseIn(m_docs, name)));
        IContextMenu* menu = nullptr;
        m_docs->GetUIObjectOf(nullptr, UINT(items.size()), items.data(), IID_IContextMenu, nullptr,
                              reinterpret_cast<void**>(&menu));
        return menu;
    }
    // Lists the entries in order, read by position from a popup made for this call alone.
    static std::vector<std::string> Texts(IContextMenu* menu, UINT flags = CMF_NORMAL)
    {
        HMENU popup = CreatePopupMenu();
        // Command ids run from 100 to 200. Success returns a count inside the HRESULT, not plain
        // S_OK, hence the SUCCEEDED test below.
        const HRESULT result = menu->QueryContextMenu(popup, 0, 100, 200, flags);
        std::vector<std::string> texts;
        EXPECT_TRUE(SUCCEEDED(result));
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            char text[64] = {};
            GetMenuStringA(popup, UINT(i), text, sizeof text, MF_BYPOSITION);
            texts.push_back(text);
        }
        DestroyMenu(popup);
        return texts;
    }
    // The verb is either a name or a command offset packed with MAKEINTRESOURCEA. Offsets count
    // from the first id: 0 is Open, 1 Delete, 2 New Folder.
    static HRESULT Invoke(IContextMenu* menu, LPCSTR verb, DWORD mask = 0)
    {
        CMINVOKECOMMANDINFO info{};
        info.cbSize = sizeof info;
        info.fMask = mask;
        info.lpVerb = verb;
        info.nShow = SW_SHOWNORMAL;
        return menu->InvokeCommand(&info);
    }

    IShellFolder* m_docs = nullptr;
};

TEST_F(ContextMenus, ItemsGetOpenAndDeleteAndFoldersNewFolder)
{
    IContextMenu* file = Menu({"A.txt"});
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Texts(file), (std::vector<std::string>{"&Open", "&Delete"}));
    EXPECT_EQ(Texts(file, CMF_DEFAULTONLY), (std::vector<std::string>{"&Open"}));
    char verb[16];
    ASSERT_EQ(file->GetCommandString(1, GCS_VERBA, nullptr, verb, sizeof verb), S_OK);
    EXPECT_STREQ(verb, "delete");
    // "delete" needs seven bytes with its terminator, so three are too few; offset 9 below lies
    // past the last command.
    EXPECT_EQ(file->GetCommandString(1, GCS_VERBA, nullptr, verb, 3), E_NOT_SUFFICIENT_BUFFER);
    EXPECT_EQ(file->GetCommandString(9, GCS_VERBA, nullptr, verb, sizeof verb), E_INVALIDARG);
    IContextMenu2* second = nullptr;
    ASSERT_EQ(file->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&second)), S_OK);
    EXPECT_EQ(second->HandleMenuMsg(WM_INITMENUPOPUP, 0, 0), S_OK);
    // QueryInterface added a reference, so both pointers are released.
    second->Release();
    file->Release();

    IContextMenu* folder = Menu({"c"});
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(Texts(folder), (std::vector<std::string>{"&Open", "&Delete", "New &Folder"}));
    folder->Release();
    IContextMenu* two = Menu({"c", "D"});
    EXPECT_EQ(Texts(two), (std::vector<std::string>{"&Open", "&Delete"})) << "a new folder goes into one folder";
    two->Release();
}

TEST_F(ContextMenus, OpenIsTheMenusDefaultItem)
{
    for (UINT flags : {UINT(CMF_NORMAL), UINT(CMF_DEFAULTONLY), UINT(CMF_EXPLORE)}) {
        SCOPED_TRACE(flags);
        IContextMenu* file = Menu({"A.txt"});
        ASSERT_NE(file, nullptr);
        HMENU popup = CreatePopupMenu();
        ASSERT_TRUE(SUCCEEDED(file->QueryContextMenu(popup, 0, 100, 200, flags)));
        // FALSE asks for the item's id rather than its position: first id 100 plus offset 0.
        EXPECT_EQ(GetMenuDefaultItem(popup, FALSE, 0), 100u) << "the first id is Open";
        DestroyMenu(popup);
        file->Release();
    }
}

TEST_F(ContextMenus, CommandsOpenDeleteAndMakeFolders)
{
    IContextMenu* file = Menu({"A.txt"});
    ASSERT_EQ(Invoke(file, "open"), S_OK);
    const auto launches = shell::TakeShellLaunches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments, (std::vector<std::string>{"xdg-open", Home("docs/A.txt")}));

    // The same delete command by offset, but without the no-UI flag it has to ask. With nobody to
    // answer, it counts as cancelled and the file stays.
    EXPECT_EQ(Invoke(file, MAKEINTRESOURCEA(1)), HRESULT_FROM_WIN32(ERROR_CANCELLED)) << "nobody to ask";
    EXPECT_TRUE(Exists(Home("docs/A.txt")));
    ASSERT_EQ(Invoke(file, "delete", CMIC_MASK_FLAG_NO_UI), S_OK);
    EXPECT_FALSE(Exists(Home("docs/A.txt")));
    EXPECT_TRUE(Exists(shell::TrashFolder() + "/files/A.txt")) << "to the trash, not gone for good";
    EXPECT_EQ(Invoke(file, "print"), E_INVALIDARG);
    file->Release();

    IContextMenu* folder = Menu({"c"});
    // The command runs once by name and once by offset. The second run finds "New Folder" taken
    // and numbers its own.
    ASSERT_EQ(Invoke(folder, CMDSTR_NEWFOLDERA), S_OK);
    ASSERT_EQ(Invoke(folder, MAKEINTRESOURCEA(2)), S_OK);
    EXPECT_TRUE(Exists(Home("docs/c/New Folder")));
    EXPECT_TRUE(Exists(Home("docs/c/New Folder (2)")));
    folder->Release();
}

TEST_F(ContextMenus, OtherObjectsAndBadItemsAreRefused)
{
    ScopedList item(ParseIn(m_docs, "A.txt"));
    LPCITEMIDLIST items[] = {item};
    // Starts as a non-null value, to prove that a refusal clears the output pointer and does not
    // just leave it alone.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(m_docs->GetUIObjectOf(nullptr, 1, items, IID_IShellFolder, nullptr, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // An item size of 1 cannot even cover the two-byte size field.
    const BYTE malformed[] = {1, 0, 0, 0};
    LPCITEMIDLIST bad[] = {reinterpret_cast<LPCITEMIDLIST>(malformed)};
    EXPECT_EQ(m_docs->GetUIObjectOf(nullptr, 1, bad, IID_IContextMenu, nullptr, &object), E_INVALIDARG);
    EXPECT_EQ(m_docs->GetUIObjectOf(nullptr, 0, items, IID_IContextMenu, nullptr, &object), E_INVALIDARG);
}

}  // namespace
}  // namespace marlevo::test
