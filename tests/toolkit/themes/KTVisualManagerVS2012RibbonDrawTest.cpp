// The 2012 studio look's ribbon drawing on real ribbon elements with their
// states set: the button fills as one first-match table, tab separators by
// opacity, active, focused and context tabs, the accent's darkness, link
// colours by place and style, context captions, the application button,
// the category's gap, launcher and minimise glyphs, status-bar panes and
// the progress element, and the rows outside normal colour mode.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonMinimizeButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_ribbon_draw_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

// The tests rely on this accent being dark: with no second accent, IsRibbonAccentDark is expected
// to be TRUE for it. A change to the shared constant that made it light would overturn most of the
// expected colours below.
constexpr COLORREF kAccent = themetest::kStudio2012Accent;
// Pure yellow stands for the light accents. With no second accent it must give FALSE from
// IsRibbonAccentDark, which selects the other branch of the bar, status-bar and application button
// rows.
constexpr COLORREF kLightAccent = RGB(255, 255, 0);
// All bits set cannot be a real COLORREF, whose top byte is 0 for an RGB value. It marks "no
// second accent" in m_clrAccent2, and it is also the value FillRibbonButton returns when it has no
// text colour of its own to give.
constexpr COLORREF kNone = COLORREF(-1);

// Adds two things to the shared controls fixture: the clean-up of the second accent, and a helper
// that runs one paint call on a fresh canvas.
class KTVisualManagerVS2012RibbonDrawTest : public themetest::Studio2012ControlsTest {
protected:
    // m_clrAccent2 is a static member, so a value set by one test would outlive its look and
    // change the colours of later tests. It is put back to the "none" value here, even when a test
    // stopped half way through its rows.
    void TearDown() override
    {
        Look::m_clrAccent2 = COLORREF(-1);
        themetest::Studio2012ControlsTest::TearDown();
    }
    // Runs the paint callback on a new canvas and hands the canvas back for pixel checks. Pixels
    // the look leaves alone keep the fixture's back colour, which is how the tests prove that
    // nothing was drawn. Because each call has its own canvas, one row cannot leave pixels behind
    // for the next.
    static std::unique_ptr<PixelCanvas> Draw(const std::function<void(CDC*)>& paint, int width = 60, int height = 30)
    {
        auto canvas = Canvas(width, height);
        // Declared after the canvas, so it is destroyed first. The device context wrapper is
        // therefore gone before the local canvas pointer, and the caller receives a canvas with no
        // wrapper still on it.
        DcOf dc(canvas->dc());
        paint(dc.get());
        return canvas;
    }
};

}  // namespace

// A panel's separator: one line a pixel inside its right edge, or, for a
// panel stacked above others, a pixel above its bottom; the bar text returned.
TEST_F(KTVisualManagerVS2012RibbonDrawTest, PanelSeparatorAtTheRightOrUnderAStackedPanel)
{
    Choose(Look::VS2012_Light, kAccent);
    Look look(TRUE);
    for (const BOOL stacked : {FALSE, TRUE}) {
        SCOPED_TRACE(stacked ? "stacked" : "side by side");
        CKTRibbonPanel panel("Panel");
        panel.SetStacked(stacked);
        // The rectangle keeps 5 or more pixels away from each canvas edge, so a line drawn outside
        // the panel would still land on the canvas and be counted. Its right and bottom are
        // exclusive: the last column inside is 44 and the last row is 24.
        CRect rect(5, 5, 45, 25);
        COLORREF text = 0;
        const auto canvas = Draw([&](CDC* dc) { text = look.DrawRibbonPanel(dc, &panel, rect); });
        EXPECT_EQ(text, globalData.clrBarText);
        const COLORREF line = look.m_clrSeparatorDark;
        // Counts the separator colour over the whole canvas, not just where the line is due. The
        // exact total rules out a second line, a line that is too long and any stray pixel.
        int lined = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x) lined += ColorAt(*canvas, x, y) == line ? 1 : 0;
        // Stacked: the line lies on row 25 - 2 = 23 and spans columns 5 to 44, which makes 40
        // pixels.
        if (stacked) {
            for (int x = 5; x < 45; ++x) EXPECT_EQ(ColorAt(*canvas, x, 23), line) << x;
            EXPECT_EQ(lined, 40);
        } else {
            // Side by side: the line lies on column 45 - 2 = 43 and spans rows 5 to 24, which
            // makes 20 pixels.
            for (int y = 5; y < 25; ++y) EXPECT_EQ(ColorAt(*canvas, 43, y), line) << y;
            EXPECT_EQ(lined, 20);
        }
    }
}

