// The preferences command and what follows it: the settings as they now
// stand are applied again, whichever button closed the sheet.
#include "app/MarlevoApp.h"
#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/PreferencesPageControls.h"
#include "ui/frame/SettingsPropertySheet.h"
#include "ui/log/DailyLogFile.h"

// The pages store their controls only when the sheet closes with OK.
void CMainFrame::OnPreferences()
{
    const CMirrorSettings before = CMirrorSettings::Of(m_app.Settings());
    CSettingsPropertySheet sheet(this, m_app.Settings(), prefpage::InterfaceItems(m_app.NetworkInterfaces()));
    sheet.DoModal();
    ApplyPreferences(before);
}

void CMainFrame::ApplyPreferences(bool mirrorWasEnabled)
{
    CMirrorSettings before = CMirrorSettings::Of(m_app.Settings());
    before.enabled = mirrorWasEnabled;
    ApplyPreferences(before);
}

void CMainFrame::ApplyPreferences(const CMirrorSettings& before)
{
    const CAppSettings& settings = m_app.Settings();
    SetUpLogFile();
    if (settings.m_disableScreenSaverAndPowerManagment != 0)
        DisableTimeOuts();
    else
        RestoreTimeOuts();
    m_app.ApplyMirrorSettings(before);
    m_app.Settings().Save();
    DeleteOldLogFiles(settings.m_outputPath, settings.m_clearLogFilesAfterDays, m_logBar.List().Model().Now());
    m_pinger->Stop();
    StartPingerWhenConfigured();
}
