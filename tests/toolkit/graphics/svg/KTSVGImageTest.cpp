// SVG images and image lists: loading from memory, files and resources,
// messages, bitmap and icon exports through the GDI back end, and the SVG
// file export with its grid.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <cstring>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/SmallDisk.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTImage.h"
#include "../BackEndScope.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "toolkit/graphics/svg/KTSVGImageList.h"

// Drives SVG images and image lists from markup to result: markup comes from a string, a file or a
// resource, is loaded, and is then exported as a bitmap, an icon or a new SVG file. Bitmaps are
// judged by single pixels read back from their DIB memory, written files by searching their text
// or loading them again, and refusals by the image's messages or parse error. The fixture holds
// the GDI back end for the life of a test and resets the static keep-source flag afterwards. That
// flag has to be on before a load if the drawings are to be written out as SVG later. Bitmaps,
// icons and scratch files belong to the test that made them and are released there.
HINSTANCE MarlevoResources_testgraphics();

namespace {

constexpr char kRedSquare[] = "<svg width='16' height='16'><rect width='16' height='16' fill='#FF0000'/></svg>";

// The pixel at (x, y) from the top of a 32-bit DIB section, as 0xAARRGGBB.
DWORD PixelOf(HBITMAP bitmap, int x, int y)
{
    // GetObject returns the size of a DIBSECTION only for DIB sections; a plain bitmap gives the
    // smaller BITMAP. A failed lookup returns 0, which reads the same as a clear pixel, so a check
    // for alpha 0 needs the bitmap proved non-null first.
    DIBSECTION section{};
    if (::GetObject(bitmap, sizeof(section), &section) != sizeof(section) || section.dsBm.bmBits == nullptr) return 0;
    const int height = section.dsBm.bmHeight;
    // A positive biHeight means the rows are stored bottom-up: in a bitmap 16 high, y = 0 is
    // stored row 15.
    const int row = section.dsBmih.biHeight > 0 ? height - 1 - y : y;
    // The width serves as the row stride, which holds because 32-bit rows have no padding. Neither
    // x nor y is checked against the size, so callers must stay inside the bitmap.
    return static_cast<const DWORD*>(section.dsBm.bmBits)[row * section.dsBm.bmWidth + x];
}

CSize SizeOf(HBITMAP bitmap)
{
    // Zeroed first, so a handle GetObject cannot read gives 0 x 0 and not stray values.
    BITMAP info{};
    ::GetObject(bitmap, sizeof(info), &info);
    return CSize(info.bmWidth, info.bmHeight);
}

std::string Scratch(const char* name)
{
    // The path depends on the name alone, so two tests using the same name would share a file.
    return ::testing::TempDir() + "kt_svg_image_" + name;
}

void WriteText(const std::string& path, const std::string& text)
{
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // caller loads it. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened gives an empty string, so a search for expected text then fails
    // in the calling test.
    text << file.rdbuf();
    return text.str();
}

// The base of the tests below. The back-end member is built before the test body runs and
// destroyed after it, so exports in the body find GDI selected.
class KTSVGImageTest : public ::testing::Test {
protected:
    // The flag is static and outlives the test. Resetting it here also covers a test that a failed
    // ASSERT ended early, which would otherwise leave it on for the next one.
    void TearDown() override { CKTSVGViewBox::s_keepSource = FALSE; }
    const DefaultBackEndScope m_gdi{CKTGraphicsManager::kGdi};
};

// Builds a document of nested drawings side by side: count 9 and size 16 put them at x = 0, 16, up
// to 128. The green part of the fill is 10 + i written as text, so the colours run from #001000 to
// #001800; it must stay two digits, which limits count to 90.
std::string Row(int count, int size)
{
    std::string text = "<svg>";
    for (int i = 0; i < count; ++i)
        text += "<svg width='" + std::to_string(size) + "' height='" + std::to_string(size) + "' x='" +
                std::to_string(i * size) + "'><rect width='4' height='4' fill='#00" + std::to_string(10 + i) +
                "00'/></svg>";
    return text + "</svg>";
}

}  // namespace

