/*
 * Checks the base look's drawing for breadcrumbs, grid marks, the column chooser, locked grid
 * items and the date and time list. Each test paints onto a blank canvas and samples pixels at the
 * centre, to see whether a fill happened, and near the edges, to see where it stops. Several calls
 * often share one canvas and DC, so a test either refills the canvas in between or counts on the
 * next fill to cover the last, and a drawing call must leave the clip as it found it.
 */
#include <gtest/gtest.h>

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

namespace kt_visual_manager_lists_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

constexpr uint32_t kBlank = 0x123456u;
constexpr COLORREF kNoColor = COLORREF(-1);

class KTVisualManagerListsTest : public themetest::DistinctColorsTest {};

}  // namespace

TEST_F(KTVisualManagerListsTest, BreadcrumbFillsOnlyForSelectedOrHotStates)
{
    CKTVisualManager look(TRUE);
    // The item and the arrow are filled for the bits 0x1, 0x40 and 0x800, but the highlight for
    // the first two only. The bit 0x2 alone counts as no state at all.
    const struct {
        UINT state;
        bool item, highlight;
    } cases[] = {{0x1, true, true}, {0x40, true, true}, {0x800, true, false}, {0x2, false, false}, {0, false, false}};
    for (const auto& c : cases) {
        PixelCanvas canvas(10, 10, kBlank);
        DcOf dc(canvas.dc());
        look.FillBreadcrumbItem(dc.get(), CRect(0, 0, 10, 10), c.state, RGB(1, 2, 3));
        EXPECT_EQ(canvas.rgb(5, 5) == PixelOf(RGB(1, 2, 3)), c.item) << c.state;
        if (c.item) {
            EXPECT_EQ(canvas.rgb(9, 5), kBlank) << c.state << ": the right edge moves in";
        }
        // Refilled before each call, otherwise the previous fill would pass for the new one.
        canvas.fill(kBlank);
        // With no colour given, the arrow falls back to the system highlight, while the other two
        // calls use the colour passed in.
        look.FillBreadcrumbArrow(dc.get(), CRect(0, 0, 10, 10), c.state, kNoColor);
        EXPECT_EQ(canvas.rgb(5, 5) == PixelOf(::GetSysColor(COLOR_HIGHLIGHT)), c.item) << c.state;
        if (c.item) {
            EXPECT_EQ(canvas.rgb(0, 5), kBlank) << c.state << ": the left edge moves in";
        }
        canvas.fill(kBlank);
        look.FillBreadcrumbHighlight(dc.get(), CRect(0, 0, 10, 10), c.state, RGB(1, 2, 3));
        EXPECT_EQ(canvas.rgb(5, 5) == PixelOf(RGB(1, 2, 3)), c.highlight) << c.state;
    }
}

TEST_F(KTVisualManagerListsTest, BreadcrumbArrowPointsDownWhenOpen)
{
    CKTVisualManager look(TRUE);
    for (UINT state : {0u, 1u}) {
        PixelCanvas canvas(20, 20, kBlank);
        DcOf dc(canvas.dc());
        look.DrawBreadcrumbArrow(dc.get(), nullptr, CRect(0, 0, 20, 20), state, RGB(200, 0, 0));
        // The direction is read from the box around the painted pixels: a triangle pointing down
        // has its long side across, one pointing right has it upright.
        const RECT bounds = canvas.boundsExcept(kBlank);
        const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
        if (state == 1) EXPECT_GT(width, height) << "open: wider than high, pointing down";
        else EXPECT_GT(height, width) << "closed: pointing right";
    }
}

