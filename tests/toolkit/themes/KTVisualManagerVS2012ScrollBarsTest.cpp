// The 2012 studio look's scroll bars and sliders: nothing painted outside
// normal colour mode, the track, the thumb by state, the buttons' glyphs by
// orientation, direction and state; the slider's channel colour by what
// the slider is and its state, its fill and tick colours, the rounded
// channel with the range filled before or after the outline, the line
// form, and the thumb's geometry and colours.
#include <gtest/gtest.h>

#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/controls/KTSliderCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_scroll_bars_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr COLORREF kAccent = themetest::kStudio2012Accent;
constexpr COLORREF kLightAccent = RGB(255, 255, 0);

class KTVisualManagerVS2012ScrollBarsTest : public themetest::Studio2012ControlsTest {};

// A slider whose selection rectangle the test sets.
class RangeSlider : public CKTSliderCtrl {
public:
    CRect range;
    CRect GetSelectionRect() override { return range; }
};

COLORREF Background(const Look& look, Look::VS2012Style style)
{
    return style == Look::VS2012_Dark ? look.m_clrHighlight : globalData.clrBarFace;
}

}  // namespace

// At 8 bits per pixel and in high contrast no scroll-bar part paints (the
// bar paints itself); the look then draws no scroll bars.
TEST_F(KTVisualManagerVS2012ScrollBarsTest, NothingOutsideNormalColourMode)
{
    for (bool highContrast : {false, true}) {
        if (highContrast) themetest::UseBlackHighContrast();
        else themetest::UseScreen(96, 8);
        Look look(TRUE);
        EXPECT_FALSE(look.IsOwnerDrawnScrollBar());
        EXPECT_FALSE(look.IsAutoHideScrollBar());
        auto canvas = Canvas(16, 60);
        DcOf dc(canvas->dc());
        look.DrawScrollBarTrack(dc.get(), nullptr, CRect(0, 0, 16, 20), FALSE, FALSE, FALSE, FALSE, FALSE);
        look.DrawScrollBarThumb(dc.get(), nullptr, CRect(0, 20, 16, 40), FALSE, TRUE, FALSE, FALSE);
        look.DrawScrollBarButton(dc.get(), nullptr, CRect(0, 40, 16, 56), FALSE, TRUE, TRUE, TRUE, FALSE);
        EXPECT_EQ(canvas->count(kBack & 0xFFFFFF), 16 * 60);
        themetest::RestoreSystem();
        themetest::UseLookColors(RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215));
    }
    Look look(TRUE);
    EXPECT_TRUE(look.IsOwnerDrawnScrollBar());
    EXPECT_TRUE(look.IsAutoHideScrollBar());
}

