// The flat ribbon look's panel captions, stacked panels, palette glyphs,
// edit backgrounds on panels with a layout mode, the black style's light
// element images on the quick access toolbar and the tab row and the dialog controls' brush; each against the 2007
// look's answer where this look leaves it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Look2010TestSupport.h"
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"
#include "toolkit/themes/KTVisualManager2010.h"

using look2010test::Look2010Test;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using skintest::FrameAt;
using skintest::MakeSkin;

namespace panels2010test {

// Has no top byte, because the canvas's rgb and count work without it. PanelsDraw adds 0xFF when
// it fills the canvas.
constexpr uint32_t kPanelsBlank = 0x123456u;
// A tag for the made-up skin: MakeSkin paints with it and FrameAt uses it to tell which frame a
// pixel came from. Skins that must be told apart need different tags.
constexpr int kStackedBack = 41;

// Runs the paint function on a new canvas filled with the blank colour and returns the result. A
// count of kPanelsBlank equal to width times height means nothing visible was drawn.
std::unique_ptr<PixelCanvas> PanelsDraw(const std::function<void(CDC*)>& paint, int width = 60, int height = 60)
{
    return skintest::Painted(paint, width, height, 0xFF000000u | kPanelsBlank);
}

class KTVisualManager2010PanelsTest : public Look2010Test {
protected:
    void SetUp() override
    {
        Look2010Test::SetUp();
        // The flag is set by hand, so no style resource is needed and a test can switch one object
        // between its own drawing and the 2007 look's. Tests that clear it in a loop must set it
        // again on each pass.
        look.m_bStyleLoaded = TRUE;
    }
    // GoogleTest builds a new fixture for each test, so fields changed here do not carry over. The
    // static m_Style is not part of this object and is shared.
    CKTVisualManager2010 look{TRUE};
};

}  // namespace panels2010test
using namespace panels2010test;

// The caption band is not filled and its text is the style's caption
// text; without a style the 2007 look's band and colour.
TEST_F(KTVisualManager2010PanelsTest, PanelCaptionFillsNothing)
{
    // An unlikely colour, so that the returned value can be traced to this field.
    look.m_clrRibbonPanelCaptionText = RGB(7, 8, 9);
    CKTRibbonPanel panel("p");
    for (const BOOL highlighted : {FALSE, TRUE}) {
        SCOPED_TRACE(highlighted ? "highlighted" : "plain");
        panel.m_bIsHighlighted = highlighted;
        look.m_bStyleLoaded = TRUE;
        COLORREF text = 0;
        auto canvas = PanelsDraw([&](CDC* dc) { text = look.FillRibbonPanelCaption(dc, &panel, CRect(0, 0, 60, 60)); });
        // All 3600 pixels are still blank, so the call returned a text colour without painting.
        EXPECT_EQ(canvas->count(kPanelsBlank), 60 * 60);
        EXPECT_EQ(text, RGB(7, 8, 9));
        look.m_bStyleLoaded = FALSE;
        canvas = PanelsDraw([&](CDC* dc) { text = look.FillRibbonPanelCaption(dc, &panel, CRect(0, 0, 60, 60)); });
        COLORREF earlier = 0;
        const auto theirs = PanelsDraw([&](CDC* dc) {
            // Called on the same object and panel, so the highlight state and colours are equal
            // for both drawings.
            earlier = look.CKTVisualManager2007::FillRibbonPanelCaption(dc, &panel, CRect(0, 0, 60, 60));
        });
        EXPECT_EQ(skintest::DiffCount(*canvas, *theirs), 0);
        EXPECT_EQ(text, earlier);
    }
}

