// The grid's picture: the order of its areas, the empty text, rows drawn
// the same by a partial repaint as by a full one, the text routine, cell
// backgrounds and value indicators, header parts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GridFixtures.h"
#include "GridPaintFixture.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/themes/KTVisualManager.h"

// A look that notes where it draws the selection frame and the frozen
// lines, and answers colours of its own for expand boxes and the no-match text.
class CGridFrameLook : public CKTVisualManager {
    // The tests install the look by its runtime class and never hold the instance, so it must be
    // creatable by name. This is also why everything it records is static.
    DECLARE_DYNCREATE(CGridFrameLook)
public:
    static constexpr COLORREF kExpandBox = RGB(200, 30, 40);
    static constexpr COLORREF kNoMatch = RGB(20, 160, 60);
    // Keeps only the last frame drawn. It outlives a test, so clear it before a paint whose frame
    // is to be checked.
    static CRect s_frame;
    static std::vector<std::pair<CRect, BOOL>> s_frozenLines;
    void DrawGridFilterBox(CWnd* grid, CDC* dc, CRect rect) override
    {
        s_frame = rect;
        CKTVisualManager::DrawGridFilterBox(grid, dc, rect);
    }
    void DrawGridFrozenLine(CWnd* grid, CDC* dc, CPoint from, CPoint to, BOOL vertical) override
    {
        // The rectangle has no area: a vertical line has equal left and right, a horizontal one
        // equal top and bottom. Readers use left for the first and top for the second.
        s_frozenLines.emplace_back(CRect(from, to), vertical);
        CKTVisualManager::DrawGridFrozenLine(grid, dc, from, to, vertical);
    }
    COLORREF GetGridExpandBoxColor(CWnd*) override { return kExpandBox; }
    COLORREF GetGridNoMatchTextColor(CWnd*) override { return kNoMatch; }
    // Filter matches and the scroll bars' corner.
    static constexpr COLORREF kFilterBack = RGB(250, 220, 10);
    static constexpr COLORREF kFilterText = RGB(120, 0, 140);
    static constexpr COLORREF kTrack = RGB(30, 140, 150);
    // Static, so it carries over from test to test; whoever turns it on has to turn it off again.
    static BOOL s_drawsScrollBars;
    static int s_trackFlags;  // the flags of the last track drawn, one bit each
    // One virtual answers for both colours, and the argument chooses between the highlight's
    // background and its text.
    COLORREF GetGridFilterHighlightColor(BOOL background) override { return background ? kFilterBack : kFilterText; }
    BOOL IsOwnerDrawnScrollBar() override { return s_drawsScrollBars; }
    void DrawScrollBarTrack(CDC* dc, CWnd*, CRect rect, BOOL horizontal, BOOL upper, BOOL hot, BOOL pressed,
                            BOOL disabled) override
    {
        // A horizontal, hot track would give 1 + 4 = 5, and a track with every flag off gives 0.
        s_trackFlags = (horizontal ? 1 : 0) | (upper ? 2 : 0) | (hot ? 4 : 0) | (pressed ? 8 : 0) | (disabled ? 16 : 0);
        // Fills flat and leaves the base out, so that single pixels can be compared with the track
        // colour.
        dc->FillSolidRect(rect, kTrack);
    }
};
BOOL CGridFrameLook::s_drawsScrollBars = FALSE;
// No set of flags gives -1, so it means that no track was drawn, as distinct from 0, a track with
// all flags off.
int CGridFrameLook::s_trackFlags = -1;
IMPLEMENT_DYNCREATE(CGridFrameLook, CKTVisualManager)
CRect CGridFrameLook::s_frame;
std::vector<std::pair<CRect, BOOL>> CGridFrameLook::s_frozenLines;

namespace kt_grid_paint_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

// A grid that notes which area virtuals ran, in order.
class ProbeGrid : public CKTGridCtrl {
public:
    std::vector<std::string> calls;
    // The number of area virtuals now running. It must be back at 0 between areas, which the
    // destructor of Note takes care of.
    int depth = 0;
    // Notes the area while no other area is running.
    struct Note {
        ProbeGrid& grid;
        // The first area finds depth 0 and is noted. An area called from inside it finds 1 and is
        // left out, so the list holds the top-level order even where one area draws another.
        Note(ProbeGrid& g, const char* name) : grid(g)
        {
            if (grid.depth++ == 0) grid.calls.push_back(name);
        }
        ~Note() { --grid.depth; }
    };
    // As in the other overrides, the Note lives until the base call has returned, so whatever the
    // base draws counts as nested.
    void FillBackground(CDC* dc, const CRect& rect) override
    {
        Note note(*this, "background");
        CKTGridCtrl::FillBackground(dc, rect);
    }
    void FillRowHeaderColumn(CDC* dc, const CRect& rect) override
    {
        Note note(*this, "row header column");
        CKTGridCtrl::FillRowHeaderColumn(dc, rect);
    }
    void DrawFilterBar(CDC* dc) override { Note note(*this, "filter bar"); CKTGridCtrl::DrawFilterBar(dc); }
    void DrawRows(CDC* dc) override { Note note(*this, "rows"); CKTGridCtrl::DrawRows(dc); }
    void DrawFrozenLines(CDC* dc) override { Note note(*this, "frozen lines"); CKTGridCtrl::DrawFrozenLines(dc); }
    void DrawSelectionFrame(CDC* dc) override { Note note(*this, "selection frame"); CKTGridCtrl::DrawSelectionFrame(dc); }
    void FillTopStrip(CDC* dc) override { Note note(*this, "top strip"); CKTGridCtrl::FillTopStrip(dc); }
    void FillBottomStrip(CDC* dc) override { Note note(*this, "bottom strip"); CKTGridCtrl::FillBottomStrip(dc); }
    void DrawGroupByBox(CDC* dc, const CRect& rect) override
    {
        Note note(*this, "group-by box");
        CKTGridCtrl::DrawGroupByBox(dc, rect);
    }
    void DrawSelectAll(CDC* dc) override { Note note(*this, "select all"); CKTGridCtrl::DrawSelectAll(dc); }
    void DrawHeader(CDC* dc) override { Note note(*this, "header"); CKTGridCtrl::DrawHeader(dc); }
};

