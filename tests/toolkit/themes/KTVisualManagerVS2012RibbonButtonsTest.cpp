// The 2012 studio look's ribbon button parts on real ribbon elements: the
// flat drop-down arrows a button asks the look for, the round mark of an
// element without a picture, the collapsed panel's
// button, the application button's capitalised label on a scenic bar, the
// application tab, the popup border, the document tabs' line colours, the
// backstage and accent-text fills, and split buttons inside a group.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

#include "SkinFixtures.h"
#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_ribbon_buttons_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr COLORREF kAccent = themetest::kStudio2012Accent;
constexpr COLORREF kLightAccent = RGB(255, 255, 0);
constexpr COLORREF kNone = COLORREF(-1);

class KTVisualManagerVS2012RibbonButtonsTest : public themetest::Studio2012ControlsTest {
protected:
    static std::unique_ptr<PixelCanvas> Draw(const std::function<void(CDC*)>& paint, int width, int height)
    {
        return skintest::Painted(paint, width, height, kBack);
    }
    static int Differing(const PixelCanvas& a, const PixelCanvas& b, int, int) { return skintest::DiffCount(a, b); }
    // Pixels painted over the background.
    static int Painted(const PixelCanvas& canvas, int width, int height)
    {
        return skintest::DiffCount(canvas, *Draw([](CDC*) {}, width, height));
    }
};

}  // namespace

// A button's drop-down arrow comes from the look: the flat glyph 37 for the
// down arrows, grey when disabled, white on the dark bar's accent labels,
// the pressed shade's variant while the menu is down; a collapsed panel's
// button keeps the plain one. The base look draws the glyph as it is.
TEST_F(KTVisualManagerVS2012RibbonButtonsTest, MenuArrows)
{
    enum Variant { kPlain, kPressedShade, kGreyLight, kGreyDark, kWhite };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        int glyph;
        BOOL disabled, dropped, pressed, menuHot, onBar, panelButton;
        int drawn;
        Variant variant;
    };
    const Case cases[] = {
        {"down arrow", Look::VS2012_Light, 0, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 37, kPlain},
        {"large down arrow", Look::VS2012_Light, 13, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 37, kPlain},
        {"another glyph stays", Look::VS2012_Light, 24, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 24, kPlain},
        {"disabled", Look::VS2012_Light, 0, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, 37, kGreyLight},
        {"disabled, dark", Look::VS2012_Dark, 0, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, 37, kGreyDark},
        {"on the dark bar", Look::VS2012_Dark, 0, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, 37, kWhite},
        {"on the light bar", Look::VS2012_Light, 0, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, 37, kPlain},
        {"dropped down", Look::VS2012_Light, 0, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, 37, kPressedShade},
        {"pressed on the menu part", Look::VS2012_Dark, 0, FALSE, FALSE, TRUE, TRUE, FALSE, FALSE, 37, kPressedShade},
        {"pressed on the command part", Look::VS2012_Light, 0, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, 37, kPlain},
        {"collapsed panel dropped", Look::VS2012_Light, 0, FALSE, TRUE, FALSE, FALSE, FALSE, TRUE, 37, kPlain},
    };
    CKTRibbonBar bar;
    const CRect rect(0, 0, 16, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        std::unique_ptr<CKTRibbonButton> button(c.panelButton ? new CKTRibbonDefaultPanelButton : new CKTRibbonButton);
        button->m_bIsDisabled = c.disabled;
        button->m_bIsDroppedDown = c.dropped;
        button->m_bIsPressed = c.pressed;
        button->m_bMenuAreaHighlighted = c.menuHot;
        if (c.onBar) button->m_pParentWnd = &bar;
        const int variants[] = {CMenuGlyphs::kBlack, CMenuGlyphs::VariantForBackground(look.m_clrHighlightPressed, TRUE),
                                CMenuGlyphs::kLightGray, CMenuGlyphs::kDarkGray, CMenuGlyphs::kWhite};
        auto drawn = Draw([&](CDC* dc) { look.DrawRibbonMenuArrow(dc, button.get(), c.glyph, rect); }, 16, 16);
        auto reference =
            Draw([&](CDC* dc) { CMenuGlyphs::DrawCentered(dc, c.drawn, rect, variants[c.variant]); }, 16, 16);
        EXPECT_GT(Painted(*drawn, 16, 16), 0);
        EXPECT_EQ(Differing(*drawn, *reference, 16, 16), 0);
    }
    // The base look, and this one outside normal colour mode, draw the glyph asked for.
    CKTVisualManager base(TRUE);
    for (const BOOL disabled : {FALSE, TRUE}) {
        CKTRibbonButton button;
        button.m_bIsDisabled = disabled;
        auto drawn = Draw([&](CDC* dc) { base.DrawRibbonMenuArrow(dc, &button, 0, rect); }, 16, 16);
        auto reference = Draw(
            [&](CDC* dc) {
                CMenuGlyphs::DrawCentered(dc, 0, rect, disabled ? CMenuGlyphs::kGray : CMenuGlyphs::kBlack);
            },
            16, 16);
        EXPECT_EQ(Differing(*drawn, *reference, 16, 16), 0) << disabled;
    }
}

