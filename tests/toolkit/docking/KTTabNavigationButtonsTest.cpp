// The navigation buttons of a tab window: which buttons each style makes,
// with which glyphs, colour variants and auto-repeat (at creation and after
// a refresh); a held scroll button repeating on the virtual clock; the first
// and last buttons of the flat styles; the buttons' accessible names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DockingFixture.h"
#include "TabWndFixture.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/docking/KTTabButton.h"

namespace dockingtest {
namespace {

using marlevo::testkit::HeadlessDesktop;

// One button as the tab window made it: glyph, second glyph, colour variant
// and auto-repeat period.
struct ButtonFacts {
    // The tables below fill these four by position, so {21, 23, 4, 50} reads as glyph 21, second
    // glyph 23, option 4 and a repeat period of 50 ms. Reordering the fields would silently change
    // what every row means.
    int glyph, second, option, repeat;
    bool operator==(const ButtonFacts& o) const
    {
        return glyph == o.glyph && second == o.second && option == o.option && repeat == o.repeat;
    }
};
// Found by gtest through the type's namespace, so a failed comparison prints buttons in the same
// braces and order as the table rows.
std::ostream& operator<<(std::ostream& out, const ButtonFacts& b)
{
    return out << "{" << b.glyph << ", " << b.second << ", " << b.option << ", " << b.repeat << "}";
}

// Reads the buttons in the order the tab window keeps them. Comparing the whole list therefore
// also checks how many buttons there are and in which order; a style without buttons gives an
// empty list.
std::vector<ButtonFacts> Facts(CKTTabWnd* tabs)
{
    std::vector<ButtonFacts> facts;
    for (CKTTabButton* button : tabs->Buttons()) {
        facts.push_back({button->GetGlyph(), button->GetSecondGlyph(), button->GetGlyphOption(),
                         button->GetAutoRepeatDelay()});
    }
    return facts;
}

// Twelve of these long labels make a row wider than the window, which the scrolling tests depend
// on and assert before they scroll.
std::vector<std::string> ChannelLabels(int count)
{
    std::vector<std::string> labels;
    for (int i = 0; i < count; ++i) labels.push_back("Channel number " + std::to_string(i));
    return labels;
}

using TabNavigationButtonsTest = TabWndTest;

TEST_F(TabNavigationButtonsTest, EachStyleMakesItsButtonsWithTheirGlyphsOptionsAndRepeat)
{
    // first, scroll left, scroll right, last, close (only those a style makes)
    const ButtonFacts close4{5, -1, 4, 0}, close0{5, -1, 0, 0};
    // Creation and refresh have separate expectations because a refresh may change the buttons.
    // The flat styles' scroll left goes from {17, -1, 0, 50} to {21, 23, 4, 50}, the overlapped
    // scroll style drops from option 4 to 0, and the 3D scroll style stays as it was.
    struct Case {
        int style;
        std::vector<ButtonFacts> atCreation, afterRefresh;
    } cases[] = {
        {CKTTabWnd::TabStyle3D, {}, {}},
        {CKTTabWnd::TabStyleFlat,
         {{18, -1, 0, 0}, {17, -1, 0, 50}, {14, -1, 0, 50}, {19, -1, 0, 0}, close0},
         {{18, -1, 0, 0}, {21, 23, 4, 50}, {20, 22, 4, 50}, {19, -1, 0, 0}, close4}},
        {CKTTabWnd::TabStyleFlatSharedScroll,
         {{18, -1, 0, 0}, {17, -1, 0, 50}, {14, -1, 0, 50}, {19, -1, 0, 0}, close0},
         {{18, -1, 0, 0}, {21, 23, 4, 50}, {20, 22, 4, 50}, {19, -1, 0, 0}, close4}},
        {CKTTabWnd::TabStyle3DScroll,
         {{21, 23, 4, 50}, {20, 22, 4, 50}, close4},
         {{21, 23, 4, 50}, {20, 22, 4, 50}, close4}},
        {CKTTabWnd::TabStyleSlanted,
         {{21, 23, 0, 0}, {20, 22, 0, 0}, close0},
         {{21, 23, 0, 0}, {20, 22, 0, 0}, close0}},
        {CKTTabWnd::TabStyleSlantedCompact,
         {{21, 23, 0, 0}, {20, 22, 0, 0}, close0},
         {{21, 23, 0, 0}, {20, 22, 0, 0}, close0}},
        {CKTTabWnd::TabStyleOverlapped, {}, {}},
        {CKTTabWnd::TabStyleOverlappedScroll,
         {{21, 23, 4, 50}, {20, 22, 4, 50}, close4},
         {{21, 23, 0, 50}, {20, 22, 0, 50}, close0}},
        {CKTTabWnd::TabStyleStrip,
         {{21, 23, 4, 50}, {20, 22, 4, 50}, close4},
         {{21, 23, 4, 50}, {20, 22, 4, 50}, close4}},
        {CKTTabWnd::TabStyleButtons, {}, {}},
        {CKTTabWnd::TabStyleDivider,
         {{21, 23, 4, 50}, {20, 22, 4, 50}, close4},
         {{21, 23, 4, 50}, {20, 22, 4, 50}, close4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        CKTTabWnd* tabs = MakeTabs(c.style);
        EXPECT_EQ(Facts(tabs), c.atCreation);
        // Run on the window just checked, so the second list shows what the refresh did to
        // existing buttons.
        tabs->UpdateButtonGlyphs();
        EXPECT_EQ(Facts(tabs), c.afterRefresh);
        for (CKTTabButton* button : tabs->Buttons()) {
            // Comparing the low word accepts -1 whether it comes back as 0xFFFF or sign-extended
            // to 32 bits.
            EXPECT_EQ(LOWORD(button->GetDlgCtrlID()), 0xFFFF) << "control id -1";
            // Tests the button's own style bit; IsWindowVisible would also depend on its parents
            // being shown.
            EXPECT_TRUE(button->GetStyle() & WS_VISIBLE);
        }
    }
}

TEST_F(TabNavigationButtonsTest, ARightToLeftLayoutSwapsTheFirstAndLastGlyphsToo)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlat);
    // No call to UpdateButtonGlyphs follows, so the style change itself has to refresh the glyphs.
    // Against the refreshed left-to-right list, 18 trades places with 19 and {21, 23} with {20,
    // 22}, while the close button keeps glyph 5.
    tabs->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    const std::vector<ButtonFacts> expected = {
        {19, -1, 0, 0}, {20, 22, 4, 50}, {21, 23, 4, 50}, {18, -1, 0, 0}, {5, -1, 4, 0}};
    EXPECT_EQ(Facts(tabs), expected);
}

TEST_F(TabNavigationButtonsTest, AHeldScrollButtonScrollsOncePerRepeatPeriodAndStopsOnRelease)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
    AddPages(tabs, 12, ChannelLabels(12));
    // The hold below scrolls 100 pixels. With less room the offset could stop at its maximum and
    // hide a wrong number of repeats.
    ASSERT_GT(tabs->GetMaxScrollOffset(), 200);
    // This style makes scroll left, scroll right and close, so index 1 is scroll right; in the
    // flat styles, which start with a first button, it is index 2.
    CKTTabButton* right = tabs->Buttons()[1];
    CRect rect;
    right->GetWindowRect(&rect);
    // Timer ticks at 50, 100, 150 and 200 ms, then the release's own click.
    marlevo::testkit::HoldButton(rect.CenterPoint(), 220);
    // Four ticks fit into 220 ms at a 50 ms period, and the release adds one step: 5 steps of 20
    // pixels make 100.
    EXPECT_EQ(tabs->GetScrollOffset(), 5 * 20);
    EXPECT_FALSE(right->IsPressed());
    // Half a second would hold ten more periods, so a timer left running would show in the offset.
    HeadlessDesktop::AdvanceTime(500);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(tabs->GetScrollOffset(), 5 * 20) << "nothing repeats after the release";

