// The preferences page "Application" (template 173): the options of the
// program, the monitor output, the log, the television standard and the
// configuration password. It shows the settings when its window is made and
// stores its controls only when the sheet is closed with OK; the lines the
// page model gives about fields it did not take are shown in one message box.
//
// Thread contract: user-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CAppSettings;

class CSettingsApplication : public CKTPropertyPage {
public:
    static constexpr UINT kTemplateId = 173;

    // The interface items: "Automatic", then one per listed interface.
    CSettingsApplication(CAppSettings& settings, std::vector<std::string> interfaceItems);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The shell's folder browser; empty when nothing was chosen.
    std::string BrowseForLogFolder();

protected:
    void OnBrowseLogFolder();
    DECLARE_MESSAGE_MAP()

private:
    CAppSettings& m_settings;
    std::vector<std::string> m_interfaceItems;
};
