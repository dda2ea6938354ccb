#include "toolkit/docking/KTDockingUtilsQueries.h"

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/ribbon/KTRibbonBar.h"

namespace {

CKTBaseControlBar* BarOf(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CKTBaseControlBar))
               ? static_cast<CKTBaseControlBar*>(window)
               : nullptr;
}

bool IsFrame(CWnd* window) { return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CFrameWnd)); }

}  // namespace

bool CKTDockingUtilsQueries::GetFrameDockManager(CWnd* window, CKTDockManager*& manager)
{
    manager = IsFrame(window) ? KTDocking::DockManagerOf(static_cast<CFrameWnd*>(window)) : nullptr;
    return manager != nullptr;
}

bool CKTDockingUtilsQueries::IsMainFrame(CWnd* window)
{
    CKTDockManager* manager = nullptr;
    return GetFrameDockManager(window, manager);
}

bool CKTDockingUtilsQueries::IsBaseControlBar(CWnd* window) { return BarOf(window) != nullptr; }

bool CKTDockingUtilsQueries::IsControlBar(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CKTControlBar));
}

bool CKTDockingUtilsQueries::IsDockingControlBar(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CKTDockingControlBar));
}

bool CKTDockingUtilsQueries::IsSlider(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CKTSlider));
}

DWORD CKTDockingUtilsQueries::GetDockSide(CWnd* window)
{
    const CKTBaseControlBar* bar = BarOf(window);
    return bar != nullptr ? bar->GetCurrentAlignment() : 0;
}

DWORD CKTDockingUtilsQueries::GetAllowedDockSides(CWnd* window)
{
    const CKTBaseControlBar* bar = BarOf(window);
    return bar != nullptr ? bar->GetEnabledAlignment() : 0;
}

bool CKTDockingUtilsQueries::IsDockingPane(CWnd* window) { return IsDockingControlBar(window); }

bool CKTDockingUtilsQueries::AcceptsBar(CWnd* target, CWnd* bar)
{
    const CKTBaseControlBar* targetBar = BarOf(target);
    return targetBar != nullptr && targetBar->CanAcceptBar(BarOf(bar));
}

bool CKTDockingUtilsQueries::IsInTabs(CWnd* window)
{
    const CKTBaseControlBar* bar = BarOf(window);
    return bar != nullptr && bar->IsTabbed();
}

DWORD CKTDockingUtilsQueries::GetBarStyle(CWnd* window)
{
    const CKTBaseControlBar* bar = BarOf(window);
    return bar != nullptr ? bar->GetBarStyle() : 0;
}

void CKTDockingUtilsQueries::MoveBarWindow(CWnd* window, const CRect& rect, UINT flags)
{
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), flags);
}

int CKTDockingUtilsQueries::GetCaptionHeight(CWnd* window)
{
    const CKTBaseControlBar* bar = BarOf(window);
    return bar != nullptr ? bar->GetCaptionHeight() : 0;
}

CWnd* CKTDockingUtilsQueries::GetDockSite(CKTDockManager* manager)
{
    return manager != nullptr ? manager->GetDockSite() : nullptr;
}

bool CKTDockingUtilsQueries::IsRibbonBar(CWnd* window)
{
    return dynamic_cast<CKTRibbonBar*>(window) != nullptr;
}

void KTInstallDockingQueries()
{
    static CKTDockingUtilsQueries queries;
    KTSetDockingQueries(&queries);
}
