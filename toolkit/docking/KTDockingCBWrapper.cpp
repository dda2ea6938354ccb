/*
 * Turns an ordinary window into the content of a docking pane. SetWrappedWindow reparents the
 * window and copies its docking settings, and OnSize then keeps it as large as the client area.
 * Saving and restoring put the pane's window text under its own registry key and leave the rest to
 * the base class.
 */
#include "toolkit/docking/KTDockingCBWrapper.h"

#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/core/KTRegistry.h"

IMPLEMENT_SERIAL(CKTDockingCBWrapper, CKTDockingControlBar, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CKTDockingCBWrapper, CKTDockingControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

const CRect CKTDockingCBWrapper::kDefaultRect(30, 30, 180, 180);

CKTDockingCBWrapper::CKTDockingCBWrapper() = default;
CKTDockingCBWrapper::~CKTDockingCBWrapper() = default;

BOOL CKTDockingCBWrapper::SetWrappedWindow(CWnd* window)
{
    // Both windows must already exist, so the pane has to be created before it can wrap anything;
    // a refusal changes nothing.
    if (window == nullptr || window->GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr) return FALSE;
    window->SetParent(this);
    m_wrapped = window;
    if (auto* bar = dynamic_cast<CKTBaseControlBar*>(window)) {
        EnableDocking(bar->GetEnabledAlignment());
        SetRecentVisibleState(bar->GetRecentVisibleState());
        SetRestoredFromRegistry(bar->IsRestoredFromRegistry());
        if (auto* dockable = dynamic_cast<CKTControlBar*>(bar))
            RecentDockInfo().GetRecentRect(TRUE) = dockable->RecentDockInfo().GetRecentRect(TRUE);
    } else {
        EnableDocking(kDefaultEnabledAlignment);
    }
    CRect client;
    GetClientRect(client);
    window->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CKTDockingCBWrapper::OnSize(UINT type, int cx, int cy)
{
    CKTDockingControlBar::OnSize(type, cx, cy);
    // Sizes also arrive before a window is wrapped, and m_wrapped is not cleared when that window
    // dies or moves to another parent, hence the three tests.
    if (m_wrapped != nullptr && ::IsWindow(m_wrapped->GetSafeHwnd()) && m_wrapped->GetParent() == this)
        m_wrapped->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTDockingCBWrapper::PostNcDestroy()
{
    CKTDockingControlBar::PostNcDestroy();
    // This must stay the last statement, because no member may be touched after it.
    if (m_autoDelete) delete this;
}

CString CKTDockingCBWrapper::WrapperKey(LPCSTR profile, int index, UINT uid) const
{
    return KTDocking::BarStateKey("RUDControlBars", "DAVIDockingCBWrapper", profile, *this, index, uid);
}

BOOL CKTDockingCBWrapper::RestoreState(LPCSTR profile, int index, UINT uid)
{
    {
        // The block ends the holder's life before the base class reads its own state.
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        if (!registry.Open(WrapperKey(profile, index, uid))) return FALSE;
        CString name;
        if (registry.Read("BarName", name) && !name.IsEmpty()) SetWindowText(name);
    }
    return CKTDockingControlBar::RestoreState(profile, index, uid);
}

BOOL CKTDockingCBWrapper::StoreState(LPCSTR profile, int index, UINT uid)
{
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        // If the key cannot be created, just the name is lost: the base class still stores its
        // state and gives the result.
        if (registry.CreateKey(WrapperKey(profile, index, uid))) {
            CString name;
            GetWindowText(name);
            registry.Write("BarName", name);
        }
    }
    return CKTDockingControlBar::StoreState(profile, index, uid);
}
