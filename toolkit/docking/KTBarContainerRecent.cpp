// A node's part in the recent-place records: putting a pane back where its
// record says it was, and the references records hold on nodes.
#include "toolkit/docking/KTBarContainer.h"

#include <algorithm>

#include "toolkit/docking/KTBarContainerAxis.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTRecentDockInfo.h"
#include "toolkit/docking/KTSlider.h"

using KTContainerAxis::Axis;
using KTContainerAxis::UsableShare;

int CKTBarContainer::GetTotalRefCount() const
{
    int total = m_nRefCount;
    for (const CKTBarContainer* child : {m_pLeftContainer, m_pRightContainer})
        if (child != nullptr) total += child->GetTotalRefCount();
    return total;
}

BOOL CKTBarContainer::IsBarRecent(const CKTDockingControlBar* pane) const
{
    if (pane == nullptr) return FALSE;
    CKTSlider* slider = pane->GetDefaultSlider();
    if (slider != nullptr && pane->IsDocked() && slider->IsAutoHideMode()) return TRUE;
    const CKTRecentDockInfo& info = const_cast<CKTDockingControlBar*>(pane)->RecentDockInfo();
    for (BOOL docked : {TRUE, FALSE})
        if (info.GetRecentContainer(docked) == this || info.GetRecentTabContainer(docked) == this) return TRUE;
    return FALSE;
}

BOOL CKTBarContainer::SplitsDepth() const
{
    CKTSlider* group = m_pContainerManager != nullptr ? m_pContainerManager->GetDefaultSlider() : nullptr;
    if (group == nullptr || m_pSlider == nullptr) return FALSE;
    const BOOL groupAcross = (group->GetCurrentAlignment() & kBarAlignHorizontal) != 0;  // at the top or bottom
    return IsSliderHorizontal() == groupAcross;
}

CRect CKTBarContainer::RecentPlace(const CKTDockingControlBar* pane, BOOL docked, BOOL left, int& restExtent) const
{
    CKTRecentDockInfo& info = const_cast<CKTDockingControlBar*>(pane)->RecentDockInfo();
    const CRect recorded = info.GetRecentRect(docked);
    CSize minimum;
    pane->GetMinSize(minimum);
    restExtent = 0;
    // The area shared: this node's, else its nearest non-empty ancestor's,
    // else the recorded rectangle.
    CRect area;
    for (const CKTBarContainer* node = this; node != nullptr && area.IsRectEmpty(); node = node->m_pParentContainer)
        if (!node->IsEmpty()) node->CalcRect(area);
    if (area.IsRectEmpty() || IsEmpty() || m_pSlider == nullptr) {
        // Alone in its node: the recorded size at the node's place.
        const CPoint at = area.IsRectEmpty() ? recorded.TopLeft() : area.TopLeft();
        return CRect(at, CSize(std::max<int>(recorded.Width(), minimum.cx), std::max<int>(recorded.Height(), minimum.cy)));
    }
    const Axis axis{IsSliderHorizontal()};
    const int total = axis.Extent(area);
    const int thickness = m_pSlider->GetThickness();
    const int raw = info.GetRecentPercent(docked);
    const int percent = UsableShare(raw);
    const int exact = axis.Extent(recorded);
    int extent = 0;
    if (SplitsDepth()) {
        // The other part keeps its extent and the group grows by the pane's:
        // the recorded one, else its share beside the other part.
        restExtent = total;
        extent = exact > 0 ? exact : total * percent / (100 - percent);
        extent = std::max(extent, axis.Extent(minimum));
    } else {
        extent = left ? total * percent / 100 : total - total * (100 - percent) / 100 - thickness;
        // The share is whole percent; the extent it was taken from is
        // exact. While the node has the size it had then (that extent gives
        // the same share), the pane gets that extent back.
        const int measured = pane->GetRecentExtent() > 0 ? pane->GetRecentExtent() : exact;
        if (measured > 0 && total > 0) {
            const int share = left ? 100 * measured / total : 100 - 100 * (total - measured - thickness) / total;
            if (share == raw && raw == percent) extent = measured;
        }
        CSize otherMinimum;
        if (left) {
            GetMinSizeRight(otherMinimum);
        } else {
            GetMinSizeLeft(otherMinimum);
        }
        extent = std::min(extent, total - thickness - axis.Extent(otherMinimum));
        extent = std::max(extent, axis.Extent(minimum));
        restExtent = std::max(0, total - thickness - extent);
    }
    const int nearEdge = left ? axis.Near(area) : axis.Near(area) + restExtent + thickness;
    return axis.Span(area, nearEdge, extent);
}

CKTDockingControlBar* CKTBarContainer::AddRecentBar(CKTDockingControlBar* pane)
{
    if (pane == nullptr || m_bDisposed) return nullptr;
    const BOOL docked = m_pContainerManager == nullptr || !m_pContainerManager->IsFloatingGroup();
    const BOOL left = pane->RecentDockInfo().IsRecentLeftPane(docked);
    if (CKTDockingControlBar* occupant = left ? m_pBarLeftTop : m_pBarRightBottom) {
        // Its old slot is taken: it joins that pane as a tab.
        if (occupant == pane) return pane;
        return pane->DockAsTab(occupant, 2, TRUE);
    }
    if (CKTBarContainer* child = left ? m_pLeftContainer : m_pRightContainer) return child->AddRecentBar(pane);

    int restExtent = 0;
    const CRect place = RecentPlace(pane, docked, left, restExtent);
    const Axis axis{IsSliderHorizontal()};
    const Part other = GetPart(!left);
    pane->MoveWindowTo(place, TRUE);
    SetPane(pane, left);
    if (m_pSlider == nullptr || m_pSlider->GetSafeHwnd() == nullptr) return pane;
    if (!other.counted) {
        m_pSlider->ShowWindow(SW_HIDE);
        return pane;
    }
    // The slider beside the pane, the other part beyond it.
    const int thickness = m_pSlider->GetThickness();
    const int at = left ? axis.Near(place) + axis.Extent(place) : axis.Near(place) - thickness;
    const CRect slider = axis.Span(place, at, thickness);
    const CRect rest = axis.Span(place, left ? at + thickness : at - restExtent, restExtent);
    PlacePart(other, rest, nullptr, TRUE);
    m_pSlider->MoveWindowTo(slider, TRUE);
    m_pSlider->ShowWindow(SW_SHOW);
    return pane;
}
