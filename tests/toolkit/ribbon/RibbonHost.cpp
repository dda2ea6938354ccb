#include "tests/toolkit/ribbon/RibbonHost.h"

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/core/KTGlobalData.h"

namespace ribbon_fixture {

BOOL CommandFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    commands.push_back(LOWORD(wParam));
    return CFrameWnd::OnCommand(wParam, lParam);
}

LRESULT CommandFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= 0xC000 && message <= 0xFFFF) registered.push_back({message, wParam, lParam});
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

RibbonHost::RibbonHost(int dpi) : desktop(std::make_unique<marlevo::testkit::HeadlessDesktop>(800, 600, dpi))
{
    KTRebuildGlobalDataForTest();
    frame = new CommandFrame;
    frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 400));
    bar.Create(AfxRegisterWndClass(0), "Ribbon", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 150), frame, 1);
    Pump();
}

RibbonHost::~RibbonHost()
{
    bar.DestroyWindow();
    if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    Pump();
    desktop.reset();
    KTRebuildGlobalDataForTest();
}

void RibbonHost::Pump() { marlevo::testkit::PumpUntilIdle(); }

}  // namespace ribbon_fixture
