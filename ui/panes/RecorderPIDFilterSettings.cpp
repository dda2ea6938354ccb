/*
 * Shows a recorder's filter values in three controls and takes them back into the members only
 * when CheckPidFilterText accepts them. OnInitDialog fills the controls from the members, and OnOK
 * reads them into locals first, so the caller finds either the old values or a checked new set.
 */
#include "ui/panes/RecorderPIDFilterSettings.h"

#include "processors/RecorderSettingsRules.h"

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

// A filter with a token that is no PID, or one that would record nothing, is
// refused here rather than found out when the recording is empty.
void CRecorderPIDFilterSettings::OnOK()
{
    const bool dropNullPackets = IsDlgButtonChecked(kDropNullId) == BST_CHECKED;
    const bool positive = IsDlgButtonChecked(kPositiveId) == BST_CHECKED;
    CString text;
    GetDlgItemText(kFilterId, text);
    const std::string filter = static_cast<const char*>(text);
    const std::string refusal = CheckPidFilterText(filter, positive, dropNullPackets);
    if (!refusal.empty()) {
        AfxMessageBox(refusal.c_str(), MB_ICONERROR);
        // Returning without the base OnOK keeps the dialog open with the typed text, ready to be
        // corrected.
        return;
    }
    m_dropNullPackets = dropNullPackets;
    m_positivePidFilter = positive;
    m_pidFilter = filter;
    CKTDialog::OnOK();
}
