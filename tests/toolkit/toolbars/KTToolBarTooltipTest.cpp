// A toolbar's tooltip control: one tool per button following the layout,
// the tip of the button under the resting mouse on the virtual clock, its
// text with the shortcut, and the control made again when the tooltip
// manager says so.
#include <gtest/gtest.h>

#include <afx.h>
#include <commctrl.h>

#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace kt_tool_bar_tooltip_test {

namespace {

// One fixed width for each test button, so the layout does not depend on images or label text.
constexpr int kButtonWidth = 30;

class SizedButton : public CKTToolbarButton {
public:
    explicit SizedButton(UINT command) : CKTToolbarButton(command, 0, nullptr, FALSE, TRUE) {}
    SIZE CalcSize(CDC*, const CSize& defaultSize, BOOL) override { return CSize(kButtonWidth, defaultSize.cy); }
};

// The defaulted equality compares id and rectangle, so comparing two vectors of tools also checks
// their order and number.
struct Tool {
    UINT_PTR id;
    CRect rect;
    bool operator==(const Tool&) const = default;
};

class KTToolBarTooltipTest : public toolbartest::ToolbarResourcesTest {
protected:
    // Leaves four entries in the bar: command 101 at index 0, a separator at 1, 102 at 2 and 103
    // at 3. The tests address buttons by these indices, so inserting anything earlier shifts the
    // expected tool ids.
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        frame = new toolbartest::AnsweringFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Tips", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200)));
        frame->tipFormat = "Tip %u";
        // Only command 102 gets a shortcut, which is why its tip alone carries the suffix
        // "(Ctrl+S)".
        frame->SetShortcuts({{FVIRTKEY | FCONTROL, 'S', 102}});
        ASSERT_TRUE(bar.CreateToolBar(frame));
        bar.InsertButtonObject(new SizedButton(101));
        bar.InsertSeparatorAt();
        bar.InsertButtonObject(new SizedButton(102));
        bar.InsertButtonObject(new SizedButton(103));
        bar.MoveWindow(0, 0, 300, 40);
        bar.ShowWindow(SW_SHOWNOACTIVATE);
        bar.LayoutButtons();
        marlevo::testkit::PumpUntilIdle();
    }
    void TearDown() override
    {
        // A test may already have destroyed the bar itself, hence the guard. The bar goes before
        // its parent frame, and the frame pointer must not be used once the frame's window is
        // destroyed.
        if (bar.GetSafeHwnd() != nullptr) bar.DestroyWindow();
        frame->DestroyWindow();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        ToolbarResourcesTest::TearDown();
    }
    // Reads the tools back from the control itself, not from the bar's own records. Without a
    // control the list is empty, and a failed enumeration cuts it short, so a comparison with
    // Expected() fails in both cases.
    std::vector<Tool> Tools() const
    {
        std::vector<Tool> tools;
        CToolTipCtrl* tip = bar.GetToolTip();
        for (int index = 0; tip != nullptr && index < tip->GetToolCount(); ++index) {
            TOOLINFOA info{};
            info.cbSize = sizeof info;
            if (tip->SendMessage(TTM_ENUMTOOLSA, WPARAM(index), reinterpret_cast<LPARAM>(&info)) == 0) break;
            EXPECT_EQ(info.hwnd, bar.GetSafeHwnd());
            // The text is a callback, so the control holds no fixed string and asks the bar when
            // it needs one; NeededText() imitates that request.
            EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACKA);
            tools.push_back({info.uId, info.rect});
        }
        return tools;
    }
    std::vector<Tool> Expected() const
    {
        // A tool's id is its button's index plus one: indices 0, 2 and 3 give ids 1, 3 and 4, and
        // the separator at index 1 leaves id 2 unused. The rectangles are read at the time of the
        // call, so they reflect the latest layout.
        return {{1, bar.GetButton(0)->Rect()}, {3, bar.GetButton(2)->Rect()}, {4, bar.GetButton(3)->Rect()}};
    }
    POINT At(int index) const
    {
        CPoint point = bar.GetButton(index)->Rect().CenterPoint();
        bar.ClientToScreen(&point);
        return point;
    }
    // Takes screen coordinates, as At() returns them. The move is pumped through before the clock
    // advances, so that the delay counts from it; the second pump handles whatever the elapsed
    // time made due.
    void RestOn(POINT point, DWORD milliseconds)
    {
        marlevo::user::InjectMouseMove(point);
        marlevo::testkit::PumpAppUntilIdle();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(milliseconds);
        marlevo::testkit::PumpAppUntilIdle();
    }
    // What the bar answers the control's text request with the mouse where it is.
    CString NeededText()
    {
        // The request starts zeroed, so a null text pointer and an empty answer both come back as
        // an empty string. The control must exist, since its handle is the sender.
        NMTTDISPINFOA request{};
        request.hdr.hwndFrom = bar.GetToolTip()->GetSafeHwnd();
        request.hdr.code = TTN_NEEDTEXTA;
        bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
        return request.lpszText != nullptr ? CString(request.lpszText) : CString();
    }
    UINT_PTR ShownTool() const
    {
        TOOLINFOA info{};
        info.cbSize = sizeof info;
        // Zero can stand for "no current tool" because the ids of real tools start at 1.
        return bar.GetToolTip()->SendMessage(TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&info)) != 0 ? info.uId
                                                                                                          : 0;
    }

    // Declared before the bar, so the desktop is constructed first and outlives it.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    toolbartest::AnsweringFrame* frame = nullptr;
    CKTToolBar bar;
};

