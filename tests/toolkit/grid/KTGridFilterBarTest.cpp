// The filter bar: typing into a column's edit hides the rows without the
// text and the clear button shows them again; the texts stored, applied
// and told to the owner; the controls placed in the bar; the focus moving
// along it; and pictures of the bar, the chooser and a header drag.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GridPaintFixture.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridFilterEdit.h"
#include "toolkit/grid/KTGridMessages.h"
#include "toolkit/themes/KTVisualManager2003.h"

using namespace gridtest;
using marlevo::testkit::PumpUntilIdle;
namespace input = marlevo::user;
namespace script = marlevo::testkit;

// A look whose clear-button glyph colour is the one it is given.
class CGridFilterGlyphLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CGridFilterGlyphLook)
public:
    // The value is shared by the class because the manager is set by its runtime class and the
    // test never holds the object. The returned reference lets the test change the colour between
    // drawings.
    static COLORREF& Colour()
    {
        static COLORREF colour = RGB(255, 255, 255);
        return colour;
    }
    BOOL DrawEditClearButton(CDC* dc, CRect rect, CWnd* edit, int state, COLORREF& glyph) override
    {
        // The base class runs first and may set the glyph colour itself; the assignment after it
        // makes the test's colour the one the button receives.
        CKTVisualManager::DrawEditClearButton(dc, rect, edit, state, glyph);
        glyph = Colour();
        return TRUE;
    }
};

IMPLEMENT_DYNCREATE(CGridFilterGlyphLook, CKTVisualManager)

