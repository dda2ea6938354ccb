// CDialog: modal runs over a class-library window (keys move the focus,
// Enter ends with IDOK, bad input keeps it open), the owner disabled and
// given back, EndDialog from OnInitDialog, modeless navigation through
// PreTranslateMessage, and commands passed on to the application.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/display/Screen.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "res/app/resource.h"
#include "tests/platform/dialog/DialogFixture.h"

using namespace dialogtest;
using marlevo::testkit::PressKey;
using marlevo::testkit::SpyJournal;
using marlevo::testkit::SpyWnd;

namespace {

constexpr int kNumber = 100, kOther = 101;
constexpr UINT kAppCommand = 5000, kDialogCommand = 5001;

// Installed as the message-box notifier, so the complaint about a bad number is ignored.
void Nothing(const char*, const char*, UINT) {}

// The order of the items is the tab order: kNumber, kOther, OK, Cancel. OK is the default button,
// which is why Enter ends the dialog with IDOK. extraStyle is added to the dialog's own style.
std::vector<BYTE> NumberTemplate(DWORD extraStyle = 0)
{
    TemplateBuilder builder(true, WS_POPUP | WS_CAPTION | extraStyle, RECT{0, 0, 120, 60}, "Number");
    builder.Item(Control("SpyEdit", kNumber, "", WS_TABSTOP));
    builder.Item(Control("SpyEdit", kOther, "", WS_TABSTOP));
    builder.Item(Control("SpyButton", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    builder.Item(Control("SpyButton", IDCANCEL, "Cancel", WS_TABSTOP));
    return builder.Bytes();
}

// Runs a scripted step at each first idle of the modal loop.
class NumberDialog : public CDialog {
public:
    int number = 1;
    std::vector<std::function<void(NumberDialog&)>> steps;
    // The id of the focused control just before each step runs, so it shows the effect of the step
    // before.
    std::vector<int> focusAtSteps;
    bool ownerDisabledAtFirstIdle = false;
    bool endInInit = false;
    CPoint ownPlace{-1, -1};  // where the initialisation puts the dialog; none when negative
    CRect shownAt;            // the window's rectangle at the first idle
    int dialogCommands = 0;

    // Works both ways: it fills the field when the dialog opens and reads it back into number on
    // OK.
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kNumber, number); }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Only x is tested, so a negative x alone means that no place was chosen.
        if (ownPlace.x >= 0)
            SetWindowPos(nullptr, ownPlace.x, ownPlace.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (endInInit)
            EndDialog(77);
        return TRUE;
    }
    // The modal loop sends this when its queue is empty, so the keys of one step have been handled
    // before the next one runs. Counts above 0 belong to the same idle spell and are skipped;
    // otherwise several steps could run with no input between them.
    LRESULT OnKickIdle(WPARAM, LPARAM count)
    {
        if (count != 0 || m_step >= steps.size())
            return FALSE;
        // Looked at while the loop runs, because the owner is enabled again by the time DoModal
        // returns.
        if (m_step == 0 && m_pParentWnd)
            ownerDisabledAtFirstIdle = !m_pParentWnd->IsWindowEnabled();
        if (m_step == 0)
            GetWindowRect(shownAt);
        focusAtSteps.push_back(::GetDlgCtrlID(::GetFocus()));
        // The index moves on before the step is called, so an idle spell nested inside a step
        // would not repeat it.
        steps[m_step++](*this);
        return FALSE;
    }
    void OnDialogCommand() { ++dialogCommands; }
    DECLARE_MESSAGE_MAP()

private:
    size_t m_step = 0;
};

BEGIN_MESSAGE_MAP(NumberDialog, CDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_COMMAND(kDialogCommand, OnDialogCommand)
END_MESSAGE_MAP()

class CDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        SetMessageBoxNotifier(&Nothing);
        ASSERT_TRUE(frame.CreateSpied(WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 400, 300), nullptr));
        frame.SetActiveWindow();
        bytes = NumberTemplate();
    }
    void TearDown() override
    {
        SetMessageBoxNotifier(nullptr);
        frame.DestroyWindow();
        DialogTest::TearDown();
    }

    // Declared before frame, which holds a pointer to it, and so destroyed after it.
    SpyJournal journal;
    SpyWnd frame{"frame", &journal};
    // The dialogs are given a pointer into this buffer, so it must stay unchanged until DoModal or
    // CreateIndirect has returned.
    std::vector<BYTE> bytes;
};

