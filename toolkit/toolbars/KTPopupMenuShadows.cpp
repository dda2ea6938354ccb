// Refreshing a popup menu's self-drawn shadow when the windows beneath it
// have repainted: the popup steps back from its shadow strips, lets its
// top-level window paint them, then shades the fresh screen again.
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

namespace {

// The screen's pixels in `area` (screen coordinates), kept in a bitmap.
class ScreenCopy {
public:
    explicit ScreenCopy(const CRect& area) : m_area(area)
    {
        HDC screen = ::GetDC(nullptr);
        m_dc = ::CreateCompatibleDC(screen);
        m_bitmap = ::CreateCompatibleBitmap(screen, area.Width(), area.Height());
        m_old = ::SelectObject(m_dc, m_bitmap);
        ::BitBlt(m_dc, 0, 0, area.Width(), area.Height(), screen, area.left, area.top, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
    }
    ~ScreenCopy()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    ScreenCopy(const ScreenCopy&) = delete;
    ScreenCopy& operator=(const ScreenCopy&) = delete;
    // Puts the copied pixels of `screenPart` into the window at `clientPart`.
    void PutInto(CWnd* window, const CRect& screenPart, const CRect& clientPart) const
    {
        HDC dc = ::GetDC(window->GetSafeHwnd());
        ::BitBlt(dc, clientPart.left, clientPart.top, clientPart.Width(), clientPart.Height(), m_dc,
                 screenPart.left - m_area.left, screenPart.top - m_area.top, SRCCOPY);
        ::ReleaseDC(window->GetSafeHwnd(), dc);
    }

private:
    CRect m_area;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

}  // namespace

void CKTPopupMenu::ShadowStrips(CRect& side, CRect& bottom) const
{
    CRect client;
    GetClientRect(client);
    const int depth = m_iShadowSize;
    side = IsRightToLeft() ? CRect(client.left, client.top, client.left + depth + 1, client.bottom)
                           : CRect(client.right - depth - 1, client.top, client.right, client.bottom);
    bottom = CRect(client.left, client.bottom - depth - 1, client.right, client.bottom);
}

BOOL CKTPopupMenu::IsInsideFrame() const
{
    const CWnd* top = GetTopLevelParent();
    if (top == nullptr || top == this || top->GetSafeHwnd() == nullptr) return FALSE;
    CRect window, frame;
    GetWindowRect(window);
    top->GetWindowRect(frame);
    // The shadow lies to the right and below, or to the left in right-to-left layout.
    CRect withShadow(window.TopLeft(), m_FinalSize + CSize(m_iShadowSize, m_iShadowSize));
    if (IsRightToLeft()) withShadow.OffsetRect(-m_iShadowSize, 0);
    CRect inside;
    return inside.IntersectRect(withShadow, frame) && inside == withShadow;
}

void CKTPopupMenu::FitShadowToFrame(BOOL noResize)
{
    if (m_iShadowSize <= 0 || GetSafeHwnd() == nullptr) return;
    if (m_bShadowsOutsideFrame || IsInsideFrame()) {
        if (CWnd* top = GetTopLevelParent(); top != nullptr && top != this) top->UpdateWindow();
        return;
    }
    m_iShadowSize = 0;
    if (!noResize)
        SetWindowPos(nullptr, 0, 0, m_FinalSize.cx, m_FinalSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTPopupMenu::RelayoutForResize()
{
    if (GetSafeHwnd() == nullptr) return;
    const BOOL wasResizing = m_bIsResizing;
    m_bIsResizing = TRUE;
    LayoutAndPosition();
    GetMenuBar()->LayoutButtons();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    m_bIsResizing = wasResizing;
    FitShadowToFrame();
}

void CKTPopupMenu::ResizeBy(int grow)
{
    CRect window;
    GetWindowRect(window);
    UINT flags = SWP_NOSENDCHANGING | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER;
    int x = window.left;
    if (IsRightToLeft()) x -= grow;  // the shadow lies on the left
    else flags |= SWP_NOMOVE;
    SetWindowPos(nullptr, x, window.top, window.Width() + grow, window.Height() + grow, flags);
}

void CKTPopupMenu::RedrawShadow(const CRect* screenRect)
{
    if (m_iShadowSize <= 0 || GetSafeHwnd() == nullptr) return;
    CWnd* top = GetTopLevelParent();
    if (top == nullptr || top == this || top->GetSafeHwnd() == nullptr) return;
    if (!m_bShadowsOutsideFrame && !IsInsideFrame()) return;
    CRect side, bottom;
    ShadowStrips(side, bottom);
    if (screenRect != nullptr) {
        CRect area = *screenRect;
        ScreenToClient(area);
        CRect cutSide, cutBottom;
        cutSide.IntersectRect(side, area);
        cutBottom.IntersectRect(bottom, area);
        if (cutSide.IsRectEmpty() && cutBottom.IsRectEmpty()) return;
    }
    // The strips are refreshed whole: a shadow shaded over a mix of fresh and
    // already shaded screen would be darker where the two meet.
    CRect screenSide = side, screenBottom = bottom;
    ClientToScreen(screenSide);
    ClientToScreen(screenBottom);

    CKTPopupMenuBar* bar = GetMenuBar();
    const BOOL wasLocked = bar->m_bLayoutLocked;
    const int depth = m_iShadowSize;
    m_iShadowSize = 0;
    m_bmpShadowBottom.DeleteObject();
    m_bmpShadowRight.DeleteObject();
    bar->m_bLayoutLocked = TRUE;
    ResizeBy(-depth);
    for (CRect strip : {screenSide, screenBottom}) {
        top->ScreenToClient(strip);
        top->RedrawWindow(strip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    top->UpdateWindow();
    CRect both;
    both.UnionRect(screenSide, screenBottom);
    const ScreenCopy fresh(both);

    m_iShadowSize = depth;
    ResizeBy(depth);
    // The window's own surface under the strips takes the fresh screen, which the shadow then shades.
    fresh.PutInto(this, screenSide, side);
    fresh.PutInto(this, screenBottom, bottom);
    InvalidateRect(side, FALSE);
    InvalidateRect(bottom, FALSE);
    UpdateWindow();
    bar->m_bLayoutLocked = wasLocked;
}

void CKTPopupMenu::RedrawAllShadows(const CRect* screenRect)
{
    for (CKTPopupMenu* popup = ActivePopup(); popup != nullptr; popup = GetParentPopupMenu(popup)) {
        if (::IsWindow(popup->GetSafeHwnd()) && popup->IsWindowVisible()) popup->RedrawShadow(screenRect);
    }
}