using gridtest::Painted;

TEST(GridPaint, AreasArePaintedInTheirOrder)
{
    Painted<ProbeGrid> p(5);
    // The filter bar and the group-by box are switched on so that their areas take part in the
    // order.
    p.grid.m_bFilterBar = TRUE;
    p.grid.m_bGroupByBox = TRUE;
    p.grid.AdjustLayout();
    // Drops anything noted during creation and layout, leaving only the calls of the paint below.
    p.grid.calls.clear();
    PixelCanvas canvas(400, -300);
    p.Paint(canvas);
    const std::vector<std::string> expected = {"background", "row header column", "filter bar", "rows",
                                               "frozen lines", "selection frame", "top strip", "bottom strip",
                                               "group-by box", "select all", "header"};
    EXPECT_EQ(p.grid.calls, expected);
}

TEST(GridPaint, AnEmptyGridShowsItsTextAThirdDown)
{
    Painted<> p(0, FALSE);
    p.grid.m_strEmptyText = "No rows";
    const COLORREF back = ::GetSysColor(COLOR_WINDOW);
    p.grid.m_ColorData.backgroundColor = back;
    // Applies the colours written directly into m_ColorData just before; the paint then works from
    // the updated ones.
    p.grid.UpdateColors();
    PixelCanvas canvas(400, -300);
    p.Paint(canvas);
    const CRect list = p.grid.m_rectList;
    CRect rows = list;
    RECT ink = canvas.boundsExcept(PixelOf(back));
    // Only the header row and the text differ from the background below it.
    PixelCanvas below(400, -300);
    ::BitBlt(below.dc(), 0, 0, 400, 300, canvas.dc(), 0, 0, SRCCOPY);
    ::FillRect(below.dc(), CRect(0, 0, 400, list.top), static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // The copy has its header painted white, so what differs from white is the text alone. This
    // needs the list's background, the system window colour, to be white as well.
    ink = below.boundsExcept(0xFFFFFF);
    // A third of the list's height, but no more than three 20-pixel rows: a list 240 high gives
    // 60, one 150 high gives 50.
    const int expectedTop = list.top + std::min(3 * 20, list.Height() / 3);
    EXPECT_GE(ink.top, expectedTop);
    // Glyphs need not touch the top of their line, so the first ink may lie anywhere within one
    // base height.
    EXPECT_LT(ink.top, expectedTop + p.grid.m_nBaseHeight);
    EXPECT_NEAR((ink.left + ink.right) / 2, (rows.left + rows.right) / 2, 2) << "centred";
}

TEST(GridPaint, APartialRepaintMatchesAFullOne)
{
    // The last row is a child: its indent reaches further right than the
    // top-level rows a later partial pass starts with.
    Painted<> p(6, FALSE);
    CKTGridRow* group = p.grid.CreateGroupRow("group");
    p.grid.AppendRow(group, FALSE);
    group->AppendSubRow(p.grid.CreateRow(3), FALSE);
    p.grid.m_bGridItemBorders = FALSE;
    p.grid.AdjustLayout();
    PixelCanvas full(400, -300);
    p.Paint(full);
    // Starts as a copy of the full picture, so a difference can only come from what the partial
    // pass draws.
    PixelCanvas partial(400, -300);
    ::BitBlt(partial.dc(), 0, 0, 400, 300, full.dc(), 0, 0, SRCCOPY);
    const CRect rowTwo = p.grid.GetRowById(2)->GetRect();
    // Covers row 2 and the 20 pixels below it, so the pass starts and ends in the middle of the
    // rows.
    const CRect clip(0, rowTwo.top, 400, rowTwo.bottom + 20);
    p.Paint(partial, &clip);
    // Compares the area outside the clip too, which also catches wrong pixels drawn beyond it.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_EQ(partial.rgb(x, y), full.rgb(x, y)) << x << "," << y;
}

TEST(GridPaint, TextInARectangle)
{
    Painted<> p(1);
    PixelCanvas canvas(400, -300);
    CDC* dc = CDC::FromHandle(canvas.dc());
    const HFONT old = p.grid.SelectDefaultFont(dc);
    TEXTMETRIC metrics = {};
    dc->GetTextMetrics(&metrics);
    // Line height and text width are measured, so the cases hold for whatever font the grid uses.
    const int line = metrics.tmHeight;
    const int wide = dc->GetTextExtent("abcdef").cx;
    const struct {
        const char* why;
        const char* text;
        int width, height;
        UINT format;
        BOOL cut;
        // The width the grid remembers after drawing. Text that fits leaves its own width,
        // truncated text the rectangle's, here wide - 5, and text of several lines leaves 0. The
        // case with blanks has room for one extra pixel only, so it fits just because the blanks
        // are dropped.
        int lastWidth;
    } cases[] = {
        {"fits", "abcdef", wide + 5, line, DT_SINGLELINE, FALSE, wide},
        {"truncated", "abcdef", wide - 5, line, DT_SINGLELINE, TRUE, wide - 5},
        {"leading blanks dropped", "   abcdef", wide + 1, line, DT_SINGLELINE, FALSE, wide},
        {"two whole lines of three", "a\nb\nc", 50, 2 * line + line / 2, DT_END_ELLIPSIS, TRUE, 0},
        {"lines that fit", "a\nb", 50, 3 * line, 0, FALSE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The result says whether something was cut off. Three lines in a height of two and a half
        // count as cut, two lines in a height of three do not.
        EXPECT_EQ(p.grid.DrawTextInRect(dc, c.text, CRect(0, 0, c.width, c.height), c.format), c.cut);
        EXPECT_EQ(p.grid.m_nLastTextWidth, c.lastWidth);
    }
    // A highlighted range gets its own background.
    canvas.fill(0xFFFFFFFF);
    // The canvas was just filled with white and the highlighted text is black, so red pixels can
    // only be the highlight's background.
    p.grid.m_clrFilterHighlight = RGB(255, 0, 0);
    p.grid.m_clrFilterHighlightText = RGB(0, 0, 0);
    p.grid.m_dwHighlightRange = MAKELONG(1, 2);
    p.grid.DrawTextInRect(dc, "abcdef", CRect(0, 0, 200, line), DT_SINGLELINE);
    EXPECT_GT(canvas.count(0xFF0000), 0);
    // The old font goes back before the canvas and its device context are destroyed.
    dc->SelectObject(old);
}

TEST(GridPaint, CellBackgroundsAndTextColours)
{
    constexpr COLORREF kOwn = RGB(10, 200, 30), kEven = RGB(240, 240, 200), kOdd = RGB(200, 220, 250);
    constexpr COLORREF kSel = RGB(50, 60, 200), kSelText = RGB(255, 255, 0);
    // The fill is read from the middle of the cell, the text colour is what OnFillBackground
    // returns. CLR_INVALID as fill means that the fill is not checked.
    struct Case {
        const char* why;
        int row;
        BOOL own, selected, focused, disabled, wholeRow;
        COLORREF fill;
        COLORREF text;
    };
    const Case cases[] = {
        {"even row", 0, FALSE, FALSE, FALSE, FALSE, FALSE, kEven, CKTGridColorData::kNoColor},
        {"odd row", 1, FALSE, FALSE, FALSE, FALSE, FALSE, kOdd, CKTGridColorData::kNoColor},
        {"own colour", 1, TRUE, FALSE, FALSE, FALSE, FALSE, kOwn, CKTGridColorData::kNoColor},
        {"selected", 0, FALSE, TRUE, FALSE, FALSE, FALSE, kSel, kSelText},
        {"whole-row selection", 2, FALSE, FALSE, FALSE, FALSE, TRUE, kSel, kSelText},
        {"disabled grid", 0, FALSE, FALSE, FALSE, TRUE, FALSE, CLR_INVALID, ::GetSysColor(COLOR_GRAYTEXT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new grid for each case, so a selection, a mark or a disabled window does not reach the
        // next one.
        Painted<> p(3);
        CKTGridCtrl& grid = p.grid;
        grid.m_ColorData.evenColors.fillColor = kEven;
        grid.m_ColorData.oddColors.fillColor = kOdd;
        // Active and inactive selection get the same colours, so the result does not depend on
        // whether the grid has the focus.
        grid.m_ColorData.selColors.fillColor = grid.m_ColorData.selInactiveColors.fillColor = kSel;
        grid.m_ColorData.selColors.textColor = grid.m_ColorData.selInactiveColors.textColor = kSelText;
        CKTGridItem* item = grid.GetRowById(c.row)->GetItem(1);
        // The row in this case is an odd one, so the cell's own colour has to win over kOdd.
        if (c.own) item->SetBackgroundColor(kOwn);
        if (c.selected) item->SetSelected(TRUE);
        if (c.wholeRow) {
            // The item itself is not selected in this case; the mark on its row, together with
            // both modes, must be enough to give it the selection's colours.
            grid.m_bSingleSel = grid.m_bWholeRowSel = TRUE;
            grid.GetRowById(c.row)->SetMarked(TRUE);
        }
        if (c.disabled) grid.EnableWindow(FALSE);
        // Starts black, which none of the expected fills is, so a cell left unfilled cannot pass.
        PixelCanvas canvas(400, -300, 0xFF000000);
        const CRect rect = item->GetRect();
        const COLORREF text = item->OnFillBackground(CDC::FromHandle(canvas.dc()), rect);
        EXPECT_EQ(text, c.text);
        if (c.fill != CLR_INVALID) EXPECT_EQ(canvas.rgb(rect.CenterPoint().x, rect.CenterPoint().y), PixelOf(c.fill));
    }
}

TEST(GridPaint, ColourScaleAndDataBar)
{
    Painted<> p(1);
    CKTGridItem* item = p.grid.GetRowById(0)->GetItem(0);
    // The default colours: low RGB(122, 149, 150), middle RGB(255, 236, 132),
    // high RGB(99, 190, 123); the mixes keep the ends' hues and meet the
    // middle colour exactly half-way.
    auto hue = [](COLORREF color) {
        double h = 0, s = 0, v = 0;
        // Only the hue is compared at the two ends; saturation and value are computed because the
        // call returns all three.
        CKTDrawManager::RgbToHsv(color, h, s, v);
        return h;
    };
    COLORREF color = 0;
    item->SetColorScale(0);
    ASSERT_TRUE(item->GetColorScaleColor(color, FALSE));
    EXPECT_NEAR(hue(color), hue(RGB(122, 149, 150)), 1.0);
    item->SetColorScale(50);
    ASSERT_TRUE(item->GetColorScaleColor(color, FALSE));
    // The middle of the scale is compared exactly, since no mixing is expected there.
    EXPECT_EQ(color, RGB(255, 236, 132));
    item->SetColorScale(100);
    ASSERT_TRUE(item->GetColorScaleColor(color, FALSE));
    EXPECT_NEAR(hue(color), hue(RGB(99, 190, 123)), 1.0);
    // A negative value switches the scale off, and the item then reports that it has no colour.
    item->SetColorScale(-1);
    EXPECT_FALSE(item->GetColorScaleColor(color, FALSE));
    const CRect cell(10, 10, 110, 30);
    // The two ends of the range. The cell is 100 wide and the bar keeps one pixel free on each
    // side, so 100 gives 98 pixels, while 0 still shows a bar one pixel wide.
    for (int value : {0, 100}) {
        PixelCanvas canvas(200, -50);
        item->SetDataBar(value);
        item->OnDrawDataBar(CDC::FromHandle(canvas.dc()), cell);
        const RECT bar = canvas.boundsExcept(0xFFFFFF);
        EXPECT_EQ(bar.left, cell.left + 1);
        EXPECT_EQ(bar.right - bar.left, value == 0 ? 1 : cell.Width() - 2) << value;
    }
}

TEST(GridPaint, RightAlignedTextEndsBeforeTheButton)
{
    Painted<> p(1);
    CKTGridItem* item = p.grid.GetRowById(0)->GetItem(2);
    // Adds to the item's flags instead of replacing them: one aligns the text to the right, the
    // other brings the button that it must stay clear of.
    item->SetFlags(item->GetFlags() | CKTGridItem::kFlagAlignRight | CKTGridItem::kFlagList);
    // The button is expected once the item is current and selected. The assertion below fails if
    // it has no rectangle, as the comparison at the end would then mean nothing.
    p.grid.SetCurSel(CKTGridItemID(0, 2));
    item->Select(TRUE);
    ASSERT_FALSE(item->GetButtonRect().IsRectEmpty());
    PixelCanvas canvas(400, -300);
    // Drawing the value is what determines the text's end, so GetTextEnd is read only after this
    // call.
    item->OnDrawValue(CDC::FromHandle(canvas.dc()), item->GetRect());
    EXPECT_LE(item->GetTextEnd(), item->GetButtonRect().left);
}

TEST(GridPaint, HeaderPartsAndTheSelectAllMark)
{
    Painted<> p(1);
    CKTGridCtrl& grid = p.grid;
    // With a fill of its own the part must be one flat colour, so every pixel of the rectangle is
    // checked, its edges included.
    grid.m_ColorData.headerColors.fillColor = RGB(1, 2, 3);
    CKTGridHeaderParams params;
    params.nKind = 1;
    params.rect.SetRect(5, 5, 45, 25);
    PixelCanvas canvas(50, -30);
    grid.DrawHeaderPart(CDC::FromHandle(canvas.dc()), params);
    EXPECT_TRUE(canvas.rectIs(params.rect, PixelOf(RGB(1, 2, 3)))) << "the record's fill suppresses the look's frame";

    CKTGridColorData::ColorData corner;
    corner.fillColor = RGB(0, 100, 200);
    corner.textColor = RGB(200, 100, 0);
    // The mark mixes three tenths of the fill with seven tenths of the text colour: red 0 + 140,
    // green 30 + 70, blue 60 + 0.
    EXPECT_EQ(CKTGridCtrl::SelectAllMarkColor(corner), RGB(140, 100, 60));
}

TEST(GridPaint, SortImageIndexesAndImagesAtTheirEdges)
{
    Painted<> p(1);
    CKTGridCtrl& grid = p.grid;
    grid.SetSortColumn(0, FALSE);
    CKTToolBarImages& strip = grid.GetSortImages();
    strip.SetImageSize(CSize(12, 12));
    // Two images give the strip the indexes 0 and 1, which makes an index of 2 fall outside it.
    for (int i = 0; i < 2; ++i) {
        PixelCanvas image(12, -12, 0xFF808080);
        // The bitmap still belongs to the canvas, which goes away at the end of each round.
        HBITMAP bitmap = static_cast<HBITMAP>(::GetCurrentObject(image.dc(), OBJ_BITMAP));
        strip.AddImage(bitmap);
    }
    EXPECT_EQ(grid.GetSortImageIndex(0, FALSE), 0);
    // The index is checked against the strip's count: 2 does not exist here and comes back as -1,
    // while the strip of six in the next test returns it.
    EXPECT_EQ(grid.GetSortImageIndex(0, TRUE), -1) << "a descending arrow is image 2 of a strip of two";
    grid.SetSortColumn(0, TRUE);
    EXPECT_EQ(grid.GetSortImageIndex(0, TRUE), 1);

    PixelCanvas canvas(40, -40);
    CDC* dc = CDC::FromHandle(canvas.dc());
    // A valid rectangle, large enough for the image, so only the index can be the reason for the
    // refusal.
    CRect rect(0, 0, 20, 20);
    EXPECT_FALSE(grid.DrawImageInRect(&grid, dc, rect, strip, 2, 1, 1, 1.0)) << "outside the strip";
    // One pixel too low for an image 12 high; an image that does not fit is not drawn at all.
    CRect low(0, 0, 20, 11);
    EXPECT_FALSE(grid.DrawImageInRect(&grid, dc, low, strip, 0, 1, 1, 1.0)) << "lower than the image";
    // At a scale of 0.1 the image would be 1.2 pixels wide, under the limit of 2.
    CRect tiny(0, 0, 20, 20);
    EXPECT_FALSE(grid.DrawImageInRect(&grid, dc, tiny, strip, 0, 1, 1, 0.1)) << "drawn below 2 pixels";
    // The rectangle is also a result: 12 pixels at scale 2 make 24, and (40 - 24) / 2 leaves 8 on
    // each side, so it comes back as 8 to 32.
    CRect centred(0, 0, 40, 40);
    EXPECT_TRUE(grid.DrawImageInRect(&grid, dc, centred, strip, 0, 1, 1, 2.0));
    EXPECT_EQ(centred, CRect(8, 8, 32, 32));
}

TEST(GridPaint, TheSortAndGlyphStripsLoad)
{
    Painted<> p(1);
    ASSERT_TRUE(p.grid.LoadSortImages());
    EXPECT_EQ(p.grid.GetSortImages().GetCount(), 6);
    EXPECT_EQ(p.grid.GetSortImages().GetImageSize(), CSize(12, 12));
    p.grid.SetSortColumn(1, FALSE);
    // With six images loaded, the index that a strip of two had to refuse is a valid one.
    EXPECT_EQ(p.grid.GetSortImageIndex(1, TRUE), 2);
    EXPECT_EQ(p.grid.m_imagesGlyphs.GetCount(), 4) << "loaded when the window was made";
    EXPECT_EQ(p.grid.m_imagesGlyphs.GetImageSize(), CSize(14, 14));
}

TEST(GridPaint, TheSelectionFrameStartsItsAnimationAtItsOldPlace)
{
    Painted<> p(5);
    CKTGridCtrl& grid = p.grid;
    grid.SetCurSel(CKTGridItemID(3, 1));
    grid.AdjustLayout();
    const CRect target = grid.m_rectSelFrame;
    ASSERT_FALSE(target.IsRectEmpty());
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CGridFrameLook));
    // The old place is 40 pixels, two rows, above the target, so the two frames cannot be mistaken
    // for each other.
    grid.m_rectSelFrameOld = target - CPoint(0, 40);
    // The clip has to cover both places, since the frame leaves one and arrives at the other.
    grid.m_rectSelAnimationClip.UnionRect(grid.m_rectSelFrameOld, target);
    ASSERT_TRUE(grid.StartAnimation(0, 1, 1.0, 0, nullptr));
    PixelCanvas canvas(400, -300);
    // Emptied so that the check below can only succeed with a frame drawn by this paint.
    CGridFrameLook::s_frame.SetRectEmpty();
    p.Paint(canvas);
    // The clock is not moved between the start and this paint, so the frame must still be where it
    // was.
    EXPECT_EQ(CGridFrameLook::s_frame, grid.m_rectSelFrameOld);
    // Stopping has to empty the old place and the clip; the next paint then draws the frame at its
    // target.
    grid.StopAnimation(TRUE);
    EXPECT_TRUE(grid.m_rectSelFrameOld.IsRectEmpty());
    EXPECT_TRUE(grid.m_rectSelAnimationClip.IsRectEmpty());
    p.Paint(canvas);
    EXPECT_EQ(CGridFrameLook::s_frame, target);
    // The default look is shared by the whole process. Left in place, it would colour the tests
    // that run later.
    CKTVisualManager::SetDefaultManager(nullptr);
}

TEST(GridPaint, TheLookDrawsFrozenLinesAndColoursBoxesAndTheNoMatchText)
{
    Painted<> p(20);
    CKTGridCtrl& grid = p.grid;
    CKTGridRow* group = grid.CreateGroupRow("group");
    // Placed before row 0, the group is the first row, so its expand box is in view while nothing
    // is scrolled.
    grid.InsertRowBefore(0, group, FALSE);
    group->AppendSubRow(grid.CreateRow(3), FALSE);
    grid.m_nFrozenRows = 2;
    grid.GetColumnsInfo().SetFrozenColumns(1);
    // The wide column makes the content wider than the grid, so that there is something to scroll
    // sideways.
    grid.SetColumnWidth(2, 300);
    grid.AdjustLayout();
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CGridFrameLook));
    // A line appears only in a direction that is scrolled: a vertical offset brings the horizontal
    // line, a horizontal offset the vertical one. With both, the vertical line comes first.
    const struct {
        int v, h;
        std::vector<BOOL> lines;  // the vertical flag of each line drawn
    } cases[] = {{0, 0, {}}, {20, 0, {FALSE}}, {0, 20, {TRUE}}, {20, 20, {TRUE, FALSE}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << "," << c.h);
        grid.m_nVertScrollOffset = c.v;
        grid.m_nHorzScrollOffset = c.h;
        // The offsets are written directly, so the layout has to be redone before the rectangles
        // match them.
        grid.AdjustLayout();
        CGridFrameLook::s_frozenLines.clear();
        PixelCanvas canvas(400, -300);
        p.Paint(canvas);
        std::vector<BOOL> drawn;
        // Each line must lie exactly where the frozen part ends: a vertical one at the right edge
        // of the frozen columns, a horizontal one at the bottom of the frozen rows.
        for (const auto& [line, vertical] : CGridFrameLook::s_frozenLines) {
            drawn.push_back(vertical);
            if (vertical)
                EXPECT_EQ(line.left, grid.m_rectList.left + grid.GetColumnsInfo().GetFrozenWidth());
            else
                EXPECT_EQ(line.top, grid.m_rectFrozenRows.bottom);
        }
        EXPECT_EQ(drawn, c.lines);
        if (c.v == 0 && c.h == 0)
            EXPECT_GT(canvas.count(PixelOf(CGridFrameLook::kExpandBox)), 0) << "the expand box in the look's colour";
    }
    // A filter that leaves no row shows its text in the look's colour.
    grid.m_nVertScrollOffset = grid.m_nHorzScrollOffset = 0;
    grid.AdjustLayout();
    grid.m_strNoMatchText = "Nothing matches";
    // Set by hand together with the text: no filter is run, and the rows are still there.
    grid.m_bNoMatch = TRUE;
    PixelCanvas canvas(400, -300);
    p.Paint(canvas);
    // Searches for the look's colour exactly, so the rectangle holds the text and nothing else of
    // the picture.
    const CRect text = gridtest::BoundsOf(canvas, CGridFrameLook::kNoMatch);
    const CRect& list = grid.m_rectList;
    EXPECT_FALSE(text.IsRectEmpty());
    EXPECT_GE(text.top, list.top + std::min(3 * 20, list.Height() / 3)) << "a third down, at most three rows";
    EXPECT_LT(text.top, list.top + std::min(3 * 20, list.Height() / 3) + grid.m_nBaseHeight);
    CKTVisualManager::SetDefaultManager(nullptr);
}