TEST_F(KTVisualManagerListsTest, GridMarksItemsAndColumnChooser)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(10, 10, kBlank);
    DcOf dc(canvas.dc());
    look.DrawGridSelectAllMark(nullptr, dc.get(), CRect(0, 0, 10, 10), RGB(5, 5, 5));
    EXPECT_EQ(canvas.rgb(8, 8), PixelOf(RGB(5, 5, 5))) << "the bottom-right half";
    EXPECT_EQ(canvas.rgb(1, 1), kBlank);
    CRect clip;
    // The later calls draw through the same DC and would be cut off if the mark left its own clip
    // behind.
    dc->GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 10, 10)) << "the clip is given back";

    EXPECT_EQ(look.DrawGridColumnChooserItem(nullptr, dc.get(), CRect(0, 0, 10, 10), FALSE), kNoColor);
    EXPECT_EQ(look.DrawGridColumnChooserItem(nullptr, dc.get(), CRect(0, 0, 10, 10), TRUE), globalData.clrTextHilite);
    EXPECT_EQ(canvas.rgb(5, 5), PixelOf(globalData.clrHilite));

    const COLORREF w = globalData.clrWindow;
    // Weighted brightness from 0 to 255: black gives 0 and counts as dark, white gives 255 and
    // does not. The limit is 143.
    const bool darkWindow = (GetRValue(w) * 30 + GetGValue(w) * 59 + GetBValue(w) * 11) / 100 < 143;
    look.FillGridLockedItem(nullptr, dc.get(), CRect(0, 0, 10, 10));
    // The literals are COLORREFs with blue in the high byte: 0xAF4B14 is RGB(20, 75, 175), for a
    // dark window, and 0xF9DDCD is RGB(205, 221, 249), for a light one. The corner pixel has a
    // border colour of its own.
    EXPECT_EQ(canvas.rgb(5, 5), PixelOf(darkWindow ? COLORREF(0xAF4B14) : COLORREF(0xF9DDCD)));
    EXPECT_EQ(canvas.rgb(0, 0), PixelOf(darkWindow ? COLORREF(0xE9834C) : COLORREF(0xF3BB9C)));
    // Swaps the window to the opposite brightness, so both colour sets are tested whichever one
    // the fixture starts with. The saved colour is put back for the checks that follow.
    globalData.clrWindow = darkWindow ? RGB(255, 255, 255) : RGB(0, 0, 0);
    look.FillGridLockedItem(nullptr, dc.get(), CRect(0, 0, 10, 10));
    EXPECT_EQ(canvas.rgb(5, 5), PixelOf(darkWindow ? COLORREF(0xF9DDCD) : COLORREF(0xAF4B14))) << "the other window";
    globalData.clrWindow = w;

    // Each channel drops to 97 percent and is cut to a whole number: 100 gives 97, 200 gives 194
    // and 50 gives 48, from 48.5.
    EXPECT_EQ(look.GetGridLeftLineColor(RGB(100, 200, 50)), RGB(97, 194, 48));
    EXPECT_EQ(look.GetGridTreeLineColor(nullptr, FALSE, FALSE), globalData.clrWindowText);
    EXPECT_EQ(look.GetGridTreeLineColor(nullptr, TRUE, FALSE), globalData.clrHotLight) << "an unfocused grid";
}

TEST_F(KTVisualManagerListsTest, DateTimeListItems)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(10, 10, kBlank);
    DcOf dc(canvas.dc());
    EXPECT_EQ(look.DrawDateTimeListItem(dc.get(), CRect(0, 0, 10, 10), nullptr, FALSE), globalData.clrBarText);
    EXPECT_EQ(canvas.rgb(5, 5), PixelOf(globalData.clrBarFace));
    const COLORREF slider = look.GetToolbarSliderColor(FALSE);
    // The selected item is filled with the toolbar slider colour, and its text is a gray derived
    // from that same fill.
    EXPECT_EQ(look.DrawDateTimeListItem(dc.get(), CRect(0, 0, 10, 10), nullptr, TRUE),
              CKTDrawManager::ContrastGray(slider, kNoColor, 0.0));
    EXPECT_EQ(canvas.rgb(5, 5), PixelOf(slider));
    COLORREF text = 0, hot = 0, selected = 0;
    // The colours come back through the last three arguments, which are references.
    look.FillDateTimeList(dc.get(), CRect(0, 0, 10, 10), text, hot, selected);
    EXPECT_EQ(text, globalData.clrBarText);
    EXPECT_EQ(hot, globalData.clrHotLightDark);
}

}  // namespace kt_visual_manager_lists_test
