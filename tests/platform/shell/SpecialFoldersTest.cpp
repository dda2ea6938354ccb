/*
 * Checks where the shell places a user's known folders, and how a folder's path and its item-id
 * list relate. The tests run in the scratch home of ShellTree and compare the answers with paths
 * built by Home. A fixed MAX_PATH buffer gets either a whole path or an empty string, while
 * PathOfIdList has no such limit.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/platform/shell/ShellTree.h"

namespace marlevo::test {
namespace {

using SpecialFolders = ShellTree;

struct FolderCase {
    int csidl;
    std::string relative;  // below home
};

TEST_F(SpecialFolders, PathsComeFromHomeAndCreateOnRequest)
{
    // An inherited value could move the configuration folder out of the scratch home; without it
    // the CSIDL_APPDATA row gets .config below HOME.
    unsetenv("XDG_CONFIG_HOME");
    const FolderCase cases[] = {
        {CSIDL_DESKTOP, "Desktop"},        {CSIDL_DESKTOPDIRECTORY, "Desktop"}, {CSIDL_PROFILE, ""},
        {CSIDL_PERSONAL, "Documents"},     {CSIDL_MYPICTURES, "Pictures"},      {CSIDL_APPDATA, ".config"},
    };
    for (const FolderCase& test : cases) {
        char path[MAX_PATH];
        ASSERT_EQ(SHGetFolderPathA(nullptr, test.csidl, nullptr, SHGFP_TYPE_CURRENT, path), S_OK) << test.csidl;
        EXPECT_EQ(std::string(path), Home(test.relative)) << test.csidl;
    }
    struct stat info {};
    // Documents must still be missing here: the loop asked for its path without CSIDL_FLAG_CREATE,
    // and asking alone makes nothing. The same request with the flag then creates it.
    ASSERT_NE(stat(Home("Documents").c_str(), &info), 0);
    char path[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
    EXPECT_EQ(stat(Home("Documents").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(SHGetFolderPathA(nullptr, 0x7F, nullptr, 0, path), E_INVALIDARG);
    EXPECT_EQ(path[0], '\0');
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, nullptr), E_INVALIDARG);
}

TEST_F(SpecialFolders, LocationsAreListsOfTheNamespace)
{
    ScopedList desktop;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop), S_OK);
    // Two bytes are just the terminating zero, so the desktop is the empty list, the root of the
    // namespace.
    EXPECT_EQ(ILGetSize(desktop), 2u);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListA(desktop, path));
    EXPECT_EQ(std::string(path), Home("Desktop"));

    ScopedList profile;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PROFILE, &profile), S_OK);
    ScopedList home(Parse(Home()));
    EXPECT_TRUE(ILIsEqual(profile, home));

    ScopedList documents;
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &documents), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
        << "a missing folder has no list";
    // The failed call must leave the list null; documents can then be passed again, and its
    // destructor has nothing to free.
    EXPECT_EQ(documents.list, nullptr);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x7F, &documents), E_INVALIDARG);
}

TEST_F(SpecialFolders, TheDesktopAnswersWithoutItsFolder)
{
    // Even with its folder gone the root keeps its list and path, unlike Documents, which has no
    // list while it is missing.
    ASSERT_EQ(std::system(("rm -rf '" + Home("Desktop") + "'").c_str()), 0);
    ScopedList desktop;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop), S_OK);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListA(desktop, path));
    EXPECT_EQ(std::string(path), Home("Desktop"));
}

TEST_F(SpecialFolders, ATooLongHomeFailsRatherThanCuts)
{
    setenv("HOME", LongFolder().c_str(), 1);
    char path[MAX_PATH + 8];
    std::memset(path, '#', sizeof path);
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path), HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(path[0], '\0');
    // Index MAX_PATH is the first byte past the size the function may assume, so the surviving
    // fill mark shows that nothing was written there.
    EXPECT_EQ(path[MAX_PATH], '#');
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PROFILE, FALSE));
}

// A list's path beyond MAX_PATH: a fixed buffer gets a refusal (empty,
// nothing cut), the path helper the whole path.
TEST_F(SpecialFolders, AListsLongPathIsRefusedToABufferAndGivenWholeByThePathHelper)
{
    const std::string leaf = LongFolder() + "/leaf.txt";
    ASSERT_GE(leaf.size(), size_t(MAX_PATH));
    ScopedList list(ILCreateFromPathA(leaf.c_str()));
    ASSERT_NE(static_cast<LPITEMIDLIST>(list), nullptr);
    EXPECT_EQ(marlevo::shell::PathOfIdList(list), leaf);
    char path[MAX_PATH + 8];
    std::memset(path, '#', sizeof path);
    // Clearing first proves that the error code comes from this call.
    SetLastError(0);
    EXPECT_FALSE(SHGetPathFromIDListA(list, path));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(path[0], '\0');
    EXPECT_EQ(path[MAX_PATH], '#');
    WCHAR wide[MAX_PATH];
    EXPECT_FALSE(SHGetPathFromIDListW(list, wide));
    EXPECT_EQ(wide[0], u'\0');
    EXPECT_EQ(marlevo::shell::PathOfIdList(nullptr), "");
}

}  // namespace
}  // namespace marlevo::test
