// The main window's ribbon from the keyboard, entered as the operator
// enters it (Alt tapped, F10): the active tab takes the focus, the arrows,
// Tab and Shift+Tab move it, Enter and Space use the element, Escape gives
// the window back; a navigation key ends the key tips; an open popup keeps
// the keys; a scrolled category scrolls to the end the focus goes to.
#include "MainFrameFixture.h"

#include <string>
#include <vector>

#include "platform/testkit/InputScript.h"
#include "ui/frame/FrameCommands.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonTab.h"

namespace frametest {
namespace {

using marlevo::testkit::PressKey;

constexpr BYTE kShiftTab = 0xFF;  // in a script: Tab with Shift held

void Script(const std::vector<BYTE>& keys)
{
    for (const BYTE key : keys) {
        if (key == kShiftTab) {
            // Shift stays down while the Tab is handled, as under the operator's fingers.
            marlevo::user::InjectKey(VK_SHIFT, true);
            Translated();
            PressKey(VK_TAB);
            Translated();
            marlevo::user::InjectKey(VK_SHIFT, false);
        } else {
            PressKey(key);
        }
        Translated();
    }
}

// The focused element as the operator reads it: a tab by its category, else its label.
std::string FocusedName(CKTRibbonBar& ribbon)
{
    CKTBaseRibbonElement* focused = ribbon.GetFocusedElement();
    if (focused == nullptr)
        return "none";
    if (const auto* tab = dynamic_cast<const CKTRibbonTab*>(focused))
        return "tab " + std::string(tab->GetCategory()->GetName());
    if (focused == ribbon.GetApplicationButton())
        return "application button";
    if (focused->IsQATCustomizeButton())
        return "quick access drop-down";
    const std::string text = static_cast<LPCSTR>(focused->GetText());
    return text.empty() ? "id " + std::to_string(focused->GetID()) : text;
}

class RibbonKeyboardTest : public MainFrameFixture {
protected:
    explicit RibbonKeyboardTest(int dpi = 96) : MainFrameFixture(dpi) {}
    void SetUp() override
    {
        ASSERT_TRUE(MakeFrameWith([this](CMarlevoApp& app) {
            auto frame = std::make_unique<ScriptedMainFrame>(app, SilentPinger());
            m_scripted = frame.get();
            return frame;
        }));
        // Shown and active, as the operator meets it.
        Frame().ShowWindow(SW_SHOW);
        Frame().SetActiveWindow();
        Frame().SetFocus();
        Translated();
    }
    void TearDown() override
    {
        EXPECT_EQ(m_scripted->unexpected, 0) << "a dialog nobody expected";
        EXPECT_TRUE(m_scripted->steps.empty()) << "steps left over";
    }
    CKTRibbonBar& Ribbon() { return Frame().Ribbon(); }

