#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTTabWnd.h"

BOOL CKTBaseTabbedBar::DetachPane(CWnd* pane, int method)
{
    auto* tabs = dynamic_cast<CKTTabWnd*>(m_tabWnd);
    if (tabs == nullptr || pane == nullptr) return FALSE;
    const int tab = tabs->FindTabByWnd(pane);
    if (tab < 0) return FALSE;
    return tabs->DetachTab(method, tab, FALSE);
}
