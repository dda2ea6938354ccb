/*
 * Runs CKTWinXPThemeManager against ScriptedUxTheme, which records theme draws as class, part,
 * state and rectangle, so that the mapping from a control's condition to a theme part can be
 * checked without a real theme. A typical test creates the script, then the manager, then a canvas
 * with a DcOf over it, makes one draw call and compares the record or the pixels. The script comes
 * before the manager, so it is in place when the manager is constructed and is destroyed after it.
 * The platform flags, the system colours and the list of painting windows live in globalData and
 * are shared by the tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/base/SystemProfile.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/themes/KTWinXPThemeManager.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using marlevo::testkit::RecordingCanvas;
using themetest::DcOf;

namespace {

class KTWinXPThemeManagerTest : public themetest::DistinctColorsTest {};

}  // namespace

// No ScriptedUxTheme is created here, so the manager finds no theme in either case. The draw calls
// have to answer FALSE and leave the canvas alone, which tells the caller to paint the control
// itself. FillThemedRebarBackground is the exception: it paints a substitute and answers TRUE.
TEST_F(KTWinXPThemeManagerTest, WithoutTheThemeLibraryNothingIsThemed)
{
    const struct {
        bool withholdLibrary;
        const char* why;
    } cases[] = {
        {true, "the library cannot be loaded"},
        {false, "the platform's library opens no theme"},
    };
    for (const auto& c : cases) {
        themetest::UseDistinctColors();
        // The null export name withholds the library as a whole, where the per-DPI test further
        // down names a single function. It is done before the manager is constructed, so that the
        // constructor already meets the missing library.
        if (c.withholdLibrary) WithholdExport("UxTheme", nullptr);
        CKTWinXPThemeManager manager;
        // The canvas starts opaque black, so a stray draw in another colour shows up in the check
        // against PixelOf(0).
        PixelCanvas canvas(40, 40, 0xFF000000u);
        DcOf dc(canvas.dc());
        EXPECT_FALSE(manager.DrawThemedPushButton(dc.get(), CRect(0, 0, 20, 20), nullptr)) << c.why;
        EXPECT_FALSE(manager.DrawThemedProgressText(dc.get(), nullptr, CRect(0, 0, 20, 20), 5, 10, TRUE)) << c.why;
        EXPECT_FALSE(manager.DrawThemedComboDropButton(dc.get(), CRect(0, 0, 20, 20), FALSE, TRUE, FALSE)) << c.why;
        EXPECT_FALSE(manager.DrawThemedCheckBox(dc.get(), CRect(0, 0, 20, 20), FALSE, 1, TRUE, FALSE)) << c.why;
        EXPECT_FALSE(manager.DrawThemedRadioButton(dc.get(), CRect(0, 0, 20, 20), FALSE, 1, TRUE, FALSE)) << c.why;
        EXPECT_FALSE(manager.DrawThemedProgressBar(dc.get(), CRect(0, 0, 20, 20), CRect(0, 0, 9, 20), FALSE, FALSE, 5,
                                                   0, 10))
            << c.why;
        EXPECT_FALSE(manager.DrawThemedComboBorder(dc.get(), CRect(0, 0, 20, 20), FALSE, TRUE, FALSE)) << c.why;
        // -1 means that no theme could be named at all. It is a different answer from 0, which an
        // open theme that is not one of the standard ones gets.
        EXPECT_EQ(manager.GetStandardWindowsTheme(), -1) << c.why;
        // This has to stay ahead of the rebar fill, which paints on the same canvas.
        EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 40, 40), PixelOf(0))) << c.why << ": nothing painted";

        CWnd bar;
        ASSERT_TRUE(bar.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 30, 30), nullptr, 0));
        EXPECT_TRUE(manager.FillThemedRebarBackground(dc.get(), &bar, CRect(2, 2, 12, 12))) << c.why;
        EXPECT_TRUE(canvas.rectIs(CRect(2, 2, 12, 12), PixelOf(globalData.clrBarFace))) << c.why << ": the bar face instead";
        // The rectangle is 10 by 10, so exactly 100 pixels in the bar face colour show that the
        // fill did not run over its edges.
        EXPECT_EQ(canvas.count(PixelOf(globalData.clrBarFace)), 100) << c.why;
        bar.DestroyWindow();
    }
}

// The twelve states of part 3 come in three groups of four: unchecked from 1, checked from 5,
// indeterminate from 9. The check value is clamped to 0..2 and picks the group; within it come
// normal, hot, pressed and disabled. So checked and pressed is 4 * 1 + 3 = 7, and a disabled
// indeterminate box is 4 * 2 + 4 = 12, whatever the hot and pressed flags say.
TEST_F(KTWinXPThemeManagerTest, CheckBoxStatesAreClampedThenChosenByState)
{
    ScriptedUxTheme theme;
    CKTWinXPThemeManager manager;
    const struct {
        int check;
        BOOL hot, enabled, pressed;
        int state;
        const char* why;
    } cases[] = {
        {0, FALSE, TRUE, FALSE, 1, "unchecked"},         {1, FALSE, TRUE, FALSE, 5, "checked"},
        {2, FALSE, TRUE, FALSE, 9, "indeterminate"},     {7, FALSE, TRUE, FALSE, 9, "7 clamps to indeterminate"},
        {-3, FALSE, TRUE, FALSE, 1, "-3 clamps to unchecked"},
        {0, TRUE, TRUE, FALSE, 2, "hot"},                {1, TRUE, TRUE, TRUE, 7, "pressed beats hot"},
        {2, TRUE, FALSE, TRUE, 12, "disabled beats pressed"},
        {1, FALSE, FALSE, FALSE, 8, "checked, disabled"}, {2, TRUE, TRUE, FALSE, 10, "indeterminate, hot"},
    };
    PixelCanvas canvas(20, 20);
    DcOf dc(canvas.dc());
    for (const auto& c : cases) {
        // The script goes on collecting over its lifetime, so the record is emptied before each
        // case; otherwise the count of one draw would hold for the first case alone.
        theme.draws.clear();
        // The call takes hot before the check value, while the table lists the check value first.
        ASSERT_TRUE(manager.DrawThemedCheckBox(dc.get(), CRect(1, 2, 14, 15), c.hot, c.check, c.enabled, c.pressed));
        ASSERT_EQ(theme.draws.size(), 1u) << c.why;
        EXPECT_EQ(theme.draws[0], (ThemeDrawCall{"BUTTON", 3, c.state, RECT{1, 2, 14, 15}, 0})) << c.why;
        // FillFor gives the colour the script paints for a part and state. Pixel (5, 5) lies
        // inside the rectangle, so the draw is shown to reach the DC and not just the record.
        EXPECT_EQ(canvas.rgb(5, 5), PixelOf(ScriptedUxTheme::FillFor("BUTTON", 3, c.state))) << c.why;
    }
}

// With m_bOwnCheckMark set, the theme is asked for the empty box and the manager paints the mark
// over it. The box still follows the mouse: a hot checked box is drawn in state 2, hot and
// unchecked, and not in state 6.
TEST_F(KTWinXPThemeManagerTest, OwnCheckMarkDrawsAnUncheckedBoxAndAMark)
{
    ScriptedUxTheme theme;
    CKTWinXPThemeManager manager;
    manager.m_bOwnCheckMark = TRUE;
    PixelCanvas canvas(40, 40);
    DcOf dc(canvas.dc());
    ASSERT_TRUE(manager.DrawThemedCheckBox(dc.get(), CRect(0, 0, 40, 40), TRUE, 1, TRUE, FALSE));
    ASSERT_EQ(theme.draws.size(), 1u);
    EXPECT_EQ(theme.draws[0].state, 2) << "hot, unchecked";
    EXPECT_GT(canvas.count(PixelOf(globalData.clrWindowText)), 0) << "the mark in the window text colour";
    // The box covers the whole canvas in a single fill colour, so whatever differs from that
    // colour is the mark. In a 40-pixel box the centre is 20, and the limits 11 and 29 allow the
    // mark nine pixels to either side.
    const RECT bounds = canvas.boundsExcept(PixelOf(ScriptedUxTheme::FillFor("BUTTON", 3, 2)));
    EXPECT_GE(bounds.left, 11);
    EXPECT_LE(bounds.right, 29);
}

// Radio buttons are part 2, with unchecked states from 1 and checked states from 5. The drop
// button of a combo box is part 1 of its own class and has one group of four. In both, disabled
// goes before pressed and pressed before hot; a radio button that is pressed but not hot still
// counts as pressed and gets state 3.
TEST_F(KTWinXPThemeManagerTest, RadioComboAndPushButtonStates)
{
    ScriptedUxTheme theme;
    CKTWinXPThemeManager manager;
    PixelCanvas canvas(20, 20);
    DcOf dc(canvas.dc());
    const CRect rect(0, 0, 10, 10);
    const struct {
        BOOL checked, hot, enabled, pressed;
        int state;
    } radios[] = {
        {TRUE, FALSE, TRUE, FALSE, 5}, {TRUE, TRUE, TRUE, FALSE, 6},  {TRUE, TRUE, TRUE, TRUE, 7},
        {TRUE, TRUE, FALSE, TRUE, 8},  {FALSE, FALSE, TRUE, FALSE, 1}, {FALSE, TRUE, TRUE, FALSE, 2},
        {FALSE, FALSE, TRUE, TRUE, 3}, {FALSE, FALSE, FALSE, FALSE, 4},
    };
    for (const auto& r : radios) {
        theme.draws.clear();
        ASSERT_TRUE(manager.DrawThemedRadioButton(dc.get(), rect, r.hot, r.checked, r.enabled, r.pressed));
        EXPECT_EQ(theme.draws.at(0), (ThemeDrawCall{"BUTTON", 2, r.state, rect, 0})) << r.state;
    }
    const struct {
        BOOL disabled, pressed, hot;
        int state;
    } combos[] = {{TRUE, TRUE, TRUE, 4}, {FALSE, TRUE, TRUE, 3}, {FALSE, FALSE, TRUE, 2}, {FALSE, FALSE, FALSE, 1}};
    for (const auto& c : combos) {
        theme.draws.clear();
        ASSERT_TRUE(manager.DrawThemedComboDropButton(dc.get(), rect, c.disabled, c.pressed, c.hot));
        EXPECT_EQ(theme.draws.at(0), (ThemeDrawCall{"COMBOBOX", 1, c.state, rect, 0})) << c.state;
    }

    // Unlike the calls above, the push button takes no flags. The manager reads the default type
    // and the enabled state from the window, so a real one is needed.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CWnd button;
    ASSERT_TRUE(button.CreateEx(0, "Button", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, 1));
    const struct {
        DWORD style;
        bool enabled;
        bool pushed;
        int state;
        const char* why;
    } pushes[] = {
        {BS_PUSHBUTTON, true, false, 1, "normal"},
        {BS_DEFPUSHBUTTON, true, false, 5, "the default button"},
        {BS_PUSHBUTTON, false, false, 4, "disabled"},
    };
    for (const auto& p : pushes) {
        theme.draws.clear();
        // The button type sits in the low four bits of the style. They are cleared before the new
        // type goes in, since types are numbers and not flags that could be combined.
        button.ModifyStyle(0x0F, p.style);
        button.EnableWindow(p.enabled);
        ASSERT_TRUE(manager.DrawThemedPushButton(dc.get(), rect, &button));
        ASSERT_FALSE(theme.draws.empty()) << p.why;
        // The last recorded draw is the one compared, so a draw made before the button face does
        // not fail the test.
        EXPECT_EQ(theme.draws.back(), (ThemeDrawCall{"BUTTON", 1, p.state, rect, 0})) << p.why;
    }
    theme.draws.clear();
    ASSERT_TRUE(manager.DrawThemedPushButton(dc.get(), rect, nullptr));
    EXPECT_EQ(theme.draws.back().state, 1) << "no window: normal";
    // Destroying the parent destroys its child windows too, so the button needs no call of its
    // own.
    parent.DestroyWindow();
}

// A toolkit button keeps the default push-button type out of its window style
// (it draws itself), so only the button can say that it is the default one.
TEST_F(KTWinXPThemeManagerTest, TheToolkitsDefaultButtonIsDrawnDefaulted)
{
    ScriptedUxTheme theme;
    CKTWinXPThemeManager manager;
    PixelCanvas canvas(20, 20);
    DcOf dc(canvas.dc());
    const CRect rect(0, 0, 10, 10);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    // The button type is given at creation, so each case makes a new button instead of changing
    // the style of one as the plain window test does.
    const struct {
        DWORD type;
        int state;
        const char* why;
    } cases[] = {
        {BS_DEFPUSHBUTTON, 5, "created as the default button"},
        {BS_PUSHBUTTON, 1, "an ordinary push button"},
    };
    for (const auto& c : cases) {
        CKTButton button;
        ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE | c.type, CRect(0, 0, 50, 20), &parent, 1));
        // This is the precondition that gives the test its meaning. If the window style still
        // carried the default type, state 5 could come from the style alone and would say nothing
        // about asking the button.
        ASSERT_NE(::GetWindowLong(button.GetSafeHwnd(), GWL_STYLE) & 0x0F, LONG(BS_DEFPUSHBUTTON)) << c.why;
        // Cleared after the creation, so that a draw caused by creating the button is not taken
        // for the one under test.
        theme.draws.clear();
        ASSERT_TRUE(manager.DrawThemedPushButton(dc.get(), rect, &button));
        ASSERT_FALSE(theme.draws.empty()) << c.why;
        EXPECT_EQ(theme.draws.back(), (ThemeDrawCall{"BUTTON", 1, c.state, rect, 0})) << c.why;
        button.DestroyWindow();
    }
    parent.DestroyWindow();
}

// The caller supplies the filled rectangle, and the manager trims it so that the track's edge
// stays visible. Newer parts move one edge: (0, 0, 25, 10) starts at 1, and the vertical (0, 5,
// 50, 10) ends at 9. Older parts also lose a pixel on both sides across the bar, which gives (1,
// 1, 25, 9) and (1, 5, 49, 9). A marquee rectangle is used as it is, even at the minimum. No fill
// is drawn when the rectangle is empty, the range is zero, or a normal bar stands at its minimum.
TEST_F(KTWinXPThemeManagerTest, ProgressPartsAndWhereTheFillStarts)
{
    ScriptedUxTheme theme;
    CKTWinXPThemeManager manager;
    PixelCanvas canvas(60, 60);
    DcOf dc(canvas.dc());
    const CRect bar(0, 0, 50, 10);
    const struct {
        bool vista;
        BOOL vertical, marquee;
        int position, minimum, maximum;
        CRect filled;
        std::vector<ThemeDrawCall> expected;
        const char* why;
    } cases[] = {
        {true, FALSE, FALSE, 5, 0, 10, CRect(0, 0, 25, 10),
         {{"PROGRESS", 11, 1, bar, 0}, {"PROGRESS", 5, 1, RECT{1, 0, 25, 10}, 0}}, "horizontal fill starts one in"},
        {true, TRUE, FALSE, 5, 0, 10, CRect(0, 5, 50, 10),
         {{"PROGRESS", 12, 1, bar, 0}, {"PROGRESS", 6, 1, RECT{0, 5, 50, 9}, 0}}, "vertical fill ends one up"},
        {true, FALSE, FALSE, 0, 0, 10, CRect(0, 0, 5, 10), {{"PROGRESS", 11, 1, bar, 0}}, "at the minimum: no fill"},
        {true, FALSE, TRUE, 3, 4, 4, CRect(0, 0, 5, 10), {{"PROGRESS", 11, 1, bar, 0}}, "marquee without range"},
        {true, FALSE, TRUE, 0, 0, 10, CRect(3, 0, 9, 10),
         {{"PROGRESS", 11, 1, bar, 0}, {"PROGRESS", 5, 1, RECT{3, 0, 9, 10}, 0}}, "marquee keeps its rectangle"},
        {true, FALSE, FALSE, 5, 0, 10, CRect(), {{"PROGRESS", 11, 1, bar, 0}}, "empty fill"},
        {false, FALSE, FALSE, 5, 0, 10, CRect(0, 0, 25, 10),
         {{"PROGRESS", 1, 0, bar, 0}, {"PROGRESS", 3, 0, RECT{1, 1, 25, 9}, 0}}, "older parts, shrunk across"},
        {false, TRUE, FALSE, 5, 0, 10, CRect(0, 5, 50, 10),
         {{"PROGRESS", 1, 0, bar, 0}, {"PROGRESS", 4, 0, RECT{1, 5, 49, 9}, 0}}, "older vertical"},
    };
    for (const auto& c : cases) {
        // The manager was constructed before the loop, so the results differ by case only because
        // it reads this flag at the time of drawing.
        globalData.bIsWindowsVista = c.vista;
        theme.draws.clear();
        ASSERT_TRUE(manager.DrawThemedProgressBar(dc.get(), bar, c.filled, c.vertical, c.marquee, c.position,
                                                  c.minimum, c.maximum));
        EXPECT_EQ(theme.draws, c.expected) << c.why;
        // The first draw is the track and the second the fill. The expected lists do not mention
        // clipping, so it is checked separately.
        if (theme.draws.size() == 2) {
            EXPECT_TRUE(theme.draws[1].clipped) << c.why << ": clipped to the bar";
        }
    }
}

// The percentage is position * 100 / range, and the fill's right edge is the same share of a bar
// 100 pixels wide. For 30000000 of 40000000 the product is 3000000000, beyond the 2147483647 that
// a 32-bit int can hold, so the calculation needs a wider type to reach 75. A range of 0 must not
// be divided by: just the track is drawn, without text.
TEST_F(KTWinXPThemeManagerTest, ProgressTextShowsAPercentageOnlyWithARange)
{
    ScriptedUxTheme theme;
    CKTWinXPThemeManager manager;
    const struct {
        int position, range;
        const char* text;
        int fillRight;
        const char* why;
    } cases[] = {
        {5, 10, "50%", 50, "half"},
        {30000000, 40000000, "75%", 75, "large values do not overflow"},
        {3, 0, nullptr, 0, "no range: no percentage and no fill"},
    };
    for (const auto& c : cases) {
        theme.draws.clear();
        // A new canvas for each case keeps the texts of the previous case out of the record.
        RecordingCanvas canvas(120, 20);
        DcOf dc(canvas.dc());
        ASSERT_TRUE(manager.DrawThemedProgressText(dc.get(), nullptr, CRect(0, 0, 100, 20), c.position, c.range, TRUE));
        const std::vector<std::string> texts = themetest::RecordedTexts(canvas);
        if (c.text == nullptr) {
            EXPECT_TRUE(texts.empty()) << c.why;
            EXPECT_EQ(theme.draws.size(), 1u) << c.why;
        } else {
            ASSERT_FALSE(texts.empty()) << c.why;
            // The first recorded text is compared and any further ones are accepted, so drawing
            // the same text in several passes would not fail here.
            EXPECT_EQ(texts.front(), c.text) << c.why;
            ASSERT_EQ(theme.draws.size(), 2u) << c.why;
            EXPECT_EQ(theme.draws[1].rect.right, c.fillRight) << c.why;
        }
    }
}

// The answer is 1 for blue, 2 for olive, 3 for silver, 0 for a theme that is not a standard one
// and -1 when the theme cannot be named. The file has to be Luna or Aero, and the colour scheme is
// compared without regard to letter case. For Metallic the whole path counts, so a folder called
// Royale is enough to turn a Luna file into 0.
TEST_F(KTWinXPThemeManagerTest, StandardThemeFromFileAndColourName)
{
    const struct {
        const char16_t* file;
        const char16_t* color;
        bool primaryIsOne;
        int expected;
        const char* why;
    } cases[] = {
        {u"C:\\Themes\\Aero\\Aero.msstyles", u"NormalColor", false, 1, "Aero, blue"},
        {u"C:\\Themes\\Luna\\luna.msstyles", u"nOrMaLcOlOr", false, 1, "any letter case"},
        {u"C:\\Themes\\Luna\\Luna.msstyles", u"HomeStead", false, 2, "olive"},
        {u"C:\\Themes\\Luna\\Luna.msstyles", u"Metallic", false, 3, "silver"},
        {u"C:\\Themes\\Royale\\Royale.msstyles", u"NormalColor", false, 0, "neither Luna nor Aero"},
        {u"C:\\Royale\\Luna.msstyles", u"Metallic", false, 0, "a path with royale is not silver"},
        {u"C:\\Themes\\Luna\\Luna.msstyles", u"Other", false, 0, "unknown scheme"},
        {u"C:\\Themes\\Aero\\Aero.msstyles", u"NormalColor", true, 0, "not the primary standard theme"},
    };
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        theme.themeFile = c.file;
        theme.colorName = c.color;
        // The script hands out this number through its colour table. With 1, the same Aero file
        // and scheme that give 1 in the first case have to give 0.
        theme.colors[{"WINDOW", 1, 0, 3823}] = c.primaryIsOne ? 1 : 0;
        CKTWinXPThemeManager manager;
        EXPECT_EQ(manager.GetStandardWindowsTheme(), c.expected) << c.why;
    }
    ScriptedUxTheme theme;
    theme.nameFails = true;
    CKTWinXPThemeManager manager;
    EXPECT_EQ(manager.GetStandardWindowsTheme(), -1) << "no theme name";
}

TEST_F(KTWinXPThemeManagerTest, PerDpiSetsAreMadeOnceAndFallBackWhenTheyOpenNothing)
{
    {
        ScriptedUxTheme theme;
        CKTWinXPThemeManager manager;
        EXPECT_EQ(manager.nDpi, 96);
        // A DPI of 0 is taken as the manager's own, so it gets the manager itself and no new set.
        EXPECT_EQ(manager.GetThemeSetForDpi(0), &manager);
        EXPECT_EQ(manager.GetThemeSetForDpi(96), &manager);
        CKTWinThemes* at144 = manager.GetThemeSetForDpi(144);
        ASSERT_NE(at144, &manager);
        EXPECT_EQ(at144->nDpi, 144);
        EXPECT_EQ(manager.GetThemeSetForDpi(144), at144) << "asked again: the same set";
        // The script remembers the DPI a handle was opened for, which shows that the set holds
        // handles for 144 and not copies of the 96 ones.
        EXPECT_EQ(theme.Lookup(at144->hThemeButton)->second, 144);

        PixelCanvas canvas(20, 20);
        DcOf dc(canvas.dc());
        // ReopenThemes is called with an entry in the painting list, a null one here, and still
        // has to close the handles. The entry is removed again below because the list is shared.
        globalData.listPaintingWindows.push_back(nullptr);
        const int closedBefore = theme.closed;
        // at144 must not be used after this call: the map that held the set is emptied.
        manager.ReopenThemes();
        // Two sets were open, the manager's own and the one for 144, and each holds one handle per
        // class. The difference is taken because the script's counter runs on from its creation.
        EXPECT_EQ(theme.closed - closedBefore, 2 * CKTWinThemes::kClassCount) << "both sets closed";
        EXPECT_TRUE(manager.m_mapThemesByDpi.empty());
        globalData.listPaintingWindows.clear();
        EXPECT_NE(manager.GetThemeSetForDpi(144), nullptr);
        EXPECT_EQ(manager.m_mapThemesByDpi.size(), 1u) << "made anew";
    }
    {
        ScriptedUxTheme theme;
        WithholdExport("UxTheme", "OpenThemeDataForDpi");
        CKTWinXPThemeManager manager;
        EXPECT_EQ(manager.GetThemeSetForDpi(144), &manager) << "without the per-DPI call: the own handles";
        // Gives the export back, so that the next block can open a set per DPI again.
        ResetSystemProfile();
    }
    {
        ScriptedUxTheme theme;
        // The script now opens per-DPI themes for 192 alone. A set for 144 would hold no handles,
        // so the manager answers with its own, while 192 still gets a separate set.
        theme.openDpis = {192};
        CKTWinXPThemeManager manager;
        EXPECT_EQ(manager.GetThemeSetForDpi(144), &manager) << "a per-DPI open that fails";
        EXPECT_NE(manager.GetThemeSetForDpi(192), &manager);
    }
}

TEST_F(KTWinXPThemeManagerTest, ComboBorderAndRebarBackground)
{
    ScriptedUxTheme theme;
    CKTWinXPThemeManager manager;
    PixelCanvas canvas(20, 20, 0xFF000000u);
    DcOf dc(canvas.dc());
    // TRUE says that the border has been dealt with, even though nothing is drawn at rest; the
    // caller should not paint one itself.
    EXPECT_TRUE(manager.DrawThemedComboBorder(dc.get(), CRect(0, 0, 10, 10), FALSE, FALSE, FALSE));
    EXPECT_EQ(canvas.count(PixelOf(globalData.clrHilite)), 0) << "neither hot nor pressed: nothing drawn";
    EXPECT_TRUE(manager.DrawThemedComboBorder(dc.get(), CRect(0, 0, 10, 10), FALSE, TRUE, FALSE));
    // One pixel in, the 10 by 10 rectangle becomes 8 by 8, and a one-pixel frame around that has 4
    // * 8 - 4 = 28 pixels.
    EXPECT_EQ(canvas.count(PixelOf(globalData.clrHilite)), 28) << "a one-pixel frame one pixel in";
    EXPECT_EQ(canvas.rgb(0, 0), PixelOf(0u));
    EXPECT_EQ(canvas.rgb(1, 1), PixelOf(globalData.clrHilite));

    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Static", "", WS_POPUP, CRect(100, 100, 300, 250), nullptr, 0));
    CWnd bar;
    ASSERT_TRUE(bar.CreateEx(0, "Static", "", WS_CHILD, CRect(10, 20, 110, 40), &frame, 1));
    theme.draws.clear();
    ASSERT_TRUE(manager.FillThemedRebarBackground(dc.get(), &bar, CRect(0, 0, 100, 20)));
    ASSERT_EQ(theme.draws.size(), 1u);
    // The popup is 200 by 150 and has no border, and the bar stands at (10, 20) in it. Seen from
    // the bar, the parent begins at (-10, -20) and ends at (200 - 10, 150 - 20) = (190, 130).
    // Drawing the background over that area makes it run on unbroken from the parent into the bar.
    EXPECT_EQ(theme.draws[0], (ThemeDrawCall{"REBAR", 0, 0, RECT{-10, -20, 190, 130}, 0}))
        << "over the parent's whole window, in the bar's coordinates";
    frame.DestroyWindow();
}
