/*
 * Filters OLE drags for one toolbar and forwards the accepted ones to it. Enter, over and drop
 * repeat the same test of owner, customise mode and clipboard format, so a drag is refused as soon
 * as customising ends.
 */
#include "toolkit/toolbars/KTToolbarDropTarget.h"

#include "platform/afxole/COleDataObject.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"

IMPLEMENT_DYNAMIC(CKTToolbarDropTarget, COleDropTarget)

BOOL CKTToolbarDropTarget::Register(CKTToolBar* toolbar)
{
    m_pOwner = toolbar;
    return toolbar != nullptr && COleDropTarget::Register(toolbar);
}

BOOL CKTToolbarDropTarget::IsButtonDrag(COleDataObject* data)
{
    return data != nullptr && KTToolBarClass::IsCustomizeMode() &&
           data->IsDataAvailable(CKTToolbarButton::GetClipboardFormat());
}

DROPEFFECT CKTToolbarDropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, CPoint point)
{
    if (m_pOwner == nullptr || !IsButtonDrag(data)) return DROPEFFECT_NONE;
    return m_pOwner->OnDragEnter(data, keyState, point);
}

DROPEFFECT CKTToolbarDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, CPoint point)
{
    if (m_pOwner == nullptr || !IsButtonDrag(data)) return DROPEFFECT_NONE;
    return m_pOwner->OnDragOver(data, keyState, point);
}

DROPEFFECT CKTToolbarDropTarget::OnDropEx(CWnd*, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT,
                                          CPoint point)
{
    if (m_pOwner == nullptr || !IsButtonDrag(data)) return DROPEFFECT_NONE;
    // The bar answers yes or no; yes becomes the proposed effect, which OLE reports back to the
    // drag's source.
    return m_pOwner->OnDrop(data, dropDefault, point) ? dropDefault : DROPEFFECT_NONE;
}

void CKTToolbarDropTarget::OnDragLeave(CWnd*)
{
    // Leaving brings no data object to test, so the bar hears of it even for a drag that was
    // refused on entry.
    if (m_pOwner != nullptr) m_pOwner->OnDragLeave();
}
