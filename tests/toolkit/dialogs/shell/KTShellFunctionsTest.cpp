// The shell units' shared functions: file names, path comparison, typed
// paths made full against the platform's folders, the desktop-relative
// form of paths in the platform's profile, Explorer options from the
// registry and the folders of a shell tree group.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "tests/platform/shell/ShellTree.h"
#include "toolkit/dialogs/shell/KTShellFunctions.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace shellfunctionstest {
namespace {

using marlevo::test::ShellTree;

TEST(ShellFunctions, FileNamesWithReservedCharactersOrDeviceNamesAreInvalid)
{
    struct Case {
        const char* name;
        BOOL valid;
    };
    // A device name is refused only as the whole name, in either case: com1 and COM9 fail, while
    // com10, con1 and nul.txt pass. Control characters such as tab and bell are refused like the
    // reserved signs, and of the names made of dots only the one and two dot forms are.
    const Case cases[] = {
        {"com1", FALSE},      {"COM9", FALSE},   {"com10", TRUE},  {"lpt1", FALSE},    {"nul", FALSE},
        {"Con", FALSE},       {"a?b", FALSE},    {"a:b", FALSE},   {"a<b", FALSE},     {"a|b", FALSE},
        {"a\"b", FALSE},      {"a/b", FALSE},    {"a\\b", FALSE},  {"tab\there", FALSE}, {"bell\x07", FALSE},
        {"report.txt", TRUE}, {"nul.txt", TRUE}, {"con1", TRUE},
        {".", FALSE},         {"..", FALSE},     {"...", TRUE},    {".hidden", TRUE},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidFileName(c.name), c.valid) << c.name;
}

TEST(ShellFunctions, PathsCompareIgnoringSlashesTrailingSeparatorsAndCase)
{
    struct Case {
        const char* first;
        const char* second;
        BOOL equal;
    };
    const Case cases[] = {
        {"/home/ann/docs", "\\home\\ann\\docs", TRUE},
        {"/home/ann/docs/", "/home/ann/docs", TRUE},
        {"/Home/ANN/Docs", "/home/ann/docs\\", TRUE},
        {"/home/ann/docs", "/home/ann/doc", FALSE},
        {"/home/ann/docs", "/home/ann/docs/x", FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(ComparePaths(c.first, c.second), c.equal) << c.first << " | " << c.second;

    CStringArray paths;
    paths.Add("/a/b");
    paths.Add("/a/c/");
    paths.Add("/A/C");
    // Entries 1 and 2 are equal under this comparison, so the lower index must come back. A mere
    // parent such as /a matches nothing and gives -1.
    EXPECT_EQ(FindPathIndex(paths, "\\a\\c"), 1) << "the first equal entry";
    EXPECT_EQ(FindPathIndex(paths, "/a/b/"), 0);
    EXPECT_EQ(FindPathIndex(paths, "/a"), -1);
}

// Adds nothing to ShellTree but a name: gtest wants a single fixture class for each suite, and
// ShellFunctions is already used with plain TEST.
class ShellFunctionsInHome : public ShellTree {};

TEST_F(ShellFunctionsInHome, TypedPathsAreMadeFullAgainstTheCurrentFolder)
{
    const std::string docs = Home("docs");
    struct Case {
        const char* text;
        BOOL mustExist;
        BOOL resolved;
        std::string result;
    };
    // Paths that go through the full-path call come back with backslashes, so the expected parent
    // folder is rewritten the same way.
    std::string parentOfDocs = Home();
    for (char& c : parentOfDocs)
        if (c == '/') c = '\\';
    const Case cases[] = {
        {"", FALSE, FALSE, ""},
        {"/etc", FALSE, TRUE, "/etc"},                    // the root: the text itself (no drive here)
        {"\\etc", FALSE, TRUE, "\\etc"},
        {"..\\x", FALSE, TRUE, parentOfDocs + "\\x"},     // through the full-path call
        {"..\\x", TRUE, FALSE, ""},                       // does not exist
        {"..\\docs", TRUE, TRUE, parentOfDocs + "\\docs"},
        {"A.txt", TRUE, TRUE, docs + "\\A.txt"},
        {"x", FALSE, TRUE, docs + "\\x"},
        {"x", TRUE, FALSE, ""},
        {"\\\\server\\share", FALSE, TRUE, "\\\\server\\share"},
        {"c:\\work", FALSE, TRUE, "c:\\work"},            // a text with ':' stands as typed
    };
    for (const Case& c : cases) {
        // The path is resolved in place, so each case needs its own copy. After a failure the text
        // must still be what was typed.
        CString text(c.text);
        EXPECT_EQ(ResolveInputPath(text, docs.c_str(), c.mustExist), c.resolved) << c.text;
        EXPECT_EQ(std::string(text), c.resolved ? c.result : std::string(c.text)) << c.text;
    }
    CString rooted("\\tmp");
    // The folder's drive is put before a rooted text: C: and \tmp give C:\tmp. The home folder
    // used above has no drive, which is why \etc stayed as it was.
    EXPECT_TRUE(ResolveInputPath(rooted, "C:\\Work", FALSE));
    EXPECT_EQ(std::string(rooted), "C:\\tmp") << "a folder with a drive lends it";
}

TEST_F(ShellFunctionsInHome, PathsInTheProfileMapBelowTheDesktop)
{
    std::string home = Home();
    for (char& c : home)
        if (c == '/') c = '\\';
    // The last part of the home path. A file in the profile but outside the desktop folder is
    // expected below this name: for a home ending in \ann, docs/A.txt becomes \ann\docs\A.txt.
    const std::string profileName = home.substr(home.rfind('\\') + 1);
    struct Case {
        std::string path;
        BOOL mapped;
        std::string relative;
    };
    const Case cases[] = {
        {Home("Desktop/notes.txt"), TRUE, "\\notes.txt"},
        {Home("docs/A.txt"), TRUE, "\\" + profileName + "\\docs\\A.txt"},
        {Home("Desktop"), TRUE, ""},  // the desktop itself: one character or less
        {"/var/data", FALSE, ""},
    };
    for (const Case& c : cases) {
        // The old content shows that the result is cleared both for the desktop itself and for a
        // path that cannot be mapped.
        CString relative("left over");
        EXPECT_EQ(MapToDesktopRelativePath(c.path.c_str(), relative), c.mapped) << c.path;
        EXPECT_EQ(std::string(relative), c.relative) << c.path;
    }
}

TEST(ShellFunctions, ExplorerOptionsComeFromTheUsersAdvancedKey)
{
    CRegistryStore::Instance().Reset();
    // With an empty store each index reads 0, including -1 and 4, which lie outside the four
    // options set below.
    for (int index = -1; index <= 4; ++index) EXPECT_EQ(ReadExplorerOption(index), 0) << "missing: " << index;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The lambda keeps a copy of the handle, so the key has to stay open until the last value is
    // written.
    const auto set = [key](const char* name, DWORD value) {
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    };
    set("IconsOnly", 1);
    set("NavPaneExpandToCurrentFolder", 1);
    set("NavPaneShowAllFolders", 0);
    set("Hidden", 2);
    EXPECT_EQ(ReadExplorerOption(0), 1);
    EXPECT_EQ(ReadExplorerOption(1), 1);
    EXPECT_EQ(ReadExplorerOption(2), 0);
    EXPECT_EQ(ReadExplorerOption(3), 0) << "2: hidden items are not shown";
    set("Hidden", 1);
    EXPECT_EQ(ReadExplorerOption(3), 1);
    EXPECT_EQ(ReadExplorerOption(4), 0);
    RegCloseKey(key);
    // The store is one shared instance, so it is emptied again to keep these values from reaching
    // other tests.
    CRegistryStore::Instance().Reset();
}

TEST(ShellFunctions, AGroupListsItsFoldersThenPinnedThenRecentFoldersOnce)
{
    KTShellFolderGroup group;
    group.folders.Add("/data/a");
    group.folders.Add("/data/b");
    CStringArray folders;
    // An entry already in the list must be gone afterwards, so the size is 2 and not 3: each call
    // fills the list anew.
    folders.Add("stale");
    CollectGroupFolders(group, folders);
    ASSERT_EQ(folders.GetSize(), 2);
    EXPECT_EQ(std::string(folders[1]), "/data/b");

    // The workspace is not passed to CollectGroupFolders, yet its pinned folders are expected in
    // the result, so it has to be alive during the calls below.
    CKTWorkspace workspace;
    workspace.SetPinned(FALSE, "/data/pinned", TRUE);
    workspace.SetPinned(FALSE, "/DATA/A/", TRUE);
    // No recent folder has been added, so this flag alone brings in nothing and the count stays at
    // 2.
    group.recentItems = TRUE;
    CollectGroupFolders(group, folders);
    EXPECT_EQ(folders.GetSize(), 2) << "pinned folders only with the pinned-items flag";
    group.pinnedItems = TRUE;
    CollectGroupFolders(group, folders);
    ASSERT_EQ(folders.GetSize(), 3) << "the pinned /DATA/A/ equals /data/a";
    EXPECT_EQ(std::string(folders[2]), "/data/pinned");
}

}  // namespace
}  // namespace shellfunctionstest
