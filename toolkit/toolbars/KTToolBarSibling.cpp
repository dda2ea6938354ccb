// Two toolbars paired to share or split a dock row.
#include <afx.h>

#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

constexpr int kKeepPosition = 0;  // the bar keeps its place along the row

}  // namespace

// Sets this bar's side of the pair only; the sibling's own link is not touched. A null sibling
// clears both flags.
void CKTToolBar::SetSibling(CKTToolBar* sibling, BOOL siblingFirst)
{
    m_pSibling = sibling;
    m_bHasSibling = sibling != nullptr;
    m_bSiblingFirst = sibling != nullptr && siblingFirst;
}

BOOL CKTToolBar::IsSiblingInSameRow() const
{
    const CKTToolBar* sibling = GetSibling();
    return sibling != nullptr && GetDockBarRow() != nullptr && GetDockBarRow() == sibling->GetDockBarRow();
}

BOOL CKTToolBar::IsSiblingInSameDockBar() const
{
    const CKTToolBar* sibling = GetSibling();
    return sibling != nullptr && GetParentDockBar() != nullptr && GetParentDockBar() == sibling->GetParentDockBar();
}

void CKTToolBar::JoinSiblingRow()
{
    CKTToolBar* sibling = GetSibling();
    if (sibling == nullptr || IsSiblingInSameRow()) return;
    // With m_bSiblingFirst the sibling comes to this bar's row; otherwise this bar goes to the
    // sibling's.
    CKTToolBar* moving = m_bSiblingFirst ? sibling : this;
    CKTToolBar* staying = moving == this ? sibling : this;
    CKTDockBarRow* from = moving->GetDockBarRow();
    CKTDockBarRow* to = staying->GetDockBarRow();
    // Both rows are checked before the removal, so a bar is not taken out of its row with nowhere
    // to go.
    if (from == nullptr || to == nullptr) return;
    from->RemoveControlBar(moving);
    to->AddControlBarFromRow(moving, kKeepPosition);
}

void CKTToolBar::SplitSiblingRow()
{
    if (!IsSiblingInSameRow()) return;
    CKTToolBar* moving = m_bSiblingFirst ? m_pSibling : this;
    CKTDockBarRow* row = moving->GetDockBarRow();
    CKTDockBar* dockBar = row->GetDockBar();
    if (dockBar == nullptr) return;
    // Index and thickness are read while the row still holds both bars, because the removal may
    // change them. A row at index 2 gets the new one at 3, equally thick.
    const int index = dockBar->GetRowIndex(row);
    const int thickness = row->GetThickness();
    row->RemoveControlBar(moving);  // the row keeps the other bar
    CKTDockBarRow* fresh = dockBar->AddRow(size_t(index + 1), thickness);
    if (fresh != nullptr) fresh->AddControlBarFromRow(moving, kKeepPosition);
}
