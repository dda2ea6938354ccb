// Header cells laid out: where the image, the sort arrow or header button
// and the caption go for each alignment and option, when the caption is cut
// short, and the select-all mark's size.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "GridFixtures.h"
#include "GridPaintFixture.h"
#include "toolkit/grid/KTGridColumnsItem.h"
#include "toolkit/themes/KTVisualManager.h"

// A look that notes where it draws the select-all mark.
class CGridMarkLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CGridMarkLook)
public:
    // Static because the look is handed over as a runtime class, so the test has no instance of
    // its own to read from.
    static CRect s_mark;
    static COLORREF s_color;
    // Notes the arguments and then draws as usual, so the painting under test stays the same.
    void DrawGridSelectAllMark(CWnd* grid, CDC* dc, CRect rect, COLORREF color) override
    {
        s_mark = rect;
        s_color = color;
        CKTVisualManager::DrawGridSelectAllMark(grid, dc, rect, color);
    }
};
// Lets the manager be created from its runtime class, which is how the select-all test installs
// it.
IMPLEMENT_DYNCREATE(CGridMarkLook, CKTVisualManager)
CRect CGridMarkLook::s_mark;
COLORREF CGridMarkLook::s_color = 0;

namespace kt_grid_header_cell_test {

using gridtest::AddSolidImages;
using gridtest::BoundsOf;
using gridtest::Painted;
using marlevo::testkit::PixelCanvas;

// The image is found again by this colour in the painted pixels, so nothing else in the cell may
// use it.
constexpr COLORREF kImage = RGB(250, 120, 0);

// A grid that notes the arrow, button and caption rectangles of a header cell.
class HeaderProbe : public CKTGridCtrl {
public:
    // An optional tells a part that was not drawn from one drawn with an empty rectangle.
    std::optional<CRect> arrow, button, caption;
    UINT format = 0;
    void DrawSortArrow(CDC* dc, const CRect& rect, BOOL ascending) override
    {
        arrow = rect;
        CKTGridCtrl::DrawSortArrow(dc, rect, ascending);
    }
    void DrawHeaderButton(CDC* dc, const CRect& rect, int column, BOOL pressed, COLORREF color) override
    {
        button = rect;
        CKTGridCtrl::DrawHeaderButton(dc, rect, column, pressed, color);
    }
    // A later call overwrites an earlier one, so the probe suits tests that paint one header cell
    // between resets.
    BOOL DrawTextInRect(CDC* dc, CString text, CRect rect, UINT format_, const CRect* clip, BOOL noMeasuring) override
    {
        caption = rect;
        format = format_;
        return CKTGridCtrl::DrawTextInRect(dc, text, rect, format_, clip, noMeasuring);
    }
    // The format is left alone; the layout test reads it only after it has seen that a caption was
    // drawn.
    void Reset() { arrow = button = caption = std::nullopt; }
};

// Offsets from the cell's left edge; -1 stands for "not drawn".
struct Layout {
    int imageLeft;
    int captionLeft, captionRight;  // captionRight < 0: counted from the cell's right
    UINT align;
};

// Every expected offset is worked out from the constants, the grid's box size and the measured
// caption, so the table holds whatever font and scaling the machine uses. Each case runs twice,
// from the column and from a record, and both must give the same layout.
TEST(GridHeaderCell, LayoutByAlignmentAndOptions)
{
    constexpr int kMargin = 4, kInset = 3, kGap = 2, kSide = 16, kHeight = 24;
    Painted<HeaderProbe> p(0);
    HeaderProbe& grid = p.grid;
    AddSolidImages(grid.m_imagesHeader, kSide, {kImage});
    CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
    CKTGridColumnsItem* column = columns.GetColumn(1);
    column->m_iImage = 0;
    const int box = grid.m_nBoxSize;
    // The arrow is as wide as the box less an inset on both sides; without this the expected
    // rectangles would be empty or reversed.
    ASSERT_GT(box, 2 * kInset);
    PixelCanvas measure(10, -10);
    CDC* measureDc = CDC::FromHandle(measure.dc());
    const HFONT font = grid.SelectDefaultFont(measureDc);
    // Measured in the grid's own font, as the centred and right-aligned offsets depend on the
    // caption's width. A caption 60 wide, for example, puts the centred image at 2 + (200 - 60 -
    // 16) / 2 = 64 and the right-aligned one at 2 + 124 - 1 = 125.
    const int cw = columns.GetHeaderCaptionWidth(measureDc, 1, kMargin);
    ::SelectObject(measure.dc(), font);
    const int W = 200;
    // The image starts 2 from the cell's edge. The caption follows image and margin, 16 + 4 = 20,
    // with the gap of 2 added only when aligned left, so there it runs from 22 to 196 in a cell
    // 200 wide.
    const int left = kGap, afterImage = kSide + kMargin;

    // One option per case, so an arrow, a button, wrapping and image only are not combined here.
    enum Option { kNone, kSorted, kButton, kWrap, kImageOnly };
    // The narrow cases sit just below a limit. Image and arrow need 16 + box, so one pixel less
    // drops the arrow and keeps the image. At a width of 17 the image goes too, and the caption
    // takes its place from 4 to 13.
    const struct {
        const char* why;
        int width;
        int headerAlign;
        Option option;
        int imageLeft;                  // -1: no image
        int captionLeft, captionRight;  // offsets; captionLeft -1: no caption drawn
        // Wrapping swaps DT_SINGLELINE for DT_WORDBREAK. The value is not compared where no
        // caption is expected.
        UINT format;
        bool arrow, button;
    } cases[] = {
        {"image at the left", W, 0, kNone, left, kGap + afterImage, W - kMargin, 0x8804 | DT_SINGLELINE, false, false},
        {"centred", W, 2, kNone, left + (W - cw - kSide) / 2, afterImage, W - kMargin, 0x8805 | DT_SINGLELINE, false,
         false},
        {"right-aligned", W, 1, kNone, left + (W - cw - kSide) - 1, afterImage, W - kMargin, 0x8806 | DT_SINGLELINE,
         false, false},
        {"image right of the caption", W, CKTGridColumnsInfo::kHeaderImageRight, kNone, left + cw, kMargin,
         W - kSide - kMargin, 0x8804 | DT_SINGLELINE, false, false},
        {"sorted: the arrow at the right", W, 0, kSorted, left, kGap + afterImage, W - kInset - (box - 2 * kInset) - 1 - kMargin,
         0x8804 | DT_SINGLELINE, true, false},
        {"centred and sorted: the arrow's room kept", W, 2, kSorted, left + (W - cw - kSide - box) / 2, afterImage,
         W - kInset - (box - 2 * kInset) - 1 - kMargin, 0x8805 | DT_SINGLELINE, true, false},
        {"header button instead of the arrow", W, 0, kButton, left, kGap + afterImage, W - box - 1 - kMargin,
         0x8804 | DT_SINGLELINE, false, true},
        {"sorted but narrower than image and arrow: image only", kSide + box - 1, 0, kSorted, left, kGap + afterImage,
         kSide + box - 1 - kMargin, 0x8804 | DT_SINGLELINE, false, false},
        {"wrapping caption takes the width: centring moves nothing", W, 2, kWrap, left, afterImage, W - kMargin,
         0x8805 | DT_WORDBREAK, false, false},
        {"image only: no caption", W, 0, kImageOnly, left, -1, 0, 0, false, false},
        {"too narrow for the image", kSide + 1, 0, kNone, -1, kMargin, kSide + 1 - kMargin, 0x8804 | DT_SINGLELINE, false,
         false},
    };
    // The same cell painted from its column and from a record that describes it.
    for (const bool fromRecord : {false, true})
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SCOPED_TRACE(fromRecord ? "from a record" : "from the column");
        // Column and grid are shared by all cases, so every setting is written each time, the
        // unused ones included; otherwise a case would inherit from the one before.
        column->m_nHeaderAlign = c.headerAlign;
        column->m_bTextWrap = c.option == kWrap;
        column->m_bImageOnly = c.option == kImageOnly;
        grid.m_bColumnFilter = c.option == kButton;
        if (c.option == kSorted)
            grid.SetSortColumn(1, TRUE);
        else
            grid.RemoveSortColumn(1);
        // Without this, an arrow or button from the previous case would pass for one drawn now.
        grid.Reset();
        PixelCanvas canvas(400, -40);
        CDC* dc = CDC::FromHandle(canvas.dc());
        // The previous font is kept and selected back after painting, before the canvas and its
        // device context go.
        const HFONT old = grid.SelectDefaultFont(dc);
        // The cell stands away from the origin, so code that forgot to add the cell's left or top
        // would show up in every rectangle.
        const CRect cell(100, 8, 100 + c.width, 8 + kHeight);
        CRect rect = cell;
        if (fromRecord) {
            CKTGridHeaderItem item;
            item.nColumn = 1;
            item.strText = columns.GetColumnName(1);
            // The column keeps its alignment and the image-right flag in one number; the record
            // wants them apart.
            item.nAlign = c.headerAlign & 3;
            item.bImageOnRight = (c.headerAlign & CKTGridColumnsInfo::kHeaderImageRight) != 0;
            item.bMultiLine = c.option == kWrap;
            // Sorting, the column filter and image only are not copied into the record, yet the
            // same results are expected. The painter has to find them through the column number.
            item.nImage = 0;
            item.nTextMargin = kMargin;
            item.nArrowInset = kInset;
            grid.DrawHeaderItem(dc, rect, item);
        } else {
            columns.DrawColumn(dc, 1, rect, kMargin, kInset, FALSE, FALSE, FALSE);
        }
        ::SelectObject(canvas.dc(), old);

        const CRect image = BoundsOf(canvas, kImage);
        if (c.imageLeft < 0) {
            EXPECT_TRUE(image.IsRectEmpty());
        } else {
            // Centred in height: 8 + (24 - 16) / 2 = 12, so the image covers 12 to 28.
            const int top = cell.top + (kHeight - kSide) / 2;
            EXPECT_EQ(image, CRect(cell.left + c.imageLeft, top, cell.left + c.imageLeft + kSide, top + kSide));
        }
        if (c.captionLeft < 0) {
            EXPECT_FALSE(grid.caption.has_value());
        } else {
            // Must stop the test here, since the next lines read the optional's value.
            ASSERT_TRUE(grid.caption.has_value());
            EXPECT_EQ(*grid.caption, CRect(cell.left + c.captionLeft, cell.top, cell.left + c.captionRight, cell.bottom));
            EXPECT_EQ(grid.format, c.format);
        }
        ASSERT_EQ(grid.arrow.has_value(), c.arrow);
        if (c.arrow) {
            // The arrow loses the same strip at top and bottom: (24 - 6) * 0.134 is 2.4, cut to 2,
            // so it runs from 8 + 3 + 2 = 13 to 32 - 3 - 2 = 27.
            const int cut = static_cast<int>((kHeight - 2 * kInset) * 0.134);
            EXPECT_EQ(*grid.arrow, CRect(cell.right - kInset - (box - 2 * kInset), cell.top + kInset + cut,
                                         cell.right - kInset, cell.bottom - kInset - cut));
        }
        ASSERT_EQ(grid.button.has_value(), c.button);
        // Unlike the arrow, the button has no inset and fills the cell's full height at the right
        // edge.
        if (c.button) EXPECT_EQ(*grid.button, CRect(cell.right - box, cell.top, cell.right, cell.bottom));
    }
}

