// The skinned look's grid parts in the program's black style: header cells
// with and without the full-height separators and their border rows, row
// header cells, the select-all corner pressed and normal with its sign
// clipped to the triangle (the caller's clip kept), group-by items, the
// filter row, row text colours, the colour record with the tree colours a
// grid may ask for, and the alternate colour set.
#include <gtest/gtest.h>

#include "Look2007TestSupport.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTVisualManager2007.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace skingridparts {

// Paints single grid parts through the fixture's look onto small memory canvases, then reads back
// chosen pixels and compares them with known colours. The set-up gives the separator, the borders
// and the fills a flat colour each, and the canvas starts in a paper colour, so a pixel shows
// which drawing step reached it, or that none did. Tests that need more parts told apart overwrite
// further colours of the same look before they draw. The tests of the colour records paint nothing
// and compare the returned fields with the look's own colour functions or with the global colours.
constexpr uint32_t kGridPartsPaper = 0xFF10A010u;
// These are COLORREF values and go through PixelOf before they are compared with the canvas. The
// paper is already in pixel form with an alpha byte on top, which is why comparisons mask it with
// 0xFFFFFF.
constexpr COLORREF kGridSeparatorPen = RGB(200, 0, 0), kGridNormalBorder = RGB(0, 0, 200), kGridPressedBorder = RGB(0, 200, 0);
constexpr COLORREF kGridNormalFill = RGB(30, 30, 30), kGridPressedFill = RGB(60, 60, 60);

// A grid that shows a tree, taking the tree's first two colours.
class TreeGrid : public CKTGridCtrl {
public:
    // This answer makes GetGridDefaultColors replace the background and text colours of the
    // record; the plain grid in the same test keeps the style's.
    BOOL UsesTreeItemColors() const override { return TRUE; }
};

class GridPartsTest : public look2007test::Look2007BlackStyleTest {
protected:
    void SetUp() override
    {
        // Has to come first: the lines below write through the look pointer and must have the last
        // word over the colours of the style.
        Look2007BlackStyleTest::SetUp();
        // One colour per part, so that every pixel tells who drew it.
        CKTVisualManager2007::MakeStylePen(look->m_penGridSeparator, kGridSeparatorPen);
        // Start and finish are equal, so a gradient between them comes out flat and one pixel at
        // any height is enough to identify the fill.
        look->m_clrGridHeaderNormalStart = look->m_clrGridHeaderNormalFinish = kGridNormalFill;
        look->m_clrGridHeaderPressedStart = look->m_clrGridHeaderPressedFinish = kGridPressedFill;
        look->m_clrGridHeaderNormalBorder = kGridNormalBorder;
        look->m_clrGridHeaderPressedBorder = kGridPressedBorder;
    }
};

}  // namespace skingridparts

using namespace skingridparts;

TEST_F(GridPartsTest, ColumnHeaderCellsAndTheirSeparators)
{
    // The pressed state picks the fill and border pair, while the separator's length depends on
    // the header flags alone.
    const struct {
        const char* name;
        BOOL pressed;
        // Bit 0x100 is the one that makes the separator run the full height of the cell.
        DWORD headerFlags;
        COLORREF fill, border;
        bool fullHeight;
    } cases[] = {
        {"normal", FALSE, 0, kGridNormalFill, kGridNormalBorder, false},
        {"pressed", TRUE, 0, kGridPressedFill, kGridPressedBorder, false},
        {"full-height separators", FALSE, 0x100, kGridNormalFill, kGridNormalBorder, true},
    };
    // The height is 25, so a shortened separator is inset by 5 and starts at y = 10. Row 17
    // therefore meets it in all three cases.
    const CRect cell(10, 5, 70, 30);  // a fifth of the height: 5
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTGridCtrl grid;
        grid.m_dwHeaderFlags = c.headerFlags;
        PixelCanvas canvas(80, 40, kGridPartsPaper);
        // The temporary DcOf lives until the end of the full expression, so the pointer from get()
        // is valid for the whole call.
        EXPECT_FALSE(look->DrawGridColumnHeaderBorder(DcOf(canvas.dc()).get(), &grid, cell, c.pressed));
        EXPECT_EQ(canvas.rgb(30, cell.top), PixelOf(c.border)) << "the top row";
        EXPECT_EQ(canvas.rgb(30, cell.bottom - 1), PixelOf(c.border)) << "the bottom row";
        EXPECT_EQ(canvas.rgb(30, 15), PixelOf(c.fill));
        EXPECT_EQ(canvas.rgb(cell.right - 1, 17), PixelOf(kGridSeparatorPen)) << "the separator";
        // Row 7 lies above the shortened separator, which starts at 10, so the separator's colour
        // may appear here only with the full-height flag.
        EXPECT_EQ(canvas.rgb(cell.right - 1, cell.top + 2) == PixelOf(kGridSeparatorPen), c.fullHeight);
        // The right edge is exclusive: the separator sits in column 69, and column 70 must still
        // be paper.
        EXPECT_EQ(canvas.rgb(cell.right, 15), kGridPartsPaper & 0xFFFFFF) << "nothing right of the cell";
    }
    // A style without the separator pen draws no separator.
    look->m_penGridSeparator.DeleteObject();
    PixelCanvas canvas(80, 40, kGridPartsPaper);
    // Also shows that the call takes a null grid. Counting over the whole canvas catches a
    // separator drawn at any place.
    look->DrawGridColumnHeaderBorder(DcOf(canvas.dc()).get(), nullptr, cell, FALSE);
    EXPECT_EQ(canvas.count(PixelOf(kGridSeparatorPen)), 0);
}

