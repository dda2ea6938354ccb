// The marker of the strip and divider styles: after a click it runs from
// the tab that was active to the one the click activated, on the
// animation manager; every step repaints the tab row.
#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTTabWnd.h"

CRect CKTTabWnd::GetTabRectTextCentered(int tab) const
{
    if (!IsValidTab(tab)) return CRect();
    const CRect tabRect = m_tabs[tab]->m_rect;
    CRect text = CalcTabTextRect(tab, tabRect);
    text.left = std::max(text.left, tabRect.left);
    text.right = std::min(text.right, tabRect.right);
    return text;
}

CRect CKTTabWnd::MarkerRect(const CRect& target) const
{
    if (!IsMarkerAnimating() || target.IsRectEmpty()) return target;
    return CKTGlobalUtils::InterpolateRect(m_markerStart, target, m_markerProgress);
}

void CKTTabWnd::AnimateMarkerFrom(int previous)
{
    const BOOL asked = m_animateNext;
    m_animateNext = FALSE;
    if (!asked || !m_markerAnimationEnabled || !(m_markerAnimationSeconds > 0) ||
        (!IsStripStyle() && !IsDividerStyle()) || IsMDITabs() || !IsValidTab(previous) || previous == m_active)
        return;
    const CRect start = IsDividerStyle() ? GetTabRectTextCentered(previous) : m_tabs[previous]->m_rect;
    if (start.IsRectEmpty()) return;
    m_markerStart = start;
    m_markerProgress = 0.0;
    // Nothing to run it on: the marker stands at the new tab at once.
    if (!StartMarkerAnimation(m_markerAnimationSeconds)) {
        m_markerStart.SetRectEmpty();
        m_markerProgress = 1.0;
    }
}

BOOL CKTTabWnd::StartMarkerAnimation(double seconds)
{
    return StartAnimation(0.0, 1.0, seconds, 0, nullptr, 0.0);
}

void CKTTabWnd::StopMarkerAnimation()
{
    const BOOL moving = IsMarkerAnimating();
    m_markerStart.SetRectEmpty();
    m_markerProgress = 1.0;
    if (moving || IsAnimationRunning()) StopAnimation(FALSE);
}

void CKTTabWnd::OnAnimationValueChanged(double, double current)
{
    if (!IsMarkerAnimating()) return;
    m_markerProgress = std::isfinite(current) ? std::clamp(current, 0.0, 1.0) : 1.0;
    InvalidateTabRow();
}

void CKTTabWnd::OnAnimationFinished()
{
    if (!IsMarkerAnimating()) return;
    m_markerStart.SetRectEmpty();
    m_markerProgress = 1.0;
    InvalidateTabRow();
}

void CKTTabWnd::InvalidateTabRow()
{
    if (GetSafeHwnd() == nullptr) return;
    CRect row;
    GetClientRect(&row);
    const int strip = GetTabStripHeight();
    if (IsTabsOnTop())
        row.bottom = m_tabArea.bottom + strip;
    else
        row.top = m_tabArea.top - strip;
    InvalidateRect(&row, FALSE);
    UpdateWindow();
}
