/*
 * Checks what SHGetFileInfoA reports about files and folders: names, type texts, attributes,
 * system image list indices and icons. Text fields are compared for real paths, for item lists and
 * for files that need not exist. Pictures are checked by drawing them onto a white canvas and
 * looking at pixels, and the whole icon set also against a golden image. The last test covers
 * results too long for their field and malformed arguments, which must return 0.
 */
#include <sys/stat.h>

#include <cstring>
#include <string>

#include <shellapi.h>

#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/platform/shell/ShellTree.h"

namespace marlevo::test {
namespace {

using FileInfo = ShellTree;

// The attributes in set must all be present; others the item may have are not checked.
struct InfoCase {
    std::string path;
    std::string displayName;
    std::string typeName;
    SFGAOF set;
};

TEST_F(FileInfo, NamesTypesAndAttributesPerItem)
{
    MakeFile(Home("docs/shot.PNG"));
    MakeFile(Home("docs/data.xyz"));
    MakeFile(Home("docs/run"));
    // The name has no extension, so the execute permission is what makes this an "Application".
    chmod(Home("docs/run").c_str(), 0755);
    // An unknown extension becomes the type text in capitals, so data.xyz is an "XYZ File". The
    // leading dot of .profile starts no extension, which leaves plain "File". The link to a folder
    // is typed as a folder and also carries the link attribute.
    const InfoCase cases[] = {
        {Home("docs/A.txt"), "A.txt", "Text Document", SFGAO_FILESYSTEM | SFGAO_STREAM},
        {Home("docs/shot.PNG"), "shot.PNG", "PNG File", SFGAO_STREAM},
        {Home("docs/data.xyz"), "data.xyz", "XYZ File", SFGAO_STREAM},
        {Home("docs/run"), "run", "Application", SFGAO_STREAM},
        {Home("docs/c"), "c", "File folder", SFGAO_FOLDER | SFGAO_HASSUBFOLDER},
        {Home("docs/link"), "link", "File folder", SFGAO_FOLDER | SFGAO_LINK},
        {Home("docs/.profile"), ".profile", "File", SFGAO_HIDDEN},
        {Home(), "Home", "System Folder", SFGAO_FOLDER},
        {"/", "File System", "System Folder", SFGAO_FOLDER},
    };
    for (const InfoCase& test : cases) {
        SHFILEINFOA info{};
        ASSERT_NE(SHGetFileInfoA(test.path.c_str(), 0, &info, sizeof info,
                                 SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_ATTRIBUTES),
                  0u)
            << test.path;
        EXPECT_STREQ(info.szDisplayName, test.displayName.c_str());
        EXPECT_STREQ(info.szTypeName, test.typeName.c_str()) << test.path;
        // Masking first ignores extra attributes, so a case names only the bits it cares about.
        EXPECT_EQ(info.dwAttributes & test.set, test.set) << test.path;
        EXPECT_EQ(info.hIcon, nullptr) << "no icon unless asked";

        // The same through the item's list.
        ScopedList list(Parse(test.path));
        SHFILEINFOA byList{};
        // With SHGFI_PIDL the path argument is really a pointer to an item list, hence the cast.
        ASSERT_NE(SHGetFileInfoA(reinterpret_cast<LPCSTR>(list.list), 0, &byList, sizeof byList,
                                 SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_TYPENAME),
                  0u);
        EXPECT_STREQ(byList.szTypeName, test.typeName.c_str());
    }
    ScopedList desktop;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop), S_OK);
    SHFILEINFOA info{};
    ASSERT_NE(SHGetFileInfoA(reinterpret_cast<LPCSTR>(desktop.list), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME), 0u);
    EXPECT_STREQ(info.szDisplayName, "Desktop");
}

TEST_F(FileInfo, AttributesSpecifiedAndFileAttributesOnly)
{
    SHFILEINFOA info{};
    // With SHGFI_ATTR_SPECIFIED this field is input as well: it names the attributes to ask for.
    // The exact comparison below shows that no others come back.
    info.dwAttributes = SFGAO_FOLDER | SFGAO_READONLY;
    ASSERT_NE(SHGetFileInfoA(Home("docs/ro").c_str(), 0, &info, sizeof info, SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED), 0u);
    EXPECT_EQ(info.dwAttributes, SFGAO_FOLDER | SFGAO_READONLY);

    // Nothing is looked up: the file need not exist.
    ASSERT_NE(SHGetFileInfoA("C:\\nowhere\\report.txt", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                             SHGFI_USEFILEATTRIBUTES | SHGFI_TYPENAME | SHGFI_DISPLAYNAME),
              0u);
    EXPECT_STREQ(info.szTypeName, "Text Document");
    EXPECT_STREQ(info.szDisplayName, "report.txt");
    // The directory attribute alone decides the type here; the name "x" says nothing.
    ASSERT_NE(SHGetFileInfoA("x", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info, SHGFI_USEFILEATTRIBUTES | SHGFI_TYPENAME), 0u);
    EXPECT_STREQ(info.szTypeName, "File folder");
    // Without SHGFI_USEFILEATTRIBUTES the file is really looked up, so a missing one fails.
    EXPECT_EQ(SHGetFileInfoA(Home("docs/missing").c_str(), 0, &info, sizeof info, SHGFI_TYPENAME), 0u);
}

