/*
 * Paints with the base visual manager on small in-memory canvases and reads pixels back to check
 * fills, frames, the separator, the scroll bar track and header items. The first test runs a table
 * of lambdas through one loop; the others build their own small cases. Expected colours come from
 * globalData while the test runs, so they must be read after whatever sets that palette. The
 * canvases start black, and a pixel that still reads black counts as not painted.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

class KTVisualManagerFillsTest : public themetest::DistinctColorsTest {};

// Equals the canvases' start value 0xFF000000 without its top byte. A pixel painted black would
// pass as untouched, so a palette entry expected in the table must not be 0.
constexpr COLORREF kUntouched = 0;
// Cannot collide with a widened answer: a COLORREF is unsigned, so as a long long it runs from 0
// to 4294967295, and the BOOL answers expected here are 1.
constexpr long long kNoResult = -2;

// One drawing call with the colours expected at pixels (0, 0), (5, 5) and (9, 9). Three equal
// colours describe a flat fill, an untouched centre a bare frame, and different corners a raised
// or sunken edge.
struct FillRow {
    const char* name;
    std::function<long long(CKTVisualManager&, CDC*, CRect)> draw;  // the answer, or kNoResult
    COLORREF topLeft, centre, bottomRight;
    long long result;
};

// For calls without an answer to check. The text is pasted into a lambda without captures, so it
// has to use the parameter names v, dc and r.
#define D(call) [](CKTVisualManager& v, CDC* dc, CRect r) -> long long { call; return kNoResult; }
// For calls that answer with a COLORREF or a BOOL, widened to one type so that a single table
// column can hold both.
#define R(call) [](CKTVisualManager& v, CDC* dc, CRect r) -> long long { return static_cast<long long>(call); }

}  // namespace

// Each fill and frame: its corners and centre on a 10 x 10 cell, and what it answers.
TEST_F(KTVisualManagerFillsTest, FillsAndFramesOfTheBaseLook)
{
    const auto& g = globalData;
    // The colours are copied here, so the palette must be set before the table is built and stay
    // as it is until the loop ends. The disabled scroll bar thumb row also passes TRUE for hot and
    // pressed and still expects no paint, so disabled has to win over both.
    const FillRow rows[] = {
        {"FillMenuButtonInterior", D(v.FillMenuButtonInterior(dc, r)), g.clrHilite, g.clrHilite, g.clrHilite, kNoResult},
        {"FillOutlookScrollButton", R(v.FillOutlookScrollButton(dc, r, FALSE, FALSE)), g.clrBarFace, g.clrBarFace, g.clrBarFace,
         g.clrBarText},
        {"FillTabsBackground", D(v.FillTabsBackground(dc, nullptr, r)), g.clrBarFace, g.clrBarFace, g.clrBarFace, kNoResult},
        {"FillTabButton", D(v.FillTabButton(dc, nullptr, r)), g.clrBarFace, g.clrBarFace, g.clrBarFace, kNoResult},
        {"DrawTabsCloseButtonFrame", D(v.DrawTabsCloseButtonFrame(dc, r)), g.clrBarDkShadow, g.clrBarFace,
         g.clrBarDkShadow, kNoResult},
        {"FillMiniFrameCaption active", R(v.FillMiniFrameCaption(dc, nullptr, r, TRUE, FALSE)), g.clrActiveCaption,
         g.clrActiveCaption, g.clrActiveCaption, g.clrCaptionText},
        {"FillMiniFrameCaption toolbar", R(v.FillMiniFrameCaption(dc, nullptr, r, FALSE, TRUE)), g.clrActiveCaption,
         g.clrActiveCaption, g.clrActiveCaption, g.clrCaptionText},
        {"FillMiniFrameCaption inactive", R(v.FillMiniFrameCaption(dc, nullptr, r, FALSE, FALSE)), g.clrInactiveCaption,
         g.clrInactiveCaption, g.clrInactiveCaption, g.clrInactiveCaptionText},
        {"FillListBoxBackground", R(v.FillListBoxBackground(dc, nullptr, r)), g.clrWindow, g.clrWindow, g.clrWindow,
         g.clrWindowText},
        {"DrawComboBoxItem selected", R(v.DrawComboBoxItem(dc, nullptr, 0, r, TRUE, FALSE)), g.clrHilite, g.clrHilite,
         g.clrHilite, g.clrTextHilite},
        {"DrawComboBoxItem", R(v.DrawComboBoxItem(dc, nullptr, 0, r, FALSE, FALSE)), g.clrWindow, g.clrWindow, g.clrWindow,
         g.clrWindowText},
        {"FillWithWindowBrush", D(v.FillWithWindowBrush(dc, r)), g.clrWindow, g.clrWindow, g.clrWindow, kNoResult},
        {"DrawTasksPaneFrame", D(v.DrawTasksPaneFrame(dc, nullptr, r)), g.clrBarFace, kUntouched, g.clrBarFace, kNoResult},
        {"DrawSplitterBorder 1", D(v.DrawSplitterBorder(dc, r, 1)), g.clrBarShadow, kUntouched, g.clrBarHilite, kNoResult},
        {"DrawSplitterBorder 0", D(v.DrawSplitterBorder(dc, r, 0)), kUntouched, kUntouched, kUntouched, kNoResult},
        {"DrawSplitterBox", D(v.DrawSplitterBox(dc, r)), g.clrBarFace, kUntouched, g.clrBarShadow, kNoResult},
        {"FillSplitterBackground", D(v.FillSplitterBackground(dc, r)), g.clrBarFace, g.clrBarFace, g.clrBarFace, kNoResult},
        {"FillPopupMenuCaption", R(v.FillPopupMenuCaption(dc, r)), g.clrInactiveBorder, g.clrInactiveCaption,
         g.clrInactiveBorder, g.clrInactiveCaptionText},
        {"FillAutoHideButton", D(v.FillAutoHideButton(dc, r, nullptr)), g.clrBarFace, g.clrBarFace, g.clrBarFace, kNoResult},
        {"FillPopupWindow", D(v.FillPopupWindow(dc, nullptr, r)), g.clrBarFace, g.clrBarFace, g.clrBarFace, kNoResult},
        {"DrawPopupWindowBorder", D(v.DrawPopupWindowBorder(dc, nullptr, r)), g.clrBarDkShadow, kUntouched,
         g.clrBarDkShadow, kNoResult},
        {"FillPlannerMonthCaption", D(v.FillPlannerMonthCaption(dc, nullptr, r)), g.clrBtnFace, g.clrBtnFace, g.clrBtnFace,
         kNoResult},
        {"DrawPlannerWeekDayCaptionBorder", D(v.DrawPlannerWeekDayCaptionBorder(dc, nullptr, r)), g.clrBtnShadow,
         kUntouched, g.clrBtnHilite, kNoResult},
        {"FillPlannerWorkingArea", D(v.FillPlannerWorkingArea(dc, nullptr, r)), g.clrBtnShadow, g.clrBtnShadow,
         g.clrBtnShadow, kNoResult},
        {"FillGridRowHeader", D(v.FillGridRowHeader(dc, nullptr, r)), g.clrBtnFace, g.clrBtnFace, g.clrBtnFace, kNoResult},
        {"FillGridColumnHeader", D(v.FillGridColumnHeader(dc, nullptr, r)), g.clrBtnFace, g.clrBtnFace, g.clrBtnFace,
         kNoResult},
        {"DrawGridRowHeaderBorder", R(v.DrawGridRowHeaderBorder(dc, nullptr, r, FALSE)), g.clrBtnHilite, kUntouched,
         g.clrBtnDkShadow, 1},
        {"DrawGridColumnHeaderBorder", R(v.DrawGridColumnHeaderBorder(dc, nullptr, r)), g.clrBtnHilite, kUntouched,
         g.clrBtnDkShadow, 1},
        {"DrawGridSelectAllBorder", R(v.DrawGridSelectAllBorder(dc, nullptr, r)), g.clrBtnHilite, kUntouched,
         g.clrBtnDkShadow, 1},
        {"FillGridColumnChooser", R(v.FillGridColumnChooser(dc, r)), g.clrBtnShadow, g.clrBtnShadow, g.clrBtnShadow,
         g.clrBarText},
        {"FillGridGroupByBox", R(v.FillGridGroupByBox(dc, r)), g.clrBtnFace, g.clrBtnFace, g.clrBtnFace, g.clrBtnShadow},
        {"FillComboBoxEdit", D(v.FillComboBoxEdit(dc, r, FALSE)), g.clrWindow, g.clrWindow, g.clrWindow, kNoResult},
        {"FillComboBoxEdit disabled", D(v.FillComboBoxEdit(dc, r, TRUE)), g.clrBarHilite, g.clrBtnFace, g.clrBarHilite,
         kNoResult},
        {"DrawStatusBarPaneBorder sunken", D(v.DrawStatusBarPaneBorder(dc, nullptr, r, 0, 0)), g.clrBarShadow, kUntouched,
         g.clrBarHilite, kNoResult},
        {"DrawStatusBarPaneBorder pop-out", D(v.DrawStatusBarPaneBorder(dc, nullptr, r, 0, 0x200)), g.clrBarHilite,
         kUntouched, g.clrBarShadow, kNoResult},
        {"DrawStatusBarPaneBorder none", D(v.DrawStatusBarPaneBorder(dc, nullptr, r, 0, 0x100)), kUntouched, kUntouched,
         kUntouched, kNoResult},
        {"DrawTearOffCaption hot", D(v.DrawTearOffCaption(dc, r, TRUE)), g.clrBarFace, g.clrActiveCaption, g.clrBarFace,
         kNoResult},
        {"DrawTearOffCaption", D(v.DrawTearOffCaption(dc, r, FALSE)), g.clrBarFace, g.clrInactiveCaption, g.clrBarFace,
         kNoResult},
        {"DrawScrollBarThumb", D(v.DrawScrollBarThumb(dc, nullptr, r, TRUE, FALSE, FALSE, FALSE)), g.clrBarShadow,
         g.clrBarFace, g.clrBarShadow, kNoResult},
        {"DrawScrollBarThumb hot", D(v.DrawScrollBarThumb(dc, nullptr, r, TRUE, TRUE, FALSE, FALSE)), g.clrBarDkShadow,
         g.clrBarFace, g.clrBarDkShadow, kNoResult},
        {"DrawScrollBarThumb pressed", D(v.DrawScrollBarThumb(dc, nullptr, r, FALSE, FALSE, TRUE, FALSE)),
         g.clrBarDkShadow, g.clrBarShadow, g.clrBarDkShadow, kNoResult},
        {"DrawScrollBarThumb disabled", D(v.DrawScrollBarThumb(dc, nullptr, r, FALSE, TRUE, TRUE, TRUE)), kUntouched,
         kUntouched, kUntouched, kNoResult},
        {"DrawScrollBarSizeBox default", D(v.DrawScrollBarSizeBox(dc, nullptr, r, COLORREF(-1))), g.clrBarDkShadow,
         g.clrBarDkShadow, g.clrBarDkShadow, kNoResult},
        {"DrawScrollBarSizeBox own", D(v.DrawScrollBarSizeBox(dc, nullptr, r, RGB(1, 2, 3))), RGB(1, 2, 3), RGB(1, 2, 3),
         RGB(1, 2, 3), kNoResult},
        {"DrawSliderTick", D(v.DrawSliderTick(dc, nullptr, r, FALSE, FALSE)), g.clrBarShadow, kUntouched, g.clrBarShadow,
         kNoResult},
        {"DrawSliderTick disabled", D(v.DrawSliderTick(dc, nullptr, r, FALSE, TRUE)), g.clrGrayText, kUntouched,
         g.clrGrayText, kNoResult},
        {"DrawSliderTick emphasised", D(v.DrawSliderTick(dc, nullptr, r, TRUE, FALSE)), g.clrBtnDkShadow, kUntouched,
         g.clrBtnDkShadow, kNoResult},
        {"DrawSliderTick emphasised, disabled", D(v.DrawSliderTick(dc, nullptr, r, TRUE, TRUE)), g.clrBtnShadow,
         kUntouched, g.clrBtnShadow, kNoResult},
    };
    CKTVisualManager look(TRUE);
    for (const FillRow& row : rows) {
        // A new canvas for each row keeps the paint of one row out of the next, which the
        // untouched pixels depend on. It is declared before the DC wrapper and so outlives it.
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        // Right and bottom are exclusive, so the rectangle covers pixels 0 to 9 both ways and (9,
        // 9) is its last one.
        const long long result = row.draw(look, dc.get(), CRect(0, 0, 10, 10));
        // EXPECT, unlike ASSERT, lets the remaining rows run after a mismatch, and the row name
        // tells which one failed.
        EXPECT_EQ(canvas.rgb(0, 0), PixelOf(row.topLeft)) << row.name;
        EXPECT_EQ(canvas.rgb(5, 5), PixelOf(row.centre)) << row.name;
        EXPECT_EQ(canvas.rgb(9, 9), PixelOf(row.bottomRight)) << row.name;
        EXPECT_EQ(result, row.result) << row.name;
    }
}

TEST_F(KTVisualManagerFillsTest, SeparatorIsATwoPixelEtchedLineAcrossTheBar)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(10, 20, 0xFF000000u);
    DcOf dc(canvas.dc());
    look.DrawSeparator(dc.get(), nullptr, CRect(0, 0, 10, 20), TRUE);
    EXPECT_EQ(canvas.rgb(4, 10), PixelOf(globalData.clrBarShadow));
    EXPECT_EQ(canvas.rgb(5, 10), PixelOf(globalData.clrBarHilite));
    // The canvas has 10 x 20 = 200 pixels and the line covers 2 x 20 = 40, so 160 must stay black.
    // A shorter or wider line changes this count even where the two samples above still match.
    EXPECT_EQ(canvas.count(PixelOf(0)), 200 - 40) << "two columns of the full height";
}

// The expected colour comes from CKTDrawManager itself, so this checks which way the face is moved
// and by what share, not the arithmetic of the helpers.
TEST_F(KTVisualManagerFillsTest, ScrollBarTrackIsTheBarFaceMovedAwayFromWhite)
{
    const struct {
        COLORREF face;
        bool darker;
        const char* why;
    } cases[] = {
        {RGB(250, 250, 250), true, "a very light face is darkened"},
        {RGB(90, 120, 60), false, "another face is lightened"},
    };
    for (const auto& c : cases) {
        const INT index = COLOR_BTNFACE;
        // The order matters: the system colour is changed, globalData is rebuilt from it, and only
        // then are the look made and the expected colour worked out. Without the rebuild
        // clrBarFace would still hold the earlier face.
        SetSysColors(1, &index, &c.face);
        KTRebuildGlobalDataForTest();
        CKTVisualManager look(TRUE);
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawScrollBarTrack(dc.get(), nullptr, CRect(0, 0, 10, 10), TRUE, FALSE, FALSE, FALSE, FALSE);
        const COLORREF expected = c.darker ? CKTDrawManager::DarkenColor(globalData.clrBarFace, 0.1, FALSE)
                                           : CKTDrawManager::LightenColor(globalData.clrBarFace, 0.1, FALSE);
        // Compares the whole area, so a border or a pattern on the track would fail.
        EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 10, 10), PixelOf(expected))) << c.why;
    }
}

TEST_F(KTVisualManagerFillsTest, HeaderItemByStateAndColourOption)
{
    CKTVisualManager look(TRUE);
    // Set before the table, which copies them. The button colours are left alone, so the first two
    // rows can tell which pair buttonColors selects.
    globalData.clrBarShadow = RGB(9, 9, 9);  // bar colours of their own, as looks set them
    globalData.clrBarHilite = RGB(240, 240, 9);
    const struct {
        BOOL pressed, buttonColors;
        COLORREF topLeft, bottomRight;
        // DrawHeaderItem changes the caller's rectangle. When pressed, (0, 0, 10, 10) becomes (1,
        // 1, 10, 10): left and top move in by one, right and bottom stay, which leaves 9 x 9.
        CRect after;
        const char* why;
    } cases[] = {
        {FALSE, FALSE, globalData.clrBarHilite, globalData.clrBarShadow, CRect(0, 0, 10, 10), "raised in bar colours"},
        {FALSE, TRUE, globalData.clrBtnHilite, globalData.clrBtnShadow, CRect(0, 0, 10, 10), "raised in button colours"},
        {TRUE, FALSE, globalData.clrBarShadow, globalData.clrBarShadow, CRect(1, 1, 10, 10),
         "pressed: a flat dark frame, the content moves in"},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 10, 10);
        look.DrawHeaderItem(nullptr, dc.get(), rect, c.pressed, FALSE, c.buttonColors);
        EXPECT_EQ(canvas.rgb(0, 0), PixelOf(c.topLeft)) << c.why;
        EXPECT_EQ(canvas.rgb(9, 9), PixelOf(c.bottomRight)) << c.why;
        // Only the edge may be painted; the inside must still hold the black of the canvas.
        EXPECT_EQ(canvas.rgb(5, 5), 0u) << c.why;
        EXPECT_EQ(rect, c.after) << c.why;
    }
}