TEST_F(KTToolBarTooltipTest, EveryButtonButSeparatorsIsAToolThatFollowsTheLayout)
{
    ASSERT_NE(bar.GetToolTip(), nullptr);
    EXPECT_EQ(Tools(), Expected());
    EXPECT_EQ(bar.GetToolTipCount(), 3);

    // The hidden button keeps its tool: Expected() still lists id 1 with the rectangle that button
    // now has.
    bar.GetButton(0)->m_bVisible = FALSE;  // the others move left
    bar.LayoutButtons();
    EXPECT_EQ(Tools(), Expected()) << "the rectangles moved";

    bar.InsertButtonObject(new SizedButton(104));
    bar.LayoutButtons();
    EXPECT_EQ(bar.GetToolTipCount(), 4) << "a new button makes the tools again";
    // The new button lands at index 4, so its id is 5.
    EXPECT_EQ(Tools().back(), (Tool{5, bar.GetButton(4)->Rect()}));
}

TEST_F(KTToolBarTooltipTest, RestingOnAButtonShowsItsTipAndAClickHidesIt)
{
    // The delay is read from the control, so the test holds for whatever value it uses.
    const UINT initial = UINT(bar.GetToolTip()->GetDelayTime(TTDT_INITIAL));
    RestOn(At(2), initial / 2);
    EXPECT_FALSE(bar.GetToolTip()->IsWindowVisible()) << "not before the initial delay";
    // Together with the first half this makes one and a half times the initial delay since the
    // move, safely past it.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(initial);
    marlevo::testkit::PumpAppUntilIdle();
    ASSERT_TRUE(bar.GetToolTip()->IsWindowVisible());
    // Button index 2 has tool id 3.
    EXPECT_EQ(ShownTool(), 3u);
    EXPECT_EQ(NeededText(), "Tip 102 (Ctrl+S)");

    marlevo::testkit::ClickAt(At(2));
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_FALSE(bar.GetToolTip()->IsWindowVisible()) << "the press went to the tooltip too";
}

