/*
 * Keeps m_strToolbarName in step with the edit field at each EN_UPDATE and enables OK from that
 * string.
 */
#include "toolkit/controls/customize/ToolbarNameDlg.h"

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTGlobalData.h"

IMPLEMENT_DYNAMIC(CToolbarNameDlg, CKTDialog)

CToolbarNameDlg::CToolbarNameDlg(CWnd* parent) : CKTDialog(kTemplateId, parent)
{
    EnableThemedLook(KTGetGlobalData().bDialogsThemed);
    SetUseToolkitResources(TRUE);
}

void CToolbarNameDlg::DoDataExchange(CDataExchange* dx)
{
    CKTDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_btnOk);
    DDX_Text(dx, int(kNameEdit), m_strToolbarName);
}

void CToolbarNameDlg::EnableOk() { m_btnOk.EnableWindow(!m_strToolbarName.IsEmpty()); }

BOOL CToolbarNameDlg::OnInitDialog()
{
    CKTDialog::OnInitDialog();
    // Mirrors the dialog when the main window has a right-to-left layout.
    if (CWnd* main = AfxGetMainWnd())
        if ((main->GetExStyle() & WS_EX_LAYOUTRTL) != 0) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    // A name set before the dialog opens is already in the string, so OK starts enabled for it and
    // disabled for an empty one.
    EnableOk();
    return TRUE;
}

BOOL CToolbarNameDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kNameEdit && HIWORD(wParam) == EN_UPDATE) {
        UpdateData(TRUE);
        EnableOk();
        return TRUE;
    }
    return CKTDialog::OnCommand(wParam, lParam);
}