// The track in the bar face (the highlight in Dark); the thumb deflated by
// 4 across the bar by state, none when disabled.
TEST_F(KTVisualManagerVS2012ScrollBarsTest, TrackAndThumb)
{
    enum Thumb { kGray, kDkShadow, kShadow, kNone };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        BOOL horizontal, hot, pressed, disabled;
        Thumb thumb;
    };
    const Case cases[] = {
        {"vertical, pressed", Look::VS2012_Light, FALSE, TRUE, TRUE, FALSE, kGray},
        {"vertical, hot", Look::VS2012_Dark, FALSE, TRUE, FALSE, FALSE, kDkShadow},
        {"horizontal, resting", Look::VS2012_Blue, TRUE, FALSE, FALSE, FALSE, kShadow},
        {"horizontal, disabled", Look::VS2012_Dark, TRUE, TRUE, FALSE, TRUE, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        const COLORREF back = Background(look, c.style);
        const COLORREF thumbs[] = {look.m_clrGrayText, globalData.clrBarDkShadow, globalData.clrBarShadow, back};
        const CRect rect = c.horizontal ? CRect(0, 0, 40, 16) : CRect(0, 0, 16, 40);
        auto canvas = Canvas(rect.Width(), rect.Height());
        DcOf dc(canvas->dc());
        look.DrawScrollBarThumb(dc.get(), nullptr, rect, c.horizontal, c.hot, c.pressed, c.disabled);
        const CPoint centre = rect.CenterPoint();
        EXPECT_EQ(ColorAt(*canvas, centre.x, centre.y), thumbs[c.thumb]);
        // Across the bar the outer four pixels stay the background; along it the thumb runs to the ends.
        const CPoint across = c.horizontal ? CPoint(centre.x, 3) : CPoint(3, centre.y);
        const CPoint inside = c.horizontal ? CPoint(centre.x, 4) : CPoint(4, centre.y);
        const CPoint end = c.horizontal ? CPoint(0, centre.y) : CPoint(centre.x, 0);
        EXPECT_EQ(ColorAt(*canvas, across.x, across.y), back);
        EXPECT_EQ(ColorAt(*canvas, inside.x, inside.y), thumbs[c.thumb]);
        EXPECT_EQ(ColorAt(*canvas, end.x, end.y), thumbs[c.thumb]);
        auto track = Canvas(16, 16);
        DcOf trackDc(track->dc());
        look.DrawScrollBarTrack(trackDc.get(), nullptr, CRect(0, 0, 16, 16), FALSE, TRUE, FALSE, FALSE, FALSE);
        EXPECT_EQ(track->count(marlevo::testkit::PixelOf(back)), 16 * 16);
    }
}

// The buttons: glyphs 21 and 20 across a horizontal bar (swapped right to
// left), 24 and 13 along a vertical one, in the variant of the state.
TEST_F(KTVisualManagerVS2012ScrollBarsTest, ButtonGlyphs)
{
    struct Case {
        const char* name;
        Look::VS2012Style style;
        BOOL horizontal, rightToLeft, first, hot, pressed, disabled;
        int glyph, variant;
    };
    const Case cases[] = {
        {"up", Look::VS2012_Light, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, 24, CMenuGlyphs::kGray},
        {"down, hot", Look::VS2012_Light, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, 13, CMenuGlyphs::kRecolored},
        {"left, pressed", Look::VS2012_Light, TRUE, FALSE, TRUE, TRUE, TRUE, FALSE, 21, CMenuGlyphs::kBlack},
        {"left, pressed, dark", Look::VS2012_Dark, TRUE, FALSE, TRUE, TRUE, TRUE, FALSE, 21, CMenuGlyphs::kWhite},
        {"right", Look::VS2012_Blue, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, 20, CMenuGlyphs::kGray},
        {"first, right to left", Look::VS2012_Light, TRUE, TRUE, TRUE, FALSE, FALSE, FALSE, 20, CMenuGlyphs::kGray},
        {"second, right to left", Look::VS2012_Light, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, 21, CMenuGlyphs::kGray},
        {"disabled", Look::VS2012_Light, FALSE, FALSE, TRUE, TRUE, FALSE, TRUE, 24, CMenuGlyphs::kLightGray},
        {"disabled, dark", Look::VS2012_Dark, FALSE, FALSE, TRUE, FALSE, TRUE, TRUE, 24, CMenuGlyphs::kDarkGray},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        CKTScrollBar bar;
        ASSERT_TRUE(bar.CreateEx(c.rightToLeft ? WS_EX_LAYOUTRTL : 0, AfxRegisterWndClass(0), "", WS_CHILD,
                                 CRect(0, 0, 100, 16), &m_parent, 20));
        auto canvas = Canvas(16, 16), reference = Canvas(16, 16);
        DcOf dc(canvas->dc()), refDc(reference->dc());
        look.DrawScrollBarButton(dc.get(), &bar, CRect(0, 0, 16, 16), c.horizontal, c.hot, c.pressed, c.first,
                                 c.disabled);
        refDc->FillSolidRect(CRect(0, 0, 16, 16), Background(look, c.style));
        CMenuGlyphs::DrawCentered(refDc.get(), c.glyph, CRect(0, 0, 16, 16), c.variant);
        int differing = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) differing += canvas->rgb(x, y) != reference->rgb(x, y);
        EXPECT_EQ(differing, 0);
        bar.DestroyWindow();
    }
}