TEST(GridPaint, FocusedAndListLookCellBackgrounds)
{
    constexpr COLORREF kBack = RGB(230, 240, 250), kText = RGB(10, 20, 30), kSel = RGB(50, 60, 200);
    Painted<> p(2);
    CKTGridCtrl& grid = p.grid;
    grid.m_ColorData.backgroundColor = kBack;
    grid.m_ColorData.textColor = kText;
    // Differs from kBack, so the check below shows that the focused cell does not take the
    // selection's fill.
    grid.m_ColorData.selColors.fillColor = grid.m_ColorData.selInactiveColors.fillColor = kSel;
    grid.UpdateColors();
    // The focused cell takes the grid's background and text colour.
    grid.SetCurSel(CKTGridItemID(0, 1));
    CKTGridItem* focused = grid.GetRowById(0)->GetItem(1);
    PixelCanvas canvas(400, -300, 0xFF000000);
    EXPECT_EQ(focused->OnFillBackground(CDC::FromHandle(canvas.dc()), focused->GetRect()), kText);
    EXPECT_EQ(canvas.rgb(focused->GetRect().CenterPoint().x, focused->GetRect().CenterPoint().y), PixelOf(kBack));

    // With one column shown a selected cell is filled only behind its text.
    grid.GetColumnsInfo().SetColumnVisible(1, FALSE);
    grid.GetColumnsInfo().SetColumnVisible(2, FALSE);
    grid.AdjustLayout();
    grid.SetCurSel(CKTGridItemID(0, 0));
    CKTGridItem* listed = grid.GetRowById(1)->GetItem(0);
    // Row 0 is the current one, so this cell is selected without being focused; a focused cell
    // would take the plain background.
    listed->SetSelected(TRUE);
    canvas.fill(0xFF000000);
    CDC* dc = CDC::FromHandle(canvas.dc());
    // The fill is as wide as the text, so the context needs the grid's font before the direct
    // call.
    const HFONT old = grid.SelectDefaultFont(dc);
    listed->OnFillBackground(dc, listed->GetRect());
    ::SelectObject(canvas.dc(), old);
    const CRect cell = listed->GetRect();
    const CRect fill = gridtest::BoundsOf(canvas, kSel);
    EXPECT_FALSE(fill.IsRectEmpty());
    EXPECT_LT(fill.right, cell.left + 30) << "only as wide as the text '1'";
    // Still the black of the canvas: the fill has not reached the right end of the cell.
    EXPECT_EQ(canvas.rgb(cell.right - 5, cell.CenterPoint().y), 0u);
}

