// The class library's find or find-and-replace dialog behind the toolkit's
// find interface: the same creation rules, the request read from the
// dialog's own record. It deletes itself when its window goes.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/commdlg/CFindReplaceDialog.h"
#include "toolkit/dialogs/KTBaseFindDlg.h"

class CKTFindReplaceDialogStd : public CFindReplaceDialog, public CKTBaseFindDlg {
    DECLARE_DYNAMIC(CKTFindReplaceDialogStd)

public:
    static constexpr DWORD kRequestFlags =
        FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE | FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM;

    CWnd* GetDialog() override { return this; }
    BOOL Create(BOOL findOnly, LPCSTR findText, LPCSTR replaceText, DWORD flags, CWnd* owner) override;
    using CFindReplaceDialog::Create;
    BOOL IsTerminating() const override { return CFindReplaceDialog::IsTerminating(); }
    CString GetReplaceString() const override { return CFindReplaceDialog::GetReplaceString(); }
    CString GetFindString() const override { return CFindReplaceDialog::GetFindString(); }
    // The request and its options (not the options the dialog was made with).
    int GetFlags() const override { return int(m_fr.Flags & kRequestFlags); }
    BOOL SearchDown() const override { return CFindReplaceDialog::SearchDown(); }
    BOOL FindNext() const override { return CFindReplaceDialog::FindNext(); }
    BOOL MatchCase() const override { return CFindReplaceDialog::MatchCase(); }
    BOOL MatchWholeWord() const override { return CFindReplaceDialog::MatchWholeWord(); }
    BOOL ReplaceCurrent() const override { return CFindReplaceDialog::ReplaceCurrent(); }
    BOOL ReplaceAll() const override { return CFindReplaceDialog::ReplaceAll(); }
};
