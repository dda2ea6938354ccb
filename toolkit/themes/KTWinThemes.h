// One handle per visual-style class for one DPI. The theme library is never
// linked: its open and close calls are bound by name from the module given,
// and a missing module or call leaves every handle null, so callers draw the
// classic way.
#pragma once

#include <afx.h>
#include <windows.h>

#include "platform/theme/Theme.h"

class CKTWinThemes : public CObject {
public:
    using OpenThemeDataFn = HTHEME (*)(HWND, LPCWSTR);
    using OpenThemeDataForDpiFn = HTHEME (*)(HWND, LPCWSTR, UINT);
    using CloseThemeDataFn = HRESULT (*)(HTHEME);

    static constexpr int kClassCount = 24;

    // With a module: binds the open and close calls and opens every class
    // (for the DPI when it is not 0). Without one nothing is opened.
    CKTWinThemes(HMODULE uxTheme, int dpi);
    ~CKTWinThemes() override;

    void OpenThemes(int dpi);
    // Opens one class for the main window's top-level frame. A set made for
    // a DPI only uses the per-DPI call; there is no fall-back to the plain one.
    HTHEME OpenThemeClass(LPCWSTR className, int dpi);
    // Closes every open handle when the close call is bound.
    void CloseThemes();

    // The class names, in opening order.
    static LPCWSTR ClassName(int index);
    // The handle field of the class at that opening index.
    HTHEME& HandleAt(int index);

    HTHEME hThemeWindow = nullptr;
    HTHEME hThemeToolbar = nullptr;
    HTHEME hThemeRebar = nullptr;
    HTHEME hThemeButton = nullptr;
    HTHEME hThemeStatus = nullptr;
    HTHEME hThemeComboBox = nullptr;
    HTHEME hThemeEdit = nullptr;
    HTHEME hThemeListBox = nullptr;
    HTHEME hThemeProgress = nullptr;
    HTHEME hThemeHeader = nullptr;
    HTHEME hThemeScrollBar = nullptr;
    HTHEME hThemeExplorerBar = nullptr;
    HTHEME hThemeTreeView = nullptr;
    HTHEME hThemeStartPanel = nullptr;
    HTHEME hThemeTaskBand = nullptr;
    HTHEME hThemeTaskBar = nullptr;
    HTHEME hThemeTaskDialog = nullptr;
    HTHEME hThemeTextStyle = nullptr;
    HTHEME hThemeSpin = nullptr;
    HTHEME hThemeTab = nullptr;
    HTHEME hThemeToolTip = nullptr;
    HTHEME hThemeTrackBar = nullptr;
    HTHEME hThemeMenu = nullptr;
    HTHEME hThemeNavigation = nullptr;
    HMODULE hUxTheme = nullptr;  // not owned by a per-DPI set
    OpenThemeDataForDpiFn pfnOpenThemeDataForDpi = nullptr;
    OpenThemeDataFn pfnOpenThemeData = nullptr;
    CloseThemeDataFn pfnCloseThemeData = nullptr;
    int nDpi = 0;  // 0: opened without a DPI

protected:
    void BindOpenAndClose();
};