TEST_F(GridPartsTest, RowHeaderCells)
{
    // The fill begins at row 6, and the separator lies on row 25, which is just past the exclusive
    // bottom of the cell.
    const CRect cell(10, 5, 40, 25);
    for (const BOOL pressed : {FALSE, TRUE}) {
        SCOPED_TRACE(pressed);
        const COLORREF border = pressed ? kGridPressedBorder : kGridNormalBorder;
        PixelCanvas canvas(60, 40, kGridPartsPaper);
        EXPECT_FALSE(look->DrawGridRowHeaderBorder(DcOf(canvas.dc()).get(), nullptr, cell, pressed));
        EXPECT_EQ(canvas.rgb(25, 15), PixelOf(pressed ? kGridPressedFill : kGridNormalFill));
        EXPECT_EQ(canvas.rgb(25, cell.top), kGridPartsPaper & 0xFFFFFF) << "the fill starts one row lower";
        EXPECT_EQ(canvas.rgb(25, cell.bottom), PixelOf(kGridSeparatorPen)) << "the separator under the cell";
        // The side borders run from row 5, above the fill, down to row 25, so they also hold the
        // two ends of the separator's row.
        for (int y : {int(cell.top), 15, int(cell.bottom)}) {
            EXPECT_EQ(canvas.rgb(cell.left, y), PixelOf(border)) << y;
            EXPECT_EQ(canvas.rgb(cell.right - 1, y), PixelOf(border)) << y;
        }
    }
}