// The round mark of an element without a picture: a 13-pixel circle round
// the centre in the two arrow colours with a light line one pixel inside
// (grey text and button shadow, a grey inner line, when disabled); the plain
// mark is a white outline alone (the disabled text colour when disabled).
// At 8 bits per pixel the 2010 look's dot (the base one) is drawn instead.
TEST_F(KTVisualManagerVS2012RibbonButtonsTest, RoundMark)
{
    struct Case {
        const char* name;
        Look::VS2012Style style;
        BOOL disabled, plain;
    };
    const Case cases[] = {
        {"light", Look::VS2012_Light, FALSE, FALSE}, {"dark", Look::VS2012_Dark, FALSE, FALSE},
        {"blue", Look::VS2012_Blue, FALSE, FALSE},   {"disabled", Look::VS2012_Light, TRUE, FALSE},
        {"disabled, dark", Look::VS2012_Dark, TRUE, FALSE}, {"plain", Look::VS2012_Dark, FALSE, TRUE},
        {"plain, disabled", Look::VS2012_Light, TRUE, TRUE}, {"plain, disabled, dark", Look::VS2012_Dark, TRUE, TRUE},
    };
    // A 20-pixel square: the centre point (10, 10) grown by 6 gives (4, 4)-(17, 17).
    const CRect rect(0, 0, 20, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        look.m_bPlainRibbonMark = c.plain;
        auto canvas = Draw([&](CDC* dc) { look.DrawIndicatorDot(dc, rect, c.disabled); }, 20, 20);
        COLORREF outline = c.disabled ? globalData.clrBtnShadow : look.m_clrRibbonArrow2;
        COLORREF fill = c.disabled ? globalData.clrGrayText : look.m_clrRibbonArrow1;
        COLORREF inner = c.disabled ? RGB(192, 192, 192) : RGB(244, 248, 246);
        if (c.plain) {
            outline = c.disabled ? look.m_clrTextDisabled : RGB(255, 255, 255);
            fill = inner = kBackColor;
        }
        for (const CPoint at : {CPoint(10, 4), CPoint(10, 16), CPoint(4, 10), CPoint(16, 10)})
            EXPECT_EQ(ColorAt(*canvas, at.x, at.y), outline) << at.x << "," << at.y;
        for (const CPoint at : {CPoint(10, 5), CPoint(10, 15), CPoint(5, 10), CPoint(15, 10)})
            EXPECT_EQ(ColorAt(*canvas, at.x, at.y), inner) << at.x << "," << at.y;
        EXPECT_EQ(ColorAt(*canvas, 10, 10), fill);
        for (const CPoint at : {CPoint(10, 3), CPoint(10, 17), CPoint(3, 10), CPoint(17, 10), CPoint(5, 5)})
            EXPECT_EQ(ColorAt(*canvas, at.x, at.y), kBackColor) << at.x << "," << at.y;
    }
    // The base dot and this look at 8 bits per pixel draw alike, whatever the plain setting.
    CKTVisualManager base(TRUE);
    themetest::UseScreen(96, 8);
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    look.m_bPlainRibbonMark = TRUE;
    for (const BOOL disabled : {FALSE, TRUE}) {
        auto low = Draw([&](CDC* dc) { look.DrawIndicatorDot(dc, rect, disabled); }, 20, 20);
        auto dot = Draw([&](CDC* dc) { base.DrawIndicatorDot(dc, rect, disabled); }, 20, 20);
        EXPECT_GT(Painted(*low, 20, 20), 50) << disabled;
        EXPECT_EQ(Differing(*low, *dot, 20, 20), 0) << disabled;
    }
}

