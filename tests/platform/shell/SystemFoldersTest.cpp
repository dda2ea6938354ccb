// The Windows and system folders, SearchPath's order and answers, and the
// icons of the system folder's module files and of icon files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <shellapi.h>
#include <windows.h>

#include "platform/base/Path.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/platform/shell/ShellTree.h"

namespace marlevo::test {
namespace {

namespace fs = std::filesystem;

// ShellTree with XDG_DATA_HOME removed, so the Windows folder is made under the scratch home and
// not in the user's real data folder. The base sets up first and is torn down last, so the
// variable is back in place before the base cleans up.
class SystemFolders : public ShellTree {
protected:
    void SetUp() override
    {
        ShellTree::SetUp();
        if (const char* data = std::getenv("XDG_DATA_HOME")) m_savedData = data;
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override
    {
        if (!m_savedData.empty()) setenv("XDG_DATA_HOME", m_savedData.c_str(), 1);
        ShellTree::TearDown();
    }
    // The host form, for file checks; it passes through WindowsPath before it is compared with
    // what the Win32 calls return.
    std::string WindowsHost() const { return Home(".local/share/marlevo/Windows"); }

private:
    std::string m_savedData;
};

TEST_F(SystemFolders, TheFoldersAreMadeWithTheModuleFilesAndAnsweredInTheWin32Form)
{
    char buffer[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryA(buffer, MAX_PATH);
    EXPECT_EQ(std::string(buffer), WindowsPath(WindowsHost()));
    EXPECT_EQ(length, std::strlen(buffer));
    EXPECT_TRUE(fs::is_directory(HostPath(buffer)));
    ASSERT_GT(GetSystemDirectoryA(buffer, MAX_PATH), 0u);
    EXPECT_EQ(std::string(buffer), WindowsPath(WindowsHost() + "/System32"));
    for (const char* module : {"shell32.dll", "imageres.dll"})
        EXPECT_TRUE(fs::is_regular_file(WindowsHost() + "/System32/" + module)) << module;
    char small[8] = "keep";
    // Eight bytes are too few: the result is then the length plus one for the null, and the buffer
    // keeps its old text.
    EXPECT_EQ(GetSystemDirectoryA(small, sizeof small), std::strlen(buffer) + 1) << "the size needed";
    EXPECT_STREQ(small, "keep");
    EXPECT_EQ(GetWindowsDirectoryA(nullptr, 0), WindowsPath(WindowsHost()).size() + 1);
    // What the shell's views ask to find the system image lists.
    ASSERT_GT(GetWindowsDirectoryA(buffer, MAX_PATH), 0u);
    SHFILEINFOA info{};
    EXPECT_NE(SHGetFileInfoA(buffer, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON), 0u);
    EXPECT_GE(info.iIcon, 0);
}

// Notes.txt lies in the second folder of the list, and its spelling on disk differs from the names
// asked for. A hit is returned with the disk spelling, whatever the case of the request: notes
// plus .txt gives the path of two/Notes.txt.
TEST_F(SystemFolders, SearchPathFollowsTheListTheExtensionAndCase)
{
    MakeFolder(Home("one"));
    MakeFolder(Home("two"));
    MakeFile(Home("two/Notes.txt"));
    MakeFile(Home("one/tool"));
    const std::string list = WindowsPath(Home("one")) + ";" + WindowsPath(Home("two"));
    struct SearchCase {
        const char* name;
        const char* extension;
        std::string found;  // empty: not found
    };
    // The extension is added only to a name that has none, so notes with .txt finds Notes.txt,
    // notes.txt with .log does not become notes.txt.log, and notes without an extension matches no
    // file.
    const SearchCase cases[] = {
        {"notes", ".txt", Home("two/Notes.txt")},
        {"NOTES.TXT", nullptr, Home("two/Notes.txt")},
        {"notes.txt", ".log", Home("two/Notes.txt")},  // a name with an extension keeps it
        {"notes", nullptr, ""},
        {"tool", nullptr, Home("one/tool")},
        {"missing.txt", nullptr, ""},
    };
    for (const SearchCase& c : cases) {
        char buffer[MAX_PATH] = {};
        LPSTR name = nullptr;
        SetLastError(0);
        const DWORD length = SearchPathA(list.c_str(), c.name, c.extension, MAX_PATH, buffer, &name);
        if (c.found.empty()) {
            EXPECT_EQ(length, 0u) << c.name;
            EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND)) << c.name;
            continue;
        }
        EXPECT_EQ(std::string(buffer), WindowsPath(c.found)) << c.name;
        EXPECT_EQ(length, std::strlen(buffer));
        ASSERT_NE(name, nullptr);
        // The name pointer marks the file part inside the buffer: for two/Notes.txt it starts at
        // Notes.txt.
        EXPECT_EQ(std::string(name), c.found.substr(c.found.rfind('/') + 1));
    }
    char small[4] = {};
    EXPECT_EQ(SearchPathA(list.c_str(), "tool", nullptr, sizeof small, small, nullptr), WindowsPath(Home("one/tool")).size() + 1);
    EXPECT_EQ(SearchPathA(list.c_str(), nullptr, nullptr, MAX_PATH, small, nullptr), 0u);
}

TEST_F(SystemFolders, WithoutAListTheSystemFolderAndPathAreSearched)
{
    char system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
    char buffer[MAX_PATH] = {};
    ASSERT_GT(SearchPathA(nullptr, "SHELL32.DLL", nullptr, MAX_PATH, buffer, nullptr), 0u);
    EXPECT_EQ(std::string(buffer), std::string(system) + "\\shell32.dll");
    ASSERT_GT(SearchPathA(nullptr, "sh", nullptr, MAX_PATH, buffer, nullptr), 0u) << "sh lies along PATH";
    EXPECT_TRUE(fs::exists(HostPath(buffer)));
    // Just the last three characters are compared, since the folder that holds sh varies by system
    // and sh is often a link to another shell.
    EXPECT_EQ(std::string(buffer).substr(std::strlen(buffer) - 3), "\\sh") << "the name found, not a link's target";
}

// The icon drawn on white, as pixels.
std::unique_ptr<testkit::PixelCanvas> Draw(HICON icon, int size)
{
    auto canvas = std::make_unique<testkit::PixelCanvas>(size, -size, 0xFFFFFFFFu);
    DrawIconEx(canvas->dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    return canvas;
}

// Stops at the first difference. Both canvases must be at least size pixels wide and high.
bool SamePixels(const testkit::PixelCanvas& a, const testkit::PixelCanvas& b, int size)
{
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (a.rgb(x, y) != b.rgb(x, y)) return false;
        }
    }
    return true;
}

// Width of the icon's colour bitmap, or 0 when GetIconInfo fails. GetIconInfo hands out copies of
// both bitmaps that the caller owns, so both are deleted here; the icon itself is left alone.
int IconWidth(HICON icon)
{
    ICONINFO parts{};
    if (!GetIconInfo(icon, &parts)) return 0;
    BITMAP bitmap{};
    GetObjectA(parts.hbmColor, sizeof bitmap, &bitmap);
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    return bitmap.bmWidth;
}

TEST_F(SystemFolders, TheModuleFilesHoldTheShellsPicturesByIndexAndById)
{
    char system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
    const std::string shell32 = std::string(system) + "\\shell32.dll";
    // Index -1 with no arrays asks for the number of icons; ExtractIconA below gives the same
    // count in place of a handle.
    const UINT shellCount = ExtractIconExA(shell32.c_str(), -1, nullptr, nullptr, 0);
    EXPECT_GE(shellCount, 10u);
    EXPECT_EQ(ExtractIconExA("imageres.dll", -1, nullptr, nullptr, 0), 5u) << "a bare name is searched for";
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ExtractIconA(nullptr, shell32.c_str(), UINT(-1))), INT_PTR(shellCount));

    // The printer pictures by id, both sizes; each differs from the folder's.
    HICON folderLarge = nullptr;
    // A negative index means a resource id: -4 is id 4, wherever that picture stands in the file.
    ASSERT_EQ(ExtractIconExA(shell32.c_str(), -4, &folderLarge, nullptr, 1), 1u);
    const auto folder = Draw(folderLarge, 32);
    for (int id : {17, 140, 168, 169, 196, 197, 198, 199}) {
        HICON large = nullptr;
        HICON small = nullptr;
        ASSERT_EQ(ExtractIconExA(shell32.c_str(), -id, &large, &small, 1), 1u) << id;
        EXPECT_EQ(IconWidth(large), 32) << id;
        EXPECT_EQ(IconWidth(small), 16) << id;
        // Pixels are compared because a picture that merely fell back to the folder would still
        // have the right size.
        EXPECT_FALSE(SamePixels(*Draw(large, 32), *folder, 32)) << id;
        DestroyIcon(large);
        DestroyIcon(small);
    }
    for (int id : {49, 50, 51, 53, 76}) {
        HICON large = nullptr;
        EXPECT_EQ(ExtractIconExA("imageres.dll", -id, &large, nullptr, 1), 1u) << id;
        DestroyIcon(large);
    }
    // Several from an index; an index past the end gives what there is.
    HICON run[3] = {};
    // An index from zero up counts by position, so this fills run with positions 3, 4 and 5.
    EXPECT_EQ(ExtractIconExA(shell32.c_str(), 3, run, nullptr, 3), 3u);
    EXPECT_TRUE(SamePixels(*Draw(run[0], 32), *folder, 32)) << "index 3 is id 4, the folder";
    for (HICON icon : run) DestroyIcon(icon);
    HICON last[4] = {};
    // Starts two before the end and asks for four: with 10 icons that is positions 8 and 9, so 2
    // come back and the other two handles stay null.
    EXPECT_EQ(ExtractIconExA(shell32.c_str(), int(shellCount) - 2, last, nullptr, 4), 2u);
    for (HICON icon : last) DestroyIcon(icon);
    EXPECT_EQ(ExtractIconExA(shell32.c_str(), -9999, run, nullptr, 1), 0u) << "an id it does not have";
    DestroyIcon(folderLarge);
}