TEST_F(GridPartsTest, SelectAllCornerPressedAndNormal)
{
    // Eight different greys, so that a pressed colour used for a normal part, or light swapped
    // with dark, shows up as a wrong pixel.
    look->m_clrGridHeaderAllNormalBackStart = look->m_clrGridHeaderAllNormalBackFinish = RGB(1, 1, 1);
    look->m_clrGridHeaderAllPressedBackStart = look->m_clrGridHeaderAllPressedBackFinish = RGB(2, 2, 2);
    look->m_clrGridHeaderAllNormalSignStart = look->m_clrGridHeaderAllNormalSignFinish = RGB(3, 3, 3);
    look->m_clrGridHeaderAllPressedSignStart = look->m_clrGridHeaderAllPressedSignFinish = RGB(4, 4, 4);
    look->m_clrGridHeaderAllNormalBorderHighlighted = RGB(5, 5, 5);
    look->m_clrGridHeaderAllNormalBorderShadow = RGB(6, 6, 6);
    look->m_clrGridHeaderAllPressedBorderHighlighted = RGB(7, 7, 7);
    look->m_clrGridHeaderAllPressedBorderShadow = RGB(8, 8, 8);
    const struct {
        BOOL pressed;
        COLORREF back, sign, border, highlighted, shadow;
    } cases[] = {
        {FALSE, RGB(1, 1, 1), RGB(3, 3, 3), kGridNormalBorder, RGB(5, 5, 5), RGB(6, 6, 6)},
        {TRUE, RGB(2, 2, 2), RGB(4, 4, 4), kGridPressedBorder, RGB(7, 7, 7), RGB(8, 8, 8)},
    };
    const CRect corner(0, 0, 30, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed);
        PixelCanvas canvas(40, 40, kGridPartsPaper);
        // One DC is kept for the whole case, because the clip set further down must still be in
        // force for the calls after it.
        DcOf dc(canvas.dc());
        look->FillGridSelectAllArea(dc.get(), nullptr, corner, c.pressed);
        EXPECT_EQ(canvas.rgb(15, 15), PixelOf(c.back));
        // Goes after the fill, which covers the same rectangle and would otherwise paint over the
        // frames.
        EXPECT_FALSE(look->DrawGridSelectAllBorder(dc.get(), nullptr, corner, c.pressed));
        EXPECT_EQ(canvas.rgb(0, 15), PixelOf(c.border));
        EXPECT_EQ(canvas.rgb(29, 15), PixelOf(c.border));
        EXPECT_EQ(canvas.rgb(1, 15), PixelOf(c.highlighted)) << "the inner frame, light side";
        EXPECT_EQ(canvas.rgb(28, 15), PixelOf(c.shadow)) << "the inner frame, dark side";

        // The caller clips to the right half; the sign stays inside both.
        dc->IntersectClipRect(CRect(15, 0, 40, 40));
        // The sign is the lower right triangle of this 20 by 20 square, where the offsets from its
        // corner add up to more than 20. Pixel (22, 22) gives 17 + 17 = 34 and is inside; (17, 8)
        // gives 12 + 3 = 15 and is outside. Pixel (10, 23) gives 5 + 18 = 23, inside the triangle,
        // so only the caller's clip, from x = 15, keeps it clear.
        const CRect mark(5, 5, 25, 25);
        look->DrawGridSelectAllMarkForward(nullptr, dc.get(), mark, c.pressed);
        EXPECT_EQ(canvas.rgb(22, 22), PixelOf(c.sign)) << "inside the triangle";
        EXPECT_EQ(canvas.rgb(17, 8), PixelOf(c.back)) << "above the diagonal";
        EXPECT_EQ(canvas.rgb(10, 23), PixelOf(c.back)) << "outside the caller's clip";
        // A fill of the whole canvas makes the clip left on the DC visible: what changes colour is
        // inside it, what keeps the old colour is outside.
        dc->FillSolidRect(CRect(0, 0, 40, 40), RGB(9, 9, 9));
        EXPECT_EQ(canvas.rgb(17, 8), PixelOf(RGB(9, 9, 9))) << "the triangle clip is gone";
        EXPECT_EQ(canvas.rgb(10, 23), PixelOf(c.back)) << "the caller's clip is kept";
    }
}

// The grid asks for the mark with its own colour, or with none: then the
// look's sign, in the normal colours while not everything is selected.
TEST_F(GridPartsTest, SelectAllMarkInTheGridsColourOrTheLooksSign)
{
    look->m_clrGridHeaderAllNormalSignStart = look->m_clrGridHeaderAllNormalSignFinish = RGB(3, 3, 3);
    CKTGridCtrl grid;
    const CRect mark(0, 0, 20, 20);
    // Both canvases are as large as the mark, so the offsets are the coordinates: 17 + 17 is below
    // the diagonal of a 20 pixel square, 3 + 3 above it.
    PixelCanvas own(20, 20, kGridPartsPaper), sign(20, 20, kGridPartsPaper);
    look->DrawGridSelectAllMark(&grid, DcOf(own.dc()).get(), mark, RGB(7, 7, 7));
    EXPECT_EQ(own.rgb(17, 17), PixelOf(RGB(7, 7, 7)));
    // kNoColor stands for no colour given and hands the choice to the look, which here takes the
    // normal sign colour set above.
    look->DrawGridSelectAllMark(&grid, DcOf(sign.dc()).get(), mark, CKTVisualManager2007::kNoColor);
    EXPECT_EQ(sign.rgb(17, 17), PixelOf(RGB(3, 3, 3)));
    EXPECT_EQ(sign.rgb(3, 3), kGridPartsPaper & 0xFFFFFF) << "above the diagonal";
}