// A button's arrow and a collapsed panel's whole button are the current look's drawing.
TEST_F(KTVisualManagerVS2012RibbonButtonsTest, TheButtonsAskTheLook)
{
    Choose(Look::VS2012_Dark);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
    CKTVisualManager* look = CKTVisualManager::Current();
    CKTRibbonButton button;
    const CRect rect(0, 0, 16, 16);
    auto arrow = Draw([&](CDC* dc) { button.DrawArrowImage(dc, rect); }, 16, 16);
    auto flat = Draw([&](CDC* dc) { CMenuGlyphs::DrawCentered(dc, 37, rect, CMenuGlyphs::kBlack); }, 16, 16);
    EXPECT_GT(Painted(*arrow, 16, 16), 0);
    EXPECT_EQ(Differing(*arrow, *flat, 16, 16), 0);
    CKTRibbonDefaultPanelButton panelButton;
    panelButton.m_rect = CRect(0, 0, 70, 90);
    panelButton.m_bIsDroppedDown = TRUE;
    auto own = Draw([&](CDC* dc) { panelButton.OnDraw(dc); }, 70, 90);
    auto looks = Draw([&](CDC* dc) { look->DrawRibbonDefaultPanelButton(dc, &panelButton); }, 70, 90);
    CKTVisualManager::SetDefaultManager(nullptr);
    EXPECT_GT(Painted(*own, 70, 90), 1000);
    EXPECT_EQ(Differing(*own, *looks, 70, 90), 0);
}

// A collapsed panel's button: a flat fill by state short of its rightmost
// pixel, the icon's square in the bar face framed in the menu border (the
// accent text in Dark while hot or dropped); none of it outside the state.
TEST_F(KTVisualManagerVS2012RibbonButtonsTest, CollapsedPanelButton)
{
    enum Fill { kNothing, kHot, kDropped };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        BOOL hot, focused, dropped;
        Fill fill;
        bool accentFrame;
    };
    const Case cases[] = {
        {"resting", Look::VS2012_Light, FALSE, FALSE, FALSE, kNothing, false},
        {"hot", Look::VS2012_Light, TRUE, FALSE, FALSE, kHot, false},
        {"focused", Look::VS2012_Blue, FALSE, TRUE, FALSE, kHot, false},
        {"dropped", Look::VS2012_Light, FALSE, FALSE, TRUE, kDropped, false},
        {"hot, dark", Look::VS2012_Dark, TRUE, FALSE, FALSE, kHot, true},
        {"dropped, dark", Look::VS2012_Dark, FALSE, FALSE, TRUE, kDropped, true},
        {"resting, dark", Look::VS2012_Dark, FALSE, FALSE, FALSE, kNothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        CKTRibbonDefaultPanelButton button;
        button.m_rect = CRect(0, 0, 70, 90);
        button.m_bIsHighlighted = c.hot;
        button.m_bIsFocused = c.focused;
        button.m_bIsDroppedDown = c.dropped;
        auto canvas = Draw([&](CDC* dc) { look.DrawRibbonDefaultPanelButton(dc, &button); }, 70, 90);
        const bool dark = c.style == Look::VS2012_Dark;
        const COLORREF fills[] = {
            kBackColor, dark ? globalData.clrBarLight : look.m_clrHighlight,
            dark ? CKTDrawManager::ScaleColorPercent(globalData.clrBarLight, 103) : look.m_clrHighlightPressed};
        EXPECT_EQ(ColorAt(*canvas, 2, 2), fills[c.fill]);
        EXPECT_EQ(ColorAt(*canvas, 68, 2), fills[c.fill]);
        EXPECT_EQ(ColorAt(*canvas, 69, 2), kBackColor) << "the rightmost pixel";
        // The 32-pixel image sits 10 below the top, centred; its square 5 larger all round.
        EXPECT_EQ(ColorAt(*canvas, 35 - 16 - 5, 30), c.accentFrame ? look.m_clrAccentText : look.m_clrMenuBorder);
        EXPECT_EQ(ColorAt(*canvas, 35, 10 - 5), c.accentFrame ? look.m_clrAccentText : look.m_clrMenuBorder);
        EXPECT_EQ(ColorAt(*canvas, 35 - 16 - 3, 8), globalData.clrBarFace) << "the square's face";
    }
    // On the quick access toolbar it is an ordinary button.
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    CKTRibbonDefaultPanelButton onToolbar;
    onToolbar.m_rect = CRect(0, 0, 70, 90);
    onToolbar.m_nPlacement = 1;
    onToolbar.m_bIsHighlighted = TRUE;
    auto canvas = Draw([&](CDC* dc) { look.DrawRibbonDefaultPanelButton(dc, &onToolbar); }, 70, 90);
    EXPECT_EQ(ColorAt(*canvas, 69, 2), look.m_clrHighlight);
}

