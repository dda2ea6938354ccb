// The themed frame of a dialog under a look that draws dialog frames: when
// it applies, which caption buttons a style gets and where, their states
// from the system menu, the hit codes of every part of the frame in each
// window state and system version, and what pressing and releasing the
// caption buttons sends.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/base/SystemProfile.h"
#include "platform/dialog/TemplateWriter.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/dialogs/dialog/DialogFrameLook.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "platform/user/AppBar.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/frames/KTShadowSideWnd.h"

using namespace dlgtest;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Drives real dialogs on a headless desktop and compares what their frame code does with tables of
// expected results. The fixture installs a test look as the visual manager, builds each dialog
// from an in-memory template and destroys what is left afterwards. Tests then reach through the
// dialog to its CKTDlgImpl, set flags or send mouse positions, and read back rectangles, hit
// codes, pixels, noted commands and the look's call log. The look's static switches, the global
// data and the simulated system version are shared by all dialogs, so a test sets them before the
// step that reads them and puts them back.
constexpr UINT kClose = 19, kMaximize = 26, kMinimize = 27, kHelp = 28;
constexpr UINT kEditId = 100;
constexpr DWORD kBoxes = WS_MAXIMIZEBOX | WS_MINIMIZEBOX;

// A themed dialog that notes the system commands it is sent instead of
// carrying them out.
class CommandNotingDialog : public CKTDialog {
public:
    explicit CommandNotingDialog(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}
    BOOL Make(CWnd* parent) { return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data()), parent); }
    std::vector<UINT> commands;
    // Counts WM_NCMOUSELEAVE messages. A test that counts per round sets it back to 0 itself.
    int leaves = 0;

protected:
    // A leave message is counted and still goes on to the base class, because the frame code has
    // to see it to clear its buttons. A system command being noted stops here, so SC_CLOSE does
    // not destroy the dialog under test and SC_MINIMIZE does not change its state.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCMOUSELEAVE) ++leaves;
        if (message == WM_SYSCOMMAND && m_bNoteCommands) {
            // The system uses the low four bits of a WM_SYSCOMMAND parameter itself, so they are
            // masked off before comparing: 0xF022 is noted as 0xF020, which is SC_MINIMIZE.
            commands.push_back(UINT(wParam & 0xFFF0));
            return 0;
        }
        return CKTDialog::WindowProc(message, wParam, lParam);
    }

public:
    // While TRUE, system commands are noted and go no further. FALSE lets them through to the base
    // class.
    BOOL m_bNoteCommands = TRUE;

private:
    // Owns the template bytes that Make points into, so they live as long as the dialog object.
    std::vector<BYTE> m_bytes;
};

// Keeps the order of CaptionButtons(), which the tests rely on: it is the order in which the
// buttons are laid out, starting with close.
std::vector<UINT> HitsOf(const CKTDlgImpl& impl)
{
    std::vector<UINT> hits;
    for (CKTFrameCaptionButton* button : impl.CaptionButtons()) hits.push_back(button->GetHit());
    return hits;
}

// The rectangle is relative to the window's top left corner, not to the client area or the screen.
// Callers add the window's position to get a screen point.
CRect RectOf(const CKTFrameCaptionButton* button)
{
    CRect rect;
    button->GetRect(rect);
    return rect;
}

// Shared set-up for the frame tests. A dialog made by a test stays in the fixture's list until
// TearDown, even when the test has already destroyed its window, so references returned by Make
// stay valid for the whole test.
class DialogFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The look's switches are static and would carry over from the previous test, so they are
        // reset before the look is installed.
        DialogFrameLook::Reset();
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(DialogFrameLook));
    }
    void TearDown() override
    {
        // Dialogs go before the parent window, since a child dialog's window would otherwise be
        // destroyed along with its parent. The handle is null for dialogs a test destroyed itself.
        // The visual manager goes after the windows that draw with it.
        for (auto& dialog : dialogs) {
            if (dialog->GetSafeHwnd() != nullptr) dialog->DestroyWindow();
        }
        dialogs.clear();
        if (parent.GetSafeHwnd() != nullptr) parent.DestroyWindow();
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        // The global data is rebuilt after the profile is reset, in that order, so that the next
        // test does not start with values derived from this test's system version.
        ResetSystemProfile();
        KTRebuildGlobalDataForTest();
    }

    // A themed dialog with the themed frame, shown; an edit fills its
    // client area's lower right quarter.
    CommandNotingDialog& Make(DWORD style, DWORD exStyle = 0, CWnd* owner = nullptr)
    {
        marlevo::dialog::TemplateWriter writer(style, exStyle, RECT{10, 10, 170, 110}, "Frame", 8, "MS Shell Dlg");
        // The edit starts at half the width and half the height of the 160 by 100 dialog, so the
        // upper left part stays free of controls. The hit tests use a point there as empty client
        // area.
        writer.AddItem("Edit", "", kEditId, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{80, 50, 150, 90});
        dialogs.push_back(std::make_unique<CommandNotingDialog>(writer.Bytes()));
        CommandNotingDialog& dialog = *dialogs.back();
        // Called before the window is created. The tests expect the themed frame to be in place by
        // the time Make returns.
        dialog.EnableThemedLook(TRUE, TRUE);
        EXPECT_TRUE(dialog.Make(owner));
        dialog.ShowWindow(SW_SHOW);
        // Messages still queued by creating and showing the dialog are handled here, so that they
        // do not mix with what a test does next.
        PumpUntilIdle();
        return dialog;
    }
    // Created on first use and then shared by later child dialogs of the same test. Tests with
    // popup dialogs alone never create it.
    CWnd& Parent()
    {
        if (parent.GetSafeHwnd() == nullptr)
            parent.CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700),
                            nullptr, 0);
        return parent;
    }
    // Sets the simulated Windows 10.0 build and rebuilds the global data, which would otherwise
    // still describe the previous version. Call it before Make, so that the dialog is created
    // under the new version.
    static void UseSystem(DWORD build)
    {
        SetProfileVersion(SystemVersion{10, 0, build});
        KTRebuildGlobalDataForTest();
    }

    // Declared first so that it is destroyed last, after the dialogs and the parent. Its size
    // matters: the maximised rectangles and the point used as off the dialog are chosen for 1024
    // by 768.
    HeadlessDesktop desktop{1024, 768};
    std::vector<std::unique_ptr<CommandNotingDialog>> dialogs;
    CWnd parent;
};

// ---------------------------------------------------------------- when the frame look applies