TEST_F(CDialogTest, KeysMoveTheFocusAndEnterEndsWithOk)
{
    NumberDialog dialog;
    dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &frame);
    // The first step finds the focus on kNumber and sends Tab; the second finds it on kOther and
    // presses Enter. OK then reads "42" into number.
    dialog.steps = {
        [](NumberDialog&) { PressKey(VK_TAB); },
        [](NumberDialog& d) {
            d.SetDlgItemText(kNumber, "42");
            PressKey(VK_RETURN);
        },
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.focusAtSteps, (std::vector<int>{kNumber, kOther}));
    EXPECT_EQ(dialog.number, 42);
    EXPECT_TRUE(dialog.ownerDisabledAtFirstIdle);
    EXPECT_TRUE(frame.IsWindowEnabled());
    EXPECT_EQ(::GetActiveWindow(), frame.m_hWnd);
    EXPECT_EQ(dialog.m_hWnd, nullptr);  // destroyed, the object lives on
    EXPECT_GE(journal.Count("frame", WM_ENTERIDLE), 1);
}

TEST_F(CDialogTest, BadInputKeepsTheDialogOpenUntilItIsMended)
{
    NumberDialog dialog;
    dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &frame);
    // "lots" cannot be read as a number, so Enter leaves the dialog open with the focus on the
    // field. The second step enters 8 and the dialog closes with IDOK.
    dialog.steps = {
        [](NumberDialog& d) {
            d.SetDlgItemText(kNumber, "lots");
            PressKey(VK_RETURN);
        },
        [](NumberDialog& d) {
            // Still open, the bad field focused.
            EXPECT_TRUE(d.IsWindowVisible());
            d.SetDlgItemText(kNumber, "8");
            PressKey(VK_RETURN);
        },
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.focusAtSteps, (std::vector<int>{kNumber, kNumber}));
    EXPECT_EQ(dialog.number, 8);
}

TEST_F(CDialogTest, EscapeCancelsWithoutReadingTheFields)
{
    NumberDialog dialog;
    dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &frame);
    dialog.steps = {[](NumberDialog& d) {
        d.SetDlgItemText(kNumber, "not a number");
        PressKey(VK_ESCAPE);
    }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Cancel runs no data exchange, so the starting value 1 stays and the bad text raises no
    // complaint.
    EXPECT_EQ(dialog.number, 1);
}

TEST_F(CDialogTest, EndDialogInOnInitDialogReturnsAtOnce)
{
    NumberDialog dialog;
    dialog.endInInit = true;
    dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &frame);
    EXPECT_EQ(dialog.DoModal(), 77);
    // The dialog was over before its loop had an idle moment, so no step ran; 77 is the value
    // given to EndDialog.
    EXPECT_TRUE(dialog.focusAtSteps.empty());
    EXPECT_TRUE(frame.IsWindowEnabled());
}

// A modal dialog that its initialisation leaves where it was made opens
// centred over its owner, kept inside the owner's monitor; one that placed
// itself keeps its place.
TEST_F(CDialogTest, AModalDialogOpensOverItsOwnerUnlessItPlacedItself)
{
    const RECT left{0, 0, 640, 480}, right{640, 0, 1280, 480};
    // The screen is one shared instance, so its configuration is kept here and put back after the
    // last row.
    const marlevo::display::ScreenConfig before = marlevo::display::Screen::instance().config();
    // centre is the middle of the owner: 40 to 440 across and 30 to 330 down gives 240, 180, and
    // 800 to 1100 by 100 to 300 gives 950, 200. A centre of -1 selects the comparison with
    // topLeft.
    const struct {
        const char* reason;
        int monitors;
        CRect owner;
        CPoint ownPlace;
        CPoint centre;   // of the dialog; (-1, -1): not centred
        CPoint topLeft;  // of the dialog when it is not centred
    } rows[] = {
        {"one monitor: over the owner", 1, CRect(40, 30, 440, 330), CPoint(-1, -1), CPoint(240, 180), CPoint()},
        {"one monitor: the place it chose", 1, CRect(40, 30, 440, 330), CPoint(7, 300), CPoint(-1, -1),
         CPoint(7, 300)},
        {"the second monitor: over the owner there", 2, CRect(800, 100, 1100, 300), CPoint(-1, -1),
         CPoint(950, 200), CPoint()},
        {"the second monitor: the place it chose", 2, CRect(800, 100, 1100, 300), CPoint(20, 20), CPoint(-1, -1),
         CPoint(20, 20)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        marlevo::display::ScreenConfig config;
        config.monitors = {{left, left, 96, true}};
        if (row.monitors == 2)
            config.monitors.push_back({right, right, 96, false});
        // Comes before the frame is moved, so the second monitor exists when the frame goes there.
        marlevo::display::Screen::instance().configure(config);
        frame.MoveWindow(row.owner);
        NumberDialog dialog;
        dialog.ownPlace = row.ownPlace;
        dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &frame);
        // Escape comes at the first idle, just after OnKickIdle has stored the rectangle in
        // shownAt.
        dialog.steps = {[](NumberDialog&) { PressKey(VK_ESCAPE); }};
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        if (row.centre.x >= 0) {
            // One pixel of slack covers the halving of an odd width or height.
            EXPECT_NEAR(dialog.shownAt.CenterPoint().x, row.centre.x, 1);
            EXPECT_NEAR(dialog.shownAt.CenterPoint().y, row.centre.y, 1);
        } else {
            EXPECT_EQ(dialog.shownAt.TopLeft(), row.topLeft);
        }
    }
    marlevo::display::Screen::instance().configure(before);
}