// On a scenic bar an application button with a label has the look write it,
// upper-cased by the platform's character rules, in near-white (grey when
// disabled) and centred; bytes that are not UTF-8 are written unchanged.
TEST_F(KTVisualManagerVS2012RibbonButtonsTest, ApplicationButtonLabel)
{
    Choose(Look::VS2012_Light);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
    Look* look = dynamic_cast<Look*>(CKTVisualManager::Current());
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->IsUpperCaseLabels());
    CKTRibbonBar bar;
    bar.SetScenicLook(TRUE);
    const struct {
        const char* text;
        const char* shown;
        BOOL disabled;
    } rows[] = {{"file", "FILE", FALSE}, {"d\xc3\xa9j\xc3\xa0", "D\xc3\x89J\xc3\x80", FALSE}, {"ab\xff", "AB\xff", TRUE}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        CKTRibbonMainButton button;
        button.SetParentWnd(&bar);
        button.m_rect = CRect(0, 0, 60, 24);
        button.m_bIsDisabled = row.disabled;
        button.SetScenicText(row.text);
        auto drawn = Draw([&](CDC* dc) { button.OnDraw(dc); }, 60, 24);
        auto reference = Draw(
            [&](CDC* dc) {
                dc->SetBkMode(TRANSPARENT);
                dc->SetTextColor(row.disabled ? RGB(128, 128, 128) : RGB(253, 253, 253));
                CRect text(1, 1, 59, 25);
                dc->DrawText(row.shown, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            },
            60, 24);
        EXPECT_GT(Painted(*drawn, 60, 24), 0);
        EXPECT_EQ(Differing(*drawn, *reference, 60, 24), 0);
    }
    // Without the scenic look the button shows its image only: no image, nothing drawn.
    bar.SetScenicLook(FALSE);
    CKTRibbonMainButton plain;
    plain.SetParentWnd(&bar);
    plain.m_rect = CRect(0, 0, 60, 24);
    plain.SetScenicText("file");
    auto drawn = Draw([&](CDC* dc) { plain.OnDraw(dc); }, 60, 24);
    CKTVisualManager::SetDefaultManager(nullptr);
    EXPECT_EQ(Painted(*drawn, 60, 24), 0);
}

// The application tab takes the backstage's accent fill; nothing at 8 bits
// per pixel, nor in the base look.
TEST_F(KTVisualManagerVS2012RibbonButtonsTest, ApplicationTab)
{
    Choose(Look::VS2012_Dark);
    {
        Look look(TRUE);
        auto canvas = Draw([&](CDC* dc) { look.FillRibbonApplicationTab(dc, CRect(2, 2, 30, 20)); }, 32, 22);
        EXPECT_EQ(ColorAt(*canvas, 10, 10), look.m_clrAccent);
        EXPECT_EQ(ColorAt(*canvas, 1, 1), kBackColor);
    }
    CKTVisualManager base(TRUE);
    auto plain = Draw([&](CDC* dc) { base.FillRibbonApplicationTab(dc, CRect(2, 2, 30, 20)); }, 32, 22);
    EXPECT_EQ(Painted(*plain, 32, 22), 0);
    themetest::UseScreen(96, 8);
    Look look(TRUE);
    auto low = Draw([&](CDC* dc) { look.FillRibbonApplicationTab(dc, CRect(2, 2, 30, 20)); }, 32, 22);
    EXPECT_EQ(Painted(*low, 32, 22), 0);
}