// Without a second accent the accent's own darkness; black counts as dark;
// otherwise the second accent's lightness below 0.7; outside normal colour mode 0.
TEST_F(KTVisualManagerVS2012RibbonDrawTest, AccentDarkness)
{
    // accent2 set to kNone leaves the decision to the accent. In the other rows the second accent
    // decides alone, so these pair it with an accent of the opposite darkness to show that the
    // accent is then ignored.
    struct Case {
        const char* name;
        COLORREF accent, accent2;
        BOOL dark;
    };
    // The two greys sit on either side of the limit: 178 / 255 = 0.698 is still dark and 179 / 255
    // = 0.702 no longer is. A change of the threshold or of its rounding shows up in one of them.
    const Case cases[] = {
        {"dark accent, no second", kAccent, kNone, TRUE},
        {"light accent, no second", kLightAccent, kNone, FALSE},
        {"black second", kLightAccent, RGB(0, 0, 0), TRUE},
        {"second just below 0.7", kLightAccent, RGB(178, 178, 178), TRUE},  // lightness 0.698
        {"second at 0.7", kAccent, RGB(179, 179, 179), FALSE},            // lightness 0.702
    };
    for (const Case& c : cases) {
        Choose(Look::VS2012_Light, c.accent);
        Look::m_clrAccent2 = c.accent2;
        Look look(TRUE);
        // Asking through a reference to the base class makes the call go through virtual dispatch.
        // If the override's signature drifted from the base one, the base answer FALSE would come
        // back and the dark rows would fail.
        CKTVisualManager& asLook = look;
        EXPECT_EQ(asLook.IsRibbonAccentDark(), c.dark) << c.name << ", asked as any look";
    }
    CKTVisualManager base(TRUE);
    EXPECT_FALSE(base.IsRibbonAccentDark()) << "the base look's accent is not dark";
    // The last row left a light second accent behind, which would give FALSE by itself. With it
    // cleared, the dark accent would give TRUE in normal colour mode, as in the first row, so the
    // FALSE below can only come from the screen mode.
    Look::m_clrAccent2 = kNone;
    // The screen is switched before the style is chosen and the look is built, so the look is set
    // up entirely under the reduced mode. OutsideNormalColourMode uses the same order.
    themetest::UseScreen(96, 8);
    Choose(Look::VS2012_Light, kAccent);
    Look reduced(TRUE);
    EXPECT_FALSE(reduced.IsRibbonAccentDark());
}

