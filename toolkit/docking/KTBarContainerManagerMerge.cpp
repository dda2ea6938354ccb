// Merging another group into this one: its tree next to a pane of this group,
// its whole tree into an empty group, or its panes as tabs of one pane.
#include <algorithm>

#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTSlider.h"

namespace {

BOOL IsSide(DWORD alignment)
{
    return alignment == kBarAlignLeft || alignment == kBarAlignTop || alignment == kBarAlignRight ||
           alignment == kBarAlignBottom;
}

// The rectangle (client coordinates of `from`) in the client coordinates of `to`.
CRect Translate(CRect rect, CWnd* from, CWnd* to)
{
    if (from == to) return rect;
    if (from != nullptr) from->ClientToScreen(rect);
    if (to != nullptr) to->ScreenToClient(rect);
    return rect;
}

// Moves the windows under the new parent where they are on the screen, so
// the tree they form keeps its shape; hidden ones stay where they are.
void Reparent(const std::vector<CKTDockingControlBar*>& panes, const std::vector<CKTSlider*>& sliders,
              CWnd* parent)
{
    auto move = [parent](CWnd* window) {
        if (window->GetSafeHwnd() == nullptr || window->GetParent() == parent) return;
        CRect rect;
        window->GetWindowRect(rect);
        window->SetParent(parent);
        if (parent != nullptr) parent->ScreenToClient(rect);
        window->SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (CKTDockingControlBar* pane : panes) move(pane);
    for (CKTSlider* slider : sliders) move(slider);
}

}  // namespace

void CKTBarContainerManager::GetVisibleWindows(std::vector<CKTDockingControlBar*>& panes,
                                               std::vector<CKTSlider*>* sliders) const
{
    for (CKTDockingControlBar* pane : m_panes)
        if (pane->GetSafeHwnd() != nullptr && (pane->GetStyle() & WS_VISIBLE) != 0) panes.push_back(pane);
    if (sliders == nullptr) return;
    for (CKTSlider* slider : m_sliders)
        if (slider->GetSafeHwnd() != nullptr && (slider->GetStyle() & WS_VISIBLE) != 0) sliders->push_back(slider);
}

void CKTBarContainerManager::DropWindows(const std::vector<CKTDockingControlBar*>& panes,
                                         const std::vector<CKTSlider*>& sliders)
{
    auto listed = [](const auto& list, const auto* item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    m_panes.erase(std::remove_if(m_panes.begin(), m_panes.end(),
                                 [&](const CKTDockingControlBar* pane) { return listed(panes, pane); }),
                  m_panes.end());
    m_sliders.erase(std::remove_if(m_sliders.begin(), m_sliders.end(),
                                   [&](const CKTSlider* slider) { return listed(sliders, slider); }),
                    m_sliders.end());
}

void CKTBarContainerManager::FinishMerge()
{
    for (CKTDockingControlBar* pane : m_panes) {
        pane->EnableCaption(TRUE);
        if (pane->GetSafeHwnd() != nullptr)
            pane->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_FRAME);
    }
    if (m_pRoot == nullptr) return;
    m_pRoot->CheckSliderVisibility();
    m_pRoot->CalculateRecentSize();
}

BOOL CKTBarContainerManager::AddContainer(CKTDockingControlBar* target, DWORD alignment,
                                          CKTBarContainerManager& other, BOOL copy)
{
    if (&other == this || m_pRoot == nullptr || other.m_pRoot == nullptr || !IsSide(alignment) ||
        !IsListed(target))
        return FALSE;
    BOOL targetLeftSlot = FALSE;
    CKTBarContainer* holder = FindContainer(target, targetLeftSlot);
    if (holder == nullptr) return FALSE;
    std::vector<CKTDockingControlBar*> panes;
    std::vector<CKTSlider*> sliders;
    if (copy) {
        other.GetVisibleWindows(panes, &sliders);
    } else {
        panes = other.m_panes;
        sliders = other.m_sliders;
    }
    if (panes.empty() || std::find(panes.begin(), panes.end(), target) != panes.end()) return FALSE;

    // Where the parts go, worked out in this group's parent before anything moves.
    CRect incomingRect;
    other.GetRootRect(incomingRect);
    incomingRect = Translate(incomingRect, other.m_pParent, m_pParent);
    CSize incomingMinimum;
    other.GetMinSize(incomingMinimum);
    CRect targetRect;
    target->GetWindowRect(targetRect);
    if (m_pParent != nullptr) m_pParent->ScreenToClient(targetRect);
    const Split split = ComputeSplit(targetRect, incomingRect, incomingMinimum, alignment, FALSE);
    // The slider comes first: when it cannot be made nothing has changed yet.
    CKTSlider* slider = CreateSlider(split.slider, split.style);
    if (slider == nullptr) return FALSE;

    CKTBarContainer* incoming = nullptr;
    if (copy) {
        incoming = other.m_pRoot->Copy(m_pRoot);
    } else {
        incoming = other.m_pRoot;
        other.m_pRoot = other.NewContainer();
    }
    incoming->SetContainerManager(this, TRUE);
    other.DropWindows(panes, sliders);
    Reparent(panes, sliders, m_pParent);

    target->SetWindowPos(nullptr, split.target.left, split.target.top, split.target.Width(), split.target.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    incoming->Resize(split.pane, nullptr);
    // The slots follow the places the split gave, in any frame.
    auto* node = NewContainer(nullptr, nullptr, slider);
    node->SetPane(target, !split.paneIsLeft);
    node->SetChildContainer(incoming, split.paneIsLeft);
    TakeSlot(holder, targetLeftSlot, node);
    slider->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    auto at = std::find(m_panes.begin(), m_panes.end(), target);
    if (!split.paneIsLeft) ++at;
    m_panes.insert(at, panes.begin(), panes.end());
    for (CKTSlider* moved : sliders) {
        moved->SetContainerManager(this);
        m_sliders.push_back(moved);
    }
    FinishMerge();
    return TRUE;
}

BOOL CKTBarContainerManager::AddContainerManager(CKTBarContainerManager& other, BOOL outerEdge)
{
    if (&other == this || m_pRoot == nullptr || other.m_pRoot == nullptr || !m_panes.empty() ||
        !m_pRoot->IsEmpty())
        return FALSE;
    CKTDockManager* dockManager = KTDocking::FindDockManager(m_pParent);
    if (dockManager == nullptr) return FALSE;
    std::vector<CKTDockingControlBar*> panes;
    std::vector<CKTSlider*> sliders;
    other.GetVisibleWindows(panes, &sliders);
    if (panes.empty()) return FALSE;

    CKTBarContainer* incoming = other.m_pRoot->Copy(m_pRoot);
    incoming->SetContainerManager(this, TRUE);
    m_pRoot->SetChildContainer(incoming, TRUE);
    other.DropWindows(panes, sliders);
    Reparent(panes, sliders, m_pParent);
    m_panes = panes;
    m_sliders = sliders;
    for (CKTSlider* slider : m_sliders) slider->SetContainerManager(this);
    const DWORD side = m_pDefaultSlider != nullptr ? m_pDefaultSlider->GetCurrentAlignment() : 0;
    for (CKTDockingControlBar* pane : m_panes) {
        if (m_pDefaultSlider != nullptr) pane->SetDefaultSlider(m_pDefaultSlider);
        if (side != 0) pane->SetBarAlignment(side);
        pane->SetDockSite(dockManager->GetDockSite());
    }
    // The group's entry in the dock manager's list is its slider (listed
    // once; at the outer edge when asked).
    if (m_pDefaultSlider != nullptr) dockManager->RegisterBar(m_pDefaultSlider, !outerEdge, outerEdge);
    FinishMerge();
    return TRUE;
}

BOOL CKTBarContainerManager::AddPanesAsTabs(CKTDockingControlBar* target, CKTBarContainerManager& other)
{
    BOOL left = FALSE;
    if (&other == this || !IsListed(target) || FindContainer(target, left) == nullptr) return FALSE;
    std::vector<CKTDockingControlBar*> panes;
    other.GetVisibleWindows(panes, nullptr);
    // After the first one the tabs go onto the tabbed pane it made (or the
    // target itself when it is one).
    CKTDockingControlBar* onto = target;
    for (CKTDockingControlBar* pane : panes) {
        CKTBaseTabbedBar* tabbed = nullptr;
        if (pane->DockAsTab(onto, 1, TRUE, &tabbed) != nullptr && tabbed != nullptr) onto = tabbed;
    }
    return TRUE;
}