TEST_F(DialogFrameTest, TheFrameLookAppliesOnlyWithEveryConditionMet)
{
    // After the first row, each row breaks exactly one condition and leaves the others met, so a
    // failure names the condition that is not being checked.
    struct Row {
        const char* name;
        BOOL backstage, menu, themedControls, themedFrame, lookDraws, applies;
    } rows[] = {
        {"all met", FALSE, FALSE, TRUE, TRUE, TRUE, TRUE},
        {"backstage page", TRUE, FALSE, TRUE, TRUE, TRUE, FALSE},
        {"menu bar", FALSE, TRUE, TRUE, TRUE, TRUE, FALSE},
        {"controls not themed", FALSE, FALSE, FALSE, TRUE, TRUE, FALSE},
        {"frame not themed", FALSE, FALSE, TRUE, FALSE, TRUE, FALSE},
        {"look draws no frames", FALSE, FALSE, TRUE, TRUE, FALSE, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU);
        CKTDlgImpl& impl = dialog.Impl();
        // The conditions are changed on a dialog that already has its frame. The test therefore
        // also relies on IsThemedFrameActive reading the present values instead of remembering an
        // answer from creation.
        impl.m_bBackstageMode = row.backstage;
        if (row.menu) ::SetMenu(dialog.GetSafeHwnd(), ::CreateMenu());
        impl.m_bThemedControls = row.themedControls;
        impl.m_bThemedFrame = row.themedFrame;
        DialogFrameLook::s_bDrawsFrames = row.lookDraws;
        EXPECT_EQ(impl.IsThemedFrameActive(), row.applies);
        // The switch is static, so it is set back before the next row creates its dialog.
        DialogFrameLook::s_bDrawsFrames = TRUE;
        HMENU menu = ::GetMenu(dialog.GetSafeHwnd());
        dialog.DestroyWindow();
        if (menu != nullptr) ::DestroyMenu(menu);
    }
}

TEST_F(DialogFrameTest, ACaptionTheToolkitDrawsCountsInTheFrameBorder)
{
    // Before Windows 10 the border comes from the metrics by style, where a
    // caption adds the padded border.
    SetProfileVersion(SystemVersion{6, 1, 7601});
    KTRebuildGlobalDataForTest();
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together. With WS_BORDER alone the window has no
    // caption by its style, and the one counted below comes from the toolkit.
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_BORDER | WS_SYSMENU);
    // Read back from the window instead of reusing the constant above, because the look may change
    // style bits when it is applied.
    const DWORD style = DWORD(::GetWindowLongA(dialog.GetSafeHwnd(), GWL_STYLE));
    const CSize captioned = globalUtils.CalcFrameBorderForStyle(style | WS_CAPTION, 96);
    // If both styles gave the same border, the two checks that follow could not tell the cases
    // apart, so the test stops here.
    ASSERT_NE(captioned, globalUtils.CalcFrameBorderForStyle(style, 96));
    ASSERT_TRUE(dialog.Impl().IsThemedFrameActive());
    EXPECT_EQ(globalUtils.GetFrameBorderSize(dialog.GetSafeHwnd()), captioned) << "the toolkit draws its caption";
    dialog.Impl().m_bThemedFrame = FALSE;
    EXPECT_EQ(globalUtils.GetFrameBorderSize(dialog.GetSafeHwnd()), globalUtils.CalcFrameBorderForStyle(style, 96))
        << "a plain frame: its own style";
}

// ---------------------------------------------------------------- caption buttons

TEST_F(DialogFrameTest, EachStyleGetsItsCaptionButtonsPlacedRightToLeft)
{
    // The expected hits are in placement order. Three rules show in the rows: a tool window keeps
    // close alone whatever boxes it has, a minimise box pushes out the help button, and without
    // WS_SYSMENU there are no buttons at all, even with both boxes set.
    struct Row {
        const char* name;
        DWORD style, exStyle;
        std::vector<UINT> hits;
    } rows[] = {
        {"system menu only", WS_SYSMENU, 0, {kClose}},
        {"maximise box", WS_SYSMENU | WS_MAXIMIZEBOX, 0, {kClose, kMaximize}},
        {"both boxes", WS_SYSMENU | kBoxes, 0, {kClose, kMaximize, kMinimize}},
        {"tool window with boxes", WS_SYSMENU | kBoxes, WS_EX_TOOLWINDOW, {kClose}},
        {"context help", WS_SYSMENU, WS_EX_CONTEXTHELP, {kClose, kHelp}},
        {"context help with a minimise box", WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_CONTEXTHELP, {kClose, kMinimize}},
        {"no system menu", kBoxes, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | row.style, row.exStyle);
        CKTDlgImpl& impl = dialog.Impl();
        ASSERT_TRUE(impl.IsThemedFrameActive());
        EXPECT_EQ(HitsOf(impl), row.hits);
        const CRect caption = impl.GetCaptionRect();
        // A button is at most two pixels lower than the caption and is centred in it. If the
        // caption were 30 high and the button 18, the top would lie (30 - 18) / 2 = 6 pixels below
        // the caption's top.
        const int height = std::min(DialogFrameLook::kButtonHeight, impl.GetCaptionHeight() - 2);
        const int top = caption.top + (caption.Height() - height) / 2;
        // The first button ends at the caption's right edge and each further one ends where the
        // previous one begins, with no gap.
        int right = caption.right;
        for (CKTFrameCaptionButton* button : impl.CaptionButtons()) {
            EXPECT_EQ(RectOf(button), CRect(right - DialogFrameLook::kButtonWidth, top, right, top + height))
                << "button " << button->GetHit();
            right -= DialogFrameLook::kButtonWidth;
        }
        dialog.DestroyWindow();
    }
}

TEST_F(DialogFrameTest, ALookThatPlacesTheButtonsItselfIsLeftToIt)
{
    // With this switch the look lays the buttons out from the left in steps of 12, each 10 by 10,
    // so the three start 0, 12 and 24 pixels from the caption's left. The toolkit's own layout
    // would start at the right edge, so the two cannot be confused.
    DialogFrameLook::s_bPlacesButtons = TRUE;
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | kBoxes);
    const CRect caption = dialog.Impl().GetCaptionRect();
    int left = caption.left;
    for (CKTFrameCaptionButton* button : dialog.Impl().CaptionButtons()) {
        EXPECT_EQ(RectOf(button), CRect(left, caption.top, left + 10, caption.top + 10)) << button->GetHit();
        left += 12;
    }
    // An empty list would pass the loop above without checking anything, so the count is checked
    // too.
    EXPECT_EQ(dialog.Impl().CaptionButtons().size(), 3u);
}

