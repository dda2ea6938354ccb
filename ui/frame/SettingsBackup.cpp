/*
 * Fills the backup page's controls from the settings when the dialog is initialised and, in OnOK,
 * stores them before handing over to the base class.
 */
#include "ui/frame/SettingsBackup.h"

#include "core/AppSettings.h"
#include "core/PreferencesModel.h"
#include "ui/frame/PreferencesPageControls.h"

CSettingsBackup::CSettingsBackup(CAppSettings& settings) : CKTPropertyPage(kTemplateId), m_settings(settings) {}

BOOL CSettingsBackup::OnInitDialog()
{
    CKTPropertyPage::HandleInitDialog();
    prefpage::FillBackupControls(m_hWnd, ShowBackupPage(m_settings));
    return TRUE;
}

void CSettingsBackup::OnOK()
{
    StoreBackupPage(prefpage::ReadBackupControls(m_hWnd), m_settings);
    CKTPropertyPage::OnOK();
}
