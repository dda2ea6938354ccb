// Plain windows as tabs: a tab window that wraps them puts each into a
// docking wrapper, so that the tab can be detached, floated and docked like
// any pane. The tab keeps the wrapper; callers asking for the tab's window
// get the window inside it.
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTDockingCBWrapper.h"

CWnd* CKTBaseTabWnd::GetTabWndNoWrapper(int tab) const
{
    const CKTTabInfo* info = IsValidTab(tab) ? m_tabs[tab] : nullptr;
    return info != nullptr ? info->m_window : nullptr;
}

CWnd* CKTBaseTabWnd::GetTabWnd(int tab) const
{
    CWnd* window = GetTabWndNoWrapper(tab);
    auto* wrapper = dynamic_cast<CKTDockingCBWrapper*>(window);
    if (wrapper != nullptr && wrapper->GetWrappedWindow() != nullptr) return wrapper->GetWrappedWindow();
    return window;
}

CWnd* CKTBaseTabWnd::WrapWindowIfNeeded(CWnd* window, LPCSTR label, BOOL detachable)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr || !detachable || !m_wrapWindows ||
        window->IsKindOf(RUNTIME_CLASS(CKTDockingControlBar)) || GetSafeHwnd() == nullptr) {
        return window;
    }
    CRuntimeClass* wrapperClass = m_wrapperClass != nullptr ? m_wrapperClass : RUNTIME_CLASS(CKTDockingCBWrapper);
    CObject* object = wrapperClass->CreateObject();
    auto* wrapper = dynamic_cast<CKTDockingCBWrapper*>(object);
    if (wrapper == nullptr) {
        delete object;
        return window;
    }
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    DWORD capabilities = kBarCanFloat | kBarCanAutoHide | kBarCanResize | kBarCanClose;
    if (auto* bar = dynamic_cast<CKTBaseControlBar*>(window)) {
        style |= bar->GetCurrentAlignment();
        capabilities = bar->GetControlBarStyle();
    }
    const UINT id = static_cast<UINT>(window->GetDlgCtrlID());
    if (!wrapper->CreatePane(label, this, CKTDockingCBWrapper::kDefaultRect, TRUE, id, style, 0x20, capabilities)) {
        if (wrapper->GetSafeHwnd() != nullptr) wrapper->DestroyWindow();
        delete wrapper;
        return window;
    }
    wrapper->SetAutoDelete(TRUE);
    wrapper->RecentDockInfo().m_rectRecentFloatingRect = CKTDockingCBWrapper::kDefaultRect;
    if (!wrapper->SetWrappedWindow(window)) {
        wrapper->DestroyWindow();  // deletes itself
        return window;
    }
    return wrapper;
}
