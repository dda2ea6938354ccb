// The frame's docking layout in the registry: the dock manager's own value
// ("<section>DAVIDockManagers\...DAVIDockManager-<frame id>") and, when the
// loaded layout is applied, the dockable bars that restored a place of
// their own ("DAVIControlBar-<id>") going back to the side and the row
// they were docked to.
#include <afx.h>

#include <vector>

#include "platform/afxframe/CDockState.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/frames/KTFrameImpl.h"

namespace {

// The dockable bars (not docking panes) that read a place of their own:
// those held by the dock bars and those listed by the manager itself that
// can float.
std::vector<CKTControlBar*> RestoredBars(const CKTDockManager& manager)
{
    std::vector<CKTControlBar*> bars;
    auto take = [&bars](CKTBaseControlBar* bar) {
        auto* dockable = dynamic_cast<CKTControlBar*>(bar);
        if (dockable == nullptr || dynamic_cast<CKTDockingControlBar*>(bar) != nullptr) return;
        if (dockable->GetSafeHwnd() == nullptr || !dockable->IsRestoredFromRegistry()) return;
        for (CKTControlBar* known : bars) {
            if (known == dockable) return;
        }
        bars.push_back(dockable);
    };
    for (CKTBaseControlBar* bar : manager.Bars()) {
        if (auto* dockBar = dynamic_cast<CKTDockBar*>(bar)) {
            for (CKTBaseControlBar* held : std::vector<CKTBaseControlBar*>(dockBar->Bars())) take(held);
        } else if (bar->CanFloat()) {
            take(bar);  // a listed bar that cannot float took its place with the layout
        }
    }
    // A bar floating now goes back to the place stored for it.
    for (CKTMiniFrameWnd* frame : manager.MiniFrames())
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) take(frame->GetControlBar());
    return bars;
}

}  // namespace

void CKTFrameImpl::LoadDockingState(LPCSTR path)
{
    if (m_pDockManager == nullptr || !m_bLoadDockingLayout) return;
    if (m_pDockManager->LoadState(path, m_nDockStateId) || !m_pDockManager->IsLoadFailed()) return;
    // The value was there but its layout could not be read: the bars keep
    // the places they have.
    CString line;
    line.Format("toolkit frame: value \"DockingCBAndSliders\" of key \"%s\" is damaged; the docking layout is "
                "ignored\n",
                m_pDockManager->LayoutKey(path, m_nDockStateId).GetString());
    OutputDebugStringA(line);
}

BOOL CKTFrameImpl::HasStoredDockingLayout(LPCSTR path) const
{
    return m_pDockManager != nullptr && m_pDockManager->HasStoredLayout(path, m_nDockStateId);
}

void CKTFrameImpl::SaveDockingState(LPCSTR path)
{
    if (m_pDockManager != nullptr) m_pDockManager->SaveState(path, m_nDockStateId);
}

void CKTFrameImpl::SetDockState(const CDockState& state)
{
    if (m_pDockManager == nullptr) return;
    m_pDockManager->SetDockState();
    const std::vector<CKTControlBar*> bars = RestoredBars(*m_pDockManager);
    for (CKTControlBar* bar : bars) bar->ApplyRecordedDockState(m_pDockManager);
    if (!bars.empty()) m_pDockManager->AdjustDockingLayout();
    if (m_pFrame != nullptr && state.m_arrBarInfo.GetSize() > 0) m_pFrame->SetDockState(state);
}
