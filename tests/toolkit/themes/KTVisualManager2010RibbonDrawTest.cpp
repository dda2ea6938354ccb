// The flat ribbon look's ribbon drawn with skins painted in memory (one
// solid colour per skin and image, SkinFixtures.h): the application button
// and its tinted skin, the tabs with their context skins, glow, key-tip
// image and separators, and the 2007 look's drawing without a style.
// Pixels are compared exactly unless a blend is asked for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Look2010TestSupport.h"
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTVisualManager2010.h"

using look2010test::Look2010Test;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using skintest::FrameAt;
using skintest::FrameColor;
using skintest::MakeSkin;
using themetest::DcOf;

namespace ribbon2010test {

// Draws the application button and the ribbon tabs onto an 80 by 50 canvas and checks the pixels
// and returned text colours. Tests paint the skins they need into `look`, set state on a bar,
// category, tab or button, and call the look through Draw. A tab's result depends on objects
// around it: the bar supplies the minimised state, key tips and separator strength, and the
// category supplies the context and the dropped popup. These links must be set before drawing.
// Where this look should match an older one, the same operation is drawn by both and the canvases
// are compared.
constexpr uint32_t kBlank = 0x123456u;

// Eight consecutive ids are kept for the context tabs and eight more for their glows, so a
// record's skins are kCtxTab0 + record and kGlow0 + record. Inserting a name inside either range
// would make two skins share a colour.
enum SkinId { kMain = 1, kTab, kTabSep, kCtxTab0, kGlow0 = kCtxTab0 + 8, kGroupS = kGlow0 + 8 };

std::unique_ptr<PixelCanvas> Draw(const std::function<void(CDC*)>& paint, int width = 80, int height = 50)
{
    return skintest::Painted(paint, width, height, 0xFF000000u | kBlank);
}

using skintest::DiffCount;

// These three read canvas pixels, which hold red in the high byte. A COLORREF holds it in the low
// byte and needs GetRValue and its siblings; mixing the two swaps red and blue without any error.
int Red(uint32_t pixel) { return int((pixel >> 16) & 0xFF); }
int Green(uint32_t pixel) { return int((pixel >> 8) & 0xFF); }
int Blue(uint32_t pixel) { return int(pixel & 0xFF); }

class KTVisualManager2010RibbonDrawTest : public Look2010Test {
protected:
    void SetUp() override
    {
        Look2010Test::SetUp();
        // Only the flag is set here, with no skins. A test that forgets to make a skin therefore
        // sees an empty one, not a default picture.
        look.m_bStyleLoaded = TRUE;
    }
    CKTVisualManager2010 look{TRUE};
};


TEST_F(KTVisualManager2010RibbonDrawTest, WithoutAStyleTheTopOfTheRibbonDrawsAsThe2007Look)
{
    CKTVisualManager2007 older{TRUE};
    for (CKTVisualManager2007* each : {static_cast<CKTVisualManager2007*>(&look), &older}) {
        // The qualified name bypasses virtual dispatch, so both looks run the same 2003 colour
        // setup. Calling it virtually could give them different colours before the comparison
        // starts.
        each->CKTVisualManager2003::UpdateColors();
        each->m_bStyleLoaded = FALSE;
        MakeSkin(each->m_ctrlRibbonBtnMain, kMain, 4, CSize(20, 20));
        MakeSkin(each->m_ctrlRibbonCategoryTab, kTab, 5, CSize(10, 10));
        // The accent is set although no style is loaded, to show that the accent alone does not
        // start tinting. The last check in this test relies on it.
        each->SetRibbonOption(RGB(200, 0, 0));
    }
    CKTRibbonBar bar;
    CKTRibbonCategory category;
    category.SetParentWnd(&bar);
    CKTRibbonTab tab;
    tab.m_pCategory = &category;
    tab.m_rect = CRect(5, 5, 45, 30);
    tab.m_bIsHighlighted = TRUE;
    CKTRibbonButton button;
    button.m_rect = CRect(10, 10, 50, 40);
    button.m_bIsPressed = TRUE;
    // Each operation takes the look as a parameter, so one body serves both sides. The second one
    // draws the tab twice on the same canvas and expects the same text colour both times, which
    // shows that a draw leaves no state behind that alters the next result.
    const std::function<void(CKTVisualManager2007&, CDC*)> operations[] = {
        [&](CKTVisualManager2007& l, CDC* dc) { l.DrawRibbonMainButtonBackground(dc, &button); },
        [&](CKTVisualManager2007& l, CDC* dc) { EXPECT_EQ(l.DrawRibbonTab(dc, &tab, TRUE), l.DrawRibbonTab(dc, &tab, TRUE)); },
        [&](CKTVisualManager2007& l, CDC* dc) { l.DrawRibbonTab(dc, &tab, FALSE); },
    };
    int index = 0;
    for (const auto& operation : operations) {
        SCOPED_TRACE(index++);
        const auto mine = Draw([&](CDC* dc) { operation(look, dc); });
        const auto theirs = Draw([&](CDC* dc) { operation(older, dc); });
        // The pixel comparison is between the two looks; the button is pressed and the tab hot, so
        // state handling is compared as well.
        EXPECT_EQ(DiffCount(*mine, *theirs), 0);
    }
    EXPECT_FALSE(look.m_ctrlMainButtonTinted.IsValid()) << "no tinted copy without a style";
}

// Disabled only changes the starting image from 0 to 3. Dropped, or pressed together with hot or
// focused, then gives 2, and hot or focused alone gives 1, whether or not the button is disabled.
// Pressed by itself leaves the starting image, so a disabled button pressed outside stays at 3.
TEST_F(KTVisualManager2010RibbonDrawTest, ApplicationButtonImageTable)
{
    const struct {
        const char* name;
        BOOL disabled, dropped, pressed, hot, focused;
        int image;
    } cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, FALSE, 0},
        {"hot", FALSE, FALSE, FALSE, TRUE, FALSE, 1},
        {"focused", FALSE, FALSE, FALSE, FALSE, TRUE, 1},
        {"pressed outside keeps the start image", FALSE, FALSE, TRUE, FALSE, FALSE, 0},
        {"pressed and hot", FALSE, FALSE, TRUE, TRUE, FALSE, 2},
        {"pressed and focused", FALSE, FALSE, TRUE, FALSE, TRUE, 2},
        {"dropped", FALSE, TRUE, FALSE, FALSE, FALSE, 2},
        {"disabled", TRUE, FALSE, FALSE, FALSE, FALSE, 3},
        {"disabled pressed outside", TRUE, FALSE, TRUE, FALSE, FALSE, 3},
        {"disabled hot", TRUE, FALSE, FALSE, TRUE, FALSE, 1},
        {"disabled dropped", TRUE, TRUE, FALSE, FALSE, FALSE, 2},
    };
    MakeSkin(look.m_ctrlRibbonBtnMain, kMain, 4, CSize(20, 20));
    // The group skin is available so that a draw from it would replace the expected colour. Both
    // bar settings must still show the main skin.
    MakeSkin(look.m_ctrlRibbonBtnGroupS, kGroupS, 4, CSize(8, 8));
    for (const BOOL scenic : {FALSE, TRUE}) {
        CKTRibbonBar bar;
        bar.SetScenicLook(scenic);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (scenic ? " on a scenic bar" : ""));
            // The rule's arguments are in a different order from the table's columns: pressed and
            // hot come before dropped. Hot and focused are merged into one argument. Checking the
            // rule apart from the drawing tells a wrong choice of image from a wrong draw.
            EXPECT_EQ(CKTVisualManager2010::MainButtonImage(c.disabled, c.pressed, c.hot || c.focused, c.dropped),
                      c.image);
            CKTRibbonButton button;
            button.m_pParentWnd = &bar;
            button.m_rect = CRect(10, 10, 50, 40);
            button.m_bIsDisabled = c.disabled;
            button.m_bIsDroppedDown = c.dropped;
            button.m_bIsPressed = c.pressed;
            button.m_bIsHighlighted = c.hot;
            button.m_bIsFocused = c.focused;
            const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonMainButtonBackground(dc, &button); });
            // The button is 40 wide and 30 high, so 1200 pixels of the frame's colour mean full
            // coverage with nothing painted over it; (9, 9) lies just outside its corner.
            EXPECT_EQ(canvas->count(PixelOf(FrameColor(kMain, c.image))), 40 * 30) << "the skin over the button";
            EXPECT_EQ(canvas->rgb(9, 9), kBlank);
        }
    }
}

