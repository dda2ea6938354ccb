// The class library's application object of the program and the toolkit's
// workspace, as the application object sees them through CAppShell: OLE and
// DPI awareness for the UI thread, the registry key "Korvadel" (profile
// "Software\Korvadel\Marlevo"), the workspace under "Settings" with its menu
// and keyboard managers, the tooltips of every kind drawn by the toolkit's
// control in the look's colours, the saved layout "LastLayout" and window placement,
// the class library's message loop (pre-translation up the window chain, idle
// passes updating the bars), and the toolkit's global clean-up at the end.
//
// With a display the splash window shows while the main window is made;
// the about commands show it again. Without a display the main window exists
// on the virtual screen and is never shown, and there is no splash.
//
// Thread contract: user-interface thread only.
#pragma once

#include <memory>

#include "app/AppShell.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

class CSplashWindow;

class CMarlevoWinApp : public CWinApp, public CKTWorkspace, public CAppShell {
public:
    static constexpr const char* kRegistryKey = "Korvadel";
    static constexpr const char* kSettingsSection = "Settings";
    static constexpr const char* kLayoutSection = "LastLayout";

    // `shown`: a display shows the main window.
    explicit CMarlevoWinApp(bool shown);
    ~CMarlevoWinApp() override;
    static constexpr DWORD kSplashPauseMs = 500;

    bool PrepareUserInterface() override;
    int ShowStartUpMessage(const char* text, UINT type) override;
    void ForgetStoredShortcuts() override;
    void PresentMainWindow(CMainFrameWindow& window) override;
    int RunMessageLoop() override;
    void ReleaseUserInterface() override;
    // A window that was never on a screen has no placement to keep: a
    // headless run leaves the one a shown run stored.
    BOOL WriteWindowPlacement(const CRect& rect, int flags, int showCommand) override;
    CSplashWindow* Splash() { return m_splash.get(); }

protected:
    void OnAppAbout();
    DECLARE_MESSAGE_MAP()

private:
    void ShowSplash();
    void SetUpTooltips();

    bool m_shown;
    std::unique_ptr<CSplashWindow> m_splash;
    bool m_oleStarted = false;
};

// Whether the current user's registry holds the key under the profile
// ("Software\Korvadel\Marlevo\<path>").
bool ProfileKeyExists(const char* path);
// Deletes the stored keyboard customisation under the section, if any.
void DeleteStoredAccelerators(const char* section);
