// The grid's side of its find dialog (opening it, the request built from
// its flags, the owner told of each result) and the two questions asked
// before cells are cleared or overwritten.
#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/KTFindReplaceDialogStd.h"
#include "toolkit/dialogs/KTFindReplaceDialogThemed.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridMessages.h"

// A function static handed out by reference: the dialog's requests write it, and each grid that
// opens a find dialog reads it.
CString& CKTGridCtrl::LastFindText()
{
    static CString text;
    return text;
}

DWORD& CKTGridCtrl::LastFindFlags()
{
    // FR_DOWN makes the first search go forward, since SetFindRequest takes the direction from
    // this bit.
    static DWORD flags = FR_DOWN;
    return flags;
}

CKTBaseFindDlg* CKTGridCtrl::CreateFindDialog()
{
    if (m_bThemedFindDialog) return new CKTFindReplaceDialogThemed;
    return new CKTFindReplaceDialogStd;
}

BOOL CKTGridCtrl::ShowFindDialog(BOOL findOnly, WPARAM /*activate1*/, LPARAM /*activate2*/)
{
    if (m_pFindDialog != nullptr) {
        m_pFindDialog->FocusDialog();
        return TRUE;
    }
    CKTBaseFindDlg* dialog = CreateFindDialog();
    if (dialog == nullptr) return FALSE;
    // OnBeforeFindDialog gets a copy, so the stored last text stays as it was.
    CString text = LastFindText();
    OnBeforeFindDialog(text);
    if (!dialog->Create(findOnly, text, nullptr, LastFindFlags(), this)) {
        // A dialog without a window is the grid's to delete.
        CWnd* window = dialog->GetDialog();
        if (window == nullptr || window->GetSafeHwnd() == nullptr) delete dialog;
        return FALSE;
    }
    // Set only once the window exists, so a failed Create leaves the grid free to try again.
    m_pFindDialog = dialog;
    if (m_bModalFindDialog) DisableFrameForFind();
    return TRUE;
}

void CKTGridCtrl::DisableFrameForFind()
{
    CWnd* main = AfxGetMainWnd();
    CWnd* frame = main != nullptr ? main->GetTopLevelFrame() : nullptr;
    if (frame == nullptr) frame = main;
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return;
    // The style bit is set directly, which sends no WM_ENABLE. EnableFrameAfterFind undoes it
    // through EnableWindow.
    frame->ModifyStyle(0, WS_DISABLED);
    // The handle is kept rather than the CWnd pointer, so that it can be tested with IsWindow
    // later, when the frame may be gone.
    m_hwndFindDisabled = frame->GetSafeHwnd();
}

BOOL CKTGridCtrl::EnableFrameAfterFind()
{
    const HWND frame = m_hwndFindDisabled;
    // Cleared first, so a second call does nothing. TRUE is returned only if a frame was enabled
    // again.
    m_hwndFindDisabled = nullptr;
    if (frame == nullptr || !::IsWindow(frame)) return FALSE;
    ::EnableWindow(frame, TRUE);
    return TRUE;
}

LRESULT CKTGridCtrl::OnCloseFindReplaceDlg(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The dialog is closing by itself, so it is only forgotten here. The focus is taken back only
    // if the frame had been disabled for it.
    m_pFindDialog = nullptr;
    if (EnableFrameAfterFind()) SetFocus();
    return 0;
}

void CKTGridCtrl::CloseFindDialog()
{
    CKTBaseFindDlg* dialog = m_pFindDialog;
    m_pFindDialog = nullptr;
    // The frame is enabled before the dialog goes, as Windows cannot activate a disabled window
    // and would turn to another one.
    EnableFrameAfterFind();
    if (dialog == nullptr) return;
    // Forgotten first: the dialog going tells this grid nothing more.
    dialog->CloseDialog();
    dialog->DestroyDialog();
}

int CKTGridCtrl::SetFindRequest(DAVI_GRID_FINDREPLACE_PARAM& request, DWORD dialogFlags, DWORD extraFlags)
{
    request.bNext = (dialogFlags & FR_DOWN) != 0;
    request.bCase = (dialogFlags & FR_MATCHCASE) != 0;
    request.bWholeWord = (dialogFlags & FR_WHOLEWORD) != 0;
    request.bWholeCell = (extraFlags & 0x2) != 0;
    // Extra flags of 0x33 give column order (0x1), whole cell (0x2) and a scope of 0x30, cells and
    // row texts. Members not set here, such as the column limit, keep what the request held
    // before.
    request.nOrder = static_cast<int>(extraFlags & 0x1);
    request.nScope = static_cast<int>(extraFlags & 0xF0);
    request.lReserved = 0;
    return static_cast<int>(extraFlags & 0x1);
}

namespace {

// The toolkit's texts of the two questions.
constexpr UINT kGridClearCellsText = 17147;
constexpr UINT kGridReplaceCellsText = 17148;

DAVI_GRID_FIND_RESULT GridFindRecord(LPCSTR text, CKTGridItemID id)
{
    DAVI_GRID_FIND_RESULT record;
    record.nRow = id.m_nRow;
    record.nColumn = id.m_nColumn;
    // Only the pointer is stored, and callers keep the record on their stack, so an owner must
    // copy what it needs during the notification.
    record.lpszFind = text;
    return record;
}

}  // namespace

void CKTGridCtrl::OnFindResult(LPCSTR text, CKTGridItemID id)
{
    // The cell is selected and scrolled into view before the owner is told, so the owner finds the
    // grid already at the hit.
    SetCurSel(id, 0x88, TRUE);
    if (CKTGridRow* row = GetCurrentRow()) {
        EnsureVisible(row, FALSE);
        if (id.m_nColumn >= 0) EnsureVisibleColumn(id.m_nColumn, GetCurrentItem(row));
    }
    DAVI_GRID_FIND_RESULT record = GridFindRecord(text, id);
    const WPARAM control = GetSafeHwnd() != nullptr ? static_cast<WPARAM>(GetDlgCtrlID()) : 0;
    NotifyOwner(VIVI_GRID_FIND_RESULT, control, reinterpret_cast<LPARAM>(&record));
}

void CKTGridCtrl::OnFindNotFound(LPCSTR text)
{
    // Row and column -1 in the same message as a hit tell the owner that nothing was found.
    DAVI_GRID_FIND_RESULT record = GridFindRecord(text, CKTGridItemID(-1, -1));
    const WPARAM control = GetSafeHwnd() != nullptr ? static_cast<WPARAM>(GetDlgCtrlID()) : 0;
    NotifyOwner(VIVI_GRID_FIND_RESULT, control, reinterpret_cast<LPARAM>(&record));
}

BOOL CKTGridCtrl::ConfirmClearCells(CWnd* /*parent*/)
{
    // Only Yes counts as consent, so a message box that fails leaves the cells alone.
    return ShowThemedMessageBoxForActive(KTLoadToolkitString(kGridClearCellsText), MB_YESNO) == IDYES;
}

BOOL CKTGridCtrl::ConfirmReplaceCells(CWnd* /*parent*/)
{
    return ShowThemedMessageBoxForActive(KTLoadToolkitString(kGridReplaceCellsText), MB_YESNO) == IDYES;
}
