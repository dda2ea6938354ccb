// The 2012 studio look's date-time parts: the drop button by state, with
// and without the control's unfilled-button flag, with the glyph variant
// each background gives; the list's selected colours and its items.
#include <gtest/gtest.h>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/controls/datetime/KTDateTimeCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_date_time_test {

using marlevo::testkit::PixelCanvas;
using themetest::BrushColorOf;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr uint32_t kPaper = 0xFFFF00FFu;
constexpr COLORREF kPaperColor = RGB(255, 0, 255);
const CRect kButton(0, 0, 17, 20);

class KTVisualManagerVS2012DateTimeTest : public themetest::Studio2012LookTest {};

}  // namespace

// Disabled: the control background (none with the flag) and the light grey
// glyph; pressed and hot the look's highlights; resting, the control
// background, or with the flag no fill and a glyph for the control's own
// background (the edit background when it has none).
TEST_F(KTVisualManagerVS2012DateTimeTest, DropButtonByStateAndUnfilledFlag)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark}) {
        Choose(style);
        Look look(TRUE);
        struct Case {
            const char* name;
            BOOL disabled, pressed, hot, unfilled;
            COLORREF own;
            COLORREF fill;        // kPaperColor: left unfilled
            COLORREF glyphBack;   // -1: the disabled variant
        };
        const COLORREF none = COLORREF(-1);
        const Case cases[] = {
            {"disabled", TRUE, FALSE, FALSE, FALSE, none, look.m_clrControlBkgnd, none},
            {"disabled, unfilled", TRUE, FALSE, FALSE, TRUE, none, kPaperColor, none},
            {"pressed", FALSE, TRUE, FALSE, FALSE, none, BrushColorOf(look.m_brHighlightPressed), look.m_clrHighlightPressed},
            {"pressed, unfilled", FALSE, TRUE, FALSE, TRUE, none, BrushColorOf(look.m_brHighlightPressed),
             look.m_clrHighlightPressed},
            {"hot", FALSE, FALSE, TRUE, FALSE, none, look.m_clrAccentHilight, look.m_clrAccentHilight},
            {"resting", FALSE, FALSE, FALSE, FALSE, none, look.m_clrControlBkgnd, look.m_clrControlBkgnd},
            {"resting, unfilled", FALSE, FALSE, FALSE, TRUE, none, kPaperColor, look.m_clrEditBkgnd},
            {"resting, unfilled, own back", FALSE, FALSE, FALSE, TRUE, RGB(20, 20, 20), kPaperColor, RGB(20, 20, 20)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << style << " " << c.name);
            CKTDateTimeCtrl control;
            control.SetDropButtonUnfilled(c.unfilled);
            control.SetBackgroundColor(c.own, FALSE);
            PixelCanvas drawn(17, 20, kPaper), expected(17, 20, kPaper);
            {
                DcOf dc(drawn.dc());
                look.DrawDateTimeDropButton(dc.get(), kButton, c.disabled, c.pressed, c.hot, &control);
                DcOf ref(expected.dc());
                if (c.fill != kPaperColor) ref->FillSolidRect(kButton, c.fill);
                const int variant = c.glyphBack == none ? int(CMenuGlyphs::kLightGray)
                                                        : CMenuGlyphs::VariantForBackground(c.glyphBack, TRUE);
                CMenuGlyphs::DrawCentered(ref.get(), 0, kButton, variant);
            }
            EXPECT_EQ(ColorAt(drawn, 1, 1), c.fill);
            int differing = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 17; ++x) differing += drawn.rgb(x, y) != expected.rgb(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}

// Blue draws the XP look's button when pressed or hot, its own at rest.
TEST_F(KTVisualManagerVS2012DateTimeTest, BlueKeepsTheXpButtonWhenLit)
{
    Choose(Look::VS2012_Blue);
    Look look(TRUE);
    CKTDateTimeCtrl control;
    for (BOOL pressed : {TRUE, FALSE}) {
        PixelCanvas drawn(17, 20, kPaper), expected(17, 20, kPaper);
        {
            DcOf dc(drawn.dc());
            look.DrawDateTimeDropButton(dc.get(), kButton, FALSE, pressed, !pressed, &control);
            DcOf ref(expected.dc());
            look.CKTVisualManagerXP::DrawDateTimeDropButton(ref.get(), kButton, FALSE, pressed, !pressed, &control);
        }
        EXPECT_EQ(ColorAt(drawn, 1, 1), ColorAt(expected, 1, 1)) << pressed;
    }
    PixelCanvas resting(17, 20, kPaper);
    {
        DcOf dc(resting.dc());
        look.DrawDateTimeDropButton(dc.get(), kButton, FALSE, FALSE, FALSE, &control);
    }
    EXPECT_EQ(ColorAt(resting, 1, 1), look.m_clrControlBkgnd);
}

// The list: the base's fill and text, both selected colours in the accent's
// text shade outside Blue; items in the highlight when selected, else the
// bar face, their text in the accent's text shade.
TEST_F(KTVisualManagerVS2012DateTimeTest, ListColoursAndItems)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);
        COLORREF text = 0, hot = 0, selected = 0, baseText = 0, baseHot = 0, baseSelected = 0;
        look.FillDateTimeList(nullptr, CRect(), text, hot, selected);
        look.CKTVisualManagerVS2010::FillDateTimeList(nullptr, CRect(), baseText, baseHot, baseSelected);
        EXPECT_EQ(text, baseText);
        const bool blue = style == Look::VS2012_Blue;
        EXPECT_EQ(hot, blue ? baseHot : look.m_clrAccentText);
        EXPECT_EQ(selected, blue ? baseSelected : look.m_clrAccentText);
        for (BOOL isSelected : {TRUE, FALSE}) {
            PixelCanvas drawn(20, 10, kPaper), expected(20, 10, kPaper);
            COLORREF itemText = 0, baseItemText = 0;
            {
                DcOf dc(drawn.dc());
                itemText = look.DrawDateTimeListItem(dc.get(), CRect(0, 0, 20, 10), nullptr, isSelected);
                DcOf ref(expected.dc());
                baseItemText =
                    look.CKTVisualManagerVS2010::DrawDateTimeListItem(ref.get(), CRect(0, 0, 20, 10), nullptr, isSelected);
            }
            if (blue) {
                EXPECT_EQ(ColorAt(drawn, 5, 5), ColorAt(expected, 5, 5));
                EXPECT_EQ(itemText, baseItemText);
            } else {
                EXPECT_EQ(ColorAt(drawn, 5, 5), isSelected ? look.m_clrHighlight : globalData.clrBarFace);
                EXPECT_EQ(itemText, look.m_clrAccentText);
            }
        }
    }
}

}  // namespace kt_visual_manager_vs2012_date_time_test
