// Visual styles and desktop composition as this platform offers them: not
// at all. Theme data never opens (null), applications are not themed, and
// composition is off, so callers take their classic drawing paths. The
// calls exist so that code binding them by name finds them; buffered
// painting is not offered (its exports are absent).
#pragma once

#include "platform/base/Types.h"

typedef HANDLE HTHEME;

typedef struct _MARGINS {
    int cxLeftWidth;
    int cxRightWidth;
    int cyTopHeight;
    int cyBottomHeight;
} MARGINS, *PMARGINS;

#define DWM_E_COMPOSITIONDISABLED ((HRESULT)0x80263001)

// Options of DrawThemeTextEx (not exported here; callers bind it by name).
typedef int(CALLBACK* DTT_CALLBACK_PROC)(HDC dc, LPWSTR text, int length, LPRECT rect, UINT flags, LPARAM data);
typedef struct _DTTOPTS {
    DWORD dwSize;
    DWORD dwFlags;
    COLORREF crText;
    COLORREF crBorder;
    COLORREF crShadow;
    int iTextShadowType;
    POINT ptShadowOffset;
    int iBorderSize;
    int iFontPropId;
    int iColorPropId;
    int iStateId;
    BOOL fApplyOverlay;
    int iGlowSize;
    DTT_CALLBACK_PROC pfnDrawTextCallback;
    LPARAM lParam;
} DTTOPTS, *PDTTOPTS;
#define DTT_TEXTCOLOR 0x00000001u
#define DTT_GLOWSIZE 0x00000800u
#define DTT_COMPOSITED 0x00002000u

#define DWMWA_NCRENDERING_POLICY 2
#define DWMWA_WINDOW_CORNER_PREFERENCE 33
#define DWMWA_BORDER_COLOR 34
#define DWMWA_SYSTEMBACKDROP_TYPE 38

// ---- UxTheme ----
HTHEME OpenThemeData(HWND window, LPCWSTR classList);
HTHEME OpenThemeDataForDpi(HWND window, LPCWSTR classList, UINT dpi);
HRESULT CloseThemeData(HTHEME theme);  // S_OK for null; anything else E_HANDLE (none is ever open)
BOOL IsAppThemed();
BOOL IsThemeActive();
HTHEME GetWindowTheme(HWND window);
// The window keeps its classic look; there is nothing to switch.
HRESULT SetWindowTheme(HWND window, LPCWSTR subAppName, LPCWSTR subIdList);
HRESULT GetCurrentThemeName(LPWSTR themeFileName, int maxNameChars, LPWSTR colorBuff, int maxColorChars,
                            LPWSTR sizeBuff, int maxSizeChars);
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int partId, int stateId, LPCRECT rect, LPCRECT clipRect);
HRESULT DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect);
HRESULT GetThemeColor(HTHEME theme, int partId, int stateId, int propId, COLORREF* color);
COLORREF GetThemeSysColor(HTHEME theme, int colorId);

// ---- dwmapi ----
HRESULT DwmIsCompositionEnabled(BOOL* enabled);
HRESULT DwmGetColorizationColor(DWORD* colorization, BOOL* opaqueBlend);
HRESULT DwmExtendFrameIntoClientArea(HWND window, const MARGINS* margins);
HRESULT DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size);
HRESULT DwmGetWindowAttribute(HWND window, DWORD attribute, LPVOID value, DWORD size);
HRESULT DwmInvalidateIconicBitmaps(HWND window);
// A 32-bit bitmap for the window's taskbar thumbnail or live preview.
HRESULT DwmSetIconicThumbnail(HWND window, HBITMAP bitmap, DWORD flags);
HRESULT DwmSetIconicLivePreviewBitmap(HWND window, HBITMAP bitmap, POINT* offset, DWORD flags);
BOOL DwmDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