TEST(GridHeaderCell, ACaptionCutShortBecomesTheTooltip)
{
    Painted<> p(0);
    CKTGridColumnsInfo& columns = p.grid.GetColumnsInfo();
    columns.GetColumn(1)->m_strName = "A caption far wider than its cell";
    // One width far too small for the caption and one with ample room. The wide pass comes second,
    // so it also checks that the truncated state is taken back.
    for (const int width : {40, 380}) {
        SCOPED_TRACE(width);
        PixelCanvas canvas(400, -40);
        CDC* dc = CDC::FromHandle(canvas.dc());
        const HFONT old = p.grid.SelectDefaultFont(dc);
        CRect rect(0, 0, width, 24);
        // Painting comes before the questions below: whether the caption was cut depends on the
        // width it was drawn in.
        columns.DrawColumn(dc, 1, rect, 4, 3, FALSE, FALSE, FALSE);
        ::SelectObject(canvas.dc(), old);
        CString tip;
        columns.GetColumnHeaderTooltip(1, tip);
        EXPECT_EQ(columns.IsColumnTruncated(1), width == 40);
        EXPECT_EQ(tip, width == 40 ? CString("A caption far wider than its cell") : CString());
    }
}

TEST(GridHeaderCell, ARecordThatIsNoColumnShowsNoArrowOrButtonAndTellsWhetherItsCaptionWasCut)
{
    Painted<HeaderProbe> p(0);
    HeaderProbe& grid = p.grid;
    // Filtering and sorting are both on, so a real column could show either mark; the button wins
    // and the arrow stays away.
    grid.m_bColumnFilter = TRUE;
    grid.SetSortColumn(1, TRUE);
    for (const int width : {40, 380}) {
        SCOPED_TRACE(width);
        for (const BOOL notColumn : {FALSE, TRUE}) {
            grid.Reset();
            PixelCanvas canvas(400, -40);
            CDC* dc = CDC::FromHandle(canvas.dc());
            const HFONT old = grid.SelectDefaultFont(dc);
            CKTGridHeaderItem item;
            item.nColumn = 1;
            // The column number stays 1 in both passes. With this flag set, the record must not
            // pick up that column's button or arrow.
            item.bNotColumn = notColumn;
            item.strText = "A caption far wider than its cell";
            item.nTextMargin = 4;
            item.nArrowInset = 3;
            // Set beforehand so that the wide pass shows the painter clearing it; a painter that
            // only ever set it would fail at 380.
            item.bTruncated = TRUE;
            grid.DrawHeaderItem(dc, CRect(0, 0, width, 24), item);
            ::SelectObject(canvas.dc(), old);
            EXPECT_EQ(grid.button.has_value(), !notColumn) << "a real column with filtering on shows its button";
            EXPECT_FALSE(grid.arrow.has_value()) << "the button stands instead of the arrow";
            EXPECT_EQ(item.bTruncated, width == 40);
            ASSERT_TRUE(grid.caption.has_value());
        }
    }
}