TEST_F(DialogFrameTest, CaptionButtonsAreEnabledByTheirSystemMenuItems)
{
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | kBoxes);
    CKTDlgImpl& impl = dialog.Impl();
    // FALSE asks for the window's own copy of the system menu, so greying items here affects this
    // dialog and no other.
    CMenu* menu = dialog.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    // A grey value of 0 matches none of the four commands and leaves them all enabled. When the
    // dialog is iconic its minimise button restores it, so SC_RESTORE decides that button's state
    // and SC_MINIMIZE no longer matters.
    struct Row {
        const char* name;
        UINT grey;
        BOOL iconic;
        BOOL close, maximize, minimize;
    } rows[] = {
        {"all items on", 0, FALSE, TRUE, TRUE, TRUE},
        {"close greyed", SC_CLOSE, FALSE, FALSE, TRUE, TRUE},
        {"maximise greyed", SC_MAXIMIZE, FALSE, TRUE, FALSE, TRUE},
        {"minimise greyed", SC_MINIMIZE, FALSE, TRUE, TRUE, FALSE},
        {"minimise greyed, iconic: restore counts", SC_MINIMIZE, TRUE, TRUE, TRUE, TRUE},
        {"restore greyed, iconic", SC_RESTORE, TRUE, TRUE, TRUE, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One dialog serves all the rows, so all four items are set each time. Otherwise an item
        // greyed by an earlier row would stay grey.
        for (UINT item : {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE})
            menu->EnableMenuItem(item, MF_BYCOMMAND | (item == row.grey ? MF_GRAYED : MF_ENABLED));
        dialog.ShowWindow(row.iconic ? SW_MINIMIZE : SW_RESTORE);
        PumpUntilIdle();
        // Changing a menu item does not by itself tell the buttons. The states are read again from
        // the menu and the window's present state by this call, so it comes after both have been
        // set.
        impl.UpdateCaptionButtonStates(FALSE);
        EXPECT_EQ(impl.FindCaptionButton(kClose)->m_bEnabled, row.close);
        EXPECT_EQ(impl.FindCaptionButton(kMaximize)->m_bEnabled, row.maximize);
        EXPECT_EQ(impl.FindCaptionButton(kMinimize)->m_bEnabled, row.minimize);
    }
}

// ---------------------------------------------------------------- hit testing

enum class State { Normal, Maximised, Iconic, Child, RightToLeft };

const char* NameOf(State state)
{
    switch (state) {
    case State::Normal: return "normal";
    case State::Maximised: return "maximised";
    case State::Iconic: return "iconic";
    case State::Child: return "child";
    case State::RightToLeft: return "right to left";
    }
    return "";
}

// The hit code at a point given in the window's own coordinates, or in its
// client coordinates.
UINT HitInWindow(CKTDialog& dialog, CPoint point)
{
    CRect window;
    dialog.GetWindowRect(window);
    return dialog.Impl().HitTestNonClient(point + window.TopLeft());
}

// For a right to left dialog the conversion to the screen mirrors x. A grip at the client's bottom
// right then lies at the bottom left on the screen, which is why those rows expect HTBOTTOMLEFT.
UINT HitInClient(CKTDialog& dialog, CPoint point)
{
    dialog.ClientToScreen(&point);
    return dialog.Impl().HitTestNonClient(point);
}

TEST_F(DialogFrameTest, HitCodesOfEveryPartInEachStateAndSystem)
{
    // -1: the part does not exist in that state.
    struct Expected {
        // A value of 0 is HTNOWHERE: the frame code claims nothing at that point. The control
        // column is 0 wherever it is tested, because dragging by the client area must not take
        // clicks from a control.
        int grip, clientDragged, clientStill, control, close, maximize, minimize, icon, caption;
    };
    // Windows 11 opens its snap layouts over a button that reports HTMAXBUTTON, so the hit test
    // gives that code there in place of kMaximize. Child dialogs keep kMaximize on both systems.
    const UINT win11Max = HTMAXBUTTON;
    struct Row {
        State state;
        DWORD build;
        Expected expected;
    } rows[] = {
        {State::Normal, 19045, {HTBOTTOMRIGHT, HTCAPTION, 0, 0, kClose, kMaximize, kMinimize, HTSYSMENU, HTCAPTION}},
        {State::Normal, 22621, {HTBOTTOMRIGHT, HTCAPTION, 0, 0, kClose, int(win11Max), kMinimize, HTSYSMENU, HTCAPTION}},
        {State::Maximised, 19045, {0, 0, 0, 0, kClose, kMaximize, kMinimize, HTSYSMENU, HTCAPTION}},
        {State::Maximised, 22621, {0, 0, 0, 0, kClose, int(win11Max), kMinimize, HTSYSMENU, HTCAPTION}},
        {State::Iconic, 19045, {-1, -1, -1, -1, kClose, kMaximize, kMinimize, HTSYSMENU, HTCAPTION}},
        {State::Iconic, 22621, {-1, -1, -1, -1, kClose, int(win11Max), kMinimize, HTSYSMENU, HTCAPTION}},
        {State::Child, 19045, {HTBOTTOMRIGHT, 0, 0, 0, kClose, kMaximize, kMinimize, HTSYSMENU, HTCAPTION}},
        {State::Child, 22621, {HTBOTTOMRIGHT, 0, 0, 0, kClose, kMaximize, kMinimize, HTSYSMENU, HTCAPTION}},
        {State::RightToLeft, 19045, {HTBOTTOMLEFT, HTCAPTION, 0, 0, kClose, kMaximize, kMinimize, HTSYSMENU, HTCAPTION}},
        {State::RightToLeft, 22621,
         {HTBOTTOMLEFT, HTCAPTION, 0, 0, kClose, int(win11Max), kMinimize, HTSYSMENU, HTCAPTION}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(NameOf(row.state)) + (row.build >= 22000 ? ", Windows 11" : ", Windows 10"));
        // The version is set before the dialog is made, so each row's dialog is created under the
        // system it is meant for.
        UseSystem(row.build);
        const bool child = row.state == State::Child;
        const DWORD style = (child ? WS_CHILD : WS_POPUP) | WS_CAPTION | WS_SYSMENU | kBoxes;
        CommandNotingDialog& dialog = Make(style, row.state == State::RightToLeft ? WS_EX_LAYOUTRTL : 0,
                                           child ? &Parent() : nullptr);
        CKTDlgImpl& impl = dialog.Impl();
        CRect client;
        dialog.GetClientRect(client);
        impl.m_rectSizeGrip = CRect(client.right - 16, client.bottom - 16, client.right, client.bottom);
        if (row.state == State::Maximised) dialog.ShowWindow(SW_MAXIMIZE);
        if (row.state == State::Iconic) dialog.ShowWindow(SW_MINIMIZE);
        PumpUntilIdle();
        // The rest of the row means nothing if the window did not reach the intended state, so
        // this stops the test. TearDown then destroys the dialog.
        ASSERT_EQ(dialog.IsZoomed(), row.state == State::Maximised);
        ASSERT_EQ(dialog.IsIconic(), row.state == State::Iconic);
        const Expected& e = row.expected;
        dialog.GetClientRect(client);
        const CPoint empty(client.left + 8, client.top + 8);  // no control there
        CRect edit;
        ::GetWindowRect(::GetDlgItem(dialog.GetSafeHwnd(), kEditId), &edit);
        dialog.ScreenToClient(&edit);
        if (e.grip >= 0) {
            // The grip is placed again because the client area has changed size if the dialog was
            // maximised. The maximised rows expect 0 here, as there is nothing to resize.
            impl.m_rectSizeGrip = CRect(client.right - 16, client.bottom - 16, client.right, client.bottom);
            EXPECT_EQ(HitInClient(dialog, impl.m_rectSizeGrip.CenterPoint()), UINT(e.grip)) << "size grip";
        }
        // With the grip emptied, the client area checks below cannot be answered by it.
        impl.m_rectSizeGrip.SetRectEmpty();
        if (e.clientDragged >= 0) {
            // The same empty point is tested with dragging on and then off. A popup dialog in its
            // normal state answers HTCAPTION and then 0, while a maximised or child dialog answers
            // 0 both times, since neither may be moved this way.
            dialog.EnableDragByClientArea(TRUE);
            EXPECT_EQ(HitInClient(dialog, empty), UINT(e.clientDragged)) << "client area, dragged";
            EXPECT_EQ(HitInClient(dialog, edit.CenterPoint()), UINT(e.control)) << "control, dragged";
            dialog.EnableDragByClientArea(FALSE);
            EXPECT_EQ(HitInClient(dialog, empty), UINT(e.clientStill)) << "client area";
        }
        const struct {
            UINT hit;
            int expected;
        } buttons[] = {{kClose, e.close}, {kMaximize, e.maximize}, {kMinimize, e.minimize}};
        for (const auto& button : buttons) {
            // The lookup uses the button's own code even where the hit test reports another. On
            // Windows 11 the button found by kMaximize is expected to answer HTMAXBUTTON at its
            // centre.
            CKTFrameCaptionButton* found = impl.FindCaptionButton(button.hit);
            ASSERT_NE(found, nullptr) << "button " << button.hit;
            EXPECT_EQ(HitInWindow(dialog, RectOf(found).CenterPoint()), UINT(button.expected)) << "button " << button.hit;
        }
        const CRect caption = impl.GetCaptionRect();
        // Two pixels in from the caption's left lies on the icon, and 40 pixels in lies past it on
        // the bare caption. The same offsets hold for the right to left rows.
        EXPECT_EQ(HitInWindow(dialog, CPoint(caption.left + 2, caption.CenterPoint().y)), UINT(e.icon)) << "icon";
        EXPECT_EQ(HitInWindow(dialog, CPoint(caption.left + 40, caption.CenterPoint().y)), UINT(e.caption))
            << "caption";
        dialog.DestroyWindow();
    }
}

