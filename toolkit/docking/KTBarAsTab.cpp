/*
 * Answers questions about a bar that sits as a tab, and shows or hides it, through the tab window
 * that holds it. TabWindowOf climbs from the bar, past a docking wrapper if there is one, and
 * reports which window stands for the bar there. The other functions look up or pass on that
 * window, so they depend on it rather than on the bar itself.
 */
#include "toolkit/docking/KTBarAsTab.h"

#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockingCBWrapper.h"

namespace KTDocking {

CKTBaseTabWnd* TabWindowOf(const CKTBaseControlBar& bar, CWnd** standIn)
{
    if (standIn != nullptr) *standIn = nullptr;
    if (bar.GetSafeHwnd() == nullptr) return nullptr;
    CWnd* self = const_cast<CKTBaseControlBar*>(&bar);
    CWnd* parent = bar.GetParent();
    if (auto* wrapper = dynamic_cast<CKTDockingCBWrapper*>(parent)) {
        // A wrapper around some other window does not stand for this bar, so the search ends here.
        if (wrapper->GetWrappedWindow() != self) return nullptr;
        self = wrapper;
        parent = wrapper->GetParent();
    }
    // The type of the parent decides: a bar docked anywhere else is no tab.
    auto* tabs = dynamic_cast<CKTBaseTabWnd*>(parent);
    if (tabs == nullptr) return nullptr;
    if (standIn != nullptr) *standIn = self;
    return tabs;
}

BOOL IsTabVisible(const CKTBaseControlBar& bar)
{
    CWnd* standIn = nullptr;
    CKTBaseTabWnd* tabs = TabWindowOf(bar, &standIn);
    if (tabs == nullptr || !tabs->IsWindowVisible()) return FALSE;
    const int tab = tabs->FindTabByWnd(standIn);
    return tab >= 0 && tabs->IsTabVisible(tab);
}

int IsTabDetachable(const CKTBaseControlBar& bar)
{
    CWnd* standIn = nullptr;
    CKTBaseTabWnd* tabs = TabWindowOf(bar, &standIn);
    const int tab = tabs != nullptr ? tabs->FindTabByWnd(standIn) : -1;
    return tab >= 0 ? tabs->IsTabDetachable(tab) : -1;
}

void ShowTab(CKTBaseControlBar& bar, BOOL show, BOOL delay, BOOL activate)
{
    CWnd* standIn = nullptr;
    CKTBaseTabWnd* tabs = TabWindowOf(bar, &standIn);
    if (tabs == nullptr) return;
    if (auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(tabs->GetParent())) {
        tabbed->ShowTab(standIn, show, delay, activate);
        return;
    }
    tabs->ShowTab(tabs->FindTabByWnd(standIn), show, !delay, FALSE);
}

}  // namespace KTDocking