TEST_F(KTSVGImageTest, LoadsFromBufferFileAndResource)
{
    CKTSVGImage image;
    // The length leaves out the string's closing zero, which is not part of the markup.
    EXPECT_TRUE(image.LoadFromBuffer(kRedSquare, sizeof(kRedSquare) - 1));
    EXPECT_EQ(image.GetDocument().m_width, 16);
    const std::string path = Scratch("load.svg");
    WriteText(path, "<svg width='8' height='4'/>");
    // The same image object is loaded again and again, with widths 16, 8 and 16, so each check
    // would fail if the previous document had stayed.
    EXPECT_TRUE(image.LoadFromFile(path.c_str()));
    EXPECT_EQ(image.GetDocument().m_width, 8);
    EXPECT_TRUE(image.LoadFromResourceId(400, MarlevoResources_testgraphics()));
    EXPECT_EQ(image.GetDocument().m_width, 16);
    EXPECT_EQ(image.GetDocument().m_children.size(), 1u) << "a load replaces the document";
    EXPECT_FALSE(image.LoadFromResource("NOT_THERE", MarlevoResources_testgraphics()));
    std::remove(path.c_str());
}

TEST_F(KTSVGImageTest, FailedLoadsSayWhy)
{
    CKTSVGImage image;
    const char broken[] = "<svg>\n  <rect></svg>";
    EXPECT_FALSE(image.LoadFromBuffer(broken, sizeof(broken) - 1));
    ASSERT_EQ(image.GetMessages().GetSize(), 1);
    const std::string message(image.GetMessages()[0]);
    EXPECT_EQ(message.rfind("CKTSVGImage: ", 0), 0u) << message;
    // The search stops before the column number, so the test fixes the line but not the exact
    // column.
    EXPECT_NE(message.find("(line 2, column"), std::string::npos) << message;

    ASSERT_TRUE(image.LoadFromBuffer(kRedSquare, sizeof(kRedSquare) - 1));
    const std::string missing = Scratch("missing.svg");
    EXPECT_FALSE(image.LoadFromFile(missing.c_str()));
    // One message after three loads shows that the parse error from the first did not pile up.
    ASSERT_EQ(image.GetMessages().GetSize(), 1);
    const std::string opened(image.GetMessages()[0]);
    // Only the text up to the reason is compared; the wording of the reason itself is left open.
    EXPECT_EQ(opened.rfind("CKTSVGImage: Cannot open " + missing + " file. Reason: ", 0), 0u) << opened;
    EXPECT_EQ(image.GetDocument().m_width, 16) << "the previous document stays";
}

TEST_F(KTSVGImageTest, ListsSortNestedDocumentsByPosition)
{
    // The order is by y first and then by x: (0, 0), (48, 0), (0, 48). The widths 48, 10, 20 in
    // document order therefore become 20, 48, 10. The empty g is not a nested svg and adds no
    // entry.
    const char text[] = "<svg><svg x='48' y='0' width='48' height='48'/><svg x='0' y='48' width='10' height='48'/>"
                        "<g/><svg x='0' y='0' width='20' height='48'/></svg>";
    CKTSVGImageList list;
    ASSERT_TRUE(list.LoadFromBuffer(text, sizeof(text) - 1));
    ASSERT_EQ(list.GetCount(), 3);
    const double widths[] = {20, 48, 10};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetAt(i)->GetDocument().m_width, widths[i]) << i;
        EXPECT_EQ(list.GetAt(i)->GetDocument().m_position, CKTPoint()) << "positions are reset";
    }
    CKTSVGImageList single;
    ASSERT_TRUE(single.LoadFromBuffer(kRedSquare, sizeof(kRedSquare) - 1));
    ASSERT_EQ(single.GetCount(), 1) << "a document without nested svg is one image";
    EXPECT_EQ(single.GetAt(0)->GetDocument().m_width, 16);
    // The tag is never closed, and 4 is the length of the text without its closing zero.
    const char broken[] = "<svg";
    EXPECT_FALSE(single.LoadFromBuffer(broken, 4));
    EXPECT_GT(single.GetParseError().GetLineNumber(), 0);
}