// The fill and text colour of a ribbon button, first match down the table.
TEST_F(KTVisualManagerVS2012RibbonDrawTest, ButtonFills)
{
    // The kind decides how the button is set up below: kEdit creates a CKTRibbonEdit, kSplit gets
    // separate command and menu rectangles, kOnBar gets the ribbon bar as its parent, and kPlain
    // gets none of these.
    enum Kind { kPlain, kSplit, kEdit, kOnBar };
    // The values are indexes into the fills array built in the loop, so the two must keep the same
    // order. A new fill has to be added at the same position in both.
    enum Fill { kNothing, kHighlight, kPressed, kChecked, kEditBack, kEditDisabled, kAccentFill };
    // Indexes into the texts array in the loop, with the same need to keep the order in step.
    // kDefault stands for kNone, meaning the look leaves the text colour to its caller.
    enum Text { kDefault, kHighlightText, kBarText, kWhite, kAccentButton };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        COLORREF accent;
        Kind kind;
        BOOL hot, pressed, dropped, checked, disabled, menuMode, commandPart;
        Fill fill;        // at the centre of the button (the command part of a split one)
        Fill menuFill;    // split buttons: the menu part's centre
        Text text;
    };
    // Several rows differ from a neighbour in one flag to pin which rule wins. Checked alone takes
    // the pressed fill, checked and hot takes the checked fill, and on a menu-mode panel checked
    // takes no fill. Likewise a pressed button on the bar gets the accent fill, while the same
    // flags off the bar give the pressed fill.
    const Case cases[] = {
        {"edit", Look::VS2012_Light, kAccent, kEdit, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, kEditBack,
         kNothing, kBarText},
        {"disabled edit", Look::VS2012_Dark, kAccent, kEdit, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE,
         kEditDisabled, kNothing, kBarText},
        {"resting on the dark bar, dark accent", Look::VS2012_Dark, kAccent, kOnBar, FALSE, FALSE, FALSE, FALSE,
         FALSE, FALSE, FALSE, kNothing, kNothing, kWhite},
        // The light bar's face keeps the caller's bar text: white would not read there.
        {"resting on the light bar, dark accent", Look::VS2012_Light, kAccent, kOnBar, FALSE, FALSE, FALSE, FALSE,
         FALSE, FALSE, FALSE, kNothing, kNothing, kDefault},
        {"resting on the blue bar, dark accent", Look::VS2012_Blue, kAccent, kOnBar, FALSE, FALSE, FALSE, FALSE,
         FALSE, FALSE, FALSE, kNothing, kNothing, kDefault},
        {"resting on the bar, light accent", Look::VS2012_Light, kLightAccent, kOnBar, FALSE, FALSE, FALSE, FALSE,
         FALSE, FALSE, FALSE, kNothing, kNothing, kDefault},
        {"pressed on the bar", Look::VS2012_Light, kAccent, kOnBar, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE,
         kAccentFill, kNothing, kAccentButton},
        {"resting", Look::VS2012_Light, kAccent, kPlain, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, kNothing,
         kNothing, kDefault},
        {"hot", Look::VS2012_Light, kAccent, kPlain, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, kHighlight,
         kNothing, kDefault},
        {"pressed", Look::VS2012_Dark, kAccent, kPlain, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, kPressed,
         kNothing, kHighlightText},
        {"dropped", Look::VS2012_Light, kAccent, kPlain, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, kPressed,
         kNothing, kHighlightText},
        {"pressed on a menu-mode panel", Look::VS2012_Light, kAccent, kPlain, TRUE, TRUE, FALSE, FALSE, FALSE, TRUE,
         FALSE, kHighlight, kNothing, kDefault},
        {"checked", Look::VS2012_Light, kAccent, kPlain, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, kPressed,
         kNothing, kHighlightText},
        {"checked and hot", Look::VS2012_Light, kAccent, kPlain, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE,
         kChecked, kNothing, kDefault},
        {"checked, light accent", Look::VS2012_Dark, kLightAccent, kPlain, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE,
         FALSE, kPressed, kNothing, kHighlightText},
        {"checked on a menu-mode panel", Look::VS2012_Light, kAccent, kPlain, FALSE, FALSE, FALSE, TRUE, FALSE, TRUE,
         FALSE, kNothing, kNothing, kDefault},
        {"disabled and checked: a frame only", Look::VS2012_Light, kAccent, kPlain, FALSE, FALSE, FALSE, TRUE, TRUE,
         FALSE, FALSE, kNothing, kNothing, kDefault},
        {"split, command part hot", Look::VS2012_Light, kAccent, kSplit, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE,
         TRUE, kHighlight, kNothing, kDefault},
        {"split, command part pressed and checked", Look::VS2012_Light, kAccent, kSplit, TRUE, TRUE, FALSE, TRUE,
         FALSE, FALSE, TRUE, kPressed, kPressed, kHighlightText},
        {"split, menu part dropped", Look::VS2012_Light, kAccent, kSplit, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE,
         FALSE, kPressed, kPressed, kHighlightText},
        {"split, menu part hot, checked", Look::VS2012_Dark, kAccent, kSplit, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE,
         FALSE, kPressed, kHighlight, kDefault},
    };
    // One bar serves all rows and is declared outside the loop, so it outlives the buttons that
    // hold a raw pointer to it. Only the kOnBar rows link to it.
    CKTRibbonBar bar;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style, c.accent);
        // A new look is built for each row after Choose, so its palette belongs to that row's
        // style and accent. The expected colours are read from this same look rather than written
        // out as numbers.
        Look look(TRUE);
        std::unique_ptr<CKTRibbonButton> button(c.kind == kEdit ? new CKTRibbonEdit(1, 40) : new CKTRibbonButton);
        button->m_rect = CRect(0, 0, 60, 30);
        // The command part covers columns 0 to 39 and the menu part columns 40 to 59. Exactly one
        // of the two area flags is set, even in the row that is not hot: the dropped row marks its
        // menu area while m_bIsHighlighted stays FALSE.
        if (c.kind == kSplit) {
            button->m_rectCommand = CRect(0, 0, 40, 30);
            button->m_rectMenu = CRect(40, 0, 60, 30);
            button->m_bCommandAreaHighlighted = c.commandPart;
            button->m_bMenuAreaHighlighted = !c.commandPart;
        }
        if (c.kind == kOnBar) button->m_pParentWnd = &bar;
        button->m_bIsHighlighted = c.hot;
        button->m_bIsPressed = c.pressed;
        button->m_bIsDroppedDown = c.dropped;
        button->m_bIsChecked = c.checked;
        button->m_bIsDisabled = c.disabled;
        button->m_bOnMenuModePanel = c.menuMode;
        COLORREF text = 0;
        auto canvas = Draw([&](CDC* dc) { text = look.FillRibbonButton(dc, button.get()); });
        const COLORREF accentFill = look.m_clrAccentLight;
        // In the order of the Fill enum. The first entry is the canvas's own back colour, so
        // kNothing checks that the probed pixel was not painted at all.
        const COLORREF fills[] = {kBackColor,         look.m_clrHighlight,    look.m_clrHighlightPressed,
                                  look.m_clrHighlightChecked, look.m_clrEditBkgnd, look.m_clrEditBkgndDisabled,
                                  accentFill};
        // In the order of the Text enum. The last entry is the grey that contrasts with the accent
        // fill, computed by the draw manager, so the expected text follows the accent and is not
        // fixed to black or white.
        const COLORREF texts[] = {kNone, look.m_clrHighlightText, globalData.clrBarText, RGB(255, 255, 255),
                                  CKTDrawManager::ContrastGray(accentFill, kNone, 0.0)};
        // Column 20 is the middle of a split button's command part (0 to 40) and well inside the
        // other kinds. Column 50 is the middle of the menu part (40 to 60).
        EXPECT_EQ(ColorAt(*canvas, 20, 15), fills[c.fill]);
        if (c.kind == kSplit) EXPECT_EQ(ColorAt(*canvas, 50, 15), fills[c.menuFill]);
        EXPECT_EQ(text, texts[c.text]);
        // A disabled checked button must still show that it is checked. Its inside stays
        // unpainted, but the top edge at row 0 carries the pressed colour as a frame.
        if (c.disabled && c.checked) EXPECT_EQ(ColorAt(*canvas, 20, 0), look.m_clrHighlightPressed);
    }
}

