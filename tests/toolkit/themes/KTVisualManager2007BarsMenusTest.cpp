// The skinned look's MENU, BARS, EDIT and COMBO sections read from short
// descriptions: what each tag reaches, the defaults a missing tag leaves,
// and the derivations between sections.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Look2007TestSupport.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace kt_visual_manager_2007_bars_menus_test {

using look2007test::Look2007Test;

namespace {

// Short tagged descriptions are run through a look's ReadStyle, and the colours, brushes, pens and
// skins it ends up with are compared with literals, system colours or other members of the same
// look. Most tests are tables of named rows, and each row gets a freshly built look so that
// results can't carry over between rows. Menu glyph colours are the exception: they are static in
// CMenuGlyphs, so they outlive a look and must be put back by hand. The last test drives the
// static brush and pen makers directly, with no look or description involved.
constexpr COLORREF kNone = CKTVisualManager2007::kNoColor;
constexpr COLORREF kDefault = CKTVisualManager2007::kDefaultColor;
using Check = std::function<void(CKTVisualManager2007&)>;

class KTVisualManager2007BarsMenusTest : public Look2007Test {
protected:
    void TearDown() override
    {
        // The variant colours belong to CMenuGlyphs rather than to a look, so a description read
        // here would still tint them in later tests. Building a variant with kNone gives it back
        // its own colour.
        for (int variant = 0; variant < CMenuGlyphs::kVariantCount; ++variant) CMenuGlyphs::BuildVariant(variant, kNone);
        Look2007Test::TearDown();
    }
    // A load as the look makes it: reset, then the description (in the
    // test module's black set) read whole.
    static void Read(CKTVisualManager2007& look, const std::string& sections,
                     const std::function<void(CKTVisualManager2007&)>& before = nullptr)
    {
        // The reset has to come first: one test reads twice into the same look and expects brushes
        // and pens from the first description to be gone after the second.
        look.ResetStyleData();
        // The hook runs between reset and reading, so the values it sets play the part of colours
        // the look already held. Set before the reset, they would be exposed to it and the
        // carry-over rows would lose their meaning.
        if (before) before(look);
        // Every description needs this VERSION block in front. The text is a named local, so its
        // characters stay alive for as long as the manager built on them.
        const std::string text =
            "<VERSION><NUMBER>2007</NUMBER><ID_PREFIX>T3_</ID_PREFIX></VERSION>" + sections;
        CKTTagManager manager(text.c_str());
        // A failed ASSERT leaves only Read, not the calling test, so after a failed load the
        // caller's own checks still run and may report further mismatches.
        ASSERT_TRUE(look.ReadStyle(manager));
    }
};

// The toolbar gradient's mix the toolbar's middle colour takes.
COLORREF Middle(COLORREF dark, COLORREF light)
{
    // The dark colour goes in first. Expected values come from the same mixer the toolkit offers,
    // so the tests pin which two colours enter the mix, not the arithmetic of the mix.
    return CKTDrawManager::MixColorsHsv(dark, light, 1.0, 1, 1);
}

}  // namespace

