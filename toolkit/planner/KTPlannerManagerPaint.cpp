// The planner window's painting: through a memory bitmap the size of the
// part left of and above the scroll bars, the corner square between the
// two scroll bars, and pictures asked for by WM_PRINTCLIENT.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/themes/KTVisualManager.h"

void CKTPlannerManagerCtrl::OnPaint()
{
    CKTPaintDC dc(this);
    OnDraw(&dc);
}

// TRUE reports the background as already erased, so Windows does not fill it before OnPaint, which
// would flicker.
BOOL CKTPlannerManagerCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CKTPlannerManagerCtrl::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    if ((lParam & PRF_CLIENT) != 0) OnDraw(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 0;
}

// The right and bottom edges are the smaller of the client's and the view's: with a client 800
// wide and a view ending at 783, the result ends at 783. Without a view it is the whole client
// area.
CRect CKTPlannerManagerCtrl::GetDrawRect() const
{
    CRect rect;
    GetClientRect(rect);
    if (m_pCurrentView != nullptr) {
        const CRect& view = m_pCurrentView->GetViewRect();
        rect.right = std::min<int>(rect.right, view.right);
        rect.bottom = std::min<int>(rect.bottom, view.bottom);
    }
    return rect;
}

void CKTPlannerManagerCtrl::OnDraw(CDC* dc)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr) return;
    const CRect rect = GetDrawRect();
    CDC memory;
    CBitmap bitmap;
    CDC* target = dc;
    CBitmap* oldBitmap = nullptr;
    // When the rectangle is empty or either GDI object cannot be made, target stays the caller's
    // DC and the view paints straight to it.
    if (!rect.IsRectEmpty() && memory.CreateCompatibleDC(dc) &&
        bitmap.CreateCompatibleBitmap(dc, rect.Width(), rect.Height())) {
        oldBitmap = memory.SelectObject(&bitmap);
        // The view keeps drawing in client coordinates; the shifted origin puts the rectangle's
        // top left corner on the bitmap's pixel 0, 0.
        memory.SetViewportOrg(-rect.left, -rect.top);
        target = &memory;
    }
    target->SetBkMode(TRANSPARENT);
    const HFONT oldFont = m_pCurrentView != nullptr ? m_pCurrentView->SelectFont(target) : nullptr;
    DrawView(target);
    if (oldFont != nullptr) ::SelectObject(target->GetSafeHdc(), oldFont);
    if (target == &memory) {
        // BitBlt reads its source position in logical coordinates, so the origin goes back to 0, 0
        // before the copy.
        memory.SetViewportOrg(0, 0);
        dc->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
        // The bitmap must leave the DC before its destructor runs, since GDI does not delete a
        // bitmap that is still selected.
        memory.SelectObject(oldBitmap);
    }
    // The corner lies outside the copied part, so it is drawn on the caller's DC.
    DrawScrollCorner(dc);
}

void CKTPlannerManagerCtrl::DrawView(CDC* dc)
{
    if (m_pCurrentView != nullptr) m_pCurrentView->OnPaint(dc, GetDrawRect());
}

void CKTPlannerManagerCtrl::DrawScrollCorner(CDC* dc)
{
    const BOOL vertical = m_wndScrollVert.GetSafeHwnd() != nullptr && m_wndScrollVert.IsWindowVisible();
    const BOOL horizontal = m_wndScrollHorz.GetSafeHwnd() != nullptr && m_wndScrollHorz.IsWindowVisible();
    if (!vertical || !horizontal) return;
    CRect verticalRect, horizontalRect;
    m_wndScrollVert.GetWindowRect(verticalRect);
    m_wndScrollHorz.GetWindowRect(horizontalRect);
    ScreenToClient(verticalRect);
    ScreenToClient(horizontalRect);
    // The vertical bar gives the left and right edges, the horizontal bar the top and bottom: bars
    // at x 783 to 800 and y 583 to 600 give a square from 783, 583 to 800, 600.
    const CRect corner(verticalRect.left, horizontalRect.top, verticalRect.right, horizontalRect.bottom);
    // The square follows the vertical bar's own style.
    if (m_wndScrollVert.m_nStyle == CKTScrollBar::kStyleCustomColors) {
        if (m_wndScrollVert.m_clrTrack == COLORREF(-1)) {
            dc->FillRect(corner, &globalData.brBtnFace);
        } else {
            dc->FillSolidRect(corner, m_wndScrollVert.m_clrTrack);
        }
        return;
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_wndScrollVert.m_nStyle == CKTScrollBar::kStyleLook && look->IsOwnerDrawnScrollBar()) {
        if (m_wndScrollHorz.IsCompactActive() && m_pCurrentView != nullptr) {
            m_pCurrentView->EraseScrollBarBackground(dc, corner);
        } else {
            look->DrawScrollBarSizeBox(dc, &m_wndScrollVert, corner, m_clrScrollBarBackground);
        }
        return;
    }
    dc->FillRect(corner, &globalData.brBtnFace);
}