TEST_F(KTSVGImageTest, ListResourcesNameTheirDrawings)
{
    CKTSVGImageList list;
    // Resource 401 is a list that names its drawings, unlike 400, which is itself a drawing. Its
    // four entries cover a text name, an id written two ways, and a name that cannot be loaded.
    ASSERT_TRUE(list.LoadFromResourceId(401, MarlevoResources_testgraphics()));
    ASSERT_EQ(list.GetCount(), 4);
    ASSERT_NE(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(0)->GetDocument().m_width, 8) << "IDR_A by name";
    ASSERT_NE(list.GetAt(1), nullptr);
    ASSERT_NE(list.GetAt(2), nullptr);
    EXPECT_EQ(list.GetAt(1)->GetDocument().m_width, 16) << "0x1F4 and 500: id 500 twice";
    EXPECT_EQ(list.GetAt(3), nullptr) << "a name that does not load keeps its place";
    // One null entry makes the whole strip export return null; it does not leave a gap in the
    // bitmap.
    EXPECT_EQ(list.ExportToBitmap(1, RGB(255, 255, 255)), nullptr) << "a null entry";
    CKTSVGImageList single(400, MarlevoResources_testgraphics());
    EXPECT_EQ(single.GetCount(), 1) << "an SVG resource comes first";
    EXPECT_FALSE(CKTSVGImageList().LoadFromResourceId(999, MarlevoResources_testgraphics()));
}

TEST_F(KTSVGImageTest, ExportSizes)
{
    // The size is the drawing's own size times the scale: 16 * 1.5 = 24. 25 * 0.1 = 2.5 comes out
    // as 3, so fractions are not cut off. Without width and height the viewBox supplies the size,
    // here 10 x 6.
    const struct {
        const char* svg;
        double scale;
        CSize size;
    } cases[] = {
        {"<svg width='16' height='16'/>", 1.5, CSize(24, 24)},
        {"<svg width='25' height='25'/>", 0.1, CSize(3, 3)},
        {"<svg viewBox='0 0 10 6'><rect width='1' height='1'/></svg>", 1, CSize(10, 6)},
    };
    for (const auto& c : cases) {
        CKTSVGImage image;
        // The text is reached through a pointer here, so its length comes from strlen; sizeof
        // would give the size of the pointer.
        ASSERT_TRUE(image.LoadFromBuffer(c.svg, static_cast<UINT>(std::strlen(c.svg))));
        HBITMAP bitmap = image.ExportToBitmapScaled(c.scale, RGB(255, 255, 255), 0, FALSE);
        ASSERT_NE(bitmap, nullptr) << c.svg;
        EXPECT_EQ(SizeOf(bitmap), c.size) << c.svg;
        ::DeleteObject(bitmap);
    }
    // No width, height or viewBox means there is no size to scale. The last case asks for 1000 *
    // 1e300 = 1e303 pixels, far beyond what an int holds, so the limit has to be tested before the
    // size becomes a whole number.
    const struct {
        const char* svg;
        double scale;
        const char* message;
    } refused[] = {
        {"<svg/>", 1, "CKTSVGImage::ExportToBitmap: SVG size is not specified."},
        {"<svg width='20000' height='10'/>", 1, "CKTSVGImage::ExportToBitmap: SVG size is too large."},
        {"<svg width='1000' height='1000'/>", 1e300, "CKTSVGImage::ExportToBitmap: SVG size is too large."},
    };
    for (const auto& c : refused) {
        CKTSVGImage image;
        ASSERT_TRUE(image.LoadFromBuffer(c.svg, static_cast<UINT>(std::strlen(c.svg))));
        EXPECT_EQ(image.ExportToBitmapScaled(c.scale, RGB(255, 255, 255), 0, FALSE), nullptr) << c.svg;
        ASSERT_EQ(image.GetMessages().GetSize(), 1) << c.svg;
        EXPECT_STREQ(image.GetMessages()[0], c.message) << c.svg;
    }
}

