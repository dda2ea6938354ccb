// The preferences page "Backup Management" (template 261): the ping system
// for backup failover and its hosts. Shown from the settings when its window
// is made, stored only when the sheet is closed with OK.
//
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CAppSettings;

class CSettingsBackup : public CKTPropertyPage {
public:
    static constexpr UINT kTemplateId = 261;

    explicit CSettingsBackup(CAppSettings& settings);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CAppSettings& m_settings;
};