// A ribbon popup's border: the menu border size, none for a compact popup;
// the popup asks the look, a popup that shows the ribbon has none at all.
TEST_F(KTVisualManagerVS2012RibbonButtonsTest, PopupBorder)
{
    Choose(Look::VS2012_Light);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
    CKTVisualManager* look = CKTVisualManager::Current();
    CKTRibbonPanelMenu popup(static_cast<CKTRibbonPanel*>(nullptr));
    const int menuBorder = look->GetMenuBorderSize();
    ASSERT_GT(menuBorder, 0);
    EXPECT_EQ(look->GetRibbonPopupBorderSize(&popup), menuBorder);
    EXPECT_EQ(popup.GetBorderSize(), menuBorder);
    popup.GetPanelMenuBar().SetCompactPopup(TRUE);
    EXPECT_EQ(look->GetRibbonPopupBorderSize(&popup), 0);
    EXPECT_EQ(popup.GetBorderSize(), 0);
    CKTVisualManager base(TRUE);
    EXPECT_EQ(base.GetRibbonPopupBorderSize(&popup), base.GetMenuBorderSize()) << "the base keeps the border";
    CKTVisualManager::SetDefaultManager(nullptr);
}

// The document tabs' line: the separator colour for the caption's line, the
// active tab, a tab with its own line at rest and a tab not marked hot; the
// menu-item border along a hot tab.
TEST_F(KTVisualManagerVS2012RibbonButtonsTest, DocumentTabLines)
{
    struct Case {
        const char* name;
        bool tab;
        BOOL checked, hot, ownLine;
        bool menuBorder;
    };
    const Case cases[] = {
        {"the caption's line", false, FALSE, FALSE, FALSE, false},
        {"active", true, TRUE, FALSE, FALSE, false},
        {"active and hot", true, TRUE, TRUE, FALSE, false},
        {"own line at rest", true, FALSE, FALSE, TRUE, false},
        {"own line, hot", true, FALSE, TRUE, TRUE, true},
        {"at rest", true, FALSE, FALSE, FALSE, false},
        {"hot", true, FALSE, TRUE, FALSE, true},
    };
    for (const Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark}) {
        Choose(style);
        Look look(TRUE);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CKTRibbonCaptionMDITabsButton tab;
            tab.m_bIsChecked = c.checked;
            tab.m_bIsHighlighted = c.hot;
            tab.m_bOwnLine = c.ownLine;
            EXPECT_EQ(look.GetRibbonMDITabsLineColor(c.tab ? &tab : nullptr),
                      c.menuBorder ? look.m_clrHighlightBorder : look.m_clrSeparatorDark);
        }
    }
    CKTVisualManager base(TRUE);
    EXPECT_EQ(base.GetRibbonMDITabsLineColor(nullptr), globalData.clrBarShadow);
}