// The channel colour: the accent's light shade (its text shade with a light
// accent), the slider's own colour, lighter for a windowless slider; darker
// pressed, lighter highlighted; the base look for a disabled slider and
// one not drawn in the look's style. The fill colour is the resting
// channel colour; the tick colour -1 for a slider with a window.
TEST_F(KTVisualManagerVS2012ScrollBarsTest, SliderColours)
{
    constexpr COLORREF kOwn = RGB(200, 40, 40);
    struct Case {
        const char* name;
        COLORREF accent;
        bool window, lookStyle;
        COLORREF own;
        BOOL hot, pressed, disabled;
    };
    const Case cases[] = {
        {"resting", kAccent, true, true, COLORREF(-1), FALSE, FALSE, FALSE},
        {"light accent", kLightAccent, true, true, COLORREF(-1), FALSE, FALSE, FALSE},
        {"own colour", kAccent, true, true, kOwn, FALSE, FALSE, FALSE},
        {"windowless", kAccent, false, true, COLORREF(-1), FALSE, FALSE, FALSE},
        {"pressed", kAccent, true, true, COLORREF(-1), TRUE, TRUE, FALSE},
        {"highlighted", kAccent, true, true, kOwn, TRUE, FALSE, FALSE},
        {"disabled", kAccent, true, true, COLORREF(-1), FALSE, FALSE, TRUE},
        {"not in the look's style", kAccent, true, false, COLORREF(-1), FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(Look::VS2012_Light, c.accent);
        Look look(TRUE);
        CKTSliderCtrl slider;
        slider.m_bVisualManagerStyle = c.lookStyle;
        if (c.own != COLORREF(-1)) slider.SetFillMode(TRUE, c.own);
        if (c.window) ASSERT_TRUE(slider.Create(WS_CHILD | TBS_HORZ, CRect(0, 0, 100, 24), &m_parent, 21));
        COLORREF expected = 0;
        if (c.disabled || !c.lookStyle) {
            expected = look.CKTVisualManagerVS2010::GetSliderChannelColor(&slider, c.hot, c.pressed, c.disabled);
        } else {
            COLORREF base = look.m_bLightAccent ? look.m_clrAccentText : look.m_clrAccentLight;
            if (c.own != COLORREF(-1)) base = c.own;
            else if (!c.window) base = CKTDrawManager::LightenColor(base, 0.2, FALSE);
            expected = c.pressed ? CKTDrawManager::DarkenColor(base, 0.2, FALSE)
                       : c.hot   ? CKTDrawManager::LightenColor(base, 0.1, FALSE)
                                 : base;
            EXPECT_EQ(look.GetSliderFillColor(&slider, FALSE), base);
            EXPECT_EQ(look.GetSliderTickColor(&slider, c.hot, c.pressed, FALSE),
                      c.window ? COLORREF(-1) : CKTDrawManager::LightenColor(expected, 0.3, FALSE));
        }
        EXPECT_EQ(look.GetSliderChannelColor(&slider, c.hot, c.pressed, c.disabled), expected);
        if (c.window) slider.DestroyWindow();
    }
}

// A fill-mode slider's channel: a rounded band in the menu's light face
// outlined in the bar shadow, its range filled inside the outline (or, in
// the alternate style, over it); other sliders a line through the middle.
TEST_F(KTVisualManagerVS2012ScrollBarsTest, SliderChannels)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    const CRect channel(0, 0, 100, 8);
    for (bool alternate : {false, true}) {
        SCOPED_TRACE(alternate ? "alternate style" : "plain style");
        RangeSlider slider;
        slider.m_bVisualManagerStyle = TRUE;
        slider.m_bAlternateStyle = alternate;
        slider.SetFillMode(TRUE);
        slider.range = CRect(0, 0, 40, 8);
        ASSERT_TRUE(slider.Create(WS_CHILD | TBS_HORZ, CRect(0, 0, 100, 24), &m_parent, 22));
        auto canvas = Canvas(100, 8);
        DcOf dc(canvas->dc());
        look.DrawSliderChannel(dc.get(), &slider, FALSE, channel, FALSE);
        const COLORREF fill = look.GetSliderFillColor(&slider, FALSE);
        EXPECT_EQ(ColorAt(*canvas, 20, 4), fill) << "the range";
        EXPECT_EQ(ColorAt(*canvas, 70, 4), look.m_clrMenuBkgnd) << "the rest of the band";
        EXPECT_EQ(ColorAt(*canvas, 70, 0), globalData.clrBarShadow) << "the outline";
        EXPECT_EQ(ColorAt(*canvas, 20, 0), alternate ? fill : globalData.clrBarShadow) << "the outline over the range";
        slider.DestroyWindow();
    }
    CKTSliderCtrl plain;
    plain.m_bVisualManagerStyle = TRUE;
    ASSERT_TRUE(plain.Create(WS_CHILD | TBS_HORZ, CRect(0, 0, 100, 24), &m_parent, 23));
    for (BOOL vertical : {FALSE, TRUE}) {
        const CRect rect = vertical ? CRect(0, 0, 9, 60) : CRect(0, 0, 60, 9);
        auto canvas = Canvas(rect.Width(), rect.Height());
        DcOf dc(canvas->dc());
        look.DrawSliderChannel(dc.get(), &plain, vertical, rect, FALSE);
        const RECT bounds = canvas->boundsExcept(kBack & 0xFFFFFFu);
        if (vertical) EXPECT_LE(bounds.right - bounds.left, 2);
        else EXPECT_LE(bounds.bottom - bounds.top, 2);
        EXPECT_EQ(vertical ? bounds.bottom - bounds.top : bounds.right - bounds.left, 60);
        const int x = vertical ? int(bounds.left) : 30, y = vertical ? 30 : int(bounds.top);
        EXPECT_EQ(ColorAt(*canvas, x, y), globalData.clrBarDkShadow);
    }
    plain.DestroyWindow();
}