// A grid that notes every caption rectangle its text routine gets.
class CaptionProbe : public CKTGridCtrl {
public:
    // A whole paint brings many captions, so all are kept and the test picks out those it needs.
    std::vector<CRect> captions;
    BOOL DrawTextInRect(CDC* dc, CString text, CRect rect, UINT format, const CRect* clip, BOOL noMeasuring) override
    {
        captions.push_back(rect);
        return CKTGridCtrl::DrawTextInRect(dc, text, rect, format, clip, noMeasuring);
    }
};

TEST(GridHeaderCell, GroupByItemsStandOnAStaircase)
{
    Painted<CaptionProbe> p(3);
    CaptionProbe& grid = p.grid;
    grid.m_bGroupByBox = TRUE;
    // The two parts are scaled one by one and then added; scaling their sum could round
    // differently.
    const int margin = grid.ScaleForWindow(2) + grid.ScaleForWindow(grid.GetTextMargin());
    for (int grouped = 0; grouped <= 3; ++grouped) {
        SCOPED_TRACE(grouped);
        // Each pass adds one more column to the same grid, so the earlier groups stay and the
        // staircase grows by a step.
        if (grouped > 0) grid.InsertGroupColumn(grouped - 1, grouped - 1);
        // The height of the group-by box is read below and must already fit the number of grouped
        // columns.
        grid.AdjustLayout();
        PixelCanvas canvas(400, -300);
        grid.captions.clear();
        p.Paint(canvas);
        std::vector<CRect> items;
        for (const CRect& caption : grid.captions)
            if (caption.top < grid.m_nGroupByBoxHeight) items.push_back(caption);
        // The loop below indexes one item for each grouped column, so a wrong count has to end the
        // test here.
        ASSERT_EQ(items.size(), static_cast<size_t>(grouped));
        CDC* dc = CDC::FromHandle(canvas.dc());
        const HFONT old = grid.SelectDefaultFont(dc);
        // Items start at 9, each as wide as its text plus 52, with a gap of 4. With a text 30
        // wide, the first covers 9 to 91 and the second starts at 95.
        int left = 9;
        for (int i = 0; i < grouped; ++i) {
            const int width = dc->GetTextExtent(grid.GetColumnName(i)).cx + 49 + 3;
            // Each step lies 10 lower than the last: 7, 17, 27.
            const int top = 7 + 10 * i;
            // The bottom is capped at the box's height, so a low step is cut there and does not
            // reach into the column headers.
            const CRect item(left, top, left + width, std::min(top + 3 + grid.m_nBaseHeight, grid.m_nGroupByBoxHeight));
            EXPECT_EQ(items[i], CRect(item.left + margin, item.top, item.right - margin, item.bottom)) << i;
            left += width + 4;
        }
        ::SelectObject(canvas.dc(), old);
        if (grouped == 0) {
            // Text in the group-by box: pixels of neither the box's nor the prompt box's fill.
            const uint32_t box = canvas.rgb(1, 1), prompt = canvas.rgb(6, 6);
            int ink = 0;
            for (int y = 0; y < grid.m_nGroupByBoxHeight; ++y)
                for (int x = 0; x < 400; ++x) ink += canvas.rgb(x, y) != box && canvas.rgb(x, y) != prompt ? 1 : 0;
            EXPECT_NE(box, prompt) << "the prompt has a box of its own";
            EXPECT_GT(ink, 100) << "the prompt is written";
        }
    }
}

