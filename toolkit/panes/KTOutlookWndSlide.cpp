// The Outlook tab window's page slide: a page chosen by a click pushes the
// old page away in steps before the new one shows.
#include <algorithm>
#include <cstdlib>

#include "platform/afxwin/WindowDc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookWnd.h"

BOOL CKTOutlookWnd::s_bAnimation = FALSE;

namespace {

constexpr int kSlideStep = 30;       // pixels per step
constexpr DWORD kSlideDelay = 10;    // ms between steps

// A failed query counts as yes, so the setting blocks the slide only when the system clearly
// reports it off.
BOOL SystemAnimates()
{
    BOOL on = TRUE;
    if (!::SystemParametersInfo(SPI_GETCLIENTAREAANIMATION, 0, &on, 0)) return TRUE;
    return on;
}

}  // namespace

// The pressed tab must also be the hot one, which limits the slide to a page chosen with the
// mouse; a page set by code switches at once.
BOOL CKTOutlookWnd::ShouldSlide() const
{
    if (IsNavigationLook() || !s_bAnimation) return FALSE;
    if (m_nPressedTab < 0 || m_nHotTab != m_nPressedTab) return FALSE;
    const CKTOutlookBar* bar = GetOwnerBar();
    return bar != nullptr && bar->CanAnimatePages() && SystemAnimates();
}

// Returns the number of steps run, with 0 meaning that nothing moved. It blocks the thread for the
// whole slide, about 10 ms a step.
int CKTOutlookWnd::SlidePage(CWnd* previous, int from, int to)
{
    if (previous == nullptr || previous->GetSafeHwnd() == nullptr || m_rectPages.IsRectEmpty()) return 0;
    // Whole steps only: a page area 200 high gives 6 steps, or 180 pixels, and one under 30 gives
    // none.
    const int steps = std::abs(m_rectPages.Height() / kSlideStep);
    const int direction = to < from ? 1 : -1;  // an earlier page pushes the old one down
    const BOOL arrows = m_bScrollButtons;
    // Read before the arrows are hidden, so that the end of the slide can restore both states.
    const BOOL upEnabled = m_btnUp.IsWindowEnabled(), downEnabled = m_btnDown.IsWindowEnabled();
    if (arrows) {
        m_bScrollButtons = FALSE;
        m_btnUp.ShowWindow(SW_HIDE);
        m_btnDown.ShowWindow(SW_HIDE);
    }
    // While this style is set, painting through dc would be clipped out of the areas the child
    // windows cover.
    ModifyStyle(WS_CLIPCHILDREN, 0);
    CClientDC dc(this);
    CGdiObject* font = dc.SelectObject(&KTGetGlobalUtils().GetRegularFont(GetSafeHwnd()));
    CRect page;
    previous->GetWindowRect(page);
    ScreenToClient(page);
    // The buttons between the two pages ride with the old page.
    const int firstMoving = std::min(from, to) + 1, lastMoving = std::max(from, to);
    CRect client;
    GetClientRect(client);
    for (int step = 0; step < steps; ++step) {
        CRect before = page;
        page.OffsetRect(0, direction * kSlideStep);
        CRect after = page;
        for (int tab = firstMoving; tab <= lastMoving; ++tab) {
            if (!IsValidTab(tab) || m_tabs[tab]->m_rect.IsRectEmpty()) continue;
            before.UnionRect(before, m_tabs[tab]->m_rect);
            // This shifts the stored tab rectangles themselves, and nothing here moves them back.
            m_tabs[tab]->m_rect.OffsetRect(0, direction * kSlideStep);
            after.UnionRect(after, m_tabs[tab]->m_rect);
        }
        previous->SetWindowPos(nullptr, page.left, page.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The band to erase is what the old position covered and the new one does not. Moving down
        // from 100..300 to 130..330 leaves 100..130.
        CRect uncovered = before;
        if (direction > 0)
            uncovered.bottom = after.top;
        else
            uncovered.top = after.bottom;
        uncovered &= client;
        if (!uncovered.IsRectEmpty()) dc.FillRect(uncovered, &KTGetGlobalData().brBtnFace);
        // Drawn after the fill, at the rectangles moved above.
        for (int tab = firstMoving; tab <= lastMoving; ++tab)
            if (IsValidTab(tab)) DrawPageButton(&dc, tab, FALSE);
        ::Sleep(kSlideDelay);
    }
    dc.SelectObject(font);
    ModifyStyle(0, WS_CLIPCHILDREN);
    if (arrows) SetScrollButtons(TRUE, upEnabled, downEnabled);
    return steps;
}
