// The image editor's canvas over a 16 x 15 bitmap in a 200 x 200 control:
// what each tool leaves in the bitmap after injected presses and drags,
// clicks on the border, the cell size (at least one screen pixel), standard
// colours kept as themselves, and the tracking outline erased exactly.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../ControlsTestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/customize/ImagePaintArea.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace paintareatest {
namespace {

namespace tk = marlevo::testkit;
using controls_test::Stage;
using tk::PumpAppUntilIdle;

constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kGreen = RGB(0, 128, 0);
using Pixels = std::set<std::pair<int, int>>;

class PaintAreaTest : public testing::Test {
protected:
    void SetUp() override
    {
        KTGetResourceModule();
        // Cells of 12 x 13 pixels fit this control: 16 * 12 = 192 and 15 * 13 = 195, both within
        // 200. Cell() depends on these numbers.
        Make(16, 15, CRect(10, 10, 210, 210));
    }
    void TearDown() override { area.reset(); }
    // Can be called again for another size. The canvas goes first because it was given a pointer
    // to the bitmap that is deleted next; on the first call there is nothing to delete.
    void Make(int width, int height, const CRect& rect)
    {
        area.reset();
        bitmap.DeleteObject();
        CDC screen;
        // The bitmap is made compatible with the screen, since one made from a fresh memory DC
        // would be monochrome. Detach hands the DC back to ReleaseDC, so that the CDC does not
        // delete it.
        screen.Attach(::GetDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, width, height));
        ::ReleaseDC(nullptr, screen.Detach());
        // A new bitmap's contents are undefined, and the tests count on a white start.
        Fill(kWhite);
        area = std::make_unique<CImagePaintArea>();
        ASSERT_TRUE(area->CreateEx(0, "BUTTON", "Draw", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect,
                                   &stage.Parent(), 16513));
        area->SetBitmap(&bitmap);
        // Red is the drawing colour throughout, so the red pixels are what a tool has left.
        area->SetColor(kRed);
        PumpAppUntilIdle();
    }
    void Fill(COLORREF color)
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* previous = dc.SelectObject(&bitmap);
        // The size is read from the bitmap, so this also fits images other than 16 x 15.
        BITMAP info = {};
        bitmap.GetBitmap(&info);
        dc.FillSolidRect(0, 0, info.bmWidth, info.bmHeight, color);
        dc.SelectObject(previous);
    }
    COLORREF At(int x, int y)
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* previous = dc.SelectObject(&bitmap);
        const COLORREF color = dc.GetPixel(x, y);
        dc.SelectObject(previous);
        return color;
    }
    // Writes past the control and asks for no repaint: the bitmap changes, the screen does not
    // yet.
    void Put(int x, int y, COLORREF color)
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* previous = dc.SelectObject(&bitmap);
        dc.SetPixel(x, y, color);
        dc.SelectObject(previous);
    }
    // Scans a fixed 16 x 15 area, so it suits only the default image. The result is a set, which
    // makes the order of the scan irrelevant.
    Pixels Of(COLORREF color)
    {
        Pixels found;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                if (At(x, y) == color) found.emplace(x, y);
        return found;
    }
    // The screen point at the centre of a pixel's cell.
    CPoint Cell(int x, int y)
    {
        // Valid only for the default image and control: one pixel of border, then cells of 12 x
        // 13. Pixel (2, 2) gives (1 + 24 + 6, 1 + 26 + 6) = (31, 33) before the conversion to the
        // screen.
        CPoint point(1 + x * 12 + 6, 1 + y * 13 + 6);
        area->ClientToScreen(&point);
        return point;
    }
    void Drag(CPoint from, CPoint to)
    {
        // No stops between the ends, which is why the pencil row below expects a gap.
        tk::Drag(from, {to});
        PumpAppUntilIdle();
    }

    // The order matters at destruction: the canvas goes before the bitmap it uses, and the stage
    // with the parent window goes last.
    Stage stage{96, 300, 300};
    CBitmap bitmap;
    std::unique_ptr<CImagePaintArea> area;
};

TEST_F(PaintAreaTest, CellsOfA16By15ImageIn200PixelsAre12By13)
{
    EXPECT_EQ(area->CellSize(), CSize(12, 13));
    EXPECT_EQ(area->DrawingArea(), CRect(1, 1, 1 + 16 * 12, 1 + 15 * 13));
    // (13 - 1) / 12 and (14 - 1) / 13 are both 1: this is the first point of cell (1, 1), right
    // after the end of cell (0, 0).
    EXPECT_EQ(area->PixelFromPoint(CPoint(13, 14)), CPoint(1, 1));
    EXPECT_EQ(area->PixelFromPoint(CPoint(-40, 900)), CPoint(0, 14)) << "clamped to the image";
}

