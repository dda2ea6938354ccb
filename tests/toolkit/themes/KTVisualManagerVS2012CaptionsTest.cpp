// The 2012 studio look's caption bars and Outlook bar parts on the
// operations' inputs: the caption bar's text, face and frame, its buttons'
// fills and their black or white text, the Outlook bar's scroll and page
// buttons and its caption button's text; Blue's fallbacks.
#include <gtest/gtest.h>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

#include "LookTestBars.h"
#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_captions_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr uint32_t kBack = 0xFFFF00FFu;
constexpr COLORREF kBackColor = RGB(255, 0, 255);
constexpr COLORREF kOwn = RGB(40, 160, 90);
const CRect kRect(5, 5, 35, 25);

class KTVisualManagerVS2012CaptionsTest : public themetest::Studio2012LookTest {};

}  // namespace

// The caption bar's text, face and frame.
TEST_F(KTVisualManagerVS2012CaptionsTest, CaptionBarFaceAndFrame)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    EXPECT_EQ(look.GetCaptionBarTextColor(FALSE), globalData.clrBarText);
    PixelCanvas face(40, 30, kBack);
    {
        DcOf dc(face.dc());
        look.FillCaptionBar(dc.get(), COLORREF(-1), kRect);
    }
    EXPECT_EQ(ColorAt(face, 20, 15), look.m_clrMenuBkgnd);
    EXPECT_EQ(ColorAt(face, 5, 15), look.m_clrMenuBorder);

    themetest::NamedControlBar bar("CKTCaptionBar");
    struct Case {
        const char* name;
        COLORREF background;
        BOOL messageBar;
        COLORREF expected;
    };
    const Case cases[] = {
        {"own colour", kOwn, FALSE, kOwn},
        {"message bar", kOwn, TRUE, globalData.clrBarFace},
        {"no colour", COLORREF(-1), FALSE, globalData.clrBarFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.background = c.background;
        bar.messageBar = c.messageBar;
        PixelCanvas canvas(40, 30, kBack);
        {
            DcOf dc(canvas.dc());
            look.DrawCaptionBarBorder(dc.get(), &bar, kRect, COLORREF(-1), FALSE);
        }
        EXPECT_EQ(ColorAt(canvas, 20, 15), c.expected);
        EXPECT_EQ(ColorAt(canvas, 5, 5), c.expected) << "a fill without a frame";
        // The bar's background takes the same colour.
        PixelCanvas background(40, 30, kBack);
        {
            DcOf dc(background.dc());
            look.FillBarBackground(dc.get(), &bar, kRect, kRect);
        }
        EXPECT_EQ(ColorAt(background, 20, 15), c.expected);
    }
}

// A caption bar button: the pressed and highlighted fills with black text
// on a light fill and white on a dark one; at rest the bar's own buttons
// draw nothing, the message's button the menu's light face; disabled -1.
TEST_F(KTVisualManagerVS2012CaptionsTest, CaptionBarButtons)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);
        auto textOn = [](COLORREF fill) {
            return GetRValue(fill) > 100 && GetGValue(fill) > 100 && GetBValue(fill) > 100 ? RGB(0, 0, 0)
                                                                                             : RGB(255, 255, 255);
        };
        struct Case {
            BOOL disabled, pressed, highlighted, messageButton;
            COLORREF fill, text;
        };
        const Case cases[] = {
            {TRUE, TRUE, TRUE, TRUE, kBackColor, COLORREF(-1)},
            {FALSE, TRUE, TRUE, FALSE, look.m_clrHighlightPressed, textOn(look.m_clrHighlightPressed)},
            {FALSE, FALSE, TRUE, FALSE, look.m_clrHighlight, textOn(look.m_clrHighlight)},
            {FALSE, FALSE, FALSE, FALSE, kBackColor, globalData.clrBarText},
            {FALSE, FALSE, FALSE, TRUE, look.m_clrMenuBkgnd, globalData.clrBarText},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.disabled << c.pressed << c.highlighted << c.messageButton);
            PixelCanvas canvas(40, 30, kBack);
            COLORREF text = 0;
            {
                DcOf dc(canvas.dc());
                text = look.FillCaptionBarButton(dc.get(), kRect, TRUE, c.disabled, c.pressed, c.highlighted, TRUE,
                                                 c.messageButton);
            }
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(ColorAt(canvas, 20, 15), c.fill);
        }
    }
    // A pressed fill whose three components exceed 100: black text.
    Choose(Look::VS2012_Light, RGB(200, 220, 240));
    Look light(TRUE);
    EXPECT_EQ(light.FillCaptionBarButton(nullptr, kRect, TRUE, FALSE, TRUE, TRUE, TRUE, FALSE), RGB(0, 0, 0));
}