// The tab separator: the bar face scaled to 100 - c/2 % (at least 10) in
// the light styles, the bar text to c/2 + 50 % (at most 150) in Dark.
TEST_F(KTVisualManagerVS2012RibbonDrawTest, TabSeparatorsByOpacity)
{
    // Worked through: Light at 30 gives 100 - 15 = 85 and Dark at 30 gives 15 + 50 = 65. At 400
    // the raw results are -100 and 250, which are held to 10 and 150. At 0 no separator is drawn,
    // so the percent in that row is not read.
    const struct {
        Look::VS2012Style style;
        int opacity, percent;
    } rows[] = {{Look::VS2012_Light, 30, 85}, {Look::VS2012_Dark, 30, 65}, {Look::VS2012_Blue, 400, 10},
                {Look::VS2012_Dark, 400, 150}, {Look::VS2012_Light, 0, 0}};
    for (const auto& row : rows) {
        Choose(row.style);
        Look look(TRUE);
        // The tab is linked to the bar only through its category, so all three objects are needed
        // for the look to find the separator strength. They are declared from bar to tab, so each
        // one outlives the object that points to it.
        CKTRibbonBar bar;
        bar.m_nTabSeparatorStrength = row.opacity;
        CKTRibbonCategory category;
        category.m_pParentWnd = &bar;
        CKTRibbonTab tab;
        tab.m_rect = CRect(0, 0, 40, 24);
        tab.m_pCategory = &category;
        COLORREF text = 0;
        auto canvas = Draw([&](CDC* dc) { text = look.DrawRibbonTab(dc, &tab, FALSE); }, 50, 30);
        EXPECT_EQ(text, globalData.clrBarText);
        if (row.opacity == 0) {
            // The whole canvas of 1500 pixels must still have the back colour. This shows that an
            // inactive tab without a separator paints no background or frame either. The mask
            // drops the top byte of kBack, leaving the 24 colour bits that count compares.
            EXPECT_EQ(canvas->count(kBack & 0xFFFFFF), 50 * 30) << "no separator";
            continue;
        }
        // The base differs by style because the scaling goes opposite ways: in the light styles
        // more strength darkens the bar face, in Dark more strength brightens the bar text.
        const COLORREF base = row.style == Look::VS2012_Dark ? globalData.clrBarText : globalData.clrBarFace;
        // The tab is 40 wide, so the separator is its last column, 39. Row 2 is probed as well, to
        // show that the line leaves the top of the tab free.
        EXPECT_EQ(ColorAt(*canvas, 39, 10), CKTDrawManager::ScaleColorPercent(base, row.percent)) << row.opacity;
        EXPECT_EQ(ColorAt(*canvas, 39, 2), kBackColor) << "from three pixels below the top";
    }
}

// Active and focused tabs: outlined on the left, top and right 3 pixels
// below the tab's top and 2 in from its right; the fill and the result by kind.
TEST_F(KTVisualManagerVS2012RibbonDrawTest, ActiveFocusedAndContextTabs)
{
    // The first three values index the fills array below, which has no entry for kNothing. Rows
    // with kNothing must therefore leave the loop body before the lookup, so that value has to
    // stay last.
    enum Fill { kRibbon, kHighlight, kContextPale, kNothing };
    struct Case {
        const char* name;
        BOOL active, focused, hot, minimized;
        int context;
        Fill fill;
        bool contextOutline;
    };
    // The last row passes the tab as active but sets a hide flag on the bar. The look must then
    // treat it as not active: nothing is painted, and the highlight only shows in the text colour.
    const Case cases[] = {
        {"active", TRUE, FALSE, FALSE, FALSE, 0, kRibbon, false},
        {"focused", FALSE, TRUE, FALSE, FALSE, 0, kHighlight, false},
        {"focused context tab", FALSE, TRUE, FALSE, FALSE, 3, kContextPale, true},
        {"active on a minimised bar", TRUE, FALSE, TRUE, TRUE, 0, kNothing, false},
    };
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonBar bar;
        bar.m_dwHideFlags = c.minimized ? 1 : 0;
        CKTRibbonCategory category;
        category.m_pParentWnd = &bar;
        category.m_nContextColor = c.context;
        CKTRibbonTab tab;
        tab.m_rect = CRect(0, 0, 40, 24);
        tab.m_pCategory = &category;
        tab.m_bIsFocused = c.focused;
        tab.m_bIsHighlighted = c.hot;
        COLORREF text = 0;
        auto canvas = Draw([&](CDC* dc) { text = look.DrawRibbonTab(dc, &tab, c.active); }, 50, 30);
        // Asked for in every row, including those with context number 0. The result only matters
        // where the row expects a context fill or outline.
        const COLORREF context = look.GetRibbonContextCategoryColor(c.context);
        if (c.fill == kNothing) {
            EXPECT_EQ(text, look.m_clrAccentText) << "hot, not drawn active";
            EXPECT_EQ(canvas->count(kBack & 0xFFFFFF), 50 * 30);
            continue;
        }
        const COLORREF fills[] = {look.m_clrRibbonBkgnd, look.m_clrHighlight,
                                  CKTDrawManager::ColorWithLightness(context, 0.9)};
        EXPECT_EQ(ColorAt(*canvas, 20, 12), fills[c.fill]);
        // The context colour comes first, ahead of focus: the focused context tab gets the
        // darkened context colour, not the pressed highlight that a plain focused tab gets. An
        // active tab without focus has the dark separator line.
        const COLORREF outline = c.contextOutline ? CKTDrawManager::DarkenColor(context, 0.4, FALSE)
                                 : c.focused      ? look.m_clrHighlightPressed
                                                  : look.m_clrSeparatorDark;
        // The tab is 40 by 24. The top outline is on row 3 with row 2 untouched, and the right
        // outline is on column 37 with column 38 untouched, while the left outline sits on the
        // tab's own first column.
        EXPECT_EQ(ColorAt(*canvas, 20, 3), outline) << "the top";
        EXPECT_EQ(ColorAt(*canvas, 0, 12), outline) << "the left side";
        EXPECT_EQ(ColorAt(*canvas, 37, 12), outline) << "the right side";
        EXPECT_EQ(ColorAt(*canvas, 20, 2), kBackColor);
        EXPECT_EQ(ColorAt(*canvas, 38, 12), kBackColor);
        // A context tab writes its text in the same darkened context colour as its outline. The
        // other drawn tabs use the accent text.
        EXPECT_EQ(text, c.contextOutline ? outline : look.m_clrAccentText);
    }
}

