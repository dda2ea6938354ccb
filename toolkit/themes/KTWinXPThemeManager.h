// The visual-style side of every look: binds the theme library's drawing
// calls by name, keeps one extra handle set per DPI in use, and offers the
// themed drawing operations. Each answers non-zero when it drew and 0 when a
// handle or call is missing, so the caller draws the classic way.
#pragma once

#include <map>

#include "toolkit/themes/KTWinThemes.h"

class CDC;
class CWnd;
class CKTControlRenderer;

class CKTWinXPThemeManager : public CKTWinThemes {
public:
    using DrawThemeBackgroundFn = HRESULT (*)(HTHEME, HDC, int, int, LPCRECT, LPCRECT);
    using GetThemeColorFn = HRESULT (*)(HTHEME, int, int, int, COLORREF*);
    using GetThemeSysColorFn = COLORREF (*)(HTHEME, int);
    using GetCurrentThemeNameFn = HRESULT (*)(LPWSTR, int, LPWSTR, int, LPWSTR, int);
    using GetWindowThemeFn = HTHEME (*)(HWND);
    using GetThemePartSizeFn = HRESULT (*)(HTHEME, HDC, int, int, LPCRECT, int, SIZE*);
    using GetThemeBackgroundRegionFn = HRESULT (*)(HTHEME, HDC, int, int, LPCRECT, HRGN*);

    CKTWinXPThemeManager();
    ~CKTWinXPThemeManager() override;

    virtual BOOL DrawThemedSelectionRect(CDC* dc, CRect rect, BOOL flag1, BOOL flag2, BOOL flag3, BOOL flag4);
    virtual BOOL DrawThemedPushButton(CDC* dc, CRect rect, CWnd* button);
    virtual BOOL DrawThemedProgressText(CDC* dc, void* unused, CRect rect, int position, int range, BOOL showText);
    virtual BOOL DrawThemedComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot);
    virtual BOOL DrawThemedComboBorder(CDC* dc, CRect rect, BOOL unused, BOOL hot, BOOL pressed);
    virtual BOOL FillThemedRebarBackground(CDC* dc, CWnd* bar, CRect rect);
    virtual BOOL DrawThemedCheckBox(CDC* dc, CRect rect, BOOL hot, int checkState, BOOL enabled, BOOL pressed);
    virtual BOOL DrawThemedRadioButton(CDC* dc, CRect rect, BOOL hot, BOOL checked, BOOL enabled, BOOL pressed);
    virtual BOOL DrawThemedProgressBar(CDC* dc, CRect rect, CRect filled, BOOL vertical, BOOL marquee, int position,
                                       int minimum, int maximum);
    // -1 no theme name; 0 another theme; 1 blue, 2 olive, 3 silver.
    virtual int GetStandardWindowsTheme();

    // Drops every per-DPI set and reopens the own handles.
    void ReopenThemes();
    // The set to draw with at a DPI: itself for 0 or its own DPI, else a
    // per-DPI set made on first request (itself when that set opened nothing).
    CKTWinThemes* GetThemeSetForDpi(int dpi);
    // The set for a window, or for the window being painted when none is given.
    CKTWinThemes* GetThemesForWindow(CWnd* window);
    void DrawSortArrow(CDC* dc, CRect rect, BOOL descending);

    // Check state of the "BUTTON" check box part: 0..2 clamped, then by state.
    static int CheckBoxThemeState(int checkState, BOOL enabled, BOOL pressed, BOOL hot);
    static int RadioButtonThemeState(BOOL checked, BOOL enabled, BOOL pressed, BOOL hot);

    DrawThemeBackgroundFn pfnDrawThemeBackground = nullptr;
    GetThemeColorFn pfnGetThemeColor = nullptr;
    GetThemeSysColorFn pfnGetThemeSysColor = nullptr;
    GetCurrentThemeNameFn pfnGetCurrentThemeName = nullptr;
    GetWindowThemeFn pfnGetWindowTheme = nullptr;
    GetThemePartSizeFn pfnGetThemePartSize = nullptr;
    GetThemeBackgroundRegionFn pfnGetThemeBackgroundRegion = nullptr;
    CKTControlRenderer* m_pCaptionButtonRenderer = nullptr;
    BOOL m_bOwnCheckMark = FALSE;
    double m_dblCheckMarkWidth = 1.0;
    std::map<int, CKTWinThemes*> m_mapThemesByDpi;  // owned

protected:
    BOOL DrawPart(CKTWinThemes* themes, HTHEME theme, CDC* dc, int part, int state, const CRect& rect,
                  const CRect* clip = nullptr);
    void DeleteThemeSets();
    void DeleteCaptionButtonRenderer();
    // The selection colour drawn from the accent colour on Windows 10 and
    // later: flag2 and flag3 are the selection's second and third flags, the
    // last one the active state.
    static COLORREF GetAccentSelectionColor(BOOL flag2, BOOL flag3, BOOL active);

private:
    BOOL DrawSelectionRectFromBitmap(CDC* dc, const CRect& rect, BOOL flag1, BOOL flag2, BOOL flag3, BOOL flag4);
    void DrawSelectionRectWithAccent(CDC* dc, const CRect& rect, BOOL flag2, BOOL flag3, BOOL flag4);
    void DrawProgressPercent(CDC* dc, const CRect& rect, const CRect& filled, int position, int range);
};
