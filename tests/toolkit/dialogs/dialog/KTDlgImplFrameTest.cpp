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
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/dialogs/dialog/DialogFrameLook.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/core/KTGlobalData.h"

using namespace dlgtest;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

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
    int leaves = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCMOUSELEAVE) ++leaves;
        if (message == WM_SYSCOMMAND && m_bNoteCommands) {
            commands.push_back(UINT(wParam & 0xFFF0));
            return 0;
        }
        return CKTDialog::WindowProc(message, wParam, lParam);
    }

public:
    BOOL m_bNoteCommands = TRUE;

private:
    std::vector<BYTE> m_bytes;
};

std::vector<UINT> HitsOf(const CKTDlgImpl& impl)
{
    std::vector<UINT> hits;
    for (CKTFrameCaptionButton* button : impl.CaptionButtons()) hits.push_back(button->GetHit());
    return hits;
}

CRect RectOf(const CKTFrameCaptionButton* button)
{
    CRect rect;
    button->GetRect(rect);
    return rect;
}

class DialogFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DialogFrameLook::Reset();
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(DialogFrameLook));
    }
    void TearDown() override
    {
        for (auto& dialog : dialogs) {
            if (dialog->GetSafeHwnd() != nullptr) dialog->DestroyWindow();
        }
        dialogs.clear();
        if (parent.GetSafeHwnd() != nullptr) parent.DestroyWindow();
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        ResetSystemProfile();
        KTRebuildGlobalDataForTest();
    }

    // A themed dialog with the themed frame, shown; an edit fills its
    // client area's lower right quarter.
    CommandNotingDialog& Make(DWORD style, DWORD exStyle = 0, CWnd* owner = nullptr)
    {
        marlevo::dialog::TemplateWriter writer(style, exStyle, RECT{10, 10, 170, 110}, "Frame", 8, "MS Shell Dlg");
        writer.AddItem("Edit", "", kEditId, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{80, 50, 150, 90});
        dialogs.push_back(std::make_unique<CommandNotingDialog>(writer.Bytes()));
        CommandNotingDialog& dialog = *dialogs.back();
        dialog.EnableThemedLook(TRUE, TRUE);
        EXPECT_TRUE(dialog.Make(owner));
        dialog.ShowWindow(SW_SHOW);
        PumpUntilIdle();
        return dialog;
    }
    CWnd& Parent()
    {
        if (parent.GetSafeHwnd() == nullptr)
            parent.CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700),
                            nullptr, 0);
        return parent;
    }
    static void UseSystem(DWORD build)
    {
        SetProfileVersion(SystemVersion{10, 0, build});
        KTRebuildGlobalDataForTest();
    }

    HeadlessDesktop desktop{1024, 768};
    std::vector<std::unique_ptr<CommandNotingDialog>> dialogs;
    CWnd parent;
};

// ---------------------------------------------------------------- when the frame look applies

TEST_F(DialogFrameTest, TheFrameLookAppliesOnlyWithEveryConditionMet)
{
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
        impl.m_bBackstageMode = row.backstage;
        if (row.menu) ::SetMenu(dialog.GetSafeHwnd(), ::CreateMenu());
        impl.m_bThemedControls = row.themedControls;
        impl.m_bThemedFrame = row.themedFrame;
        DialogFrameLook::s_bDrawsFrames = row.lookDraws;
        EXPECT_EQ(impl.IsThemedFrameActive(), row.applies);
        DialogFrameLook::s_bDrawsFrames = TRUE;
        HMENU menu = ::GetMenu(dialog.GetSafeHwnd());
        dialog.DestroyWindow();
        if (menu != nullptr) ::DestroyMenu(menu);
    }
}

// ---------------------------------------------------------------- caption buttons

TEST_F(DialogFrameTest, EachStyleGetsItsCaptionButtonsPlacedRightToLeft)
{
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
        const int height = std::min(DialogFrameLook::kButtonHeight, impl.GetCaptionHeight() - 2);
        const int top = caption.top + (caption.Height() - height) / 2;
        int right = caption.right;
        for (CKTFrameCaptionButton* button : impl.CaptionButtons()) {
            EXPECT_EQ(RectOf(button), CRect(right - DialogFrameLook::kButtonWidth, top, right, top + height))
                << "button " << button->GetHit();
            right -= DialogFrameLook::kButtonWidth;
        }
        dialog.DestroyWindow();
    }
}

TEST_F(DialogFrameTest, CaptionButtonsAreEnabledByTheirSystemMenuItems)
{
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | kBoxes);
    CKTDlgImpl& impl = dialog.Impl();
    CMenu* menu = dialog.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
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
        for (UINT item : {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE})
            menu->EnableMenuItem(item, MF_BYCOMMAND | (item == row.grey ? MF_GRAYED : MF_ENABLED));
        dialog.ShowWindow(row.iconic ? SW_MINIMIZE : SW_RESTORE);
        PumpUntilIdle();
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

UINT HitInClient(CKTDialog& dialog, CPoint point)
{
    dialog.ClientToScreen(&point);
    return dialog.Impl().HitTestNonClient(point);
}

