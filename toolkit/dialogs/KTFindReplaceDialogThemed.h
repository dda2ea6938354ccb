// The toolkit's themed find or find-and-replace dialog: modeless, on the
// toolkit's templates, reporting each request to its owner with
// "commdlg_FindReplace" (the owner asks the dialog what was requested).
// Find Next does not close it; Cancel ends it and the object deletes
// itself once its window is gone.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/KTBaseFindDlg.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

class CKTFindReplaceDialogThemed : public CKTDialog, public CKTBaseFindDlg {
    DECLARE_DYNAMIC(CKTFindReplaceDialogThemed)

public:
    CKTFindReplaceDialogThemed();

    CWnd* GetDialog() override { return this; }
    BOOL Create(BOOL findOnly, LPCSTR findText, LPCSTR replaceText, DWORD flags, CWnd* owner) override;
    using CKTDialog::Create;

protected:
    // Called once the window exists, before it shows.
    virtual void OnAfterCreate() {}
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    void PostNcDestroy() override;

private:
    BOOL m_bReady = FALSE;  // the window exists and its controls were filled

    void UpdateFindNext();
    void ApplyOptionFlags(DWORD flags);
    void Request(int request);
};
