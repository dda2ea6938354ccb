// A node's part in the recent-place records: putting a pane back where its
// record says it was, and the references records hold on nodes.
#include "toolkit/docking/KTBarContainer.h"

#include <algorithm>

#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTRecentDockInfo.h"
#include "toolkit/docking/KTSlider.h"

namespace {

int Near(const CRect& r, BOOL horizontal) { return horizontal ? r.top : r.left; }
int Extent(const CRect& r, BOOL horizontal) { return horizontal ? r.Height() : r.Width(); }
int Extent(const CSize& s, BOOL horizontal) { return horizontal ? s.cy : s.cx; }

// The rect's span along the axis set to near .. near + extent.
CRect Span(CRect rect, BOOL horizontal, int nearEdge, int extent)
{
    if (horizontal) {
        rect.top = nearEdge;
        rect.bottom = nearEdge + extent;
    } else {
        rect.left = nearEdge;
        rect.right = nearEdge + extent;
    }
    return rect;
}

}  // namespace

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
    const BOOL horizontal = IsSliderHorizontal();
    const int total = Extent(area, horizontal);
    const int thickness = m_pSlider->GetThickness();
    const int raw = info.GetRecentPercent(docked);
    const int percent = raw <= 0 || raw >= 100 ? 50 : raw;
    const int exact = Extent(recorded, horizontal);
    int extent = 0;
    if (SplitsDepth()) {
        // The other part keeps its extent and the group grows by the pane's:
        // the recorded one, else its share beside the other part.
        restExtent = total;
        extent = exact > 0 ? exact : total * percent / (100 - percent);
        extent = std::max(extent, Extent(minimum, horizontal));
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
        extent = std::min(extent, total - thickness - Extent(otherMinimum, horizontal));
        extent = std::max(extent, Extent(minimum, horizontal));
        restExtent = std::max(0, total - thickness - extent);
    }
    const int nearEdge = left ? Near(area, horizontal) : Near(area, horizontal) + restExtent + thickness;
    return Span(area, horizontal, nearEdge, extent);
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
    const BOOL horizontal = IsSliderHorizontal();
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
    const int at = left ? Near(place, horizontal) + Extent(place, horizontal) : Near(place, horizontal) - thickness;
    const CRect slider = Span(place, horizontal, at, thickness);
    const CRect rest = Span(place, horizontal, left ? at + thickness : at - restExtent, restExtent);
    PlacePart(other, rest, nullptr, TRUE);
    m_pSlider->MoveWindowTo(slider, TRUE);
    m_pSlider->ShowWindow(SW_SHOW);
    return pane;
}
