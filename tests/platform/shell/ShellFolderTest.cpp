/*
 * Exercises the shell's folder objects against a real temporary directory tree: listing,
 * attributes, parsing, names, ordering, binding and renaming. The ShellTree fixture builds that
 * tree before each test and holds m_desktop, the root of the namespace. Path text becomes an item
 * list through Parse (from the desktop) or ParseIn (relative to a given folder), Folder binds a
 * path to a folder object, and Enumerate and DisplayName turn answers back into strings. The
 * expected names are those made in ShellTree::SetUp, so a change there has to be matched here. A
 * folder pointer returned by Folder is released by the test that asked for it.
 */
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/platform/shell/ShellTree.h"

namespace marlevo::test {
namespace {

using Names = std::vector<std::string>;
using ShellFolders = ShellTree;

// One listing request with its full answer. The names are compared as a vector, so a wrong order
// fails just as a missing name does.
struct EnumCase {
    SHCONTF flags;
    Names expected;
    const char* why;
};

TEST_F(ShellFolders, EnumerationFollowsTheFlagsAndComesFoldersFirstWithoutCase)
{
    // Folder gives null when the path cannot be parsed or bound, so the assertion has to come
    // before the first call through the pointer.
    IShellFolder* docs = Folder(Home("docs"));
    ASSERT_NE(docs, nullptr);
    // The order c, D shows that case is ignored, since by byte value "D" would come before "c".
    // Dot names count as hidden and appear only with SHCONTF_INCLUDEHIDDEN, which adds to the
    // kinds asked for but selects nothing on its own: the last case is empty.
    const EnumCase cases[] = {
        {SHCONTF_FOLDERS, {"c", "D", "link", "ro"}, "folders only; the link to a folder counts as one"},
        {SHCONTF_NONFOLDERS, {"A.txt", "b.txt"}, "files only, case ignored in the order"},
        {SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, {".cfg", "c", "D", "link", "ro"}, "hidden folder joins"},
        {SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
         {".cfg", "c", "D", "link", "ro", ".profile", "A.txt", "b.txt"},
         "everything, folders first"},
        {SHCONTF_INCLUDEHIDDEN, {}, "neither kind asked for"},
    };
    for (const EnumCase& test : cases) EXPECT_EQ(Enumerate(docs, test.flags), test.expected) << test.why;
    docs->Release();
}

// A folder that can no longer be listed (gone since it was bound) fails its
// enumeration with the reason's code. Given an owner window the shell also
// tells the user which folder and why; without one it fails quietly.
TEST_F(ShellFolders, AFolderThatCannotBeListedIsToldToTheOwnerOnly)
{
    testkit::HeadlessDesktop screen(800, 600);
    MakeFolder(Home("gone"));
    // The folder has to be bound while it still exists, because a path that is gone no longer
    // parses and Folder would give null. The object then outlives the directory, which is the
    // state under test.
    IShellFolder* gone = Folder(Home("gone"));
    ASSERT_NE(gone, nullptr);
    ASSERT_EQ(rmdir(Home("gone").c_str()), 0);
    const HRESULT notFound = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    IEnumIDList* items = nullptr;
    {
        // Has no scripted answers; its empty Presented() list at the end shows that no message box
        // came up during the call without an owner.
        testkit::ScriptedMessageBoxAnswerer nothingShown;
        EXPECT_EQ(gone->EnumObjects(nullptr, SHCONTF_FOLDERS, &items), notFound);
        EXPECT_EQ(items, nullptr);
        EXPECT_TRUE(nothingShown.Presented().empty());
    }
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "ShellFolderOwner";
    RegisterClassA(&windowClass);
    const HWND owner = CreateWindowExA(0, "ShellFolderOwner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    {
        // Supplies one OK answer tied to the folder's path. Remaining() at 0 shows that the answer
        // was used, and one entry in Presented() shows that the user was told once, not twice.
        testkit::ScriptedMessageBoxAnswerer answerer({{Home("gone"), MessageBoxAnswer{IDOK, 0}}});
        EXPECT_EQ(gone->EnumObjects(owner, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items), notFound);
        EXPECT_EQ(items, nullptr);
        EXPECT_EQ(answerer.Remaining(), 0u) << "the owner is told";
        ASSERT_EQ(answerer.Presented().size(), 1u);
        // Looks for the C library's wording for ENOENT, so the reason shown to the user is the
        // system's own error text.
        EXPECT_NE(answerer.Presented()[0].text.find("No such file or directory"), std::string::npos)
            << answerer.Presented()[0].text;
    }
    DestroyWindow(owner);
    gone->Release();
}

TEST_F(ShellFolders, DesktopHoldsHomeTheRootAndTheDesktopFolder)
{
    // The special items lead, and the contents of the Desktop directory follow with folders before
    // files. Home and File System count as folders, which is why the next listing, for non-folders
    // only, leaves them out.
    EXPECT_EQ(Enumerate(m_desktop, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS),
              (Names{"Home", "File System", "Projects", "notes.txt"}));
    EXPECT_EQ(Enumerate(m_desktop, SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN), (Names{".secret", "notes.txt"}));

    // Without a desktop folder the special items remain.
    ASSERT_EQ(std::system(("rm -rf '" + Home("Desktop") + "'").c_str()), 0);
    // The same m_desktop object now gives a shorter list, so the directory is read when a listing
    // is asked for and not remembered from the one above.
    EXPECT_EQ(Enumerate(m_desktop, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS), (Names{"Home", "File System"}));
    EXPECT_EQ(DisplayName(m_desktop, ScopedList(ILCreateFromPathA("/")), SHGDN_NORMAL), "File System");
}

TEST_F(ShellFolders, EnumeratorSkipsResetsAndClones)
{
    IShellFolder* docs = Folder(Home("docs"));
    ASSERT_NE(docs, nullptr);
    IEnumIDList* items = nullptr;
    // The full sequence is c, D, link, ro, A.txt, b.txt. All positions below count along these six
    // items.
    ASSERT_EQ(docs->EnumObjects(nullptr, SHCONTF_NONFOLDERS | SHCONTF_FOLDERS, &items), S_OK);
    EXPECT_EQ(items->Skip(3), S_OK);  // c, D, link
    IEnumIDList* copy = nullptr;
    // The clone is taken at position 3, before the original moves on. Its next item must therefore
    // still be "ro" after the original has run to the end.
    ASSERT_EQ(items->Clone(&copy), S_OK);
    LPITEMIDLIST batch[4] = {};
    ULONG fetched = 0;
    // Four items are asked for and three are left, so the answer is S_FALSE with fetched at 3. A
    // short batch still hands over real items, and each of the three has to be freed.
    EXPECT_EQ(items->Next(4, batch, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 3u);
    EXPECT_EQ(DisplayName(docs, batch[0], SHGDN_NORMAL), "ro");
    EXPECT_EQ(DisplayName(docs, batch[2], SHGDN_NORMAL), "b.txt");
    for (ULONG i = 0; i < fetched; ++i) ILFree(batch[i]);
    // The count pointer may be null here because a single item is asked for: S_OK alone says that
    // it was delivered.
    ASSERT_EQ(copy->Next(1, batch, nullptr), S_OK);
    EXPECT_EQ(DisplayName(docs, batch[0], SHGDN_NORMAL), "ro") << "the clone keeps its own position";
    ILFree(batch[0]);
    // The original stands at the end, so not even one item can be skipped. Reset then takes it
    // back to "c".
    EXPECT_EQ(items->Skip(1), S_FALSE);
    EXPECT_EQ(items->Reset(), S_OK);
    ASSERT_EQ(items->Next(1, batch, nullptr), S_OK);
    EXPECT_EQ(DisplayName(docs, batch[0], SHGDN_NORMAL), "c");
    ILFree(batch[0]);
    copy->Release();
    items->Release();
    docs->Release();
}

// Bits in set must all be on and bits in clear must all be off. A bit in neither mask is not
// checked, so new attributes do not break a case.
struct AttributeCase {
    const char* name;
    SFGAOF set;
    SFGAOF clear;
};

TEST_F(ShellFolders, AttributesDescribeEachItem)
{
    IShellFolder* docs = Folder(Home("docs"));
    ASSERT_NE(docs, nullptr);
    // The bits follow from the tree: c holds sub while D is empty, so only c has
    // SFGAO_HASSUBFOLDER; link leads to c and answers as a link and as that folder; ro was made
    // with mode 0555; dot names are both hidden and ghosted.
    const AttributeCase cases[] = {
        {"c", SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM, SFGAO_LINK | SFGAO_HIDDEN | SFGAO_READONLY},
        {"D", SFGAO_FOLDER | SFGAO_FILESYSTEM, SFGAO_HASSUBFOLDER | SFGAO_GHOSTED},
        {"link", SFGAO_LINK | SFGAO_FOLDER | SFGAO_HASSUBFOLDER, SFGAO_HIDDEN},
        {".cfg", SFGAO_FOLDER | SFGAO_HIDDEN | SFGAO_GHOSTED, SFGAO_LINK},
        {"ro", SFGAO_FOLDER | SFGAO_READONLY, SFGAO_HIDDEN},
        {"A.txt", SFGAO_FILESYSTEM | SFGAO_STREAM, SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_READONLY},
        {".profile", SFGAO_HIDDEN | SFGAO_GHOSTED, SFGAO_FOLDER},
    };
    for (const AttributeCase& test : cases) {
        ScopedList item(ParseIn(docs, test.name));
        ASSERT_NE(item.list, nullptr) << test.name;
        // The argument goes both ways: it carries the bits asked for and comes back with those
        // that hold. Setting every bit asks for everything.
        SFGAOF attributes = ~0u;
        LPCITEMIDLIST items[] = {item};
        ASSERT_EQ(docs->GetAttributesOf(1, items, &attributes), S_OK);
        EXPECT_EQ(attributes & test.set, test.set) << test.name;
        EXPECT_EQ(attributes & test.clear, 0u) << test.name;
    }
    // Several items answer what they share, within what was asked.
    ScopedList folder(Parse(Home("docs/c")));
    ScopedList file(Parse(Home("docs/A.txt")));
    // ILFindLastID points at the last record inside each full list, which is the form that docs
    // expects. The pointers borrow from folder and file, so those two must outlive the call.
    LPCITEMIDLIST pair[] = {ILFindLastID(folder), ILFindLastID(file)};
    SFGAOF asked = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_LINK;
    ASSERT_EQ(docs->GetAttributesOf(2, pair, &asked), S_OK);
    // c is a folder on the file system and A.txt is a file on it, so of the three bits asked for
    // only SFGAO_FILESYSTEM is common to both.
    EXPECT_EQ(asked, SFGAOF(SFGAO_FILESYSTEM));
    docs->Release();
}

TEST_F(ShellFolders, ValidateFailsForAnItemThatIsGone)
{
    // The list is made while the file exists, since parsing a missing path gives null. After the
    // removal it is still a well-formed list, but names nothing, and SFGAO_VALIDATE turns that
    // into a failure.
    ScopedList item(Parse(Home("docs/b.txt")));
    ASSERT_NE(item.list, nullptr);
    ASSERT_EQ(std::remove(Home("docs/b.txt").c_str()), 0);
    LPCITEMIDLIST items[] = {item};
    SFGAOF asked = SFGAO_VALIDATE | SFGAO_FILESYSTEM;
    EXPECT_EQ(m_desktop->GetAttributesOf(1, items, &asked), E_FAIL);
}

TEST_F(ShellFolders, ParsingAndDisplayNamesRoundTripInBothPathForms)
{
    // Covers the home folder and items below it, the desktop folder and one of its items, the
    // root, a path outside home and a path longer than MAX_PATH.
    const std::string paths[] = {Home(), Home("docs"), Home("docs/A.txt"), Home("docs/.cfg"), Home("docs/link"),
                                 Home("Desktop"), Home("Desktop/Projects"), "/", "/tmp", LongFolder() + "/leaf.txt"};
    for (const std::string& path : paths) {
        ScopedList host(Parse(path));
        ASSERT_NE(host.list, nullptr) << path;
        std::string backslashed = path;
        // Turns for example "/tmp" into "\tmp". Both spellings must give equal lists, while the
        // parsing name comes back with forward slashes.
        for (char& c : backslashed) c = c == '/' ? '\\' : c;
        ScopedList windows(Parse(backslashed));
        EXPECT_TRUE(ILIsEqual(host, windows)) << backslashed;
        EXPECT_EQ(DisplayName(m_desktop, host, SHGDN_FORPARSING), path);
        // Parsing the parsing name gives the same list back.
        ScopedList again(Parse(DisplayName(m_desktop, host, SHGDN_FORPARSING)));
        EXPECT_TRUE(ILIsEqual(host, again)) << path;
    }
}

// A path, the kind of name asked for and the exact text expected from the desktop's
// GetDisplayNameOf.
struct NameCase {
    std::string path;
    SHGDNF flags;
    std::string expected;
};

TEST_F(ShellFolders, DisplayNamesByKind)
{
    // With SHGDN_INFOLDER and SHGDN_FORPARSING together, A.txt shrinks to its leaf name but the
    // home folder keeps its full path. Home and the root have labels of their own only in the
    // normal form.
    const NameCase cases[] = {
        {Home("docs/A.txt"), SHGDN_NORMAL, "A.txt"},
        {Home("docs/A.txt"), SHGDN_INFOLDER | SHGDN_FORPARSING, "A.txt"},
        {Home(), SHGDN_NORMAL, "Home"},
        {Home(), SHGDN_INFOLDER | SHGDN_FORPARSING, Home()},
        {"/", SHGDN_NORMAL, "File System"},
        {Home("Desktop"), SHGDN_NORMAL, "Desktop"},
        {Home("Desktop"), SHGDN_FORPARSING, Home("Desktop")},
        {Home("Desktop/notes.txt"), SHGDN_FORPARSING, Home("Desktop/notes.txt")},
    };
    for (const NameCase& test : cases) {
        ScopedList list(Parse(test.path));
        ASSERT_NE(list.list, nullptr) << test.path;
        EXPECT_EQ(DisplayName(m_desktop, list, test.flags), test.expected) << test.path << " " << test.flags;
    }
}

TEST_F(ShellFolders, DesktopItemsAreOneRecordAndHomeItemsStartWithHome)
{
    ScopedList desktop(Parse(Home("Desktop")));
    // An empty list is just its two-byte terminator, hence the size of 2.
    EXPECT_EQ(ILGetSize(desktop), 2u) << "the desktop is the empty list";
    ScopedList project(Parse(Home("Desktop/Projects")));
    // The record after the first is already the terminator, whose cb is 0. Projects is thus
    // reached straight from the desktop and not by way of home and Desktop.
    EXPECT_EQ(ILGetNext(project)->mkid.cb, 0) << "one record below the desktop";
    ScopedList home(Parse(Home()));
    ScopedList docs(Parse(Home("docs")));
    // TRUE asks for the immediate parent, so docs must be exactly one record longer than home.
    EXPECT_TRUE(ILIsParent(home, docs, TRUE));
    ScopedList root(Parse("/"));
    ScopedList tmp(Parse("/tmp"));
    EXPECT_TRUE(ILIsParent(root, tmp, TRUE));
}

TEST_F(ShellFolders, ParseFailsForMissingAndBadNames)
{
    EXPECT_EQ(Parse(Home("docs/missing.txt")), nullptr);
    // Starts from a junk pointer that is never followed, so that finding null afterwards proves
    // the failing call cleared it.
    LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(1);
    EXPECT_EQ(m_desktop->ParseDisplayName(nullptr, nullptr, nullptr, nullptr, &list, nullptr), E_INVALIDARG);
    EXPECT_EQ(list, nullptr);
    IShellFolder* docs = Folder(Home("docs"));
    ASSERT_NE(docs, nullptr);
    // Taken as a path from docs, this leads back to docs, which exists. The refusal is therefore
    // about ".." in the name and not about a missing item.
    std::u16string up = u"../docs";
    EXPECT_EQ(docs->ParseDisplayName(nullptr, nullptr, up.data(), nullptr, &list, nullptr), E_INVALIDARG);
    // One call may go down several levels, here split by a backslash. The resulting list is
    // relative to docs, so docs has to be the folder that names it.
    std::u16string nested = u"c\\sub";
    ASSERT_EQ(docs->ParseDisplayName(nullptr, nullptr, nested.data(), nullptr, &list, nullptr), S_OK);
    EXPECT_EQ(DisplayName(docs, list, SHGDN_FORPARSING), Home("docs/c/sub"));
    ILFree(list);
    docs->Release();
}

// Two names below docs and the sign that CompareIDs must give for them in that order.
struct OrderCase {
    const char* first;
    const char* second;
    short expected;
};

TEST_F(ShellFolders, CompareIdsPutsFoldersFirstAndIgnoresCase)
{
    IShellFolder* docs = Folder(Home("docs"));
    ASSERT_NE(docs, nullptr);
    // Folders sort before files, so "c" precedes "A.txt" whatever the letters. Among folders "D"
    // follows "c" because case is ignored, and an item below "c" sorts after "c" itself.
    const OrderCase cases[] = {
        {"c", "A.txt", -1},     {"A.txt", "c", 1},  {"A.txt", "b.txt", -1}, {"b.txt", "A.txt", 1},
        {"D", "c", 1},          {"c", "D", -1},     {"ro", "ro", 0},        {".cfg", "c", -1},
        {"c\\sub", "c", 1},     {"c", "c\\sub", -1},
    };
    for (const OrderCase& test : cases) {
        ScopedList first(ParseIn(docs, test.first));
        ScopedList second(ParseIn(docs, test.second));
        ASSERT_TRUE(first.list != nullptr && second.list != nullptr) << test.first << " " << test.second;
        const HRESULT order = docs->CompareIDs(0, first, second);
        EXPECT_TRUE(SUCCEEDED(order));
        // The order sits in the low 16 bits of a success code. A result of -1 is stored there as
        // 0xFFFF, which reads as 65535 until the cast to short gives the sign back.
        EXPECT_EQ(static_cast<short>(HRESULT_CODE(order)), test.expected) << test.first << " vs " << test.second;
    }
    // The desktop's own items come first: Home, then the root, then the desktop folder's.
    ScopedList home(Parse(Home()));
    ScopedList root(Parse("/"));
    ScopedList project(Parse(Home("Desktop/Projects")));
    EXPECT_EQ(static_cast<short>(HRESULT_CODE(m_desktop->CompareIDs(0, home, root))), -1);
    EXPECT_EQ(static_cast<short>(HRESULT_CODE(m_desktop->CompareIDs(0, project, root))), 1);
    docs->Release();
}

TEST_F(ShellFolders, BindingWalksIntoFoldersOnly)
{
    IShellFolder* docs = Folder(Home("docs"));
    ASSERT_NE(docs, nullptr);
    ScopedList c(ParseIn(docs, "c"));
    ASSERT_NE(c.list, nullptr);
    IShellFolder* inner = nullptr;
    // The list c is relative to docs, so docs must bind it; the desktop would look for it in the
    // wrong place.
    ASSERT_EQ(docs->BindToObject(c, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&inner)), S_OK);
    EXPECT_EQ(Enumerate(inner, SHCONTF_FOLDERS), Names{"sub"});
    inner->Release();
    // link is a symbolic link to c, so binding through it must show the same single subfolder.
    IShellFolder* throughLink = Folder(Home("docs/link"));
    ASSERT_NE(throughLink, nullptr);
    EXPECT_EQ(Enumerate(throughLink, SHCONTF_FOLDERS), Names{"sub"});
    throughLink->Release();
    EXPECT_EQ(Folder(Home("docs/A.txt")), nullptr);
    docs->Release();
}

TEST_F(ShellFolders, SetNameOfRenamesAndRefusesClashes)
{
    IShellFolder* docs = Folder(Home("docs"));
    ASSERT_NE(docs, nullptr);
    ScopedList item(ParseIn(docs, "A.txt"));
    ASSERT_NE(item.list, nullptr);
    // Both refusals are tried while A.txt still has its name: first a name already taken by b.txt,
    // then one holding a separator, which would be a move and not a rename.
    EXPECT_EQ(docs->SetNameOf(nullptr, item, u"b.txt", SHGDN_INFOLDER, nullptr), HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(docs->SetNameOf(nullptr, item, u"x/y", SHGDN_INFOLDER, nullptr), HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
    ScopedList renamed;
    // The new list comes back through renamed. The old list in item still says A.txt and must not
    // be used for the file from here on.
    ASSERT_EQ(docs->SetNameOf(nullptr, item, u"Z.txt", SHGDN_INFOLDER, &renamed), S_OK);
    EXPECT_EQ(DisplayName(docs, renamed, SHGDN_FORPARSING), Home("docs/Z.txt"));
    struct stat info {};
    EXPECT_NE(stat(Home("docs/A.txt").c_str(), &info), 0);
    docs->Release();
}

TEST_F(ShellFolders, LongPathsWorkInTheNamespaceButNeverOverflowAnsiBuffers)
{
    const std::string leaf = LongFolder() + "/leaf.txt";
    ASSERT_GT(leaf.size(), size_t(MAX_PATH));
    ScopedList list(Parse(leaf));
    ASSERT_NE(list.list, nullptr);
    EXPECT_EQ(DisplayName(m_desktop, list, SHGDN_FORPARSING), leaf);
    // The 40 bytes past MAX_PATH are a guard zone. The API is told no buffer size and may assume
    // MAX_PATH characters, so a '#' lost from index MAX_PATH on would mean an overrun.
    char buffer[MAX_PATH + 40];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_FALSE(SHGetPathFromIDListA(list, buffer));
    EXPECT_EQ(buffer[0], '\0') << "emptied, not cut";
    for (size_t i = MAX_PATH; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << i;
    WCHAR wide[MAX_PATH];
    EXPECT_FALSE(SHGetPathFromIDListW(list, wide));
    // A short path goes through the same two buffers, showing that the failures above came from
    // the length alone.
    ScopedList shortList(Parse(Home("docs/A.txt")));
    ASSERT_TRUE(SHGetPathFromIDListA(shortList, buffer));
    EXPECT_EQ(std::string(buffer), Home("docs/A.txt"));
    ASSERT_TRUE(SHGetPathFromIDListW(shortList, wide));
    EXPECT_EQ(Utf16ToUtf8(wide), Home("docs/A.txt"));
}

TEST_F(ShellFolders, StrRetIntoAShortBufferFailsEmpty)
{
    ScopedList list(Parse(LongFolder() + "/leaf.txt"));
    STRRET name{};
    // The desktop hands out the long name without trouble; the conversion into MAX_PATH bytes
    // below is what has to fail.
    ASSERT_EQ(m_desktop->GetDisplayNameOf(list, SHGDN_FORPARSING, &name), S_OK);
    char buffer[MAX_PATH];
    EXPECT_EQ(StrRetToBufA(&name, list, buffer, sizeof buffer), E_NOT_SUFFICIENT_BUFFER);
    EXPECT_EQ(buffer[0], '\0');
    // The conversion uses up the record even when it fails, so the caller has nothing left to free
    // and cannot try again with the same record.
    EXPECT_EQ(name.pOleStr, nullptr) << "the record's block was freed";
}

}  // namespace
}  // namespace marlevo::test
