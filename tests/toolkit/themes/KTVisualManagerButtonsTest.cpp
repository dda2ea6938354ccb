#include <gtest/gtest.h>

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

namespace kt_visual_manager_buttons_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

constexpr uint32_t kBlank = 0x123456u;
constexpr COLORREF kNoColor = COLORREF(-1);

class KTVisualManagerButtonsTest : public themetest::DistinctColorsTest {};

}  // namespace

TEST_F(KTVisualManagerButtonsTest, CaptionButtonFramesByStateWithLook2000OnAndOff)
{
    const struct {
        bool pushed, hot, look2000;
        COLORREF outerTopLeft, innerTopLeft, innerBottomRight;  // kNoColor: the face shows
        const char* why;
    } cases[] = {
        {false, false, false, globalData.clrBarLight, globalData.clrBarHilite, globalData.clrBarShadow, "raised"},
        {true, true, false, globalData.clrBarDkShadow, globalData.clrBarDkShadow, globalData.clrBarHilite,
         "pushed and hot: sunken"},
        {true, false, false, globalData.clrBarLight, globalData.clrBarHilite, globalData.clrBarShadow,
         "pushed without the pointer: raised"},
        {false, false, true, kNoColor, globalData.clrBarFace, globalData.clrBarFace, "Look2000 at rest: flat"},
        {false, true, true, kNoColor, globalData.clrBarHilite, globalData.clrBarShadow, "Look2000, hot: inner frame"},
    };
    for (const auto& c : cases) {
        CKTVisualManager look(TRUE);
        look.m_bLook2000 = c.look2000;
        CKTLookCaptionButtonState button;
        button.rect = CRect(0, 0, 16, 16);
        button.pushed = c.pushed;
        button.highlighted = c.hot;
        PixelCanvas canvas(16, 16, kBlank);
        DcOf dc(canvas.dc());
        look.DrawCaptionButton(dc.get(), button, TRUE, FALSE, -1);
        EXPECT_EQ(canvas.rgb(0, 0), c.outerTopLeft == kNoColor ? kBlank : PixelOf(c.outerTopLeft)) << c.why;
        EXPECT_EQ(canvas.rgb(1, 1), PixelOf(c.innerTopLeft)) << c.why;
        EXPECT_EQ(canvas.rgb(14, 14), PixelOf(c.innerBottomRight)) << c.why;
        EXPECT_EQ(canvas.rgb(8, 8), PixelOf(globalData.clrBarFace)) << c.why;
    }
}

TEST_F(KTVisualManagerButtonsTest, DisabledCaptionButtonGetsOnlyItsGreyGlyph)
{
    CKTVisualManager look(TRUE);
    CKTLookCaptionButtonState button;
    button.rect = CRect(0, 0, 16, 16);
    PixelCanvas canvas(16, 16, kBlank);
    DcOf dc(canvas.dc());
    look.DrawCaptionButton(dc.get(), button, TRUE, TRUE, 5);
    EXPECT_EQ(canvas.rgb(0, 0), kBlank) << "no frame";
    EXPECT_GT(canvas.count(0x808080u), 0) << "the close glyph in grey";
}

