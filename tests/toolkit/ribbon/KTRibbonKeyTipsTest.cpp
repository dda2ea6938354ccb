// The ribbon's key tips in the application's frame on the virtual clock:
// Alt tapped and held, F10, the levels (the top level, a category's), the
// matching of typed characters, Escape back up, the key-tip windows (their
// placement on two monitors, no activation, the translucent disabled tip),
// and the application's own key scripts.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Layered.h"
#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RecordingLook.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonKeyTip.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

namespace rf = ribbon_fixture;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PressChord;
using marlevo::testkit::PressKey;
using rf::RibbonFrameHost;

// Reads the command ids that a frame has recorded, so a test can ask whether one command ran
// regardless of others.
bool Has(const std::vector<UINT>& list, UINT value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// The texts of the level's tips, in the level's order.
std::vector<std::string> TipTexts(const CKTRibbonBar& bar)
{
    // Copies each text into a std::string, so a result stays valid after the mode ends and the
    // bar's tips are gone. It includes tips whose windows are hidden or were not created;
    // ShownTipTexts leaves those out.
    std::vector<std::string> texts;
    for (const CKTRibbonKeyTip* tip : bar.GetKeyTips()) texts.push_back(static_cast<LPCSTR>(tip->GetKeyText()));
    return texts;
}

// The texts of the tips whose windows are shown.
std::vector<std::string> ShownTipTexts(const CKTRibbonBar& bar)
{
    std::vector<std::string> texts;
    // The handle is tested first because a tip can be in the level without having a window, and
    // IsWindowVisible needs one.
    for (CKTRibbonKeyTip* tip : bar.GetKeyTips())
        if (tip->GetSafeHwnd() != nullptr && tip->IsWindowVisible())
            texts.push_back(static_cast<LPCSTR>(tip->GetKeyText()));
    return texts;
}

// Keys go where the application's loop sends them: through the windows' pre-translation.
void Key(BYTE key)
{
    // One full press, then the pump. The messages are handled before the function returns, so a
    // test can check the level and the focus right after each key.
    PressKey(key);
    RibbonFrameHost::PumpTranslated();
}

// Each character is used as a virtual key code, not as text. Capital letters and digits equal
// their key codes, but a small letter does not: 'f' is 0x66, the code of a numeric keypad key.
// Scripts therefore need capitals.
void Keys(const std::string& keys)
{
    for (char key : keys) Key(BYTE(key));
}

// Sends just one half of a key press, so that time can pass or other keys can come while Alt is
// down. A script that calls it with true has to call it with false later, or Alt stays down for
// the keys that follow.
void HoldAlt(bool down)
{
    marlevo::user::InjectKey(VK_MENU, down);
    RibbonFrameHost::PumpTranslated();
}

// The frame has the focus before each script, as after the user clicked it.
struct KeyTipHost : RibbonFrameHost {
    explicit KeyTipHost(int dpi = 96) : RibbonFrameHost(dpi)
    {
        // The tests compare the focus with the frame to see whether the ribbon gave it back, so it
        // has to be there before the first key. The pump lets the messages of the focus change run
        // out before the script starts.
        frame->SetFocus();
        Pump();
    }
    HWND Focus() const { return ::GetFocus(); }
};

// Numbers up to 9 stay digits, and from 10 on the letters continue the count: 10 gives A, 11 gives
// B and 35, which is 25 letters after A, gives Z. One character after the prefix is thus enough up
// to 35.
TEST(KTRibbonKeyTips, KeyTipNamesCountOnInLetters)
{
    const struct {
        const char* prefix;
        int number;
        const char* text;
    } rows[] = {{"Y", 1, "Y1"}, {"Y", 9, "Y9"}, {"Y", 10, "YA"}, {"Z", 11, "ZB"}, {"Z", 35, "ZZ"}};
    for (const auto& row : rows)
        EXPECT_EQ(std::string(CKTRibbonBar::FormatKeyTip(row.prefix, row.number)), row.text) << row.number;
}

// Covers the tap as a toggle. The first press enters level 0 and moves the focus to the bar; the
// second leaves the mode, which shows as level -1, an empty tip list and the focus back on the
// frame.
TEST(KTRibbonKeyTips, AltTappedMovesTheFocusToTheRibbonAndTappedAgainBack)
{
    KeyTipHost host;
    CKTRibbonBar& bar = *host.bar;
    Key(VK_MENU);
    EXPECT_EQ(host.Focus(), bar.GetSafeHwnd());
    EXPECT_EQ(bar.GetKeyTipLevel(), 0);
    // The tab, then the tab row's buttons: the first tip of a level is the application button's, when it has keys.
    const std::vector<std::string> texts = TipTexts(bar);
    const std::vector<std::string> tail{"H", "s", "h", "a"};
    // Stops the test when there are fewer than four tips, since the next line steps back four
    // places from the end.
    ASSERT_GE(texts.size(), tail.size());
    // Just the end of the list is compared, because an application button with keys would add a
    // tip at the front.
    EXPECT_EQ(std::vector<std::string>(texts.end() - 4, texts.end()), tail);
    for (const std::string& text : tail)
        EXPECT_NE(std::find(ShownTipTexts(bar).begin(), ShownTipTexts(bar).end(), text), ShownTipTexts(bar).end())
            << text;
    Key(VK_MENU);
    EXPECT_EQ(host.Focus(), host.frame->GetSafeHwnd());
    EXPECT_EQ(bar.GetKeyTipLevel(), -1);
    EXPECT_TRUE(bar.GetKeyTips().empty());
}

TEST(KTRibbonKeyTips, AltHeldForTheDelayShowsTheTipsWithoutMovingTheFocus)
{
    // Also with the pointer over the ribbon, whose modes the frame cancels as Alt goes down.
    for (bool pointerOnRibbon : {false, true}) {
        KeyTipHost host;
        CKTRibbonBar& bar = *host.bar;
        CRect ribbon;
        bar.GetWindowRect(&ribbon);
        // The other position, (1200, 780), is for the pass with the pointer away from the ribbon.
        marlevo::user::InjectMouseMove(pointerOnRibbon ? ribbon.CenterPoint() : CPoint(1200, 780));
        RibbonFrameHost::PumpTranslated();
        HoldAlt(true);
        EXPECT_TRUE(bar.IsKeyTipTimerRunning()) << pointerOnRibbon;
        // The delay is 200 ms on the virtual clock. Stopping at 199 and then adding 1 checks both
        // sides of the limit, and the pump after each step lets a due timer message arrive.
        HeadlessDesktop::AdvanceTime(199);
        RibbonFrameHost::PumpTranslated();
        EXPECT_EQ(bar.GetKeyTipLevel(), -1) << "not before the delay";
        HeadlessDesktop::AdvanceTime(1);
        RibbonFrameHost::PumpTranslated();
        EXPECT_EQ(bar.GetKeyTipLevel(), 0) << pointerOnRibbon;
        EXPECT_FALSE(ShownTipTexts(bar).empty()) << pointerOnRibbon;
        EXPECT_EQ(host.Focus(), host.frame->GetSafeHwnd()) << "the focus stays while Alt is held";
        // Releasing Alt after the tips came up must not act like a second tap: level 0 stays. The
        // release also leaves no key down for the next pass of the loop.
        HoldAlt(false);
        EXPECT_EQ(bar.GetKeyTipLevel(), 0);
        EXPECT_FALSE(bar.IsKeyTipTimerRunning());
    }
}

// Each row starts with a fresh host, so a mode entered by plain F10 cannot leak into the Ctrl and
// Shift rows. In those rows both the focus and the level must show that the ribbon was not
// entered.
TEST(KTRibbonKeyTips, F10AloneIsTheKeyTipKeyButNotWithCtrlOrShift)
{
    const struct {
        UINT modifiers;
        bool entersRibbon;
    } rows[] = {{0, true}, {marlevo::testkit::kChordControl, false}, {marlevo::testkit::kChordShift, false}};
    for (const auto& row : rows) {
        KeyTipHost host;
        if (row.modifiers == 0)
            PressKey(VK_F10);
        else
            PressChord(row.modifiers, VK_F10);
        RibbonFrameHost::PumpTranslated();
        EXPECT_EQ(host.Focus() == host.bar->GetSafeHwnd(), row.entersRibbon) << row.modifiers;
        EXPECT_EQ(host.bar->GetKeyTipLevel() == 0, row.entersRibbon) << row.modifiers;
    }
}

TEST(KTRibbonKeyTips, NoKeyTipsWhileTheRibbonIsTooSmall)
{
    KeyTipHost host;
    // Shrinks the frame to 280 by 200 and keeps its position. The assertion below makes sure that
    // this is small enough, as the test would prove nothing on a ribbon of normal size.
    host.frame->SetWindowPos(nullptr, 0, 0, 280, 200, SWP_NOMOVE | SWP_NOZORDER);
    RibbonFrameHost::PumpTranslated();
    ASSERT_TRUE(host.bar->IsTooSmall());
    // Calls the bar directly instead of pressing Alt, so the refusal is shown to be the bar's own
    // and not that of the key handling before it.
    host.bar->ShowKeyTips(nullptr, TRUE);
    EXPECT_EQ(host.bar->GetKeyTipLevel(), -1);
    EXPECT_TRUE(host.bar->GetKeyTips().empty());
}

// Two tab-row buttons whose keys share a first letter, in either order, and a third.
struct MatchingHost : KeyTipHost {
    // Adds the buttons in argument order, which makes it their order among the level's tips. The
    // matching depends on that order, so swapping the two arguments gives a different case.
    MatchingHost(const char* firstKeys, const char* secondKeys)
    {
        // The first entry names the pair type and the other two take theirs from it. The key "QX"
        // shares no letter with the F keys, so it shows whether tips outside the typed prefix are
        // hidden.
        for (auto [id, keys] : {std::pair<UINT, const char*>{5001, firstKeys}, {5002, secondKeys}, {5003, "QX"}}) {
            auto* button = new CKTRibbonButton(id, "Extra");
            button->SetKeys(keys);
            bar->AddToTabRow(button);
        }
        // The buttons need a layout before the tips are asked for, and the pump finishes the
        // resulting messages before the script starts.
        bar->RecalcLayout();
        Pump();
    }
};

TEST(KTRibbonKeyTips, TypedCharactersActivateOrNarrowTheTips)
{
    const struct {
        const char* first;
        const char* second;
        std::string typed;
        UINT command;  // 0: none ran
        const char* prefix;
        std::vector<std::string> shown;  // of the three extra buttons' tips
    } rows[] = {
        // One letter completes the first tip in the level's order.
        {"F", "FA", "f", 5001, "", {}},
        // A tip that merely starts with it comes first: the letter becomes the prefix.
        {"FA", "F", "f", 0, "F", {"FA", "F"}},
        {"FA", "F", "fa", 5001, "", {}},
        // Case does not count; an unknown character keeps the prefix.
        {"FA", "FB", "FZ", 0, "F", {"FA", "FB"}},
        {"FA", "FB", "Fzb", 5002, "", {}},
        {"FA", "FB", "q", 0, "Q", {"QX"}},
    };
    // Traces for two rows: with "FA" and "FB", "Fzb" sets the prefix to F, z fits neither tip and
    // changes nothing, then b completes FB and runs 5002. With "FA" before "F", a single f meets
    // FA first and becomes the prefix, so F is not run although it matches in full.
    for (const auto& row : rows) {
        MatchingHost host(row.first, row.second);
        CKTRibbonBar& bar = *host.bar;
        Key(VK_MENU);
        ASSERT_EQ(bar.GetKeyTipLevel(), 0);
        // The capital gives the key code of the letter, as the keys are sent as codes and not as
        // characters.
        for (char typed : row.typed) Key(BYTE(toupper(typed)));
        // Both commands are compared in every row, so a row also fails when the wrong one of the
        // two buttons runs, or when either runs where none should.
        EXPECT_EQ(Has(host.frame->commands, 5001), row.command == 5001) << row.typed;
        EXPECT_EQ(Has(host.frame->commands, 5002), row.command == 5002) << row.typed;
        // A command that ran ends key-tip mode and returns the focus, so no prefix or narrowed
        // tips are left to compare for this row.
        if (row.command != 0) {
            EXPECT_EQ(bar.GetKeyTipLevel(), -1) << row.typed;
            EXPECT_EQ(host.Focus(), host.frame->GetSafeHwnd()) << row.typed;
            continue;
        }
        EXPECT_EQ(std::string(bar.GetTypedKeyTipChars()), row.prefix) << row.typed;
        std::vector<std::string> shown;
        // Drops the ribbon's own one-letter tips, such as "H" and "s". Texts of two letters pass,
        // and a one-letter text passes when it is a key of this row, like "F".
        for (const std::string& text : ShownTipTexts(bar))
            if (text.size() > 1 || text == row.first || text == row.second) shown.push_back(text);
        std::vector<std::string> expected = row.shown;
        if (std::string(row.prefix) == "F" && std::string(row.second) == "F") expected = {"FA", "F"};
        EXPECT_EQ(shown, expected) << row.typed;
    }
}

TEST(KTRibbonKeyTips, ATabOpensItsCategorysLevelAndEscapeGoesBackUpThenOut)
{
    KeyTipHost host;
    CKTRibbonBar& bar = *host.bar;
    Keys("\x12");  // Alt
    // The top level holds both the tab's "H" and a button's "h". Case does not count in the
    // matching, so the earlier one, the tab, wins and its category's level opens.
    Key('H');
    EXPECT_EQ(bar.GetKeyTipLevel(), 1);
    const std::vector<std::string> texts = TipTexts(bar);
    for (const char* text : {"1", "o"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(text)), texts.end()) << text;
    EXPECT_EQ(host.Focus(), bar.GetSafeHwnd());
    // Escape goes up one level at a time: from 1 to 0, where the top level's tips are built again
    // with "a" at the end, and from 0 out of the mode with the focus on the frame. Neither step
    // may run a command.
    Key(VK_ESCAPE);
    EXPECT_EQ(bar.GetKeyTipLevel(), 0);
    EXPECT_EQ(TipTexts(bar).back(), "a");
    Key(VK_ESCAPE);
    EXPECT_EQ(bar.GetKeyTipLevel(), -1);
    EXPECT_EQ(host.Focus(), host.frame->GetSafeHwnd());
    EXPECT_TRUE(host.frame->commands.empty());
}

TEST(KTRibbonKeyTips, AMinimisedRibbonIsEnteredOnItsActiveTabWhoseArrowsWalkTheTabs)
{
    // The animation type is shared by all popup menus, so it is saved and put back. Without
    // animation the popup needs no clock steps to open. The inner block destroys the host before
    // the old type returns.
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    {
        KeyTipHost host;
        CKTRibbonBar& bar = *host.bar;
        CKTRibbonCategory* home = bar.GetActiveCategory();
        // A second tab gives the Right key somewhere to go; the active category stays the first
        // one.
        CKTRibbonCategory* second = bar.AddCategory("Second", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
        bar.RecalcLayout();
        bar.ToggleMinimizeState();
        ASSERT_TRUE(bar.IsMinimized());
        // The frame gets the focus again after the ribbon was minimised, so that Alt starts from
        // the same state as in the other scripts.
        host.frame->SetFocus();
        RibbonFrameHost::Pump();
        Key(VK_MENU);
        ASSERT_EQ(bar.GetKeyTipLevel(), 0);
        EXPECT_EQ(bar.GetFocusedElement(), home->GetTab());
        // The arrow moves the focused element while the active category stays as it was. The tips
        // go, but the focus remains in the ribbon, which is why Left and Enter still work
        // afterwards.
        Key(VK_RIGHT);
        EXPECT_EQ(bar.GetFocusedElement(), second->GetTab());
        EXPECT_EQ(bar.GetActiveCategory(), home) << "a move over a minimised ribbon's tabs switches nothing";
        EXPECT_EQ(bar.GetKeyTipLevel(), -1) << "a navigation key takes the tips away";
        Key(VK_LEFT);
        EXPECT_EQ(bar.GetFocusedElement(), home->GetTab());
        Key(VK_RETURN);
        // The cast gives null both when no menu is open and when the open one is of another type,
        // so the one assertion below covers both.
        auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
        ASSERT_NE(popup, nullptr) << "Enter opens the focused tab's category";
        EXPECT_TRUE(home->GetTab()->IsDroppedDown());
        EXPECT_TRUE(bar.IsMinimized());
        // The category on the popup has its elements' tips as a level.
        CKTRibbonCategory* shown = popup->GetPanelMenuBar().GetCategory();
        ASSERT_NE(shown, nullptr);
        // Passing a category asks for that category's level, which is level 1. The call is made
        // directly on the bar, for the category that the popup holds.
        bar.ShowKeyTips(shown, FALSE);
        EXPECT_EQ(bar.GetKeyTipLevel(), 1);
        EXPECT_FALSE(bar.GetKeyTips().empty());
        // The tips are taken down before the popup closes, because their elements belong to the
        // category shown on it.
        bar.ExitKeyTipMode(FALSE);
        popup->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

TEST(KTRibbonKeyTips, TheApplicationsKeyScripts)
{
    const struct {
        std::vector<BYTE> keys;
        UINT command;
    } rows[] = {
        {{VK_MENU, 'H', 'O'}, rf::kLogPane},
        {{VK_MENU, 'A'}, rf::kAbout},
        // "Inputs\n1" and "Outputs\n1" collide: the first of the level wins.
        {{VK_MENU, 'H', '1'}, rf::kInputsPane},
        {{VK_F10, 'H', 'O'}, rf::kLogPane},
    };
    // The commands are compared as a whole list, so a script that ran its command twice, or
    // another one besides, would fail. The key 'O' finds the tip "o", as case does not count.
    for (const auto& row : rows) {
        KeyTipHost host;
        for (BYTE key : row.keys) Key(key);
        EXPECT_EQ(host.frame->commands, std::vector<UINT>{row.command}) << "keys from " << int(row.keys[0]);
        EXPECT_EQ(host.bar->GetKeyTipLevel(), -1);
        EXPECT_EQ(host.Focus(), host.frame->GetSafeHwnd());
    }
}

// Alt stays down while H is pressed, so H arrives as a system key. The release that follows must
// be told from a tap: a tap would leave the mode, whereas this one has to keep level 1 so that O
// can still pick a tip.
TEST(KTRibbonKeyTips, AltWithALetterGoesStraightToItsTip)
{
    KeyTipHost host;
    HoldAlt(true);
    Key('H');
    HoldAlt(false);
    EXPECT_EQ(host.bar->GetKeyTipLevel(), 1) << "the release ending Alt+H leaves the category's level";
    Key('O');
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{rf::kLogPane});
}

TEST(KTRibbonKeyTips, AnElementRemovedInKeyTipModeTakesItsTipAlong)
{
    KeyTipHost host;
    auto* extra = new CKTRibbonButton(5001, "Extra");
    extra->SetKeys("X");
    host.bar->AddToTabRow(extra);
    host.bar->RecalcLayout();
    Key(VK_MENU);
    // Counted while the tips are up, because the removal has to change the list of a level that is
    // already open.
    const size_t before = host.bar->GetKeyTips().size();
    CKTRibbonButtonsGroup& row = host.bar->GetTabRowGroup();
    // AddToTabRow put the button at the end of the group. This confirms it before the last element
    // is removed by index.
    ASSERT_EQ(row.GetButton(row.GetCount() - 1), extra);
    row.RemoveElement(row.GetCount() - 1);
    EXPECT_EQ(host.bar->GetKeyTips().size(), before - 1);
    // The key is tried as well as the count: a tip left behind would still lead X to the removed
    // element.
    Key('X');
    EXPECT_TRUE(host.frame->commands.empty());
}

// ---- the key-tip window -----------------------------------------------------------------------------------------

TEST(KTRibbonKeyTips, AWindowMovesIntoTheWorkArea)
{
    const CRect work(0, 0, 1024, 740);
    const struct {
        CRect tip;
        CRect placed;
    } rows[] = {
        {CRect(1010, 100, 1030, 116), CRect(1004, 100, 1024, 116)},  // past the right edge
        {CRect(500, 730, 520, 746), CRect(500, 724, 520, 740)},      // past the bottom
        {CRect(500, -8, 520, 8), CRect(500, 0, 520, 16)},            // above the top
        {CRect(-5, 100, 15, 116), CRect(0, 100, 20, 116)},           // left of the left edge
        {CRect(500, 100, 520, 116), CRect(500, 100, 520, 116)},
    };
    // A tip is shifted and keeps its size. For example, 1010 to 1030 passes the right edge 1024 by
    // 6, so it moves left by 6 to 1004 to 1024. The last row already fits and must come back
    // unchanged. No window is needed, since the function works on rectangles alone.
    for (const auto& row : rows) EXPECT_EQ(CKTRibbonKeyTip::FitIntoWorkArea(row.tip, work), row.placed);
}

// Two monitors side by side, the second at 144 DPI, each with a taskbar of 28 lines.
class TwoMonitors {
public:
    TwoMonitors()
    {
        // The monitors that a new configuration starts with are cleared first, so exactly these
        // two exist. Each work area ends at 740, which is 768 less the 28 lines of the taskbar.
        marlevo::display::ScreenConfig config;
        config.monitors.clear();
        config.monitors.push_back({RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 740}, 96, true});
        config.monitors.push_back({RECT{1024, 0, 2048, 768}, RECT{1024, 0, 2048, 740}, 144, false});
        marlevo::display::Screen::instance().configure(config);
        // The rebuild has to follow the configuration, so that the toolkit's global data is made
        // from the new monitors. The destructor keeps the same order when it goes back to the
        // default screen.
        KTRebuildGlobalDataForTest();
    }
    ~TwoMonitors()
    {
        ResetSystemProfile();
        marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
        KTRebuildGlobalDataForTest();
    }
    // A copy would run the destructor a second time and reset the screen while the first object
    // still needs it.
    TwoMonitors(const TwoMonitors&) = delete;
    TwoMonitors& operator=(const TwoMonitors&) = delete;
};

TEST(KTRibbonKeyTips, ATipNearTheRightEdgeStaysOnTheNearestMonitor)
{
    KeyTipHost host;
    // Declared after the host, so it is destroyed first: the default screen is back before the
    // frame goes away.
    TwoMonitors screens;
    // The frame's right part on the second monitor, the about button near the first one's edge.
    host.frame->SetWindowPos(nullptr, 1024 - 860, 740 - 480, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RibbonFrameHost::PumpTranslated();
    Key(VK_MENU);
    for (CKTRibbonKeyTip* tip : host.bar->GetKeyTips()) {
        if (tip->GetSafeHwnd() == nullptr) continue;
        CRect window;
        tip->GetWindowRect(&window);
        const CRect first(0, 0, 1024, 740), second(1024, 0, 2048, 740);
        // A rectangle lies wholly inside another when their intersection equals it. A tip across
        // the border between the monitors, or one reaching into a taskbar, fails both tests.
        const bool inFirst = (first & window) == window, inSecond = (second & window) == window;
        EXPECT_TRUE(inFirst || inSecond) << std::string(tip->GetKeyText()) << " " << window.left << "," << window.top;
    }
}

TEST(KTRibbonKeyTips, ShowWithoutRelayoutNeitherMovesNorResizes)
{
    KeyTipHost host;
    Key(VK_MENU);
    CKTRibbonKeyTip* tip = nullptr;
    for (CKTRibbonKeyTip* candidate : host.bar->GetKeyTips())
        if (candidate->GetKeyText() == "a") tip = candidate;
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->GetSafeHwnd(), nullptr);
    CRect before;
    tip->GetWindowRect(&before);
    // Puts the window at a place that no layout would choose. If Show(FALSE) placed it again, the
    // position would no longer be (7, 9).
    tip->SetWindowPos(nullptr, 7, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(tip->Show(FALSE));
    CRect after;
    tip->GetWindowRect(&after);
    EXPECT_EQ(after, CRect(CPoint(7, 9), before.Size()));
    EXPECT_TRUE(tip->Show(TRUE));
    tip->GetWindowRect(&after);
    EXPECT_EQ(after, before) << "a relayout places it again";
    // The recorded rectangle has to agree with the real window after the relayout.
    EXPECT_EQ(tip->GetRecordedRect(), before);
}

TEST(KTRibbonKeyTips, AnElementWithoutKeysGetsNoWindow)
{
    KeyTipHost host;
    auto* silent = new CKTRibbonButton(5001, "Silent");
    host.bar->AddToTabRow(silent);
    host.bar->RecalcLayout();
    // The tip is made by hand and not by the bar, so Show is tested on its own. It must report
    // failure and create no window, not an empty one.
    CKTRibbonKeyTip tip(silent, FALSE);
    EXPECT_FALSE(tip.Show(TRUE));
    EXPECT_EQ(tip.GetSafeHwnd(), nullptr);
}

// A look that asks for translucent tips of disabled elements.
class TranslucentTipsLook : public CKTVisualManager {
public:
    BOOL IsKeyTipOfDisabledTranslucent() const override { return TRUE; }
};

TEST(KTRibbonKeyTips, ADisabledElementsTipIsHalfTransparentOnlyWhereTheLookAsks)
{
    // The same disabled button is tried with the default look and with the translucent one, so the
    // test shows that being disabled is not enough by itself.
    for (bool translucentLook : {false, true}) {
        KeyTipHost host;
        // Held by pointer so that the look exists in the second pass only. Declared after the
        // host, it is destroyed before it.
        std::unique_ptr<rf::ScopedLook<TranslucentTipsLook>> look;
        if (translucentLook) look = std::make_unique<rf::ScopedLook<TranslucentTipsLook>>();
        auto* disabled = new CKTRibbonButton(5001, "Off");
        disabled->SetKeys("D");
        disabled->m_bIsDisabled = TRUE;
        host.bar->AddToTabRow(disabled);
        host.bar->RecalcLayout();
        {
            // The inner block destroys the tip, and with it its window, before the look and the
            // host that has its button.
            CKTRibbonKeyTip tip(disabled, FALSE);
            ASSERT_TRUE(tip.Show(TRUE));
            const bool layered = (tip.GetExStyle() & WS_EX_LAYERED) != 0;
            EXPECT_EQ(layered, translucentLook);
            BYTE alpha = 0;
            DWORD flags = 0;
            if (layered) {
                // The attributes can be read just for a layered window, hence the condition. An
                // alpha of 128 out of 255 is about half, and LWA_ALPHA alone means that no colour
                // key is in use.
                ASSERT_TRUE(::GetLayeredWindowAttributes(tip.GetSafeHwnd(), nullptr, &alpha, &flags));
                EXPECT_EQ(alpha, 128);
                EXPECT_EQ(flags, DWORD(LWA_ALPHA));
            }
        }
    }
}

TEST(KTRibbonKeyTips, APressOnTheRibbonBesideTheTipsEndsKeyTipModeAndGivesTheFocusBack)
{
    KeyTipHost host;
    CKTRibbonBar& bar = *host.bar;
    Key(VK_MENU);
    ASSERT_EQ(bar.GetKeyTipLevel(), 0);
    ASSERT_EQ(host.Focus(), bar.GetSafeHwnd());
    // The category's empty end, right of its panels.
    const CRect category = bar.GetActiveCategory()->GetRect();
    // Four pixels in from the right edge, at half height. The hit test below confirms that no
    // element is there, since a press on a button would test something else.
    const CPoint empty(category.right - 4, category.CenterPoint().y);
    ASSERT_EQ(bar.HitTest(empty), nullptr);
    // The point is in the bar's coordinates while the click needs screen coordinates.
    marlevo::testkit::ClickAt(host.ScreenPoint(empty));
    RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(bar.GetKeyTipLevel(), -1);
    EXPECT_TRUE(bar.GetKeyTips().empty());
    EXPECT_EQ(host.Focus(), host.frame->GetSafeHwnd());
}

TEST(KTRibbonKeyTips, AClickOnATipKeepsTheActivationAndTheFocusWithTheRibbon)
{
    KeyTipHost host;
    Key(VK_MENU);
    CKTRibbonKeyTip* tip = nullptr;
    // Takes the last tip that has a window; which one it is does not matter, as the test is about
    // clicking a tip window at all.
    for (CKTRibbonKeyTip* candidate : host.bar->GetKeyTips())
        if (candidate->GetSafeHwnd() != nullptr) tip = candidate;
    ASSERT_NE(tip, nullptr);
    CRect window;
    tip->GetWindowRect(&window);
    marlevo::testkit::ClickAt(window.CenterPoint());
    RibbonFrameHost::PumpTranslated();
    // The tip is a window of its own, so an ordinary click would activate it. The frame must stay
    // the active window, and the focus must stay on the bar inside it, where key-tip mode had put
    // it.
    EXPECT_EQ(::GetActiveWindow(), host.frame->GetSafeHwnd());
    EXPECT_EQ(host.Focus(), host.bar->GetSafeHwnd());
}

}  // namespace