// A grid that notes the state each column header cell is drawn in.
class StateProbe : public CKTGridCtrl {
public:
    std::vector<int> states;
    void DrawHeaderPart(CDC* dc, const CKTGridHeaderParams& params) override
    {
        // A full paint also draws other header parts; only column 1's own cell is noted.
        if (params.nKind == 1 && params.nColumn == 1) states.push_back(params.nState);
        CKTGridCtrl::DrawHeaderPart(dc, params);
    }
};

TEST(GridHeaderCell, HeaderCellsAreNormalHotOrPressed)
{
    Painted<StateProbe> p(1);
    StateProbe& grid = p.grid;
    // Dragging outranks the mouse: a cell both hot and dragged is drawn in state 3. A resize in
    // progress takes the pressed look away but leaves the hot one, hence 2 in the last case.
    const struct {
        const char* why;
        // The value -1 means that no column is in that state.
        int hot, dragged, resized;
        int state;
    } cases[] = {
        {"normal", -1, -1, -1, 1},
        {"under the mouse", 1, -1, -1, 2},
        {"dragged", -1, 1, -1, 3},
        {"dragged and hot", 1, 1, -1, 3},
        {"not pressed while a column is resized", 1, 1, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        grid.GetColumnsInfo().SetHotColumn(c.hot);
        grid.m_nDraggedColumn = c.dragged;
        grid.m_nResizeColumn = c.resized;
        grid.states.clear();
        PixelCanvas canvas(400, -300);
        p.Paint(canvas);
        // Comparing with a list of one also checks that the cell is drawn exactly once per paint.
        EXPECT_EQ(grid.states, std::vector<int>{c.state});
    }
    grid.m_nDraggedColumn = grid.m_nResizeColumn = -1;
}

TEST(GridHeaderCell, TheSelectAllMarkSitsBottomRightAtItsSize)
{
    Painted<> p(1);
    CKTGridCtrl& grid = p.grid;
    const int box = grid.m_nBoxSize;
    const struct {
        const char* why;
        CRect corner;
        // The side is the smallest of the box size less 5, the height less 10 and the width less
        // 10. A corner 13 wide leaves 3; one 10 wide leaves nothing, and no mark is drawn.
        int side;
    } cases[] = {
        {"a large corner: box size - 5", CRect(0, 0, 60, 40), box - 5},
        {"a low corner: its height less 10", CRect(0, 0, 60, 10 + box - 8), box - 8},
        {"a narrow corner: its width less 10", CRect(0, 0, 10 + 3, 40), 3},
        {"no room: no mark", CRect(0, 0, 10, 40), 0},
    };
    // The default look is shared by the whole process, so it is put back at the end of the test.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CGridMarkLook));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The rectangle is static and still holds the last case's mark, which would hide a mark
        // that was not drawn.
        CGridMarkLook::s_mark.SetRectEmpty();
        CKTGridHeaderParams params;
        // This kind is the corner cell; column headers are kind 1, as the state probe above uses.
        params.nKind = 3;
        params.rect = c.corner;
        PixelCanvas canvas(80, -50);
        grid.DrawHeaderPart(CDC::FromHandle(canvas.dc()), params);
        if (c.side == 0) {
            EXPECT_TRUE(CGridMarkLook::s_mark.IsRectEmpty());
            continue;
        }
        // The mark keeps 5 from the right and bottom edges and grows up and to the left. In the 60
        // by 40 corner it ends at (55, 35).
        const CPoint corner(c.corner.right - 5, c.corner.bottom - 5);
        EXPECT_EQ(CGridMarkLook::s_mark, CRect(corner.x - c.side, corner.y - c.side, corner.x, corner.y));
        EXPECT_EQ(CGridMarkLook::s_color, CKTGridColorData::kNoColor) << "the look's own colour";
    }
    // A coloured corner: the mark mixes 70 % text and 30 % fill.
    grid.m_ColorData.headerColors.fillColor = RGB(0, 100, 200);
    // By channel: red 0.7 * 200 + 0.3 * 0 = 140, green 70 + 30 = 100, blue 0 + 0.3 * 200 = 60.
    grid.m_ColorData.headerColors.textColor = RGB(200, 100, 0);
    CKTGridHeaderParams params;
    params.nKind = 3;
    params.rect.SetRect(0, 0, 60, 40);
    PixelCanvas canvas(80, -50);
    grid.DrawHeaderPart(CDC::FromHandle(canvas.dc()), params);
    EXPECT_EQ(CGridMarkLook::s_color, RGB(140, 100, 60));
    CKTVisualManager::SetDefaultManager(nullptr);
}

}  // namespace kt_grid_header_cell_test