// Link colours by place, style and accent; disabled links and a light second
// accent over a dark accent keep the 2010 look's.
TEST_F(KTVisualManagerVS2012RibbonDrawTest, HyperlinkColours)
{
    enum Place { kPanel, kStatusBar };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        COLORREF accent, accent2;
        Place place;
        BOOL hot, disabled;
    };
    // The second accents are chosen well away from the 0.7 limit. RGB(40, 40, 120) has no channel
    // above 120 / 255 = 0.47, so it is dark; RGB(250, 250, 200) has none below 200 / 255 = 0.78,
    // so it is light.
    const Case cases[] = {
        {"panel, light", Look::VS2012_Light, kAccent, kNone, kPanel, FALSE, FALSE},
        {"panel, light, hot", Look::VS2012_Light, kAccent, kNone, kPanel, TRUE, FALSE},
        {"panel, dark, hot", Look::VS2012_Dark, kAccent, kNone, kPanel, TRUE, FALSE},
        {"status bar, dark", Look::VS2012_Dark, kAccent, kNone, kStatusBar, FALSE, FALSE},
        {"status bar, light accent", Look::VS2012_Light, kLightAccent, kNone, kStatusBar, FALSE, FALSE},
        {"status bar, dark accent, hot", Look::VS2012_Blue, kAccent, kNone, kStatusBar, TRUE, FALSE},
        {"status bar, second accent", Look::VS2012_Light, kLightAccent, RGB(40, 40, 120), kStatusBar, TRUE, FALSE},
        {"light second accent over a dark accent", Look::VS2012_Light, kAccent, RGB(250, 250, 200), kStatusBar, FALSE,
         FALSE},
        {"disabled", Look::VS2012_Light, kAccent, kNone, kPanel, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style, c.accent);
        Look::m_clrAccent2 = c.accent2;
        Look look(TRUE);
        CKTRibbonStatusBar statusBar;
        CKTRibbonButton link;
        // A status bar as parent makes the link a status-bar link. A null parent stands for a link
        // on a panel.
        link.m_pParentWnd = c.place == kStatusBar ? &statusBar : nullptr;
        link.m_bIsHighlighted = c.hot;
        link.m_bIsDisabled = c.disabled;
        // Starts from the 2010 answer and replaces it only where the 2012 look has a rule of its
        // own. The class name in the call switches off virtual dispatch, otherwise the test would
        // compare the override with itself.
        COLORREF expected = look.CKTVisualManagerVS2010::GetRibbonHyperlinkColor(&link);
        const bool dark = c.style == Look::VS2012_Dark;
        // Disabled links keep the 2010 colour, and so does an accent that counts as neither dark
        // nor light. The latter happens when a light second accent hides a dark accent:
        // IsRibbonAccentDark judges the second one, m_bLightAccent does not.
        if (!c.disabled && (look.IsRibbonAccentDark() || look.m_bLightAccent)) {
            // The place is tested first: on a panel the second accent plays no part in the choice
            // of colour. Only the style and the hot state do.
            if (c.place == kPanel) {
                expected = dark ? (c.hot ? look.m_clrAccent : look.m_clrAccentText)
                                : (c.hot ? look.m_clrAccentText : look.m_clrAccentLight);
            } else if (c.accent2 != kNone) {
                // With a second accent the status bar is painted in its hue, so the link is a very
                // pale tint of that hue. Under the mouse the tint is darkened by a tenth, whatever
                // the style.
                const COLORREF pale = CKTDrawManager::ColorWithLightness(c.accent2, 0.97);
                expected = c.hot ? CKTDrawManager::DarkenColor(pale, 0.1, FALSE) : pale;
            } else if (dark) {
                expected = c.hot ? look.m_clrHighlight : look.m_clrAccentText;
            } else if (!look.IsRibbonAccentDark()) {
                expected = c.hot ? look.m_clrAccentText : CKTDrawManager::DarkenColor(look.m_clrAccentText, 0.1, FALSE);
            } else {
                expected = c.hot ? look.m_clrAccentHilight : look.m_clrHighlight;
            }
        }
        EXPECT_EQ(look.GetRibbonHyperlinkColor(&link), expected);
    }
}