TEST_F(FileInfo, SystemImageListsAreSharedWithStableIndices)
{
    SHFILEINFOA info{};
    // With SHGFI_SYSICONINDEX the return value is the image list itself, and the index arrives in
    // iIcon.
    const auto large = reinterpret_cast<HIMAGELIST>(SHGetFileInfoA(Home("docs").c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX));
    ASSERT_NE(large, nullptr);
    // Saved now because every later call overwrites info.
    const int folderIndex = info.iIcon;
    const auto small = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA(Home("docs/c").c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, large);
    // The index came from the small list and the saved one from the large, so one index serves
    // both sizes.
    EXPECT_EQ(info.iIcon, folderIndex) << "every folder has one index";
    // Only the returned list matters, so no record is passed.
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SHGetFileInfoA(Home("docs/A.txt").c_str(), 0, nullptr, 0, SHGFI_SYSICONINDEX)), large)
        << "the same list each time";
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(large, &cx, &cy));
    EXPECT_EQ(cx, 32);
    ASSERT_TRUE(ImageList_GetIconSize(small, &cx, &cy));
    EXPECT_EQ(cx, 16);

    SHGetFileInfoA(Home("docs/c").c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_OPENICON);
    EXPECT_NE(info.iIcon, folderIndex) << "an open folder has its own picture";
    SHGetFileInfoA(Home("docs/A.txt").c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX);
    const int textIndex = info.iIcon;
    SHGetFileInfoA(Home("docs/b.txt").c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX);
    // Two text files share one index, so the picture depends on the type and not on the single
    // file.
    EXPECT_EQ(info.iIcon, textIndex);
    EXPECT_NE(textIndex, folderIndex);
}

TEST_F(FileInfo, IconsComeInBothSizesWithTheLinkOverlayOnLinksOnly)
{
    // Measures an icon by its color bitmap. GetIconInfo hands out new bitmaps that the caller must
    // delete, so both go before returning.
    auto iconSize = [](HICON icon) {
        ICONINFO parts{};
        EXPECT_TRUE(GetIconInfo(icon, &parts));
        BITMAP bitmap{};
        GetObjectA(parts.hbmColor, sizeof bitmap, &bitmap);
        DeleteObject(parts.hbmColor);
        DeleteObject(parts.hbmMask);
        return bitmap.bmWidth;
    };
    // Each icon gets a fresh white canvas of the same size, so two results differ only where the
    // icons do.
    auto draw = [](HICON icon) {
        auto canvas = std::make_unique<testkit::PixelCanvas>(32, -32, 0xFFFFFFFFu);
        DrawIconEx(canvas->dc(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
        return canvas;
    };
    SHFILEINFOA plain{};
    SHFILEINFOA linked{};
    ASSERT_NE(SHGetFileInfoA(Home("docs/link").c_str(), 0, &plain, sizeof plain, SHGFI_ICON), 0u);
    ASSERT_NE(SHGetFileInfoA(Home("docs/link").c_str(), 0, &linked, sizeof linked, SHGFI_ICON | SHGFI_LINKOVERLAY), 0u);
    EXPECT_EQ(iconSize(plain.hIcon), 32);
    const auto withoutArrow = draw(plain.hIcon);
    const auto withArrow = draw(linked.hIcon);
    int differing = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (withoutArrow->rgb(x, y) != withArrow->rgb(x, y)) {
                ++differing;
                // Only the lower left quarter may change: a difference at (5, 20) passes, one at
                // (20, 20) fails.
                EXPECT_TRUE(x < 16 && y >= 16) << "the arrow sits in the lower left: " << x << "," << y;
            }
        }
    }
    // Without this the loop would also pass if no arrow were drawn at all.
    EXPECT_GT(differing, 20);
    // Icons returned through SHGFI_ICON belong to the caller.
    DestroyIcon(plain.hIcon);
    DestroyIcon(linked.hIcon);

    SHFILEINFOA file{};
    ASSERT_NE(SHGetFileInfoA(Home("docs/c").c_str(), 0, &file, sizeof file, SHGFI_ICON | SHGFI_LINKOVERLAY | SHGFI_SMALLICON), 0u);
    EXPECT_EQ(iconSize(file.hIcon), 16);
    DestroyIcon(file.hIcon);
}