// The drawing grows with the export: a shape at (2, 4)-(14, 12) of a
// 16-unit icon covers the same part of the bitmap at every size, and a
// turned shape turns at every size.
TEST_F(KTSVGImageTest, ExportsAtOtherSizesScaleTheDrawing)
{
    // The quarter turn about (8, 8) sends (x, y) to (16 - y, x), so the bar at x 7-9, y 0-4 lands
    // at x 12-16, y 7-9.
    const char icon[] = "<svg width='16' height='16' viewBox='0 0 16 16'>"
                        "<rect x='2' y='4' width='12' height='8' fill='#FF0000'/>"
                        "<rect x='7' y='0' width='2' height='4' fill='#0000FF' transform='rotate(90 8 8)'/></svg>";
    for (const double scale : {1.0, 1.5, 2.0, 3.0}) {
        CKTSVGImage image;
        ASSERT_TRUE(image.LoadFromBuffer(icon, sizeof(icon) - 1));
        HBITMAP bitmap = image.ExportToBitmapScaled(scale, CKTSVGImage::kAlphaBackground, 0, FALSE);
        ASSERT_NE(bitmap, nullptr) << scale;
        // The scales are chosen so that 16 * scale is whole: 16, 24, 32 and 48.
        const int side = int(16 * scale);
        ASSERT_EQ(SizeOf(bitmap), CSize(side, side)) << scale;
        // Takes a point in drawing units and cuts it down to a pixel. At scale 1.5, (2.5, 4.5)
        // becomes pixel (3, 6), the first one inside the rectangle, and (13.6, 11.6) becomes (20,
        // 17), the last one inside.
        auto at = [&](double x, double y) { return PixelOf(bitmap, int(x * scale), int(y * scale)); };
        EXPECT_EQ(at(2.5, 4.5), 0xFFFF0000u) << scale << ": the red rectangle's top-left";
        EXPECT_EQ(at(13.6, 11.6), 0xFFFF0000u) << scale << ": its bottom-right";
        // Only the alpha byte is compared, because a clear pixel is recognised by alpha 0.
        EXPECT_EQ(at(8, 3.5) >> 24, 0u) << scale << ": clear above it";
        EXPECT_EQ(at(14.5, 5) >> 24, 0u) << scale << ": clear right of it";
        // The blue bar stood above the centre; a quarter turn lays it to the right.
        EXPECT_EQ(at(14.5, 7.5), 0xFF0000FFu) << scale << ": the turned bar";
        EXPECT_EQ(at(8, 1) >> 24, 0u) << scale << ": nothing left where the bar stood";
        ::DeleteObject(bitmap);
    }
}

TEST_F(KTSVGImageTest, AlphaExportsKeepShapesOpaqueAndTheRestClear)
{
    CKTSVGImage image;
    const char wide[] = "<svg width='16' height='8'><rect width='16' height='8' fill='#FF0000'/></svg>";
    ASSERT_TRUE(image.LoadFromBuffer(wide, sizeof(wide) - 1));
    // A 16 x 8 drawing centred in a 16 x 16 bitmap covers rows 4 to 11, so row 8 is red and row 1
    // stays clear.
    HBITMAP bitmap = image.ExportToBitmap(CSize(16, 16), CKTSVGImage::kAlphaBackground, TRUE, FALSE);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(PixelOf(bitmap, 8, 8), 0xFFFF0000u) << "red and opaque, centred";
    EXPECT_EQ(PixelOf(bitmap, 8, 1) >> 24, 0u) << "above the centred drawing nothing";
    ::DeleteObject(bitmap);
    HBITMAP opaque = image.ExportToBitmap(CSize(16, 8), RGB(0, 0, 255), FALSE, FALSE);
    // The alpha byte is masked off, leaving 0xRRGGBB. A COLORREF has red in the low byte, so
    // expected pixels are written as numbers and not with RGB().
    EXPECT_EQ(PixelOf(opaque, 3, 3) & 0xFFFFFFu, 0xFF0000u);
    ::DeleteObject(opaque);
    image.AdjustAlphaColors();
    HBITMAP grey = image.ExportToBitmap(CSize(16, 8), CKTSVGImage::kAlphaBackground, FALSE, FALSE);
    // Blue is the lowest byte and alpha the highest; the two checks together require both to be
    // 0xFF.
    const DWORD pixel = PixelOf(grey, 3, 3);
    EXPECT_EQ(pixel & 0xFF, (pixel >> 24) & 0xFF) << "the grey export takes all four bytes from the blue one";
    EXPECT_EQ(pixel & 0xFF, 0xFFu) << "dark red became white";
    ::DeleteObject(grey);
    HICON icon = image.ExportToIcon(CSize(16, 16));
    EXPECT_NE(icon, nullptr);
    // EXPECT_NE lets the test run on after a failure, so the handle is tested again before it is
    // destroyed.
    if (icon != nullptr) ::DestroyIcon(icon);
}

