/*
 * Scrolls a view over a document measured in logical units, while the current position lives in
 * the scroll bars themselves, in pixels, and not in a member. SetScrollSizes converts the sizes to
 * pixels once; bar messages, the wheel and ScrollToPosition then all end in OnScrollBy, which
 * clamps the target, moves the bars and shifts the window's contents. OnPrepareDC reads the
 * position back from the bars to move the drawing origin, so painting agrees with the scrolling.
 * When scaled to fit, the view does not scroll and OnPrepareDC stretches the whole size over the
 * client area.
 */
#include "platform/afxframe/CScrollView.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxframe/CSplitterWnd.h"
#include "platform/afxwin/CScrollBar.h"
#include "platform/afxwin/WindowDc.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {
constexpr int kWheelLines = 3;

// The scroll bar a dynamic splitter shares among the panes of the view's column (SB_HORZ) or row
// (SB_VERT); null when the view scrolls with bars of its own.
HWND SharedBarOf(const CWnd* view, int bar)
{
    auto* splitter = dynamic_cast<CSplitterWnd*>(view->GetParent());
    int row = 0, col = 0;
    if (!splitter || !splitter->IsDynamic() || !splitter->IsChildPane(const_cast<CWnd*>(view), &row, &col))
        return nullptr;
    // IsChildPane has filled in row and col: a pane in column 1 uses the bar AFX_IDW_HSCROLL_FIRST
    // + 1. If the splitter has no such bar the answer is null and the view falls back on its own.
    return ::GetDlgItem(splitter->m_hWnd, bar == SB_HORZ ? AFX_IDW_HSCROLL_FIRST + col : AFX_IDW_VSCROLL_FIRST + row);
}

// The window and bar kind to scroll through: the shared control, or the view's own bar.
struct BarTarget {
    HWND window;
    int kind;
};
BarTarget TargetOf(const CWnd* view, int bar)
{
    if (HWND shared = SharedBarOf(view, bar))
        return {shared, SB_CTL};
    return {view->m_hWnd, bar};
}
}  // namespace

CScrollView::CScrollView() = default;

CScrollView::~CScrollView() = default;

