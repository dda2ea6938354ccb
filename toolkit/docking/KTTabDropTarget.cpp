#include "toolkit/docking/KTTabDropTarget.h"

#include "platform/afxole/COleDataObject.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// Toolbar buttons dragged while toolbars are customised go to the tab window.
bool IsToolbarButtonDrag(COleDataObject* data)
{
    return data != nullptr && KTToolBarClass::IsCustomizeMode() &&
           data->IsDataAvailable(CKTToolbarButton::GetClipboardFormat());
}

}  // namespace

DROPEFFECT CKTTabDropTarget::OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point)
{
    if (IsToolbarButtonDrag(data)) return m_owner->OnTabDragEnter(data, keyState, point);
    // Entering over a tab already brings it to the front.
    return OnDragOver(window, data, keyState, point);
}

DROPEFFECT CKTTabDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, CPoint point)
{
    if (IsToolbarButtonDrag(data)) return m_owner->OnTabDragOver(data, keyState, point);
    // Anything else brings the tab under the cursor to the front and is never dropped here.
    const int tab = m_owner->TabFromPoint(point);
    if (tab >= 0 && tab != m_owner->GetActiveTab()) m_owner->ActivateTab(tab);
    return DROPEFFECT_NONE;
}

BOOL CKTTabDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    return IsToolbarButtonDrag(data) && m_owner->OnTabDrop(data, effect, point);
}

void CKTTabDropTarget::OnDragLeave(CWnd*) { m_owner->OnTabDragLeave(); }