// Follows one tinted copy through its life: absent without an accent, built by the first draw that
// needs it, reused, dropped on a new accent, built again, and dropped on a style reset. The checks
// are order dependent, as each one relies on the state left by the step before.
TEST_F(KTVisualManager2010RibbonDrawTest, TintedApplicationButtonMadeOnceAndAgainForANewAccent)
{
    MakeSkin(look.m_ctrlRibbonBtnMain, kMain, 4, CSize(20, 20));
    const uint32_t plain = PixelOf(FrameColor(kMain, 0));
    // The later checks look for red or green above blue. They would mean little if the untinted
    // frame already satisfied them, so the test stops here unless blue clearly leads.
    ASSERT_GT(Blue(plain), Red(plain) + 100) << "the fixture's frames lie near the accent base";
    CKTRibbonButton button;
    button.m_rect = CRect(10, 10, 50, 40);
    // Samples the centre of the button and draws on a fresh canvas each time, so an earlier result
    // cannot show through.
    auto probe = [&] { return Draw([&](CDC* dc) { look.DrawRibbonMainButtonBackground(dc, &button); })->rgb(30, 25); };

    EXPECT_EQ(probe(), plain) << "no accent: the skin itself";
    EXPECT_FALSE(look.m_ctrlMainButtonTinted.IsValid());

    look.SetRibbonOption(RGB(200, 0, 0));
    const uint32_t red = probe();
    EXPECT_GT(Red(red), Blue(red)) << "tinted towards red";
    ASSERT_TRUE(look.m_ctrlMainButtonTinted.IsValid());
    // The bitmap handle identifies the copy. An unchanged handle after another draw proves reuse,
    // which equal pixels alone would not, because a rebuilt copy would look the same.
    const HBITMAP made = look.m_ctrlMainButtonTinted.GetImages().GetImageWell();
    EXPECT_EQ(probe(), red);
    EXPECT_EQ(look.m_ctrlMainButtonTinted.GetImages().GetImageWell(), made) << "made once";
    EXPECT_EQ(look.m_ctrlRibbonBtnMain.GetImages().GetImageWell() != made, true) << "a copy, the skin untouched";
    // Draws the source skin directly, since tinting must work on a copy; an altered source would
    // spoil the disabled image and the next accent.
    EXPECT_EQ(Draw([&](CDC* dc) { look.m_ctrlRibbonBtnMain.Draw(dc, CRect(0, 0, 20, 20), 0); })->rgb(10, 10), plain);

    // The tinted copy still exists at this point, so this shows that a disabled button passes it
    // by, not that it is missing.
    button.m_bIsDisabled = TRUE;
    EXPECT_EQ(probe(), PixelOf(FrameColor(kMain, 3))) << "disabled: the plain skin";
    button.m_bIsDisabled = FALSE;

    look.SetRibbonOption(RGB(0, 180, 0));
    // Checked before the next draw on purpose: changing the accent only discards the copy, and the
    // following probe builds the new one.
    EXPECT_FALSE(look.m_ctrlMainButtonTinted.IsValid()) << "dropped with the old colour";
    const uint32_t green = probe();
    EXPECT_GT(Green(green), Blue(green)) << "made again towards green";
    EXPECT_GT(Green(green), Red(green));

    look.ResetStyleData();
    EXPECT_FALSE(look.m_ctrlMainButtonTinted.IsValid()) << "dropped with the style";
    look.SetRibbonOption(-1);
}