// The thumb's rectangle for both orientations at two sizes, and its fill and
// outline by state, style and accent.
TEST_F(KTVisualManagerVS2012ScrollBarsTest, SliderThumbs)
{
    struct Geometry {
        CRect rect;
        BOOL vertical;
        CRect thumb;
    };
    const Geometry geometries[] = {
        // deflated (1, 2): 9 wide; rows centre -/+ 8, columns centre - 2 to (right + left) / 2 + 2
        {CRect(0, 0, 11, 21), FALSE, CRect(3, 2, 9, 18)},
        {CRect(0, 0, 15, 31), FALSE, CRect(5, 3, 12, 27)},
        // deflated (2, 1): 19 high; rows centre - 2 to (top + bottom) / 2 + 2, columns centre -/+ height
        {CRect(0, 0, 21, 21), TRUE, CRect(-9, 8, 29, 16)},
        {CRect(0, 0, 41, 11), TRUE, CRect(11, 3, 29, 9)},
    };
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    for (const Geometry& g : geometries) {
        auto canvas = Canvas(g.rect.Width(), g.rect.Height());
        DcOf dc(canvas->dc());
        look.DrawSliderThumb(dc.get(), nullptr, g.rect, FALSE, FALSE, FALSE, g.vertical, TRUE, FALSE, FALSE);
        CRect expected = g.thumb;
        expected.IntersectRect(expected, g.rect);
        const RECT bounds = canvas->boundsExcept(kBack & 0xFFFFFFu);
        EXPECT_EQ(CRect(bounds), expected) << g.rect.Width() << "x" << g.rect.Height() << " vertical " << g.vertical
                                           << ": " << bounds.left << "," << bounds.top << "," << bounds.right << ","
                                           << bounds.bottom;
    }
    enum Role { kDkShadow, kShadow, kFace, kDarkThumb, kAccentLight, kAccentText, kAccentHilite, kAccent, kPressed };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        COLORREF accent;
        BOOL hot, pressed, disabled;
        Role fill, outline;
    };
    const Case cases[] = {
        {"disabled", Look::VS2012_Light, kAccent, TRUE, FALSE, TRUE, kDkShadow, kShadow},
        {"resting", Look::VS2012_Light, kAccent, FALSE, FALSE, FALSE, kFace, kDkShadow},
        {"resting, dark", Look::VS2012_Dark, kAccent, FALSE, FALSE, FALSE, kDarkThumb, kDkShadow},
        {"hot, light accent", Look::VS2012_Dark, kLightAccent, TRUE, FALSE, FALSE, kAccentLight, kAccentText},
        {"pressed, dark", Look::VS2012_Dark, kAccent, FALSE, TRUE, FALSE, kAccentText, kPressed},
        {"hot, light", Look::VS2012_Light, kAccent, TRUE, FALSE, FALSE, kAccentHilite, kPressed},
        {"hot, blue", Look::VS2012_Blue, kAccent, TRUE, FALSE, FALSE, kAccentHilite, kAccent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style, c.accent);
        Look l(TRUE);
        const COLORREF roles[] = {globalData.clrBarDkShadow, globalData.clrBarShadow, globalData.clrBarFace,
                                  RGB(200, 200, 200), l.m_clrAccentLight, l.m_clrAccentText, l.m_clrAccentHilight,
                                  l.m_clrAccent, l.m_clrHighlightPressed};
        auto canvas = Canvas(15, 31);
        DcOf dc(canvas->dc());
        l.DrawSliderThumb(dc.get(), nullptr, CRect(0, 0, 15, 31), c.hot, c.pressed, c.disabled, FALSE, TRUE, FALSE,
                          FALSE);
        EXPECT_EQ(ColorAt(*canvas, 8, 15), roles[c.fill]);
        EXPECT_EQ(ColorAt(*canvas, 5, 15), roles[c.outline]);
    }
}