// Backstage command buttons in the accent's shades with the accent button's
// text; a button marked for accent text answers the text on the accent; a
// split button in a group keeps its parts clear of the group's outer edges.
TEST_F(KTVisualManagerVS2012RibbonButtonsTest, BackstageAccentTextAndGroupedSplits)
{
    enum Fill { kNothing, kAccentLight, kAccentLightDarker, kAccentText };
    enum Text { kNoText, kAccentButton, kOnAccent };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        COLORREF accent;
        BOOL backstage, accentText, hot, checked, disabled;
        Fill fill;
        Text text;
    };
    const Case cases[] = {
        {"backstage, hot", Look::VS2012_Light, kAccent, TRUE, FALSE, TRUE, FALSE, FALSE, kAccentText, kAccentButton},
        {"backstage, hot, light accent", Look::VS2012_Light, kLightAccent, TRUE, FALSE, TRUE, FALSE, FALSE,
         kAccentLight, kAccentButton},
        {"backstage, hot, dark", Look::VS2012_Dark, kAccent, TRUE, FALSE, TRUE, FALSE, FALSE, kAccentLightDarker,
         kAccentButton},
        {"backstage, checked", Look::VS2012_Light, kAccent, TRUE, FALSE, FALSE, TRUE, FALSE, kAccentLight,
         kAccentButton},
        {"backstage, checked, disabled", Look::VS2012_Light, kAccent, TRUE, FALSE, FALSE, TRUE, TRUE, kNothing,
         kAccentButton},
        {"backstage, resting", Look::VS2012_Blue, kAccent, TRUE, FALSE, FALSE, FALSE, FALSE, kNothing, kAccentButton},
        {"accent text, resting", Look::VS2012_Light, kAccent, FALSE, TRUE, FALSE, FALSE, FALSE, kNothing, kOnAccent},
        {"accent text, light accent", Look::VS2012_Dark, kLightAccent, FALSE, TRUE, FALSE, FALSE, FALSE, kNothing,
         kOnAccent},
        {"no accent text", Look::VS2012_Light, kAccent, FALSE, FALSE, FALSE, FALSE, FALSE, kNothing, kNoText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style, c.accent);
        Look look(TRUE);
        CKTRibbonButton button;
        button.m_rect = CRect(0, 0, 60, 30);
        button.m_bInBackstageView = c.backstage;
        button.SetAccentText(c.accentText);
        button.m_bIsHighlighted = c.hot;
        button.m_bIsChecked = c.checked;
        button.m_bIsDisabled = c.disabled;
        COLORREF text = 0;
        auto canvas = Draw([&](CDC* dc) { text = look.FillRibbonButton(dc, &button); }, 60, 30);
        const COLORREF fills[] = {kBackColor, look.m_clrAccentLight,
                                  CKTDrawManager::DarkenColor(look.m_clrAccentLight, 0.1, FALSE), look.m_clrAccentText};
        const COLORREF texts[] = {kNone, look.GetRibbonAccentButtonColor(&button), look.TextOnAccent()};
        EXPECT_EQ(ColorAt(*canvas, 30, 15), fills[c.fill]);
        EXPECT_EQ(text, texts[c.text]);
    }
    // A hot split button: alone its parts reach the edges; in a group (outside
    // the simplified mode) their outer edges move one pixel in.
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    for (const int position : {0, 2}) {
        for (const BOOL simplified : {FALSE, TRUE}) {
            CKTRibbonButton split;
            split.m_rect = CRect(0, 0, 60, 30);
            split.m_rectCommand = CRect(0, 0, 40, 30);
            split.m_rectMenu = CRect(40, 0, 60, 30);
            split.m_bIsHighlighted = TRUE;
            split.m_bMenuAreaHighlighted = TRUE;
            split.m_nGroupPosition = position;
            split.m_bSimplifiedMode = simplified;
            auto canvas = Draw([&](CDC* dc) { look.FillRibbonButton(dc, &split); }, 60, 30);
            const bool inset = position != 0 && !simplified;
            SCOPED_TRACE(testing::Message() << "position " << position << ", simplified " << simplified);
            EXPECT_EQ(ColorAt(*canvas, 59, 15), inset ? kBackColor : look.m_clrHighlight) << "menu part's right edge";
            EXPECT_EQ(ColorAt(*canvas, 50, 0), inset ? kBackColor : look.m_clrHighlight) << "menu part's top";
            EXPECT_EQ(ColorAt(*canvas, 50, 15), look.m_clrHighlight);
            EXPECT_EQ(ColorAt(*canvas, 0, 15), inset ? kBackColor : look.m_clrHighlightPressed)
                << "command part's left edge";
            EXPECT_EQ(ColorAt(*canvas, 20, 29), inset ? kBackColor : look.m_clrHighlightPressed)
                << "command part's bottom";
        }
    }
}

}  // namespace kt_visual_manager_vs2012_ribbon_buttons_test
