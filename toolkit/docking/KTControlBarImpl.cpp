/*
 * Measures, locates and paints the area between a bar's window edge and its client area.
 * CalcNcBorders reserves the space from the bar's margins and gripper, and the painting later
 * fills whatever the client area leaves free. PaintNonClient prepares a window DC and its
 * clipping, then DrawNonClient paints background, border and gripper, asking GetGripperRect for
 * the place. Nothing is cached: each call reads the bar's current rectangles and styles.
 */
#include "toolkit/docking/KTControlBarImpl.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/themes/KTVisualManager.h"

void CKTControlBarImpl::CalcNcBorders(CRect& rect) const
{
    // Starting from an empty rectangle turns the result into signed offsets, positive at left and
    // top, negative at right and bottom.
    CRect offsets(0, 0, 0, 0);
    m_pBar->CalcInnerRect(offsets, m_pBar->IsHorizontal());
    const DWORD windowStyle = m_pBar->GetStyle();
    const bool rightToLeft = (m_pBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    if (m_pBar->IsHorizontal() && rightToLeft && (windowStyle & kBarGripper) != 0 &&
        (windowStyle & kBarFloating) == 0)
        offsets.OffsetRect(-kGripperThickness, 0);
    rect.left += offsets.left;
    rect.top += offsets.top;
    rect.right += offsets.right;
    rect.bottom += offsets.bottom;
}

void CKTControlBarImpl::GetGripperRect(CRect& rect, BOOL client) const
{
    rect.SetRectEmpty();
    // An undocked bar gets an empty rectangle, which DrawNonClient's size test then skips.
    if (m_pBar->GetParentDockBar() == nullptr) return;
    CRect window;
    m_pBar->GetWindowRect(window);
    CRect inside;
    m_pBar->GetClientRect(inside);
    m_pBar->ClientToScreen(inside);
    rect = window;
    if (!m_pBar->IsHorizontal()) {
        rect.bottom = std::min(window.bottom, inside.top - 1);
    } else if ((m_pBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
        rect.left = inside.right - 1;
    } else {
        // With the window's left edge at 100 and the client area's at 113, the strip runs from 100
        // to 112.
        rect.right = std::min(window.right, inside.left - 1);
    }
    if (client)
        m_pBar->ScreenToClient(rect);
    else
        rect.OffsetRect(-window.left, -window.top);
}

void CKTControlBarImpl::DrawTransparentBackground(CDC* dc) const
{
    globalData.DrawParentBackground(m_pBar->GetSafeHwnd(), dc);
}

void CKTControlBarImpl::DrawNonClient(CDC* dc) const
{
    CRect window;
    m_pBar->GetWindowRect(window);
    CRect inside;
    m_pBar->GetClientRect(inside);
    m_pBar->ClientToScreen(inside);
    inside.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
    const int saved = dc->SaveDC();
    dc->ExcludeClipRect(inside);
    if (m_pBar->HasTransparentNonClient()) {
        DrawTransparentBackground(dc);
    } else {
        CKTVisualManager* look = CKTVisualManager::Current();
        CRect rest = window;
        look->DrawBarBorder(dc, m_pBar, rest);
        // The fill's narrower clipping is undone before the gripper is drawn, while the client
        // area stays excluded until the outer restore.
        const int beforeFill = dc->SaveDC();
        dc->IntersectClipRect(rest);
        look->FillBarBackground(dc, m_pBar, rest, rest);
        dc->RestoreDC(beforeFill);
    }
    if (m_pBar->IsGripperShown()) {
        CRect gripper;
        GetGripperRect(gripper, FALSE);
        if (gripper.Width() > 0 && gripper.Height() > 0)
            CKTVisualManager::Current()->DrawBarGripper(dc, gripper, m_pBar->IsHorizontal(), m_pBar);
    }
    dc->RestoreDC(saved);
}

void CKTControlBarImpl::PaintNonClient(HRGN updateRegion) const
{
    CKTWindowDC dc(m_pBar);
    if (updateRegion != nullptr && updateRegion != reinterpret_cast<HRGN>(1)) {
        CRect window;
        m_pBar->GetWindowRect(window);
        // WM_NCPAINT's region is in screen coordinates, so a copy is shifted to the window's
        // corner and the caller's region stays unchanged. The value 1 stands for the whole window
        // and is no region handle.
        HRGN local = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(local, updateRegion, nullptr, RGN_COPY);
        ::OffsetRgn(local, -window.left, -window.top);
        ::ExtSelectClipRgn(dc.GetSafeHdc(), local, RGN_AND);
        ::DeleteObject(local);
    }
    DrawNonClient(&dc);
    ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
}