// ---------------------------------------------------------------- pressing the caption buttons

class CaptionClickTest : public DialogFrameTest {
protected:
    // Gives the point in screen coordinates, as the tracking and click calls expect. The dialog's
    // style must include the button asked for. The window's position is read on each call, so the
    // result stays right after the dialog has moved or changed state.
    CPoint ScreenCentre(CommandNotingDialog& dialog, UINT hit)
    {
        CRect window;
        dialog.GetWindowRect(window);
        return RectOf(dialog.Impl().FindCaptionButton(hit)).CenterPoint() + window.TopLeft();
    }
    // Moves onto the button, presses, moves onto `releaseOn` and releases
    // there, as the non-client messages do.
    void Click(CommandNotingDialog& dialog, UINT pressOn, UINT releaseOn)
    {
        CKTDlgImpl& impl = dialog.Impl();
        // Tracking comes first because it makes the button under the mouse hot, and the press acts
        // on the hot button. A disabled button does not become hot, so a press on it is not taken.
        impl.TrackCaptionButtons(ScreenCentre(dialog, pressOn));
        EXPECT_TRUE(impl.ClickCaptionButton(ScreenCentre(dialog, pressOn), FALSE));
        EXPECT_EQ(impl.GetPressedCaptionButton(), pressOn);
        EXPECT_TRUE(impl.FindCaptionButton(pressOn)->m_bPushed);
        impl.TrackCaptionButtons(ScreenCentre(dialog, releaseOn));
        // TRUE marks a release. It is taken as handled even when the mouse is on another button
        // than the pressed one, because the press belonged to the caption buttons. Whether a
        // command follows is left to the calling test.
        EXPECT_TRUE(impl.ClickCaptionButton(ScreenCentre(dialog, releaseOn), TRUE));
        // The queue is drained before the caller looks at the noted commands, so a command sent
        // through it is not missed.
        PumpUntilIdle();
    }
};

TEST_F(CaptionClickTest, ReleasingOnThePressedButtonSendsItsCommand)
{
    // Maximise and minimise both turn into SC_RESTORE when the dialog is already in the state they
    // lead to, so the command depends on the window's state at the click and not on the button
    // alone.
    struct Row {
        const char* name;
        UINT button;
        int show;
        UINT command;
    } rows[] = {
        {"close", kClose, SW_SHOWNORMAL, SC_CLOSE},
        {"maximise", kMaximize, SW_SHOWNORMAL, SC_MAXIMIZE},
        {"maximise when maximised", kMaximize, SW_MAXIMIZE, SC_RESTORE},
        {"minimise", kMinimize, SW_SHOWNORMAL, SC_MINIMIZE},
        {"minimise when iconic", kMinimize, SW_MINIMIZE, SC_RESTORE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | kBoxes);
        dialog.ShowWindow(row.show);
        PumpUntilIdle();
        Click(dialog, row.button, row.button);
        // The whole list is compared, so a command sent twice fails as well. The dialog notes the
        // command without carrying it out and is still there for the two checks that follow.
        EXPECT_EQ(dialog.commands, std::vector<UINT>{row.command});
        EXPECT_EQ(dialog.Impl().GetPressedCaptionButton(), 0u);
        EXPECT_EQ(dialog.Impl().GetHotCaptionButton(), 0u);
        dialog.DestroyWindow();
    }
    // The help button needs a dialog of its own, since it appears only with WS_EX_CONTEXTHELP and
    // without the boxes the rows above use.
    CommandNotingDialog& help = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_CONTEXTHELP);
    Click(help, kHelp, kHelp);
    EXPECT_EQ(help.commands, std::vector<UINT>{SC_CONTEXTHELP});
}

// The test look paints the frame flat and each caption button in a colour
// of its state (pressed red, disabled grey, plain light); exact, there is
// no text.
constexpr int kFrameTolerance = 0;