// A caption bar button's frame: the bar's dark shadow, none for a resting
// close button, the pressed-border colour (when the look has one) for a
// pressed and highlighted close button; nothing in Blue or high contrast.
TEST_F(KTVisualManagerVS2012CaptionsTest, CaptionBarButtonBorders)
{
    constexpr COLORREF kPressedBorder = RGB(90, 20, 160);
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    struct Case {
        BOOL pressed, hot, system;
        COLORREF pressedBorder, frame;
    };
    const Case cases[] = {
        {FALSE, FALSE, FALSE, COLORREF(-1), globalData.clrBarDkShadow},
        {TRUE, TRUE, FALSE, kPressedBorder, globalData.clrBarDkShadow},
        {FALSE, FALSE, TRUE, kPressedBorder, kBackColor},
        {FALSE, TRUE, TRUE, kPressedBorder, globalData.clrBarDkShadow},
        {TRUE, TRUE, TRUE, kPressedBorder, kPressedBorder},
        {TRUE, TRUE, TRUE, COLORREF(-1), globalData.clrBarDkShadow},
    };
    auto frameOf = [&](Look& l, const Case& c) {
        PixelCanvas canvas(40, 30, kBack);
        {
            DcOf dc(canvas.dc());
            l.DrawCaptionBarButtonBorder(dc.get(), kRect, TRUE, c.pressed, c.hot, c.system);
        }
        EXPECT_EQ(ColorAt(canvas, 20, 15), kBackColor) << "a frame only";
        return ColorAt(canvas, kRect.left, 15);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressed << c.hot << c.system);
        look.m_clrPressedBorder = c.pressedBorder;
        EXPECT_EQ(frameOf(look, c), c.frame);
    }
    Choose(Look::VS2012_Blue);
    Look blue(TRUE);
    EXPECT_EQ(frameOf(blue, cases[0]), kBackColor);
    Choose(Look::VS2012_Light);
    themetest::UseHighContrast();
    Look contrast(TRUE);
    EXPECT_EQ(frameOf(contrast, cases[0]), kBackColor);
}

// The Outlook bar's scroll buttons (the accent when pressed, one pixel in
// at the right for the frame), page buttons and caption button texts; Blue
// keeps the 2010 look's scroll button one pixel narrower.
TEST_F(KTVisualManagerVS2012CaptionsTest, OutlookBarParts)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    struct Scroll {
        BOOL hot, pressed;
        COLORREF fill, text;
    };
    const Scroll scrolls[] = {
        {FALSE, TRUE, look.m_clrAccent, look.TextOnAccent()},
        {TRUE, FALSE, look.m_clrMenuBkgnd, globalData.clrBarText},
        {FALSE, FALSE, globalData.clrBarFace, globalData.clrBarText},
    };
    for (const Scroll& s : scrolls) {
        SCOPED_TRACE(testing::Message() << s.hot << s.pressed);
        PixelCanvas canvas(40, 30, kBack);
        COLORREF text = 0;
        CRect frame = kRect;
        {
            DcOf dc(canvas.dc());
            text = look.FillOutlookScrollButton(dc.get(), kRect, s.hot, s.pressed);
            look.DrawOutlookScrollButtonBorder(dc.get(), frame, s.hot, s.pressed);
        }
        EXPECT_EQ(text, s.text);
        EXPECT_EQ(ColorAt(canvas, 20, 15), s.fill);
        EXPECT_EQ(frame.right, kRect.right - 1);
        EXPECT_EQ(ColorAt(canvas, kRect.right - 2, 15), s.hot && s.pressed ? globalData.clrBarHilite
                                                                           : globalData.clrBarShadow);
    }

    PixelCanvas page(40, 30, kBack);
    COLORREF text = 0;
    {
        DcOf dc(page.dc());
        look.FillOutlookPageButtonInterior(dc.get(), kRect, text);
        look.DrawOutlookPageButtonBorder(dc.get(), kRect);
    }
    EXPECT_EQ(text, globalData.clrBarText);
    EXPECT_EQ(ColorAt(page, kRect.right, 15), globalData.clrBarFace) << "one pixel out at the right";
    EXPECT_EQ(ColorAt(page, 20, kRect.top - 1), globalData.clrBarFace) << "one pixel up";
    EXPECT_EQ(ColorAt(page, 20, kRect.bottom), kBackColor);

    EXPECT_EQ(look.DrawOutlookCaptionButton(nullptr, kRect, TRUE, TRUE, FALSE), globalData.clrBarHilite);
    EXPECT_EQ(look.DrawOutlookCaptionButton(nullptr, kRect, TRUE, FALSE, FALSE), globalData.clrBarText);

    Choose(Look::VS2012_Blue);
    Look blue(TRUE);
    PixelCanvas mine(40, 30, kBack), base(40, 30, kBack);
    {
        DcOf dc(mine.dc());
        blue.FillOutlookScrollButton(dc.get(), kRect, TRUE, FALSE);
    }
    {
        DcOf dc(base.dc());
        blue.CKTVisualManagerVS2010::FillOutlookScrollButton(dc.get(), CRect(5, 5, 34, 25), TRUE, FALSE);
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(mine.rgb(x, y), base.rgb(x, y)) << x << "," << y;
    CRect frame = kRect;
    PixelCanvas border(40, 30, kBack);
    {
        DcOf dc(border.dc());
        blue.DrawOutlookScrollButtonBorder(dc.get(), frame, FALSE, FALSE);
    }
    EXPECT_EQ(frame.right, kRect.right) << "Blue keeps the right edge";
    Choose(Look::VS2012_Dark);
    Look dark(TRUE);
    EXPECT_EQ(dark.DrawOutlookCaptionButton(nullptr, kRect, TRUE, TRUE, FALSE),
              dark.CKTVisualManagerVS2010::DrawOutlookCaptionButton(nullptr, kRect, TRUE, TRUE, FALSE));
}

}  // namespace kt_visual_manager_vs2012_captions_test