// Both sizes on white: the small row shows that a page keeps its outline at
// 16 pixels, where a scaled inner fill once covered it and left a sliver.
TEST_F(FileInfo, TheIconSetAsDrawn)
{
    HIMAGELIST large = reinterpret_cast<HIMAGELIST>(SHGetFileInfoA("/", 0, nullptr, 0, SHGFI_SYSICONINDEX));
    HIMAGELIST small = reinterpret_cast<HIMAGELIST>(SHGetFileInfoA("/", 0, nullptr, 0, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small, nullptr);
    const int count = ImageList_GetImageCount(large);
    // The sheet's width follows from this count, 15 * 36 = 540 pixels, so adding an icon changes
    // both this number and the golden image.
    ASSERT_EQ(count, 15);
    testkit::PixelCanvas canvas(count * 36, -56, 0xFFFFFFFFu);
    for (int i = 0; i < count; ++i) {
        // Each icon gets a column 36 pixels wide, the large size on top and the small one below.
        // Icon 1 is drawn at x = 38 and x = 46, and the small row covers y = 38 to 53.
        ImageList_Draw(large, i, canvas.dc(), i * 36 + 2, 2, ILD_TRANSPARENT);
        ImageList_Draw(small, i, canvas.dc(), i * 36 + 10, 38, ILD_TRANSPARENT);
    }
    // The small page's outline: its left and bottom edges drawn all along.
    constexpr uint32_t kOutline = 0x404040;
    // Looks only at icon 0, whose small picture spans x = 10 to 25. Its left edge is column 3 and
    // its bottom edge row 14 of the picture; at least 12 and 9 outline pixels are required there.
    int leftEdge = 0, bottomEdge = 0;
    for (int y = 38; y < 54; ++y) leftEdge += canvas.rgb(10 + 3, y) == kOutline;
    for (int x = 10; x < 26; ++x) bottomEdge += canvas.rgb(x, 38 + 14) == kOutline;
    EXPECT_GE(leftEdge, 12);
    EXPECT_GE(bottomEdge, 9);
    const auto surface = gdi::BitmapSurface(canvas.bitmap());
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(testkit::MatchesGolden(*surface, std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/shell/golden/shell_icons.png",
                                       0, "shell_icons"));
}

TEST_F(FileInfo, FieldsThatDoNotFitFailInsteadOfBeingCut)
{
    // The type text would be 80 capitals plus " File", 85 characters for a field of 80. The name
    // has 150 + 1 + 80 = 231 characters and fits its field of 260.
    const std::string longName = Home("docs/") + std::string(150, 'n') + "." + std::string(80, 'x');
    MakeFile(longName);
    SHFILEINFOA info{};
    EXPECT_EQ(SHGetFileInfoA(longName.c_str(), 0, &info, sizeof info, SHGFI_TYPENAME), 0u) << "a type name over 80";
    EXPECT_NE(SHGetFileInfoA(longName.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME), 0u);
    // The full path is long, but only its last part goes into the display name.
    const std::string leaf = LongFolder() + "/leaf.txt";
    ASSERT_NE(SHGetFileInfoA(leaf.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME), 0u) << "the name alone fits";
    EXPECT_STREQ(info.szDisplayName, "leaf.txt");
    EXPECT_EQ(SHGetFileInfoA(nullptr, 0, &info, sizeof info, SHGFI_DISPLAYNAME), 0u);
    EXPECT_EQ(SHGetFileInfoA(leaf.c_str(), 0, &info, sizeof info - 1, SHGFI_DISPLAYNAME), 0u) << "a short record";
    EXPECT_EQ(SHGetFileInfoA(leaf.c_str(), 0, nullptr, 0, SHGFI_DISPLAYNAME), 0u);
    // One three-byte item followed by a proper end mark: the sizes add up, but the single data
    // byte makes no usable item.
    const BYTE malformed[] = {3, 0, 0, 0, 0};
    EXPECT_EQ(SHGetFileInfoA(reinterpret_cast<LPCSTR>(malformed), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME), 0u);
}

}  // namespace
}  // namespace marlevo::test