    CKTTabButton* left = tabs->Buttons()[0];
    left->GetWindowRect(&rect);
    HeadlessDesktop::AdvanceTime(1000);
    marlevo::testkit::HoldButton(rect.CenterPoint(), 120);
    // Ticks at 50 and 100 ms plus the release take three steps back: 100 - 3 * 20 = 40.
    EXPECT_EQ(tabs->GetScrollOffset(), 2 * 20) << "two ticks and the release back";
}

TEST_F(TabNavigationButtonsTest, HeldScrollButtonsOfTheSlantedStylesDoNotRepeat)
{
    for (int style : {CKTTabWnd::TabStyleSlanted, CKTTabWnd::TabStyleSlantedCompact}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        CKTTabWnd* tabs = MakeTabs(style);
        AddPages(tabs, 12, ChannelLabels(12));
        ASSERT_TRUE(tabs->SetTabStyle(style, FALSE)) << "a refresh keeps them from repeating";
        CKTTabButton* right = tabs->Buttons()[1];
        // A disabled button would ignore the press, and the hold would then say nothing about
        // repeating.
        ASSERT_TRUE(right->IsWindowEnabled());
        CRect rect;
        right->GetWindowRect(&rect);
        HeadlessDesktop::AdvanceTime(1000);
        // At the other styles' 50 ms period this hold would give several steps; here the first
        // shown tab may move from 0 to 1 and no further.
        marlevo::testkit::HoldButton(rect.CenterPoint(), 300);
        EXPECT_EQ(tabs->GetFirstShownTab(), 1) << "one tab on, by the release only";
        tabs->DestroyWindow();
    }
}

TEST_F(TabNavigationButtonsTest, TheFirstAndLastButtonsReachTheEndsOfTheRow)
{
    for (int style : {CKTTabWnd::TabStyleFlat, CKTTabWnd::TabStyleFlatSharedScroll}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        CKTTabWnd* tabs = MakeTabs(style);
        AddPages(tabs, 12, ChannelLabels(12));
        // Guards the indexes 0 and 3 used below: first, scroll left, scroll right, last, close.
        ASSERT_EQ(tabs->Buttons().size(), 5u);
        // If everything fitted, both ends would be offset 0 and the clicks would prove nothing.
        ASSERT_GT(tabs->GetMaxScrollOffset(), 0);
        CRect first, last;
        tabs->Buttons()[0]->GetWindowRect(&first);
        tabs->Buttons()[3]->GetWindowRect(&last);
        // A button without room has an empty rectangle, whose centre would send the click
        // somewhere else.
        ASSERT_FALSE(first.IsRectEmpty());
        ASSERT_FALSE(last.IsRectEmpty());
        EXPECT_LT(first.right, last.left) << "first, scroll left, scroll right, last";

        HeadlessDesktop::AdvanceTime(1000);
        marlevo::testkit::ClickAt(last.CenterPoint());
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(tabs->GetScrollOffset(), tabs->GetMaxScrollOffset());
        HeadlessDesktop::AdvanceTime(1000);
        marlevo::testkit::ClickAt(first.CenterPoint());
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(tabs->GetScrollOffset(), 0);
        tabs->DestroyWindow();
    }
}

TEST_F(TabNavigationButtonsTest, ButtonsAreNamedByTheirTooltipsOutsideTheFlatStyles)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
    std::vector<std::string> names;
    for (CKTTabButton* button : tabs->Buttons()) names.push_back(button->GetAccName().GetString());
    // Comparing the whole list fixes the order and the number of names as well.
    EXPECT_EQ(names, (std::vector<std::string>{"Scroll Left", "Scroll Right", "Close"}));
    CKTTabWnd* flat = MakeTabs(CKTTabWnd::TabStyleFlat);
    for (CKTTabButton* button : flat->Buttons()) EXPECT_EQ(button->GetAccName(), "") << "no tooltips";
}