// An image larger than the control: one screen pixel a cell, never zero.
TEST_F(PaintAreaTest, ALargerImageStillHasCellsOfOnePixel)
{
    // 64 x 48 pixels in a 30 x 30 control: a plain whole-number division would give a cell size of
    // 0.
    Make(64, 48, CRect(10, 10, 40, 40));
    EXPECT_EQ(area->CellSize(), CSize(1, 1));
    EXPECT_EQ(area->PixelFromPoint(CPoint(500, 500)), CPoint(63, 47));
    // With one-pixel cells and a border of 1, client point 28 is image pixel 27.
    CPoint centre(28, 28);
    area->ClientToScreen(&centre);
    tk::ClickAt(centre);
    PumpAppUntilIdle();
    EXPECT_EQ(At(27, 27), kRed) << "the last pixel the control shows";
}

struct ToolRow {
    int mode;
    std::pair<int, int> from, to;
    Pixels expected;  // the red pixels afterwards (empty: see `count`)
    size_t count;
    const char* why;
};

TEST_F(PaintAreaTest, EachToolLeavesItsPixels)
{
    // GDI leaves out a line's last pixel, so four pixels from (2, 2) to (5, 4) show that the tool
    // adds it. The rectangle covers 4 x 3 = 12 pixels less the 2 inside, which makes 10. The
    // pencil skips (2, 1) because no move is injected there.
    const ToolRow rows[] = {
        {CImagePaintArea::kPencil, {3, 4}, {3, 4}, {{3, 4}}, 1, "a click sets one pixel"},
        {CImagePaintArea::kPencil, {1, 1}, {3, 1}, {{1, 1}, {3, 1}}, 2, "a drag sets the pixels it is moved over"},
        {CImagePaintArea::kLine, {2, 2}, {5, 4}, {{2, 2}, {3, 3}, {4, 3}, {5, 4}}, 4, "a line with its end pixel"},
        {CImagePaintArea::kRectangle, {2, 2}, {5, 4},
         {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {2, 3}, {5, 3}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}, 10,
         "an inclusive outline"},
        {CImagePaintArea::kRectangle, {5, 4}, {2, 2},
         {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {2, 3}, {5, 3}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}, 10,
         "dragged backwards: the same outline"},
        {CImagePaintArea::kLine, {7, 7}, {7, 7}, {{7, 7}}, 1, "a single-point line"},
        {CImagePaintArea::kRectangle, {7, 7}, {7, 7}, {{7, 7}}, 1, "a single-point rectangle"},
        {CImagePaintArea::kEllipse, {7, 7}, {7, 7}, {{7, 7}}, 1, "a single-point ellipse"},
    };
    for (const ToolRow& row : rows) {
        SCOPED_TRACE(row.why);
        // Each row starts from white, or the pixels of the row before would be counted too.
        Fill(kWhite);
        area->m_Mode = row.mode;
        Drag(Cell(row.from.first, row.from.second), Cell(row.to.first, row.to.second));
        EXPECT_EQ(Of(kRed), row.expected);
        EXPECT_EQ(Of(kRed).size(), row.count);
    }
}

// The ellipse keeps inside its inclusive box and touches each side.
TEST_F(PaintAreaTest, AnEllipseStaysInItsBox)
{
    area->m_Mode = CImagePaintArea::kEllipse;
    Drag(Cell(2, 2), Cell(9, 7));
    const Pixels red = Of(kRed);
    ASSERT_FALSE(red.empty());
    // Starting values beyond any pixel of the image, so the first red pixel replaces all four.
    int left = 99, right = -1, top = 99, bottom = -1;
    for (const auto& [x, y] : red) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    EXPECT_EQ(left, 2);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(right, 9);
    EXPECT_EQ(bottom, 7);
    // About the middle of the box: columns 2 to 9 and rows 2 to 7.
    EXPECT_EQ(At(5, 4), kWhite) << "hollow";
}

