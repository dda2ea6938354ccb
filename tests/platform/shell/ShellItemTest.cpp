/*
 * Checks shell items: the size of the pictures they give, the fallback to type icons, use from a
 * second thread, and names, attributes and parents. The helpers at the top write BMP and ICO files
 * byte by byte, so the tests know the exact source dimensions. The ShellItems fixture adds COM to
 * the ShellTree directory; its Item turns a path into an item, and ImageSize asks that item for a
 * picture and reduces it to width and height. Items are released by the test that made them.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/display/Png.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/platform/shell/ShellTree.h"

namespace marlevo::test {
namespace {

// Writes the low byte first, as the BMP and ICO formats require: 0x1234 becomes 34 12. Going
// through shifts keeps the result independent of the machine's byte order.
void Put16(std::vector<BYTE>& out, unsigned value)
{
    out.push_back(BYTE(value));
    out.push_back(BYTE(value >> 8));
}
void Put32(std::vector<BYTE>& out, unsigned value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A failed assertion here leaves only this helper; the calling test records the failure and runs
// on without the file.
void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// A BITMAPINFOHEADER for a bottom-up DIB of the given stored height.
void PutInfoHeader(std::vector<BYTE>& out, int width, int height, int bits)
{
    Put32(out, 40);
    Put32(out, unsigned(width));
    Put32(out, unsigned(height));
    Put16(out, 1);
    Put16(out, unsigned(bits));
    // The remaining six fields are zero, which means uncompressed pixels, with no resolution and
    // no palette counts given.
    for (int i = 0; i < 6; ++i) Put32(out, 0);
}

void WriteBmp(const std::string& path, int width, int height)
{
    // BMP rows are padded to a multiple of four bytes. A width of 30 needs 90 bytes, and (90 + 3)
    // & ~3 gives 92.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<BYTE> bytes{'B', 'M'};
    // The pixels start at offset 54, after the 14-byte file header and the 40-byte info header.
    Put32(bytes, unsigned(54 + stride * height));
    Put32(bytes, 0);
    Put32(bytes, 54);
    PutInfoHeader(bytes, width, height, 24);
    for (int y = 0; y < height; ++y) {
        // Every second byte of a blue, green, red triple is the strong one, giving a green
        // picture. The loop runs over the whole stride, so it writes the row padding as well.
        for (int x = 0; x < stride; ++x) bytes.push_back(x % 3 == 1 ? 0xC0 : 0x20);
    }
    WriteBytes(path, bytes);
}

void WriteIco(const std::string& path, int side)
{
    std::vector<BYTE> image;
    // An icon's header states twice the real height, because the colour rows and the mask rows are
    // stored as one image.
    PutInfoHeader(image, side, side * 2, 32);
    for (int i = 0; i < side * side; ++i) Put32(image, 0xFF2080C0u);
    // Each mask row is one bit per pixel, padded to four bytes, so this size holds for sides up to
    // 32. All bits zero leave every pixel to the colour image.
    for (int i = 0; i < side * 4; ++i) image.push_back(0);  // AND mask rows of 32 bits
    std::vector<BYTE> bytes;
    Put16(bytes, 0);
    Put16(bytes, 1);
    Put16(bytes, 1);
    bytes.push_back(BYTE(side));
    bytes.push_back(BYTE(side));
    bytes.push_back(0);
    bytes.push_back(0);
    Put16(bytes, 1);
    Put16(bytes, 32);
    Put32(bytes, unsigned(image.size()));
    // The image follows the 6-byte directory header and its single 16-byte entry, at offset 22.
    Put32(bytes, 22);
    bytes.insert(bytes.end(), image.begin(), image.end());
    WriteBytes(path, bytes);
}

using Extent = std::pair<LONG, LONG>;  // width, height

// Shell tree with COM initialised on the test's own thread for the length of each test.
class ShellItems : public ShellTree {
protected:
    void SetUp() override
    {
        ShellTree::SetUp();
        CoInitialize(nullptr);
    }
    void TearDown() override
    {
        CoUninitialize();
        ShellTree::TearDown();
    }
    IShellItem* Item(const std::string& path)
    {
        ScopedList list(Parse(path));
        IShellItem* item = nullptr;
        // A failure becomes null, so callers check the pointer before use. On success the caller
        // owns one reference.
        if (FAILED(SHCreateItemFromIDList(list, IID_IShellItem, reinterpret_cast<void**>(&item)))) return nullptr;
        return item;
    }
    // The size of the picture, or {-1, -1} with the failure.
    static Extent ImageSize(IShellItem* item, SIZE box, SIIGBF flags, HRESULT* result = nullptr)
    {
        IShellItemImageFactory* factory = nullptr;
        EXPECT_EQ(item->QueryInterface(IID_IShellItemImageFactory, reinterpret_cast<void**>(&factory)), S_OK);
        HBITMAP bitmap = nullptr;
        const HRESULT got = factory->GetImage(box, flags, &bitmap);
        factory->Release();
        if (result != nullptr) *result = got;
        if (FAILED(got)) return Extent{-1, -1};
        DIBSECTION section{};
        // GetObjectA fills a whole DIBSECTION only for a DIB section; a plain bitmap gives back
        // the smaller BITMAP size and fails here.
        EXPECT_EQ(GetObjectA(bitmap, sizeof section, &section), int(sizeof section)) << "a DIB section";
        EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
        // section is a copy, so the width and height can still be read after the bitmap is gone.
        DeleteObject(bitmap);
        return Extent{section.dsBm.bmWidth, section.dsBm.bmHeight};
    }
};


TEST_F(ShellItems, ThumbnailsKeepTheirAspectInsideTheSize)
{
    {
        testkit::PixelCanvas canvas(80, -40, 0xFF3366CCu);
        ASSERT_TRUE(display::WritePng(*gdi::BitmapSurface(canvas.bitmap()), Home("docs/wide.png"), false));
    }
    WriteBmp(Home("docs/tall.bmp"), 30, 60);
    WriteIco(Home("docs/square.ico"), 32);
    // The tighter side sets the scale. The 80 by 40 PNG in a 20 by 100 box is scaled by 20/80 to
    // 20 by 10. The 30 by 60 BMP in 64 by 64 grows by 64/60 to 32 by 64, so small pictures are
    // enlarged too.
    struct Case {
        const char* name;
        SIZE box;
        Extent expected;
    } cases[] = {
        {"wide.png", {64, 64}, {64, 32}},
        {"wide.png", {20, 100}, {20, 10}},
        {"tall.bmp", {64, 64}, {32, 64}},
        {"square.ico", {48, 24}, {24, 24}},
        {"A.txt", {48, 24}, {24, 24}},  // the type icon, square
        {"c", {16, 16}, {16, 16}},
    };
    for (const Case& test : cases) {
        IShellItem* item = Item(Home("docs/") + test.name);
        ASSERT_NE(item, nullptr) << test.name;
        EXPECT_EQ(ImageSize(item, test.box, SIIGBF_RESIZETOFIT), test.expected) << test.name;
        item->Release();
    }
}

TEST_F(ShellItems, ThumbnailOnlyFailsForOtherFilesAndIconOnlySkipsTheThumbnail)
{
    WriteBmp(Home("docs/tall.bmp"), 30, 60);
    IShellItem* text = Item(Home("docs/A.txt"));
    HRESULT result = S_OK;
    EXPECT_EQ(ImageSize(text, {32, 32}, SIIGBF_THUMBNAILONLY, &result), (Extent{-1, -1}));
    EXPECT_TRUE(FAILED(result));
    text->Release();
    IShellItem* picture = Item(Home("docs/tall.bmp"));
    // A thumbnail of this 30 by 60 picture would be 32 by 64, so the square result shows that the
    // icon was used.
    EXPECT_EQ(ImageSize(picture, {64, 64}, SIIGBF_ICONONLY), (Extent{64, 64}));
    // A box with a zero side is refused as a bad argument before any size is worked out.
    EXPECT_EQ(ImageSize(picture, {0, 64}, SIIGBF_RESIZETOFIT, &result), (Extent{-1, -1}));
    EXPECT_EQ(result, E_INVALIDARG);
    picture->Release();
    // A damaged image falls back to its type icon.
    MakeFile(Home("docs/broken.png"), "not a png");
    IShellItem* broken = Item(Home("docs/broken.png"));
    EXPECT_EQ(ImageSize(broken, {40, 40}, SIIGBF_RESIZETOFIT), (Extent{40, 40}));
    EXPECT_EQ(ImageSize(broken, {40, 40}, SIIGBF_THUMBNAILONLY, &result), (Extent{-1, -1}));
    broken->Release();
}

TEST_F(ShellItems, WorksOnAWorkerThreadThatInitialisedCom)
{
    WriteBmp(Home("docs/tall.bmp"), 30, 60);
    ScopedList list(Parse(Home("docs/tall.bmp")));
    Extent got{};
    // COM is initialised per thread, so the worker makes its own pair of calls. It shares list and
    // got by reference, which works because the test touches neither until join has returned.
    std::thread worker([&] {
        CoInitialize(nullptr);
        IShellItem* item = nullptr;
        if (SUCCEEDED(SHCreateItemFromIDList(list, IID_IShellItem, reinterpret_cast<void**>(&item)))) {
            got = ImageSize(item, {16, 16}, SIIGBF_RESIZETOFIT);
            item->Release();
        }
        CoUninitialize();
    });
    worker.join();
    // 30 by 60 shrinks by 16/60 to 8 by 16. If the item could not be made, got would still be {0,
    // 0} and fail here.
    EXPECT_EQ(got, (Extent{8, 16}));
}

TEST_F(ShellItems, NamesAttributesAndParents)
{
    IShellItem* item = Item(Home("docs/A.txt"));
    ASSERT_NE(item, nullptr);
    LPWSTR name = nullptr;
    ASSERT_EQ(item->GetDisplayName(SIGDN_FILESYSPATH, &name), S_OK);
    EXPECT_EQ(Utf16ToUtf8(name), Home("docs/A.txt"));
    // Every returned name is a new block for the caller to free, and this has to happen before the
    // pointer is used for the next one.
    CoTaskMemFree(name);
    ASSERT_EQ(item->GetDisplayName(SIGDN_NORMALDISPLAY, &name), S_OK);
    EXPECT_EQ(Utf16ToUtf8(name), "A.txt");
    CoTaskMemFree(name);
    SFGAOF attributes = 0;
    // S_FALSE says that not all the bits asked for hold: A.txt is on the file system but is no
    // folder.
    EXPECT_EQ(item->GetAttributes(SFGAO_FOLDER | SFGAO_FILESYSTEM, &attributes), S_FALSE);
    EXPECT_EQ(attributes, SFGAOF(SFGAO_FILESYSTEM));
    IShellItem* parent = nullptr;
    ASSERT_EQ(item->GetParent(&parent), S_OK);
    ASSERT_EQ(parent->GetDisplayName(SIGDN_FILESYSPATH, &name), S_OK);
    EXPECT_EQ(Utf16ToUtf8(name), Home("docs"));
    CoTaskMemFree(name);
    IShellFolder* folder = nullptr;
    ASSERT_EQ(parent->BindToHandler(nullptr, BHID_SFObject, IID_IShellFolder, reinterpret_cast<void**>(&folder)), S_OK);
    EXPECT_EQ(Enumerate(folder, SHCONTF_NONFOLDERS), (std::vector<std::string>{"A.txt", "b.txt"}));
    folder->Release();
    // Starts at a value that means neither equal nor a plain sign, so the 0 must have been written
    // by Compare.
    int order = 9;
    EXPECT_EQ(item->Compare(item, SICHINT_CANONICAL, &order), S_OK);
    EXPECT_EQ(order, 0);
    parent->Release();
    item->Release();

    // The lengths add up, a 4-byte record and then the two-byte terminator, so the refusal has to
    // come from the record itself and not from a broken chain.
    const BYTE malformed[] = {4, 0, 0x4D, 3, 0, 0};
    IShellItem* bad = nullptr;
    EXPECT_EQ(SHCreateItemFromIDList(reinterpret_cast<LPCITEMIDLIST>(malformed), IID_IShellItem,
                                     reinterpret_cast<void**>(&bad)),
              E_INVALIDARG);
    EXPECT_EQ(bad, nullptr);
}

}  // namespace
}  // namespace marlevo::test
