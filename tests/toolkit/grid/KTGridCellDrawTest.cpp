// A cell's icons and text: the state icon picked from the column's set
// (clamped, reversed, at either edge), the item image left out of a cell
// too narrow for it, the text format by alignment and layout flags, and the
// adornment after the text.
#include <gtest/gtest.h>

#include <vector>

#include "GridFixtures.h"
#include "GridPaintFixture.h"
#include "toolkit/grid/KTGridDataStateIconSet.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridItemAdornment.h"

namespace kt_grid_cell_draw_test {

using gridtest::Painted;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

using gridtest::AddSolidImages;
using gridtest::BoundsOf;

// The expected values fit state * count / 100 in whole numbers, held to the last icon. With 4
// icons, 24 gives 0, 25 gives 1, 99 gives 3, and 100 would give 4 and is held to 3. Reversing
// counts from the other end, so 25 gives 3 - 1 = 2. An empty set answers -1, which callers must
// not use as an image index.
TEST(GridCellDraw, StateIconIndexIsClampedAndReversed)
{
    const struct {
        int count, state;
        BOOL reversed;
        int index;
    } cases[] = {
        {4, 0, FALSE, 0},  {4, 24, FALSE, 0}, {4, 25, FALSE, 1}, {4, 99, FALSE, 3}, {4, 100, FALSE, 3},
        {4, 0, TRUE, 3},   {4, 25, TRUE, 2},  {4, 100, TRUE, 0}, {1, 100, FALSE, 0}, {0, 50, FALSE, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKTGridDataStateIconSet::GetIconIndex(c.count, c.state, c.reversed), c.index)
            << c.count << " icons, state " << c.state << (c.reversed ? " reversed" : "");
}

TEST(GridCellDraw, TheColumnsStateIconsPickAndPlaceTheIcon)
{
    // Each icon is one solid colour, so the pixels on the canvas tell both which icon was drawn
    // and where.
    constexpr COLORREF kColors[3] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    const struct {
        const char* why;
        // With three icons, 10 picks index 0, 50 picks index 1, and 100 is held to index 2, or
        // becomes index 0 when reversed.
        int state;
        BOOL reversed, atRight;
        COLORREF drawn;
    } cases[] = {
        {"low value, first icon at the left", 10, FALSE, FALSE, kColors[0]},
        {"full value, last icon", 100, FALSE, FALSE, kColors[2]},
        {"reversed: full value gives the first icon", 100, TRUE, FALSE, kColors[0]},
        {"middle value at the right edge", 50, FALSE, TRUE, kColors[1]},
    };
    Painted<> p(1);
    auto* set = new CKTGridDataStateIconSet;
    AddSolidImages(set->m_Images, 10, {kColors[0], kColors[1], kColors[2]});
    // The key is the column index, and it must match the GetItem(1) below, or the item would find
    // no icon set.
    p.grid.m_mapDataStateIcons.SetAt(1, set);
    CKTGridItem* item = p.grid.GetRowById(0)->GetItem(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The set stays in the grid's map during the loop, so changing its flags through this
        // pointer is enough for the next drawing to follow them.
        set->m_bReversed = c.reversed;
        set->m_bIconAtRight = c.atRight;
        item->SetStateIcon(c.state);
        PixelCanvas canvas(200, -40);
        const CRect cell(20, 5, 120, 25);
        // OnDrawIcon takes the rectangle by reference and cuts the icon's share off it. The copy
        // keeps the original cell for working out the expected places.
        CRect rect = cell;
        item->OnDrawIcon(CDC::FromHandle(canvas.dc()), rect);
        const int margin = p.grid.ScaleForWindow(p.grid.GetTextMargin());
        const CRect icon = BoundsOf(canvas, c.drawn);
        // The margin lies between the icon and the cell's edge. With a margin m the icon starts at
        // 20 + m on the left, or at 120 - m - 10 on the right.
        const int left = c.atRight ? cell.right - margin - 10 : cell.left + margin;
        // The icon hangs one pixel below the cell's top and is not centred: in the cell from 5 to
        // 25 it covers rows 6 to 15.
        EXPECT_EQ(icon, CRect(left, cell.top + 1, left + 10, cell.top + 11));
        for (COLORREF other : kColors)
            if (other != c.drawn) EXPECT_EQ(canvas.count(PixelOf(other)), 0) << "one icon only";
        // Only the icon's side moves, by one margin plus the 10 pixels of the icon. No second gap
        // is taken between icon and text here.
        const CRect rest = c.atRight ? CRect(cell.left, cell.top, cell.right - margin - 10, cell.bottom)
                                          : CRect(cell.left + margin + 10, cell.top, cell.right, cell.bottom);
        EXPECT_EQ(rect, rest) << "the text keeps the rest";
    }
}

TEST(GridCellDraw, TheImageNeedsRoomForItselfAndItsMargin)
{
    constexpr COLORREF kImage = RGB(250, 120, 0);
    const struct {
        const char* why;
        // Above 16 this is the cell's real width. 0 and -1 are offsets from margin + 16, because
        // the margin is known only once the grid exists, and 10 is again a real width.
        int width;
        BOOL atRight;
        BOOL drawn;
    } cases[] = {
        {"wide cell, image at the left", 60, FALSE, TRUE},
        {"wide cell, image at the right", 60, TRUE, TRUE},
        {"exactly margin + image", 0, FALSE, TRUE},
        {"one pixel narrower than margin + image", -1, FALSE, FALSE},
        {"narrower than the image", 10, FALSE, FALSE},
    };
    Painted<> p(1);
    AddSolidImages(p.grid.m_imagesItems, 16, {kImage});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The side of the image travels in the column's alignment value as an extra bit, so it has
        // to be masked out wherever that value is read as text alignment.
        p.grid.GetColumnsInfo().SetColumnDataAlign(0, c.atRight ? CKTGridItem::kColumnImageRight : 0);
        CKTGridItem* item = p.grid.GetRowById(0)->GetItem(0);
        item->SetImage(0);
        const int margin = p.grid.ScaleForWindow(p.grid.GetTextMargin());
        const int width = c.width > 16 ? c.width : margin + 16 + c.width;
        // The value 10 is caught here, since the line above would have read it as an offset and
        // made the cell margin + 26 wide.
        const CRect cell(10, 4, 10 + (c.width == 10 ? 10 : width), 24);
        CRect rect = cell;
        PixelCanvas canvas(100, -30);
        item->OnDrawIcon(CDC::FromHandle(canvas.dc()), rect);
        if (!c.drawn) {
            EXPECT_EQ(canvas.count(PixelOf(kImage)), 0);
            // Without room for the image the rectangle must come back untouched. Taking off the
            // margin alone would shift the text for a picture nobody sees.
            EXPECT_EQ(rect, cell) << "the whole cell is left for the text";
            continue;
        }
        const int left = c.atRight ? cell.right - margin - 16 : cell.left + margin;
        // The image is centred vertically, and an odd spare pixel goes above it. Here (4 + 24 - 16
        // + 1) / 2 is 6, so the image covers rows 6 to 21.
        const int top = (cell.top + cell.bottom - 16 + 1) / 2;
        EXPECT_EQ(BoundsOf(canvas, kImage), CRect(left, top, left + 16, top + 16));
        if (c.atRight)
            EXPECT_EQ(rect.right, cell.right - margin - 16);
        else
            EXPECT_EQ(rect.left, cell.left + margin + 16);
        // Checked with the image on either side: the column's image bit must not leak into the
        // value that chooses the text format.
        EXPECT_EQ(item->GetAlignment(), 0) << "the image bit is no text alignment";
    }
}

TEST(GridCellDraw, ADisabledRowWritesGreyOverTheCellsOwnColour)
{
    constexpr COLORREF kOwn = RGB(230, 0, 0);
    Painted<> p(2);
    // Both rows get the same colour, so the row's enabled state is the only difference between
    // them when the pixels are counted.
    for (int r = 0; r < 2; ++r) p.grid.GetRowById(r)->GetItem(0)->SetTextColor(kOwn);
    p.grid.GetRowById(0)->Enable(FALSE);
    PixelCanvas canvas(400, -300);
    p.Paint(canvas);
    // Counts clearly red pixels, not exact matches, because smoothed glyph edges blend the text
    // colour with the background.
    const auto reddish = [&](const CRect& area) {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const uint32_t c = canvas.rgb(x, y);  // 0x00RRGGBB
                // The comparison adds 0 or 1. Shifts bind tighter than the mask, so c >> 16 & 0xFF
                // is the red byte.
                n += (c >> 16 & 0xFF) > 150 && (c >> 8 & 0xFF) < 90 && (c & 0xFF) < 90;
            }
        return n;
    };
    EXPECT_EQ(reddish(p.grid.GetRowById(0)->GetRect()), 0) << "the disabled row";
    // The enabled row is the control: without it, a count of 0 above could also mean that no text
    // was drawn at all.
    EXPECT_GT(reddish(p.grid.GetRowById(1)->GetRect()), 0) << "the enabled row keeps the cell's colour";
}