namespace grid_filter_bar {

// A 300 x 200 grid with the filter bar; column A reads ab, abc, xy, b, AB, zz.
struct Bar : Painted<CKTGridCtrl> {
    // The grid starts without rows; the loop appends them with data 0 to 5 in the order of the
    // texts, so a list of data values names the rows.
    Bar() : Painted<CKTGridCtrl>(0, TRUE, 300, 200)
    {
        int data = 0;
        for (const char* text : {"ab", "abc", "xy", "b", "AB", "zz"}) AppendText(grid, data++, text);
        // The flag has to be set before the layout is adjusted, since that is the step that places
        // the bar's edits.
        grid.m_bFilterBar = TRUE;
        grid.AdjustLayout();
    }
    CKTGridFilterEdit* Edit(int column) { return grid.GetFilterEdit(column); }
    // Walks the display rows and keeps the data of those still shown, in display order. Hidden
    // rows stay in that list, so its length alone would not tell what the filter did.
    std::vector<long> Shown()
    {
        std::vector<long> shown;
        const CKTGridCtrl::RowList& rows = grid.GetDisplayRows();
        for (POSITION p = rows.GetHeadPosition(); p != nullptr;)
            if (const CKTGridRow* row = rows.GetNext(p); row->IsShown()) shown.push_back(static_cast<long>(row->GetData()));
        return shown;
    }
    int Changes() { return spy.Count("parent", VIVI_GRID_FILTERBAR_CHANGED); }
};

TEST(GridFilterBar, TypingAbHidesTheRowsWithoutItAndTheClearButtonShowsThemAgain)
{
    Bar b;
    ASSERT_NE(b.Edit(0), nullptr);
    ASSERT_TRUE(b.Edit(0)->IsWindowVisible());
    EXPECT_FALSE(b.grid.GetFilterClearButton().IsWindowVisible()) << "no filter yet";
    CRect edit;
    b.Edit(0)->GetWindowRect(edit);
    // The click gives the edit the focus, and the typed characters below go to the focused window.
    // The edit must therefore have been seen visible and its rectangle taken first.
    script::ClickAt(edit.CenterPoint());
    PumpUntilIdle();
    ASSERT_EQ(::GetFocus(), b.Edit(0)->GetSafeHwnd());
    EXPECT_EQ(b.grid.GetFilterBarFocusColumn(), 0);
    script::TypeText("ab");
    PumpUntilIdle();
    // Rows 0, 1 and 4 read ab, abc and AB; xy, b and zz do not contain the text.
    EXPECT_EQ(b.Shown(), (std::vector<long>{0, 1, 4})) << "case ignored";
    EXPECT_EQ(b.Changes(), 2) << "one change per character";
    ASSERT_TRUE(b.grid.GetFilterClearButton().IsWindowVisible());
    CRect clear;
    b.grid.GetFilterClearButton().GetWindowRect(clear);
    script::ClickAt(clear.CenterPoint());
    PumpUntilIdle();
    EXPECT_EQ(b.Shown(), (std::vector<long>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(b.Edit(0)->GetWindowTextLength(), 0);
    EXPECT_FALSE(b.grid.GetFilterClearButton().IsWindowVisible());
    // The edit that had the focus was emptied by the button, and the focus goes back to the grid
    // itself.
    EXPECT_EQ(::GetFocus(), b.grid.GetSafeHwnd());
}

TEST(GridFilterBar, TheSameTextTwiceAppliesOnceAndClearingThreeAppliesOnceAndTellsThrice)
{
    // Counts the filter runs that take effect: a call made while m_bFilterApplyLocked is set still
    // reaches the base class but is not counted. That is how emptying several edits at once can
    // count as one.
    struct ApplyCounting : CKTGridCtrl {
        void ApplyFilter(int column) override
        {
            if (!m_bFilterApplyLocked) ++applied;
            CKTGridCtrl::ApplyFilter(column);
        }
        int applied = 0;
    };
    Painted<ApplyCounting> p(4, TRUE, 300, 200);
    p.grid.m_bFilterBar = TRUE;
    p.grid.AdjustLayout();
    // The second call brings the text the column already has, so it must cause neither another run
    // nor another message to the parent.
    p.grid.SetFilterText(1, "x");
    p.grid.SetFilterText(1, "x");
    EXPECT_EQ(p.grid.applied, 1);
    EXPECT_EQ(p.spy.Count("parent", VIVI_GRID_FILTERBAR_CHANGED), 1);
    p.grid.SetFilterText(2, "");
    EXPECT_EQ(p.grid.applied, 1) << "an empty text on a column without one changes nothing";
    // The texts go in through the edits' own windows, so the change takes the same way as typing.
    // Column 1 goes from "x" to "1", and afterwards three columns have a filter.
    for (int c = 0; c < 3; ++c) p.grid.GetFilterEdit(c)->SetWindowText("1");
    PumpUntilIdle();
    // Both counters are reset after the pump, so that the runs and messages of the setup are not
    // taken for those of the clearing.
    p.grid.applied = 0;
    p.spy.Clear();
    p.grid.ClearFilterBar();
    PumpUntilIdle();
    // One run serves the whole clearing, while the parent is told once for each of the three
    // columns that lost its text.
    EXPECT_EQ(p.grid.applied, 1);
    EXPECT_EQ(p.spy.Count("parent", VIVI_GRID_FILTERBAR_CHANGED), 3);
    EXPECT_TRUE(p.grid.m_lstFilterParams.IsEmpty());
}

TEST(GridFilterBar, InvalidColumnsAreIgnoredAndTheFocusStopsAtBothEnds)
{
    Bar b;
    // With columns 0 to 2, the value 3 is the first past the end. -1 is left out because it is the
    // value that stands for no focused edit.
    for (int column : {-2, 3, 40}) {
        b.grid.SetFilterText(column, "a");
        b.grid.SetFilterBarFocusColumn(column);
    }
    EXPECT_TRUE(b.grid.m_lstFilterParams.IsEmpty());
    EXPECT_EQ(b.grid.GetFilterBarFocusColumn(), -1);
    b.grid.FocusFilterEdit(0);
    // TRUE moves backwards and FALSE forwards. From edit 0 the three forward steps below give 1, 2
    // and again 2, so the focus does not wrap round.
    b.grid.MoveFilterBarFocus(TRUE);
    EXPECT_EQ(b.grid.GetFilterBarFocusColumn(), 0) << "Shift+Tab in the first edit stays";
    b.grid.MoveFilterBarFocus(FALSE);
    b.grid.MoveFilterBarFocus(FALSE);
    b.grid.MoveFilterBarFocus(FALSE);
    EXPECT_EQ(b.grid.GetFilterBarFocusColumn(), 2) << "Tab in the last edit stays";
    EXPECT_EQ(::GetFocus(), b.Edit(2)->GetSafeHwnd());
    // Esc in a non-empty edit empties it; the next Esc clears the bar.
    script::TypeText("q");
    PumpUntilIdle();
    script::PressKey(VK_ESCAPE);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_EQ(b.Edit(2)->GetWindowTextLength(), 0);
    // The first Esc leaves the focus where it is; the second finds an empty edit, hands the focus
    // to the grid and sets the focus column back to -1.
    EXPECT_EQ(::GetFocus(), b.Edit(2)->GetSafeHwnd());
    script::PressKey(VK_ESCAPE);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_EQ(::GetFocus(), b.grid.GetSafeHwnd());
    EXPECT_EQ(b.grid.GetFilterBarFocusColumn(), -1);
}

TEST(GridFilterBar, NarrowEditsHideAndAScrolledEditStartsAtTheFrozenEdge)
{
    Bar b;
    // Four pixels short of twice the base height is too narrow for an edit, so it is hidden; at a
    // width of 100 it comes back with the next layout.
    b.grid.SetColumnWidth(1, b.grid.m_nBaseHeight * 2 - 4);
    b.grid.AdjustLayout();
    EXPECT_FALSE(b.Edit(1)->IsWindowVisible());
    b.grid.SetColumnWidth(1, 100);
    b.grid.AdjustLayout();
    EXPECT_TRUE(b.Edit(1)->IsWindowVisible());
    // Column 0 is frozen and column 2 made as wide as the whole window, so there is something to
    // scroll. The assertion on the offset below makes sure that it did scroll, as otherwise the
    // edge compared would prove nothing.
    b.grid.GetColumnsInfo().SetFrozenColumns(1);
    b.grid.SetColumnWidth(2, 300);
    b.grid.AdjustLayout();
    b.grid.OnHScroll(SB_LINERIGHT, 0, nullptr);
    b.grid.OnHScroll(SB_LINERIGHT, 0, nullptr);
    b.grid.AdjustLayout();
    ASSERT_GT(b.grid.m_nHorzScrollOffset, 0);
    CRect edit;
    b.Edit(1)->GetWindowRect(edit);
    b.grid.ScreenToClient(edit);
    // The edit of the scrolled column 1 is cut at the right edge of the frozen column. Placed by
    // its scrolled position alone, it would reach over the edit of column 0.
    EXPECT_EQ(edit.left, b.grid.m_rectFilterBar.left + b.grid.m_rectRowHeader.Width() +
                             b.grid.GetColumnsInfo().GetFrozenWidth());
    // A row header narrower than the base height never shows the clear button.
    b.grid.SetFilterText(0, "a");
    EXPECT_TRUE(b.grid.GetFilterClearButton().IsWindowVisible());
    // The filter on column 0 stays set; it is the missing row header that hides the button, as the
    // button has its place there.
    b.grid.m_bRowHeader = FALSE;
    b.grid.AdjustLayout();
    EXPECT_FALSE(b.grid.GetFilterClearButton().IsWindowVisible());
}

TEST(GridFilterBar, TheClearGlyphByColourDepthAndItsLightVariant)
{
    Bar b;
    CKTFilterClearButton& button = b.grid.GetFilterClearButton();
    // The colour depth is shared by the whole process, so it is kept here and put back after the
    // loop, with the glyphs loaded again to match.
    const int depth = globalData.nBitsPerPixel;
    for (auto [bits, id] : {std::pair{32, 17139u}, std::pair{16, 17139u}, std::pair{8, 17138u}}) {
        globalData.nBitsPerPixel = bits;
        // The depth is read when the glyphs are loaded, so each change needs a new load before the
        // id is compared. Depths of 32 and 16 give one id, 8 the other.
        ASSERT_TRUE(button.LoadGlyphs()) << bits;
        EXPECT_EQ(button.GetGlyphId(), id) << bits;
    }
    globalData.nBitsPerPixel = depth;
    ASSERT_TRUE(button.LoadGlyphs());
    EXPECT_GT(button.GetLightImages().GetCount(), 0);
}

// A COLORREF has red in its lowest byte, while the canvas counts pixels with red in the highest of
// three. RGB(133, 255, 165) is 0xA5FF85 as a COLORREF and becomes 0x85FFA5.
uint32_t PixelOf(COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); }

TEST(GridFilterBar, TheClearGlyphIsDrawnInItsLightVariantUnderALightTextColour)
{
    Bar b;
    CKTFilterClearButton& button = b.grid.GetFilterClearButton();
    ASSERT_TRUE(button.LoadGlyphs());
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CGridFilterGlyphLook));
    // Two light and two dark text colours, well apart: the switch to the light glyph lies
    // somewhere between the grey of 120 and the near-white of 200, 200, 190, and the exact point
    // is left open.
    for (auto [text, light] : {std::pair{RGB(255, 255, 255), TRUE}, std::pair{RGB(200, 200, 190), TRUE},
                               std::pair{RGB(0, 0, 0), FALSE}, std::pair{RGB(120, 120, 120), FALSE}}) {
        SCOPED_TRACE(testing::Message() << std::hex << text);
        // The colour is set before OnDraw because the look hands it over during the drawing. A
        // fresh canvas per case keeps earlier pixels out of the counts.
        CGridFilterGlyphLook::Colour() = text;
        marlevo::testkit::PixelCanvas canvas(24, 24);
        CDC* dc = CDC::FromHandle(canvas.dc());
        button.OnDraw(dc, CRect(0, 0, 24, 24), 0);
        const uint32_t shown = PixelOf(light ? CKTFilterClearButton::kLightGlyphColor : CKTFilterClearButton::kGlyphColor);
        const uint32_t other = PixelOf(light ? CKTFilterClearButton::kGlyphColor : CKTFilterClearButton::kLightGlyphColor);
        EXPECT_GT(canvas.count(shown), 4);
        // None of the other variant's pixels may appear, so the glyph is drawn in one variant and
        // not in both on top of each other.
        EXPECT_EQ(canvas.count(other), 0);
    }
    // The look is process-wide; without this the following tests would draw with the test's glyph
    // colour.
    CKTVisualManager::SetDefaultManager(nullptr);
}

