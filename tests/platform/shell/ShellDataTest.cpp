/*
 * Asks SHGetDataFromIDListA for find data and descriptions of a file, a folder and the file system
 * root, then checks the calls it must refuse. Each item list is relative to the folder passed with
 * it, so the two always travel together.
 */
#include <string>

#include "tests/platform/shell/ShellTree.h"

namespace marlevo::test {
namespace {

using ShellData = ShellTree;

TEST_F(ShellData, FindDataAndDescriptionsOfItems)
{
    IShellFolder* docs = Folder(Home("docs"));
    ASSERT_NE(docs, nullptr);
    // Five bytes of content, matched by the file size of 5 checked below.
    MakeFile(Home("docs/A.txt"), "12345");
    ScopedList file(ParseIn(docs, "A.txt"));
    ScopedList folder(ParseIn(docs, "c"));
    WIN32_FIND_DATAA found{};
    ASSERT_EQ(SHGetDataFromIDListA(docs, file, SHGDFIL_FINDDATA, &found, sizeof found), S_OK);
    EXPECT_STREQ(found.cFileName, "A.txt");
    EXPECT_EQ(found.nFileSizeLow, 5u);
    ASSERT_EQ(SHGetDataFromIDListA(docs, folder, SHGDFIL_FINDDATA, &found, sizeof found), S_OK);
    EXPECT_NE(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);

    // Pairs an item with the folder it is relative to: docs for the file and the folder, the
    // desktop for the root.
    struct Case {
        LPCITEMIDLIST item;
        IShellFolder* in;
        DWORD id;
    };
    ScopedList root(Parse("/"));
    SHDESCRIPTIONID description{};
    for (const Case& test : {Case{file, docs, SHDID_FS_FILE}, Case{folder, docs, SHDID_FS_DIRECTORY},
                             Case{root, m_desktop, SHDID_COMPUTER_FIXED}}) {
        ASSERT_EQ(SHGetDataFromIDListA(test.in, test.item, SHGDFIL_DESCRIPTIONID, &description, sizeof description), S_OK);
        EXPECT_EQ(description.dwDescriptionId, test.id);
        EXPECT_EQ(description.clsid, CLSID_NULL) << "no special class folders here";
    }

    // A buffer even one byte short is refused; the structure is not filled in part.
    EXPECT_EQ(SHGetDataFromIDListA(docs, file, SHGDFIL_FINDDATA, &found, sizeof found - 1), E_INVALIDARG);
    // The buffer is large enough here, so the refusal is due to the requested format.
    EXPECT_EQ(SHGetDataFromIDListA(docs, file, SHGDFIL_NETRESOURCE, &found, sizeof found), E_INVALIDARG);
    const BYTE malformed[] = {1, 0, 0, 0};
    EXPECT_EQ(SHGetDataFromIDListA(docs, reinterpret_cast<LPCITEMIDLIST>(malformed), SHGDFIL_FINDDATA, &found,
                                   sizeof found),
              E_INVALIDARG);
    EXPECT_EQ(SHGetDataFromIDListA(nullptr, file, SHGDFIL_FINDDATA, &found, sizeof found), E_INVALIDARG);
    EXPECT_EQ(SHAutoComplete(nullptr, SHACF_FILESYS_DIRS), E_INVALIDARG) << "no edit to complete";
    docs->Release();
}

}  // namespace
}  // namespace marlevo::test