// A real slider in fill mode, painted by itself with the look current: the
// look fills the range inside the channel and outlines it; the slider does
// not fill the range again over the outline.
TEST_F(KTVisualManagerVS2012ScrollBarsTest, AFillModeSliderLeavesTheOutlineToTheLook)
{
    Choose(Look::VS2012_Light);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
    auto* look = dynamic_cast<Look*>(CKTVisualManager::Current());
    ASSERT_NE(look, nullptr);
    CKTSliderCtrl slider;
    slider.m_bVisualManagerStyle = TRUE;
    slider.SetFillMode(TRUE);
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(0, 0, 200, 30), &m_parent, 31));
    slider.SetRange(0, 100);
    slider.SetPos(60);
    marlevo::testkit::PumpAppUntilIdle();
    auto canvas = Canvas(200, 30);
    ::PrintWindow(slider.GetSafeHwnd(), canvas->dc(), PW_CLIENTONLY);
    const CRect channel = slider.GetChannel();
    const CRect range = slider.GetSelectionRect();
    const int x = channel.left + channel.Width() / 4;
    ASSERT_TRUE(x > range.left && x < range.right) << "a column of the filled range";
    EXPECT_EQ(ColorAt(*canvas, x, channel.CenterPoint().y), look->GetSliderFillColor(&slider, FALSE)) << "the range";
    EXPECT_EQ(ColorAt(*canvas, x, channel.top), globalData.clrBarShadow) << "the outline over the range";
    EXPECT_EQ(ColorAt(*canvas, x, channel.bottom - 1), globalData.clrBarShadow);
    slider.DestroyWindow();
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
}

}  // namespace kt_visual_manager_vs2012_scroll_bars_test