CSize CScrollView::ToDevice(SIZE logical) const
{
    // Through a DC of the view's mapping mode; sizes are kept positive.
    CWindowDC dc(nullptr);
    dc.SetMapMode(m_nMapMode);
    POINT point{logical.cx, logical.cy};
    POINT origin{0, 0};
    dc.LPtoDP(&point);
    dc.LPtoDP(&origin);
    // Subtracting the converted origin leaves only the extent. In modes whose y axis points up,
    // such as MM_LOENGLISH, a height converts to a negative number, which abs turns round.
    return CSize(std::abs(point.x - origin.x), std::abs(point.y - origin.y));
}

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line)
{
    // ToDevice reads the mapping mode, so it must be stored before the sizes are converted.
    m_nMapMode = mapMode;
    m_bScaleToFit = FALSE;
    m_totalLog = CSize(std::max(total.cx, LONG(0)), std::max(total.cy, LONG(0)));
    m_totalDev = ToDevice(m_totalLog);
    m_pageDev = ToDevice(page);
    m_lineDev = ToDevice(line);
    // Unset steps: a tenth of the size for a page, a tenth of a page for a line.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    // At least one pixel, since small documents would otherwise get no line step: a width of 90
    // gives a page of 9, and 9 / 10 is 0. A width of 2000 gives a page of 200 and a line of 20.
    if (m_lineDev.cx == 0)
        m_lineDev.cx = std::max(LONG(1), m_pageDev.cx / 10);
    if (m_lineDev.cy == 0)
        m_lineDev.cy = std::max(LONG(1), m_pageDev.cy / 10);
    if (m_hWnd) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

void CScrollView::SetScaleToFitSize(SIZE total)
{
    m_nMapMode = MM_ANISOTROPIC;
    m_bScaleToFit = TRUE;
    m_totalLog = total;
    if (m_hWnd) {
        // No scrolling: the bars go.
        ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
        Invalidate(TRUE);
    }
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    const BarTarget horizontal = TargetOf(this, SB_HORZ), vertical = TargetOf(this, SB_VERT);
    return CPoint(::GetScrollPos(horizontal.window, horizontal.kind), ::GetScrollPos(vertical.window, vertical.kind));
}

CPoint CScrollView::GetScrollPosition() const
{
    if (IsScaledToFit())
        return CPoint(0, 0);
    CPoint point = GetDeviceScrollPosition();
    CWindowDC dc(nullptr);
    dc.SetMapMode(m_nMapMode);
    dc.DPtoLP(&point);
    CPoint origin(0, 0);
    dc.DPtoLP(&origin);
    // In a mode whose y axis points up, a scrolled view answers a negative y here, as its logical
    // coordinates run that way.
    return CPoint(point.x - origin.x, point.y - origin.y);
}

void CScrollView::ScrollToPosition(POINT logical)
{
    if (IsScaledToFit())
        return;
    CWindowDC dc(nullptr);
    dc.SetMapMode(m_nMapMode);
    CPoint point = logical;
    CPoint origin(0, 0);
    dc.LPtoDP(&point);
    dc.LPtoDP(&origin);
    // Taking abs lets a negative y from GetScrollPosition be passed straight back in.
    const CPoint target(std::abs(point.x - origin.x), std::abs(point.y - origin.y));
    const CPoint current = GetDeviceScrollPosition();
    OnScrollBy(CSize(target.x - current.x, target.y - current.y), TRUE);
}

void CScrollView::GetDeviceScrollSizes(int& mapMode, SIZE& total, SIZE& page, SIZE& line) const
{
    mapMode = m_nMapMode;
    total = m_totalDev;
    page = m_pageDev;
    line = m_lineDev;
}

void CScrollView::UpdateBars()
{
    if (m_bInsideUpdate || !m_hWnd || m_nMapMode == 0 || IsScaledToFit())
        return;
    // Setting a bar's range can show or hide it, which resizes the client area and comes back
    // through OnSize; the flag stops that nested call.
    m_bInsideUpdate = TRUE;
    // Two passes: showing one bar narrows the room for the other.
    for (int pass = 0; pass < 2; ++pass) {
        CRect client;
        GetClientRect(&client);
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        // The range includes nMax, and the page counts towards it. For 1000 pixels in a window of
        // 300, nMax is 999 and the furthest position is 999 - 300 + 1 = 700, the same limit
        // OnScrollBy computes.
        info.nMax = std::max(LONG(0), m_totalDev.cx - 1);
        info.nPage = UINT(client.Width());
        const BarTarget horizontal = TargetOf(this, SB_HORZ), vertical = TargetOf(this, SB_VERT);
        ::SetScrollInfo(horizontal.window, horizontal.kind, &info, TRUE);
        info.nMax = std::max(LONG(0), m_totalDev.cy - 1);
        info.nPage = UINT(client.Height());
        ::SetScrollInfo(vertical.window, vertical.kind, &info, TRUE);
    }
    // A grown window may leave the position beyond the end.
    CRect client;
    GetClientRect(&client);
    const CPoint position = GetDeviceScrollPosition();
    const CPoint limit(std::max(LONG(0), m_totalDev.cx - client.Width()), std::max(LONG(0), m_totalDev.cy - client.Height()));
    m_bInsideUpdate = FALSE;
    if (position.x > limit.x || position.y > limit.y)
        OnScrollBy(CSize(std::min(LONG(0), limit.x - position.x), std::min(LONG(0), limit.y - position.y)), TRUE);
}

void CScrollView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    if (IsScaledToFit())
        Invalidate(TRUE);
    else
        UpdateBars();
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    if (m_nMapMode != 0) {
        // The mode comes first, because Windows ignores extents set while a fixed-scale mode is
        // selected.
        dc->SetMapMode(m_nMapMode);
        if (IsScaledToFit()) {
            CRect client;
            GetClientRect(&client);
            dc->SetWindowExt(m_totalLog.cx, m_totalLog.cy);
            dc->SetViewportExt(client.Width(), client.Height());
        } else if (!dc->IsPrinting()) {
            // Printing is left out, as the window's scroll position has no meaning on paper. On
            // screen a position of 300 sets the origin to -300, which brings document pixel 300 to
            // the window's top edge.
            const CPoint position = GetDeviceScrollPosition();
            dc->SetViewportOrg(-position.x, -position.y);
        }
    }
    CView::OnPrepareDC(dc, info);
}