// A context caption with a colour (per style) and without one: the fill,
// the 4-pixel strip at its top and the text colour.
TEST_F(KTVisualManagerVS2012RibbonDrawTest, ContextCaptions)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        // Number 0 is a caption without a colour of its own, which falls back to shades of the bar
        // face. Number 2 is one of the coloured ones. Each style is tried with both, giving six
        // captions.
        for (int number : {0, 2}) {
            SCOPED_TRACE(number);
            Choose(style);
            Look look(TRUE);
            look.m_bExtendContextCaption = FALSE;
            CKTRibbonContextCaption caption("Tools", 7, number);
            caption.m_rect = CRect(0, 0, 60, 20);
            COLORREF text = 0;
            auto canvas = Draw([&](CDC* dc) { text = look.DrawRibbonContextCaption(dc, &caption); });
            const COLORREF color = look.GetRibbonContextCategoryColor(number);
            COLORREF fill = 0, strip = 0, expectedText = 0;
            // Without a colour the strip is derived from the fill, so the fill has to be worked
            // out first. The text is a contrasting grey because there is no hue to darken.
            if (number == 0) {
                const COLORREF base = globalData.clrBarFace;
                fill = style == Look::VS2012_Dark ? CKTDrawManager::LightenColor(base, 0.5, FALSE)
                                                  : CKTDrawManager::DarkenColor(base, 0.05, FALSE);
                strip = CKTDrawManager::DarkenColor(fill, 0.1, FALSE);
                expectedText = CKTDrawManager::ContrastGray(fill, kNone, 0.0);
            } else {
                // With a colour the strip comes straight from it and not from the fill: darker in
                // Dark, lighter in Light and Blue. The fill splits the styles differently, since
                // Blue mixes with the bar face as Dark does.
                strip = style == Look::VS2012_Dark ? CKTDrawManager::DarkenColor(color, 0.1, FALSE)
                                                   : CKTDrawManager::LightenColor(color, 0.1, FALSE);
                fill = style == Look::VS2012_Light ? CKTDrawManager::ColorWithLightness(color, 0.97)
                                                   : CKTDrawManager::MixColorsHsv(color, globalData.clrBarFace, 1.0, 3, 1);
                expectedText = CKTDrawManager::DarkenColor(color, 0.4, FALSE);
            }
            // The strip covers rows 0 to 3, so row 2 lies inside it and row 4 is the first row of
            // the fill. Probing right at the border catches a strip that is one pixel too tall.
            EXPECT_EQ(ColorAt(*canvas, 30, 2), strip);
            EXPECT_EQ(ColorAt(*canvas, 30, 4), fill);
            EXPECT_EQ(text, expectedText);
        }
    }
}

// The flat application button by state, and its focus outline.
TEST_F(KTVisualManagerVS2012RibbonDrawTest, ApplicationButton)
{
    struct Case {
        const char* name;
        COLORREF accent;
        BOOL hot, dropped, disabled, focused;
    };
    const Case cases[] = {
        {"resting", kAccent, FALSE, FALSE, FALSE, FALSE},  {"hot", kAccent, TRUE, FALSE, FALSE, FALSE},
        {"light accent", kLightAccent, FALSE, FALSE, FALSE, FALSE},
        {"light accent, dropped", kLightAccent, FALSE, TRUE, FALSE, FALSE},
        {"disabled", kAccent, TRUE, FALSE, TRUE, FALSE},   {"focused", kAccent, FALSE, FALSE, FALSE, TRUE},
    };
    CKTRibbonBar bar;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(Look::VS2012_Light, c.accent);
        Look look(TRUE);
        CKTRibbonButton button;
        button.m_pParentWnd = &bar;
        button.m_rect = CRect(0, 0, 50, 26);
        button.m_bIsHighlighted = c.hot;
        button.m_bIsDroppedDown = c.dropped;
        button.m_bIsDisabled = c.disabled;
        button.m_bIsFocused = c.focused;
        auto canvas = Draw([&](CDC* dc) { look.DrawRibbonMainButtonBackground(dc, &button); });
        // Focus lights the button just as the mouse or an open menu does, so the focused row
        // expects the lit fill as well as the outline.
        const bool lit = c.hot || c.dropped || c.focused;
        // A light accent is used as it is and darkened by a tenth when lit. A dark accent goes the
        // other way and takes the lighter accent when lit, since darkening it further would hardly
        // show.
        COLORREF fill = look.m_bLightAccent ? (lit ? CKTDrawManager::DarkenColor(c.accent, 0.1, FALSE) : c.accent)
                                            : (lit ? look.m_clrAccentLight : look.m_clrAccent);
        // Applied last because disabled overrides the rest: the disabled row is also hot, yet it
        // must show the plain bar shadow.
        if (c.disabled) fill = globalData.clrBarShadow;
        EXPECT_EQ(ColorAt(*canvas, 20, 15), fill);
        EXPECT_EQ(ColorAt(*canvas, 20, 1), kBackColor) << "two pixels down";
        EXPECT_EQ(ColorAt(*canvas, 48, 15), kBackColor) << "two pixels in on the right";
        if (c.focused) {
            // The fill starts on row 2, so an outline one pixel inside it starts on row 3. The
            // bottom does not move in with it: it stays on row 25, the last row of the 26-pixel
            // button.
            EXPECT_EQ(ColorAt(*canvas, 20, 3), look.m_clrAccentHilight) << "the outline, one pixel in";
            EXPECT_EQ(ColorAt(*canvas, 20, 25), look.m_clrAccentHilight) << "its bottom moved back down";
        }
    }
}

// The category: the bar colour outlined, the top line open under the active tab.
TEST_F(KTVisualManagerVS2012RibbonDrawTest, CategoryGapUnderTheActiveTab)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    for (bool withTab : {true, false}) {
        CKTRibbonCategory category;
        // The tab spans columns 10 to 29. Without this assignment the category keeps its initial
        // tab rectangle, and the top line must then run unbroken.
        if (withTab) category.m_rectTab = CRect(10, 0, 30, 8);
        CRect rect(0, 0, 60, 30);
        auto canvas = Draw([&](CDC* dc) { look.FillRibbonCategoryBackground(dc, &category, rect); });
        EXPECT_EQ(ColorAt(*canvas, 20, 10), look.m_clrRibbonBkgnd);
        // Column 20 lies under the tab, so the line gives way to the background there and the tab
        // joins the page. Columns 5 and 40 are on either side of the gap and must keep the line in
        // both cases.
        EXPECT_EQ(ColorAt(*canvas, 20, 0), withTab ? look.m_clrRibbonBkgnd : look.m_clrSeparatorDark);
        EXPECT_EQ(ColorAt(*canvas, 5, 0), look.m_clrSeparatorDark);
        EXPECT_EQ(ColorAt(*canvas, 40, 0), look.m_clrSeparatorDark);
        EXPECT_EQ(ColorAt(*canvas, 59, 10), look.m_clrSeparatorDark) << "the right side";
        EXPECT_EQ(ColorAt(*canvas, 20, 29), look.m_clrSeparatorDark) << "the bottom";
    }
}