// A grid that notes the text rectangles and formats its text routine gets.
class TextProbeGrid : public CKTGridCtrl {
public:
    struct Call {
        CRect rect;
        UINT format;
    };
    std::vector<Call> calls;
    BOOL DrawTextInRect(CDC* dc, CString text, CRect rect, UINT format, const CRect* clip,
                        BOOL noMeasuring) override
    {
        // The call is noted before the base class draws, so the record holds exactly what the cell
        // passed in, and the normal drawing still happens.
        calls.push_back({rect, format});
        return CKTGridCtrl::DrawTextInRect(dc, text, rect, format, clip, noMeasuring);
    }
};

TEST(GridCellDraw, TextFlagsByAlignmentAndLayout)
{
    using Item = CKTGridItem;
    // DT_LEFT and DT_TOP are zero, so left and top cases can only be recognised by the absence of
    // the other alignment bits.
    constexpr UINT kAlways = DT_NOPREFIX | DT_END_ELLIPSIS;
    const struct {
        const char* why;
        DWORD flags;
        // The column's alignment counts only when the item's flags name none: 1 gives DT_RIGHT for
        // a plain item, while an item with kFlagAlignLeft stays left in a column set to 2.
        int columnAlign;
        UINT format;
    } cases[] = {
        {"left, one line, centred vertically", 0, 0, kAlways | DT_VCENTER | DT_SINGLELINE},
        {"right", Item::kFlagAlignRight, 0, kAlways | DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
        {"centred", Item::kFlagAlignCenter, 0, kAlways | DT_CENTER | DT_VCENTER | DT_SINGLELINE},
        {"the column's alignment", 0, 1, kAlways | DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
        {"the item's own left wins", Item::kFlagAlignLeft, 2, kAlways | DT_VCENTER | DT_SINGLELINE},
        {"top", Item::kFlagTop, 0, kAlways | DT_SINGLELINE},
        {"bottom", Item::kFlagBottom, 0, kAlways | DT_BOTTOM | DT_SINGLELINE},
        {"top wins over bottom", Item::kFlagTop | Item::kFlagBottom, 0, kAlways | DT_SINGLELINE},
        {"several lines", Item::kFlagMultiLine, 0, kAlways | DT_VCENTER},
        {"several wrapped lines", Item::kFlagMultiLine | Item::kFlagWordWrap, 0, kAlways | DT_VCENTER | DT_WORDBREAK},
        {"wrapping needs several lines", Item::kFlagWordWrap, 0, kAlways | DT_VCENTER | DT_SINGLELINE},
    };
    Painted<TextProbeGrid> p(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        p.grid.GetColumnsInfo().SetColumnDataAlign(0, c.columnAlign);
        CKTGridItem* item = p.grid.GetRowById(0)->GetItem(0);
        // One item serves all cases. Flags and column alignment are both set afresh each round, so
        // nothing carries over from the case before.
        item->SetFlags(c.flags);
        PixelCanvas canvas(400, -300);
        const CRect cell(10, 10, 110, 40);
        // Cleared just before the draw, so the size check below counts this one call and index 0
        // belongs to the current case.
        p.grid.calls.clear();
        item->OnDrawValue(CDC::FromHandle(canvas.dc()), cell);
        ASSERT_EQ(p.grid.calls.size(), 1u);
        EXPECT_EQ(p.grid.calls[0].format, c.format);
        CRect text = cell;
        const int margin = p.grid.ScaleForWindow(p.grid.GetTextMargin());
        // The margin is taken off all four sides, so it limits the text's height as well as its
        // width.
        text.DeflateRect(margin, margin);
        EXPECT_EQ(p.grid.calls[0].rect, text);
    }
}

// A 10 x 10 green square; counts its drawings.
class Square : public CKTGridItemAdornment {
public:
    // A fixed size makes the expected place depend only on the cell, the margin and the end of the
    // text.
    CSize Measure(CDC* /*dc*/, CKTGridItem* /*item*/) override { return CSize(10, 10); }
    void Draw(CDC* dc, const CRect& rect, CKTGridItem* /*item*/) override { dc->FillSolidRect(rect, kGreen); }
    BOOL IsVisible() const override { return visible; }
    static constexpr COLORREF kGreen = RGB(0, 160, 0);
    BOOL visible = TRUE;
};

TEST(GridCellDraw, TheAdornmentFollowsTheTextOrTakesTheRightEdge)
{
    const struct {
        const char* why;
        DWORD flags;
        int width;
        BOOL visible;
        bool drawn, atRight;
    } cases[] = {
        {"left text: right after it", 0, 100, TRUE, true, false},
        {"right-aligned: at the right edge", CKTGridItem::kFlagAlignRight, 100, TRUE, true, true},
        {"no room beside the text", 0, 12, TRUE, false, false},
        {"not visible", 0, 100, FALSE, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A new grid for each case gives every adornment a fresh cell, and no flags or text end
        // are left from the case before.
        Painted<> p(1);
        CKTGridItem* item = p.grid.GetRowById(0)->GetItem(0);
        // The flags are added to the item's own, unlike in the format test, so the cell keeps its
        // defaults.
        item->SetFlags(item->GetFlags() | c.flags);
        auto* square = new Square;
        square->visible = c.visible;
        item->SetAdornment(square);
        PixelCanvas canvas(200, -30);
        const CRect cell(0, 0, c.width, 20);
        item->OnDrawValue(CDC::FromHandle(canvas.dc()), cell);
        // Green comes from the adornment alone, so an empty bounding rectangle means that Draw
        // painted nothing.
        const CRect drawn = BoundsOf(canvas, Square::kGreen);
        if (!c.drawn) {
            EXPECT_TRUE(drawn.IsRectEmpty());
            continue;
        }
        // The full size is required: an adornment is drawn whole or not at all, never squeezed. In
        // the 12 pixel cell only 2 pixels would remain beside it.
        ASSERT_EQ(drawn.Size(), CSize(10, 10));
        const int margin = p.grid.ScaleForWindow(p.grid.GetTextMargin());
        if (c.atRight)
            EXPECT_EQ(drawn.right, cell.right - margin);
        else
            EXPECT_EQ(drawn.left, item->GetTextEnd() + margin) << "one gap after the text";
        // Matters most for right-aligned text, which has to end before the square and not run
        // underneath it.
        EXPECT_LE(item->GetTextEnd(), drawn.left) << "the text stays clear of it";
    }
}

// A cell that never takes the selected look.
class PlainCell : public CKTGridItem {
public:
    BOOL CanBeDrawnSelected() const override { return FALSE; }
};

TEST(GridCellDraw, ACellThatRefusesTheSelectedLookKeepsItsBackground)
{
    Painted<> p(3);
    CKTGridRow* row = p.grid.GetRowById(1);
    auto* plain = new PlainCell;
    plain->SetBackgroundColor(RGB(250, 250, 0));
    row->ReplaceItem(2, plain);
    // Laid out again after the exchange, because the pixel checks below read the new cell's
    // rectangle.
    p.grid.AdjustLayout();
    p.grid.SetCurSel(CKTGridItemID(0, 0), 0x88, FALSE);
    p.grid.SetCurSel(CKTGridItemID(1, 2), 0x108, FALSE);
    // The selection must really cover the cell, or its unchanged background would prove nothing.
    ASSERT_TRUE(row->GetItem(2)->IsSelected());
    PixelCanvas canvas(400, -300);
    p.Paint(canvas);
    const CRect cell = row->GetItem(2)->GetRect();
    // Sampled four pixels inside the corner, away from the cell's border lines.
    EXPECT_EQ(canvas.rgb(cell.left + 4, cell.top + 4), PixelOf(RGB(250, 250, 0)));
    CKTGridItem* neighbour = row->GetItem(1);
    // The neighbour gets the same colour and is selected too, so the answer of CanBeDrawnSelected
    // is what separates the two results.
    neighbour->SetBackgroundColor(RGB(250, 250, 0));
    ASSERT_TRUE(neighbour->IsSelected());
    PixelCanvas again(400, -300);
    p.Paint(again);
    const CRect other = neighbour->GetRect();
    EXPECT_NE(again.rgb(other.left + 4, other.top + 4), PixelOf(RGB(250, 250, 0)))
        << "a plain cell of its own colour takes the selected look";
}

}  // namespace kt_grid_cell_draw_test
