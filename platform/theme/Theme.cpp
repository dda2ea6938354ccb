#include "platform/theme/Theme.h"

#include "platform/com/ComBase.h"

HTHEME OpenThemeData(HWND, LPCWSTR) { return nullptr; }
HTHEME OpenThemeDataForDpi(HWND, LPCWSTR, UINT) { return nullptr; }
HRESULT CloseThemeData(HTHEME theme) { return theme == nullptr ? S_OK : E_HANDLE; }
BOOL IsAppThemed() { return FALSE; }
BOOL IsThemeActive() { return FALSE; }
HTHEME GetWindowTheme(HWND) { return nullptr; }
HRESULT SetWindowTheme(HWND, LPCWSTR, LPCWSTR) { return S_OK; }

HRESULT GetCurrentThemeName(LPWSTR themeFileName, int maxNameChars, LPWSTR colorBuff, int maxColorChars,
                            LPWSTR sizeBuff, int maxSizeChars)
{
    // No theme: every name is empty.
    if (themeFileName != nullptr && maxNameChars > 0) themeFileName[0] = u'\0';
    if (colorBuff != nullptr && maxColorChars > 0) colorBuff[0] = u'\0';
    if (sizeBuff != nullptr && maxSizeChars > 0) sizeBuff[0] = u'\0';
    return E_FAIL;
}

HRESULT DrawThemeBackground(HTHEME, HDC, int, int, LPCRECT, LPCRECT) { return E_HANDLE; }
HRESULT DrawThemeParentBackground(HWND, HDC, const RECT*) { return E_FAIL; }
HRESULT GetThemeColor(HTHEME, int, int, int, COLORREF*) { return E_HANDLE; }
COLORREF GetThemeSysColor(HTHEME, int) { return 0; }

HRESULT DwmIsCompositionEnabled(BOOL* enabled)
{
    if (enabled == nullptr) return E_INVALIDARG;
    *enabled = FALSE;
    return S_OK;
}

HRESULT DwmGetColorizationColor(DWORD*, BOOL*) { return DWM_E_COMPOSITIONDISABLED; }
HRESULT DwmExtendFrameIntoClientArea(HWND, const MARGINS*) { return DWM_E_COMPOSITIONDISABLED; }
HRESULT DwmSetWindowAttribute(HWND, DWORD, LPCVOID, DWORD) { return DWM_E_COMPOSITIONDISABLED; }
HRESULT DwmGetWindowAttribute(HWND, DWORD, LPVOID, DWORD) { return DWM_E_COMPOSITIONDISABLED; }
HRESULT DwmInvalidateIconicBitmaps(HWND) { return DWM_E_COMPOSITIONDISABLED; }

BOOL DwmDefWindowProc(HWND, UINT, WPARAM, LPARAM, LRESULT* result)
{
    if (result != nullptr) *result = 0;
    return FALSE;  // nothing handled: the window procedure goes on
}
