/*
 * Holds what a find or replace dialog shares with the window that opened it. PrepareCreate fills
 * the state before the dialog exists, SendRequest reports a user action, and CloseDialog cuts the
 * link.
 */
#include "toolkit/dialogs/KTBaseFindDlg.h"

#include "toolkit/dialogs/KTDialogMessages.h"

CKTBaseFindDlg::~CKTBaseFindDlg()
{
    if (m_hwndOwner != nullptr && ::IsWindow(m_hwndOwner))
        ::SendMessageA(m_hwndOwner, VIVI_CLOSEFINDREPLACEDLG, 0, 0);
}

void CKTBaseFindDlg::CloseDialog()
{
    if (CWnd* dialog = GetDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
        dialog->PostMessage(WM_CLOSE);
    // With the owner cleared, neither SendRequest nor the destructor sends it anything more.
    m_hwndOwner = nullptr;
}

void CKTBaseFindDlg::FocusDialog()
{
    if (CWnd* dialog = GetDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr) dialog->SetFocus();
}

void CKTBaseFindDlg::DestroyDialog()
{
    if (CWnd* dialog = GetDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr) dialog->DestroyWindow();
}

DWORD CKTBaseFindDlg::PrepareCreate(BOOL findOnly, LPCSTR findText, LPCSTR replaceText, DWORD flags, CWnd* owner)
{
    m_bTerminating = FALSE;
    // Must precede the decoding below: a replace dialog then gets m_nSearchDown 1 even if the
    // caller left FR_DOWN out.
    if (!findOnly) flags |= FR_HIDEUPDOWN | FR_DOWN;
    m_hwndOwner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    m_bFindOnly = findOnly;
    m_strFind = findText != nullptr ? findText : "";
    m_strReplace = replaceText != nullptr ? replaceText : "";
    m_bWholeWord = (flags & FR_WHOLEWORD) != 0;
    m_bMatchCase = (flags & FR_MATCHCASE) != 0;
    m_nSearchDown = (flags & FR_DOWN) != 0 ? 1 : 0;
    return flags;
}

void CKTBaseFindDlg::SendRequest(int request)
{
    // Assignment drops the previous request's bits. The flags are complete before the synchronous
    // send, during which the owner may read them.
    m_nFlags = request;
    if (m_bMatchCase) m_nFlags |= FR_MATCHCASE;
    if (m_bWholeWord) m_nFlags |= FR_WHOLEWORD;
    if (m_nSearchDown == 1) m_nFlags |= FR_DOWN;
    if (m_hwndOwner != nullptr && ::IsWindow(m_hwndOwner)) ::SendMessageA(m_hwndOwner, commdlg_FindReplace, 0, 0);
}