// Compares against the base look itself, with the style flag both on and off, so a style must not
// change how the caption is drawn.
TEST_F(KTVisualManager2010RibbonDrawTest, ApplicationButtonTextIsAlwaysTheBaseLooks)
{
    CKTVisualManager base;
    CKTRibbonButton button;
    button.m_rect = CRect(0, 0, 60, 30);
    for (const BOOL loaded : {TRUE, FALSE}) {
        SCOPED_TRACE(loaded ? "style" : "no style");
        look.m_bStyleLoaded = loaded;
        const auto mine = Draw([&](CDC* dc) { look.DrawRibbonMainButton(dc, &button, button.m_rect, "File"); });
        const auto theirs = Draw([&](CDC* dc) { base.DrawRibbonMainButton(dc, &button, button.m_rect, "File"); });
        EXPECT_EQ(DiffCount(*mine, *theirs), 0);
        // Guards against two blank canvases counting as a match.
        EXPECT_GT(mine->width() * mine->height() - mine->count(kBlank), 0) << "text drawn";
    }
}

// Runs the tab's state rules through one table. A minimised ribbon cancels the active state unless
// the category's popup or the tab itself is dropped. Focus counts as hot only on a minimised
// ribbon, and a dropped tab is not hot. Pressing draws the hot frame but keeps the normal text
// colour, so frame and text must be checked separately.
TEST_F(KTVisualManager2010RibbonDrawTest, TabStatesImagesAndTextColours)
{
    MakeSkin(look.m_ctrlRibbonCategoryTab, kTab, 3, CSize(10, 10));
    look.m_clrRibbonCategoryTextNormal = RGB(9, 1, 1);
    look.m_clrRibbonCategoryTextHighlighted = RGB(9, 2, 2);
    look.m_clrRibbonCategoryTextActive = RGB(9, 3, 3);
    // Plain colours have red 9, while context colours carry the record number as red, so the
    // returned text shows its source: context 7 is record 6 and gives RGB(6, 2, 2) when hot.
    // Record 2 has colours but no skin, and context 3 must then use the plain tab for both skin
    // and text.
    for (int record = 0; record < CKTVisualManager2007::kContextCategoryCount; ++record) {
        auto& style = look.m_ctrlRibbonContextCategory[record];
        if (record != 2) MakeSkin(style.m_ctrlTab, kCtxTab0 + record, 3, CSize(10, 10));
        style.m_clrText = RGB(record, 1, 1);
        style.m_clrTextHighlighted = RGB(record, 2, 2);
        style.m_clrTextActive = RGB(record, 3, 3);
    }
    CKTRibbonBar bar;
    CKTRibbonCategory category;
    category.SetParentWnd(&bar);
    const struct {
        const char* name;
        BOOL activeArgument, hot, pressed, focused, tabDropped, minimised, categoryDropped;
        int keyTips, context;
        int skin, image;  // image -1: no skin drawn
        COLORREF text;
    } cases[] = {
        {"inactive", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, -1, 0, kTab, -1, RGB(9, 1, 1)},
        {"inactive hot", FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, -1, 0, kTab, 0, RGB(9, 2, 2)},
        {"inactive pressed", FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, -1, 0, kTab, 0, RGB(9, 1, 1)},
        {"focused on a full ribbon is not hot", FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, -1, 0, kTab, -1,
         RGB(9, 1, 1)},
        {"focused on a minimised ribbon is hot", FALSE, FALSE, FALSE, TRUE, FALSE, TRUE, FALSE, -1, 0, kTab, 0,
         RGB(9, 2, 2)},
        {"active", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, -1, 0, kTab, 1, RGB(9, 3, 3)},
        {"active hot", TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, -1, 0, kTab, 1, RGB(9, 3, 3)},
        {"active while key tips show", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 0, 0, kTab, 2, RGB(9, 3, 3)},
        {"active on a minimised ribbon is not", TRUE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, -1, 0, kTab, -1,
         RGB(9, 1, 1)},
        {"active on a minimised ribbon with its popup dropped", TRUE, FALSE, FALSE, FALSE, FALSE, TRUE, TRUE, -1, 0,
         kTab, 1, RGB(9, 3, 3)},
        {"active dropped tab on a minimised ribbon", TRUE, TRUE, FALSE, FALSE, TRUE, TRUE, FALSE, -1, 0, kTab, 1,
         RGB(9, 3, 3)},
        {"hot but dropped down", FALSE, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, -1, 0, kTab, -1, RGB(9, 1, 1)},
        {"context tab with its skin", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, -1, 2, kCtxTab0 + 1, 1,
         RGB(1, 3, 3)},
        {"context tab hot", FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, -1, 7, kCtxTab0 + 6, 0, RGB(6, 2, 2)},
        {"context tab without its skin", FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, -1, 3, kTab, 0,
         RGB(9, 2, 2)},
        {"context 0 has none", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, -1, 0, kTab, 1, RGB(9, 3, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonTab tab;
        tab.m_pCategory = &category;
        tab.m_rect = CRect(5, 5, 45, 30);
        tab.m_bIsHighlighted = c.hot;
        tab.m_bIsPressed = c.pressed;
        tab.m_bIsFocused = c.focused;
        tab.m_bIsDroppedDown = c.tabDropped;
        // The bar and category are shared by the rows, so every field a row depends on is written
        // again here. A key tip level of -1 means none are showing; level 0 moves an active tab
        // from frame 1 to frame 2.
        bar.m_dwHideFlags = c.minimised ? 1 : 0;
        bar.m_nKeyTipLevel = c.keyTips;
        category.m_bDroppedDown = c.categoryDropped;
        category.m_nContextColor = c.context;
        COLORREF text = 0;
        const auto canvas = Draw([&](CDC* dc) { text = look.DrawRibbonTab(dc, &tab, c.activeArgument); });
        if (c.image < 0) {
            EXPECT_EQ(canvas->count(kBlank), 80 * 50) << "no skin";
        } else {
            EXPECT_EQ(FrameAt(*canvas, c.skin, 20, 15), c.image);
            // The tab's rectangle ends at y 30, which is exclusive, so a frame found in that row
            // proves the skin reaches past it.
            EXPECT_EQ(FrameAt(*canvas, c.skin, 20, 30), c.image) << "one pixel lower than the tab";
        }
        EXPECT_EQ(text, c.text);
    }
    // An unset active colour: the highlighted colour for an active tab, else the normal one.
    look.m_clrRibbonCategoryTextActive = CKTVisualManager2007::kNoColor;
    // Puts the shared bar and category back to a plain, full ribbon so these checks do not depend
    // on the last row of the table.
    bar.m_dwHideFlags = 0;
    category.m_bDroppedDown = FALSE;
    category.m_nContextColor = 0;
    CKTRibbonTab tab;
    tab.m_pCategory = &category;
    tab.m_rect = CRect(5, 5, 45, 30);
    Draw([&](CDC* dc) {
        EXPECT_EQ(look.DrawRibbonTab(dc, &tab, TRUE), RGB(9, 2, 2));
        tab.m_bIsHighlighted = TRUE;
        EXPECT_EQ(look.DrawRibbonTab(dc, &tab, FALSE), RGB(9, 1, 1));
    });
}

TEST_F(KTVisualManager2010RibbonDrawTest, ContextTabGlowRectangle)
{
    // The tab is 41 wide and the glow 20, leaving 21; half of that is 10, so the glow runs from 10
    // + 10 = 20 to 40. Half of height 9 is 4, which puts the top at 20 - 4 = 16 and the bottom at
    // 25.
    EXPECT_EQ(CKTVisualManager2010::TabGlowRect(CRect(10, 20, 51, 40), CSize(20, 9)), CRect(20, 16, 40, 25))
        << "wider than the glow: centred, halved toward zero, half its height above";
    EXPECT_EQ(CKTVisualManager2010::TabGlowRect(CRect(10, 20, 25, 40), CSize(20, 8)), CRect(10, 16, 25, 24))
        << "narrower than the glow: the tab's width";

    MakeSkin(look.m_ctrlRibbonCategoryTab, kTab, 3, CSize(10, 10));
    // Every record gets a glow in its own colour, so context 4 must show exactly record 3; a glow
    // taken from a neighbouring record would not be recognised.
    for (int record = 0; record < CKTVisualManager2007::kContextCategoryCount; ++record)
        MakeSkin(look.GetContextCategoryStyle2010(record + 1).m_ctrlTabGlow, kGlow0 + record, 1, CSize(20, 10),
                 CRect(0, 0, 0, 0));
    CKTRibbonBar bar;
    CKTRibbonCategory category;
    category.SetParentWnd(&bar);
    category.m_nContextColor = 4;
    CKTRibbonTab tab;
    tab.m_pCategory = &category;
    tab.m_rect = CRect(10, 20, 50, 40);
    const struct {
        const char* name;
        BOOL active, minimised, dropped;
        int context;
        // On a minimised ribbon an open popup makes the tab active for its skin and text, yet the
        // glow stays off.
        bool glow;
    } cases[] = {
        {"active context tab", TRUE, FALSE, FALSE, 4, true},
        {"inactive", FALSE, FALSE, FALSE, 4, false},
        {"minimised ribbon with its popup", TRUE, TRUE, TRUE, 4, false},
        {"plain tab", TRUE, FALSE, FALSE, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        category.m_nContextColor = c.context;
        bar.m_dwHideFlags = c.minimised ? 1 : 0;
        category.m_bDroppedDown = c.dropped;
        const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonTab(dc, &tab, c.active); });
        // The glow sits from x 20 to 40, y 15 to 25; above the tab it shows alone.
        EXPECT_EQ(FrameAt(*canvas, kGlow0 + 3, 30, 17) == 0, c.glow);
        // These three points lie one pixel beyond the glow's left, right and top edges and hold in
        // every row, with or without a glow. They are above the tab's top at y 20, so the tab skin
        // cannot reach them.
        EXPECT_EQ(canvas->rgb(19, 17), kBlank);
        EXPECT_EQ(canvas->rgb(40, 17), kBlank);
        EXPECT_EQ(canvas->rgb(30, 14), kBlank);
    }
}

TEST_F(KTVisualManager2010RibbonDrawTest, TabSeparatorAlphaAndMovedLeftEdge)
{
    MakeSkin(look.m_ctrlRibbonCategoryTab, kTab, 3, CSize(10, 10), CRect(0, 0, 0, 0));
    MakeSkin(look.m_ctrlRibbonCategoryTabSep, kTabSep, 1, CSize(2, 8), CRect(0, 0, 0, 0));
    CKTRibbonBar bar;
    CKTRibbonCategory category;
    category.SetParentWnd(&bar);
    const COLORREF sepColor = FrameColor(kTabSep, 0);
    // Computes the expected blend by channel, with 127 added to round to nearest. At alpha 102, a
    // separator value of 200 over the background's red of 18 gives (20400 + 2754 + 127) / 255 =
    // 91. The pixel under it and the separator colour use opposite byte orders, hence the two
    // kinds of accessor.
    auto over = [&](uint32_t under, int alpha) {
        auto channel = [&](int a, int b) { return (b * alpha + a * (255 - alpha) + 127) / 255; };
        return RGB(channel(Red(under), GetRValue(sepColor)), channel(Green(under), GetGValue(sepColor)),
                   channel(Blue(under), GetBValue(sepColor)));
    };
    const struct {
        const char* name;
        // A percentage that becomes an alpha of opacity * 255 / 100: 40 gives 102, and 150 would
        // give 382, which has to be capped to stay a valid alpha.
        int opacity;
        bool separator;
        int alpha;
    } cases[] = {
        {"opacity 0: none", 0, false, 0},
        {"opacity 40: 102", 40, true, 102},
        {"opacity 100: opaque", 100, true, 255},
        {"opacity 150: capped at 255", 150, true, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar.m_nTabSeparatorStrength = c.opacity;
        CKTRibbonTab tab;
        tab.m_pCategory = &category;
        tab.m_rect = CRect(10, 5, 40, 30);
        // An inactive tab draws no skin unless it is hot, and without a skin its left edge could
        // not be located.
        tab.m_bIsHighlighted = TRUE;
        const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonTab(dc, &tab, FALSE); });
        // With a separator the skin starts at x 11 instead of 10, while x 11 is covered either
        // way. The two checks together fix the shift at exactly one pixel.
        EXPECT_EQ(FrameAt(*canvas, kTab, 10, 15) == 0, !c.separator) << "the tab starts one pixel later";
        EXPECT_EQ(FrameAt(*canvas, kTab, 11, 15), 0);
        if (!c.separator) {
            EXPECT_EQ(canvas->rgb(40, 15), kBlank);
            continue;
        }
        // Right of the tab, as wide as the image, as high as the element.
        const COLORREF expected = over(kBlank, c.alpha);
        // The separator image is 2 by 8 but the tab is 25 high, so the top left and bottom right
        // pixels of the strip show that it is stretched down the whole tab.
        for (const CPoint p : {CPoint(40, 5), CPoint(41, 29)}) {
            const uint32_t pixel = canvas->rgb(p.x, p.y);
            // One step of tolerance allows the drawing to round its blend differently from the
            // formula above.
            EXPECT_NEAR(Red(pixel), GetRValue(expected), 1);
            EXPECT_NEAR(Green(pixel), GetGValue(expected), 1);
            EXPECT_NEAR(Blue(pixel), GetBValue(expected), 1);
        }
        EXPECT_EQ(canvas->rgb(42, 15), kBlank);
        EXPECT_EQ(canvas->rgb(40, 30), kBlank) << "not into the extra pixel";
    }
}

}  // namespace ribbon2010test
