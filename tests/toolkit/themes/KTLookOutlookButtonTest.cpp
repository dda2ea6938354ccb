// The base look's Outlook bar buttons: their own text colours (window colours,
// the button face when disabled, the high-contrast pair), a dark frame when
// pressed or hot, and no checked-state fill.
#include <gtest/gtest.h>

#include "platform/afxgdi/Dc.h"

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

CKTLookButtonState OutlookButton(UINT style)
{
    CKTLookButtonState button;
    button.kind = CKTLookButtonState::kOutlookButton;
    button.style = style;
    return button;
}

class KTLookOutlookButtonTest : public themetest::DistinctColorsTest {};

}  // namespace

TEST_F(KTLookOutlookButtonTest, TextColoursByStateAndContrast)
{
    CKTVisualManager look(TRUE);
    const struct {
        const char* name;
        bool highContrast;
        UINT style;
        int state;
        // A function rather than a stored colour, because the table is built before the loop picks
        // a colour set. Values taken at that point would be those in force before the loop, and
        // the high-contrast rows would be compared with the wrong set.
        COLORREF (*expected)();
    } cases[] = {
        {"normal", false, 0, 0, [] { return globalData.clrWindow; }},
        {"highlighted", false, 0, 2, [] { return globalData.clrWindow; }},
        {"disabled", false, CKTLookButtonState::kDisabled, 0, [] { return globalData.clrBtnFace; }},
        {"high contrast", true, 0, 0, [] { return globalData.clrWindowText; }},
        {"high contrast, disabled", true, CKTLookButtonState::kDisabled, 0, [] { return globalData.clrGrayText; }},
    };
    for (const auto& c : cases) {
        // The colour set is global and outlasts the row, so each row picks its own again; the last
        // row leaves high contrast on, which is why the toolbar check after the loop switches back
        // first.
        if (c.highContrast) themetest::UseHighContrast();
        else themetest::UseDistinctColors();
        EXPECT_EQ(look.GetToolbarButtonTextColor(OutlookButton(c.style), c.state), c.expected()) << c.name;
    }
    // A toolbar button keeps the bar's text colour.
    themetest::UseDistinctColors();
    CKTLookButtonState toolbar;
    EXPECT_EQ(look.GetToolbarButtonTextColor(toolbar, 0), globalData.clrBarText);
}

TEST_F(KTLookOutlookButtonTest, PressedFrameIsDarkAndCheckedButtonsAreNotFilled)
{
    CKTVisualManager look(TRUE);
    look.m_bButtonBorderAlways = TRUE;
    for (bool outlook : {true, false}) {
        CKTLookButtonState button = OutlookButton(CKTLookButtonState::kChecked);
        // Both rounds use the checked style and differ only in kind, so a difference in the pixels
        // comes from the kind.
        if (!outlook) button.kind = CKTLookButtonState::kToolbarButton;
        PixelCanvas canvas(20, 20, 0xFF123456u);
        DcOf dc(canvas.dc());
        CRect fill(0, 0, 20, 20), frame(0, 0, 20, 20);
        look.FillButtonInterior(dc.get(), button, fill, 0);
        // An unfilled centre still has the canvas colour 0x123456. This must hold for the Outlook
        // button and fail for the toolbar button, so the second round also proves that the probe
        // can see a checked fill.
        EXPECT_EQ(canvas.rgb(10, 10) == PixelOf(RGB(0x12, 0x34, 0x56)), outlook) << "checked fill only for toolbar buttons";
        look.DrawButtonBorder(dc.get(), button, frame, 1);
        // Pressed: the top-left edge takes the dark colour.
        EXPECT_EQ(canvas.rgb(0, 10), PixelOf(outlook ? globalData.clrBarDkShadow : globalData.clrBarShadow))
            << (outlook ? "Outlook button" : "toolbar button");
    }
}