TEST_F(CaptionClickTest, TheLookPaintsTheButtonsInTheirStates)
{
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | kBoxes);
    dialog.GetSystemMenu(FALSE)->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    dialog.Impl().UpdateCaptionButtonStates(TRUE);
    dialog.Impl().TrackCaptionButtons(ScreenCentre(dialog, kMinimize));
    // There is no release, so minimise is still pushed when the picture is taken. Maximise is
    // greyed through its menu item and close is left alone, which puts one button in each of the
    // three states into the image.
    dialog.Impl().PressCaptionButton();
    CRect window;
    dialog.GetWindowRect(window);
    // The canvas has the size of the whole window and not of the client area, because the caption
    // and the borders are what is compared.
    marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
    ASSERT_TRUE(::PrintWindow(dialog.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/dialog_frame_buttons.png";
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, kFrameTolerance, "dialog_frame_buttons"));
}

TEST_F(CaptionClickTest, ReleasingOnAnotherButtonSendsNothingAndClearsBoth)
{
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | kBoxes);
    Click(dialog, kClose, kMaximize);
    EXPECT_TRUE(dialog.commands.empty());
    EXPECT_EQ(dialog.Impl().GetPressedCaptionButton(), 0u);
    EXPECT_EQ(dialog.Impl().GetHotCaptionButton(), 0u);
    // Both buttons the mouse touched must be back to normal: close, which was pressed, and
    // maximise, where the button was released. The loop also covers minimise, which was not
    // involved.
    for (CKTFrameCaptionButton* button : dialog.Impl().CaptionButtons()) {
        EXPECT_FALSE(button->m_bPushed) << button->GetHit();
        EXPECT_FALSE(button->m_bFocused) << button->GetHit();
    }
}

TEST_F(CaptionClickTest, ADisabledButtonNeverBecomesHotOrPressed)
{
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | kBoxes);
    dialog.GetSystemMenu(FALSE)->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // The greyed item takes effect on the button through this call. Without it close would still
    // count as enabled and would turn hot.
    dialog.Impl().UpdateCaptionButtonStates(FALSE);
    dialog.Impl().TrackCaptionButtons(ScreenCentre(dialog, kClose));
    EXPECT_EQ(dialog.Impl().GetHotCaptionButton(), 0u);
    EXPECT_FALSE(dialog.Impl().ClickCaptionButton(ScreenCentre(dialog, kClose), FALSE));
    EXPECT_TRUE(dialog.commands.empty());
}

TEST_F(CaptionClickTest, TheFilterHandsNonClientClicksToTheButtons)
{
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | kBoxes);
    const CPoint close = ScreenCentre(dialog, kClose);
    dialog.Impl().TrackCaptionButtons(close);
    // As in a real non-client message, wParam carries the hit code and lParam the mouse position
    // in screen coordinates. The release reuses the same values with another message number.
    MSG down{dialog.GetSafeHwnd(), WM_NCLBUTTONDOWN, kClose, MAKELPARAM(close.x, close.y), 0, {}};
    MSG up = down;
    up.message = WM_NCLBUTTONUP;
    // TRUE means the message was consumed. Both halves of the click must be taken, and the command
    // is noted after the release.
    EXPECT_TRUE(dialog.FilterMessage(&down));
    EXPECT_TRUE(dialog.FilterMessage(&up));
    PumpUntilIdle();
    EXPECT_EQ(dialog.commands, std::vector<UINT>{SC_CLOSE});
    // Without a pressed button a release is not the buttons'.
    EXPECT_FALSE(dialog.FilterMessage(&up));
}

TEST_F(CaptionClickTest, LeavingTheFrameClearsTheButtonsAndHoveringAsksForTheLeaveAgain)
{
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | kBoxes);
    CKTDlgImpl& impl = dialog.Impl();
    // Windows reports a mouse leave once for each request. The second round therefore passes only
    // if hovering asks again after the first leave has arrived.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first hover" : "second hover");
        dialog.leaves = 0;
        marlevo::user::InjectMouseMove(ScreenCentre(dialog, kMinimize));
        PumpUntilIdle();
        // Moving straight from one button to the next must hand the highlight over, leaving
        // maximise focused and minimise not.
        marlevo::user::InjectMouseMove(ScreenCentre(dialog, kMaximize));
        PumpUntilIdle();
        EXPECT_EQ(impl.GetHotCaptionButton(), kMaximize);
        EXPECT_TRUE(impl.FindCaptionButton(kMaximize)->m_bFocused);
        EXPECT_FALSE(impl.FindCaptionButton(kMinimize)->m_bFocused);
        // The button is held down while the mouse goes away, so the leave has a pressed state to
        // clear as well as a hot one. No command may come of it.
        impl.PressCaptionButton();
        marlevo::user::InjectMouseMove(POINT{1010, 750});  // off the dialog
        PumpUntilIdle();
        EXPECT_EQ(dialog.leaves, 1) << "one non-client leave";
        EXPECT_EQ(impl.GetHotCaptionButton(), 0u);
        EXPECT_EQ(impl.GetPressedCaptionButton(), 0u);
        EXPECT_FALSE(impl.FindCaptionButton(kMaximize)->m_bPushed);
        EXPECT_FALSE(impl.FindCaptionButton(kMaximize)->m_bFocused);
    }
    EXPECT_TRUE(dialog.commands.empty());
}

// ---------------------------------------------------------------- size and maximised place

TEST_F(DialogFrameTest, OnlyAFixedCaptionedDialogWithoutLayoutGetsThePaddedBorder)
{
    // The inset expected on each side of a padded dialog: the system's padded border plus its
    // plain border, read from the metrics so that the test holds for other values.
    const int pad = ::GetSystemMetrics(SM_CXPADDEDBORDER) + ::GetSystemMetrics(SM_CXBORDER);
    struct Row {
        const char* name;
        DWORD style;
        bool layout, maximised, padded;
    } rows[] = {
        {"fixed with a caption", WS_CAPTION | WS_SYSMENU, false, false, true},
        {"resizable", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, false, false, false},
        {"fixed with a layout", WS_CAPTION | WS_SYSMENU, true, false, false},
        {"maximised", WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, false, true, false},
        {"without a caption", WS_BORDER | WS_SYSMENU, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CommandNotingDialog& dialog = Make(WS_POPUP | row.style);
        CKTDlgImpl& impl = dialog.Impl();
        if (row.maximised) dialog.ShowWindow(SW_MAXIMIZE);
        // The layout is handed straight to the dialog's field and stays the test's to delete. It
        // is deleted and the field set to null before the window is destroyed, so that no freed
        // pointer is left behind.
        if (row.layout) impl.m_pLayout = new CKTStaticLayout;
        const int caption = impl.GetCaptionHeight();
        // WS_CAPTION consists of two bits, so both are compared. The row with WS_BORDER alone has
        // one of them and must have no caption height.
        EXPECT_EQ(caption > 0, (row.style & WS_CAPTION) == WS_CAPTION);
        RECT rect{100, 100, 400, 300};
        const BOOL handled = impl.HandleNcCalcSize(rect);
        const int inset = row.padded ? pad : 0;
        // The padding goes on all four sides and the caption on the top alone. With a padding of 5
        // and a caption of 23, for example, the rectangle 100, 100, 400, 300 becomes 105, 128,
        // 395, 295. Without padding just the top moves, to 123.
        EXPECT_EQ(CRect(rect), CRect(100 + inset, 100 + inset + caption, 400 - inset, 300 - inset));
        EXPECT_EQ(handled, row.maximised ? TRUE : FALSE) << "only a maximised dialog skips the system's calculation";
        delete impl.m_pLayout;
        impl.m_pLayout = nullptr;
        dialog.DestroyWindow();
    }
    // Keeping the system's metrics leaves the size to the system.
    CKTDlgImpl::s_bStandardFrameMetrics = TRUE;
    CommandNotingDialog& standard = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU);
    RECT rect{100, 100, 400, 300};
    EXPECT_FALSE(standard.Impl().HandleNcCalcSize(rect));
    EXPECT_EQ(CRect(rect), CRect(100, 100, 400, 300));
    CKTDlgImpl::s_bStandardFrameMetrics = FALSE;
}