TEST(GridPaint, ARowPartlyUnderTheFrozenRowsIsDrawnOnlyBelowThem)
{
    constexpr COLORREF kMark = RGB(240, 10, 200);
    Painted<> p(20);
    CKTGridCtrl& grid = p.grid;
    grid.m_nFrozenRows = 2;
    // Marks all the cells of row 3 with a colour used nowhere else, so the bounds of that colour
    // are the visible part of the row.
    for (int c = 0; c < 3; ++c) grid.GetRowById(3)->GetItem(c)->SetBackgroundColor(kMark);
    // Two frozen rows take 40 pixels. Row 3 starts at 60 and moves up by 30, so it spans 30 to 50
    // and lies under them with its upper half; the two assertions confirm this.
    grid.m_nVertScrollOffset = 30;
    grid.AdjustLayout();
    const CRect row = grid.GetRowById(3)->GetRect();
    ASSERT_LT(row.top, grid.m_rectFrozenRows.bottom);
    ASSERT_GT(row.bottom, grid.m_rectFrozenRows.bottom);
    PixelCanvas canvas(400, -300);
    p.Paint(canvas);
    const CRect drawn = gridtest::BoundsOf(canvas, kMark);
    EXPECT_GE(drawn.top, grid.m_rectFrozenRows.bottom);
    // The rest of the row is drawn down to its very bottom, so the clipping takes nothing away
    // from the lower edge.
    EXPECT_EQ(drawn.bottom, row.bottom);
}

}  // namespace kt_grid_paint_test

