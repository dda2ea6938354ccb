// What a popup menu tells the looks that draw its frame (the button it
// dropped from, the customisation popup it opened beside, how it was opened)
// and the side strip its owning frame draws.
#include "toolkit/toolbars/KTPopupMenu.h"

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

// Answers questions about the popup's surroundings from its links to the parent button and parent
// popup, and works out where the side strip lies. The queries return FALSE when there is nothing
// to relate to, and then leave their output arguments unset. The strip is cut from FramedArea by
// SideStripRect, which mouse hit testing uses as well, and DrawSideStrip hands the painting to the
// frame.
BOOL CKTPopupMenu::GetJoinedButton(CRect& button, int& direction) const
{
    if (KTToolBarClass::IsCustomizeMode() || m_pParentBtn == nullptr || GetSafeHwnd() == nullptr) return FALSE;
    // A button that sits inside another popup is not joined, and neither is a popup without a drop
    // direction.
    if (m_DropDirection == kDropNone || m_pParentBtn->GetParentPopupBar() != nullptr) return FALSE;
    if (!m_pParentBtn->CanJoinPopupBorder()) return FALSE;
    const CWnd* bar = m_pParentBtn->m_pWndParent;
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return FALSE;
    CRect rect = m_pParentBtn->Rect();
    // The button belongs to another window, so its rectangle goes through screen coordinates into
    // this popup's client coordinates, where it may be negative.
    bar->ClientToScreen(rect);
    ScreenToClient(rect);
    button = rect;
    direction = m_DropDirection;
    return TRUE;
}

BOOL CKTPopupMenu::GetCustomizeParent(CRect& window, CRect& parentWindow, CRect& firstItem) const
{
    if (m_pParentBtn == nullptr || !m_pParentBtn->m_bAddRemoveItem || IsRightToLeft()) return FALSE;
    const CKTPopupMenu* parent = GetParentPopupMenu(this);
    if (parent == nullptr || !parent->IsCustomizePopup() || parent->GetSafeHwnd() == nullptr) return FALSE;
    // The list must not be empty, because its head is read below.
    if (GetMenuBar()->GetSafeHwnd() == nullptr || GetMenuBar()->Buttons().IsEmpty()) return FALSE;
    // Both window rectangles are in screen coordinates, but the first item's is in the bar's own
    // coordinates; a caller must convert before comparing them.
    GetWindowRect(window);
    parent->GetWindowRect(parentWindow);
    firstItem = static_cast<const CKTToolbarButton*>(GetMenuBar()->Buttons().GetHead())->Rect();
    return TRUE;
}

BOOL CKTPopupMenu::IsOpenedByCustomizeButton() const
{
    return m_pParentBtn != nullptr && m_pParentBtn->IsKindOf(RUNTIME_CLASS(CCustomizeButton));
}

BOOL CKTPopupMenu::IsOpenedFromMenuBar() const
{
    return m_pParentBtn != nullptr && m_pParentBtn->m_pWndParent != nullptr &&
           m_pParentBtn->m_pWndParent->IsKindOf(RUNTIME_CLASS(CKTMenuBar));
}

// ---- side strip ----

void CKTPopupMenu::SetSideStrip(int width, int side, BOOL gutter)
{
    m_iSideStripWidth = std::max(width, 0);
    // An unknown side falls back to the left, and a negative width has become 0, which means no
    // strip. The gutter holds only for a strip at the top or bottom.
    m_iSideStripSide = side >= kStripLeft && side <= kStripBottom ? side : kStripLeft;
    m_bSideStripGutter = gutter && (m_iSideStripSide == kStripTop || m_iSideStripSide == kStripBottom);
    if (GetSafeHwnd() != nullptr) RecalcLayout(TRUE);
}

// A client area of 200 by 300 with a shadow of 4 and a border of 2 gives 2, 2 to 194, 294.
CRect CKTPopupMenu::FramedArea() const
{
    CRect area;
    GetClientRect(area);
    if (m_iShadowSize > 0 && !KTToolBarClass::IsCustomizeMode()) {
        area.right -= m_iShadowSize;
        area.bottom -= m_iShadowSize;
    }
    area.DeflateRect(GetBorderSize(), GetBorderSize());
    return area;
}

CRect CKTPopupMenu::SideStripRect() const
{
    // An empty rectangle contains no point, so without a strip the hit test cannot report one.
    if (m_iSideStripWidth <= 0 || GetSafeHwnd() == nullptr) return CRect(0, 0, 0, 0);
    const CRect area = FramedArea();
    const int extent = m_iSideStripWidth + GetBorderSize();
    // The gripper keeps its own edge: a strip on that side moves off it.
    const int gripper = m_rectResize.Height();
    switch (m_iSideStripSide) {
    case kStripLeft: return CRect(area.left, area.top, area.left + extent, area.bottom);
    case kStripRight: return CRect(area.right - extent, area.top, area.right, area.bottom);
    case kStripTop: {
        const int top = area.top + (m_bResizeTop ? gripper : 0);
        return CRect(area.left, top, area.right, top + extent);
    }
    default: {
        const int bottom = area.bottom - (m_bResizeTop ? 0 : gripper);
        return CRect(area.left, bottom - extent, area.right, bottom);
    }
    }
}

BOOL CKTPopupMenu::DrawSideStrip(CDC* dc, const CRect& rect)
{
    CFrameWnd* frame = NotifyFrame();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return FALSE;
    if (CKTFrameWnd* toolkitFrame = CKTFrameWnd::FromWindow(frame)) toolkitFrame->OnDrawMenuLogo(dc, this, rect);
    // TRUE means that a frame with a window was found, even if it is not a toolkit frame and drew
    // nothing.
    return TRUE;
}