TEST_F(GridPartsTest, HeaderAreasGroupByItemsAndFilterRow)
{
    // The four parts share one canvas, side by side with gaps of ten columns between them.
    PixelCanvas canvas(200, 40, kGridPartsPaper);
    DcOf dc(canvas.dc());
    look->FillGridColumnHeader(dc.get(), nullptr, CRect(0, 0, 40, 20));
    EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 40, 20), PixelOf(globalData.clrBarFace)));
    look->FillGridRowHeader(dc.get(), nullptr, CRect(50, 0, 90, 20));
    EXPECT_EQ(canvas.rgb(60, 0), kGridPartsPaper & 0xFFFFFF) << "one row lower";
    EXPECT_TRUE(canvas.rectIs(CRect(50, 1, 90, 20), PixelOf(globalData.clrBarFace)));
    look->DrawGridGroupByItem(nullptr, dc.get(), CRect(100, 0, 140, 20));
    EXPECT_EQ(canvas.rgb(120, 10), PixelOf(kGridNormalFill));
    EXPECT_EQ(canvas.rgb(100, 10), PixelOf(kGridNormalBorder));
    EXPECT_EQ(canvas.rgb(139, 10), PixelOf(kGridNormalBorder));
    const CRect filter(150, 5, 190, 30);  // a fifth of the height: 5
    look->FillGridFilterRow(nullptr, dc.get(), filter);
    EXPECT_EQ(canvas.rgb(170, 5), PixelOf(kGridNormalBorder)) << "the line along the top";
    // With a null grid the line is at the top, so the last row must show the fill.
    EXPECT_EQ(canvas.rgb(170, 29), PixelOf(kGridNormalFill));
    EXPECT_EQ(canvas.rgb(170, 20), PixelOf(kGridNormalFill));
    EXPECT_EQ(canvas.rgb(189, 20), PixelOf(kGridSeparatorPen));
    // The height of 25 gives an inset of 5, so the separator starts at row 10 and row 7 still
    // shows the fill.
    EXPECT_EQ(canvas.rgb(189, 7), PixelOf(kGridNormalFill)) << "the separator is shortened";
}

TEST_F(GridPartsTest, TheFilterRowOfAGridShowingItsFilterBarHasItsLineAlongTheBottom)
{
    PixelCanvas canvas(60, 40, kGridPartsPaper);
    DcOf dc(canvas.dc());
    CKTGridCtrl grid;
    // Both passes paint the same rectangle of one canvas, so the second must also cover the line
    // that the first left along the top.
    for (BOOL shown : {FALSE, TRUE}) {
        grid.m_bFilterBar = shown;
        look->FillGridFilterRow(&grid, dc.get(), CRect(10, 5, 50, 30));
        EXPECT_EQ(canvas.rgb(30, 29), PixelOf(shown ? kGridNormalBorder : kGridNormalFill)) << shown;
        EXPECT_EQ(canvas.rgb(30, 5), PixelOf(shown ? kGridNormalFill : kGridNormalBorder)) << shown;
    }
}

TEST_F(GridPartsTest, RowTextColoursAndHeaderLineColour)
{
    // The layout flag decides first: without it the text is the window text colour. With it,
    // m_bNotOnDialog chooses between the bar text and the button shadow.
    const struct {
        BOOL layoutFlag, notOnDialog;
        COLORREF text;
    } cases[] = {
        {FALSE, TRUE, globalData.clrWindowText},
        {TRUE, TRUE, globalData.clrBarText},
        {TRUE, FALSE, globalData.clrBtnShadow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layoutFlag << c.notOnDialog);
        CKTGridCtrl grid;
        grid.m_bLayoutFlag = c.layoutFlag;
        grid.m_bNotOnDialog = c.notOnDialog;
        PixelCanvas canvas(40, 20, kGridPartsPaper);
        // The call does two jobs: it paints the background and returns the colour for the row's
        // text.
        EXPECT_EQ(look->FillGridRowBackground(DcOf(canvas.dc()).get(), &grid, CRect(0, 0, 40, 20), FALSE), c.text);
        PixelCanvas base(40, 20, kGridPartsPaper);
        // The qualified name bypasses virtual dispatch, so the base look itself paints the second
        // canvas as the reference.
        look->CKTVisualManager::FillGridRowBackground(DcOf(base.dc()).get(), &grid, CRect(0, 0, 40, 20), FALSE);
        EXPECT_EQ(canvas.rgb(20, 10), base.rgb(20, 10)) << "the base fill";
    }
    CKTGridCtrl grid;
    // In this mode the header line takes the skin's normal border colour; otherwise the answer is
    // the base look's.
    grid.m_bControlVMMode = TRUE;
    EXPECT_EQ(look->GetGridHeaderColors(&grid), kGridNormalBorder);
    grid.m_bControlVMMode = FALSE;
    EXPECT_EQ(look->GetGridHeaderColors(&grid), look->CKTVisualManager::GetGridHeaderColors(&grid));
}