// Launcher and minimise glyphs with their variants, drawn over what the
// look fills (compared with the glyph drawn alone on that fill).
TEST_F(KTVisualManagerVS2012RibbonDrawTest, LauncherAndMinimizeGlyphs)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    struct Case {
        const char* name;
        bool launcher;
        BOOL minimized, pinMode, hot, pressed, disabled;
        int glyph, variant;
    };
    // The glyph on a pressed launcher depends on the fill behind it, so the expected variant is
    // asked for with the pressed colour and not fixed to black or white.
    const int pressedVariant = CMenuGlyphs::VariantForBackground(look.m_clrHighlightPressed, TRUE);
    // The pin row is also minimised, yet expects glyph 15 and not 37: the second mode is looked at
    // before the minimised state. Disabled rows take the light grey variant and hot rows the
    // recoloured one.
    const Case cases[] = {
        {"launcher", true, FALSE, FALSE, FALSE, FALSE, FALSE, 35, CMenuGlyphs::kBlack},
        {"launcher, hot", true, FALSE, FALSE, TRUE, FALSE, FALSE, 35, CMenuGlyphs::kRecolored},
        {"launcher, pressed", true, FALSE, FALSE, TRUE, TRUE, FALSE, 35, pressedVariant},
        {"launcher, disabled", true, FALSE, FALSE, FALSE, FALSE, TRUE, 35, CMenuGlyphs::kLightGray},
        {"minimise", false, FALSE, FALSE, FALSE, FALSE, FALSE, 36, CMenuGlyphs::kBlack},
        {"expand", false, TRUE, FALSE, TRUE, FALSE, FALSE, 37, CMenuGlyphs::kRecolored},
        {"pin", false, TRUE, TRUE, FALSE, FALSE, TRUE, 15, CMenuGlyphs::kLightGray},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonMinimizeButton minimize;
        CKTRibbonButton launcher;
        // Both objects exist in every row and the reference picks the one under test, so the state
        // flags can be set once for either type.
        CKTRibbonButton& button = c.launcher ? launcher : minimize;
        minimize.m_bSecondMode = c.pinMode;
        button.m_rect = CRect(0, 0, 20, 20);
        button.m_bIsHighlighted = c.hot;
        button.m_bIsPressed = c.pressed;
        button.m_bIsDisabled = c.disabled;
        auto canvas = Draw(
            [&](CDC* dc) {
                if (c.launcher) look.DrawRibbonLaunchButton(dc, &launcher, nullptr);
                else look.DrawRibbonMinimizeButton(dc, &minimize, c.minimized);
            },
            20, 20);
        auto reference = Draw(
            [&](CDC* dc) {
                // Only the launcher has a button fill behind its glyph. The minimise button is
                // compared with the glyph on a bare canvas, which also proves that it stays
                // unfilled when hot, as in the expand row.
                if (c.launcher) look.FillRibbonButton(dc, &launcher);
                CMenuGlyphs::DrawCentered(dc, c.glyph, CRect(0, 0, 20, 20), c.variant);
            },
            20, 20);
        // Counts differing pixels in the inner 16 by 16 square, columns and rows 2 to 17. The two
        // outer pixels on each side are left out, so the result speaks for the glyph and the fill
        // around it, not for the edge.
        int differing = 0;
        for (int y = 2; y < 18; ++y)
            for (int x = 2; x < 18; ++x) differing += canvas->rgb(x, y) != reference->rgb(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// Status-bar panes: none filled at rest (white or near-black text by the
// accent's darkness); hot and checked ones filled, the text the fill's grey.
TEST_F(KTVisualManagerVS2012RibbonDrawTest, StatusBarPanes)
{
    struct Case {
        const char* name;
        COLORREF accent, accent2;
        BOOL hot, pressed, checked;
    };
    const Case cases[] = {
        {"resting, dark accent", kAccent, kNone, FALSE, FALSE, FALSE},
        {"resting, light accent", kLightAccent, kNone, FALSE, FALSE, FALSE},
        {"checked", kAccent, kNone, FALSE, FALSE, TRUE},
        {"checked, light accent", kLightAccent, kNone, FALSE, FALSE, TRUE},
        {"hot", kAccent, kNone, TRUE, FALSE, FALSE},
        {"hot and pressed", kAccent, kNone, TRUE, TRUE, FALSE},
        {"hot, second accent", kAccent, RGB(120, 40, 40), TRUE, FALSE, FALSE},
        {"checked, second accent", kAccent, RGB(120, 40, 40), FALSE, FALSE, TRUE},
    };
    CKTRibbonStatusBar bar;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(Look::VS2012_Light, c.accent);
        Look::m_clrAccent2 = c.accent2;
        Look look(TRUE);
        CKTRibbonButton pane;
        pane.m_rect = CRect(0, 0, 60, 20);
        pane.m_bIsHighlighted = c.hot;
        pane.m_bIsPressed = c.pressed;
        pane.m_bIsChecked = c.checked;
        COLORREF text = 0;
        auto canvas = Draw([&](CDC* dc) { text = look.DrawRibbonStatusBarPane(dc, &bar, &pane); });
        // Pressed is left out of the condition because no row sets it without hot. A resting pane
        // must leave the whole canvas untouched, including the ten rows below its own 20.
        if (!c.hot && !c.checked) {
            EXPECT_EQ(text, look.IsRibbonAccentDark() ? RGB(255, 255, 255) : RGB(10, 10, 10));
            EXPECT_EQ(canvas->count(kBack & 0xFFFFFF), 60 * 30);
            continue;
        }
        // The fill of a checked or pressed pane, with a second accent taking precedence over both
        // accent cases. The hot and pressed row keeps this value.
        COLORREF fill = c.accent2 != kNone ? CKTDrawManager::DarkenColor(c.accent2, 0.1, FALSE)
                        : look.m_bLightAccent ? look.m_clrAccentHilight
                                              : look.m_clrAccentText;
        // Hot without a press replaces the fill with a lighter one, so pressing a hot pane visibly
        // darkens it back to the checked fill.
        if (c.hot && !c.pressed)
            fill = c.accent2 != kNone ? CKTDrawManager::LightenColor(c.accent2, 0.2, FALSE) : look.m_clrAccentLight;
        EXPECT_EQ(ColorAt(*canvas, 30, 10), fill);
        // The text is derived from whichever fill was expected, so it stays readable on each of
        // them without a column of its own in the table.
        EXPECT_EQ(text, CKTDrawManager::ContrastGray(fill, kNone, 0.0));
    }
}

// The progress element on the status bar draws as the status bar's progress
// (behind the chunk the accent's highlight), elsewhere as a plain one.
TEST_F(KTVisualManagerVS2012RibbonDrawTest, ProgressOnTheStatusBarAndElsewhere)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    CKTRibbonStatusBar statusBar;
    for (bool onStatusBar : {true, false}) {
        CKTRibbonProgressBar progress(1);
        progress.SetRange(0, 100);
        progress.SetPos(37, FALSE);
        progress.m_pParentWnd = onStatusBar ? &statusBar : nullptr;
        // The range is 0 to 100 and the bar is 100 pixels wide, so position 37 fills exactly 37
        // pixels.
        const CRect bar(0, 0, 100, 12), filled(0, 0, 37, 12);
        auto own = Draw([&](CDC* dc) { look.DrawRibbonProgressBar(dc, &progress, bar, filled, FALSE); }, 100, 12);
        auto expected = Draw(
            [&](CDC* dc) {
                // The reference image is made by raising the flag by hand and calling the general
                // progress routine with the same rectangles, position and range. The element is
                // thus checked to pass its own values on unchanged and to pick the status-bar form
                // by its parent.
                look.m_bDrawingProgressText = onStatusBar;
                look.DrawThemedProgressBar(dc, bar, filled, FALSE, FALSE, 37, 0, 100);
                look.m_bDrawingProgressText = FALSE;
            },
            100, 12);
        int differing = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 100; ++x) differing += own->rgb(x, y) != expected->rgb(x, y);
        EXPECT_EQ(differing, 0) << onStatusBar;
        EXPECT_FALSE(look.m_bDrawingProgressText) << "given back";
        // Column 80 lies beyond the chunk, which ends at 37, so this pixel shows the background
        // behind it. The comparison works both ways: the accent highlight must appear on the
        // status bar and must not appear elsewhere.
        EXPECT_EQ(ColorAt(*own, 80, 6) == look.m_clrAccentHilight, onStatusBar);
    }
}