TEST_F(DialogFrameTest, TheMaximisedPlaceLeavesTwoPixelsToAnAutoHiddenTaskbar)
{
    // The work area belongs to the whole simulated system and not to the dialog, so it is kept
    // here and put back at the end for later tests.
    RECT savedWork{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &savedWork, 0);
    struct Row {
        const char* name;
        int edge;        // ABE_*, -1 none
        RECT work;       // the primary monitor's work area
        RECT maximised;  // position and far corner, relative to the monitor
    } rows[] = {
        {"no taskbar", -1, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {"taskbar kept on the left", -1, {40, 0, 1024, 768}, {40, 0, 1024, 768}},
        {"taskbar kept on the top", -1, {0, 30, 1024, 768}, {0, 30, 1024, 768}},
        {"auto-hidden on the left", ABE_LEFT, {0, 0, 1024, 768}, {2, 0, 1024, 768}},
        {"auto-hidden on the top", ABE_TOP, {0, 0, 1024, 768}, {0, 2, 1024, 768}},
        {"auto-hidden on the right", ABE_RIGHT, {0, 0, 1024, 768}, {0, 0, 1022, 768}},
        {"auto-hidden at the bottom", ABE_BOTTOM, {0, 0, 1024, 768}, {0, 0, 1024, 766}},
    };
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX);
    // The expected rectangles end exactly at the work area, which holds for a window without a
    // system border. With WS_BORDER still set the expectations would not apply.
    ASSERT_FALSE(dialog.GetStyle() & WS_BORDER) << "the look took the border";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ::SystemParametersInfoA(SPI_SETWORKAREA, 0, const_cast<RECT*>(&row.work), 0);
        marlevo::user::SetProfileAutoHideTaskbar(row.edge);
        globalData.bAutoHideTaskbarsChecked = FALSE;  // detected once per process
        MINMAXINFO info{};
        // The handler is called directly and fills in the structure without maximising the window,
        // so one dialog can serve all the rows.
        dialog.Impl().HandleGetMinMaxInfo(&info);
        const CRect& want = row.maximised;
        EXPECT_EQ(CPoint(info.ptMaxPosition), want.TopLeft());
        // The size is measured from the maximised position, not from the monitor's corner. With
        // the taskbar hidden on the left the position is 2, 0 and the width 1022, so the window
        // still ends at 1024. Hidden on the right, the position is 0, 0 and the width is again
        // 1022.
        EXPECT_EQ(CSize(info.ptMaxSize.x, info.ptMaxSize.y), want.Size()) << "the window ends at the far corner";
    }
    marlevo::user::SetProfileAutoHideTaskbar(-1);
    // Clearing the flag again makes the next user of the global data detect the taskbar anew
    // instead of keeping the last row's answer.
    globalData.bAutoHideTaskbarsChecked = FALSE;
    ::SystemParametersInfoA(SPI_SETWORKAREA, 0, &savedWork, 0);
}

// ---------------------------------------------------------------- applying the look and leaving it

CRect RegionBox(HWND window)
{
    // GetWindowRgn copies into a region that must already exist, so an empty one is made first.
    // The copy belongs to this function and is deleted before it returns; the window's own region
    // is not touched.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    CRect box;
    // ERROR is returned for a window that has no region. An empty box therefore means that none is
    // set, which the tests use to see that the look has let go.
    if (::GetWindowRgn(window, region) == ERROR) box.SetRectEmpty();
    else ::GetRgnBox(region, box);
    ::DeleteObject(region);
    return box;
}

TEST_F(DialogFrameTest, TheLookTakesTheBorderAndSetsTheRegionAndGivesBothBack)
{
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX);
    CKTDlgImpl& impl = dialog.Impl();
    const HWND window = dialog.GetSafeHwnd();
    CRect before;
    dialog.GetWindowRect(before);
    EXPECT_FALSE(dialog.GetStyle() & WS_BORDER);
    EXPECT_TRUE(impl.IsRegionSet());
    EXPECT_EQ(RegionBox(window), CRect(0, 0, before.Width(), before.Height()));

    DialogFrameLook::s_bDrawsFrames = FALSE;
    // Changing the switch alone does nothing to an existing window. This call compares the look
    // with the window's present state and adds or removes the border and the region to match.
    impl.ApplyNonClientLook();
    EXPECT_TRUE(dialog.GetStyle() & WS_BORDER) << "the border is back";
    EXPECT_FALSE(impl.IsRegionSet());
    EXPECT_TRUE(RegionBox(window).IsRectEmpty());
    CRect after;
    dialog.GetWindowRect(after);
    EXPECT_EQ(after, before) << "the window keeps its place and size";

    // Maximised under the look, then the look goes: the system's border
    // goes round the maximised rectangle and the top moves down by a caption.
    DialogFrameLook::s_bDrawsFrames = TRUE;
    impl.ApplyNonClientLook();
    dialog.ShowWindow(SW_MAXIMIZE);
    PumpUntilIdle();
    ASSERT_TRUE(dialog.IsZoomed());
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    CRect maximised;
    dialog.GetWindowRect(maximised);
    EXPECT_EQ(maximised, CRect(work)) << "maximised without a border fills the work area";
    DialogFrameLook::s_bDrawsFrames = FALSE;
    impl.ApplyNonClientLook();
    EXPECT_TRUE(dialog.GetStyle() & WS_BORDER);
    // AdjustWindowRectEx grows the rectangle by the border and, at the top, by the caption too.
    // Adding the caption height takes that part back. With a top of 0, a border of 3 and a caption
    // of 23, the top goes to -26 and then to -3, so the window overhangs by its border alone.
    CRect expected = maximised;
    ::AdjustWindowRectEx(expected, dialog.GetStyle(), FALSE, dialog.GetExStyle());
    expected.top += ::GetSystemMetrics(SM_CYCAPTION);
    CRect restored;
    dialog.GetWindowRect(restored);
    EXPECT_EQ(restored, expected);

    // And the look again on the maximised dialog: maximised anew without the border.
    DialogFrameLook::s_bDrawsFrames = TRUE;
    impl.ApplyNonClientLook();
    EXPECT_FALSE(dialog.GetStyle() & WS_BORDER);
    EXPECT_TRUE(dialog.IsZoomed());
    dialog.GetWindowRect(maximised);
    EXPECT_EQ(maximised, CRect(work));
}

