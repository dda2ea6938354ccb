/*
 * Draws a splitter through the current look and redirects parts of the base class by three
 * switches. Parent forwarding changes the source of the active pane to the focus, the route of
 * commands and notifications, and the background. The themed switch, set by the registered visual
 * mode message, chooses between look and system drawing and is passed on to the scroll bars. The
 * wrap switch decides whether pane cycling stops at the ends. The scroll bar kind is fixed at
 * construction.
 */
#include "toolkit/frames/KTSplitterWnd.h"

#include <algorithm>

#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTSplitterWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CKTSplitterWnd, CSplitterWnd)
    ON_REGISTERED_MESSAGE(VIVI_ONSETCONTROLVMMODE, OnSetControlVisualMode)
END_MESSAGE_MAP()

CKTSplitterWnd::CKTSplitterWnd(BOOL toolkitScrollBars) : m_bToolkitScrollBars(toolkitScrollBars) {}

CKTSplitterWnd::~CKTSplitterWnd() = default;

void CKTSplitterWnd::SetBarThickness(int borderStyle)
{
    borderStyle = std::clamp(borderStyle, 0, kMaxBorderStyle);
    if (borderStyle == m_nBorderStyle) return;
    m_nBorderStyle = borderStyle;
    m_cxBorder = m_cyBorder = borderStyle;
    const int base = KTGetGlobalUtils().ScaleIntForWindow(kBarBase, GetSafeHwnd());
    // At 96 DPI the base is 3, so styles 0, 1 and 2 give 3, 5 and 7, and the minimum raises the
    // first to 5. Only the base is scaled; the border part stays in plain pixels.
    m_cxSplitter = m_cySplitter = m_cxSplitterGap = m_cySplitterGap = std::max(kMinBarWidth, base + 2 * borderStyle);
    // Before the window exists there is nothing to lay out, and the stored values serve the first
    // layout.
    if (GetSafeHwnd() != nullptr) RecalcLayout();
}

BOOL CKTSplitterWnd::ActivateFirstPane()
{
    // The qualified call asks the base class even when forwarding is on, so the focus rule of this
    // class's GetActivePane doesn't apply here.
    if (CSplitterWnd::GetActivePane() == nullptr) return FALSE;
    SetActivePane(0, 0);
    return TRUE;
}

BOOL CKTSplitterWnd::ActivateLastPane()
{
    if (CSplitterWnd::GetActivePane() == nullptr) return FALSE;
    SetActivePane(GetRowCount() - 1, GetColumnCount() - 1);
    return TRUE;
}

BOOL CKTSplitterWnd::CanActivateNext(BOOL previous)
{
    int row = -1, col = -1;
    CWnd* active = GetActivePane(&row, &col);
    if (!m_bWrapPanes) {
        if (active == nullptr) return FALSE;
        // In a 2 by 2 splitter without wrapping, going forward ends at row 1, column 1 and going
        // back ends at row 0, column 0. With wrapping both ends pass on to the last test.
        if (!previous && row == GetRowCount() - 1 && col == GetColumnCount() - 1) return FALSE;
        if (previous && row == 0 && col == 0) return FALSE;
    }
    return active != nullptr && (GetRowCount() > 1 || GetColumnCount() > 1);
}

CWnd* CKTSplitterWnd::GetActivePane(int* row, int* col)
{
    if (!m_bForwardToParent) return CSplitterWnd::GetActivePane(row, col);
    CWnd* focus = CWnd::GetFocus();
    // A focus window that is no pane of this splitter gives null, and CanActivateNext then refuses
    // to move.
    if (focus != nullptr && IsChildPane(focus, row, col)) return focus;
    return nullptr;
}

BOOL CKTSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!m_bForwardToParent) return CSplitterWnd::OnCommand(wParam, lParam);
    // The splitter's own handlers go first; the parent sees only what they leave. A zero result
    // from the parent is reported as handled, as WM_COMMAND handlers return zero.
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    return GetParent() != nullptr && GetParent()->SendMessage(WM_COMMAND, wParam, lParam) == 0;
}

BOOL CKTSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (!m_bForwardToParent) return CSplitterWnd::OnNotify(wParam, lParam, result);
    if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
    if (GetParent() == nullptr) return FALSE;
    *result = GetParent()->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
}

BOOL CKTSplitterWnd::CreateScrollBarCtrl(DWORD style, UINT id)
{
    if (!m_bToolkitScrollBars) return CSplitterWnd::CreateScrollBarCtrl(style, id);
    auto* bar = new CKTScrollBar;
    bar->m_bAutoDelete = TRUE;
    if (!bar->Create(style | WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, id)) {
        // No window took the bar over, so it is freed here. After a successful create this method
        // keeps no pointer to it.
        delete bar;
        return FALSE;
    }
    bar->m_nStyle = m_bThemed ? CKTScrollBar::kStyleLook : CKTScrollBar::kStyleSystem;
    return TRUE;
}

void CKTSplitterWnd::FillBackground(CDC* dc, const CRect& rect)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_bForwardToParent)
        look->FillDialogBackground(dc, this, rect);
    else
        look->FillSplitterBackground(dc, rect);
}

void CKTSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect)
{
    // A null device context is a request to repaint later: the area is only invalidated, and the
    // drawing comes with the next paint.
    if (dc == nullptr) {
        RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    if (!m_bThemed) {
        if (type != splitBorder) {
            CSplitterWnd::OnDrawSplitter(dc, type, rect);
            return;
        }
        // The plain border is two nested one-pixel frames, the outer in shadow and highlight
        // colours and the inner in dark shadow and light.
        CRect edge = rect;
        dc->Draw3dRect(edge, globalData.clrBarShadow, globalData.clrBarHilite);
        edge.DeflateRect(1, 1);
        dc->Draw3dRect(edge, globalData.clrBarDkShadow, globalData.clrBarLight);
        return;
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    switch (type) {
    case splitBox:
        look->DrawSplitterBox(dc, rect);
        // The fill stays one pixel inside the box, so the outermost pixels keep what
        // DrawSplitterBox put there.
        FillBackground(dc, CRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1));
        break;
    case splitBar:
        // A bar without a border gets the look's box fill; with a border, or when the parent takes
        // the messages, it blends into the background instead.
        if (m_nBorderStyle == 0 && !m_bForwardToParent)
            look->FillSplitterBox(dc, rect);
        else
            FillBackground(dc, rect);
        break;
    case splitBorder:
        if (m_nBorderStyle != 0) look->DrawSplitterBorder(dc, rect, m_nBorderStyle);
        break;
    default:
        FillBackground(dc, rect);
        break;
    }
}

LRESULT CKTSplitterWnd::OnSetControlVisualMode(WPARAM wParam, LPARAM)
{
    m_bThemed = wParam != 0;
    if (!m_bToolkitScrollBars) return 0;
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        // Only a permanently mapped object can be a toolkit bar; panes and other children give
        // null and are passed over.
        auto* bar = dynamic_cast<CKTScrollBar*>(CWnd::FromHandlePermanent(child->GetSafeHwnd()));
        if (bar != nullptr) bar->m_nStyle = m_bThemed ? CKTScrollBar::kStyleLook : CKTScrollBar::kStyleSystem;
    }
    return 0;
}
