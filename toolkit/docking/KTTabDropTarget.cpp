#include "toolkit/docking/KTTabDropTarget.h"

#include "toolkit/docking/KTBaseTabWnd.h"

DROPEFFECT CKTTabDropTarget::OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point)
{
    return OnDragOver(window, data, keyState, point);
}

DROPEFFECT CKTTabDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point)
{
    const int tab = m_owner->TabFromPoint(point);
    if (tab >= 0 && tab != m_owner->GetActiveTab()) m_owner->ActivateTab(tab);
    return DROPEFFECT_NONE;
}

BOOL CKTTabDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

void CKTTabDropTarget::OnDragLeave(CWnd*) {}
