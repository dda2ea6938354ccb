// A grid column's filter popup: the dialog's reads and writes go to the
// column's record; the filter command goes to the grid.
#include "toolkit/grid/KTGridFilterPopupMenu.h"

#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridFilter.h"

namespace {

constexpr UINT kGridFilterCommand = 102;

}  // namespace

CKTGridFilterPopupMenu::CKTGridFilterPopupMenu(UINT command, const CStringList& values, DAVI_FILTER_COLUMN_INFO* info,
                                               CKTGridCtrl* grid)
    : CKTBaseFilterPopupMenu(command, values), m_pInfo(info), m_pGrid(grid)
{
}

// Without a record the column reads as unfiltered.
BOOL CKTGridFilterPopupMenu::IsAllSelected() const { return m_pInfo == nullptr || m_pInfo->bAll; }

void CKTGridFilterPopupMenu::SetAllSelected(BOOL all)
{
    if (m_pInfo == nullptr) return;
    m_pInfo->bAll = all;
    // The list is emptied for FALSE as well, so a caller storing a new choice calls this first and
    // then AddCheckedValue for each value.
    m_pInfo->lstValues.RemoveAll();
}

BOOL CKTGridFilterPopupMenu::IsValueChecked(const CString& text) const
{
    return m_pInfo != nullptr && m_pInfo->lstValues.Find(text) != nullptr;
}

void CKTGridFilterPopupMenu::AddCheckedValue(const CString& text)
{
    if (m_pInfo != nullptr) m_pInfo->lstValues.AddTail(text);
}

void CKTGridFilterPopupMenu::NotifyCommand(CWnd* target, UINT command)
{
    if (command == kGridFilterCommand && m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) {
        // Posted, so the grid acts after the dialog's OK handler has returned. The target is
        // ignored here; other commands, or a grid without a window, take the base class's path.
        m_pGrid->PostMessage(WM_COMMAND, kGridFilterCommand, 0);
        return;
    }
    CKTBaseFilterPopupMenu::NotifyCommand(target, command);
}