// ---- pictures ----

constexpr int kWidth = 320, kHeight = 200;

// Draws one scene under a look and compares the screen with the golden picture of that name. The
// order matters: the look is set, the global data rebuilt from it, and then the grid is made, so
// that it starts with the look's values.
void ExpectScreen(CRuntimeClass* look, const std::string& name, const std::function<void(Painted<CKTGridCtrl>&)>& act)
{
    SCOPED_TRACE(name);
    CKTVisualManager::SetDefaultManager(look);
    KTRebuildGlobalDataForTest();
    {
        // The inner block ends the grid's life before the look is taken away below, so no window
        // is left to paint with a look that is going.
        Painted<CKTGridCtrl> p(5, TRUE, kWidth, kHeight);
        CKTVisualManager::Current()->GetGridDefaultColors(p.grid.m_ColorData);
        p.grid.UpdateColors();
        act(p);
        marlevo::testkit::PumpAppUntilIdle();
        // A full redraw with all children and without waiting makes the picture independent of
        // which parts the scene happened to repaint.
        p.grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        marlevo::testkit::PumpAppUntilIdle();
        EXPECT_TRUE(gridtest::ScreenMatchesGolden(kWidth, kHeight, name));
    }
    CKTVisualManager::SetDefaultManager(nullptr);
    KTRebuildGlobalDataForTest();
}

