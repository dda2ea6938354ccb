/*
 * Runs the tab strip in selector mode and reports its tab count to accessibility clients.
 */
#include "toolkit/panes/KTTaskPaneTabWnd.h"

IMPLEMENT_DYNCREATE(CKTTaskPaneTabWnd, CKTTabWnd)

CKTTaskPaneTabWnd::CKTTaskPaneTabWnd() { SetSelectorMode(TRUE); }

HRESULT CKTTaskPaneTabWnd::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = GetTabsNum();
    return S_OK;
}