TEST_F(KTVisualManager2007BarsMenusTest, EditAndComboDefaultsAndOrder)
{
    // ItemBorder is set in every row because the highlighted borders of the edit and the combo
    // fall back to it; 1, 2, 3 is easy to tell from a system colour.
    const char* const menu = "<MENU><ItemBorder>1, 2, 3</ItemBorder></MENU>";
    const struct {
        const char* name;
        std::string sections;
        Check check;
    } cases[] = {
        {"no EDIT, no COMBO", menu,
         [](CKTVisualManager2007& l) {
             EXPECT_EQ(l.m_clrEditBorderNormal, globalData.clrWindow);
             EXPECT_EQ(l.m_clrEditBorderDisabled, globalData.clrBtnShadow);
             EXPECT_EQ(l.m_clrEditBorderHighlighted, RGB(1, 2, 3));
             EXPECT_EQ(l.m_clrEditSelection, globalData.clrHilite);
             EXPECT_EQ(l.m_clrComboBorderNormal, globalData.clrWindow);
             // One value runs down a chain here: ItemBorder gives the highlighted combo border,
             // and the pressed border and the button's pressed border end up with the same RGB(1,
             // 2, 3).
             EXPECT_EQ(l.m_clrComboBorderHighlighted, RGB(1, 2, 3));
             EXPECT_EQ(l.m_clrComboBorderPressed, RGB(1, 2, 3));
             EXPECT_EQ(l.m_clrComboBtnBorderPressed, RGB(1, 2, 3));
             // The rows give no toolbar gradient, so the button's normal gradient is compared with
             // whatever the look itself holds for the toolbar instead of with a literal.
             EXPECT_EQ(l.m_clrComboBtnGradientStartNormal, l.m_clrToolbarGradientDark);
             EXPECT_EQ(l.m_clrComboBtnGradientFinishNormal, l.m_clrToolbarGradientLight);
             EXPECT_EQ(l.m_clrComboBtnGradientStartDisabled, globalData.clrBtnFace);
             EXPECT_EQ(l.m_clrComboBtnGradientStartPressed, l.m_clrHighlightDnGradientDark);
             // Unlike the other button colours checked here, the disabled border has no fallback
             // and keeps the marker.
             EXPECT_EQ(l.m_clrComboBtnBorderDisabled, kNone);
         }},
        {"partial EDIT", std::string(menu) + "<EDIT><BorderDisabled>9, 9, 9</BorderDisabled></EDIT>",
         [](CKTVisualManager2007& l) {
             EXPECT_EQ(l.m_clrEditBorderDisabled, RGB(9, 9, 9));
             // An EDIT section that sets one border leaves the others on their defaults, so the
             // highlighted one still comes from the menu.
             EXPECT_EQ(l.m_clrEditBorderHighlighted, RGB(1, 2, 3));
         }},
        {"pressed from highlighted", std::string(menu) + "<COMBO><BorderHighlighted>4, 4, 4</BorderHighlighted></COMBO>",
         [](CKTVisualManager2007& l) {
             EXPECT_EQ(l.m_clrComboBorderHighlighted, RGB(4, 4, 4));
             // The pressed border follows the COMBO section's own highlighted colour, 4, 4, 4,
             // ahead of the menu's 1, 2, 3.
             EXPECT_EQ(l.m_clrComboBorderPressed, RGB(4, 4, 4));
         }},
        {"own pressed", std::string(menu) + "<COMBO><BorderPressed>5, 5, 5</BorderPressed>"
                                             "<BorderHighlighted>4, 4, 4</BorderHighlighted></COMBO>",
         [](CKTVisualManager2007& l) { EXPECT_EQ(l.m_clrComboBorderPressed, RGB(5, 5, 5)); }},
        {"button colours without a skin",
         std::string(menu) + "<COMBO><BUTTON><BtnBorderHighlighted>6, 6, 6</BtnBorderHighlighted>"
                             "<GradientStartPressed>7, 7, 7</GradientStartPressed>"
                             "<BtnBorderDisabled>8, 8, 8</BtnBorderDisabled></BUTTON></COMBO>",
         [](CKTVisualManager2007& l) {
             EXPECT_FALSE(l.m_ctrlComboBoxBtn.IsValid());
             // BtnBorderPressed is not given, so the pressed border takes the button's highlighted
             // 6, 6, 6 rather than ItemBorder.
             EXPECT_EQ(l.m_clrComboBtnBorderPressed, RGB(6, 6, 6));
             EXPECT_EQ(l.m_clrComboBtnGradientStartPressed, RGB(7, 7, 7));
             EXPECT_EQ(l.m_clrComboBtnBorderDisabled, RGB(8, 8, 8));
         }},
        {"a skin stops the state colours",
         std::string(menu) + "<COMBO><BUTTON><GradientStartNormal>3, 3, 3</GradientStartNormal>"
                             "<IMAGE><SIZE>6, 6</SIZE><CORNERS>1, 1, 1, 1</CORNERS></IMAGE>"
                             "<GradientStartPressed>7, 7, 7</GradientStartPressed></BUTTON></COMBO>",
         [](CKTVisualManager2007& l) {
             EXPECT_TRUE(l.m_ctrlComboBoxBtn.IsValid());
             EXPECT_EQ(l.m_clrComboBtnGradientStartNormal, RGB(3, 3, 3));
             // The description does hold 7, 7, 7 for this colour, but once the button skin is
             // filled the state colours are passed over and the default stays. GradientStartNormal
             // is still read. In the next row the IMAGE has no SIZE, and there 7, 7, 7 does
             // arrive.
             EXPECT_EQ(l.m_clrComboBtnGradientStartPressed, l.m_clrHighlightDnGradientDark);
             EXPECT_EQ(l.m_clrComboBtnBorderDisabled, kNone);
         }},
        {"a missing skin image reads the state colours",
         std::string(menu) + "<COMBO><BUTTON><IMAGE><CORNERS>1, 1, 1, 1</CORNERS></IMAGE>"
                             "<GradientStartPressed>7, 7, 7</GradientStartPressed></BUTTON></COMBO>",
         [](CKTVisualManager2007& l) { EXPECT_EQ(l.m_clrComboBtnGradientStartPressed, RGB(7, 7, 7)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTVisualManager2007 look(TRUE);
        Read(look, c.sections);
        c.check(look);
    }
}

TEST_F(KTVisualManager2007BarsMenusTest, MenuGlyphColourVariants)
{
    const COLORREF black = CMenuGlyphs::VariantColor(CMenuGlyphs::kBlack);
    // The variants' own colours are noted before any description is read, which relies on earlier
    // tests having restored them. Should kVariantCount grow, this list and the rows below need a
    // new entry each, since a missing one is silently zero, that is RGB(0, 0, 0).
    const COLORREF own[CMenuGlyphs::kVariantCount] = {black,
                                                      CMenuGlyphs::VariantColor(1),
                                                      CMenuGlyphs::VariantColor(2),
                                                      CMenuGlyphs::VariantColor(3),
                                                      CMenuGlyphs::VariantColor(4),
                                                      CMenuGlyphs::VariantColor(5)};
    // Must stay equal to the TextNormal written into the description in the loop below.
    const COLORREF text = RGB(20, 30, 40);
    const struct {
        const char* name;
        const char* inside;  // MENU after its text colour
        // Slots 0 and 5 are the ones with fallbacks. Slot 5 takes Black2, or else whatever slot 0
        // got; slot 0 takes Black or ImagesColor, or else the menu text. With Black 1, 1, 1 and no
        // Black2, both become RGB(1, 1, 1). Gray lands in slot 1, White in 3 and DkGray in 4, and
        // without their tag these keep their own colour.
        COLORREF variants[CMenuGlyphs::kVariantCount];  // kNone: the variant's own colour
    } cases[] = {
        {"COLORS with only Black", "<COLORS><Black>1, 1, 1</Black></COLORS>",
         {RGB(1, 1, 1), kNone, kNone, kNone, kNone, RGB(1, 1, 1)}},
        {"COLORS with Black2 and two greys",
         "<COLORS><Black>1, 1, 1</Black><Black2>2, 2, 2</Black2><Gray>3, 3, 3</Gray><DkGray>4, 4, 4</DkGray></COLORS>",
         {RGB(1, 1, 1), RGB(3, 3, 3), kNone, kNone, RGB(4, 4, 4), RGB(2, 2, 2)}},
        {"empty COLORS", "<COLORS><White>9, 9, 9</White></COLORS>", {text, kNone, kNone, RGB(9, 9, 9), kNone, text}},
        {"ImagesColor", "<ImagesColor>5, 6, 7</ImagesColor>",
         {RGB(5, 6, 7), kNone, kNone, kNone, kNone, RGB(5, 6, 7)}},
        {"neither", "", {text, kNone, kNone, kNone, kNone, text}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the tints of the previous row, so that slot 1's RGB(3, 3, 3) from the two greys,
        // for instance, can't linger into the next row.
        for (int variant = 0; variant < CMenuGlyphs::kVariantCount; ++variant) CMenuGlyphs::BuildVariant(variant, kNone);
        CKTVisualManager2007 look(TRUE);
        Read(look, std::string("<MENU><TextNormal>20, 30, 40</TextNormal>") + c.inside + "</MENU>");
        for (int variant = 0; variant < CMenuGlyphs::kVariantCount; ++variant) {
            const COLORREF expected = c.variants[variant] == kNone ? own[variant] : c.variants[variant];
            EXPECT_EQ(CMenuGlyphs::VariantColor(variant), expected) << variant;
        }
    }
}

TEST_F(KTVisualManager2007BarsMenusTest, MenuColoursBrushesAndPens)
{
    CKTVisualManager2007 look(TRUE);
    // No two tags share a value, so a tag wired to the wrong member shows up as a mismatch.
    Read(look, "<MENU><Light>250, 250, 240</Light><Border>1, 2, 3</Border><Separator1>4, 5, 6</Separator1>"
               "<Separator2>7, 8, 9</Separator2><GroupBackground>10, 11, 12</GroupBackground>"
               "<GroupText>13, 14, 15</GroupText><BorderSize>3</BorderSize>"
               "<TextDisabled>16, 17, 18</TextDisabled></MENU>");
    EXPECT_EQ(look.m_clrMenuFace, RGB(250, 250, 240));
    // The colour and the brush made from it are separate members and could drift apart, hence both
    // are checked.
    EXPECT_EQ(themetest::BrushColorOf(look.m_brMenuFace), RGB(250, 250, 240));
    EXPECT_EQ(look.m_clrMenuBorder, RGB(1, 2, 3));
    EXPECT_EQ(themetest::PenColorOf(look.m_penSeparator), RGB(4, 5, 6));
    EXPECT_EQ(themetest::PenColorOf(look.m_penMenuSeparator2), RGB(7, 8, 9));
    EXPECT_EQ(themetest::BrushColorOf(look.m_brMenuGroupBackground), RGB(10, 11, 12));
    EXPECT_EQ(look.m_clrMenuGroupText, RGB(13, 14, 15));
    EXPECT_EQ(look.m_nMenuBorderSize, 3);
    EXPECT_EQ(look.m_clrMenuTextDisabled, RGB(16, 17, 18));

    // A description without them leaves the group brush and second pen unmade.
    Read(look, "<MENU><TextNormal>1, 1, 1</TextNormal></MENU>");
    // The same look held both objects a moment ago, so a null handle also proves that the old ones
    // were released and not merely left unset.
    EXPECT_EQ(look.m_brMenuGroupBackground.GetSafeHandle(), nullptr);
    EXPECT_EQ(look.m_penMenuSeparator2.GetSafeHandle(), nullptr);
    EXPECT_EQ(look.m_clrMenuGroupText, kNone);
}

TEST_F(KTVisualManager2007BarsMenusTest, RarelyUsedBackground)
{
    const struct {
        const char* name;
        const char* sections;
        COLORREF expected;
    } cases[] = {
        {"own", "<MENU><Rarely>1, 2, 3</Rarely></MENU><BARS><DEFAULT><Bkgnd>4, 5, 6</Bkgnd></DEFAULT></BARS>",
         RGB(1, 2, 3)},
        {"from the bar background", "<MENU></MENU><BARS><DEFAULT><Bkgnd>4, 5, 6</Bkgnd></DEFAULT></BARS>",
         RGB(4, 5, 6)},
        {"no MENU", "<BARS><DEFAULT><Bkgnd>4, 5, 6</Bkgnd></DEFAULT></BARS>", RGB(4, 5, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTVisualManager2007 look(TRUE);
        Read(look, c.sections);
        EXPECT_EQ(look.m_clrMenuRarelyUsed, c.expected);
        EXPECT_EQ(themetest::BrushColorOf(look.m_brMenuRarelyUsed), c.expected);
        // The toolbar face and the menu connector take the bar background in every row, even where
        // the menu has its own Rarely colour.
        EXPECT_EQ(themetest::BrushColorOf(look.m_brToolbarFace), RGB(4, 5, 6));
        EXPECT_EQ(themetest::BrushColorOf(look.m_brMenuConnector), RGB(4, 5, 6));
    }
    // A bar background that is itself the marker makes no brush from it.
    CKTVisualManager2007 look(TRUE);
    // There is no BARS section to overwrite the seeded face colour, so the marker itself reaches
    // the fallback for the rarely used background.
    Read(look, "<MENU></MENU>", [](CKTVisualManager2007& l) { l.m_clrToolbarFace = kDefault; });
    // The marker is passed on as a colour, and only the brush is held back.
    EXPECT_EQ(look.m_clrMenuRarelyUsed, kDefault);
    EXPECT_EQ(look.m_brMenuRarelyUsed.GetSafeHandle(), nullptr);
}

TEST_F(KTVisualManager2007BarsMenusTest, BarGradientChains)
{
    // These repeat the gradient numbers written in the rows below and must change together with
    // them.
    const COLORREF light = RGB(200, 210, 220), dark = RGB(100, 110, 120);
    const struct {
        const char* name;
        std::string bars;
        Check check;
    } cases[] = {
        {"DEFAULT with only GradientLight gives flat gradients",
         "<DEFAULT><GradientLight>200, 210, 220</GradientLight></DEFAULT><TOOLBAR></TOOLBAR><MENUBAR></MENUBAR>",
         [=](CKTVisualManager2007& l) {
             // A missing GradientDark takes the light colour, and the empty TOOLBAR and MENUBAR
             // sections inherit from DEFAULT, so 200, 210, 220 ends up at both ends of each
             // gradient.
             EXPECT_EQ(l.m_clrBarGradientDark, light);
             EXPECT_EQ(l.m_clrToolbarGradientLight, light);
             EXPECT_EQ(l.m_clrToolbarGradientDark, light);
             EXPECT_EQ(l.m_clrToolbarGradientVertDark, light);
             EXPECT_EQ(l.m_clrMenuBarGradientDark, light);
             EXPECT_EQ(l.m_clrMenuBarGradientVertLight, light);
         }},
        {"middle from the bars' gradient",
         "<DEFAULT><GradientLight>200, 210, 220</GradientLight><GradientDark>100, 110, 120</GradientDark></DEFAULT>"
         "<TOOLBAR></TOOLBAR>",
         [=](CKTVisualManager2007& l) { EXPECT_EQ(l.m_clrToolBarGradientMiddle, Middle(dark, light)); }},
        {"middle from the bars' gradient despite the toolbar's own",
         "<DEFAULT><GradientLight>200, 210, 220</GradientLight><GradientDark>100, 110, 120</GradientDark></DEFAULT>"
         "<TOOLBAR><GradientLight>1, 2, 3</GradientLight><GradientDark>4, 5, 6</GradientDark></TOOLBAR>",
         [=](CKTVisualManager2007& l) {
             // The mix uses 100, 110, 120 and 200, 210, 220 from DEFAULT although the toolbar's
             // own 4, 5, 6 and 1, 2, 3 are in force for its gradient.
             EXPECT_EQ(l.m_clrToolBarGradientMiddle, Middle(dark, light));
             EXPECT_EQ(l.m_clrToolbarGradientLight, RGB(1, 2, 3));
             EXPECT_EQ(l.m_clrToolbarGradientVertDark, RGB(4, 5, 6));
         }},
        {"status texts follow the menu bar",
         "<TOOLBAR><TextNormal>1, 1, 1</TextNormal><TextDisabled>2, 2, 2</TextDisabled></TOOLBAR>"
         "<MENUBAR><TextNormal>3, 3, 3</TextNormal></MENUBAR><STATUSBAR></STATUSBAR>",
         [](CKTVisualManager2007& l) {
             // The highlighted text does not follow TextNormal 1, 1, 1; without its own tag it is
             // the system's bar text colour.
             EXPECT_EQ(l.m_clrToolBarTextHighlighted, globalData.clrBarText);
             // The disabled colour travels two steps: the menu bar borrows the toolbar's 2, 2, 2,
             // and the status bar then borrows it from the menu bar. The normal text stops at the
             // menu bar's own 3, 3, 3.
             EXPECT_EQ(l.m_clrMenuBarTextDisabled, RGB(2, 2, 2));
             EXPECT_EQ(l.m_clrStatusBarTextNormal, RGB(3, 3, 3));
             EXPECT_EQ(l.m_clrStatusBarTextDisabled, RGB(2, 2, 2));
             EXPECT_EQ(l.m_clrStatusBarTextExtendedDisabled, RGB(2, 2, 2));
         }},
        {"status texts from the carried-over menu bar",
         "<TOOLBAR><TextNormal>1, 1, 1</TextNormal></TOOLBAR><STATUSBAR><TextDisabled>8, 8, 8</TextDisabled></STATUSBAR>",
         [](CKTVisualManager2007& l) {
             // With no MENUBAR section the toolbar's 1, 1, 1 is not handed on, and the status bar
             // takes the menu bar text seeded before reading.
             EXPECT_EQ(l.m_clrStatusBarTextNormal, RGB(40, 40, 40));
             EXPECT_EQ(l.m_clrStatusBarTextDisabled, RGB(8, 8, 8));
             // The extended disabled text falls back to the menu bar's disabled colour, 41, 41,
             // 41, not to the status bar's own 8, 8, 8.
             EXPECT_EQ(l.m_clrStatusBarTextExtendedDisabled, RGB(41, 41, 41));
         }},
        {"caption bar message from its text",
         "<CAPTIONBAR><GradientDark>9, 9, 9</GradientDark><TextNormal>7, 7, 7</TextNormal></CAPTIONBAR>",
         [](CKTVisualManager2007& l) {
             EXPECT_EQ(l.m_clrCaptionBarGradientDark, RGB(9, 9, 9));
             EXPECT_EQ(l.m_clrCaptionBarTextMessage, RGB(7, 7, 7));
         }},
        {"no caption bar keeps the window colour", "",
         [](CKTVisualManager2007& l) { EXPECT_EQ(l.m_clrCaptionBarTextMessage, globalData.clrWindow); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTVisualManager2007 look(TRUE);
        Read(look, "<BARS>" + c.bars + "</BARS>", [](CKTVisualManager2007& l) {
            // Seeds two different greys, so a row that relies on carried-over menu bar colours can
            // tell the normal text from the disabled one.
            l.m_clrMenuBarTextNormal = RGB(40, 40, 40);
            l.m_clrMenuBarTextDisabled = RGB(41, 41, 41);
        });
        c.check(look);
    }
}

// The separator pen: (bottom line x 95 + 255 x 5) / 100 per channel, from
// the style's bottom line or the one the look had; only with TOOLBAR.
TEST_F(KTVisualManager2007BarsMenusTest, SeparatorPenMixesTheBottomLineWithWhite)
{
    // The division drops the remainder: 100 gives (9500 + 1275) / 100 = 107, 0 gives 12, 200 gives
    // 202, 99 gives 106, and 255 stays 255.
    const struct {
        const char* toolbar;
        COLORREF before;
        COLORREF separator;
        // kNone here means the bottom line pen is not checked in that row, not that it must be
        // missing. In the separator column it does mean that no pen may exist.
        COLORREF bottom;
    } cases[] = {
        {"<TOOLBAR><BottomLineColor>100, 0, 200</BottomLineColor></TOOLBAR>", RGB(0, 0, 0), RGB(107, 12, 202),
         RGB(100, 0, 200)},
        {"<TOOLBAR></TOOLBAR>", RGB(0, 0, 0), RGB(12, 12, 12), kNone},
        {"<TOOLBAR></TOOLBAR>", RGB(255, 1, 99), RGB(255, 13, 106), kNone},
        {"", RGB(0, 0, 0), kNone, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toolbar);
        CKTVisualManager2007 look(TRUE);
        const COLORREF before = c.before;
        Read(look, std::string("<BARS>") + c.toolbar + "</BARS>",
             [before](CKTVisualManager2007& l) { l.m_clrToolbarBottomLine = before; });
        // Without a TOOLBAR section the separator pen is never made, and the row ends here because
        // the other pens are not part of its expectation.
        if (c.separator == kNone) {
            EXPECT_EQ(look.m_penSeparatorDark.GetSafeHandle(), nullptr);
            continue;
        }
        EXPECT_EQ(themetest::PenColorOf(look.m_penSeparatorDark), c.separator);
        EXPECT_EQ(themetest::PenColorOf(look.m_penBarHilite), RGB(255, 255, 255));
        if (c.bottom != kNone) {
            EXPECT_EQ(themetest::PenColorOf(look.m_penToolbarBottomLine), c.bottom);
        }
    }
}

TEST_F(KTVisualManager2007BarsMenusTest, ScrollBarSkinsByDirection)
{
    // BACK_1 fills set 0 and BACK_2 fills set 1. The second one's CORNERS holds two numbers
    // instead of four, which the corner check at the end of the loop relies on.
    const char* const skins = "<BACK_1><SIZE>4, 4</SIZE></BACK_1><BACK_2><SIZE>4, 4</SIZE><CORNERS>1, 1</CORNERS></BACK_2>";
    const struct {
        const char* name;
        std::string scrollbar;
        // Direction 0 is horizontal and 1 is vertical, so the VERT row fills the second pair.
        bool filled[2][2];  // [direction][set]
    } cases[] = {
        {"only VERT", std::string("<VERT>") + skins + "</VERT>", {{false, false}, {true, true}}},
        {"only HORZ", std::string("<HORZ>") + skins + "</HORZ>", {{true, false}, {false, false}}},  // no H_BACK_2 image
        {"both", std::string("<VERT>") + skins + "</VERT><HORZ>" + skins + "</HORZ>", {{true, false}, {true, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTVisualManager2007 look(TRUE);
        Read(look, "<BARS><SCROLLBAR>" + c.scrollbar + "</SCROLLBAR></BARS>");
        for (int direction = 0; direction < 2; ++direction) {
            for (int set = 0; set < 2; ++set) {
                EXPECT_EQ(look.m_ctrlScrollBarBack[direction][set].IsValid() != FALSE, c.filled[direction][set])
                    << direction << set;
            }
        }
        // The two-number CORNERS is not taken over in part: the rectangle stays all zero even
        // where the vertical skin is filled. In the HORZ row that skin is empty, and the check
        // sees its untouched default.
        EXPECT_EQ(look.m_ctrlScrollBarBack[1][1].GetParams().m_rectCorners, CRect());
    }
}

// A style brush or pen is never made from a marker colour.
TEST(KTVisualManager2007StyleGdi, BrushesAndPensRefuseMarkerColours)
{
    CBrush brush;
    CPen pen;
    // Ordinary colours go first, to show that the makers work before they are given markers.
    CKTVisualManager2007::MakeStyleBrush(brush, RGB(1, 2, 3));
    CKTVisualManager2007::MakeStylePen(pen, RGB(4, 5, 6));
    EXPECT_EQ(themetest::BrushColorOf(brush), RGB(1, 2, 3));
    EXPECT_EQ(themetest::PenColorOf(pen), RGB(4, 5, 6));
    // The death test style is a flag for the whole process, so it is saved here and put back at
    // the end to leave other tests as they were.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // In this style the child process starts the test binary afresh and runs this test up to the
    // death statement, instead of carrying on from a copy of the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (COLORREF marker : {kNone, kDefault}) {
        // Death is expected only in debug builds; with NDEBUG the call simply runs and its outcome
        // is not checked. The empty pattern accepts any message.
        EXPECT_DEBUG_DEATH(CKTVisualManager2007::MakeStyleBrush(brush, marker), "") << marker;
        EXPECT_DEBUG_DEATH(CKTVisualManager2007::MakeStylePen(pen, marker), "") << marker;
    }
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace kt_visual_manager_2007_bars_menus_test
