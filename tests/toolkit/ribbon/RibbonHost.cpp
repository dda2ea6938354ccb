/*
 * Gives ribbon elements a bar window to belong to and a plain frame that logs what they send.
 * Commands are recorded and then passed on to CFrameWnd, whose routing finds the update handlers
 * through the message map; those handlers read the frame's public flags, so a test changes a flag
 * and lets the next update show it. The host creates the frame before the bar, its child, and
 * destroys them in the opposite order.
 */
#include "tests/toolkit/ribbon/RibbonHost.h"

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "toolkit/core/KTGlobalData.h"

namespace ribbon_fixture {

BOOL CommandFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    commands.push_back(LOWORD(wParam));
    return CFrameWnd::OnCommand(wParam, lParam);
}

// clang-format off
BEGIN_MESSAGE_MAP(CommandFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(kInputsPane, OnUpdateInputs)
    ON_UPDATE_COMMAND_UI(kOutputsPane, OnUpdateOutputs)
    ON_UPDATE_COMMAND_UI(kLogPane, OnUpdateLog)
    ON_UPDATE_COMMAND_UI(kPreferences, OnUpdatePreferences)
    ON_UPDATE_COMMAND_UI(kLogin, OnUpdateLogin)
    ON_UPDATE_COMMAND_UI(kLogout, OnUpdateLogout)
    ON_UPDATE_COMMAND_UI(kAddInput, OnUpdateAddInput)
    ON_UPDATE_COMMAND_UI(kDeleteInput, OnUpdateSelectedInput)
    ON_UPDATE_COMMAND_UI(kConfigureInput, OnUpdateSelectedInput)
    ON_UPDATE_COMMAND_UI(kStartProcessor, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(kStopProcessor, OnUpdateAlways)
END_MESSAGE_MAP()
// clang-format on

// The panes' toggles are enabled outside print preview.
void CommandFrame::OnUpdateInputs(CCmdUI* state)
{
    state->Enable(TRUE);
    state->SetCheck(inputsVisible);
}

void CommandFrame::OnUpdateOutputs(CCmdUI* state)
{
    state->Enable(TRUE);
    state->SetCheck(outputsVisible);
}

void CommandFrame::OnUpdateLog(CCmdUI* state)
{
    state->Enable(TRUE);
    state->SetCheck(logVisible);
}
void CommandFrame::OnUpdatePreferences(CCmdUI* state) { state->Enable(!locked); }
// Login and logout are never enabled together, and both are disabled without the configuration
// password. With the initial flags, login is enabled and logout is not.
void CommandFrame::OnUpdateLogin(CCmdUI* state) { state->Enable(useConfigPassword && !loggedIn); }
void CommandFrame::OnUpdateLogout(CCmdUI* state) { state->Enable(useConfigPassword && loggedIn); }
void CommandFrame::OnUpdateAddInput(CCmdUI* state) { state->Enable(!locked); }
// Serves both delete and configure: a selected input on a locked frame still leaves them disabled.
void CommandFrame::OnUpdateSelectedInput(CCmdUI* state) { state->Enable(inputSelected && !locked); }
// The map has no command handlers, and a frame by default greys a command that has neither kind,
// so this handler keeps the processor commands clickable.
void CommandFrame::OnUpdateAlways(CCmdUI* state) { state->Enable(TRUE); }

LRESULT CommandFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= 0xC000 && message <= 0xFFFF) registered.push_back({message, wParam, lParam});
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

RibbonHost::RibbonHost(int dpi) : desktop(std::make_unique<marlevo::testkit::HeadlessDesktop>(800, 600, dpi))
{
    // The desktop already exists here, as a member initialised before the body, so the global data
    // is built against its DPI.
    KTRebuildGlobalDataForTest();
    frame = new CommandFrame;
    frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 400));
    // The structure tests count their own categories: the bar's layout makes
    // no print-preview category among them unless a test enables it.
    bar.EnablePrintPreviewCategory(FALSE);
    bar.Create(AfxRegisterWndClass(0), "Ribbon", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 150), frame, 1);
    Pump();
}

RibbonHost::~RibbonHost()
{
    // The bar object is a member and outlives this body, so its window is destroyed explicitly
    // while the desktop is still there.
    bar.DestroyWindow();
    if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    Pump();
    desktop.reset();
    KTRebuildGlobalDataForTest();
}

void RibbonHost::Pump() { marlevo::testkit::PumpUntilIdle(); }

}  // namespace ribbon_fixture