namespace kt_grid_paint_test {

// Rows and a grid that note the parts drawn for each row.
std::vector<std::string>* g_parts = nullptr;

class PartRow : public CKTGridRow {
public:
    using CKTGridRow::CKTGridRow;
    // Does nothing while g_parts is null, so rows can be created and laid out without leaving
    // notes.
    void Note(const char* part) const
    {
        if (g_parts != nullptr) g_parts->push_back(part);
    }
    // The comma keeps the order: the part is noted first and then drawn by the base, so parts
    // drawn from within a base call come after it in the list.
    void FillLeftOffset(CDC* dc, const CRect& rect) override { Note("band"), CKTGridRow::FillLeftOffset(dc, rect); }
    void DrawName(CDC* dc, const CRect& rect) override { Note("name"), CKTGridRow::DrawName(dc, rect); }
    void DrawExpandBox(CDC* dc, const CRect& rect) override { Note("expand box"), CKTGridRow::DrawExpandBox(dc, rect); }
    void DrawCurrentMarker(CDC* dc, const CRect& rect) override { Note("marker"), CKTGridRow::DrawCurrentMarker(dc, rect); }
    void DrawItems(CDC* dc, const CRect& rect) override { Note("cells"), CKTGridRow::DrawItems(dc, rect); }
    // Sets the state alone, so a row counts as edited without an editor being opened.
    void EditInPlace(BOOL on) { m_bInPlaceEdit = on; }
};

class PartGrid : public CKTGridCtrl {
public:
    using CKTGridCtrl::CreateRow;
    // The using declaration above keeps the other overloads visible, which this override would
    // hide. The test casts the result of CreateRow(3) to PartRow, so that overload has to come
    // through here.
    CKTGridRow* CreateRow() override { return new PartRow(0, 0, 10); }
    CKTGridRow* CreateGroupRow(LPCSTR caption) override
    {
        // Group rows must be of the noting type as well, as the test casts them in the same way.
        auto* row = new PartRow(caption, 0, 10);
        SetupRowItems(row, 1, -1);
        return row;
    }
    void FillIndent(CDC* dc, const CRect& rect, CKTGridRow* row, BOOL separator) override
    {
        Note("indent");
        CKTGridCtrl::FillIndent(dc, rect, row, separator);
    }
    void DrawCheckBox(CDC* dc, CRect& rect, int state, BOOL highlighted, BOOL pressed, BOOL enabled, int h,
                      int v) override
    {
        // The enabled state becomes part of the name, so the expected list also shows how the box
        // was drawn.
        Note(enabled ? "check box" : "disabled check box");
        CKTGridCtrl::DrawCheckBox(dc, rect, state, highlighted, pressed, enabled, h, v);
    }
    BOOL DrawEditMarker(CDC* dc, CKTGridRow* row, const CRect& rect) override
    {
        // Noted when it is asked for, whatever the base then answers.
        Note("edit glyph");
        return CKTGridCtrl::DrawEditMarker(dc, row, rect);
    }
    void Note(const char* part)
    {
        if (g_parts != nullptr) g_parts->push_back(part);
    }
};

TEST(GridRowParts, PartsDrawnByKindOfRowAndState)
{
    using Parts = std::vector<std::string>;
    enum Kind { kPlain, kGroup, kLoneGroup, kGenerated, kCaption };
    struct Case {
        const char* why;
        Kind kind;
        // The rows of the table fill these by position, so a new flag in the middle would shift
        // every case.
        BOOL current, collapsed, edited, disabled, checks, rowHeader, markerInIndent;
        Parts parts;
    };
    // With a row header the indent is not drawn and the marker comes last, after the cells. A
    // disabled row changes only its check box. Groups show an expand box only if they have
    // children, and never a marker, even when current.
    const Case cases[] = {
        {"plain", kPlain, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, {"indent", "name", "cells"}},
        {"current: the marker in the indent", kPlain, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE,
         {"indent", "marker", "name", "cells"}},
        {"current with a row header: the marker in its header cell", kPlain, TRUE, FALSE, FALSE, FALSE, FALSE, TRUE,
         FALSE, {"name", "cells", "marker"}},
        {"marker kept in an indent the row header leaves empty", kPlain, TRUE, FALSE, FALSE, FALSE, FALSE, TRUE, TRUE,
         {"name", "cells"}},
        {"edited: the edit glyph", kPlain, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE,
         {"indent", "marker", "edit glyph", "name", "cells"}},
        {"check boxes", kPlain, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, {"indent", "name", "check box", "cells"}},
        {"disabled row", kPlain, FALSE, FALSE, FALSE, TRUE, TRUE, FALSE, FALSE,
         {"indent", "name", "disabled check box", "cells"}},
        {"group with children", kGroup, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE,
         {"indent", "expand box", "name", "cells"}},
        {"collapsed group", kGroup, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, {"indent", "expand box", "name", "cells"}},
        {"group without children", kLoneGroup, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, {"indent", "name", "cells"}},
        {"current group: no marker", kGroup, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE,
         {"indent", "expand box", "name", "cells"}},
        {"generated group: a band and its caption", kGenerated, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE,
         {"indent", "band", "expand box", "name"}},
    };
    Painted<PartGrid> p(0);
    PartGrid& grid = p.grid;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // One grid serves all the cases, so the selection is dropped before the rows it refers to
        // are removed.
        grid.SetCurSel(CKTGridItemID(), 0);
        grid.RemoveAll();
        grid.m_bRowHeader = c.rowHeader;
        grid.m_bMarkerInIndent = c.markerInIndent;
        grid.m_bShowRowCheckBoxes = c.checks;
        PartRow* row = nullptr;
        if (c.kind == kPlain) {
            row = static_cast<PartRow*>(grid.CreateRow(3));
            grid.AppendRow(row, FALSE);
        } else {
            row = static_cast<PartRow*>(grid.CreateGroupRow("group"));
            grid.AppendRow(row, FALSE);
            // The lone group is left without a child, which is the only thing that separates it
            // from the plain group case.
            if (c.kind != kLoneGroup) row->AppendSubRow(grid.CreateRow(3), FALSE);
            if (c.kind == kGenerated) row->SetFlags(CKTGridRow::kFlagGeneratedGroup);
            if (c.collapsed) row->SetExpanded(FALSE);
        }
        row->Enable(!c.disabled);
        row->EditInPlace(c.edited);
        grid.AdjustLayout();
        // The row's id is read after the layout, and the item is selected by it; without this call
        // no row is current.
        if (c.current) grid.SetCurSel(CKTGridItemID(row->GetRowId(), 0));
        Parts parts;
        // Recording starts only now, after creation, layout and selection, so the list holds this
        // paint alone.
        g_parts = &parts;
        PixelCanvas canvas(400, -300);
        // The clip is this row's own rectangle, so the child of an expanded group adds no parts to
        // the list.
        const CRect clip = row->GetRect();
        p.Paint(canvas, &clip);
        // The list is local to the loop, so the pointer must be cleared before it goes out of
        // scope.
        g_parts = nullptr;
        EXPECT_EQ(parts, c.parts);
    }
}