TEST_F(KTToolBarTooltipTest, TheTextRequestNamesTheButtonUnderTheMouse)
{
    // The last point lies within the bar's width of 300 but to the right of the buttons. It needs
    // no conversion to screen coordinates because bar and frame both sit at the origin.
    const struct {
        const char* why;
        POINT point;
        const char* text;
    } cases[] = {
        {"a command without shortcut", At(0), "Tip 101"},
        {"a command with its shortcut", At(2), "Tip 102 (Ctrl+S)"},
        {"a command without one", At(3), "Tip 103"},
        {"no button", CPoint(290, 10), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        marlevo::user::InjectMouseMove(c.point);
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(NeededText(), c.text);
    }
    CKTToolBar::SetShowTooltips(FALSE);
    marlevo::user::InjectMouseMove(At(0));
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(NeededText(), "") << "tooltips off";
    // The switch is static and outlives this test, so it has to be turned on again for later ones.
    // The check before it is non-fatal, so this line is reached even when that fails.
    CKTToolBar::SetShowTooltips(TRUE);
}

// A button that names its own tip.
class OwnTipButton : public SizedButton {
public:
    using SizedButton::SizedButton;
    BOOL OnGetCustomToolTipText(CString& text) const override
    {
        text = "Own tip";
        return TRUE;
    }
};

// When the frame gives no tip: the button's own tip, a user tool's name
// (a tool command has no string), else the rule of texts and strings.
TEST_F(KTToolBarTooltipTest, WithoutTheFramesTipTheButtonOrItsToolNamesIt)
{
    // An empty format makes the frame supply no tip, which lets the bar's fallbacks come into
    // play.
    frame->tipFormat.Empty();
    // Command 0x8101 is among the ids given to the manager, while 0x8120 and 0x8121 used below lie
    // beyond them.
    CKTUserToolsManager tools(0x8100, 0x8101, 0x8110);
    auto* tool = new SizedButton(0x8101);
    tool->m_strText = "&Analyser";
    bar.InsertButtonObject(tool);
    bar.InsertButtonObject(new OwnTipButton(0x8120));
    auto* plain = new SizedButton(0x8121);
    // The label is set on purpose: the expected tip is still empty, so an ordinary button's label
    // does not serve as its tip.
    plain->m_strText = "Plain";
    bar.InsertButtonObject(plain);
    bar.LayoutButtons();
    const struct {
        const char* why;
        int index;
        const char* text;
    } cases[] = {
        {"a user tool: its name without the mnemonic", 4, "Analyser"},
        {"a button with a tip of its own", 5, "Own tip"},
        {"a command without a string and not a tool", 6, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        marlevo::user::InjectMouseMove(At(c.index));
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(NeededText(), c.text);
    }
}

TEST_F(KTToolBarTooltipTest, TheManagerMakesTheToolbarsTooltipAgain)
{
    CKTTooltipManager manager;
    bar.SendMessage(VIVI_UPDATETOOLTIPS, KT_TOOLTIP_TOOLBAR, 0);  // the bar was made before the manager
    ASSERT_TRUE(manager.IsOwner(bar.GetSafeHwnd()));
    // The raw handle is kept because the control behind GetToolTip() is about to be replaced.
    const HWND before = bar.GetToolTip()->GetSafeHwnd();

    bar.SendMessage(VIVI_UPDATETOOLTIPS, KT_TOOLTIP_TAB, 0);
    EXPECT_EQ(bar.GetToolTip()->GetSafeHwnd(), before) << "not the toolbars' type";

    manager.UpdateTooltips(KT_TOOLTIP_ALL);
    EXPECT_NE(bar.GetToolTip()->GetSafeHwnd(), before);
    EXPECT_FALSE(::IsWindow(before));
    EXPECT_EQ(Tools(), Expected()) << "the new control has every tool";

    // Saved first, since the bar no longer has a handle to ask the manager about once it is
    // destroyed.
    const HWND window = bar.GetSafeHwnd();
    bar.DestroyWindow();
    EXPECT_FALSE(manager.IsOwner(window));
    EXPECT_EQ(bar.GetToolTip(), nullptr);
}

}  // namespace

}  // namespace kt_tool_bar_tooltip_test