void TypeIntoTheBar(Painted<CKTGridCtrl>& p)
{
    p.grid.m_bFilterBar = TRUE;
    p.grid.AdjustLayout();
    // The text is set directly, without a click or keys, so the scene does not depend on the input
    // focus.
    p.grid.GetFilterEdit(0)->SetWindowText("1");
    marlevo::testkit::PumpAppUntilIdle();
}

void ShowTheEmptyBar(Painted<CKTGridCtrl>& p)
{
    p.grid.m_bFilterBar = TRUE;
    p.grid.AdjustLayout();
}

void DragOverTheChooser(Painted<CKTGridCtrl>& p)
{
    gridtest::AddColumns(p.grid, {"Pid", "Rate", "Codec"});
    // The three added columns are hidden so that the chooser has entries to list; the visible
    // columns stay in the header, and the drag starts from one of them.
    for (int c = 3; c < 6; ++c) p.grid.GetColumnsInfo().SetColumnVisible(c, FALSE);
    p.grid.m_rectColumnChooser = CRect(200, 110, 300, 210);
    p.grid.AdjustLayout();
    p.grid.ShowColumnChooser(TRUE);
    CRect cell;
    p.grid.GetColumnRect(0, cell);
    CPoint from = cell.CenterPoint();
    p.grid.ClientToScreen(&from);
    input::InjectMouseMove(from);
    // The button is pressed and not released: the picture is taken in the middle of the drag,
    // while its window is still up.
    input::InjectMouseButton(input::MouseButton::Left, true);
    marlevo::testkit::PumpAppUntilIdle();
    for (int step = 1; step <= 3; ++step) {
        // Each step is measured from the starting point, giving 40, 80 and 120 pixels to the right
        // and 4 down. Pumping after each one lets the grid handle it as a separate move.
        input::InjectMouseMove(from + CPoint(40 * step, 4));
        marlevo::testkit::PumpAppUntilIdle();
    }
}

