/*
 * Gives each test a popup frame with docking and, on request, an Outlook bar filled with numbered
 * custom pages. MakeBar has to run before AddPages, ResizeBar or PageButton, since they go through
 * the bar pointer. At the end the bar goes first, then the frame that is its parent.
 */
#include "tests/toolkit/panes/OutlookBarFixture.h"

#include <string>

#include "toolkit/docking/KTDockingStatics.h"

namespace outlooktest {

BEGIN_MESSAGE_MAP(BarFrame, CKTFrameWnd)
    ON_REGISTERED_MESSAGE(VIVI_ON_CHANGING_ACTIVE_TAB, OnChanging)
    ON_REGISTERED_MESSAGE(VIVI_ONCHANGE_ACTIVE_TAB, OnChanged)
    ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

void BarFrame::OnEnterIdle(UINT reason, CWnd* window)
{
    if (reason != MSGF_DIALOGBOX || window == nullptr || !onDialogIdle) return;
    // The callback is moved out and the member cleared before the call: the step may cause further
    // idle messages, which then find the member empty and return.
    auto step = std::move(onDialogIdle);
    onDialogIdle = nullptr;
    step(window->GetSafeHwnd());
}

BOOL BarFrame::Make(const CRect& rect)
{
    if (!Create(nullptr, "Outlook bar", WS_POPUP | WS_VISIBLE, rect)) return FALSE;
    return DockManager().Create(this);
}

void OutlookBarTest::SetUp()
{
    frame = new BarFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Make(CRect(0, 0, 500, 400)));
}

void OutlookBarTest::TearDown()
{
    if (bar != nullptr && bar->GetSafeHwnd() != nullptr) bar->DestroyWindow();
    delete bar;
    frame->DestroyWindow();
}

void OutlookBarTest::MakeBar(int width, int height, DWORD controlBarStyle)
{
    bar = new CKTOutlookBar;
    ASSERT_TRUE(bar->Create("Shortcuts", frame, CRect(0, 0, width, height), 0xE800, WS_CHILD | WS_VISIBLE,
                            controlBarStyle));
    ResizeBar(width, height);
}

void OutlookBarTest::AddPages(int count)
{
    const int first = Tabs().GetTabsNum();
    // Numbering continues after the tabs already there: with 2 pages, a count of 3 adds "Page 3"
    // to "Page 5" with ids 503 to 505.
    for (int n = first; n < first + count; ++n)
        ASSERT_NE(bar->CreateCustomPage(("Page " + std::to_string(n + 1)).c_str(), UINT(501 + n)), nullptr);
}

void OutlookBarTest::ResizeBar(int width, int height)
{
    bar->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    bar->GetClientRect(client);
    Tabs().SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

CRect OutlookBarTest::PageButton(int tab) const
{
    CRect rect;
    bar->GetOutlookWnd()->GetTabRect(tab, rect);
    return rect;
}

}  // namespace outlooktest
