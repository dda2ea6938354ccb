/*
 * Lines up docked bars along one side of a frame and tells the frame how much room they need.
 * CFrameWnd::EnableDocking creates a dock bar for each wanted side, and CFrameWnd::DockControlBar
 * picks the side and hands the bar over. The order of m_arrBars is the order along the side. That
 * array and each bar's m_pDockBar have to agree, so docking and removing change both. Hidden bars
 * stay in the array but are skipped when measuring and placing.
 */
#include "platform/afxframe/CDockBar.h"

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

struct DockSide {
    UINT id;
    DWORD align;
};
constexpr DockSide kDockSides[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
};

}  // namespace

CDockBar::CDockBar(BOOL floating) : m_bFloating(floating)
{
    // LayoutBars places bars from offset 0 across the full client area, which leaves no room for
    // borders.
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    // EnableDocking creates these with new and keeps no pointer, so the object has to go away with
    // its window.
    m_bAutoDelete = TRUE;
}

CDockBar::~CDockBar() = default;

BOOL CDockBar::IsDockBar() const
{
    return TRUE;
}

BOOL CDockBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // Starts with an empty rectangle; the frame's layout gives it a size later.
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | style, CRect(0, 0, 0, 0),
                        parent, id);
}

int CDockBar::GetDockedVisibleCount() const
{
    int count = 0;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        auto* bar = static_cast<CControlBar*>(m_arrBars[i]);
        if (bar->IsVisible())
            ++count;
    }
    return count;
}

void CDockBar::DockControlBar(CControlBar* bar)
{
    if (!bar || !bar->m_hWnd)
        return;
    // Leaves the old side first, so that a bar is never in two arrays at once.
    if (bar->m_pDockBar && bar->m_pDockBar != this)
        bar->m_pDockBar->RemoveControlBar(bar);
    // Docking a bar again on the same side keeps its place in the row and adds no second entry.
    bool listed = false;
    for (INT_PTR i = 0; i < m_arrBars.GetSize() && !listed; ++i)
        listed = m_arrBars[i] == bar;
    if (!listed)
        m_arrBars.Add(bar);
    bar->m_pDockBar = this;
    // The bar takes the side's alignment.
    bar->SetBarStyle((bar->GetBarStyle() & ~CBRS_ALIGN_ANY) | (m_dwStyle & CBRS_ALIGN_ANY));
    // LayoutBars positions bars in this window's client coordinates, which holds only for its
    // children.
    if (bar->GetParent() != this)
        bar->SetParent(this);
    LayoutBars();
}

BOOL CDockBar::RemoveControlBar(CControlBar* bar)
{
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        if (m_arrBars[i] == bar) {
            m_arrBars.RemoveAt(i);
            // Only the array and the back pointer change here; the bar's window keeps its parent,
            // and no layout is run.
            bar->m_pDockBar = nullptr;
            return TRUE;
        }
    }
    return FALSE;
}

CSize CDockBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CSize size(0, 0);
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        auto* bar = static_cast<CControlBar*>(m_arrBars[i]);
        if (!bar->IsVisible())
            continue;
        // Lengths add up and the thickness is the largest: bars of 200 by 30 and 100 by 26 make
        // 300 by 30 horizontally, or 32767 by 30 when stretched.
        const CSize barSize = bar->CalcFixedLayout(FALSE, horizontal);
        if (horizontal) {
            size.cx += barSize.cx;
            size.cy = std::max(size.cy, barSize.cy);
        } else {
            size.cy += barSize.cy;
            size.cx = std::max(size.cx, barSize.cx);
        }
    }
    // With no visible bar the size stays zero even when stretching is asked for.
    if (stretch && (size.cx > 0 || size.cy > 0)) {
        if (horizontal)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

void CDockBar::OnSize(UINT type, int cx, int cy)
{
    CControlBar::OnSize(type, cx, cy);
    LayoutBars();
}

void CDockBar::LayoutBars()
{
    // The orientation comes from the bar style, so that style must be set before bars are docked.
    const BOOL horizontal = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CRect client;
    GetClientRect(&client);
    int offset = 0;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        auto* bar = static_cast<CControlBar*>(m_arrBars[i]);
        if (!bar->IsVisible())
            continue;
        const CSize size = bar->CalcFixedLayout(FALSE, horizontal);
        if (horizontal) {
            // Each bar gets the full height of the strip, so a thinner one is made as thick as the
            // thickest. Bars 200 and 100 wide start at offsets 0 and 200.
            bar->SetWindowPos(nullptr, offset, 0, size.cx, client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            offset += size.cx;
        } else {
            bar->SetWindowPos(nullptr, 0, offset, client.Width(), size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
            offset += size.cy;
        }
    }
}

// ---- The frame's side -------------------------------------------------------------------------

void CFrameWnd::EnableDocking(DWORD dockStyle)
{
    for (const DockSide& side : kDockSides) {
        // Sides that already have a bar are passed over, so a later call adds only the missing
        // ones.
        if (!(dockStyle & side.align) || GetControlBar(side.id))
            continue;
        auto* dock = new CDockBar;
        // The dock bars lie under the bars created later, so they lay out after them.
        if (!dock->Create(this, side.align, side.id))
            continue;  // deleted by PostNcDestroy
        // LayoutBars reads its orientation from this style, and docked bars copy their alignment
        // from it.
        dock->SetBarStyle(side.align);
    }
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId)
{
    if (!bar)
        return;
    UINT id = dockBarId;
    if (id == 0) {
        // The first side the bar allows, in the order top, bottom, left, right.
        for (const DockSide& side : kDockSides) {
            if ((bar->m_dwDockStyle & side.align) && GetControlBar(side.id)) {
                id = side.id;
                break;
            }
        }
    }
    // A side that was not enabled, or the id of another kind of bar, gives null here and the bar
    // stays where it was.
    auto* dock = dynamic_cast<CDockBar*>(GetControlBar(id));
    if (!dock)
        return;
    dock->DockControlBar(bar);
    // The strip may have grown from nothing or become thicker, so the frame has to divide its area
    // again.
    RecalcLayout();
}
