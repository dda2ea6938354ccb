/*
 * Operates a standalone scroll bar control through the Win32 scroll functions. SB_CTL tells them
 * that m_hWnd is the bar itself, not a window with bars along its edges.
 */
#include "platform/afxwin/CScrollBar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("ScrollBar", nullptr, style, rect, parent, id);
}

int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
int CScrollBar::SetScrollPos(int position, BOOL redraw) { return ::SetScrollPos(m_hWnd, SB_CTL, position, redraw); }
void CScrollBar::GetScrollRange(LPINT minimum, LPINT maximum) const { ::GetScrollRange(m_hWnd, SB_CTL, minimum, maximum); }
void CScrollBar::SetScrollRange(int minimum, int maximum, BOOL redraw) { ::SetScrollRange(m_hWnd, SB_CTL, minimum, maximum, redraw); }
void CScrollBar::ShowScrollBar(BOOL show) { ::ShowScrollBar(m_hWnd, SB_CTL, show); }
BOOL CScrollBar::EnableScrollBar(UINT arrows) { return ::EnableScrollBar(m_hWnd, SB_CTL, arrows); }
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw)
{
    if (!info)
        return FALSE;
    // Windows checks this size before using the structure, so it is filled in here for the caller.
    info->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
    // The API's result is the thumb position, where 0 is legitimate, so it is not used as a
    // success flag.
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask)
{
    if (!info)
        return FALSE;
    info->cbSize = sizeof(SCROLLINFO);
    // Replaces whatever mask the caller left in the structure.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}

// The last position the thumb can reach.
int CScrollBar::GetScrollLimit()
{
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(m_hWnd, SB_CTL, &info))
        return 0;
    // A page of 0 counts as 1, which makes the limit nMax itself.
    const int page = info.nPage > 0 ? int(info.nPage) : 1;
    // For range 0 to 100 and page 10 the limit is 100 - 10 + 1 = 91. A page larger than the range
    // gives nMin.
    return info.nMax - page + 1 > info.nMin ? info.nMax - page + 1 : info.nMin;
}