// The flat style's buttons (first, scroll left, scroll right and last; the
// close button, not asked for, takes no room) at creation, then after a
// refresh and one step to the right, so that both scroll buttons are
// enabled. Compared exactly.
TEST_F(TabNavigationButtonsTest, FlatStyleButtonsMatchTheirGolden)
{
    // Two rows of 40 pixels with a gap of 4 give a canvas 84 high; the second row starts at y =
    // 44.
    constexpr int kWidth = 300, kHeight = 40, kGap = 4;
    marlevo::testkit::PixelCanvas canvas(kWidth, 2 * kHeight + kGap, 0x123456);
    for (int row = 0; row < 2; ++row) {
        // A fresh window for each row keeps the first picture at the creation glyphs; the refresh
        // is applied to the second window alone.
        CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlat, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(kWidth, kHeight));
        AddPages(tabs, 8, ChannelLabels(8));
        if (row == 1) {
            tabs->UpdateButtonGlyphs();
            CRect right;
            // Index 2 is scroll right in this style. The click moves the row off its left end,
            // which is what enables scroll left.
            tabs->Buttons()[2]->GetWindowRect(&right);
            marlevo::testkit::ClickAt(right.CenterPoint());
            marlevo::testkit::PumpUntilIdle();
        }
        const int y = row * (kHeight + kGap);
        ::SetViewportOrgEx(canvas.dc(), 0, y, nullptr);
        // PRF_CLIENT without PRF_CHILDREN asks for the tab window's own client area, so the
        // buttons are printed one by one afterwards. Each paints from its own (0, 0), hence the
        // viewport origin moved to its place in the row.
        tabs->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        for (CKTTabButton* button : tabs->Buttons()) {
            const CRect rect = RectInParent(*button);
            if (rect.IsRectEmpty()) continue;
            ::SetViewportOrgEx(canvas.dc(), rect.left, y + rect.top, nullptr);
            button->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        }
        tabs->DestroyWindow();
    }
    ::SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
    const std::string name = "tab_window_flat_buttons";
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/docking/golden/" + name + ".png";
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, 0, name));
}

}  // namespace
}  // namespace dockingtest
