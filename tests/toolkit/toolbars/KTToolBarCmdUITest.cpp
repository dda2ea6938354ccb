// The frame's idle pass updates toolbar buttons through their commands'
// update handlers: enabled, checked, indeterminate, radio and text; commands
// without a handler; commands the bar leaves alone; and only buttons that
// changed are drawn again.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// The ids run without a gap so that one ON_COMMAND_RANGE covers 201 to 206. kNoHandler, 207, has
// to stay outside that range and without an update entry, or it would no longer stand for an
// unhandled command.
constexpr UINT kEnable = 201, kDisable = 202, kCheck = 203, kMixed = 204, kRadio = 205, kText = 206, kNoHandler = 207;
// Expected in a button's style once its handler has called SetCheck or SetRadio, beside the
// checked or indeterminate bit.
constexpr UINT kCheckBox = 0x2;

class CmdUIFrame : public CFrameWnd {
public:
    // Read again at each text update, so assigning it changes what the next idle pass offers the
    // button.
    CString text = "Print\tCtrl+P";
    int textUpdates = 0;

protected:
    void OnUpdateEnable(CCmdUI* ui) { ui->Enable(TRUE); }
    void OnUpdateDisable(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateCheck(CCmdUI* ui) { ui->SetCheck(1); }
    void OnUpdateMixed(CCmdUI* ui) { ui->SetCheck(2); }
    void OnUpdateRadio(CCmdUI* ui) { ui->SetRadio(TRUE); }
    void OnUpdateText(CCmdUI* ui)
    {
        ++textUpdates;
        ui->SetText(text);
    }
    // Greys whatever asks, so a style that stays 0 shows the bar never sent the query.
    void OnUpdateAnything(CCmdUI* ui) { ui->Enable(FALSE); }
    // Does nothing when run, but has to exist: MFC greys a command whose update handler never
    // calls Enable if no command handler is found, which would add kDisabled to the check, radio
    // and text buttons.
    void OnCommandRange(UINT) {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CmdUIFrame, CFrameWnd)
    ON_COMMAND_RANGE(kEnable, kText, OnCommandRange)
    ON_UPDATE_COMMAND_UI(kEnable, OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(kDisable, OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(kCheck, OnUpdateCheck)
    ON_UPDATE_COMMAND_UI(kMixed, OnUpdateMixed)
    ON_UPDATE_COMMAND_UI(kRadio, OnUpdateRadio)
    ON_UPDATE_COMMAND_UI(kText, OnUpdateText)
    // Framework commands would be greyed if the bar asked about them.
    ON_UPDATE_COMMAND_UI(0xF060, OnUpdateAnything)
    ON_UPDATE_COMMAND_UI(0xFF10, OnUpdateAnything)
END_MESSAGE_MAP()

class KTToolBarCmdUITest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        frame = new CmdUIFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "CmdUI", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 200)));
        ASSERT_TRUE(bar.CreateToolBar(frame));
        bar.MoveWindow(0, 0, 580, 40);
    }
    void TearDown() override
    {
        // The bar goes first, while its parent still exists. The frame pointer dangles after the
        // next line.
        bar.DestroyWindow();
        frame->DestroyWindow();
        ToolbarResourcesTest::TearDown();
    }
    void Add(UINT command, LPCSTR text = nullptr)
    {
        auto* button = new CKTToolbarButton(command, -1, text, FALSE, TRUE);
        // The label is shown only when a text is given, so button widths depend on the text just
        // in the tests that pass one.
        button->m_bText = text != nullptr;
        bar.InsertButtonObject(button);
    }
    // The TRUE asks for commands without a handler to be disabled. SendMessage returns after the
    // pass, so results can be checked at once.
    void IdlePass() { bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE); }

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CmdUIFrame* frame = nullptr;
    CKTToolBar bar;
};

