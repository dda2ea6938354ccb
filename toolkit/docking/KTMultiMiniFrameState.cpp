// A multi-pane frame in the layout archive: the single frame's record and
// the tree of its panes; applied, it takes every pane of the tree.
#include "toolkit/docking/KTMultiMiniFrameWnd.h"

#include <algorithm>
#include <vector>

#include "platform/mfc/Archive.h"
#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTBarContainerTree.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTSlider.h"

namespace {

// A tree that cannot be kept: its sliders go now, before the frame's
// windows, so that none is left behind in it.
void DropSliders(CKTBarContainer* node)
{
    if (node == nullptr) return;
    DropSliders(node->GetLeftContainer());
    DropSliders(node->GetRightContainer());
    CKTSlider* slider = node->GetSlider();
    if (slider == nullptr) return;
    node->SetSlider(nullptr);
    // A slider the group took leaves its list as it goes.
    if (slider->GetSafeHwnd() != nullptr) slider->DestroyWindow();
}

// Every listed pane has its one slot in the tree.
bool EveryPaneHasItsSlot(const CKTBarContainerManager& container)
{
    const std::vector<CKTDockingControlBar*>& panes = container.Panes();
    for (auto it = panes.begin(); it != panes.end(); ++it) {
        BOOL left = FALSE;
        if (container.FindContainer(*it, left) == nullptr || std::find(panes.begin(), it, *it) != it) return false;
    }
    return true;
}

}  // namespace

void CKTMultiMiniFrameWnd::Serialize(CArchive& archive)
{
    CKTMiniFrameWnd::Serialize(archive);
    m_container.Serialize(archive);
    if (archive.IsStoring()) return;
    if (HoldsGroupSlider(m_container.GetRoot()) || !EveryPaneHasItsSlot(m_container)) {
        DropSliders(m_container.GetRoot());
        AfxThrowArchiveException(CArchiveException::badSchema);
    }
}

BOOL CKTMultiMiniFrameWnd::SetDockState(CKTDockManager* /*manager*/)
{
    // The tree names live panes; one gone since, or one that cannot float,
    // leaves its slot.
    std::vector<CKTDockingControlBar*> panes;
    for (CKTDockingControlBar* pane : std::vector<CKTDockingControlBar*>(m_container.Panes())) {
        if (pane->GetSafeHwnd() == nullptr || !pane->CanFloat()) {
            m_container.RemoveControlBar(pane);
            continue;
        }
        panes.push_back(pane);
    }
    if (panes.empty()) {
        DestroyWindow();
        return FALSE;
    }
    for (CKTDockingControlBar* pane : panes) {
        if (pane->IsAutoHideMode()) pane->UnSetAutoHideMode(nullptr);
        // A tabbed pane the record held was made here already.
        if (pane->GetParent() != this)
            TakeStoredBar(pane);
        else
            pane->SetBarStyle(pane->GetBarStyle() | kBarFloating);
        RegisterPane(pane);
    }
    m_hHeldBar = panes.front()->GetSafeHwnd();
    const DWORD bits = GetCaptionButtonBits();
    for (CKTDockingControlBar* pane : panes)
        pane->ShowWindow(pane->GetRecentVisibleState() || pane->IsWindowVisible() ? SW_SHOWNA : SW_HIDE);
    m_container.UpdateSliderVisibility();
    if (panes.size() == 1) {
        // Alone, the pane lends the frame its title and icons.
        CString title;
        panes.front()->GetWindowText(title);
        SetWindowText(title);
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(panes.front()->GetBarIcon(FALSE)));
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(panes.front()->GetBarIcon(TRUE)));
    }
    SetCaptionButtons(bits);
    OnShowControlBar();
    AdjustLayout();
    OnSetRollUpTimer();
    if (GetVisibleBarCount() == 0) ShowWindow(SW_HIDE);
    return TRUE;
}

namespace {

// Clears the bar's stored maximised state; TRUE when it was set.
BOOL TakeStoredMaximized(CWnd* window)
{
    auto* bar = dynamic_cast<CKTControlBar*>(window);
    if (bar == nullptr || !bar->IsStoredMaximized()) return FALSE;
    bar->SetStoredMaximized(FALSE);
    return TRUE;
}

}  // namespace

BOOL CKTMultiMiniFrameWnd::ClearMaximizedState()
{
    BOOL any = FALSE;
    for (CKTDockingControlBar* pane : m_container.Panes()) {
        if (TakeStoredMaximized(pane)) any = TRUE;
        auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(pane);
        for (int tab = 0; tabbed != nullptr && tab < tabbed->GetTabCount(); ++tab) {
            if (TakeStoredMaximized(tabbed->GetTab(tab, TRUE))) any = TRUE;
        }
    }
    return any;
}