TEST_F(KTVisualManagerButtonsTest, ButtonAnswers)
{
    CKTVisualManager look(TRUE);
    CKTLookButtonState button;
    EXPECT_EQ(look.GetToolbarButtonTextColor(button, 2), globalData.clrBarText);
    CKTVisualManager::s_clrToolbarHighlightText = RGB(1, 2, 3);
    EXPECT_EQ(look.GetToolbarButtonTextColor(button, 2), RGB(1, 2, 3)) << "the toolbars' hot text colour";
    EXPECT_EQ(look.GetToolbarButtonTextColor(button, 1), globalData.clrBarText);
    CKTVisualManager::s_clrToolbarHighlightText = kNoColor;
    button.style = CKTLookButtonState::kDisabled;
    EXPECT_EQ(look.GetToolbarButtonTextColor(button, 2), globalData.clrGrayText);

    EXPECT_TRUE(look.IsButtonImageBackgroundDrawn(0, 0));
    EXPECT_FALSE(look.IsButtonImageBackgroundDrawn(CKTLookButtonState::kChecked, 0));
    EXPECT_FALSE(look.IsButtonImageBackgroundDrawn(CKTLookButtonState::kIndeterminate, 0));
    EXPECT_EQ(look.GetMenuItemTextColor(TRUE), globalData.clrGrayText);
    EXPECT_EQ(look.GetMenuItemTextColor(FALSE), globalData.clrTextHilite);

    EXPECT_EQ(look.GetGridLineColor(TRUE), CKTDrawManager::ScaleColorPercent(globalData.clrBarFace, 94));
    EXPECT_EQ(look.GetGridLineColor(FALSE), CKTDrawManager::ScaleColorPercent(globalData.clrBtnFace, 94));
    themetest::UseScreen(96, 8);
    EXPECT_EQ(look.GetGridLineColor(TRUE), globalData.clrBarShadow);
    EXPECT_EQ(look.GetGridLineColor(FALSE), globalData.clrBtnShadow);
}

TEST_F(KTVisualManagerButtonsTest, CheckedButtonFaceOutsideCustomisation)
{
    const struct {
        UINT style;
        int state;
        bool customizing, filled;
        const char* why;
    } cases[] = {
        {CKTLookButtonState::kChecked, 1, false, true, "checked"},
        {CKTLookButtonState::kIndeterminate, 0, false, true, "indeterminate"},
        {CKTLookButtonState::kChecked, 2, false, false, "hot: the border's business"},
        {CKTLookButtonState::kChecked, 1, true, false, "customising"},
        {0, 1, false, false, "plain"},
    };
    for (const auto& c : cases) {
        CKTVisualManager look(TRUE);
        CKTLookButtonState button;
        button.style = c.style;
        button.customizing = c.customizing;
        PixelCanvas canvas(10, 10, kBlank);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 10, 10);
        look.FillButtonInterior(dc.get(), button, rect, c.state);
        EXPECT_EQ(canvas.count(kBlank) == 100, !c.filled) << c.why;
    }
}

TEST_F(KTVisualManagerButtonsTest, CaptionBarFillAndCustomizeListItems)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(20, 20, kBlank);
    DcOf dc(canvas.dc());
    look.FillCaptionBar(dc.get(), RGB(100, 150, 200), CRect(0, 0, 20, 20));
    EXPECT_EQ(canvas.rgb(10, 10), PixelOf(RGB(100, 150, 200)));
    EXPECT_EQ(canvas.rgb(0, 10), PixelOf(CKTDrawManager::ScaleColorPercent(RGB(100, 150, 200), 80)));
    look.FillCaptionBar(dc.get(), kNoColor, CRect(0, 0, 20, 20));
    EXPECT_EQ(canvas.rgb(10, 10), PixelOf(::GetSysColor(COLOR_INFOBK)));
    EXPECT_EQ(canvas.rgb(0, 0), PixelOf(globalData.clrBarShadow));
    EXPECT_EQ(canvas.rgb(1, 1), PixelOf(globalData.clrBarHilite));

    EXPECT_EQ(look.FillCustomizeListItem(dc.get(), CRect(0, 0, 20, 20), TRUE), globalData.clrTextHilite);
    EXPECT_EQ(canvas.rgb(10, 10), PixelOf(globalData.clrHilite));
    EXPECT_EQ(canvas.rgb(1, 10), PixelOf(globalData.clrHilite) ^ 0xFFFFFFu) << "the inverted outline";
    globalData.bDialogsThemed = FALSE;
    EXPECT_EQ(look.FillCustomizeListItem(dc.get(), CRect(0, 0, 20, 20), FALSE), globalData.clrWindowText);
    EXPECT_EQ(canvas.rgb(10, 10), PixelOf(globalData.clrWindow));
}

}  // namespace kt_visual_manager_buttons_test
