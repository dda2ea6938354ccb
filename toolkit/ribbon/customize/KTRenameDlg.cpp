/*
 * Lets the user edit one name: the data exchange carries m_strName into the edit and back, while
 * each change of the edit runs through OnCommand to OnNameChanged, which decides whether OK is
 * enabled.
 */
#include "toolkit/ribbon/customize/KTRenameDlg.h"

#include "platform/afxdlg/DataExchange.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/KTGlobalData.h"

IMPLEMENT_DYNAMIC(CKTRenameDlg, CKTDialog)

CKTRenameDlg::CKTRenameDlg(CWnd* parent) : CKTDialog(kTemplateId, parent)
{
    EnableThemedLook(KTGetGlobalData().bDialogsThemed);
    SetUseToolkitResources(TRUE);
    EnableLayout();
}

void CKTRenameDlg::DoDataExchange(CDataExchange* dx)
{
    CKTDialog::DoDataExchange(dx);
    DDX_Text(dx, int(kNameEdit), m_strName);
}

BOOL CKTRenameDlg::OnInitDialog()
{
    CKTDialog::OnInitDialog();
    if (auto* layout = dynamic_cast<CKTStaticLayout*>(m_impl.GetLayout())) {
        using L = CKTStaticLayout;
        layout->AddAnchorByID(kNameEdit, L::kNone, L::kHorizontal);
        for (UINT id : {UINT(IDOK), UINT(IDCANCEL)}) layout->AddAnchorByID(id, L::kBoth, L::kNone);
    }
    // Runs after the base has initialised the dialog, so OK starts disabled when the first name is
    // empty and must not be.
    OnNameChanged();
    return TRUE;
}

void CKTRenameDlg::OnNameChanged()
{
    // With empty names allowed OK stays as it is, and m_strName is left to DoDataExchange.
    if (m_bAllowEmpty) return;
    CString text;
    GetDlgItemText(int(kNameEdit), text);
    m_strName = text;
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(!m_strName.IsEmpty());
}

BOOL CKTRenameDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kNameEdit && HIWORD(wParam) == EN_CHANGE) {
        OnNameChanged();
        return TRUE;
    }
    return CKTDialog::OnCommand(wParam, lParam);
}