TEST(GridPaint, FilterMatchesInTheLooksColoursTakeTheLooksFilterHighlight)
{
    Painted<> p(1);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CGridFrameLook));
    PixelCanvas canvas(400, -300);
    canvas.fill(0xFFFFFFFF);
    CDC* dc = CDC::FromHandle(canvas.dc());
    const HFONT old = p.grid.SelectDefaultFont(dc);
    // With this value in both fields the grid has no highlight colours of its own to use, and
    // those of the look are expected instead.
    p.grid.m_clrFilterHighlight = 0xFF000000;
    p.grid.m_clrFilterHighlightText = 0xFF000000;
    p.grid.m_dwHighlightRange = MAKELONG(1, 3);
    dc->SetTextColor(RGB(0, 0, 0));
    // Wide letters make sure that enough solid pixels of the text colour are left to be found
    // exactly.
    p.grid.DrawTextInRect(dc, "WWWWWW", CRect(0, 0, 200, 30), DT_SINGLELINE);
    dc->SelectObject(old);
    const CRect back = gridtest::BoundsOf(canvas, CGridFrameLook::kFilterBack);
    const CRect text = gridtest::BoundsOf(canvas, CGridFrameLook::kFilterText);
    EXPECT_FALSE(back.IsRectEmpty()) << "the matched part's background is the look's";
    EXPECT_FALSE(text.IsRectEmpty()) << "the matched part's text is the look's";
    EXPECT_TRUE(CRect().IntersectRect(back, text)) << "the matched text lies on its highlight";
    // The default look is asked for the selection's colour, so a highlight that fell back to it
    // would be caught here.
    EXPECT_EQ(canvas.count(PixelOf(CKTVisualManager::Current()->GetGridSelectionColor(&p.grid))), 0)
        << "not the selection's colour";
    CKTVisualManager::SetDefaultManager(nullptr);
}