TEST_F(SystemFolders, IconFilesHoldOneIconAndOtherFilesNone)
{
    const std::string ico = std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/res/fixtures/app.ico";
    EXPECT_EQ(ExtractIconExA(ico.c_str(), -1, nullptr, nullptr, 0), 1u);
    HICON large = nullptr;
    HICON small = nullptr;
    ASSERT_EQ(ExtractIconExA(ico.c_str(), 0, &large, &small, 1), 1u);
    EXPECT_EQ(IconWidth(large), 32);
    EXPECT_EQ(IconWidth(small), 16);
    DestroyIcon(large);
    DestroyIcon(small);
    // The large and small pictures are two sizes of one icon, so index 1 is already past the end.
    EXPECT_EQ(ExtractIconExA(ico.c_str(), 1, &large, nullptr, 1), 0u);

    MakeFile(Home("plain.txt"));
    MakeFile(Home("shell32.dll"));  // the name alone does not make a module
    // Both files hold the same text. A file of another kind gives 1, while one named as a module
    // but without icons gives null, as does a missing file.
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ExtractIconA(nullptr, Home("plain.txt").c_str(), 0)), 1);
    EXPECT_EQ(ExtractIconA(nullptr, Home("shell32.dll").c_str(), 0), nullptr);
    EXPECT_EQ(ExtractIconExA(Home("shell32.dll").c_str(), -1, nullptr, nullptr, 0), 0u);
    EXPECT_EQ(ExtractIconA(nullptr, Home("missing.ico").c_str(), 0), nullptr);
    EXPECT_EQ(ExtractIconExA(nullptr, 0, &large, nullptr, 1), 0u);
}

}  // namespace
}  // namespace marlevo::test