TEST_F(DialogFrameTest, TheShadowIsTheManagersWindowsOrTheClassDropShadow)
{
    DialogFrameLook::s_bShadows = TRUE;
    const BOOL savedOption = globalData.bShadowsAllowed;
    for (const BOOL windows : {TRUE, FALSE}) {
        SCOPED_TRACE(windows ? "shadow windows" : "class drop shadow");
        // Set before the dialog is made, because it decides which kind of shadow the dialog gets:
        // separate windows run by a manager, or the drop shadow style of the window class. A
        // dialog must not have both.
        globalData.bShadowsAllowed = windows;
        CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
        CKTDlgImpl& impl = dialog.Impl();
        const HWND window = dialog.GetSafeHwnd();
        // CS_DROPSHADOW is a style of the window class and not of the single window, so it is read
        // from the class, and it must be taken off again when the look stops giving shadows.
        const bool dropShadow = (::GetClassLongPtrA(window, GCL_STYLE) & CS_DROPSHADOW) != 0;
        if (windows) {
            ASSERT_NE(impl.GetShadowManager(), nullptr);
            // The dialog has WS_THICKFRAME, so its shadow windows must be resizable as well.
            EXPECT_TRUE(impl.GetShadowManager()->IsResizable());
            EXPECT_EQ(impl.GetShadowManager()->GetShadowSize(), CSize(6, 6));
            EXPECT_FALSE(dropShadow);
        } else {
            EXPECT_EQ(impl.GetShadowManager(), nullptr);
            EXPECT_TRUE(dropShadow);
        }
        // A look without shadows takes both away again.
        DialogFrameLook::s_bShadows = FALSE;
        impl.ApplyNonClientLook();
        EXPECT_EQ(impl.GetShadowManager(), nullptr);
        EXPECT_FALSE(::GetClassLongPtrA(window, GCL_STYLE) & CS_DROPSHADOW);
        DialogFrameLook::s_bShadows = TRUE;
        dialog.DestroyWindow();
    }
    globalData.bShadowsAllowed = savedOption;
}

// ---------------------------------------------------------------- bands continued into the frame

TEST_F(DialogFrameTest, BandsContinueIntoTheFrameBesideTheClientArea)
{
    // The look's own frame takes the outermost two pixels on each side. Continued bands may fill
    // the frame from there inwards to the client area.
    DialogFrameLook::s_extent = CSize(2, 2);
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU);
    CKTDlgImpl& impl = dialog.Impl();
    PumpUntilIdle();
    CRect window;
    dialog.GetWindowRect(window);
    CRect client;
    dialog.GetClientRect(client);
    CRect clientOnScreen = client;
    dialog.ClientToScreen(clientOnScreen);
    const int left = clientOnScreen.left - window.left;  // the side border
    // The checks use column 2, the first inside the extent, and column left - 1, the last before
    // the client area. A border wider than 3 keeps the two apart.
    ASSERT_GT(left, 3);
    // Takes window coordinates and reads what is really on the desktop, so the checks see the
    // painted frame and not just the calls made.
    auto pixel = [&](int x, int y) { return HeadlessDesktop::Pixel(window.left + x, window.top + y); };
    const int clientTop = clientOnScreen.top - window.top;
    const int clientBottom = clientOnScreen.bottom - window.top;

    // Kind 1, a top band: the strips beside it take the control area's fill.
    DialogFrameLook::s_calls.clear();
    EXPECT_TRUE(impl.DrawNonClientArea(CRect(0, 0, client.right, 30), 1));
    EXPECT_EQ(DialogFrameLook::s_calls, std::vector<std::string>{"control area"});
    EXPECT_EQ(pixel(left - 1, clientTop + 10), DialogFrameLook::kControlArea);
    EXPECT_EQ(pixel(2, clientTop + 10), DialogFrameLook::kControlArea) << "from the frame's extent inwards";
    EXPECT_NE(pixel(1, clientTop + 10), DialogFrameLook::kControlArea) << "outside the extent";
    EXPECT_NE(pixel(left - 1, clientTop + 40), DialogFrameLook::kControlArea) << "below the band";

    // Kind 2, a bottom band: down to the frame's extent above the window's bottom.
    EXPECT_TRUE(impl.DrawNonClientArea(CRect(0, client.bottom - 20, client.right, client.bottom), 2));
    EXPECT_EQ(pixel(window.Width() / 2, clientBottom + 1), DialogFrameLook::kFooter);
    EXPECT_EQ(pixel(window.Width() / 2, window.Height() - 3), DialogFrameLook::kFooter);
    // Two rows are left to the look's frame at the bottom. Row Height - 3 is the last one the band
    // may fill, and Height - 2 must keep its colour.
    EXPECT_NE(pixel(window.Width() / 2, window.Height() - 2), DialogFrameLook::kFooter);
    EXPECT_EQ(pixel(left - 1, clientBottom - 10), DialogFrameLook::kFooter);

    // Kind 0: the owner draws into the area it is handed.
    SentMessages sent({VIVI_ONDRAWNCSPECIALAREA});
    EXPECT_TRUE(impl.DrawNonClientArea(CRect(0, 0, client.right, 30), 0));
    ASSERT_EQ(sent.Count(dialog.GetSafeHwnd(), VIVI_ONDRAWNCSPECIALAREA), 1);

    // Kind 3: the background continues; the image offset follows the area.
    CBrush red(RGB(200, 0, 0));
    // The brush is only lent to the dialog. The field is set back to null right after the drawing,
    // before the local brush object deletes its handle.
    impl.m_hFrameBackgroundBrush = static_cast<HBRUSH>(red.GetSafeHandle());
    EXPECT_TRUE(impl.DrawNonClientArea(client, 3));
    impl.m_hFrameBackgroundBrush = nullptr;
    EXPECT_EQ(pixel(left - 1, clientBottom - 5), RGB(200, 0, 0));
    EXPECT_EQ(pixel(left - 1, clientBottom + 1), RGB(200, 0, 0)) << "down to the extent above the bottom";
    // The filled area starts at column 2 of the window while the client area starts at column
    // left, so the offset is 2 - left, which is negative. With a side border of 8 it would be -6.
    // This keeps a background image in line across the border.
    EXPECT_EQ(impl.m_ptBackgroundOffset, CPoint(2 - left, 0));

    // A band touching neither the client's top nor its bottom: nothing.
    DialogFrameLook::s_calls.clear();
    EXPECT_FALSE(impl.DrawNonClientArea(CRect(0, 10, client.right, 20), 1));
    EXPECT_TRUE(DialogFrameLook::s_calls.empty());
    // Nor without the look's extent.
    DialogFrameLook::s_extent = CSize(0, 0);
    EXPECT_FALSE(impl.DrawNonClientArea(CRect(0, 0, client.right, 30), 1));
    EXPECT_TRUE(DialogFrameLook::s_calls.empty());
}