BOOL CScrollView::OnScroll(UINT scrollCode, UINT position, BOOL doScroll)
{
    // Low byte: the horizontal bar's code, high byte: the vertical's (0xFF: none).
    CPoint now = GetDeviceScrollPosition();
    CSize delta(0, 0);
    auto step = [&](UINT code, LONG pos, LONG page, LONG line, LONG total, LONG& out) {
        // One set of cases serves both bars, since the horizontal codes share the vertical ones'
        // values (SB_LINELEFT equals SB_LINEUP).
        switch (code) {
        case SB_TOP: out = -pos; break;
        // This aims beyond the furthest position; OnScrollBy clamps it to the end.
        case SB_BOTTOM: out = total - pos; break;
        case SB_LINEUP: out = -line; break;
        case SB_LINEDOWN: out = line; break;
        case SB_PAGEUP: out = -page; break;
        case SB_PAGEDOWN: out = page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: out = LONG(position) - pos; break;
        // The 0xFF of the bar not involved and SB_ENDSCROLL come here and leave the distance at
        // zero.
        default: break;
        }
    };
    step(LOBYTE(scrollCode), now.x, m_pageDev.cx, m_lineDev.cx, m_totalDev.cx, delta.cx);
    step(HIBYTE(scrollCode), now.y, m_pageDev.cy, m_lineDev.cy, m_totalDev.cy, delta.cy);
    return OnScrollBy(delta, doScroll);
}

BOOL CScrollView::OnScrollBy(CSize size, BOOL doScroll)
{
    if (!m_hWnd || IsScaledToFit())
        return FALSE;
    CRect client;
    GetClientRect(&client);
    const CPoint now = GetDeviceScrollPosition();
    const CPoint limit(std::max(LONG(0), m_totalDev.cx - client.Width()), std::max(LONG(0), m_totalDev.cy - client.Height()));
    const CPoint target(std::clamp(LONG(now.x + size.cx), LONG(0), LONG(limit.x)), std::clamp(LONG(now.y + size.cy), LONG(0), LONG(limit.y)));
    // FALSE tells the caller that the view is already at that end or fits its window.
    if (target == now)
        return FALSE;
    if (doScroll) {
        // The bars move before the contents, because the repaint takes its origin from them. With
        // doScroll FALSE nothing moves and the result only tells whether it could.
        const BarTarget horizontal = TargetOf(this, SB_HORZ), vertical = TargetOf(this, SB_VERT);
        ::SetScrollPos(horizontal.window, horizontal.kind, target.x, TRUE);
        ::SetScrollPos(vertical.window, vertical.kind, target.y, TRUE);
        ::ScrollWindow(m_hWnd, now.x - target.x, now.y - target.y, nullptr, nullptr);
        // Paints the strip that ScrollWindow uncovered at once, without waiting for the message
        // queue.
        UpdateWindow();
    }
    return TRUE;
}

void CScrollView::OnHScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    // The window's own bars send a null scrollBar. A control other than the shared bar does not
    // scroll the view and goes to the base class.
    if (scrollBar && scrollBar->m_hWnd != SharedBarOf(this, SB_HORZ))
        return CView::OnHScroll(code, position, scrollBar);
    OnScroll(MAKEWORD(code, 0xFF), position);
}

void CScrollView::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    if (scrollBar && scrollBar->m_hWnd != SharedBarOf(this, SB_VERT))
        return CView::OnVScroll(code, position, scrollBar);
    OnScroll(MAKEWORD(0xFF, code), position);
}

BOOL CScrollView::OnMouseWheel(UINT, short delta, CPoint)
{
    if (IsScaledToFit() || m_nMapMode == 0)
        return FALSE;
    // Vertical when there is room to scroll that way, else horizontal.
    CRect client;
    GetClientRect(&client);
    // Turning the wheel away from the user is positive but scrolls up, hence the sign: 120 gives
    // -120 * 3 / 120 = -3 lines. Multiplying first keeps part of a notch: 60 gives -1 instead of
    // 0.
    const LONG lines = -LONG(delta) * kWheelLines / WHEEL_DELTA;
    if (m_totalDev.cy > client.Height())
        return OnScrollBy(CSize(0, lines * m_lineDev.cy));
    return OnScrollBy(CSize(lines * m_lineDev.cx, 0));
}