TEST_F(DialogFrameTest, HitCodesOfEveryPartInEachStateAndSystem)
{
    // -1: the part does not exist in that state.
    struct Expected {
        int grip, clientDragged, clientStill, control, close, maximize, minimize, icon, caption;
    };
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
        ASSERT_EQ(dialog.IsZoomed(), row.state == State::Maximised);
        ASSERT_EQ(dialog.IsIconic(), row.state == State::Iconic);
        const Expected& e = row.expected;
        dialog.GetClientRect(client);
        const CPoint empty(client.left + 8, client.top + 8);  // no control there
        CRect edit;
        ::GetWindowRect(::GetDlgItem(dialog.GetSafeHwnd(), kEditId), &edit);
        dialog.ScreenToClient(&edit);
        if (e.grip >= 0) {
            impl.m_rectSizeGrip = CRect(client.right - 16, client.bottom - 16, client.right, client.bottom);
            EXPECT_EQ(HitInClient(dialog, impl.m_rectSizeGrip.CenterPoint()), UINT(e.grip)) << "size grip";
        }
        impl.m_rectSizeGrip.SetRectEmpty();
        if (e.clientDragged >= 0) {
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
            CKTFrameCaptionButton* found = impl.FindCaptionButton(button.hit);
            ASSERT_NE(found, nullptr) << "button " << button.hit;
            EXPECT_EQ(HitInWindow(dialog, RectOf(found).CenterPoint()), UINT(button.expected)) << "button " << button.hit;
        }
        const CRect caption = impl.GetCaptionRect();
        EXPECT_EQ(HitInWindow(dialog, CPoint(caption.left + 2, caption.CenterPoint().y)), UINT(e.icon)) << "icon";
        EXPECT_EQ(HitInWindow(dialog, CPoint(caption.left + 40, caption.CenterPoint().y)), UINT(e.caption))
            << "caption";
        dialog.DestroyWindow();
    }
}

// ---------------------------------------------------------------- pressing the caption buttons

class CaptionClickTest : public DialogFrameTest {
protected:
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
        impl.TrackCaptionButtons(ScreenCentre(dialog, pressOn));
        EXPECT_TRUE(impl.ClickCaptionButton(ScreenCentre(dialog, pressOn), FALSE));
        EXPECT_EQ(impl.GetPressedCaptionButton(), pressOn);
        EXPECT_TRUE(impl.FindCaptionButton(pressOn)->m_bPushed);
        impl.TrackCaptionButtons(ScreenCentre(dialog, releaseOn));
        EXPECT_TRUE(impl.ClickCaptionButton(ScreenCentre(dialog, releaseOn), TRUE));
        PumpUntilIdle();
    }
};

TEST_F(CaptionClickTest, ReleasingOnThePressedButtonSendsItsCommand)
{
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
        EXPECT_EQ(dialog.commands, std::vector<UINT>{row.command});
        EXPECT_EQ(dialog.Impl().GetPressedCaptionButton(), 0u);
        EXPECT_EQ(dialog.Impl().GetHotCaptionButton(), 0u);
        dialog.DestroyWindow();
    }
    CommandNotingDialog& help = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_CONTEXTHELP);
    Click(help, kHelp, kHelp);
    EXPECT_EQ(help.commands, std::vector<UINT>{SC_CONTEXTHELP});
}

TEST_F(CaptionClickTest, ReleasingOnAnotherButtonSendsNothingAndClearsBoth)
{
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | kBoxes);
    Click(dialog, kClose, kMaximize);
    EXPECT_TRUE(dialog.commands.empty());
    EXPECT_EQ(dialog.Impl().GetPressedCaptionButton(), 0u);
    EXPECT_EQ(dialog.Impl().GetHotCaptionButton(), 0u);
    for (CKTFrameCaptionButton* button : dialog.Impl().CaptionButtons()) {
        EXPECT_FALSE(button->m_bPushed) << button->GetHit();
        EXPECT_FALSE(button->m_bFocused) << button->GetHit();
    }
}

TEST_F(CaptionClickTest, ADisabledButtonNeverBecomesHotOrPressed)
{
    CommandNotingDialog& dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | kBoxes);
    dialog.GetSystemMenu(FALSE)->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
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
    MSG down{dialog.GetSafeHwnd(), WM_NCLBUTTONDOWN, kClose, MAKELPARAM(close.x, close.y), 0, {}};
    MSG up = down;
    up.message = WM_NCLBUTTONUP;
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
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first hover" : "second hover");
        dialog.leaves = 0;
        marlevo::user::InjectMouseMove(ScreenCentre(dialog, kMinimize));
        PumpUntilIdle();
        marlevo::user::InjectMouseMove(ScreenCentre(dialog, kMaximize));
        PumpUntilIdle();
        EXPECT_EQ(impl.GetHotCaptionButton(), kMaximize);
        EXPECT_TRUE(impl.FindCaptionButton(kMaximize)->m_bFocused);
        EXPECT_FALSE(impl.FindCaptionButton(kMinimize)->m_bFocused);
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

}  // namespace
