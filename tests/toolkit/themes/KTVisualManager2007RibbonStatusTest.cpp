// The skinned look's ribbon status bar panes and hyperlinks, sliders and
// their zoom buttons, the progress element, key tips, the application menu,
// the backstage area and the border sizes of ribbon popups, drawn with
// skins painted in memory (SkinFixtures.h). Pixels are compared exactly
// (tolerance 0).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Look2007TestSupport.h"
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/ribbon/elements/KTRibbonSlider.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/elements/KTRibbonComboBox.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

using look2007test::Look2007Test;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using skintest::FrameAt;
using skintest::FrameColor;
using skintest::MakeSkin;
using themetest::DcOf;

namespace status2007test {

// Canvas colour before painting. A pixel that still reads this value was not touched, so the skins
// and colours used here must differ from it.
constexpr uint32_t kBlank = 0x123456u;

// Each id tags the pixels of one painted skin, so FrameAt can tell which skin a pixel came from.
// The values run from kPane = 1 to kProgressNormal = 18, with 3 to 7 held for the five thumb skins
// because kPlus is kThumbA0 + 5 = 8. The three ids that start at 30 stand apart, so ids added at
// the end must stay below 30. No id is 0, which a later table uses for "nothing drawn".
enum SkinId { kComboBtn = 30, kPopupBorder, kCategoryBack, kPane = 1, kThumb, kThumbA0, kPlus = kThumbA0 + 5, kMinus, kKeyTip, kPanelMainBorder, kBorderQAT,
              kBorderFloaty, kBorderPanel, kPanelMain, kBtnPanelMain, kProgressBack, kProgressNormal };

// Runs the paint callback on a fresh canvas. The default size matters: checks that a whole canvas
// stayed blank count 60 * 40 pixels.
std::unique_ptr<PixelCanvas> Draw(const std::function<void(CDC*)>& paint, int width = 60, int height = 40)
{
    // The canvas takes a colour with an alpha byte, so kBlank is made opaque here (0xFF123456),
    // while the checks compare the 24-bit value.
    return skintest::Painted(paint, width, height, 0xFF000000u | kBlank);
}

// A popup whose bar is a ribbon panel menu bar.
// The bar owns its panel and category; the tests lend it theirs.
class RibbonPopupBar : public CKTRibbonPanelMenuBar {
public:
    // Runs before the base destructor. Clearing the pointers there keeps the base class from
    // destroying panels and categories that live on a test's stack.
    ~RibbonPopupBar() override
    {
        m_pPanel = nullptr;
        m_pCategory = nullptr;
    }
};
// DrawMenuBorder is given the popup and has to find the bar through GetMenuBar, so this class
// hands out its embedded bar. GetPopupMenuBorderSize takes the bar itself and needs no popup.
class RibbonPopup : public CKTPopupMenu {
public:
    CKTPopupMenuBar* GetMenuBar() override { return &bar; }
    RibbonPopupBar bar;
};

// googletest builds a new fixture object for every test, so skins, colours and the style type set
// on the look in one test do not reach the next.
class KTVisualManager2007RibbonStatusTest : public Look2007Test {
protected:
    void SetUp() override
    {
        Look2007Test::SetUp();
        // Marks the style as loaded although none has been read. Each test then fills in just the
        // skins and colours it needs.
        look.m_bStyleLoaded = TRUE;
    }
    CKTVisualManager2007 look{TRUE};
};


TEST_F(KTVisualManager2007RibbonStatusTest, StatusBarPaneImagesAndTexts)
{
    // Two images: 0 is the hovered look and 1 the pressed or checked one.
    MakeSkin(look.m_ctrlRibbonBtnStatusPane, kPane, 2, CSize(8, 8));
    // The four text colours differ by one step of red, so the returned value alone tells which
    // member was picked.
    look.m_clrToolBarTextHighlighted = RGB(1, 0, 0);
    look.m_clrStatusBarTextNormal = RGB(2, 0, 0);
    look.m_clrStatusBarTextDisabled = RGB(3, 0, 0);
    look.m_clrStatusBarTextExtendedDisabled = RGB(4, 0, 0);
    CKTRibbonStatusBar bar;
    // Checked alone takes image 1, but hovering over a checked pane or pressing it brings back
    // image 0. The text follows a different rule: hot or focused gives the highlighted colour, so
    // the pressed and checked pane that is not hot draws an image yet keeps the normal text.
    const struct {
        const char* name;
        BOOL hot, focused, pressed, checked, disabled, extended;
        int image;  // -1: nothing drawn
        COLORREF text;
    } cases[] = {
        {"at rest", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, -1, RGB(2, 0, 0)},
        {"checked, not hot", FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, 1, RGB(2, 0, 0)},
        {"checked and hovered", TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, 0, RGB(1, 0, 0)},
        {"hovered", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, 0, RGB(1, 0, 0)},
        {"focused", FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, 0, RGB(1, 0, 0)},
        {"pressed and hot", TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, 1, RGB(1, 0, 0)},
        {"pressed, checked, not hot", FALSE, FALSE, TRUE, TRUE, FALSE, FALSE, 0, RGB(2, 0, 0)},
        {"disabled", FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, -1, RGB(3, 0, 0)},
        {"disabled in the extended area", FALSE, FALSE, FALSE, FALSE, TRUE, TRUE, -1, RGB(4, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pane is needed for each case, since the bar takes ownership and is emptied at the
        // end of the loop body.
        auto* pane = new CKTRibbonButton;  // the bar owns it
        pane->m_rect = CRect(10, 5, 40, 25);
        pane->m_bIsHighlighted = c.hot;
        pane->m_bIsFocused = c.focused;
        pane->m_bIsPressed = c.pressed;
        pane->m_bIsChecked = c.checked;
        pane->m_bIsDisabled = c.disabled;
        // The area a pane is added to decides its disabled text colour: RGB(3, 0, 0) in the main
        // area, RGB(4, 0, 0) in the extended one.
        if (c.extended)
            bar.AddExtendedElement(pane, "pane");
        else
            bar.AddElement(pane, "pane");
        COLORREF text = 0;
        const auto canvas = Draw([&](CDC* dc) { text = look.DrawRibbonStatusBarPane(dc, &bar, pane); });
        // (25, 15) is the centre of the pane's rectangle, 10 to 40 across and 5 to 25 down.
        EXPECT_EQ(FrameAt(*canvas, kPane, 25, 15), c.image);
        // The image starts at (11, 6), so the pane's own corner stays blank in the cases that draw
        // as well as in those that do not.
        EXPECT_EQ(canvas->rgb(10, 5), kBlank) << "deflated by 1";
        EXPECT_EQ(text, c.text);
        // Empties the bar for the next case. The pane pointer must not be used after this.
        bar.RemoveAll();
    }
    // Asked for the bar as a whole, with no pane involved, the look answers with the normal text
    // colour.
    EXPECT_EQ(look.GetRibbonStatusBarTextColor(&bar), RGB(2, 0, 0));
}

TEST_F(KTVisualManager2007RibbonStatusTest, SliderThumbSkinsAndZoomButtons)
{
    MakeSkin(look.m_ctrlRibbonSliderThumb, kThumb, 4, CSize(10, 10));
    // Fills ids 3 to 7 in the order of the array: horizontal with both ticks, top, vertical
    // without ticks, vertical with both, left.
    for (int i = 0; i < 5; ++i) MakeSkin(look.m_ctrlRibbonSliderThumbA[i], kThumbA0 + i, 4, CSize(10, 10));
    // Style bits: 2 vertical, 4 ticks on the top (left) side, 8 on both sides.
    const struct {
        // Bit 8 wins over bit 4, so 12 picks the same skin as 8. The vertical bit is dropped on
        // the quick access toolbar: 2 | 4 there gives kThumbA0 + 1, the skin for ticks on top, and
        // not kThumbA0 + 4.
        const char* name;
        DWORD style;
        BOOL onQAT;
        int skin;
    } cases[] = {
        {"no ticks: THUMB", 0, FALSE, kThumb},
        {"ticks on both sides: THUMB_H", 8, FALSE, kThumbA0 + 0},
        {"ticks on top: THUMB_T", 4, FALSE, kThumbA0 + 1},
        {"both bits: THUMB_H", 12, FALSE, kThumbA0 + 0},
        {"vertical, no ticks: THUMB_R", 2, FALSE, kThumbA0 + 2},
        {"vertical, both: THUMB_V", 2 | 8, FALSE, kThumbA0 + 3},
        {"vertical, left: THUMB_L", 2 | 4, FALSE, kThumbA0 + 4},
        {"vertical on the quick access toolbar counts as horizontal", 2 | 4, TRUE, kThumbA0 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonSlider slider;
        slider.m_dwSliderStyle = c.style;
        // Placement 1 puts the slider on the quick access toolbar, 0 leaves it in the ribbon.
        slider.m_nPlacement = c.onQAT ? 1 : 0;
        // Later flags win: pressed beats hot, and disabled beats both, as the last row with all
        // three set shows.
        const struct {
            BOOL hot, pressed, disabled;
            int image;
        } states[] = {{FALSE, FALSE, FALSE, 0}, {TRUE, FALSE, FALSE, 1}, {TRUE, TRUE, FALSE, 2}, {TRUE, TRUE, TRUE, 3}};
        for (const auto& s : states) {
            const auto canvas = Draw([&](CDC* dc) {
                look.DrawRibbonSliderThumb(dc, &slider, CRect(0, 0, 20, 20), s.hot, s.pressed, s.disabled);
            });
            EXPECT_EQ(FrameAt(*canvas, c.skin, 10, 10), s.image);
            // 36 pixels are a 6 by 6 block. The 10 by 10 image keeps its size inside the 20 by 20
            // rectangle; stretching it would give a higher count.
            EXPECT_EQ(canvas->count(PixelOf(FrameColor(c.skin, s.image))), 36) << "its interior, centred";
        }
    }
    // Compact sliders count as horizontal too.
    CKTRibbonSlider compact;
    // The vertical bit is set, which would otherwise select kThumbA0 + 2. Compact mode overrides
    // it, and comparing addresses shows which member was returned without drawing.
    compact.m_dwSliderStyle = 2;
    compact.m_bCompactMode = TRUE;
    EXPECT_EQ(&look.SliderThumbSkin(compact), &look.m_ctrlRibbonSliderThumb);
    // Zoom buttons.
    MakeSkin(look.m_ctrlRibbonSliderBtnPlus, kPlus, 4, CSize(10, 10));
    MakeSkin(look.m_ctrlRibbonSliderBtnMinus, kMinus, 4, CSize(10, 10));
    // Pressed counts only together with hot: the fourth row is pressed but not hot and gets image
    // 0. Disabled again beats the other flags.
    const struct {
        BOOL minus, hot, pressed, disabled;
        int skin, image;
    } zooms[] = {{TRUE, FALSE, FALSE, FALSE, kMinus, 0}, {FALSE, TRUE, FALSE, FALSE, kPlus, 1},
                 {FALSE, TRUE, TRUE, FALSE, kPlus, 2},   {FALSE, FALSE, TRUE, FALSE, kPlus, 0},
                 {TRUE, TRUE, TRUE, TRUE, kMinus, 3}};
    for (const auto& z : zooms) {
        const auto canvas = Draw([&](CDC* dc) {
            // The buttons are drawn without a slider element; the flags and the rectangle are
            // enough.
            look.DrawRibbonZoomButton(dc, nullptr, CRect(0, 0, 20, 20), z.minus, z.hot, z.pressed, z.disabled);
        });
        EXPECT_EQ(FrameAt(*canvas, z.skin, 10, 10), z.image);
    }
}

TEST_F(KTVisualManager2007RibbonStatusTest, SliderChannels)
{
    look.m_clrToolbarGradientLight = RGB(0, 0, 90);
    look.m_clrProgressNormal = RGB(0, 90, 0);
    // The expected disabled fill is asked of the base class on a separate look, so it is neither a
    // fixed number nor affected by the colours set above. The qualified call bypasses any override
    // in the 2007 look. The disabled row also has an own colour, which must lose.
    const struct {
        const char* name;
        COLORREF own;
        BOOL disabled;
        COLORREF fill;
    } cases[] = {
        {"own colour", RGB(90, 0, 0), FALSE, RGB(90, 0, 0)},
        {"automatic: the look's slider fill", 0xFF000000, FALSE, RGB(0, 90, 0)},
        {"disabled: the look's disabled fill", RGB(90, 0, 0), TRUE,
         CKTVisualManager2007(TRUE).CKTVisualManager2003::GetSliderFillColor(nullptr, TRUE)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonSlider slider;
        slider.SetProgressColor(TRUE, c.own);
        slider.m_bIsDisabled = c.disabled;
        slider.m_nPos = 50;
        slider.SetRect(CRect(0, 0, 120, 22));
        CRect channel, filled;
        const auto canvas = Draw(
            [&](CDC* dc) {
                // The layout and the thumb position have to be brought up to date before the
                // rectangles are read. This needs a device context, so it happens inside the
                // callback, and the rectangles are kept for the checks that follow.
                slider.UpdateAfterLayout(dc);
                slider.UpdateThumbRect();
                channel = slider.GetChannelDrawRect();
                filled = slider.GetFilledChannelRect();
                look.DrawRibbonSliderChannel(dc, &slider, channel);
            },
            120, 22);
        // These two guard the pixel checks. With an empty fill, or one reaching almost to the end
        // of the channel, the sample points would not lie in the parts they stand for.
        ASSERT_FALSE(filled.IsRectEmpty());
        ASSERT_LT(filled.right + 4, channel.right);
        const int middle = channel.CenterPoint().y;
        // The centre of the filled part shows the fill colour, while a point 3 pixels before the
        // channel's right end lies past the fill and shows the gradient colour.
        EXPECT_EQ(canvas->rgb(filled.CenterPoint().x, middle), PixelOf(c.fill));
        EXPECT_EQ(canvas->rgb(channel.right - 3, middle), PixelOf(RGB(0, 0, 90)));
        EXPECT_EQ(canvas->rgb(channel.left, channel.top), PixelOf(globalData.clrBarShadow));
    }
    // Without an own colour: a two-tone line across the middle and a mark across it.
    CKTRibbonSlider plain;
    const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonSliderChannel(dc, &plain, CRect(10, 10, 50, 20)); });
    // The smallest rectangle holding all painted pixels. The line spans the full width, 10 to 50,
    // and the mark reaches from 10 - 2 = 8 to 20 + 2 = 22.
    const RECT drawn = canvas->boundsExcept(kBlank);
    EXPECT_EQ(drawn.left, 10);
    EXPECT_EQ(drawn.right, 50);
    EXPECT_EQ(drawn.top, 8) << "the mark lengthened by 2 at each end";
    EXPECT_EQ(drawn.bottom, 22);
}

TEST_F(KTVisualManager2007RibbonStatusTest, PopupBorderSizes)
{
    // Each source has its own border width: 3, 4, 5 and 6 for the skins and 2 for the plain menu
    // border. The returned size therefore names the source that was used.
    MakeSkin(look.m_ctrlRibbonBorderQAT, kBorderQAT, 1, CSize(12, 12), CRect(3, 3, 3, 3));
    MakeSkin(look.m_ctrlRibbonBorderFloaty, kBorderFloaty, 1, CSize(12, 12), CRect(4, 4, 4, 4));
    MakeSkin(look.m_ctrlRibbonBorderPanel, kBorderPanel, 1, CSize(12, 12), CRect(5, 5, 5, 5));
    MakeSkin(look.m_ctrlRibbonPanelMain, kPanelMain, 1, CSize(14, 14), CRect(6, 6, 6, 6));
    look.m_nMenuBorderSize = 2;
    CKTRibbonPanel panel;
    CKTRibbonMainPanel main;
    CKTRibbonCategory category;
    CKTRibbonBar scenicBar;
    // A main panel takes its skin's border only when its parent category belongs to a ribbon with
    // the scenic look, so one category is tied to such a bar.
    scenicBar.SetScenicLook(TRUE);
    CKTRibbonCategory mainCategory;
    mainCategory.SetParentWnd(&scenicBar);
    // The style type matters as well as the content: a panel takes 5 from its skin in type 20 but
    // the menu border 2 in type 10. A quick access menu whose skin is gone gets 0 in type 20 and 2
    // in type 10. The main panel is shared by the last two rows, so the last one has to clear the
    // parent category set by the row before.
    const struct {
        const char* name;
        std::function<void(RibbonPopupBar&)> setUp;
        int styleType;
        bool qatSkin;
        int size;
    } cases[] = {
        {"quick access menu", [](auto& b) { b.m_bQuickAccessPopup = TRUE; }, 20, true, 3},
        {"quick access menu without its skin", [](auto& b) { b.m_bQuickAccessPopup = TRUE; }, 20, false, 0},
        {"quick access menu without its skin, type 10", [](auto& b) { b.m_bQuickAccessPopup = TRUE; }, 10, false, 2},
        {"minimised ribbon's category", [&](auto& b) { b.m_pCategory = &category; }, 20, true, 0},
        {"mini toolbar", [](auto& b) { b.m_bFloaty = TRUE; }, 20, true, 4},
        {"panel", [&](auto& b) { b.m_pPanel = &panel; }, 20, true, 5},
        {"panel in type 10", [&](auto& b) { b.m_pPanel = &panel; }, 10, true, 2},
        {"menu mode", [&](auto& b) { b.m_pPanel = &panel; b.m_bSubItemsMenu = TRUE; }, 20, true, 2},
        {"application menu, scenic", [&](auto& b) { b.m_pPanel = &main; main.m_pParentCategory = &mainCategory; },
         20, true, 6},
        {"application menu", [&](auto& b) { b.m_pPanel = &main; main.m_pParentCategory = nullptr; }, 20, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.m_nStyleType = c.styleType;
        // Takes the quick access skin away for this case only; it is painted again at the end of
        // the loop body, as later rows expect it.
        if (!c.qatSkin) look.m_ctrlRibbonBorderQAT.CleanUp();
        // A new bar for each case starts with its flags unset, so a setUp function needs to set
        // only what its row is about.
        RibbonPopupBar bar;
        c.setUp(bar);
        EXPECT_EQ(look.GetPopupMenuBorderSize(&bar), c.size);
        if (!c.qatSkin) MakeSkin(look.m_ctrlRibbonBorderQAT, kBorderQAT, 1, CSize(12, 12), CRect(3, 3, 3, 3));
    }
    EXPECT_EQ(look.GetPopupMenuBorderSize(nullptr), 2) << "any other popup";
}

TEST_F(KTVisualManager2007RibbonStatusTest, KeyTipsAreUpperCased)
{
    MakeSkin(look.m_ctrlRibbonKeyTip, kKeyTip, 1, CSize(8, 8));
    // The invalid byte row is written as two literals because a hex escape takes every hex digit
    // that follows, and "b" is one: "\xFFb" would be read as a single, too large escape.
    const struct {
        const char* text;
        const char* upper;
    } cases[] = {
        {"h", "H"}, {"fx", "FX"}, {"1a", "1A"}, {"\xC3\xA9", "\xC3\x89"} /* é → É */,
        {"a\xFF" "b", "A\xFF" "B"} /* a byte that is no UTF-8 stays */, {"", ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(CKTVisualManager2007::UpperKeyTip(c.text), c.upper) << c.text;
    look.m_clrRibbonKeyTipTextNormal = RGB(200, 0, 0);
    look.m_clrRibbonKeyTipTextDisabled = RGB(0, 200, 0);
    CKTRibbonButton element;
    // The skin has one image, used in both states, so the disabled state shows only in the text
    // colour.
    for (const BOOL disabled : {FALSE, TRUE}) {
        element.m_bIsDisabled = disabled;
        const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonKeyTip(dc, &element, CRect(0, 0, 30, 20), "w"); });
        EXPECT_EQ(FrameAt(*canvas, kKeyTip, 1, 1), 0);
        // The number of text pixels depends on the font, so it is enough that some have the
        // expected colour.
        EXPECT_GT(canvas->count(PixelOf(disabled ? RGB(0, 200, 0) : RGB(200, 0, 0))), 0);
    }
}

TEST_F(KTVisualManager2007RibbonStatusTest, HyperlinkColours)
{
    look.m_clrRibbonHyperlinkActive = RGB(1, 0, 0);
    look.m_clrRibbonHyperlinkInactive = RGB(2, 0, 0);
    CKTRibbonStatusBar bar;
    CKTRibbonButton link;
    // The base class's answer for an untouched link, taken from a separate look before anything on
    // the link changes. The last check compares against it.
    const COLORREF base = CKTVisualManager2007(TRUE).CKTVisualManager2003::GetRibbonHyperlinkColor(&link);
    EXPECT_EQ(look.GetRibbonHyperlinkColor(&link), RGB(2, 0, 0));
    link.m_bIsHighlighted = TRUE;
    EXPECT_EQ(look.GetRibbonHyperlinkColor(&link), RGB(1, 0, 0));
    auto* extendedLink = new CKTRibbonButton;  // the bar owns it
    bar.AddExtendedElement(extendedLink, "link");
    extendedLink->m_bIsHighlighted = TRUE;
    look.m_clrRibbonStatusbarHyperlinkActive = RGB(3, 0, 0);
    // With one of the two status bar colours still unset, the link in the extended area keeps the
    // ribbon's active colour. Setting the second one switches the pair as a whole.
    EXPECT_EQ(look.GetRibbonHyperlinkColor(extendedLink), RGB(1, 0, 0)) << "only when both status-bar colours are set";
    look.m_clrRibbonStatusbarHyperlinkInactive = RGB(4, 0, 0);
    EXPECT_EQ(look.GetRibbonHyperlinkColor(extendedLink), RGB(3, 0, 0));
    extendedLink->m_bIsHighlighted = FALSE;
    EXPECT_EQ(look.GetRibbonHyperlinkColor(extendedLink), RGB(4, 0, 0));
    auto* mainLink = new CKTRibbonButton;  // the bar owns it
    bar.AddElement(mainLink, "main link");
    EXPECT_EQ(look.GetRibbonHyperlinkColor(mainLink), RGB(2, 0, 0)) << "the main area keeps the ribbon's pair";
    link.m_bIsHighlighted = FALSE;
    link.m_bIsDisabled = TRUE;
    // A disabled link skips the look's own pair, though both of its colours are set here, and gets
    // the base class's colour.
    EXPECT_EQ(look.GetRibbonHyperlinkColor(&link), CKTVisualManager2007(TRUE).CKTVisualManager2003::GetRibbonHyperlinkColor(&link));
    link.m_bIsDisabled = FALSE;
    // kNoColor marks a colour as unset. The link is neither highlighted nor disabled at this
    // point, so the inactive colour is the one looked up.
    look.m_clrRibbonHyperlinkInactive = CKTVisualManager2007::kNoColor;
    EXPECT_EQ(look.GetRibbonHyperlinkColor(&link), base) << "an unset colour falls back";
}

TEST_F(KTVisualManager2007RibbonStatusTest, ApplicationMenuAndBackstage)
{
    // The right side is 4 while the others are 3, so the move of the right edge can be traced to
    // that side alone.
    MakeSkin(look.m_ctrlRibbonPanelMainBorder, kPanelMainBorder, 1, CSize(12, 12), CRect(3, 3, 4, 3));
    MakeSkin(look.m_ctrlRibbonBtnPanelMain, kBtnPanelMain, 2, CSize(8, 8));
    // The frame only from style type 20, its right edge moved out by the right side.
    for (const int type : {20, 11}) {
        // The loop ends with type 11, so the button and backstage checks further down run in that
        // type.
        look.m_nStyleType = type;
        // The frame function changes the caller's rectangle: 40 + 4 = 44 in type 20, untouched in
        // type 11. It has to be rebuilt for each pass.
        CRect rect(10, 10, 40, 30);
        const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonMainPanelFrame(dc, nullptr, rect); });
        EXPECT_EQ(rect.right, type >= 20 ? 44 : 40);
        EXPECT_EQ(FrameAt(*canvas, kPanelMainBorder, 10, 20), type >= 20 ? 0 : -1);
        EXPECT_EQ(canvas->rgb(25, 20), kBlank) << "the frame only";
    }
    // Buttons at the bottom of the menu.
    look.m_clrMenuTextNormal = RGB(1, 0, 0);
    look.m_clrMenuTextHighlighted = RGB(2, 0, 0);
    look.m_clrMenuTextDisabled = RGB(3, 0, 0);
    CKTRibbonButton exit;
    exit.m_rect = CRect(0, 0, 30, 20);
    COLORREF text = 0;
    auto canvas = Draw([&](CDC* dc) { text = look.FillRibbonMainPanelButton(dc, &exit); });
    EXPECT_EQ(FrameAt(*canvas, kBtnPanelMain, 15, 10), 0);
    EXPECT_EQ(text, RGB(1, 0, 0));
    exit.m_bIsHighlighted = TRUE;
    canvas = Draw([&](CDC* dc) { text = look.FillRibbonMainPanelButton(dc, &exit); });
    EXPECT_EQ(FrameAt(*canvas, kBtnPanelMain, 15, 10), 1);
    EXPECT_EQ(text, RGB(2, 0, 0));
    exit.m_bIsHighlighted = FALSE;
    exit.m_bIsDisabled = TRUE;
    // Only the returned text colour is checked for the disabled button, so the canvas is dropped.
    Draw([&](CDC* dc) { EXPECT_EQ(look.FillRibbonMainPanelButton(dc, &exit), RGB(3, 0, 0)); });
    // The backstage area: the toolbar gradient and the bottom line in the last column.
    look.m_clrToolbarGradientDark = look.m_clrToolbarGradientLight = RGB(0, 0, 70);
    look.m_clrToolbarBottomLine = RGB(70, 0, 0);
    // The line's colour and its pen are separate members; assigning the colour does not rebuild
    // the pen, so both are given the same red.
    CKTVisualManager2007::MakeStylePen(look.m_penToolbarBottomLine, RGB(70, 0, 0));
    look.m_clrRibbonPanelText = RGB(5, 0, 0);
    // With equal dark and light ends the gradient is one flat colour, which allows an exact
    // comparison at any inner point. The area is 30 wide, so the line falls in column 29 and
    // column 30 is already outside.
    canvas = Draw([&](CDC* dc) { text = look.FillRibbonBackstageArea(dc, CRect(0, 0, 30, 20)); });
    EXPECT_EQ(text, RGB(5, 0, 0));
    EXPECT_EQ(canvas->rgb(10, 10), PixelOf(RGB(0, 0, 70)));
    EXPECT_EQ(canvas->rgb(29, 10), PixelOf(RGB(70, 0, 0)));
    EXPECT_EQ(canvas->rgb(30, 10), kBlank);
}

TEST_F(KTVisualManager2007RibbonStatusTest, ProgressElementGoesThroughTheThemedProgress)
{
    MakeSkin(look.m_ctrlRibbonProgressBack, kProgressBack, 1, CSize(8, 8), CRect(1, 1, 1, 1));
    MakeSkin(look.m_ctrlRibbonProgressNormal, kProgressNormal, 1, CSize(8, 8), CRect(0, 0, 0, 0));
    CKTRibbonProgressBar progress;
    // The element's position and range must reach the themed progress. The direct call below
    // passes the same 37, 0 and 100 by hand.
    progress.m_nPos = 37;
    progress.m_nMin = 0;
    progress.m_nMax = 100;
    const auto canvas = Draw([&](CDC* dc) {
        look.DrawRibbonProgressBar(dc, &progress, CRect(0, 0, 52, 12), CRect(1, 1, 20, 11), FALSE);
    });
    const auto direct = Draw([&](CDC* dc) {
        look.DrawThemedProgressBar(dc, CRect(0, 0, 52, 12), CRect(1, 1, 20, 11), FALSE, FALSE, 37, 0, 100);
    });
    // These two checks show that the skins were really used. Without them, two canvases left blank
    // would also compare as equal.
    EXPECT_EQ(FrameAt(*canvas, kProgressBack, 0, 0), 0);
    EXPECT_GT(canvas->count(PixelOf(FrameColor(kProgressNormal, 0))), 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 52; ++x) ASSERT_EQ(canvas->rgb(x, y), direct->rgb(x, y)) << x << "," << y;
}

TEST_F(KTVisualManager2007RibbonStatusTest, RibbonPopupBordersByWhatTheyShow)
{
    // All borders are 3 wide here, unlike in the size test, so only the skin id tells the cases
    // apart.
    MakeSkin(look.m_ctrlRibbonBorderQAT, kBorderQAT, 1, CSize(12, 12), CRect(3, 3, 3, 3));
    MakeSkin(look.m_ctrlRibbonBorderFloaty, kBorderFloaty, 1, CSize(12, 12), CRect(3, 3, 3, 3));
    MakeSkin(look.m_ctrlRibbonBorderPanel, kBorderPanel, 1, CSize(12, 12), CRect(3, 3, 3, 3));
    MakeSkin(look.m_ctrlRibbonPanelMain, kPanelMain, 1, CSize(12, 12), CRect(3, 3, 3, 3));
    MakeSkin(look.m_ctrlPopupMenuBorder, kPopupBorder, 1, CSize(12, 12), CRect(3, 3, 3, 3));
    MakeSkin(look.m_ctrlRibbonCategoryBack, kCategoryBack, 1, CSize(12, 12), CRect(3, 3, 3, 3));
    CKTRibbonPanel panel;
    CKTRibbonMainPanel main;
    CKTRibbonCategory category;
    // The order of the look's choices shows in the rows: a category popup has no border in type
    // 20, but in type 10 it shares the category background with panels. The image column flag
    // turns a panel popup into a plain menu, and a bar with no panel is treated the same way.
    const struct {
        const char* name;
        std::function<void(RibbonPopupBar&)> setUp;
        int styleType;
        int skin;  // 0: nothing drawn
    } cases[] = {
        {"application menu", [&](auto& b) { b.m_pPanel = &main; }, 20, kPanelMain},
        {"quick access menu", [](auto& b) { b.m_bQuickAccessPopup = TRUE; }, 20, kBorderQAT},
        {"minimised ribbon's category", [&](auto& b) { b.m_pCategory = &category; }, 20, 0},
        {"minimised ribbon's category, type 10", [&](auto& b) { b.m_pCategory = &category; }, 10, kCategoryBack},
        {"mini toolbar", [](auto& b) { b.m_bFloaty = TRUE; }, 20, kBorderFloaty},
        {"panel", [&](auto& b) { b.m_pPanel = &panel; }, 20, kBorderPanel},
        {"panel, type 10", [&](auto& b) { b.m_pPanel = &panel; }, 10, kCategoryBack},
        {"a plain menu: the popup border", [&](auto& b) { b.m_pPanel = &panel; b.m_bMenuImageColumn = TRUE; }, 20,
         kPopupBorder},
        {"no panel: the popup border", [](auto&) {}, 20, kPopupBorder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.m_nStyleType = c.styleType;
        // The popup lives for one case only. Its bar lets go of the borrowed panel or category
        // when destroyed, so the shared ones can be lent again.
        RibbonPopup popup;
        c.setUp(popup.bar);
        const auto canvas = Draw([&](CDC* dc) { look.DrawMenuBorder(dc, &popup, CRect(0, 0, 40, 30)); });
        if (c.skin == 0) {
            EXPECT_EQ(canvas->count(kBlank), 60 * 40);
        } else {
            // (1, 1) lies inside the 3 pixel frame, and (20, 15) is the middle of the 40 by 30
            // popup.
            EXPECT_EQ(FrameAt(*canvas, c.skin, 1, 1), 0);
            EXPECT_EQ(canvas->rgb(20, 15), kBlank) << "the frame only";
        }
    }
    // Without the panel border's images a panel popup gets no border at all.
    look.m_nStyleType = 20;
    // The popup border skin is still loaded at this point, yet it does not step in for the missing
    // panel border.
    look.m_ctrlRibbonBorderPanel.CleanUp();
    RibbonPopup popup;
    popup.bar.m_pPanel = &panel;
    EXPECT_EQ(Draw([&](CDC* dc) { look.DrawMenuBorder(dc, &popup, CRect(0, 0, 40, 30)); })->count(kBlank), 60 * 40);
}

TEST_F(KTVisualManager2007RibbonStatusTest, RibbonComboDropButton)
{
    MakeSkin(look.m_ctrlRibbonComboBoxBtn, kComboBtn, 4, CSize(10, 10));
    CKTRibbonComboBox combo;
    // The same ranking as for the slider thumbs: pressed over hot, and disabled over both.
    const struct {
        BOOL disabled, hot, pressed;
        int image;
    } states[] = {{FALSE, FALSE, FALSE, 0}, {FALSE, TRUE, FALSE, 1}, {FALSE, TRUE, TRUE, 2}, {TRUE, TRUE, TRUE, 3}};
    for (const auto& s : states) {
        const auto canvas = Draw([&](CDC* dc) {
            look.DrawRibbonComboDropButton(dc, &combo, CRect(10, 10, 26, 30), s.disabled, s.hot, s.pressed);
        });
        EXPECT_EQ(FrameAt(*canvas, kComboBtn, 11, 9), s.image) << "one pixel higher";
        // The right and bottom edges of a CRect are exclusive, so (26, 30) lies just outside the
        // rectangle passed in. The button therefore covers 10 to 27 across and 9 to 31 down, with
        // its left edge unmoved.
        EXPECT_EQ(FrameAt(*canvas, kComboBtn, 26, 30), s.image) << "one pixel wider and lower";
        EXPECT_EQ(canvas->rgb(9, 20), kBlank);
    }
    // Without the skin: the ribbon combo set's gradient, framed in its state's border.
    look.m_ctrlRibbonComboBoxBtn.CleanUp();
    // Equal start and finish colours make the gradient flat, so one inner pixel is enough to check
    // it.
    look.m_clrRibbonComboBtnStartPressed = look.m_clrRibbonComboBtnFinishPressed = RGB(0, 0, 120);
    look.m_clrRibbonComboBtnBorderPressed = RGB(120, 0, 0);
    const auto plain = Draw([&](CDC* dc) {
        // Pressed without hot is enough here to get the pressed colours.
        look.DrawRibbonComboDropButton(dc, &combo, CRect(10, 10, 26, 30), FALSE, FALSE, TRUE);
    });
    // The border begins one row above the rectangle, as the skinned button does.
    EXPECT_EQ(plain->rgb(10, 9), PixelOf(RGB(120, 0, 0)));
    EXPECT_EQ(plain->rgb(12, 12), PixelOf(RGB(0, 0, 120)));
}

}  // namespace status2007test