TEST_F(KTVisualManager2010PanelsTest, PanelCaptionHeight)
{
    CKTRibbonPanel plain("p"), scenic("s"), collapsed("c");
    CKTRibbonBar scenicBar;
    scenicBar.SetScenicLook(TRUE);
    CKTRibbonCategory scenicCategory(&scenicBar);
    // The link is set by hand because the panel was not added through the category. The scenic
    // setting is reached from the panel by way of its category and then the bar.
    scenic.m_pParentCategory = &scenicCategory;
    // This rectangle is the one difference from the plain panel. It makes the 2007 look treat the
    // panel as collapsed and answer 0 instead of 4, while the 2010 style still answers 4.
    collapsed.GetDefaultButton()->m_rect = CRect(0, 0, 40, 60);
    CKTRibbonBackstageViewPanel backstage;
    // With a style, a missing element, a missing panel and a backstage panel have no caption
    // height. Without one they still get 2, 2 and 4, so the early answers belong to the style's
    // path alone.
    const struct {
        const char* name;
        CKTRibbonPanel* panel;
        bool noElement;
        int withStyle, without;
    } cases[] = {
        {"no element", nullptr, true, 0, 2},
        {"no panel", nullptr, false, 0, 2},
        {"a backstage panel", &backstage, false, 0, 4},
        {"plain", &plain, false, 4, 4},
        {"scenic", &scenic, false, 2, 2},
        {"collapsed: only the 2007 look answers none", &collapsed, false, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonButton element(1, "x");
        element.m_pParentPanel = c.panel;
        // Separates a null element from an element whose panel is null; both have to be accepted.
        CKTBaseRibbonElement* asked = c.noElement ? nullptr : &element;
        look.m_bStyleLoaded = TRUE;
        EXPECT_EQ(look.GetRibbonPanelCaptionHeight(asked), c.withStyle);
        look.m_bStyleLoaded = FALSE;
        EXPECT_EQ(look.GetRibbonPanelCaptionHeight(asked), c.without);
    }
}

// A vertical category lays its panels out one under another and marks them
// stacked; a stacked panel gets its skin's inside and a menu separator two
// pixels above its bottom instead of the framed skin.
TEST_F(KTVisualManager2010PanelsTest, StackedPanelsTakeTheSkinsInsideAndASeparator)
{
    // Two 10 by 10 frames with 3-pixel borders: frame 0 for a plain panel and frame 1 for a
    // highlighted one.
    MakeSkin(look.m_ctrlRibbonPanelBack, kStackedBack, 2, CSize(10, 10), CRect(3, 3, 3, 3));
    const COLORREF dark = RGB(200, 10, 10), light = RGB(10, 200, 10);
    // A pen object must give up its handle before it can take a new one, so each is deleted before
    // CreatePen.
    look.m_penSeparator.DeleteObject();
    look.m_penSeparator.CreatePen(PS_SOLID, 1, dark);
    look.m_penMenuSeparator2.DeleteObject();
    look.m_penMenuSeparator2.CreatePen(PS_SOLID, 1, light);

    CKTRibbonCategory category;
    CKTRibbonPanel* panel = category.AddPanel("p", nullptr);
    ASSERT_NE(panel, nullptr);
    // The layout needs an area to place the panel in.
    category.m_rect = CRect(0, 0, 200, 300);
    // The canvas is thrown away; the layout just needs a device context to measure with.
    PanelsDraw([&](CDC* dc) {
        category.m_bVertical = TRUE;
        category.RecalcLayout(dc);
        EXPECT_TRUE(panel->IsStacked());
        // Laying out again as a row has to clear the mark, which shows that it follows the current
        // layout and does not stick once set.
        category.m_bVertical = FALSE;
        category.RecalcLayout(dc);
        EXPECT_FALSE(panel->IsStacked()) << "a row of panels is not stacked";
    });

    for (const BOOL stacked : {FALSE, TRUE}) {
        for (const BOOL highlighted : {FALSE, TRUE}) {
            SCOPED_TRACE(std::string(stacked ? "stacked" : "in a row") + (highlighted ? ", highlighted" : ""));
            // The mark is set directly here, so the drawing is checked apart from the layout that
            // normally decides it.
            panel->SetStacked(stacked);
            panel->m_bIsHighlighted = highlighted;
            // 40 by 30 pixels. The bottom edge, 35, is exclusive, so the last row inside is 34,
            // and the two separator lines are expected on rows 32 and 33.
            CRect area(5, 5, 45, 35);
            const auto canvas = PanelsDraw([&](CDC* dc) { look.DrawRibbonPanel(dc, panel, area); });
            const int image = highlighted ? 1 : 0;
            EXPECT_EQ(FrameAt(*canvas, kStackedBack, 25, 20), image) << "the middle";
            // The corner pixel shows that the fill starts at the very edge of the rectangle and is
            // not inset.
            EXPECT_EQ(FrameAt(*canvas, kStackedBack, 5, 5), image) << "the inside fills the whole rectangle";
            EXPECT_EQ(canvas->rgb(25, 40), kPanelsBlank) << "and nothing below it";
            // Comparing two truth values checks both directions: the line must be there when
            // stacked and must be absent in a row.
            EXPECT_EQ(canvas->rgb(25, 35 - 3) == PixelOf(dark), stacked != FALSE);
            EXPECT_EQ(canvas->rgb(25, 35 - 2) == PixelOf(light), stacked != FALSE);
        }
    }
}

// The glyph centred in black, or grey when disabled (light in the black style).
TEST_F(KTVisualManager2010PanelsTest, PaletteGlyphsByStateAndStyle)
{
    constexpr int kGlyph = 0;
    const CRect rect(10, 10, 30, 30);
    const struct {
        CKTVisualManager2010::Office2010Style style;
        BOOL disabled;
        // The glyph's colour variant: 0 for enabled, 2 for disabled in blue and silver, 1 for
        // disabled in black.
        int variant;
    } cases[] = {
        {CKTVisualManager2010::Office2010_Blue, FALSE, 0},  {CKTVisualManager2010::Office2010_Blue, TRUE, 2},
        {CKTVisualManager2010::Office2010_Silver, TRUE, 2}, {CKTVisualManager2010::Office2010_Black, FALSE, 0},
        {CKTVisualManager2010::Office2010_Black, TRUE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << (c.disabled ? " disabled" : ""));
        // The style is a static member, so it is set on the class and stays set after the loop
        // until it is changed again.
        CKTVisualManager2010::m_Style = c.style;
        CKTRibbonButton element(1, "x");
        element.m_bIsDisabled = c.disabled;
        const auto mine = PanelsDraw([&](CDC* dc) { look.DrawRibbonPaletteIconGlyph(dc, &element, kGlyph, rect); });
        const auto wanted = PanelsDraw([&](CDC* dc) { CMenuGlyphs::DrawCentered(dc, kGlyph, rect, c.variant); });
        // Without this check two blank canvases would compare equal and the test would pass with
        // no glyph drawn.
        EXPECT_LT(mine->count(kPanelsBlank), 60 * 60) << "a glyph drawn";
        EXPECT_EQ(skintest::DiffCount(*mine, *wanted), 0);
    }
    CKTVisualManager2010::m_Style = CKTVisualManager2010::Office2010_Blue;
    look.m_bStyleLoaded = FALSE;
    // A separate 2007 look gives the reference here, drawing the same glyph for an equally plain
    // element.
    CKTVisualManager2007 older{TRUE};
    CKTRibbonButton element(1, "x");
    const auto mine = PanelsDraw([&](CDC* dc) { look.DrawRibbonPaletteIconGlyph(dc, &element, kGlyph, rect); });
    const auto theirs = PanelsDraw([&](CDC* dc) { older.DrawRibbonPaletteIconGlyph(dc, &element, kGlyph, rect); });
    EXPECT_EQ(skintest::DiffCount(*mine, *theirs), 0) << "without a style the 2007 look's glyph";
}

// An edit whose element a panel laid out in a mode of its own takes the
// window colour (the button face when disabled); others the 2007 answer.
TEST_F(KTVisualManager2010PanelsTest, EditBackgroundByThePanelsLayoutMode)
{
    // Three reds that differ by one step, so a failed comparison shows which field was returned.
    look.m_clrRibbonEdit = RGB(1, 0, 0);
    look.m_clrRibbonEditHighlighted = RGB(2, 0, 0);
    look.m_clrRibbonEditDisabled = RGB(3, 0, 0);
    // Any layout other than 0 in these rows overrides the style's colours. Disabled wins over
    // highlighted there: layout 1 with both set expects the button face and not the window colour.
    const struct {
        int layout;
        BOOL highlighted, disabled;
        COLORREF expected;
    } cases[] = {
        {0, FALSE, FALSE, RGB(1, 0, 0)},         {0, TRUE, FALSE, RGB(2, 0, 0)},
        {0, FALSE, TRUE, RGB(3, 0, 0)},          {1, FALSE, FALSE, globalData.clrWindow},
        {1, TRUE, FALSE, globalData.clrWindow},  {2, FALSE, TRUE, globalData.clrBtnFace},
        {1, TRUE, TRUE, globalData.clrBtnFace},
    };
    CKTRibbonEdit edit(1, 40, "x");
    // The window keeps hold of the edit, so later changes to the edit's layout show through it.
    // The edit is declared first and so outlives the window.
    CKTRibbonEditCtrl window(edit);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "layout " << c.layout << " highlighted " << c.highlighted
                                          << " disabled " << c.disabled);
        edit.m_nPanelLayoutKind = c.layout;
        look.m_bStyleLoaded = TRUE;
        EXPECT_EQ(look.GetRibbonEditBackColor(&window, FALSE, c.highlighted, c.disabled), c.expected);
        look.m_bStyleLoaded = FALSE;
        // Without a style the layout mode has no effect of its own in this look; the answer has to
        // equal the 2007 look's for the same arguments.
        EXPECT_EQ(look.GetRibbonEditBackColor(&window, FALSE, c.highlighted, c.disabled),
                  look.CKTVisualManager2007::GetRibbonEditBackColor(&window, FALSE, c.highlighted, c.disabled));
    }
    look.m_bStyleLoaded = TRUE;
    // With no window there is no element to ask for a layout mode, so the style's plain edit
    // colour is returned.
    EXPECT_EQ(look.GetRibbonEditBackColor(nullptr, FALSE, FALSE, FALSE), RGB(1, 0, 0)) << "no window";
}

