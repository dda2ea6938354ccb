/*
 * Runs the themed find or replace dialog as a modeless window. Create passes the caller's flags
 * through PrepareCreate, builds the window, then applies the options before showing it. OnCommand
 * turns typing and button clicks into a transfer of the controls into the members, followed, for a
 * button, by SendRequest. Cancelling destroys the window, which deletes the object, so it must be
 * allocated with new.
 */
#include "toolkit/dialogs/KTFindReplaceDialogThemed.h"

#include "platform/afxdlg/DataExchange.h"

IMPLEMENT_DYNAMIC(CKTFindReplaceDialogThemed, CKTDialog)

CKTFindReplaceDialogThemed::CKTFindReplaceDialogThemed()
{
    EnableThemedLook(TRUE, TRUE, nullptr);
    SetUseToolkitResources(TRUE);
}

BOOL CKTFindReplaceDialogThemed::Create(BOOL findOnly, LPCSTR findText, LPCSTR replaceText, DWORD flags, CWnd* owner)
{
    flags = PrepareCreate(findOnly, findText, replaceText, flags, owner);
    m_bReady = FALSE;
    if (!CKTDialog::Create(findOnly ? kFindTemplateId : kReplaceTemplateId, owner)) return FALSE;
    m_bReady = TRUE;
    UpdateFindNext();
    ApplyOptionFlags(flags);
    OnAfterCreate();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// A "no" flag disables a control and leaves it visible; a "hide" flag does both, since a control
// that is merely hidden could still answer its keyboard mnemonic. Ids absent from the template are
// skipped.
void CKTFindReplaceDialogThemed::ApplyOptionFlags(DWORD flags)
{
    auto apply = [this](std::initializer_list<UINT> ids, bool disable, bool hide) {
        for (UINT id : ids) {
            CWnd* control = GetDlgItem(int(id));
            if (control == nullptr) continue;
            if (disable) control->EnableWindow(FALSE);
            if (hide) control->ShowWindow(SW_HIDE);
        }
    };
    apply({kDirectionId, kUpId, kDownId}, (flags & (FR_NOUPDOWN | FR_HIDEUPDOWN)) != 0, (flags & FR_HIDEUPDOWN) != 0);
    apply({kMatchCaseId}, (flags & (FR_NOMATCHCASE | FR_HIDEMATCHCASE)) != 0, (flags & FR_HIDEMATCHCASE) != 0);
    apply({kWholeWordId}, (flags & (FR_NOWHOLEWORD | FR_HIDEWHOLEWORD)) != 0, (flags & FR_HIDEWHOLEWORD) != 0);
}

void CKTFindReplaceDialogThemed::DoDataExchange(CDataExchange* exchange)
{
    CKTDialog::DoDataExchange(exchange);
    DDX_Text(exchange, int(kFindEditId), m_strFind);
    DDX_Check(exchange, int(kWholeWordId), m_bWholeWord);
    DDX_Check(exchange, int(kMatchCaseId), m_bMatchCase);
    // The value is the index within the radio group starting at kUpId, so 0 means that button and
    // 1 the next one.
    DDX_Radio(exchange, int(kUpId), m_nSearchDown);
    if (!m_bFindOnly) DDX_Text(exchange, int(kReplaceEditId), m_strReplace);
}

void CKTFindReplaceDialogThemed::UpdateFindNext()
{
    UpdateData(TRUE);
    // The members are refreshed in both modes, but only the find-only dialog disables its button
    // for empty text.
    if (!m_bFindOnly) return;
    if (CWnd* findNext = GetDlgItem(IDOK)) findNext->EnableWindow(!m_strFind.IsEmpty());
}

void CKTFindReplaceDialogThemed::Request(int request)
{
    UpdateData(TRUE);
    SendRequest(request);
}

BOOL CKTFindReplaceDialogThemed::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kFindEditId && code == EN_UPDATE) {
        // Not while the controls are first filled from the state.
        if (m_bReady) UpdateFindNext();
        return TRUE;
    }
    // Tested before the notification code, so it is handled whatever code comes with it.
    if (id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDOK: Request(FR_FINDNEXT); return TRUE;
        case kReplaceId: Request(FR_REPLACE); return TRUE;
        case kReplaceAllId: Request(FR_REPLACEALL); return TRUE;
        default: break;
        }
    }
    return CKTDialog::OnCommand(wParam, lParam);
}

void CKTFindReplaceDialogThemed::OnCancel()
{
    // Set before the window goes, because DestroyWindow ends in PostNcDestroy and deletes this
    // object; no member may be used after it.
    m_bTerminating = TRUE;
    DestroyWindow();
}

void CKTFindReplaceDialogThemed::PostNcDestroy()
{
    CKTDialog::PostNcDestroy();
    delete this;
}
