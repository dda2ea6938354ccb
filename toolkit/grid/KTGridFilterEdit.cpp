// The filter bar's edit: text changes, focus and keys handed to its grid.
#include "toolkit/grid/KTGridFilterEdit.h"

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/toolbars/KTPopupMenu.h"

// Guards the calls into the grid: a null grid, or one without a window, hears nothing.
BOOL CKTGridFilterEdit::GridHasWindow() const { return m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr; }

BOOL CKTGridFilterEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const BOOL handled = CKTEdit::OnChildNotify(message, wParam, lParam, result);
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && GridHasWindow()) {
        CString text;
        GetWindowText(text);
        m_pGrid->SetFilterText(m_nColumn, text);
    }
    return handled;
}

LRESULT CKTGridFilterEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CKTEdit::WindowProc(message, wParam, lParam);
    // The base class handles the message first, so the edit has done its own focus work when the
    // grid learns the column.
    if (message == WM_SETFOCUS && GridHasWindow()) m_pGrid->SetFilterBarFocusColumn(m_nColumn);
    return result;
}

BOOL CKTGridFilterEdit::PreTranslateMessage(MSG* msg)
{
    // While a popup menu is active the keys take the base path, so Esc and Tab do not act on the
    // bar.
    if (msg->message != WM_KEYDOWN || CKTPopupMenu::GetActiveMenu() != nullptr || !GridHasWindow())
        return CKTEdit::PreTranslateMessage(msg);
    const UINT key = static_cast<UINT>(msg->wParam);
    if (CKTGlobalUtils::ProcessEditClipboardKeys(GetSafeHwnd(), key, TRUE)) return TRUE;
    if (key == VK_ESCAPE) {
        if (GetWindowTextLength() > 0) {
            // In a single-line edit this raises EN_CHANGE, which takes the empty text to the grid
            // through OnChildNotify.
            SetWindowText("");
            return TRUE;
        }
        m_pGrid->ClearFilterBar();
        // Unlike the case above, Esc is not swallowed here.
        return CKTEdit::PreTranslateMessage(msg);
    }
    if (key == VK_TAB) {
        m_pGrid->MoveFilterBarFocus((::GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return TRUE;
    }
    return CKTEdit::PreTranslateMessage(msg);
}