TEST(GridPaint, TheCornerBetweenTheScrollBarsFollowsTheVerticalBarsStyle)
{
    Painted<> p(20);
    CKTGridCtrl& grid = p.grid;
    // Together with the twenty rows the wide column brings up both bars; with one bar alone there
    // would be no corner between them.
    grid.SetColumnWidth(2, 300);
    grid.AdjustLayout();
    CRect client;
    grid.GetClientRect(client);
    // What remains of the client area to the right of the list and below it, where neither bar
    // reaches.
    const CRect corner(grid.m_rectList.right, grid.m_rectList.bottom, client.right, client.bottom);
    ASSERT_FALSE(corner.IsRectEmpty()) << "both bars shown";
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CGridFrameLook));
    constexpr COLORREF kOwnTrack = RGB(140, 20, 60);
    const COLORREF face = ::GetSysColor(COLOR_3DFACE), light = ::GetSysColor(COLOR_3DLIGHT);
    // The cases differ by these two colours, so they would prove nothing if the system's were
    // equal.
    ASSERT_NE(face, light);
    const struct {
        const char* why;
        int style;
        // COLORREF(-1) means that the bar has no track colour of its own. The custom style then
        // falls back to a system colour, 3DFACE in its case.
        COLORREF track;
        // notOnDialog chooses that system colour, 3DLIGHT when set and 3DFACE when not. It has no
        // effect where a track colour, the look's or the bar's own, is used.
        BOOL lookDraws, notOnDialog;
        COLORREF expected;
    } cases[] = {
        {"the look draws the bars: its track, every flag off", CKTScrollBar::kStyleLook, COLORREF(-1), TRUE, TRUE,
         CGridFrameLook::kTrack},
        {"any other style number is the look's", 7, COLORREF(-1), TRUE, TRUE, CGridFrameLook::kTrack},
        {"the system draws the bars, not on a dialog", CKTScrollBar::kStyleLook, COLORREF(-1), FALSE, TRUE, light},
        {"the system draws the bars, on a dialog", CKTScrollBar::kStyleLook, COLORREF(-1), FALSE, FALSE, face},
        {"custom colours: the track's", CKTScrollBar::kStyleCustomColors, kOwnTrack, TRUE, TRUE, kOwnTrack},
        {"custom colours without a track colour", CKTScrollBar::kStyleCustomColors, COLORREF(-1), TRUE, FALSE, face},
        {"owner-drawn bars", CKTScrollBar::kStyleOwnerDraw, COLORREF(-1), TRUE, TRUE, light},
        {"system bars", CKTScrollBar::kStyleSystem, COLORREF(-1), TRUE, FALSE, face},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        grid.SetScrollBarsStyle(c.style);
        grid.m_wndScrollVert.m_clrTrack = c.track;
        grid.m_bNotOnDialog = c.notOnDialog;
        CGridFrameLook::s_drawsScrollBars = c.lookDraws;
        CGridFrameLook::s_trackFlags = -1;
        PixelCanvas canvas(400, -300);
        // Black is not among the expected colours, so a corner that was never painted fails.
        canvas.fill(0xFF000000u);
        p.Paint(canvas);
        EXPECT_EQ(canvas.rgb(corner.left, corner.top), PixelOf(c.expected));
        // The opposite end of the corner, less one because right and bottom lie just outside a
        // rectangle. Both ends together show that it is filled all the way.
        EXPECT_EQ(canvas.rgb(corner.right - 1, corner.bottom - 1), PixelOf(c.expected));
        // The value was reset to -1 before the paint, so 0 proves both that the look drew a track
        // and that all five flags were off.
        if (c.expected == CGridFrameLook::kTrack) EXPECT_EQ(CGridFrameLook::s_trackFlags, 0);
    }
    // Both the switch and the default look are shared between tests and go back to their initial
    // state.
    CGridFrameLook::s_drawsScrollBars = FALSE;
    CKTVisualManager::SetDefaultManager(nullptr);
}

}  // namespace kt_grid_paint_test