TEST_F(PaintAreaTest, FloodFillTakesTheRegionOfTheClickedColour)
{
    // The wall fills column 8 from top to bottom; a single gap would let the fill through. To its
    // left lie columns 0 to 7, 8 * 15 = 120 pixels.
    for (int y = 0; y < 15; ++y) Put(8, y, kGreen);
    area->m_Mode = CImagePaintArea::kFill;
    tk::ClickAt(Cell(2, 2));
    PumpAppUntilIdle();
    EXPECT_EQ(Of(kRed).size(), size_t(8 * 15)) << "the left of the wall";
    EXPECT_EQ(Of(kGreen).size(), size_t(15)) << "the wall stays";
    EXPECT_EQ(At(12, 3), kWhite) << "the right of the wall stays";
}

TEST_F(PaintAreaTest, ThePickerTakesTheColourAndReturnsToThePencil)
{
    Put(10, 10, kGreen);
    area->m_Mode = CImagePaintArea::kPickColor;
    tk::ClickAt(Cell(10, 10));
    PumpAppUntilIdle();
    EXPECT_EQ(area->GetColor(), kGreen);
    EXPECT_EQ(area->m_Mode, CImagePaintArea::kPencil);
    // The drawing colour is green by now, so a click that painted as well would show up as more
    // green pixels unless it hit only the picked one.
    EXPECT_EQ(Of(kGreen).size(), size_t(1)) << "nothing painted";
}

TEST_F(PaintAreaTest, ClicksOnTheBorderChangeNothing)
{
    // Client point (0, 0) lies just outside the drawing area, which starts at (1, 1).
    CPoint border(0, 0);
    area->ClientToScreen(&border);
    for (int mode : {CImagePaintArea::kPencil, CImagePaintArea::kFill, CImagePaintArea::kRectangle}) {
        area->m_Mode = mode;
        tk::ClickAt(border);
        PumpAppUntilIdle();
        EXPECT_TRUE(Of(kRed).empty()) << mode;
        // A refused press must not keep the mouse captured, or later input would still go to the
        // canvas.
        EXPECT_NE(::GetCapture(), area->GetSafeHwnd());
    }
}

// Light grey stands for the button face: the bitmap holds the system's face
// colour and the canvas shows it as light grey again.
TEST_F(PaintAreaTest, AStandardColourIsPaintedAndShownAsItself)
{
    area->SetColor(RGB(192, 192, 192));
    tk::ClickAt(Cell(4, 4));
    PumpAppUntilIdle();
    // Compared through the same mapping and not with a fixed value, as the face colour depends on
    // the system.
    EXPECT_EQ(At(4, 4), MapStandardToSysColor(RGB(192, 192, 192)));
    area->RedrawWindow();
    auto screen = controls_test::ScreenOf(*area, true);
    // The centre of cell (4, 4), client point (55, 59).
    EXPECT_EQ(screen->rgb(1 + 4 * 12 + 6, 1 + 4 * 13 + 6), 0xC0C0C0u);
}

// The inverted outline drawn while dragging is taken off exactly: back on
// the start pixel the canvas is as it was.
TEST_F(PaintAreaTest, TheTrackingOutlineIsErasedExactly)
{
    area->RedrawWindow();
    auto before = controls_test::ScreenOf(*area, true);
    area->m_Mode = CImagePaintArea::kRectangle;
    // The corner moves out, across and back, so each outline has to be taken off before the next
    // is drawn. A wrong step would leave inverted pixels behind.
    tk::Drag(Cell(2, 2), {Cell(9, 8), Cell(6, 11), Cell(2, 2)});
    PumpAppUntilIdle();
    // The release on the start pixel set that one pixel; compare everything else.
    auto after = controls_test::ScreenOf(*area, true);
    // Cell (2, 2) on the control, x from 25 to 36 and y from 27 to 39, is left out of the
    // comparison because it has rightly turned red.
    const CRect cell(1 + 2 * 12, 1 + 2 * 13, 1 + 3 * 12, 1 + 3 * 13);
    int differing = 0;
    for (int y = 0; y < before->height(); ++y)
        for (int x = 0; x < before->width(); ++x)
            if (!cell.PtInRect(CPoint(x, y)) && before->rgb(x, y) != after->rgb(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(Of(kRed), (Pixels{{2, 2}}));
}

TEST_F(PaintAreaTest, EachToolHasItsCursor)
{
    // Covers the mode values 0 to 5; a mode added after them needs a higher bound.
    for (int mode = 0; mode < 6; ++mode) EXPECT_NE(area->ModeCursor(mode), nullptr) << mode;
}

}  // namespace
}  // namespace paintareatest
