/*
 * Carries the user interface from set-up to clean-up. PrepareUserInterface must come first,
 * because PresentMainWindow loads the saved layout into the workspace it sets up; RunMessageLoop
 * follows, and ReleaseUserInterface ends it. Start-up, message boxes and the about box share one
 * splash object: destroying its window keeps the object, so it can be shown again until release.
 * The m_shown flag keeps a headless run from showing the splash or the frame and from storing a
 * placement.
 */
#include "ui/MarlevoWinApp.h"

#include <string>

#include "app/MainFrameWindow.h"
#include "platform/com/ComBase.h"
#include "platform/registry/Registry.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "ui/frame/AboutBox.h"
#include "ui/frame/SplashWindow.h"

namespace {

constexpr const char* kProfile = "Software\\Korvadel\\Marlevo\\";
// The leading backslash joins this to a section name: "Settings" gives
// "Software\Korvadel\Marlevo\Settings\RUDKeyboard-0".
constexpr const char* kKeyboardKey = "\\RUDKeyboard-0";
constexpr const char* kAcceleratorsValue = "Accelerators";

}  // namespace

// Tests by opening the key for reading, so a key that exists but refuses read access also counts
// as absent.
bool ProfileKeyExists(const char* path)
{
    HKEY key = nullptr;
    const std::string full = std::string(kProfile) + path;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

void DeleteStoredAccelerators(const char* section)
{
    HKEY key = nullptr;
    const std::string full = std::string(kProfile) + section + kKeyboardKey;
    // A missing key means nothing is stored, so there is nothing to do; otherwise the value goes
    // and the key stays.
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    ::RegDeleteValueA(key, kAcceleratorsValue);
    ::RegCloseKey(key);
}

BEGIN_MESSAGE_MAP(CMarlevoWinApp, CWinApp)
    ON_COMMAND(aboutbox::kAppAboutCommand, OnAppAbout)
    ON_COMMAND(aboutbox::kHelpAboutCommand, OnAppAbout)
END_MESSAGE_MAP()

CMarlevoWinApp::CMarlevoWinApp(bool shown) : CWinApp("Marlevo"), CKTWorkspace(TRUE), m_shown(shown) {}

CMarlevoWinApp::~CMarlevoWinApp() = default;

// The splash shows only where a display shows it; the object stays for the
// about box either way.
void CMarlevoWinApp::ShowSplash()
{
    m_splash = std::make_unique<CSplashWindow>();
    m_splash->SetMovable(true);
    if (!m_shown)
        return;
    m_splash->Show();
    ::Sleep(kSplashPauseMs);
}

void CMarlevoWinApp::OnAppAbout()
{
    if (m_splash && m_shown)
        aboutbox::Show(*m_splash);
}

bool CMarlevoWinApp::PrepareUserInterface()
{
    if (FAILED(::OleInitialize(nullptr)))
        return false;
    // Remembered so that ReleaseUserInterface balances a successful OleInitialize, and does
    // nothing after a failed one.
    m_oleStarted = true;
    globalData.SetProcessDpiAwareness();
    SetRegistryKey(kRegistryKey);
    SetRegistryBase(kSettingsSection);
    InitContextMenuManager();
    InitKeyboardManager();
    ShowSplash();
    SetUpTooltips();
    return true;
}

// Every kind of tooltip is the toolkit's own control, coloured by the look.
void CMarlevoWinApp::SetUpTooltips()
{
    InitTooltipManager();
    CKTToolTipParams params;
    params.useLookColors = TRUE;
    if (CKTTooltipManager* manager = TheTooltipManager())
        manager->SetTooltipParams(KT_TOOLTIP_ALL, RUNTIME_CLASS(CKTToolTipCtrl), &params);
}

// The splash stays above every window: it steps aside for good, so the box
// is the one window the user sees and types to, also without a window manager.
int CMarlevoWinApp::ShowStartUpMessage(const char* text, UINT type)
{
    if (m_splash)
        m_splash->Destroy();
    return ::MessageBoxA(nullptr, text, nullptr, type | MB_SETFOREGROUND | MB_TOPMOST);
}

// Clears the shortcuts under "Settings"; those under "LastLayout" are cleared by
// PresentMainWindow.
void CMarlevoWinApp::ForgetStoredShortcuts()
{
    DeleteStoredAccelerators(kSettingsSection);
}

void CMarlevoWinApp::PresentMainWindow(CMainFrameWindow& window)
{
    // A window that is not a toolkit frame is left alone: m_pMainWnd stays as it was and the
    // splash is not taken down.
    auto* frame = dynamic_cast<CKTFrameWnd*>(&window);
    if (frame == nullptr)
        return;
    m_pMainWnd = frame;
    if (m_splash)
        m_splash->Destroy();
    if (ProfileKeyExists(kLayoutSection)) {
        // Deleted before the load, so shortcuts stored with the layout do not come back with it.
        DeleteStoredAccelerators(kLayoutSection);
        LoadStateFor(frame, kLayoutSection);
        // Loading takes the layout's section; the single values stay under "Settings".
        SetRegistryBase(kSettingsSection);
    }
    // A shown run uses the start-up show command when no placement could be restored; a headless
    // run does not try to restore one.
    if (m_shown && !RestoreWindowPlacement(frame)) {
        frame->ShowWindow(m_nCmdShow);
        frame->UpdateWindow();
    }
    frame->RecalcLayout();
}

BOOL CMarlevoWinApp::WriteWindowPlacement(const CRect& rect, int flags, int showCommand)
{
    if (!m_shown)
        return TRUE;
    return CKTWorkspace::WriteWindowPlacement(rect, flags, showCommand);
}

int CMarlevoWinApp::RunMessageLoop()
{
    return CWinApp::Run();
}

void CMarlevoWinApp::ReleaseUserInterface()
{
    m_pMainWnd = nullptr;
    if (m_splash) {
        m_splash->Destroy();
        m_splash->ReleaseRasterizer();
        m_splash.reset();
    }
    // Clearing the flag afterwards lets a second call pass without an unbalanced OleUninitialize.
    if (m_oleStarted)
        ::OleUninitialize();
    m_oleStarted = false;
    CleanUpToolkitGlobals();
}
