/*
 * Fixed answers for a system without visual styles: opening a theme yields null, the queries say
 * no theme is active, and drawing or reading a colour from a theme fails. No state is kept, so the
 * calls may come in any order.
 */
#include "platform/theme/Theme.h"

#include "platform/com/ComBase.h"

HTHEME OpenThemeData(HWND, LPCWSTR) { return nullptr; }
HTHEME OpenThemeDataForDpi(HWND, LPCWSTR, UINT) { return nullptr; }
HRESULT CloseThemeData(HTHEME theme) { return theme == nullptr ? S_OK : E_HANDLE; }
BOOL IsAppThemed() { return FALSE; }
BOOL IsThemeActive() { return FALSE; }
HTHEME GetWindowTheme(HWND) { return nullptr; }
HRESULT SetWindowTheme(HWND, LPCWSTR, LPCWSTR) { return S_OK; }

// Each buffer is emptied only when it is given and has room for the terminator; the call fails
// either way.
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

