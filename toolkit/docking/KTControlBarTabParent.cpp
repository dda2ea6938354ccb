// Finding the tab window and tabbed pane a bar is a tab of. A bar that is
// no docking pane sits in its tab through a docking wrapper: the wrapper
// stands for it there.
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockingCBWrapper.h"

CKTBaseTabWnd* CKTControlBar::GetParentTabWnd(HWND* standIn) const
{
    if (standIn != nullptr) *standIn = nullptr;
    if (GetSafeHwnd() == nullptr) return nullptr;
    const CWnd* start = this;
    CWnd* parent = GetParent();
    if (auto* wrapper = dynamic_cast<CKTDockingCBWrapper*>(parent)) {
        if (wrapper->GetWrappedWindow() != this) return nullptr;
        start = wrapper;
        parent = wrapper->GetParent();
    }
    auto* tabs = dynamic_cast<CKTBaseTabWnd*>(parent);
    if (tabs == nullptr) {
        // A tabbed pane's own client: its tab window holds the bar.
        auto* pane = dynamic_cast<CKTBaseTabbedBar*>(parent);
        tabs = pane != nullptr ? pane->GetTabWnd() : nullptr;
    }
    if (tabs == nullptr || tabs->FindTabByWnd(const_cast<CWnd*>(start)) < 0) return nullptr;
    if (standIn != nullptr) *standIn = start->GetSafeHwnd();
    return tabs;
}

CKTBaseTabbedBar* CKTControlBar::GetParentTabbedBar() const
{
    CKTBaseTabWnd* tabs = GetParentTabWnd();
    return tabs != nullptr ? dynamic_cast<CKTBaseTabbedBar*>(tabs->GetParent()) : nullptr;
}
