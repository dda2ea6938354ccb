// "Preferences": the sheet of the pages "Application" and "Backup
// Management" with list navigation (160 pixels, items 50 high), the themed
// look, no Apply button, and a header band over each page with its caption
// and image from the 48 x 48 strip 180.
//
// Thread contract: user-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "ui/frame/SettingsApplication.h"
#include "ui/frame/SettingsBackup.h"

class CSettingsPropertySheet : public CKTPropertySheet {
public:
    static constexpr int kNavigationWidth = 160;
    static constexpr int kNavigationItemHeight = 50;
    static constexpr UINT kHeaderImages = 180;
    static constexpr int kHeaderImageSize = 48;

    CSettingsPropertySheet(CWnd* parent, CAppSettings& settings, std::vector<std::string> interfaceItems);

    CSettingsApplication& ApplicationPage() { return m_application; }
    CSettingsBackup& BackupPage() { return m_backup; }

protected:
    void DrawPageHeader(CDC* dc, int page, CRect rect) override;

private:
    CSettingsApplication m_application;
    CSettingsBackup m_backup;
    CKTToolBarImages m_headerImages;
};
