/*
 * Carries the program options between CAppSettings and the page's controls: read into them when
 * the dialog is initialised, written back in OnOK. The folder button changes just the path field,
 * so a chosen folder reaches the settings only through OnOK.
 */
#include "ui/frame/SettingsApplication.h"

#include "core/AppSettings.h"
#include "core/PreferencesModel.h"
#include "ui/frame/PreferencesPageControls.h"

BEGIN_MESSAGE_MAP(CSettingsApplication, CKTPropertyPage)
    ON_COMMAND(prefpage::kBrowseLogFolder, OnBrowseLogFolder)
END_MESSAGE_MAP()

CSettingsApplication::CSettingsApplication(CAppSettings& settings, std::vector<std::string> interfaceItems)
    : CKTPropertyPage(kTemplateId), m_settings(settings), m_interfaceItems(std::move(interfaceItems))
{
}

// The model sets an interface beyond the list back to automatic in the
// settings at once: that correction stays even when the sheet is cancelled.
BOOL CSettingsApplication::OnInitDialog()
{
    CKTPropertyPage::HandleInitDialog();
    // The first item is "Automatic", not an interface, so 3 items mean 2 listed interfaces.
    const int listed = static_cast<int>(m_interfaceItems.size()) - 1;
    prefpage::FillApplicationControls(m_hWnd, ShowApplicationPage(m_settings, listed), m_interfaceItems);
    return TRUE;
}

void CSettingsApplication::OnOK()
{
    const std::vector<std::string> refused = StoreApplicationPage(prefpage::ReadApplicationControls(m_hWnd), m_settings);
    // Refused fields are only reported: the base OnOK runs after the message all the same.
    if (!refused.empty()) {
        std::string text;
        for (const std::string& line : refused)
            text += line + "\n";
        MessageBox(text.c_str(), nullptr, MB_OK | MB_ICONWARNING);
    }
    CKTPropertyPage::OnOK();
}

std::string CSettingsApplication::BrowseForLogFolder()
{
    return prefpage::BrowseForLogFolder(m_hWnd);
}

void CSettingsApplication::OnBrowseLogFolder()
{
    const std::string folder = BrowseForLogFolder();
    // An empty result means nothing was chosen, so the path field keeps its text.
    if (!folder.empty())
        ::SetDlgItemTextA(m_hWnd, prefpage::kLogOutputPath, folder.c_str());
}
