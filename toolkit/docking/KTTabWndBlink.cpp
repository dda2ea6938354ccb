// The tab window's blinking highlight and the icons of an MDI tab group.
#include "toolkit/docking/KTTabInfo.h"
#include "toolkit/docking/KTTabWnd.h"

namespace {

constexpr int kBlinkFrameWidth = 2;

}  // namespace

BOOL CKTTabWnd::StartTabHighlight(int tab, BOOL redraw)
{
    if (!IsValidTab(tab) || GetSafeHwnd() == nullptr) return FALSE;
    m_tabs[tab]->m_blinking = TRUE;
    m_blinkOn = TRUE;
    SetTimer(kHighlightTimer, m_highlightInterval, nullptr);
    if (redraw) InvalidateTab(tab);
    return TRUE;
}

void CKTTabWnd::StopTabHighlight(int tab, BOOL redraw)
{
    if (!IsValidTab(tab) || !m_tabs[tab]->m_blinking) return;
    m_tabs[tab]->m_blinking = FALSE;
    if (redraw) InvalidateTab(tab);
}

BOOL CKTTabWnd::IsTabBlinking(int tab) const { return IsValidTab(tab) && m_tabs[tab]->m_blinking; }

// Each tick turns the highlight of the blinking tabs over; the timer goes
// when no tab blinks any more.
void CKTTabWnd::OnHighlightTimer()
{
    m_blinkOn = !m_blinkOn;
    BOOL any = FALSE;
    for (int tab = 0; tab < GetTabsNum(); ++tab) {
        if (!m_tabs[tab]->m_blinking) continue;
        any = TRUE;
        InvalidateTab(tab);
    }
    if (!any) {
        KillTimer(kHighlightTimer);
        m_blinkOn = FALSE;
    }
}

void CKTTabWnd::DrawBlinkHighlight(CDC* dc, int tab)
{
    if (!m_blinkOn || !m_tabs[tab]->m_blinking) return;
    CRect rect = m_tabs[tab]->m_rect;
    const COLORREF colour = ::GetSysColor(COLOR_HIGHLIGHT);
    for (int i = 0; i < Scaled(kBlinkFrameWidth) && rect.Width() > 2 && rect.Height() > 2; ++i) {
        dc->Draw3dRect(rect, colour, colour);
        rect.DeflateRect(1, 1);
    }
}

void CKTTabWnd::ResetCustomization()
{
    for (CKTTabInfo* info : m_tabs) info->SetIcon(nullptr);
    m_groupIconMap.clear();
}
