#include "ui/panes/RecorderPIDFilterSettings.h"

CRecorderPIDFilterSettings::CRecorderPIDFilterSettings(bool dropNullPackets, bool positivePidFilter,
                                                       const std::string& pidFilter, CWnd* parent)
    : CKTDialog(kTemplateId, parent),
      m_dropNullPackets(dropNullPackets),
      m_positivePidFilter(positivePidFilter),
      m_pidFilter(pidFilter)
{
}

BOOL CRecorderPIDFilterSettings::OnInitDialog()
{
    CKTDialog::OnInitDialog();
    CheckDlgButton(kDropNullId, m_dropNullPackets ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kPositiveId, m_positivePidFilter ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(kFilterId, m_pidFilter.c_str());
    return TRUE;
}

void CRecorderPIDFilterSettings::OnOK()
{
    m_dropNullPackets = IsDlgButtonChecked(kDropNullId) == BST_CHECKED;
    m_positivePidFilter = IsDlgButtonChecked(kPositiveId) == BST_CHECKED;
    CString text;
    GetDlgItemText(kFilterId, text);
    m_pidFilter = static_cast<const char*>(text);
    CKTDialog::OnOK();
}
