/*
 * Checks the base look on list box items, docking markers, frame activation, popup button borders
 * and planner captions. Most tests draw on a blank canvas and read back pixels, returned colours
 * or the rectangle the look has shrunk. The activation test instead needs a real window and
 * follows the state the look stores for it, using CaptionLook to turn on the path that the base
 * look declines.
 */
#include <gtest/gtest.h>

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

namespace kt_visual_manager_panes_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

constexpr uint32_t kBlank = 0x123456u;
constexpr COLORREF kNoColor = COLORREF(-1);

class KTVisualManagerPanesTest : public themetest::DistinctColorsTest {};

// Answers TRUE for every window, so OnNcActivate handles the frame and stores its state. The base
// look leaves the message alone in the test below.
class CaptionLook : public CKTVisualManager {
public:
    CaptionLook() : CKTVisualManager(TRUE) {}
    BOOL IsOwnerDrawnRibbonCaption(CWnd*) override { return TRUE; }
};

}  // namespace

TEST_F(KTVisualManagerPanesTest, ListBoxItemsByState)
{
    CKTVisualManager look(TRUE);
    // Being selected is not enough for a fill: a disabled item gets gray text on an untouched
    // background, and an unselected one gets neither fill nor colour.
    const struct {
        BOOL enabled, selected;
        COLORREF text, fill;
    } cases[] = {
        {TRUE, TRUE, globalData.clrTextHilite, globalData.clrHilite},
        {FALSE, TRUE, globalData.clrGrayText, kNoColor},
        {TRUE, FALSE, kNoColor, kNoColor},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(10, 10, kBlank);
        DcOf dc(canvas.dc());
        EXPECT_EQ(look.DrawListBoxItem(dc.get(), nullptr, CRect(0, 0, 10, 10), c.enabled, FALSE, c.selected), c.text);
        EXPECT_EQ(canvas.rgb(5, 5), c.fill == kNoColor ? kBlank : PixelOf(c.fill));
    }
}

TEST_F(KTVisualManagerPanesTest, SmartDockingMarkerPaintsOnlyWhenHighlightedAndEnabled)
{
    CKTVisualManager look(TRUE);
    const struct {
        BOOL highlighted, enabled;
        bool painted;
    } cases[] = {{TRUE, TRUE, true}, {TRUE, FALSE, false}, {FALSE, TRUE, false}};
    for (const auto& c : cases) {
        PixelCanvas canvas(10, 10, kBlank);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 10, 10);
        CKTLookMarkerState marker;
        marker.highlighted = c.highlighted;
        marker.enabled = c.enabled;
        // The return value is TRUE even when nothing is painted, so the pixels have to be counted
        // to tell the cases apart.
        EXPECT_TRUE(look.DrawSmartDockingMarker(dc.get(), rect, marker));
        EXPECT_EQ(canvas.count(kBlank) < 100, c.painted) << c.highlighted << c.enabled;
    }
}

TEST_F(KTVisualManagerPanesTest, NcActivateStoresTheStateOnlyWhereTheLookPaintsTheCaption)
{
    themetest::CountingWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    CKTVisualManager base(TRUE);
    EXPECT_FALSE(base.OnNcActivate(&frame, TRUE));
    // Declining the message must also leave no entry behind for the frame.
    EXPECT_TRUE(base.m_mapFrameActive.empty());
    CaptionLook look;
    EXPECT_TRUE(look.OnNcActivate(&frame, FALSE));
    EXPECT_EQ(look.GetStoredFrameState(&frame), 0);
    frame.m_nFlags |= 0x20;
    EXPECT_TRUE(look.OnNcActivate(&frame, FALSE));
    // FALSE was passed, as in the call before, yet the stored value goes from 0 to 1, so the
    // change is due to the flag alone.
    EXPECT_EQ(look.GetStoredFrameState(&frame), 1) << "a frame kept active";
    // Cleared so that the flag plays no part in the check of the disabled frame.
    frame.m_nFlags &= ~0x20u;
    frame.EnableWindow(FALSE);
    EXPECT_TRUE(look.OnNcActivate(&frame, TRUE));
    // The stored value was 1 and the call passed TRUE, so a 0 here can only come from the window
    // being disabled.
    EXPECT_EQ(look.GetStoredFrameState(&frame), 0) << "a disabled frame is drawn inactive";
    frame.DestroyWindow();
}

TEST_F(KTVisualManagerPanesTest, PopupButtonBorderSinksWhenPushedAndHot)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(10, 10, kBlank);
    DcOf dc(canvas.dc());
    CRect rect(0, 0, 10, 10);
    look.DrawPopupWindowButtonBorder(dc.get(), rect, nullptr, TRUE, FALSE, FALSE);
    EXPECT_EQ(canvas.rgb(0, 0), PixelOf(globalData.clrBarLight));
    EXPECT_EQ(rect, CRect(1, 1, 9, 9));
    // The first call shrank the rectangle by a pixel on each side. Without the reset the second
    // border would start at (1, 1) and miss the corner tested below.
    rect = CRect(0, 0, 10, 10);
    look.DrawPopupWindowButtonBorder(dc.get(), rect, nullptr, TRUE, TRUE, FALSE);
    EXPECT_EQ(canvas.rgb(0, 0), PixelOf(globalData.clrBarDkShadow));
    // The sunken border has a second, lighter ring inside the dark one.
    EXPECT_EQ(canvas.rgb(1, 1), PixelOf(globalData.clrBarShadow));
}

TEST_F(KTVisualManagerPanesTest, SelectedPlannerCaptionIsMarkedAroundItsText)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(100, 20, kBlank);
    DcOf dc(canvas.dc());
    look.DrawPlannerCaption(dc.get(), nullptr, CRect(0, 0, 100, 20), "Mo", RGB(1, 2, 3), 0, TRUE);
    // The canvas is 100 pixels wide and the two letters fill only its left part, so x = 2 lies in
    // the mark and x = 90 well beyond it.
    EXPECT_EQ(canvas.rgb(2, 10), PixelOf(globalData.clrHilite)) << "left aligned mark";
    EXPECT_EQ(canvas.rgb(90, 10), kBlank) << "only as wide as the text";
}

}  // namespace kt_visual_manager_panes_test
