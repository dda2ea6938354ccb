#include "ui/MarlevoWinApp.h"

#include <string>

#include "app/MainFrameWindow.h"
#include "platform/com/ComBase.h"
#include "platform/registry/Registry.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTFrameWnd.h"

namespace {

constexpr const char* kProfile = "Software\\Korvadel\\Marlevo\\";
constexpr const char* kKeyboardKey = "\\RUDKeyboard-0";
constexpr const char* kAcceleratorsValue = "Accelerators";

}  // namespace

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
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    ::RegDeleteValueA(key, kAcceleratorsValue);
    ::RegCloseKey(key);
}

CMarlevoWinApp::CMarlevoWinApp(bool shown) : CWinApp("Marlevo"), CKTWorkspace(TRUE), m_shown(shown) {}

bool CMarlevoWinApp::PrepareUserInterface()
{
    if (FAILED(::OleInitialize(nullptr)))
        return false;
    m_oleStarted = true;
    globalData.SetProcessDpiAwareness();
    SetRegistryKey(kRegistryKey);
    SetRegistryBase(kSettingsSection);
    InitContextMenuManager();
    InitKeyboardManager();
    return true;
}

void CMarlevoWinApp::ForgetStoredShortcuts()
{
    DeleteStoredAccelerators(kSettingsSection);
}

void CMarlevoWinApp::PresentMainWindow(CMainFrameWindow& window)
{
    auto* frame = dynamic_cast<CKTFrameWnd*>(&window);
    if (frame == nullptr)
        return;
    m_pMainWnd = frame;
    if (ProfileKeyExists(kLayoutSection)) {
        DeleteStoredAccelerators(kLayoutSection);
        LoadStateFor(frame, kLayoutSection);
        // Loading takes the layout's section; the single values stay under "Settings".
        SetRegistryBase(kSettingsSection);
    }
    if (m_shown && !RestoreWindowPlacement(frame)) {
        frame->ShowWindow(m_nCmdShow);
        frame->UpdateWindow();
    }
    frame->RecalcLayout();
}

int CMarlevoWinApp::RunMessageLoop()
{
    return CWinApp::Run();
}

void CMarlevoWinApp::ReleaseUserInterface()
{
    m_pMainWnd = nullptr;
    if (m_oleStarted)
        ::OleUninitialize();
    m_oleStarted = false;
    CleanUpToolkitGlobals();
}