    ScriptedMainFrame* m_scripted = nullptr;
};

TEST_F(RibbonKeyboardTest, EnteredWithAltOrF10TheKeysMoveAndUseTheFocusedElement)
{
    const struct {
        const char* reason;
        std::vector<BYTE> keys;
        const char* focused;  // afterwards
        bool inRibbon;        // the ribbon keeps the keyboard
        bool outputsShown = true;
    } rows[] = {
        {"a tapped Alt puts the focus on the active tab", {VK_MENU}, "tab Home", true},
        {"so does F10", {VK_F10}, "tab Home", true},
        {"Down from the tab: the category's first element", {VK_MENU, VK_DOWN}, "Inputs", true},
        {"Right from the tab: the next element along the tab row", {VK_MENU, VK_RIGHT}, "Style", true},
        {"Left from the tab: the application button beside it", {VK_MENU, VK_LEFT}, "application button", true},
        {"Tab from the tab: the next element in Tab order, other tabs passed over", {VK_F10, VK_TAB}, "Style",
         true},
        {"Shift+Tab from the tab: the one before it", {VK_MENU, kShiftTab}, "quick access drop-down", true},
        {"and the one before that", {VK_MENU, kShiftTab, kShiftTab}, "application button", true},
        {"Right from the first element: the next panel's", {VK_MENU, VK_DOWN, VK_RIGHT}, "Preferences", true},
        {"Down within a panel", {VK_MENU, VK_DOWN, VK_DOWN}, "Outputs", true},
        {"Up out of the panels: the active tab", {VK_MENU, VK_DOWN, VK_UP}, "tab Home", true},
        {"Tab runs on through the panels", {VK_MENU, VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB}, "Outputs", true},
        {"Space runs the check box's command (which takes the element's focus), the ribbon keeps the keyboard",
         {VK_MENU, VK_DOWN, VK_DOWN, VK_SPACE}, "none", true, false},
        {"Escape gives the keyboard back to the window", {VK_MENU, VK_DOWN, VK_ESCAPE}, "none", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        Script(row.keys);
        EXPECT_EQ(FocusedName(Ribbon()), row.focused);
        EXPECT_EQ(::GetFocus() == Ribbon().GetSafeHwnd(), row.inRibbon);
        EXPECT_EQ((Frame().OutputsPane().GetStyle() & WS_VISIBLE) != 0, row.outputsShown);
        // Back to the window for the next row, the panes as they were.
        Script({VK_ESCAPE});
        Frame().SetFocus();
        if ((Frame().OutputsPane().GetStyle() & WS_VISIBLE) == 0)
            Frame().SendMessage(WM_COMMAND, framecmd::kViewOutputs);
        Translated();
    }
}

TEST_F(RibbonKeyboardTest, ANavigationKeyEndsTheKeyTips)
{
    Script({VK_MENU});
    ASSERT_EQ(Ribbon().GetKeyTipLevel(), 0);
    ASSERT_FALSE(Ribbon().GetKeyTips().empty());
    Script({VK_DOWN});
    EXPECT_EQ(Ribbon().GetKeyTipLevel(), -1);
    EXPECT_TRUE(Ribbon().GetKeyTips().empty());
    EXPECT_EQ(FocusedName(Ribbon()), "Inputs");
}

TEST_F(RibbonKeyboardTest, EnterOnAFocusedCommandRunsIt)
{
    m_scripted->steps.push_back([](HWND dialog) { ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    Script({VK_MENU, VK_DOWN, VK_RIGHT});
    ASSERT_EQ(FocusedName(Ribbon()), "Preferences");
    Script({VK_RETURN});
    ASSERT_EQ(m_scripted->dialogCaptions.size(), 1u);
    EXPECT_EQ(m_scripted->dialogCaptions[0], "Preferences");
}

TEST_F(RibbonKeyboardTest, AnOpenPopupKeepsTheNavigationKeysUntilItCloses)
{
    Script({VK_MENU, VK_RIGHT});
    ASSERT_EQ(FocusedName(Ribbon()), "Style");
    CKTBaseRibbonElement* style = Ribbon().GetFocusedElement();
    style->OnKeyTip(FALSE);
    Translated();
    ASSERT_EQ(Ribbon().GetDroppedDownElement(), style);
    for (const UINT key : {UINT(VK_TAB), UINT(VK_RIGHT), UINT(VK_DOWN), UINT(VK_RETURN)}) {
        EXPECT_FALSE(Ribbon().ProcessNavigationKey(key)) << key;
        EXPECT_EQ(Ribbon().GetDroppedDownElement(), style) << key;
    }
    style->ClosePopupMenu();
    Translated();
    EXPECT_EQ(Ribbon().GetDroppedDownElement(), nullptr);
    EXPECT_TRUE(Ribbon().ProcessNavigationKey(VK_TAB));
    EXPECT_EQ(FocusedName(Ribbon()), "Help");
}

// The program's Home category with more groups than a narrow window holds,
// even collapsed: it scrolls.
class ScrolledRibbonKeyboardTest : public RibbonKeyboardTest {
protected:
    void SetUp() override
    {
        RibbonKeyboardTest::SetUp();
        for (int i = 1; i <= kExtraPanels; ++i) {
            const std::string name = "Extra " + std::to_string(i);
            Home().AddPanel(name.c_str(), nullptr)->Add(new CKTRibbonButton(kExtraCommand + UINT(i), name.c_str()));
        }
        Frame().MoveWindow(0, 0, kNarrow, 600);
        Ribbon().RecalcLayout();
        Translated();
    }
    CKTRibbonCategory& Home() { return *Ribbon().GetActiveCategory(); }
    static constexpr int kExtraPanels = 8;
    static constexpr UINT kExtraCommand = 40200;
    static constexpr int kNarrow = 500;
};

TEST_F(ScrolledRibbonKeyboardTest, TheFocusGoingToTheFirstOrLastElementScrollsTheCategoryThereFirst)
{
    ASSERT_EQ(Home().GetScrollOffset(), 0);
    ASSERT_FALSE(Home().GetScrollRight().GetRect().IsRectEmpty()) << "the narrow window scrolls the category";
    Script({VK_MENU, kShiftTab, kShiftTab});
    ASSERT_EQ(FocusedName(Ribbon()), "application button");
    // Back past the first element of all with the right button shown: the
    // category's last element, the row scrolled to its end first.
    Script({kShiftTab});
    EXPECT_EQ(FocusedName(Ribbon()), "Extra 8");
    EXPECT_GT(Home().GetScrollOffset(), 0);
    EXPECT_TRUE(Home().GetScrollRight().GetRect().IsRectEmpty());
    EXPECT_FALSE(Ribbon().GetFocusedElement()->GetRect().IsRectEmpty());
    // On past the last one with only the left button shown: the first element, the row back at its start.
    Script({VK_TAB});
    EXPECT_EQ(FocusedName(Ribbon()), "Window");
    EXPECT_EQ(Home().GetScrollOffset(), 0);
}

}  // namespace
}  // namespace frametest