// Where the bar leaves it to the look, a quick access toolbar copy and a
// tab-row element take the alternate (light) images as the black style
// answers for a plain element; the other styles and other areas never.
TEST_F(KTVisualManager2010PanelsTest, QuickAccessAndTabRowElementsTakeTheBlackStylesLightImages)
{
    const struct {
        const char* name;
        CKTVisualManager2010::Office2010Style style;
        bool qat, tabRow, hot;
        BOOL expected;
    } cases[] = {
        {"black, quick access copy", CKTVisualManager2010::Office2010_Black, true, false, false, TRUE},
        {"black, tab row", CKTVisualManager2010::Office2010_Black, false, true, false, TRUE},
        {"black, hot quick access copy", CKTVisualManager2010::Office2010_Black, true, false, true, FALSE},
        {"black, on a panel", CKTVisualManager2010::Office2010_Black, false, false, false, FALSE},
        {"blue, quick access copy", CKTVisualManager2010::Office2010_Blue, true, false, false, FALSE},
        {"silver, tab row", CKTVisualManager2010::Office2010_Silver, false, true, false, FALSE},
    };
    CKTRibbonBar bar;
    // Zero in each mode makes the bar leave the choice to the look; another value could settle the
    // answer before the look is asked.
    for (int& setting : bar.m_alternateImagesModes) setting = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The element asks the current look and is not handed one, so the fixture's own object
        // would not be consulted. Each case makes a look with its style current.
        ASSERT_NE(look2010test::MakeCurrent2010(c.style, RUNTIME_CLASS(CKTVisualManager2010)), nullptr);
        CKTRibbonButton element(4100, "Paste");
        element.SetParentWnd(&bar);
        // Placement 1 marks the element as a quick access toolbar copy. The tab row has its own
        // flag below, so the panel case leaves both clear.
        element.m_nPlacement = c.qat ? 1 : 0;
        element.m_bTabElement = c.tabRow ? TRUE : FALSE;
        // A hot element goes back to the ordinary images even in the black style, as the third
        // case expects.
        element.m_bIsHighlighted = c.hot ? TRUE : FALSE;
        EXPECT_EQ(element.GetAlternateImageLook(), c.expected);
    }
    // The default is global, so it is cleared to keep later tests from starting with this look.
    CKTVisualManager::SetDefaultManager(nullptr);
}