TEST_F(KTSVGImageTest, ColourEffectsEmptyTheCache)
{
    CKTSVGImage image;
    ASSERT_TRUE(image.LoadFromBuffer(kRedSquare, sizeof(kRedSquare) - 1));
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP target = CKTDrawManager::CreateDibSection32(CSize(16, 16), nullptr);
    HGDIOBJ previous = ::SelectObject(dc, target);
    // The two DrawScaled calls differ only in the fifth argument, keep-cache: TRUE leaves two
    // bitmaps behind, FALSE leaves none.
    image.DrawScaled(dc, CRect(0, 0, 16, 16), FALSE, 255, TRUE, FALSE, FALSE);
    EXPECT_EQ(image.GetCache().GetCount(), 2) << "grey and normal";
    EXPECT_EQ(PixelOf(target, 4, 4) & 0xFFFFFFu, 0xFF0000u);
    // Cached bitmaps hold the old colours, so they have to go or the next draw would still be red.
    // Inverting takes each part from 255, which turns FF0000 into 00FFFF.
    image.InvertColors();
    EXPECT_EQ(image.GetCache().GetCount(), 0);
    image.DrawScaled(dc, CRect(0, 0, 16, 16), FALSE, 255, FALSE, FALSE, FALSE);
    EXPECT_EQ(PixelOf(target, 4, 4) & 0xFFFFFFu, 0x00FFFFu) << "drawn again, inverted";
    EXPECT_EQ(image.GetCache().GetCount(), 0) << "without keep-cache the cache is emptied";
    image.ToggleMirror();
    EXPECT_EQ(image.GetDocument().m_mirror, 1);
    ::SelectObject(dc, previous);
    ::DeleteObject(target);
    ::DeleteDC(dc);
}