TEST_F(GridPartsTest, DefaultColoursWithTheTreeColoursAGridAsksFor)
{
    look->m_GridColors.backgroundColor = RGB(1, 2, 3);
    look->m_GridColors.textColor = RGB(4, 5, 6);
    CKTGridCtrl plain;
    CKTGridColorData record;
    EXPECT_TRUE(look->GetGridDefaultColors(record, &plain));
    EXPECT_EQ(record.backgroundColor, RGB(1, 2, 3));
    EXPECT_EQ(record.textColor, RGB(4, 5, 6));
    TreeGrid tree;
    // The record still holds the values of the plain grid, so the tree's colours must really be
    // written over them.
    EXPECT_TRUE(look->GetGridDefaultColors(record, &tree));
    EXPECT_EQ(record.backgroundColor, look->GetTreeItemBackgroundColor(&tree));
    EXPECT_EQ(record.textColor, look->GetTreeItemTextColor(&tree));
    EXPECT_EQ(record.evenColors, look->m_GridColors.evenColors) << "the rest is the style's";
}

TEST_F(GridPartsTest, AlternateColourSet)
{
    const COLORREF base = RGB(90, 140, 200);
    CKTGridColorSet set;
    look->GetGridAlternateColors(nullptr, set, base);
    EXPECT_EQ(set.backColor, globalData.clrWindow);
    EXPECT_EQ(set.evenRowColor, RGB(255, 255, 255));
    EXPECT_EQ(set.oddRowColor, CKTVisualManager2007::GetPastelColor(base, TRUE, FALSE));
    EXPECT_EQ(set.selBorderColor, CKTVisualManager2007::GetMediumDeepColor(base));
    // The same function as for the odd rows, with both flags turned round.
    EXPECT_EQ(set.selTextColor, CKTVisualManager2007::GetPastelColor(base, FALSE, TRUE)) << "the 8th colour";
    EXPECT_EQ(set.shadowColor, CKTVisualManager2007::GetDeepColor(base));
    EXPECT_EQ(set.dataColor1, look->m_clrMenuShadow);
    // Blue and green raised to a lightness of 0.85 and lowered by 0.3.
    // (0.55 at full saturation: the other channels at a tenth).
    EXPECT_EQ(GetBValue(set.borderColor), 255);
    // At lightness 0.55 and full saturation the highest channel is 1.0 and the others are 2 x 0.55
    // - 1.0 = 0.1, that is 25.5 of 255. The tolerance of 1 leaves room for rounding either way.
    EXPECT_EQ(GetRValue(set.borderColor), GetGValue(set.borderColor));
    EXPECT_NEAR(GetRValue(set.borderColor), 26, 1);
    EXPECT_EQ(GetGValue(set.selColor), 255);
    EXPECT_EQ(GetRValue(set.selColor), GetBValue(set.selColor));
    EXPECT_NEAR(GetRValue(set.selColor), 26, 1);
    // A fresh record, so that the eighth colour cannot be left over from the first call.
    CKTGridColorSet work;
    // RGB() leaves the top byte zero, so no ordinary base colour can equal this value.
    look->GetGridAlternateColors(nullptr, work, 0xFF000000);
    EXPECT_EQ(work.selTextColor, globalData.clrBarFace) << "the style's work colour: the 8th is the bar face";
}
