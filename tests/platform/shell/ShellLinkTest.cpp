/*
 * Checks that the shell link object reads and writes symbolic links on disk. The fixture makes one
 * link object per test and holds two of its interfaces: m_link for the target and description,
 * m_file for loading and saving. State set through one is seen through the other, so a test loads
 * or sets a path first and then asks about it. The tests also look at the disk directly, with
 * readlink and lstat, so that saving is not judged by the object's own word.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/shell/ShellLink.h"
#include "tests/platform/shell/ShellTree.h"

namespace marlevo::test {
namespace {

// m_link and m_file each hold their own reference to the same object. SetUp can stop at a failed
// assertion with either still null, and TearDown runs even then, hence its null checks.
class ShellLinks : public ShellTree {
protected:
    void SetUp() override
    {
        ShellTree::SetUp();
        CoInitialize(nullptr);
        ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&m_link)),
                  S_OK);
        ASSERT_EQ(m_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&m_file)), S_OK);
    }
    void TearDown() override
    {
        if (m_file != nullptr) m_file->Release();
        if (m_link != nullptr) m_link->Release();
        CoUninitialize();
        ShellTree::TearDown();
    }
    HRESULT Load(const std::string& path) { return m_file->Load(Utf8ToUtf16(path).c_str(), STGM_READ); }
    // A failed GetPath becomes a marker text, so a comparison fails with a readable message and
    // never reads an unfilled buffer.
    std::string Target()
    {
        char path[MAX_PATH];
        return SUCCEEDED(m_link->GetPath(path, MAX_PATH, nullptr, 0)) ? path : "<failed>";
    }

    IShellLinkA* m_link = nullptr;
    IPersistFile* m_file = nullptr;
};

TEST_F(ShellLinks, LoadingReadsTheSymbolicLinksTarget)
{
    // The link's stored text is just "c", so the full path expected below has to be put together
    // from the folder that holds the link.
    ASSERT_EQ(Load(Home("docs/link")), S_OK);
    EXPECT_EQ(Target(), Home("docs/c")) << "a relative target is taken from the link's folder";
    EXPECT_EQ(m_link->Resolve(nullptr, SLR_NO_UI), S_OK);
    WIN32_FIND_DATAA data{};
    char path[MAX_PATH];
    ASSERT_EQ(m_link->GetPath(path, MAX_PATH, &data, 0), S_OK);
    EXPECT_STREQ(data.cFileName, "c");
    // An exact match: the data describes the folder the link leads to, with no further bits for
    // the link itself.
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    ScopedList list;
    ASSERT_EQ(m_link->GetIDList(&list), S_OK);
    ScopedList direct(Parse(Home("docs/c")));
    EXPECT_TRUE(ILIsEqual(list, direct));

    // A symbolic link may be made to a path that does not exist. Loading and reading the target
    // still succeed then, and only Resolve notices that nothing is there.
    ASSERT_EQ(symlink("/nowhere/at/all", Home("docs/dangling").c_str()), 0);
    ASSERT_EQ(Load(Home("docs/dangling")), S_OK);
    EXPECT_EQ(Target(), "/nowhere/at/all");
    EXPECT_EQ(m_link->Resolve(nullptr, SLR_NO_UI), S_FALSE) << "the target is gone";

    EXPECT_TRUE(FAILED(Load(Home("docs/A.txt")))) << "not a link";
    EXPECT_EQ(Load(Home("docs/missing")), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST_F(ShellLinks, SavingMakesASymbolicLinkButNeverOverARealFile)
{
    ASSERT_EQ(m_link->SetPath(Home("docs/A.txt").c_str()), S_OK);
    // Setting a path marks the object as changed; the successful save below clears the mark again.
    EXPECT_EQ(m_file->IsDirty(), S_OK);
    ASSERT_EQ(m_file->Save(Utf8ToUtf16(Home("docs/to-a")).c_str(), TRUE), S_OK);
    char target[MAX_PATH] = {};
    // readlink adds no terminator. The zeroed array and the size less one make sure that one is
    // left.
    ASSERT_GT(readlink(Home("docs/to-a").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), Home("docs/A.txt"));
    EXPECT_EQ(m_file->IsDirty(), S_FALSE);
    EXPECT_EQ(m_file->Save(Utf8ToUtf16(Home("docs/b.txt")).c_str(), TRUE), HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
    struct stat info {};
    // lstat looks at the entry itself. With stat, a link put in the file's place could pass as the
    // regular file it points to.
    ASSERT_EQ(lstat(Home("docs/b.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST_F(ShellLinks, ShortBuffersFailEmpty)
{
    ASSERT_EQ(Load(Home("docs/link")), S_OK);
    char path[8];
    std::memset(path, '#', sizeof path);
    // The path does not fit into 8 bytes, and the caller gets an empty string in place of a
    // cut-off path that might name something else.
    EXPECT_EQ(m_link->GetPath(path, sizeof path, nullptr, 0), E_NOT_SUFFICIENT_BUFFER);
    EXPECT_EQ(path[0], '\0');
    ASSERT_EQ(m_link->SetDescription("a description"), S_OK);
    char description[64];
    ASSERT_EQ(m_link->GetDescription(description, sizeof description), S_OK);
    EXPECT_STREQ(description, "a description");
    // The description needs 14 bytes with its terminator, so 4 are too few. A null buffer, in the
    // next line, counts as a bad argument and not as a short buffer.
    EXPECT_EQ(m_link->GetDescription(description, 4), E_NOT_SUFFICIENT_BUFFER);
    EXPECT_EQ(m_link->GetPath(nullptr, 0, nullptr, 0), E_INVALIDARG);
}

}  // namespace
}  // namespace marlevo::test