TEST_F(CDialogTest, NoIdleMessageStyleKeepsTheOwnerUntold)
{
    bytes = NumberTemplate(DS_NOIDLEMSG);
    NumberDialog dialog;
    dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &frame);
    dialog.steps = {[](NumberDialog&) { PressKey(VK_ESCAPE); }};
    // Empties the journal, so the count below covers only the modal run.
    journal.Take();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(journal.Count("frame", WM_ENTERIDLE), 0);
}

TEST_F(CDialogTest, AModelessDialogNavigatesThroughPreTranslateMessage)
{
    NumberDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &frame));
    dialog.ShowWindow(SW_SHOW);
    dialog.GotoDlgCtrl(dialog.GetDlgItem(kNumber));
    PressKey(VK_TAB);
    // With no modal loop, the application's message pump has to pass the Tab key through
    // PreTranslateMessage.
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), kOther);
    dialog.NextDlgCtrl();
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDOK);
    dialog.PrevDlgCtrl();
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), kOther);
    dialog.SetDefID(IDCANCEL);
    // The low word is the button's id and the high word the DC_HASDEFID mark.
    EXPECT_EQ(dialog.GetDefID(), DWORD(MAKELONG(IDCANCEL, DC_HASDEFID)));
    dialog.DestroyWindow();
}

class CommandApp : public CWinApp {
public:
    int commands = 0;

protected:
    void OnAppCommand() { ++commands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandApp, CWinApp)
    ON_COMMAND(kAppCommand, OnAppCommand)
END_MESSAGE_MAP()

TEST_F(CDialogTest, CommandsGoToTheDialogThenToTheApplication)
{
    // Constructing a CWinApp makes it the current application, so it must be alive when the
    // commands are sent.
    CommandApp app;
    NumberDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &frame));
    // The dialog's message map lists this command but not kAppCommand, so the second one travels
    // on to the application. Both are sent, not posted, so the counters can be read at once.
    dialog.SendMessage(WM_COMMAND, kDialogCommand);
    dialog.SendMessage(WM_COMMAND, kAppCommand);
    EXPECT_EQ(dialog.dialogCommands, 1);
    EXPECT_EQ(app.commands, 1);
    dialog.DestroyWindow();
}

// A window of the class library made from a child template, as a form view's is.
class Form : public CWnd {
public:
    bool initialised = false;

protected:
    // Reached through the message map, so it runs only if the object is attached to its window
    // before WM_INITDIALOG arrives.
    LRESULT OnInitDialog(WPARAM, LPARAM)
    {
        initialised = true;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Form, CWnd)
    ON_MESSAGE(WM_INITDIALOG, OnInitDialog)
END_MESSAGE_MAP()

TEST_F(CDialogTest, AWindowMadeFromAChildTemplateIsAttachedAsItIsMade)
{
    Form form;
    ASSERT_TRUE(form.CreateDlg(MAKEINTRESOURCEA(IDD_SETTINGS_BACKUP), &frame));
    EXPECT_EQ(CWnd::FromHandlePermanent(form.m_hWnd), &form);
    EXPECT_TRUE(form.initialised);
    EXPECT_TRUE(form.GetStyle() & WS_CHILD);
    EXPECT_EQ(::GetParent(form.m_hWnd), frame.m_hWnd);
    EXPECT_TRUE(form.GetDlgItem(IDC_PING_HOSTS));
    Form missing;
    // A template that cannot be found makes the call fail and leaves the object without a window.
    EXPECT_FALSE(missing.CreateDlg(MAKEINTRESOURCEA(31999), &frame));
    EXPECT_EQ(missing.m_hWnd, nullptr);
    form.DestroyWindow();
}

}  // namespace