TEST_F(KTSVGImageTest, SvgFilesLayImagesOutInAGrid)
{
    // Has to be set before the load, since the source text is kept while a document is read and
    // the file export writes from it.
    CKTSVGViewBox::s_keepSource = TRUE;
    const std::string nine = Row(9, 16);
    CKTSVGImageList list;
    ASSERT_TRUE(list.LoadFromBuffer(nine.c_str(), static_cast<UINT>(nine.size())));
    ASSERT_EQ(list.GetCount(), 9);
    const std::string path = Scratch("grid.svg");
    // Clears what an earlier run may have left, so the file read back is the one written here.
    std::remove(path.c_str());
    ASSERT_TRUE(list.ExportToSvgFile(path.c_str(), FALSE));
    CKTSVGImageList back;
    ASSERT_TRUE(back.LoadFromFile(path.c_str()));
    ASSERT_EQ(back.GetCount(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(back.GetAt(i)->GetDocument().m_children.size(), 1u) << "the same order, the same drawings";
    const std::string grid = ReadText(path);
    // Nine drawings of 16 make a grid of 3 by 3, 48 units each way. The last one, index 8, stands
    // in column 2 of row 2, at (32, 32).
    EXPECT_NE(grid.find("width=\"48\" height=\"48\""), std::string::npos) << grid;
    EXPECT_NE(grid.find("x=\"32\" y=\"32\""), std::string::npos) << grid;
    EXPECT_NE(grid.find("<!--Generated automatically"), std::string::npos);

    // Four drawings stay in one row and do not form a 2 by 2 square: the width is 4 * 16 = 64 and
    // the last starts at 48.
    const std::string four = Row(4, 16);
    CKTSVGImageList row;
    ASSERT_TRUE(row.LoadFromBuffer(four.c_str(), static_cast<UINT>(four.size())));
    ASSERT_TRUE(row.ExportToSvgFile(path.c_str(), FALSE));
    EXPECT_NE(ReadText(path).find("width=\"64\" height=\"16\""), std::string::npos) << "one row";
    EXPECT_NE(ReadText(path).find("x=\"48\" y=\"0\""), std::string::npos);

    // Loaded with the flag off, these images have no source. The first export is refused because
    // the flag is still off. Once it is on the export goes through, but the images read earlier
    // still have nothing to write, so placeholders stand in for them.
    CKTSVGViewBox::s_keepSource = FALSE;
    CKTSVGImageList lost;
    ASSERT_TRUE(lost.LoadFromBuffer(four.c_str(), static_cast<UINT>(four.size())));
    EXPECT_FALSE(lost.ExportToSvgFile(path.c_str(), TRUE)) << "nothing is written while sources are not kept";
    CKTSVGViewBox::s_keepSource = TRUE;
    ASSERT_TRUE(lost.ExportToSvgFile(path.c_str(), TRUE));
    const std::string crosses = ReadText(path);
    EXPECT_NE(crosses.find("stroke:red"), std::string::npos) << "red-cross placeholders";
    // The cross keeps half a unit from the edges of a 16-unit cell, so its diagonal runs from 0.5
    // to 15.5.
    EXPECT_NE(crosses.find("M0.500000,0.500000L15.500000,15.500000"), std::string::npos) << crosses;
    ASSERT_TRUE(lost.ExportToSvgFile(path.c_str(), FALSE));
    const std::string bare = ReadText(path);
    // The inner search finds the root tag, and the outer one starts a character later so that it
    // cannot find the same tag again.
    EXPECT_EQ(bare.find("<svg", bare.find("<svg") + 1), std::string::npos) << "without placeholders only the root";

    std::remove(path.c_str());

    // A failed write (a full disk) leaves the file that was there and tells the user which and why, once.
    const marlevo::testfiles::CSmallDisk disk(Scratch("small-disk"), 128 * 1024);
    // Skipping ends the test here. The grid checks above have already run, and only the full-disk
    // part needs the mounted disk.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.WhyNot();
    const std::string kept = disk.Folder() + "/grid.svg";
    // The four-drawing file is written while there is still room and read into memory. The later
    // attempt exports the nine-drawing list, so an overwrite would show up as different text.
    ASSERT_TRUE(row.ExportToSvgFile(kept.c_str(), FALSE));
    const std::string before = ReadText(kept);
    disk.Fill();
    {
        // Answers the message box in place of a user, with a single OK. The block limits it to the
        // failing export, and the count of 1 shows that the user is told once only.
        marlevo::testkit::ScriptedMessageBoxAnswerer answers({{"", MessageBoxAnswer{IDOK}}});
        EXPECT_FALSE(list.ExportToSvgFile(kept.c_str(), FALSE));
        ASSERT_EQ(answers.Presented().size(), 1u);
        EXPECT_NE(answers.Presented()[0].text.find(kept), std::string::npos) << answers.Presented()[0].text;
    }
    // The whole text is compared, so a shortened or half-written file would be noticed too.
    EXPECT_EQ(ReadText(kept), before);
    std::remove(kept.c_str());
}

TEST_F(KTSVGImageTest, StandardIconsLoadAsEightDrawings)
{
    CKTSVGImageList icons(17321);
    ASSERT_EQ(icons.GetCount(), 8);
    // Drawn into 32 x 32 pixels on a clear background, so the disc, the stem and the empty corner
    // can each be told by one pixel, alpha included.
    HBITMAP info = icons.GetAt(0)->ExportToBitmap(CSize(32, 32), CKTSVGImage::kAlphaBackground, TRUE, FALSE);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(PixelOf(info, 16, 4), 0xFF1E6FD0u) << "the blue disc";
    EXPECT_EQ(PixelOf(info, 16, 20), 0xFFFFFFFFu) << "the white stem";
    EXPECT_EQ(PixelOf(info, 0, 0) >> 24, 0u) << "outside the disc";
    ::DeleteObject(info);
}

TEST_F(KTSVGImageTest, TheGdiBackEndFindsSvgBeforePng)
{
    // The resource handle is shared by the whole process, so it is saved here and put back at the
    // end. The checks between are EXPECTs, which do not leave the test early and skip the restore.
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_testgraphics());
    CKTGraphicsManagerGDI manager;
    CKTImage both(402, nullptr);
    CKTImage pngOnly(300, nullptr);
    // Id 402 exists both as an SVG and as a PNG, and their different sizes show which one was
    // taken. Id 300 has only the PNG, so the search has to go on to it.
    EXPECT_EQ(manager.GetImageSize(both), CKTSize(16, 16)) << "the 16 x 16 drawing, not the 2 x 2 PNG";
    EXPECT_EQ(manager.GetImageSize(pngOnly), CKTSize(2, 2));
    AfxSetResourceHandle(previous);
}

TEST_F(KTSVGImageTest, ClipPathsClipToTheirOutlineInBothUnits)
{
    // Both documents describe the same circle. In bounding-box units, 0.5 of the 20-unit rectangle
    // gives centre 10 and radius 10, the numbers the second document states directly.
    const char* const documents[] = {
        "<svg width='20' height='20'><clipPath id='c' clipPathUnits='objectBoundingBox'>"
        "<circle cx='.5' cy='.5' r='.5'/></clipPath><rect width='20' height='20' fill='#FF0000' clip-path='url(#c)'/></svg>",
        "<svg width='20' height='20'><clipPath id='c'><circle cx='10' cy='10' r='10'/></clipPath>"
        "<rect width='20' height='20' fill='#FF0000' clip-path='url(#c)'/></svg>",
    };
    for (const char* text : documents) {
        CKTSVGImage image;
        ASSERT_TRUE(image.LoadFromBuffer(text, static_cast<UINT>(std::strlen(text))));
        HBITMAP bitmap = image.ExportToBitmap(CSize(20, 20), RGB(255, 255, 255), FALSE, FALSE);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(PixelOf(bitmap, 10, 10) & 0xFFFFFFu, 0xFF0000u) << text;
        // The middle of pixel (1, 1) is 8.5 from the centre on each axis, about 12 in a straight
        // line, and so outside the radius of 10.
        EXPECT_EQ(PixelOf(bitmap, 1, 1) & 0xFFFFFFu, 0xFFFFFFu) << "the corner lies outside the circle: " << text;
        ::DeleteObject(bitmap);
    }
}

TEST_F(KTSVGImageTest, IconsCarryUnpremultipliedColours)
{
    const char text[] = "<svg width='8' height='8'><rect width='8' height='8' fill='#FF0000' fill-opacity='0.5'/></svg>";
    CKTSVGImage image;
    ASSERT_TRUE(image.LoadFromBuffer(text, sizeof(text) - 1));
    HBITMAP bitmap = image.ExportToBitmap(CSize(8, 8), CKTSVGImage::kAlphaBackground, TRUE, FALSE);
    ASSERT_NE(bitmap, nullptr);
    const DWORD premultiplied = PixelOf(bitmap, 4, 4);
    ::DeleteObject(bitmap);
    HICON icon = image.ExportToIcon(CSize(8, 8));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo makes new colour and mask bitmaps that belong to the caller, which is why both
    // are deleted below besides the icon itself.
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    const DWORD pixel = PixelOf(info.hbmColor, 4, 4);
    // Half of 255 is cut to 127, or 0x7F. The export stores red multiplied by alpha, 255 * 127 /
    // 255 = 127; the icon stores it divided back out, 127 * 255 / 127 = 255.
    EXPECT_EQ(premultiplied, 0x7F7F0000u) << "the export: half red over nothing, alpha one half";
    EXPECT_EQ(pixel, 0x7FFF0000u) << "the icon: full red at alpha one half";
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
}

// References resolved only when drawing: one the document lacks is named in
// the messages once the document is read, as a "use" whose element is
// missing is, and a paint's fallback colour stands in for a paint server
// that is not there. Drawn through the GDI back end on a clear 8 x 8 bitmap.
TEST_F(KTSVGImageTest, MissingReferencesAreNamedAndPaintFallbacksPainted)
{
    const char* const kOpen = "<svg width='8' height='8'>";
    const char* const kBlueGradient = "<defs><linearGradient id='g'><stop offset='0' stop-color='#0000FF'/>"
                                     "<stop offset='1' stop-color='#0000FF'/></linearGradient></defs>";
    // Each case gives the markup inside the root, the full list of messages expected, and the
    // colour at the centre. An empty list means that nothing may be reported, and a centre of 0
    // that nothing was painted there. A missing clip path, mask or stroke server leaves the red
    // fill as it was.
    const struct {
        const char* why;
        std::string body;
        std::vector<std::string> messages;
        DWORD centre;  // 0xAARRGGBB at (4, 4)
    } cases[] = {
        {"a missing paint server with a fallback colour",
         "<rect width='8' height='8' fill='url(#gone) #00FF00'/>", {"cannot find paint server: gone"}, 0xFF00FF00u},
        {"the fallback in the quoted form",
         "<rect width='8' height='8' fill=\"url('#gone') #00FF00\"/>", {"cannot find paint server: gone"}, 0xFF00FF00u},
        {"a missing paint server whose fallback is none",
         "<rect width='8' height='8' fill='url(#gone) none'/>", {"cannot find paint server: gone"}, 0u},
        {"a paint server found later in the document: its paint, not the fallback",
         std::string("<rect width='8' height='8' fill='url(#g) #00FF00'/>") + kBlueGradient, {}, 0xFF0000FFu},
        {"a missing stroke server named once for two shapes",
         "<rect width='8' height='8' fill='#FF0000' stroke='url(#s)'/><rect width='1' height='1' stroke='url(#s)'/>",
         {"cannot find paint server: s"}, 0xFFFF0000u},
        {"a missing clip path",
         "<rect width='8' height='8' fill='#FF0000' clip-path='url(#c)'/>", {"cannot find clip path: c"}, 0xFFFF0000u},
        {"a missing mask",
         "<rect width='8' height='8' fill='#FF0000' mask='url(#m)'/>", {"cannot find mask: m"}, 0xFFFF0000u},
        {"a mask that names no mask",
         "<rect id='r' width='8' height='8' fill='#FF0000' mask='url(#r)'/>", {"cannot find mask: r"}, 0xFFFF0000u},
        {"a gradient whose href names nothing: its own stops",
         "<defs><linearGradient id='g' href='#gone'><stop offset='0' stop-color='#0000FF'/>"
         "<stop offset='1' stop-color='#0000FF'/></linearGradient></defs><rect width='8' height='8' fill='url(#g)'/>",
         {"cannot find gradient: gone"}, 0xFF0000FFu},
        {"a gradient whose href names a shape",
         std::string("<rect id='r' width='8' height='8' fill='url(#h)'/><defs><linearGradient id='h' "
                     "href='#r'/></defs>") + kBlueGradient,
         {"cannot find gradient: r"}, 0u},
        {"a gradient whose href names a gradient found later: nothing to say",
         std::string("<defs><linearGradient id='h' href='#g'/></defs><rect width='8' height='8' "
                     "fill='url(#h)'/>") + kBlueGradient,
         {}, 0xFF0000FFu},
    };
    for (const auto& c : cases) {
        // Adds the case's description to any failure inside the loop, since the checks share the
        // same lines.
        SCOPED_TRACE(c.why);
        const std::string text = kOpen + c.body + "</svg>";
        CKTSVGImage image;
        ASSERT_TRUE(image.LoadFromBuffer(text.c_str(), static_cast<UINT>(text.size())));
        // Collected before the export, so these are the messages of the load alone. The vectors
        // are compared whole: an extra, repeated or reordered message fails the case.
        std::vector<std::string> messages;
        for (INT_PTR i = 0; i < image.GetMessages().GetSize(); ++i) messages.emplace_back(image.GetMessages()[i]);
        EXPECT_EQ(messages, c.messages);
        HBITMAP bitmap = image.ExportToBitmap(CSize(8, 8), CKTSVGImage::kAlphaBackground, FALSE, FALSE);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(PixelOf(bitmap, 4, 4), c.centre) << std::hex << PixelOf(bitmap, 4, 4);
        ::DeleteObject(bitmap);
    }
}
