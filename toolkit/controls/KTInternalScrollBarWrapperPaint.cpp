// The wrapper's painting: the bars' layout in window coordinates, each bar
// painted off-screen and copied in one go, the size box, and the bars in a
// printed picture.
#include "toolkit/controls/KTInternalScrollBarWrapper.h"

#include "toolkit/themes/KTVisualManager.h"

// Lays the bars out again in window coordinates, then paints what overlaps the update region. The
// rectangles stay in the members afterwards, and OnPrint relies on them. An empty rectangle means
// the bar or box is not shown.
void CKTInternalScrollBarWrapper::RedrawScrollBars(CRgn* update, int which, CDC* dc)
{
    HWND window = m_pWnd->GetSafeHwnd();
    if (window == nullptr) return;
    m_vertBar.m_hWndBar = m_horzBar.m_hWndBar = window;
    // A rectangle is cleared here under the same condition that lets it be set below. Asking for
    // kVertBar therefore leaves the horizontal bar and the size box where the last layout put
    // them.
    if (which == kAllBars) m_rectSizeBox.SetRectEmpty();
    if (which != kVertBar) m_horzBar.m_rectBar.SetRectEmpty();
    if (which != kHorzBar) m_vertBar.m_rectBar.SetRectEmpty();

    CRect windowRect, client;
    m_pWnd->GetWindowRect(&windowRect);
    m_pWnd->GetClientRect(&client);
    m_pWnd->ClientToScreen(&client);
    // Window DCs count from the window's corner, not the client's. With the window at screen (100,
    // 100) and its client area starting at (102, 120), the client rectangle now starts at (2, 20).
    client.OffsetRect(-windowRect.TopLeft());
    const int v = VertWidth(), h = HorzHeight();
    if ((m_nExStyles & WS_EX_LAYOUTRTL) != 0) client.OffsetRect(-v, 0);
    if ((m_nScrollStyles & WS_HSCROLL) != 0 && which != kVertBar)
        m_horzBar.m_rectBar.SetRect(client.left, client.bottom, client.right, client.bottom + h);
    if ((m_nScrollStyles & WS_VSCROLL) != 0 && which != kHorzBar) {
        // The bar lies just outside the client area. With client.right at 200 and a width of 17 it
        // covers 200 to 217; on the left side it ends at client.left instead.
        const int left = (m_nExStyles & WS_EX_LEFTSCROLLBAR) != 0 ? client.left - v : client.right;
        m_vertBar.m_rectBar.SetRect(left, client.top, left + v, client.bottom);
    }
    // The box fills the corner where the bars meet, so it takes its columns from the vertical bar
    // and its rows from the horizontal one. Both must have been laid out first.
    if ((m_nScrollStyles & kAllScrollStyles) == kAllScrollStyles && which == kAllBars)
        m_rectSizeBox.SetRect(m_vertBar.m_rectBar.left, m_horzBar.m_rectBar.top, m_vertBar.m_rectBar.right,
                              m_horzBar.m_rectBar.bottom);

    HRGN paint = ::CreateRectRgn(0, 0, 0, 0);
    for (const CRect* rect : {&m_horzBar.m_rectBar, &m_vertBar.m_rectBar, &m_rectSizeBox}) {
        if (rect->IsRectEmpty()) continue;
        HRGN part = ::CreateRectRgnIndirect(rect);
        ::CombineRgn(paint, paint, part, RGN_OR);
        ::DeleteObject(part);
    }
    // The update region has to be in window coordinates as well, since it is intersected with the
    // bars' rectangles. Without one, all of the laid-out parts count as needing paint.
    if (update != nullptr && update->GetSafeHandle() != nullptr)
        ::CombineRgn(paint, paint, static_cast<HRGN>(update->GetSafeHandle()), RGN_AND);
    CRect bounds;
    if (::GetRgnBox(paint, &bounds) == NULLREGION || bounds.IsRectEmpty()) {
        ::DeleteObject(paint);
        return;
    }
    // A caller's context is used as it comes and stays the caller's. The window DC fetched here is
    // clipped to the region and released at the end.
    CDC* target = dc;
    if (target == nullptr) {
        target = m_pWnd->GetWindowDC();
        if (target == nullptr) {
            ::DeleteObject(paint);
            return;
        }
        ::SelectClipRgn(target->GetSafeHdc(), paint);
    }
    for (CKTScrollBarImpl* bar : {&m_horzBar, &m_vertBar})
        if (!bar->m_rectBar.IsRectEmpty()) PaintBar(*target, *bar, CPoint());
    if (!m_rectSizeBox.IsRectEmpty()) PaintSizeBox(*target, CPoint());
    if (dc != nullptr) dc->ExcludeClipRect(&bounds);
    else m_pWnd->ReleaseDC(target);
    ::DeleteObject(paint);
}

