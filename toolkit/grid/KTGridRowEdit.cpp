// A row's part in in-place editing: which item opens its editor, how the
// row ends and commits the edit, the list choice and the starting key.
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

// Starts, commits and ends in-place editing by handing the work to the row's items, found by a hit
// test, as the list's current item or by their open editor window. A start with a point takes the
// first enabled item hit; without one the current item must belong to this row. m_bInPlaceEdit
// holds what the item's OnEdit returned, and the later lookups and the commit depend on it until
// EndEdit clears it. A boolean item or one that handles editing itself reports success without
// setting that flag.
BOOL CKTGridRow::BeginEdit(const CPoint* point)
{
    if (GetItemCount() == 0 || m_pWndList == nullptr) return FALSE;
    if (m_pWndList->GetSafeHwnd() != nullptr && !m_pWndList->IsWindowEnabled()) return FALSE;
    const DWORD reason = m_pWndList->m_dwBeginEditReason;
    if (point != nullptr) {
        for (int i = 0; i < GetItemCount(); ++i) {
            CKTGridItem* item = GetItem(i);
            if (item == nullptr || !item->IsEnabled() || item->HitTest(*point) == nullptr) continue;
            if (m_pWndList->m_bReadOnly) return FALSE;
            m_bInPlaceEdit = item->OnEdit(reason);
            return m_bInPlaceEdit;
        }
        return FALSE;
    }
    CKTGridItem* item = m_pWndList->GetCurrentItem(this);
    if (item == nullptr || item->GetParentRow() != this) return FALSE;
    if (item->GetValue().vt == VT_BOOL || item->HandlesEditItself()) return TRUE;
    if (m_pWndList->m_bReadOnly || !item->IsEnabled()) return FALSE;
    if (!item->IsInPlaceEditing()) {
        m_bInPlaceEdit = item->OnEdit(reason);
        m_nEditState = 0;
    }
    return m_bInPlaceEdit;
}

// The flag is cleared only after the items have closed their editors, so OnEndEdit still runs with
// the row marked as editing. The result is TRUE even when nothing was open.
BOOL CKTGridRow::EndEdit()
{
    if (m_bInPlaceEdit) {
        for (int i = 0; i < GetItemCount(); ++i) {
            CKTGridItem* item = GetItem(i);
            if (item != nullptr && item->GetInPlaceWnd() != nullptr) item->OnEndEdit();
        }
    }
    m_bInPlaceEdit = FALSE;
    return TRUE;
}

// Having no open editor counts as consent; otherwise the item's OnKillFocus decides, called with
// no new window.
BOOL CKTGridRow::CanEndEdit()
{
    CKTGridItem* item = m_pWndList != nullptr ? m_pWndList->GetCurrentItem(this) : nullptr;
    if (item == nullptr || item->GetInPlaceWnd() == nullptr) return TRUE;
    return item->OnKillFocus(nullptr);
}

BOOL CKTGridRow::OnUpdateValue()
{
    // With no edit under way there is no editor to commit, so the list is just told that the
    // current item changed.
    if (!m_bInPlaceEdit) {
        CKTGridItem* item = m_pWndList != nullptr ? m_pWndList->GetCurrentItem(this) : nullptr;
        if (item != nullptr && item->GetParentRow() == this && m_pWndList != nullptr)
            m_pWndList->OnItemChanged(item, m_nIdRow, item->GetColumnId());
        return TRUE;
    }
    for (int i = 0; i < GetItemCount(); ++i) {
        CKTGridItem* item = GetItem(i);
        if (item == nullptr || item->GetInPlaceWnd() == nullptr) continue;
        // Only the first item with an editor window is committed. If it refuses, FALSE goes back
        // and m_bModified keeps its value.
        if (!item->OnUpdateValue()) return FALSE;
        m_bModified = TRUE;
        return TRUE;
    }
    return TRUE;
}

CKTGridItem* CKTGridRow::OnSelectCombo()
{
    CKTGridItem* item = m_pWndList != nullptr ? m_pWndList->GetCurrentItem(this) : nullptr;
    if (item == nullptr || !item->IsInPlaceEditing() || item->GetInPlaceCombo() == nullptr) return nullptr;
    item->OnSelectCombo();
    return item;
}

BOOL CKTGridRow::OnEditStartChar(UINT ch)
{
    CKTGridItem* item = m_pWndList != nullptr ? m_pWndList->GetCurrentItem(this) : nullptr;
    if (item == nullptr || item->GetParentRow() != this) return FALSE;
    return item->PushChar(ch);
}

BOOL CKTGridRow::OnKillFocus(CWnd* newFocus)
{
    CKTGridItem* item = m_pWndList != nullptr ? m_pWndList->GetCurrentItem(this) : nullptr;
    return item != nullptr ? item->OnKillFocus(newFocus) : TRUE;
}

BOOL CKTGridRow::HasEditChanges()
{
    // States 0 and 2 answer at once. In other states the editor text is compared with the label,
    // and the first difference sets state 0, so later calls skip the comparison.
    if (m_nEditState == 0) return TRUE;
    if (m_nEditState == 2) return FALSE;
    for (int i = 0; i < GetItemCount(); ++i) {
        CKTGridItem* item = GetItem(i);
        if (item == nullptr || !item->IsInPlaceEditing() || item->GetInPlaceWnd() == nullptr) continue;
        if (item->GetEditorText() != item->GetLabel()) {
            m_nEditState = 0;
            return TRUE;
        }
    }
    return FALSE;
}

CWnd* CKTGridRow::GetInPlaceEdit() const
{
    if (!m_bInPlaceEdit) return nullptr;
    for (int i = 0; i < GetItemCount(); ++i)
        if (CKTGridItem* item = GetItem(i); item != nullptr && item->GetInPlaceWnd() != nullptr) return item->GetInPlaceWnd();
    return nullptr;
}

CWnd* CKTGridRow::GetInPlaceCombo() const
{
    if (!m_bInPlaceEdit) return nullptr;
    for (int i = 0; i < GetItemCount(); ++i)
        if (CKTGridItem* item = GetItem(i); item != nullptr && item->GetInPlaceCombo() != nullptr)
            return item->GetInPlaceCombo();
    return nullptr;
}

CWnd* CKTGridRow::GetInPlaceSpin() const
{
    if (!m_bInPlaceEdit) return nullptr;
    for (int i = 0; i < GetItemCount(); ++i)
        if (CKTGridItem* item = GetItem(i); item != nullptr && item->GetInPlaceSpin() != nullptr)
            return item->GetInPlaceSpin();
    return nullptr;
}