TEST_F(KTToolBarCmdUITest, HandlersSetTheButtonStates)
{
    struct Case {
        UINT command;
        UINT before;
        UINT after;
    };
    constexpr UINT kDisabled = CKTToolbarButton::kDisabled, kChecked = CKTToolbarButton::kChecked,
                   kIndeterminate = CKTToolbarButton::kIndeterminate;
    // Each starting style differs from the expected one wherever a change is due: kCheck starts
    // indeterminate and must lose that bit as well as gain kCheckBox and kChecked.
    const Case cases[] = {
        {kEnable, kDisabled, 0},
        {kDisable, 0, kDisabled},
        {kCheck, kIndeterminate, kCheckBox | kChecked},
        {kMixed, kChecked, kCheckBox | kIndeterminate},
        {kRadio, 0, kCheckBox | kChecked},
        {kNoHandler, 0, kDisabled},  // nothing handles it: greyed
        {0xF060, 0, 0},              // the system menu's commands are left alone
        {0xFF10, 0, 0},              // and so are the framework's from 0xFF00 up
    };
    for (const Case& c : cases) Add(c.command);
    for (int i = 0; i < int(std::size(cases)); ++i) bar.GetButton(i)->SetStyle(cases[i].before);
    IdlePass();
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(bar.GetButtonStyle(i), cases[i].after) << std::hex << cases[i].command;
}

TEST_F(KTToolBarCmdUITest, AHiddenBarIsNotUpdated)
{
    Add(kDisable);
    // kDisable would grey the button in a visible bar, so a style of 0 means the pass was skipped.
    bar.ShowWindow(SW_HIDE);
    IdlePass();
    EXPECT_EQ(bar.GetButtonStyle(0), 0u);
}

TEST_F(KTToolBarCmdUITest, ATextIsCutAtItsTabAndRelaysTheBarOut)
{
    Add(kText, "P");
    Add(kEnable, "Next");
    bar.LayoutButtons();
    // Taken after the layout with "P" and before the pass, as the reference for the shift that
    // "Print" causes.
    const int nextLeft = bar.GetButton(1)->Rect().left;
    IdlePass();
    EXPECT_EQ(bar.GetButtonText(0), "Print");
    EXPECT_GT(bar.GetButton(1)->Rect().left, nextLeft) << "the longer text pushed the next button along";

    const CRect placed = bar.GetButton(1)->Rect();
    frame->text = "Print\tCtrl+Shift+P";  // the same text before the tab
    IdlePass();
    EXPECT_EQ(bar.GetButtonText(0), "Print");
    EXPECT_EQ(bar.GetButton(1)->Rect(), placed);

    bar.m_bIgnoreCmdUiText = TRUE;
    frame->text = "Other";
    IdlePass();
    EXPECT_EQ(bar.GetButtonText(0), "Print") << "the bar ignores command texts";
}

TEST_F(KTToolBarCmdUITest, OneButtonFollowsTheFramesAutomaticEnabling)
{
    Add(kNoHandler);
    for (BOOL automatic : {TRUE, FALSE}) {
        frame->m_bAutoMenuEnable = automatic;
        // Clears the grey left by the TRUE round, which the FALSE round would otherwise keep and
        // fail on.
        bar.GetButton(0)->SetStyle(0);
        bar.UpdateButtonCmdUI(0);
        EXPECT_EQ(bar.GetButtonStyle(0), automatic ? CKTToolbarButton::kDisabled : 0u) << automatic;
    }
}

TEST_F(KTToolBarCmdUITest, OnlyChangedButtonsAreDrawnAgain)
{
    for (UINT command : {kEnable, kDisable, kCheck}) Add(command, "Go");
    bar.LayoutButtons();
    IdlePass();
    // The first pass changes styles and marks buttons for drawing; validating here leaves the
    // update region to show only what the second pass adds.
    bar.ValidateRect(nullptr);
    IdlePass();  // nothing changes
    CRect update;
    EXPECT_FALSE(::GetUpdateRect(bar.GetSafeHwnd(), &update, FALSE));

    bar.SetButtonStyle(1, 0);  // the handler greys it again
    // Drops any redraw requested by SetButtonStyle itself, so the rectangle found below comes from
    // the idle pass alone.
    bar.ValidateRect(nullptr);
    IdlePass();
    ASSERT_TRUE(::GetUpdateRect(bar.GetSafeHwnd(), &update, FALSE));
    EXPECT_EQ(update, bar.GetButton(1)->Rect());
}

}  // namespace