// Draws one bar into a bitmap of its own size and copies it over in one step, so no half-drawn bar
// shows.
void CKTInternalScrollBarWrapper::PaintBar(CDC& dc, CKTScrollBarImpl& bar, const CPoint& origin)
{
    HWND window = m_pWnd->GetSafeHwnd();
    SCROLLINFO info = {};
    bar.GetScrollInfo(m_pWnd, info);
    m_cache[bar.m_bHorizontal ? SB_HORZ : SB_VERT] = info;  // what shows now
    bar.FollowGlobalDefault();
    const CRect rect = bar.m_rectBar + origin;
    HDC memory = ::CreateCompatibleDC(dc.GetSafeHdc());
    // The bitmap is made to match the target, because a new memory DC holds a monochrome bitmap
    // and one made to match that would lose the colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc.GetSafeHdc(), rect.Width(), rect.Height());
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    CDC* memoryDC = CDC::FromHandle(memory);
    BOOL erase = TRUE;
    if (bar.IsCollapsed()) {
        if (IsThemedScrollBarsEnabled()) {
            // A copy goes to the call, so the bar keeps its old thumb colour unless the background
            // was really painted.
            COLORREF color = bar.m_clrCompactThumb;
            if (EraseCompactScrollBarBackground(memoryDC, CRect(0, 0, rect.Width(), rect.Height()), bar.m_bHorizontal,
                                                color)) {
                bar.m_clrCompactThumb = color;
                erase = FALSE;
            } else {
                // A window that does not paint the background under a thin bar loses compact bars.
                bar.m_bCompact = bar.m_bFollowsGlobal = bar.m_bCollapsed = FALSE;
            }
        } else {
            bar.m_bCollapsed = FALSE;
        }
    }
    // The offset moves the bar's window position to the bitmap's corner: a bar at (200, 20) is
    // drawn at (0, 0). The flag asks Draw for a background unless the window has supplied one.
    bar.Draw(memoryDC, ::IsWindowEnabled(window), info, -bar.m_rectBar.TopLeft(), erase);
    ::BitBlt(dc.GetSafeHdc(), rect.left, rect.top, rect.Width(), rect.Height(), memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

// Tries three fills in turn: the window's own background when the horizontal bar is compact, then
// FillSizeBox, then the dialog background brush. The first that succeeds ends the method.
void CKTInternalScrollBarWrapper::PaintSizeBox(CDC& dc, const CPoint& origin)
{
    const CRect rect = m_rectSizeBox + origin;
    if (m_horzBar.IsCompactActive()) {
        COLORREF color = m_horzBar.m_clrCompactThumb;
        if (EraseCompactScrollBarBackground(&dc, rect, TRUE, color)) return;
    }
    if (FillSizeBox(&dc, rect)) return;
    dc.FillRect(&rect, &CKTVisualManager::Current()->GetDialogBackgroundBrush(m_pWnd));
}

// Does no layout of its own: it paints into the printing DC the rectangles left by the last
// RedrawScrollBars.
void CKTInternalScrollBarWrapper::OnPrint(WPARAM wParam, LPARAM)
{
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    if (dc == nullptr) return;
    if (!m_rectSizeBox.IsRectEmpty()) PaintSizeBox(*dc, CPoint());
    for (CKTScrollBarImpl* bar : {&m_horzBar, &m_vertBar})
        if (!bar->m_rectBar.IsRectEmpty()) PaintBar(*dc, *bar, CPoint());
}