// Outside normal colour mode the rows answer as the 2010 look.
TEST_F(KTVisualManagerVS2012RibbonDrawTest, OutsideNormalColourMode)
{
    themetest::UseScreen(96, 8);
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    // Naming the 2010 class calls its version directly on the same object, so both answers come
    // from one palette and can differ only if the 2012 override adds something of its own.
    EXPECT_EQ(look.GetRibbonBackstageTextColor(), look.CKTVisualManagerVS2010::GetRibbonBackstageTextColor());
    EXPECT_EQ(look.GetRibbonButtonTextColor(FALSE, nullptr),
              look.CKTVisualManagerVS2010::GetRibbonButtonTextColor(FALSE, nullptr));
    CKTRibbonButton button;
    button.m_rect = CRect(0, 0, 60, 30);
    // A hot button is used because in normal colour mode the 2012 look fills it with its own
    // highlight. A resting one would stay unpainted and show little about which look did the
    // drawing.
    button.m_bIsHighlighted = TRUE;
    COLORREF own = 0, base = 0;
    auto ownCanvas = Draw([&](CDC* dc) { own = look.FillRibbonButton(dc, &button); });
    auto baseCanvas = Draw([&](CDC* dc) { base = look.CKTVisualManagerVS2010::FillRibbonButton(dc, &button); });
    EXPECT_EQ(own, base);
    EXPECT_EQ(ColorAt(*ownCanvas, 20, 15), ColorAt(*baseCanvas, 20, 15));
}

}  // namespace kt_visual_manager_vs2012_ribbon_draw_test