TEST_F(KTVisualManager2010PanelsTest, BlackStyleLightTextByElementState)
{
    // The last column is the answer under the black style. Being hot, checked or dropped down
    // turns 1 into 0, but disabled cancels hot: hot and disabled together give 1 again.
    const struct {
        const char* name;
        BOOL checked, dropped, hot, disabled;
        int black;
    } cases[] = {
        {"resting", FALSE, FALSE, FALSE, FALSE, 1}, {"disabled", FALSE, FALSE, FALSE, TRUE, 1},
        {"hot", FALSE, FALSE, TRUE, FALSE, 0},      {"hot and disabled", FALSE, FALSE, TRUE, TRUE, 1},
        {"checked", TRUE, FALSE, FALSE, FALSE, 0},  {"dropped down", FALSE, TRUE, FALSE, FALSE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonButton element(1, "x");
        element.m_bIsChecked = c.checked;
        element.m_bIsDroppedDown = c.dropped;
        element.m_bIsHighlighted = c.hot;
        element.m_bIsDisabled = c.disabled;
        // Each element state is tried in all three styles, with the style loaded and not. Blue and
        // silver must answer 0 whatever the state.
        for (const auto style : {CKTVisualManager2010::Office2010_Blue, CKTVisualManager2010::Office2010_Silver,
                                 CKTVisualManager2010::Office2010_Black}) {
            CKTVisualManager2010::m_Style = style;
            look.m_bStyleLoaded = TRUE;
            EXPECT_EQ(look.GetRibbonButtonExtra5(&element), style == CKTVisualManager2010::Office2010_Black ? c.black : 0)
                << "style " << style;
            // The black style value alone is not enough: with no style loaded the answer is 0 even
            // for a resting element.
            look.m_bStyleLoaded = FALSE;
            EXPECT_EQ(look.GetRibbonButtonExtra5(&element), 0) << "no style, style " << style;
        }
    }
    // Black with a style loaded is the combination that gives 1 for a resting element, so a 0 here
    // can only come from the null element.
    CKTVisualManager2010::m_Style = CKTVisualManager2010::Office2010_Black;
    look.m_bStyleLoaded = TRUE;
    EXPECT_EQ(look.GetRibbonButtonExtra5(nullptr), 0) << "no element";
}

// The separator between buttons groups is the skin's first frame over the
// strip; without a style nothing is drawn.
TEST_F(KTVisualManager2010PanelsTest, ButtonsGroupSeparatorIsTheSkinsFirstFrame)
{
    constexpr int kGroupSeparatorSkin = 43;
    // Two frames, 3 by 10 pixels, without borders. The second frame is there so that a wrong frame
    // choice can be noticed.
    MakeSkin(look.m_ctrlRibbonGroupSeparator, kGroupSeparatorSkin, 2, CSize(3, 10), CRect(0, 0, 0, 0));
    EXPECT_TRUE(look.HasRibbonButtonsGroupSeparators());
    // The width is taken from the skin's frame, which is 3 pixels wide, and so changes with the
    // image.
    EXPECT_EQ(look.GetRibbonButtonsGroupSeparatorWidth(), 3);
    // As wide as the frame but 40 rows high against the frame's 10, so the image has to be spread
    // over the height.
    const CRect strip(20, 5, 23, 45);
    const auto drawn = PanelsDraw([&](CDC* dc) { look.DrawRibbonButtonsGroupSeparator(dc, strip); });
    EXPECT_EQ(FrameAt(*drawn, kGroupSeparatorSkin, 21, 6), 0);
    // Row 44 is the last one inside the strip, so the frame reaches the bottom.
    EXPECT_EQ(FrameAt(*drawn, kGroupSeparatorSkin, 22, 44), 0);
    // The strip covers 3 times 40, or 120 pixels, which leaves 3480 of the 3600 blank.
    EXPECT_EQ(drawn->count(kPanelsBlank), 60 * 60 - strip.Width() * strip.Height()) << "only the strip";
    look.m_bStyleLoaded = FALSE;
    const auto none = PanelsDraw([&](CDC* dc) { look.DrawRibbonButtonsGroupSeparator(dc, strip); });
    EXPECT_EQ(none->count(kPanelsBlank), 60 * 60);
}
