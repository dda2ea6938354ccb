// A group's part in the recent-place records: a pane going back into the
// container its record names, and the default slider leaving once nothing
// holds or names the group.
#include "toolkit/docking/KTBarContainerManager.h"

#include <algorithm>

#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTRecentDockInfo.h"
#include "toolkit/docking/KTSlider.h"

namespace {

// TRUE also covers a node with nothing to remake: it still has its slider, or it saved no style.
// FALSE means only that creating the slider failed.
BOOL RemakeSlider(CKTBarContainerManager& manager, CKTBarContainer* node)
{
    if (node->GetSlider() != nullptr || node->GetSavedSliderStyle() == 0) return TRUE;
    CKTSlider* slider = manager.CreateSlider(node->GetSavedSliderRect(), node->GetSavedSliderStyle());
    if (slider == nullptr) return FALSE;
    node->SetSlider(slider);
    return TRUE;
}

}  // namespace

// The answer selects which of a pane's two recent records is used, docked or floating.
BOOL CKTBarContainerManager::IsFloatingGroup() const
{
    return m_pDefaultSlider == nullptr && dynamic_cast<CKTMiniFrameWnd*>(m_pParent) != nullptr;
}

int CKTBarContainerManager::GetTotalRefCount() const { return m_pRoot != nullptr ? m_pRoot->GetTotalRefCount() : 0; }

void CKTBarContainerManager::NotifyDefaultSlider()
{
    if (m_pDefaultSlider != nullptr) m_pDefaultSlider->ReleaseEmptyContainer();
}

// Asks the container that holds the pane now, so a pane without a slot in this tree gives FALSE.
BOOL CKTBarContainerManager::IsBarRecent(const CKTDockingControlBar* pane) const
{
    BOOL left = FALSE;
    const CKTBarContainer* container = FindContainer(pane, left);
    return container != nullptr && container->IsBarRecent(pane);
}

CKTDockingControlBar* CKTBarContainerManager::AddRecentBar(CKTDockingControlBar* pane, CKTBarContainer* recent)
{
    if (m_pRoot == nullptr || pane == nullptr || recent == nullptr || IsListed(pane)) return nullptr;
    // A record can name a node of another group's tree; nothing is changed unless the node is
    // found under this root.
    if (m_pRoot->FindContainer(recent, CKTBarContainer::kContainer) != recent) return nullptr;
    // Sliders handed to a copy of the tree are made again.
    if (!recent->IsEmpty()) {
        // A node that still holds something will split its area again, so it needs its own slider.
        if (!RemakeSlider(*this, recent)) return nullptr;
    } else {
        // An empty node will hold the pane alone and needs no slider, but the nodes above it may
        // become splits again. The walk stops below the root.
        for (CKTBarContainer* node = recent->GetParentContainer(); node != nullptr && node != m_pRoot;
             node = node->GetParentContainer())
            if (!RemakeSlider(*this, node)) return nullptr;
    }
    CKTDockingControlBar* placed = recent->AddRecentBar(pane);
    // When the old slot is occupied the pane joins its occupant as a tab, and the result may be
    // another pane or null. Only a pane that took a slot itself is listed here.
    if (placed != pane) return placed;
    m_pRoot->CheckSliderVisibility();
    // Listed after the nearest pane listed before it when it left.
    const CList<HWND, HWND>& neighbours = pane->RecentDockInfo().GetRecentNeighbours(!IsFloatingGroup());
    std::vector<HWND> earlier;
    for (POSITION pos = neighbours.GetHeadPosition(); pos != nullptr;) {
        const HWND handle = neighbours.GetNext(pos);
        if (handle == pane->GetSafeHwnd()) break;
        earlier.push_back(handle);
    }
    auto at = m_panes.begin();
    // Searches backwards for the closest neighbour still listed. If the record reads A, B, pane, C
    // and B has gone, B is not found, A is, and the pane goes in right after A. With no earlier
    // neighbour left it goes to the front.
    for (auto it = earlier.rbegin(); it != earlier.rend(); ++it) {
        auto found = std::find_if(m_panes.begin(), m_panes.end(),
                                  [handle = *it](const CKTDockingControlBar* listed) { return listed->GetSafeHwnd() == handle; });
        if (found != m_panes.end()) {
            at = found + 1;
            break;
        }
    }
    m_panes.insert(at, pane);
    return pane;
}