// ---------------------------------------------------------------- activation, minimising, region updates

TEST_F(DialogFrameTest, ActivationReachesTheLookAndTheShadowAndStayActiveHoldsIt)
{
    DialogFrameLook::s_bShadows = TRUE;
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX);
    dialog.m_bNoteCommands = FALSE;
    CKTShadowManager* shadow = dialog.Impl().GetShadowManager();
    ASSERT_NE(shadow, nullptr);
    // The look is told about each change as it comes, while the shadow follows the active state
    // that results. The two differ in the row that stays active: the look hears a deactivation,
    // yet the shadow remains on.
    struct Row {
        const char* name;
        UINT message;
        WPARAM flag;
        bool stayActive;
        const char* lookHears;
        BOOL shadowOn;
    } rows[] = {
        {"deactivated", WM_NCACTIVATE, FALSE, false, "deactivate", FALSE},
        {"activated", WM_NCACTIVATE, TRUE, false, "activate", TRUE},
        {"deactivated while staying active", WM_NCACTIVATE, FALSE, true, "deactivate", TRUE},
        {"disabled", WM_ENABLE, FALSE, false, "deactivate", FALSE},
        {"enabled", WM_ENABLE, TRUE, false, "activate", TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The dialog's own activation sets the flag while it is active.
        dialog.m_nFlags &= ~WF_STAYACTIVE;
        if (row.stayActive) dialog.m_nFlags |= WF_STAYACTIVE;
        DialogFrameLook::s_calls.clear();
        // EnableWindow sends WM_ENABLE only when the state really changes. The enabled row
        // therefore depends on the disabled row before it.
        if (row.message == WM_ENABLE) dialog.EnableWindow(BOOL(row.flag));
        else dialog.SendMessage(row.message, row.flag, 0);
        // The log may hold other calls besides the one looked for, so its presence is checked and
        // not the whole list.
        EXPECT_NE(std::find(DialogFrameLook::s_calls.begin(), DialogFrameLook::s_calls.end(), row.lookHears),
                  DialogFrameLook::s_calls.end());
        EXPECT_EQ(shadow->IsEnabled(), row.shadowOn);
        if (row.stayActive) {
            EXPECT_TRUE(dialog.m_nFlags & WF_STAYACTIVE) << "the flag is given back";
        }
    }

    // Minimising hides the shadow's windows at once (the command's low bits do not count).
    dialog.SendMessage(WM_NCACTIVATE, TRUE, 0);
    // The position leaves room for the shadow on all four sides of the desktop. The check that
    // follows makes sure a shadow window is visible first, as otherwise hiding it would prove
    // nothing.
    dialog.SetWindowPos(nullptr, 100, 100, 300, 200, SWP_NOZORDER);
    ASSERT_TRUE(shadow->GetSide(0)->IsWindowVisible());
    dialog.Impl().HandleSysCommand(SC_MINIMIZE | 0x2);
    for (int side = 0; side < 4; ++side) EXPECT_FALSE(shadow->GetSide(side)->IsWindowVisible()) << side;
}

TEST_F(DialogFrameTest, TheLookPaintsTheFrameUnlessTheMetricsAreBeingRefreshed)
{
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | kBoxes);
    // The look logs more than caption painting. This keeps the entries that begin with "caption",
    // in order, so other drawing does not disturb the comparisons.
    auto paints = [] {
        std::vector<std::string> captions;
        for (const std::string& call : DialogFrameLook::s_calls)
            if (call.rfind("caption", 0) == 0) captions.push_back(call);
        return captions;
    };
    DialogFrameLook::s_calls.clear();
    // A wParam of 1 asks for the whole frame to be painted. Exactly one caption entry must result,
    // and its 3 agrees with the three buttons this style gets.
    dialog.SendMessage(WM_NCPAINT, 1, 0);
    EXPECT_EQ(paints(), std::vector<std::string>{"caption 3"});

    // A button that turns hot is painted alone.
    DialogFrameLook::s_calls.clear();
    CRect window;
    dialog.GetWindowRect(window);
    dialog.Impl().TrackCaptionButtons(RectOf(dialog.Impl().FindCaptionButton(kClose)).CenterPoint() + window.TopLeft());
    ASSERT_FALSE(paints().empty());
    // The first painting must be the single button. Further entries are not ruled out, so just the
    // front one is compared.
    EXPECT_EQ(paints().front(), "caption 3 one button");

    // This flag is global and is cleared at the end of the test, since painting by the look would
    // otherwise stay off for later dialogs.
    globalData.bInUpdateSysMetrics = TRUE;
    DialogFrameLook::s_calls.clear();
    dialog.SendMessage(WM_NCPAINT, 1, 0);
    EXPECT_TRUE(paints().empty()) << "the system paints while the metrics change";
    globalData.bInUpdateSysMetrics = FALSE;
}

TEST_F(DialogFrameTest, TheRegionFollowsSizeAndFrameChangesOnly)
{
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    struct Row {
        const char* name;
        UINT flags;
        bool region;
    } rows[] = {
        {"a move", SWP_NOSIZE, false},
        {"a frame change", SWP_NOSIZE | SWP_FRAMECHANGED, true},
        {"a new size", 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DialogFrameLook::s_calls.clear();
        // The structure is passed in directly and the window itself does not move. The size 321 by
        // 234 is given in it alone, so finding it in the log shows that the region was built from
        // the structure, even in the row with SWP_NOSIZE and a frame change.
        WINDOWPOS pos{dialog.GetSafeHwnd(), nullptr, 0, 0, 321, 234, row.flags};
        dialog.Impl().UpdateFrameRegion(pos);
        EXPECT_EQ(DialogFrameLook::s_calls,
                  row.region ? std::vector<std::string>{"region 321x234"} : std::vector<std::string>{});
    }
}

}  // namespace
