// The "Rename" dialog of the ribbon customisation: asks for the display
// name of a tab, group or command. While empty names are not allowed, OK is
// enabled only while the name is not empty. The caller sets the name (and
// clears the allow-empty flag) before the modal run and reads it after IDOK.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/dialog/KTDialog.h"

class CKTRenameDlg : public CKTDialog {
    DECLARE_DYNAMIC(CKTRenameDlg)
public:
    static constexpr UINT kTemplateId = 17275;
    static constexpr UINT kNameEdit = 17069;

    explicit CKTRenameDlg(CWnd* parent = nullptr);
    CKTRenameDlg(const CKTRenameDlg&) = delete;
    CKTRenameDlg& operator=(const CKTRenameDlg&) = delete;

    BOOL m_bAllowEmpty = TRUE;
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The edit changed: OK follows whether the name is empty (unless empty names are allowed).
    void OnNameChanged();
};
