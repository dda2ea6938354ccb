/*
 * Checks how images get into and out of a CKTToolBarImages list: appended bitmaps, resources, PNG
 * and bitmap files, and read-only shared copies, along with the functions that map colours and
 * premultiply alpha. Cells builds strips in which each image has one flat colour, so a single
 * pixel tells which image it came from. Files are also read and written as raw bytes, which lets a
 * test check a header, prove that a failed save changed nothing, or damage a file on purpose.
 * Several tests compare the image well's handle or the count before and after a refused call.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testkit/PixelCanvas.h"
#include "tests/SmallDisk.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "tests/toolkit/toolbars/ImageFixtures.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace kt_tool_bar_images_files_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

using toolbartest::Dib;
using toolbartest::PixelAt;

namespace {

// Two 16 x 16 bitmaps of 4 bits in the toolkit's resources.
constexpr UINT IDB_KT_PICK_COLOR = 17046;
constexpr UINT IDB_KT_SEARCH = 17136;

// A 32-bit DIB of n cells of the size, cell i filled with the straight
// colour and alpha of pixels[i].
HBITMAP Cells(CSize cell, const std::vector<std::pair<COLORREF, BYTE>>& pixels)
{
    // The caller owns the bitmap. An empty pixel list would ask for a width of zero, so pass at
    // least one entry.
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(cell.cx * int(pixels.size()), cell.cy), nullptr);
    CKTBitmapBits bits;
    bits.AttachBitmap(bitmap);
    for (int y = 0; y < bits.Height(); ++y)
        for (int x = 0; x < bits.Width(); ++x) {
            // Integer division finds the cell: with cells 16 wide, column 33 belongs to cell 33 /
            // 16 = 2.
            const auto& [color, alpha] = pixels[size_t(x / cell.cx)];
            BYTE* pixel = bits.Row(y) + x * 4;
            // A 32-bit DIB stores blue first and alpha last. The colour is stored unmultiplied, so
            // a test that needs premultiplied pixels calls PremultiplyBitmapAlpha afterwards.
            pixel[0] = GetBValue(color);
            pixel[1] = GetGValue(color);
            pixel[2] = GetRValue(color);
            pixel[3] = alpha;
        }
    return bitmap;
}

// Arguments come in memory order, blue first, which is the reverse of RGB. The result reads as
// 0xAARRGGBB, the form PixelAt returns. The casts to DWORD come before the shifts, so an alpha of
// 128 or more does not shift into the sign bit of an int.
DWORD Bgra(BYTE blue, BYTE green, BYTE red, BYTE alpha)
{
    return DWORD(blue) | DWORD(green) << 8 | DWORD(red) << 16 | DWORD(alpha) << 24;
}

// A file that cannot be opened gives an empty vector, which one test uses to show that nothing was
// written.
std::vector<unsigned char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating keeps the tail of an older, longer file from surviving behind the new bytes.
void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Reserves a name in the test's temporary folder without creating the file. The destructor removes
// the file even when an ASSERT leaves the test early, and removing a file that was never written
// does no harm.
struct TempFile {
    explicit TempFile(const char* name) : path(::testing::TempDir() + name) {}
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
};

}  // namespace

TEST(KTToolBarImagesFiles, AppendingAWideBitmapCountsItsImages)
{
    CKTToolBarImages list;
    // The strip below is cut for this default size, so the test stops here if the default differs.
    ASSERT_EQ(list.GetImageSize(), CSize(16, 15));
    HBITMAP strip = Cells(CSize(16, 15), {{RGB(1, 2, 3), 255}, {RGB(4, 5, 6), 255}, {RGB(7, 8, 9), 255}});
    // AddImage returns the index of the last image it added: 48 / 16 = 3 images, so 2.
    EXPECT_EQ(list.AddImage(strip), 2);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_TRUE(list.IsModified());
    DeleteObject(strip);
}

TEST(KTToolBarImagesFiles, AppendingAResourceTwiceAddsItOnce)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(16, 16));
    // TRUE appends to what the list holds, while FALSE, used further down, replaces it.
    ASSERT_TRUE(list.LoadById(IDB_KT_PICK_COLOR, KTGetResourceModule(), TRUE));
    ASSERT_EQ(list.GetCount(), 1);
    ASSERT_TRUE(list.LoadById(IDB_KT_SEARCH, KTGetResourceModule(), TRUE));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(list.LoadById(IDB_KT_PICK_COLOR, KTGetResourceModule(), TRUE)) << "already loaded";
    EXPECT_EQ(list.GetCount(), 2) << "adds nothing";
    EXPECT_FALSE(list.IsModified()) << "resources are no edits";
    // The last argument names the kind of resource to look for. Both refused kinds are tried in
    // replacing mode, where a list emptied too early would show as a count of 0.
    EXPECT_FALSE(list.LoadById(IDB_KT_PICK_COLOR, KTGetResourceModule(), FALSE, "svg")) << "no SVG sources";
    EXPECT_FALSE(list.LoadById(IDB_KT_PICK_COLOR, KTGetResourceModule(), FALSE, "png")) << "no PNG of that id";
    EXPECT_EQ(list.GetCount(), 2) << "failed loads change nothing";
    EXPECT_TRUE(list.LoadById(IDB_KT_PICK_COLOR, KTGetResourceModule(), FALSE, "Bitmap"));
    EXPECT_EQ(list.GetCount(), 1) << "replacing";
}

TEST(KTToolBarImagesFiles, ColourMappingTurnsStandardColoursIntoSystemColours)
{
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    ASSERT_NE(data.clrBtnShadow, RGB(128, 128, 128)) << "the fixture needs a shadow colour unlike the standard one";
    EXPECT_EQ(MapStandardToSysColor(RGB(192, 192, 192)), data.clrBtnFace);
    EXPECT_EQ(MapStandardToSysColor(RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(MapSysColorToStandard(data.clrBtnShadow), RGB(128, 128, 128));
    // With TRUE the result has red and blue swapped, which is the order of a pixel read as a
    // number from a DIB.
    const COLORREF swappedFace = RGB(GetBValue(data.clrBtnFace), GetGValue(data.clrBtnFace), GetRValue(data.clrBtnFace));
    EXPECT_EQ(MapStandardToSysColor(RGB(192, 192, 192), TRUE), swappedFace);

    HBITMAP bitmap = CKTDrawManager::CreateDibSection24(CSize(3, 1), nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    SetPixel(dc, 0, 0, RGB(192, 192, 192));
    SetPixel(dc, 1, 0, RGB(128, 128, 128));
    SetPixel(dc, 2, 0, RGB(10, 20, 30));
    // A bitmap can be selected into just one device context at a time, so it is released before
    // the mapping gets it and selected again afterwards to read the result.
    SelectObject(dc, previous);
    // The extra pair wins over the standard table: grey 192 turns red here and not into the button
    // face. Grey 128 still follows the table, and the third pixel matches nothing and stays.
    ASSERT_TRUE(MapBitmapToSysColors(bitmap, FALSE, RGB(192, 192, 192), RGB(255, 0, 0)));
    previous = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), data.clrBtnShadow);
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(10, 20, 30));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    HBITMAP none = nullptr;
    EXPECT_FALSE(MapBitmapToSysColors(none, FALSE, CKTToolBarImages::kNoColor, 0));
}

TEST(KTToolBarImagesFiles, PremultiplyingRoundsAndChecks)
{
    // Colours within their alpha: a premultiplied bitmap the check leaves alone.
    HBITMAP within = Cells(CSize(1, 1), {{RGB(100, 50, 0), 128}});
    // TRUE asks for the check. Both 100 and 50 are at most the alpha of 128, so the pixel could
    // already be premultiplied and is left alone. FALSE multiplies without looking.
    ASSERT_TRUE(PremultiplyBitmapAlpha(within, TRUE));
    EXPECT_EQ(PixelAt(within, 0, 0), Bgra(0, 50, 100, 128));
    ASSERT_TRUE(PremultiplyBitmapAlpha(within, FALSE));
    EXPECT_EQ(PixelAt(within, 0, 0), Bgra(0, 25, 50, 128)) << "100*128/255 = 50.2, 50*128/255 = 25.1";
    ASSERT_TRUE(UnpremultiplyBitmapAlpha(within));
    EXPECT_EQ(PixelAt(within, 0, 0), Bgra(0, 50, 100, 128)) << "50*255/128 = 99.6, 25*255/128 = 49.8";
    DeleteObject(within);

    HBITMAP opaque = Cells(CSize(2, 1), {{RGB(200, 10, 99), 255}});
    // At alpha 255 no colour can exceed its alpha, and multiplying by 255 / 255 changes nothing,
    // so the result is the same either way.
    ASSERT_TRUE(PremultiplyBitmapAlpha(opaque, TRUE));
    EXPECT_EQ(PixelAt(opaque, 1, 0), Bgra(99, 10, 200, 255));
    DeleteObject(opaque);

    HBITMAP over = Cells(CSize(1, 1), {{RGB(255, 255, 255), 51}});
    // 255 is more than the alpha of 51, which a premultiplied pixel cannot have, so the check lets
    // the multiplication go ahead: 255 * 51 / 255 = 51.
    ASSERT_TRUE(PremultiplyBitmapAlpha(over, TRUE)) << "a colour above its alpha: not premultiplied yet";
    EXPECT_EQ(PixelAt(over, 0, 0), Bgra(51, 51, 51, 51));
    DeleteObject(over);
}

TEST(KTToolBarImagesFiles, BitmapFilesCarryTheirHeader)
{
    HBITMAP bitmap = Cells(CSize(2, 3), {{RGB(1, 2, 3), 255}});
    HGLOBAL dib = BitmapToPackedDib(bitmap, 0);
    ASSERT_NE(dib, nullptr);
    // A compression other than 0 is not accepted for this bitmap, and no memory block comes back
    // to free.
    EXPECT_EQ(BitmapToPackedDib(bitmap, BI_BITFIELDS), nullptr);
    TempFile file("store_header.bmp");
    ASSERT_TRUE(WriteDibFile(file.path.c_str(), dib));
    const std::vector<unsigned char> bytes = ReadAll(file.path);
    ASSERT_GE(bytes.size(), 14u);
    // The file starts with the letters BM; read as a little-endian number, B (0x42) is the low
    // byte.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0x4D42);
    const unsigned fileSize = bytes[2] | bytes[3] << 8 | bytes[4] << 16 | unsigned(bytes[5]) << 24;
    // The file is the packed DIB with a header of 14 bytes in front of it.
    EXPECT_EQ(fileSize, GlobalSize(dib) + 14);
    EXPECT_EQ(bytes.size(), fileSize);
    // The pixel offset starts at byte 10. Its two low bytes are enough here, as 14 + 40 = 54.
    const unsigned offset = bytes[10] | bytes[11] << 8;
    EXPECT_EQ(offset, 14u + 40u) << "32 bits: no colour table";
    GlobalFree(dib);
    DeleteObject(bitmap);
}

TEST(KTToolBarImagesFiles, SavedFilesLoadBackWithTheirAlpha)
{
    for (const char* name : {"store_trip.png", "store_trip.bmp"}) {
        SCOPED_TRACE(name);
        TempFile file(name);
        CKTToolBarImages list;
        list.SetImageSize(CSize(2, 2));
        HBITMAP strip = Cells(CSize(2, 2), {{RGB(200, 100, 50), 128}, {RGB(0, 255, 0), 0}});
        // Red 200 is above its alpha of 128, so it becomes 200 * 128 / 255 = 100. PNG is defined
        // with unmultiplied colours, and rounding still brings 100 back: 100 * 255 / 128 = 199,
        // then 199 * 128 / 255 = 100. That makes the exact comparison below possible.
        PremultiplyBitmapAlpha(strip);
        list.AddImage(strip);
        ASSERT_TRUE(list.SaveToFile(file.path.c_str()));
        EXPECT_FALSE(list.IsModified());
        CKTToolBarImages loaded;
        loaded.SetImageSize(CSize(2, 2));
        ASSERT_TRUE(loaded.LoadFromFile(file.path.c_str()));
        EXPECT_EQ(loaded.GetCount(), 2);
        EXPECT_EQ(PixelAt(loaded.GetImageWell(), 0, 0), PixelAt(strip, 0, 0));
        // Column 3 belongs to the second cell, the one with alpha 0.
        EXPECT_EQ(PixelAt(loaded.GetImageWell(), 3, 1) >> 24, 0u) << "transparent stays transparent";
        EXPECT_EQ(loaded.GetFileName(), CString(file.path.c_str()));
        // Without a name the list uses the file name it remembers from loading.
        EXPECT_TRUE(loaded.SaveToFile()) << "unmodified, to its own file: nothing to write";
        DeleteObject(strip);
    }
}

// An image list saved again onto a full disk fails and leaves the file it
// saved before byte for byte, as PNG and as bitmap file.
TEST(KTToolBarImagesFiles, ASaveOnAFullDiskKeepsThePreviousFile)
{
    const marlevo::testfiles::CSmallDisk disk(::testing::TempDir() + "images-disk", 128 * 1024);
    // Where the small disk cannot be mounted, the test is skipped and not failed.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.WhyNot();
    // Holds the bytes of each first save in the order of names, so the same index pairs them
    // later.
    std::vector<std::string> befores;
    const char* names[] = {"kept.png", "kept.bmp"};
    CKTToolBarImages list;
    list.SetImageSize(CSize(2, 2));
    HBITMAP strip = Cells(CSize(2, 2), {{RGB(200, 100, 50), 255}, {RGB(0, 255, 0), 255}});
    list.AddImage(strip);
    for (const char* name : names) {
        const std::string path = disk.Folder() + "/" + name;
        ASSERT_TRUE(list.SaveToFile(path.c_str()));
        std::ifstream in(path, std::ios::binary);
        befores.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    disk.Fill();
    // The list grows from 2 images to 18, so its pixels take 18 * 2 * 2 * 4 = 288 bytes where 32
    // were enough. The additions also mark it modified, so there is something to save.
    for (int i = 0; i < 8; ++i)
        list.AddImage(strip);  // larger now than what is left of any page
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        const std::string path = disk.Folder() + "/" + names[i];
        EXPECT_FALSE(list.SaveToFile(path.c_str()));
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), befores[i]);
    }
    DeleteObject(strip);
}

TEST(KTToolBarImagesFiles, SavingKeepsTheFormatItsNameSays)
{
    CKTToolBarImages list;
    list.SetImageSize(CSize(2, 2));
    HBITMAP strip = Cells(CSize(2, 2), {{RGB(1, 2, 3), 255}});
    list.AddImage(strip);
    DeleteObject(strip);
    TempFile png("store_kind.png"), svg("store_kind.svg");
    ASSERT_TRUE(list.SaveToFile(png.path.c_str()));
    const std::vector<unsigned char> bytes = ReadAll(png.path);
    ASSERT_GE(bytes.size(), 8u);
    // A PNG file begins with byte 0x89 followed by the letters PNG, so the letters start at index
    // 1.
    EXPECT_EQ(bytes[1], 'P') << "PNG signature";
    EXPECT_EQ(bytes[2], 'N');
    EXPECT_FALSE(list.SaveToFile(svg.path.c_str())) << "no SVG sources";
    EXPECT_TRUE(ReadAll(svg.path).empty()) << "nothing written";
    CKTToolBarImages empty;
    EXPECT_FALSE(empty.SaveToFile(png.path.c_str()));
}

TEST(KTToolBarImagesFiles, BareNamesAreFilesBesideTheExecutable)
{
    char module[MAX_PATH] = {};
    GetModuleFileName(nullptr, module, MAX_PATH);
    std::string folder(module);
    // Adding 1 keeps the trailing separator, so the name can be appended directly.
    folder = folder.substr(0, folder.find_last_of("\\/") + 1);
    const std::string name = "store_beside_exe.bmp";
    CKTToolBarImages list;
    list.SetImageSize(CSize(2, 2));
    HBITMAP strip = Cells(CSize(2, 2), {{RGB(9, 8, 7), 255}});
    list.AddImage(strip);
    DeleteObject(strip);
    ASSERT_TRUE(list.SaveToFile((folder + name).c_str()));
    CKTToolBarImages loaded;
    loaded.SetImageSize(CSize(2, 2));
    // A name without a folder is looked up beside the executable, and the list then remembers the
    // full path.
    EXPECT_TRUE(loaded.LoadFromFile(name.c_str()));
    EXPECT_EQ(loaded.GetFileName(), CString((folder + name).c_str()));
    EXPECT_FALSE(loaded.LoadFromFile(("sub/" + name).c_str())) << "a folder is taken as given";
    // TempFile covers just the temporary folder, so this file is removed by hand.
    DeleteFile((folder + name).c_str());
}

TEST(KTToolBarImagesFiles, DamagedFilesAreRefusedAndChangeNothing)
{
    TempFile good("store_good.bmp");
    {
        CKTToolBarImages writer;
        writer.SetImageSize(CSize(4, 4));
        HBITMAP strip = Cells(CSize(4, 4), {{RGB(1, 2, 3), 255}, {RGB(4, 5, 6), 255}});
        writer.AddImage(strip);
        DeleteObject(strip);
        ASSERT_TRUE(writer.SaveToFile(good.path.c_str()));
    }
    TempFile goodPng("store_good.png");
    {
        CKTToolBarImages writer;
        // The cell size is not set here, because this writer just converts the whole strip to PNG
        // and its count does not matter.
        writer.LoadFromFile(good.path.c_str());
        ASSERT_TRUE(writer.SaveToFile(goodPng.path.c_str()));
    }
    const std::vector<unsigned char> bmp = ReadAll(good.path), png = ReadAll(goodPng.path);
    auto lyingSize = bmp;
    // The width is at bytes 18 to 21 and the height at 22 to 25, low byte first. These two bytes
    // make the height 0x7FFF = 32767 where 4 rows are present.
    lyingSize[22] = 0xFF;  // height far beyond the pixels present
    lyingSize[23] = 0x7F;
    auto zeroSized = bmp;
    zeroSized[18] = zeroSized[19] = zeroSized[20] = zeroSized[21] = 0;
    // The first case stops at byte 40, inside the 54 bytes of headers. The second has whole
    // headers but lacks the last 20 of its 8 * 4 * 4 = 128 pixel bytes.
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"truncated.bmp", {bmp.begin(), bmp.begin() + 40}},
        {"truncated_pixels.bmp", {bmp.begin(), bmp.end() - 20}},
        {"lying.bmp", lyingSize},
        {"zero.bmp", zeroSized},
        {"truncated.png", {png.begin(), png.begin() + long(png.size() / 2)}},
        {"empty.png", {}},
    };
    CKTToolBarImages list;
    list.SetImageSize(CSize(4, 4));
    ASSERT_TRUE(list.LoadFromFile(good.path.c_str()));
    // The good file is loaded first so that a refused load has something to lose.
    const HBITMAP before = list.GetImageWell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(c.name);
        WriteAll(file.path, c.bytes);
        EXPECT_FALSE(list.LoadFromFile(file.path.c_str()));
        EXPECT_EQ(list.GetImageWell(), before);
        EXPECT_EQ(list.GetCount(), 2);
    }
    PixelCanvas canvas(8, 8);
    // The two images have indexes 0 and 1.
    EXPECT_FALSE(list.DrawInRect(canvas.dc(), CRect(0, 0, 4, 4), 2, 0, 0)) << "index past the count";
}

TEST(KTToolBarImagesFiles, ASharedCopyIsAReadOnlyView)
{
    CKTToolBarImages source;
    source.SetImageSize(CSize(2, 2));
    HBITMAP strip = Cells(CSize(2, 2), {{RGB(1, 2, 3), 255}, {RGB(4, 5, 6), 255}});
    source.AddImage(strip);
    {
        // The view uses the source's own bitmap handle, so it must not outlive the source; the
        // inner block ends it first.
        CKTToolBarImages shared;
        source.MakeSharedCopy(shared);
        EXPECT_TRUE(shared.IsShared());
        EXPECT_TRUE(shared.IsReadOnly());
        EXPECT_EQ(shared.GetImageWell(), source.GetImageWell());
        EXPECT_EQ(shared.GetCount(), 2);
        EXPECT_FALSE(shared.LoadById(IDB_KT_PICK_COLOR, KTGetResourceModule()));
        // A refused AddImage returns -1, which cannot be mistaken for an index.
        EXPECT_EQ(shared.AddImage(strip), -1);
        shared.Clear();
        EXPECT_EQ(shared.GetCount(), 2) << "clearing refused";
        EXPECT_FALSE(shared.SaveToFile((::testing::TempDir() + "store_shared.bmp").c_str()));
        CKTToolBarImages other;
        // The read-only rule also holds when the view is the target of another list's copy.
        EXPECT_FALSE(other.CopyTo(shared));
    }
    // Column 2 is the first column of the second image, so it must hold that image's colour.
    EXPECT_EQ(PixelAt(source.GetImageWell(), 2, 0), Bgra(6, 5, 4, 255)) << "the source's strip outlives the view";
    DeleteObject(strip);
}

}  // namespace kt_tool_bar_images_files_test
