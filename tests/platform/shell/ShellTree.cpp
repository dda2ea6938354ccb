/*
 * Builds and removes the directory tree that the shell tests run on, and wraps the folder calls in
 * string-based helpers. SetUp makes a unique directory under /tmp, points HOME into it, fills it
 * and then fetches the desktop folder; TearDown undoes this and restores HOME. The helpers turn
 * failures into null or "<failed>", so the tests can compare results directly. HOME belongs to the
 * whole process, so tests using this fixture cannot run side by side in threads.
 */
#include "tests/platform/shell/ShellTree.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/base/CodePage.h"

namespace marlevo::test {

// The assertion leaves only this helper, so SetUp carries on after a failure, which is recorded
// against the test.
void ShellTree::MakeFolder(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

void ShellTree::MakeFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr) << path;
    std::fputs(text.c_str(), file);
    std::fclose(file);
}

void ShellTree::SetUp()
{
    // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/marlevo-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    m_home = m_root + "/home";
    const char* home = std::getenv("HOME");
    // Kept apart from the saved text so that TearDown can tell an unset HOME from an empty one.
    m_hadHome = home != nullptr;
    if (home != nullptr) m_savedHome = home;
    setenv("HOME", m_home.c_str(), 1);

    MakeFolder(m_home);
    MakeFolder(Home("Desktop"));
    MakeFile(Home("Desktop/notes.txt"));
    MakeFolder(Home("Desktop/Projects"));
    MakeFile(Home("Desktop/.secret"));
    MakeFolder(Home("docs"));
    MakeFile(Home("docs/A.txt"));
    MakeFile(Home("docs/b.txt"));
    MakeFile(Home("docs/.profile"));
    MakeFolder(Home("docs/c"));
    MakeFolder(Home("docs/c/sub"));
    MakeFolder(Home("docs/D"));
    MakeFolder(Home("docs/.cfg"));
    MakeFolder(Home("docs/ro"));
    ASSERT_EQ(chmod(Home("docs/ro").c_str(), 0555), 0);
    ASSERT_EQ(symlink("c", Home("docs/link").c_str()), 0);
    m_longFolder = Home("long");
    MakeFolder(m_longFolder);
    // Five levels, 'a' to 'e', each add 61 characters with the slash, 305 in all. That takes the
    // path past MAX_PATH while every single name stays within the file system's limit.
    for (char level = 'a'; level < 'f'; ++level) {
        m_longFolder += "/" + std::string(60, level);
        MakeFolder(m_longFolder);
    }
    MakeFile(m_longFolder + "/leaf.txt");
    ASSERT_EQ(SHGetDesktopFolder(&m_desktop), S_OK);
}

void ShellTree::TearDown()
{
    if (m_desktop != nullptr) m_desktop->Release();
    if (!m_home.empty()) chmod(Home("docs/ro").c_str(), 0755);
    // The error_code form reports a failed removal without throwing, so HOME is still restored
    // below.
    if (!m_root.empty()) { std::error_code removeError; std::filesystem::remove_all(m_root, removeError); }
    if (m_hadHome) setenv("HOME", m_savedHome.c_str(), 1);
    else unsetenv("HOME");
}

LPITEMIDLIST ShellTree::ParseIn(IShellFolder* folder, const std::string& name)
{
    std::u16string wide = Utf8ToUtf16(name);
    LPITEMIDLIST list = nullptr;
    ULONG eaten = 0;
    if (FAILED(folder->ParseDisplayName(nullptr, nullptr, wide.data(), &eaten, &list, nullptr))) return nullptr;
    // Both counts are in UTF-16 units, so they are equal only if the parser took the name to its
    // end. The caller frees the returned list.
    EXPECT_EQ(eaten, wide.size()) << "the whole name is taken";
    return list;
}

// Gives null both when the path does not parse and when it names something that cannot be bound,
// such as a file. A folder that is returned carries a reference for the caller to release.
IShellFolder* ShellTree::Folder(const std::string& path) const
{
    ScopedList list(Parse(path));
    IShellFolder* folder = nullptr;
    if (list.list == nullptr) return nullptr;
    if (FAILED(m_desktop->BindToObject(list, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))))
        return nullptr;
    return folder;
}

std::vector<std::string> ShellTree::Enumerate(IShellFolder* folder, SHCONTF flags)
{
    std::vector<std::string> names;
    IEnumIDList* items = nullptr;
    // The marker keeps a failed listing distinct from an empty folder, which gives an empty
    // vector.
    if (FAILED(folder->EnumObjects(nullptr, flags, &items))) return {"<failed>"};
    LPITEMIDLIST item = nullptr;
    ULONG fetched = 0;
    // The limit of 100 names ends the loop even if an enumerator never reports its end.
    while (items->Next(1, &item, &fetched) == S_OK && names.size() < 100) {
        names.push_back(DisplayName(folder, item, SHGDN_INFOLDER));
        ILFree(item);
    }
    items->Release();
    return names;
}

std::string ShellTree::DisplayName(IShellFolder* folder, LPCITEMIDLIST item, SHGDNF flags)
{
    STRRET name{};
    if (FAILED(folder->GetDisplayNameOf(item, flags, &name))) return "<failed>";
    LPSTR text = nullptr;
    // A STRRET can hold its text in several forms; this call turns them into one allocated string,
    // which is copied and then freed.
    if (FAILED(StrRetToStrA(&name, item, &text))) return "<failed>";
    std::string result = text;
    CoTaskMemFree(text);
    return result;
}

}  // namespace marlevo::test