void GroupByTwoColumns(Painted<CKTGridCtrl>& p)
{
    p.grid.m_bGroupByBox = TRUE;
    p.grid.InsertGroupColumn(0, 1);
    p.grid.InsertGroupColumn(1, 2);
    p.grid.AdjustLayout();
}

void GroupByBoxPrompt(Painted<CKTGridCtrl>& p)
{
    p.grid.m_bGroupByBox = TRUE;
    p.grid.AdjustLayout();
}

void EmptyChooser(Painted<CKTGridCtrl>& p)
{
    // No column has been hidden, so the chooser opens without entries.
    p.grid.m_rectColumnChooser = CRect(150, 80, 250, 180);
    p.grid.ShowColumnChooser(TRUE);
}

TEST(GridFilterBarPicture, TheGroupByBoxWithTwoGroupedColumnsAndItsPromptAndTheEmptyChooser)
{
    // A null look means the default manager. Two looks with three scenes each give six golden
    // pictures, named by scene and suffix.
    for (auto [look, suffix] : {std::pair{static_cast<CRuntimeClass*>(nullptr), std::string("base")},
                                std::pair{RUNTIME_CLASS(CKTVisualManager2003), std::string("office2003")}}) {
        ExpectScreen(look, "grid_groupby_two_" + suffix, GroupByTwoColumns);
        ExpectScreen(look, "grid_groupby_prompt_" + suffix, GroupByBoxPrompt);
        ExpectScreen(look, "grid_chooser_empty_" + suffix, EmptyChooser);
    }
}

TEST(GridFilterBarPicture, TheBarWithTextClearButtonAndSearchGlyph)
{
    ExpectScreen(nullptr, "grid_filterbar_base", TypeIntoTheBar);
    ExpectScreen(RUNTIME_CLASS(CKTVisualManager2003), "grid_filterbar_office2003", TypeIntoTheBar);
    // Without a filter text: no clear button, the search glyph in the corner.
    ExpectScreen(nullptr, "grid_filterbar_empty_base", ShowTheEmptyBar);
    ExpectScreen(RUNTIME_CLASS(CKTVisualManager2003), "grid_filterbar_empty_office2003", ShowTheEmptyBar);
}

TEST(GridFilterBarPicture, TheChooserWithThreeEntriesAndTheDragWindowOverTheHeader)
{
    for (auto [look, name] : {std::pair{static_cast<CRuntimeClass*>(nullptr), "grid_chooser_drag_base"},
                              std::pair{RUNTIME_CLASS(CKTVisualManager2003), "grid_chooser_drag_office2003"}}) {
        ExpectScreen(look, name, DragOverTheChooser);
    }
}

}  // namespace grid_filter_bar
