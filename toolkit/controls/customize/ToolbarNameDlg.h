// The modal "Toolbar Name" dialog: asks for the name of a new toolbar or a
// new name for one; OK is enabled only while the name is not empty. The
// caller reads the name after IDOK.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

class CToolbarNameDlg : public CKTDialog {
    DECLARE_DYNAMIC(CToolbarNameDlg)
public:
    static constexpr UINT kTemplateId = 16130;
    static constexpr UINT kNameEdit = 16516;

    explicit CToolbarNameDlg(CWnd* parent = nullptr);
    CToolbarNameDlg(const CToolbarNameDlg&) = delete;
    CToolbarNameDlg& operator=(const CToolbarNameDlg&) = delete;

    CString m_strToolbarName;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void EnableOk();
    CKTButton m_btnOk;
};
