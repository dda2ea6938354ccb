// Finding the tab window and tabbed pane a bar is a tab of. A bar that is
// no docking pane sits in its tab through a docking wrapper: the wrapper
// stands for it there.
#include "toolkit/docking/KTBarAsTab.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTControlBar.h"

CKTBaseTabWnd* CKTControlBar::GetParentTabWnd(HWND* standIn) const
{
    if (standIn != nullptr) *standIn = nullptr;
    CWnd* self = nullptr;
    CKTBaseTabWnd* tabs = KTDocking::TabWindowOf(*this, &self);
    if (tabs == nullptr && GetSafeHwnd() != nullptr) {
        // A tabbed pane's own client: its tab window holds the bar.
        auto* pane = dynamic_cast<CKTBaseTabbedBar*>(GetParent());
        tabs = pane != nullptr ? pane->GetTabWnd() : nullptr;
        self = const_cast<CKTControlBar*>(this);
    }
    if (tabs == nullptr || tabs->FindTabByWnd(self) < 0) return nullptr;
    if (standIn != nullptr) *standIn = self->GetSafeHwnd();
    return tabs;
}

CKTBaseTabbedBar* CKTControlBar::GetParentTabbedBar() const
{
    CKTBaseTabWnd* tabs = GetParentTabWnd();
    return tabs != nullptr ? dynamic_cast<CKTBaseTabbedBar*>(tabs->GetParent()) : nullptr;
}
