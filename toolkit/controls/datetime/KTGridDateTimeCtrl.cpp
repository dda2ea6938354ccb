/*
 * Passes each change first to the grid item being edited, then to the base control's notification.
 */
#include "toolkit/controls/datetime/KTGridDateTimeCtrl.h"

#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"

IMPLEMENT_DYNAMIC(CKTGridDateTimeCtrl, CKTDateTimeCtrl)

LRESULT CKTGridDateTimeCtrl::NotifyChanged()
{
    CWnd* parent = GetParent();
    auto* grid = parent != nullptr ? dynamic_cast<CKTGridCtrl*>(parent) : nullptr;
    if (grid != nullptr) {
        CKTGridItem* item = grid->GetCurSelItem();
        if (item != nullptr && item->GetInPlaceWnd() == this) item->OnUpdateValue();
    }
    // Updating the item may have closed this editor; without a window the base notification is
    // skipped.
    if (GetSafeHwnd() == nullptr) return 0;
    return CKTDateTimeCtrl::NotifyChanged();
}
