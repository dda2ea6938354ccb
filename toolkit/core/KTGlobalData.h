// What the toolkit knows about the running system, in one object for the
// process (globalData): version and capability flags, the system colours
// with the brushes and pens made from them, high contrast and colour depth,
// global option values, the optional system functions bound at run time,
// DPI awareness with the per-DPI data, the painting-window stack, and the
// accent colour and dark mode read from the registry.
//
// globalData is made on first use, after the platform's statics; it sets
// its own fields before it makes any font and makes the fonts once.
// Thread contract: user-interface thread only; nothing here is locked.
#pragma once

#include <list>
#include <map>
#include <memory>

#include "platform/afxgdi/GdiObject.h"
#include "platform/afxgdi/Geometry.h"
#include "platform/user/Input.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Map.h"
#include "platform/theme/Theme.h"
#include "toolkit/core/KTRegisteredMessage.h"
#include "platform/shell/Taskbar.h"
#include "toolkit/core/KTGlobalDataDpi.h"

// The window messages the global data registers by name.
extern UINT VIVI_POSTDPICHANGED;
extern UINT VIVI_ROUNDED_CORNERS_ALLOWED;
extern UINT VIVI_GETWINDOWCORNERTYPE;
extern UINT VIVI_ONERASECHILDCONTROLBACKGROUND;
extern UINT VIVI_ONGLOBALFONTSCHANGED;
extern UINT VIVI_ONSETRIBBONIMAGESCALE;
extern UINT VIVI_ONWINDOWSAPPMODECHANGED;
// Registers the messages above once; globalData's construction does it.
void KTRegisterGlobalMessages();
// To the application's main window when a colour is named: wParam the
// colour, lParam the CString with the name found (or empty) that the window
// may rewrite; non-zero keeps the rewritten name. Registered before main, so
// that any static initialiser may read it.
extern KTRegisteredMessage VIVI_GETCOLORTOOLTIP;

// The painting sentinel: passed for a window, it means the window on top of
// the painting-window stack (the one being painted).
HWND KTPaintingWindow();

// The frame the global data tells about font, scale and mode changes: the
// main window's top-level frame, supplied by the frame library once it
// exists; null until then.
using KTTopLevelFrameProvider = HWND (*)();
void KTSetTopLevelFrameProvider(KTTopLevelFrameProvider provider);
HWND KTGetTopLevelFrame();

// The looks' part of a system colour change (the chosen look made again in
// its colour style), supplied by the window library's start-up; null until
// then, and the global data then only reads the colours again. On a change
// of the system's accent the handler answers whether the current look
// follows that accent (and has taken it); the global data then sends the
// colour change to the main frame.
// kResume: the system resumed from suspend; the look is made again in its
// colour styles, as for new system colours.
enum class KTLookColorChange { kSystemColors, kSystemAccent, kResume };
using KTLookColorChangeHandler = BOOL (*)(KTLookColorChange change);
void KTSetLookColorChangeHandler(KTLookColorChangeHandler handler);
KTLookColorChangeHandler KTGetLookColorChangeHandler();

class CDC;

class KTGLOBAL_DATA : public DAVI_GLOBAL_DATA_DPI {
public:
    KTGLOBAL_DATA();
    ~KTGLOBAL_DATA() override;

    // The base fonts, then every toolbar is told (once toolbars exist).
    void CreateFonts() override;
    void UpdateSysMetrics() override;

    // ---- colours ----
    void UpdateSysColors();
    // After a system colour or theme change, and after a resume: the
    // colours read again, then the looks told (KTSetLookColorChangeHandler).
    void OnSysColorChange();
    // Recreates every brush and pen from the colour fields as they stand,
    // without reading the system colours again (for looks that write them).
    void UpdateBrushesAndPens();
    COLORREF GetCachedSysColor(int index) const;

    // ---- version and libraries ----
    BOOL IsWindowsVersionOrGreater(WORD major, WORD minor, WORD servicePackMajor) const;
    int GetComCtlVersion();
    int GetRebarBandInfoSize();
    void BindAllFunctions();
    void BindUxThemeFunctions();
    void BindUser32Functions();
    void BindDwmFunctions();
    void BindShellFunctions();
    void BindNotifyWinEvent(BOOL enable);
    void DetectAutoHideTaskbars();

    // ---- DPI ----
    BOOL SetProcessDpiAwareness();
    INT_PTR GetDpiAwarenessContext();
    BOOL IsPerMonitorDpiAware();
    int GetWindowDpi(HWND window);
    int GetSystemMetricsForDpi(int index, int dpi);
    BOOL AdjustWindowRectExForDpi(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle, int dpi);
    DAVI_GLOBAL_DATA_DPI* GetDpiDataForHwnd(HWND window);
    // The painting sentinel (HWND_TOP) means the window on top of the
    // painting-window stack, globalData itself when the stack is empty.
    DAVI_GLOBAL_DATA_DPI* GetDpiDataForWindow(HWND window);
    double GetDpiScale(HWND window);
    // The painting-window stack: null is refused; a pop removes only a
    // matching top.
    BOOL PushPaintingWindow(HWND window);
    BOOL PopPaintingWindow(HWND window);
    void EnsureDpiData(int dpi);

    // The icons of the window's DPI (null: the system DPI).
    HICON GetToolkitIconForWindow(HWND window, BOOL large);
    HICON GetSecondStockIconForWindow(HWND window, BOOL large);
    HICON GetSearchIconForWindow(HWND window, BOOL enabled);

    // ---- accent colour and dark mode ----
    void OnSettingChange(LPCSTR section);
    void ReadAppsDarkMode();
    BOOL IsAccentColorOnTitleBars() const;
    COLORREF GetDwmColorizationColor();
    void ComputeAccentTextColor();
    void ResetAccentColors();
    COLORREF GetAccentColor(BOOL active, BOOL needWindows7);
    COLORREF GetCaptionTextColor(BOOL active, BOOL needWindows7, int* margin);

    // ---- wrappers of the bound functions: each falls back when its
    // function is missing ----
    BOOL IsDwmCompositionEnabled();
    BOOL DwmExtendFrameIntoClientArea(HWND window, const MARGINS* margins, BOOL backdrop);
    // The system's dialog DPI-change behaviour (mask and values of its
    // flags); FALSE where the system does not offer it.
    BOOL SetDialogDpiChangeBehavior(HWND window, DWORD mask, DWORD values);
    // The combo box's parts and rectangles; FALSE where the system does not offer it.
    BOOL GetComboBoxInfo(HWND combo, struct tagCOMBOBOXINFO* info);
    // -1 when dwmapi is missing, else the result the call produced.
    LRESULT DwmDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL DwmGetWindowAttribute(HWND window, DWORD attribute, LPVOID value, DWORD size);
    BOOL DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size);
    BOOL SetWindowNCRenderingPolicy(HWND window, BOOL enable);
    // The window may answer VIVI_GETWINDOWCORNERTYPE with its own type;
    // FALSE for square corners.
    BOOL ApplyWindowCornerPreference(HWND window, int cornerType);
    int GetWindowCornerPreference(HWND window);
    BOOL SetWindowBorderColor(HWND window, COLORREF color);
    BOOL DwmInvalidateIconicBitmaps(HWND window);
    // The bitmap of a window's taskbar thumbnail or live preview; FALSE
    // where dwmapi is missing or the composition refuses it.
    BOOL DwmSetIconicThumbnail(HWND window, HBITMAP bitmap, DWORD flags);
    BOOL DwmSetIconicLivePreviewBitmap(HWND window, HBITMAP bitmap, POINT* offset, DWORD flags);
    BOOL DwmGetColorizationColor(DWORD* color, BOOL* opaque);
    // The parent paints the child's background: by the registered message,
    // the theme, or WM_ERASEBKGND with the origin moved. The DC's clip
    // region is given back as it was on every exit.
    BOOL DrawParentBackground(HWND window, CDC* dc, LPCRECT rect = nullptr);
    // TRUE when drawn composited through the theme, FALSE for plain DrawText.
    BOOL DrawTextOnGlass(HTHEME theme, CDC* dc, int part, int state, const CString& text, CRect rect, DWORD flags,
                         int glowSize = 0, COLORREF color = static_cast<COLORREF>(-1));
    // An icon drawn through the theme's icon drawing when composition is on
    // (TRUE); otherwise drawn plainly into the rectangle (FALSE).
    BOOL DrawThemeIcon(HTHEME theme, CDC* dc, HICON icon, CRect rect);
    BOOL SetWindowTheme(HWND window, LPCWSTR application, LPCWSTR idList);
    void SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
    BOOL UpdateLayeredWindow(HWND window, HDC screen, POINT* position, SIZE* size, HDC source, POINT* sourcePoint,
                             COLORREF key, BLENDFUNCTION* blend, DWORD flags);
    BOOL PrintWindow(HWND window, HDC dc, UINT flags);
    BOOL NotifyWinEvent(DWORD event, HWND window, LONG objectId, LONG childId);
    BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
    // The shell's matching when bound; otherwise its own: ';'-separated
    // patterns of '*' and '?', without regard to case.
    BOOL PathMatchSpec(LPCSTR path, LPCSTR pattern);

    // ---- taskbar tabs ----
    // The shell's taskbar list, made once the main window exists and COM
    // is initialised; null where there is none (a failed creation is tried
    // again on the next call). Held by the global data.
    ITaskbarList3* GetTaskbarList();
    // Each answers FALSE without a taskbar list, else whether the call succeeded.
    BOOL TaskbarRegisterTab(HWND tab, HWND frame);
    BOOL TaskbarUnregisterTab(HWND tab);
    BOOL TaskbarSetTabOrder(HWND tab, HWND insertBefore);
    BOOL TaskbarSetTabActive(HWND tab, HWND frame, DWORD reserved);
    BOOL TaskbarSetThumbnailClip(HWND window, RECT* clip);
    // Through the list's fourth version; FALSE where the list has none.
    BOOL TaskbarSetTabProperties(HWND tab, STPFLAG flags);

    // ---- COM ----
    BOOL InitializeCOM();
    void UninitializeCOM();

    // Frees what the object holds; a second call frees nothing twice.
    // Every pointer bound from a freed library is null afterwards.
    void CleanUp();
    // After a resume from suspend: binds the optional functions again.
    int Resume();

    // Told to the top-level frame before and after the fonts are made.
    void NotifyRibbonImageScale(double& scale);
    void NotifyFontsChanged();

    BOOL bChineseLocale = FALSE;
    HBRUSH hbrSysBtnHilite = nullptr;
    HBRUSH hbrSysBtnShadow = nullptr;
    HBRUSH hbrSysWindow = nullptr;

    COLORREF clrBtnFace = 0, clrBtnShadow = 0, clrBtnHilite = 0, clrBtnText = 0, clrWindowFrame = 0;
    COLORREF clrBtnDkShadow = 0, clrBtnLight = 0, clrGrayText = 0, clrLightText = 0, clrHilite = 0;
    COLORREF clrTextHilite = 0, clrHotLight = 0, clrHotLightDark = 0;
    COLORREF clrBarWindow = 0, clrBarFace = 0, clrBarShadow = 0, clrBarHilite = 0, clrBarDkShadow = 0;
    COLORREF clrBarLight = 0, clrBarText = 0;
    COLORREF clrWindow = 0, clrWindowText = 0, clrCaptionText = 0, clrMenuText = 0, clrActiveCaption = 0;
    COLORREF clrInactiveCaption = 0, clrActiveCaptionGradient = 0, clrInactiveCaptionGradient = 0;
    COLORREF clrInactiveCaptionText = 0, clrActiveBorder = 0, clrInactiveBorder = 0;

    CBrush brBtnFace, brHilite, brLight, brBtnDkShadow, brActiveCaption, brInactiveCaption, brWindow, brBarFace;
    CPen penHilite, penBarFace, penBarShadow;

    BOOL bLegacyPlatformA = FALSE;
    BOOL bLegacyPlatformB = FALSE;
    BOOL bModernPlatform = TRUE;
    BOOL bIsWindowsXP = FALSE, bIsWindowsVista = FALSE, bIsWindows7 = FALSE, bIsWindows8 = FALSE;
    BOOL bIsWindows10 = FALSE, bIsWindows11 = FALSE;
    BOOL bDwmCompositionOff = FALSE;
    int nBitsPerPixel = 0;
    BOOL bRemoteSession = FALSE;
    BOOL bLayeredWindows = TRUE;

    int nMaxDockSizePercent = 50;
    int nTooltipMaxWidth = -1;
    BOOL bIsBlackHighContrast = FALSE;
    BOOL bIsWhiteHighContrast = FALSE;
    BOOL bUseAlphaIcons = TRUE;
    BOOL bDialogsThemed = FALSE;
    BOOL bControlsThemed = FALSE;
    // Controls leave every painting to the system (their own drawing off).
    BOOL bPlainPainting = FALSE;
    BOOL bQueryingFont = FALSE;
    int nDefaultPageOption = 0;
    RECT rectVirtualWork{};
    BOOL bMenuAnimation = FALSE, bMenuFade = FALSE;
    BOOL bIsRTL = FALSE;
    BOOL bAccessibility = FALSE;
    BOOL bInUpdateSysMetrics = FALSE;
    BOOL bShowKeyboardCues = FALSE;
    // Controls may use their PNG or SVG images instead of 16-colour bitmaps
    // (at 16 bits per pixel or more).
    BOOL bHighColorImages = TRUE;
    // The skinned looks read no style description while the first is on or
    // the second off (nothing in the toolkit changes them).
    BOOL bForbidStyleImages = FALSE;
    BOOL bAllowStyleImages = TRUE;
    // Control kinds whose non-client scroll bars are themed: 0x1 trees, 0x2 list
    // controls, 0x8 list boxes, 0x10 edits, 0x20 print preview, 0x80 combo
    // boxes, 0x100 the document area.
    int nThemedScrollBarMask = 0xFFFF;
    // Toolkit-drawn scroll bars that follow this default collapse to a thin
    // line while the mouse is away (when the look supports it).
    BOOL bCompactScrollBars = FALSE;
    // Windowless scroll bars of visual objects that follow this default
    // collapse to a thin line while the mouse is away; the toolkit never sets it.
    BOOL bAutoHideScrollBars = FALSE;
    // Drawing through the look's rich (themed) operations is allowed.
    BOOL bRichDrawing = TRUE;
    BOOL bSysKeyboardCues = FALSE;
    BOOL optRibbonPanelMenu = TRUE, optRibbonButtonText = TRUE;
    int nRibbonSpacing1 = 2, nRibbonSpacing2 = 4, nRibbonSpacing3 = 4, nRibbonSpacing4 = 2;
    BOOL bShadowsAllowed = TRUE;
    int optScrollInit = 0;
    int maskVistaFeatures = 0;
    BOOL bKeepStandardFrameCaption = TRUE;
    BOOL bOwnerDrawnListControls = FALSE;  // themed dialogs make their plain lists owner-drawn
    int nDialogOption = 0, optMiniFrame = 0, optEdit = 1;
    int nCornerTypeFrame = 0, nCornerTypeFrame2 = 0, nCornerTypeMiniFrame = 0;
    int nPopupMenuOption = 0;
    BOOL bAccessibleOption = TRUE;
    int nComInitFlags = -1;
    BYTE flagsAccessibleText = 0;

    HMODULE hUxTheme = nullptr, hUser32 = nullptr, hDwmApi = nullptr, hShlwapi = nullptr, hShcore = nullptr;
    // UxTheme
    FARPROC pfnDrawThemeParentBackground = nullptr, pfnDrawThemeTextEx = nullptr, pfnDrawThemeIcon = nullptr;
    FARPROC pfnBeginBufferedPaint = nullptr, pfnBufferedPaintSetAlpha = nullptr, pfnEndBufferedPaint = nullptr;
    FARPROC pfnSetWindowTheme = nullptr, pfnGetThemeBitmap = nullptr;
    // user32
    FARPROC pfnChangeWindowMessageFilter = nullptr, pfnSetLayeredWindowAttributes = nullptr;
    FARPROC pfnUpdateLayeredWindow = nullptr, pfnGetComboBoxInfo = nullptr, pfnPrintWindow = nullptr;
    FARPROC pfnGetDpiForWindow = nullptr, pfnGetSystemMetricsForDpi = nullptr;
    FARPROC pfnAdjustWindowRectExForDpi = nullptr, pfnGetThreadDpiAwarenessContext = nullptr;
    FARPROC pfnAreDpiAwarenessContextsEqual = nullptr, pfnSetDialogDpiChangeBehavior = nullptr;
    FARPROC pfnTrackMouseEvent = nullptr, pfnNotifyWinEvent = nullptr;
    // dwmapi
    FARPROC pfnDwmExtendFrameIntoClientArea = nullptr, pfnDwmDefWindowProc = nullptr;
    FARPROC pfnDwmIsCompositionEnabled = nullptr, pfnDwmSetIconicThumbnail = nullptr;
    FARPROC pfnDwmGetWindowAttribute = nullptr, pfnDwmSetWindowAttribute = nullptr;
    FARPROC pfnDwmSetIconicLivePreviewBitmap = nullptr, pfnDwmInvalidateIconicBitmaps = nullptr;
    FARPROC pfnDwmGetColorizationColor = nullptr;
    // shlwapi, shcore
    FARPROC pfnSHCreateMemStream = nullptr, pfnPathMatchSpecA = nullptr, pfnPathMatchSpecW = nullptr;
    FARPROC pfnGetDpiForMonitor = nullptr;

    int nComCtlVersion = -1;
    int maskAutoHideTaskbars = 0;
    BOOL bAutoHideTaskbarsChecked = FALSE;
    ITaskbarList3* pTaskbarList = nullptr;
    BOOL bComInitialized = FALSE;
    CStringList listStrings;
    CMapStringToString mapStrings;
    COLORREF clrAccentText = static_cast<COLORREF>(-1);
    COLORREF clrAccent = static_cast<COLORREF>(-1);
    COLORREF clrDwmColorization = static_cast<COLORREF>(-1);
    BOOL bAccentComputed = FALSE;
    BOOL bInDrawParentBackground = FALSE;
    BOOL bAppsDarkMode = FALSE;
    std::map<int, std::unique_ptr<DAVI_GLOBAL_DATA_DPI>> mapDpiData;
    std::list<HWND> listPaintingWindows;  // the painting-window stack; its back is the top
    INT_PTR dpiAwarenessContext = 0;

private:
    void ReadHighContrast();
    void ReadSystemColors();
    void CreateLightBrush();
    void ReadVersionFlags();
    void ReleaseTaskbarList();
};

// The process's global data, made on first use.
KTGLOBAL_DATA& KTGetGlobalData();
#define globalData (KTGetGlobalData())

// Frees the global data's caches and the toolkit's other globals at exit.
void CleanUpToolkitGlobals();

// Answers at 96 DPI for a null window.
DAVI_GLOBAL_DATA_DPI* GetDpiDataForWindowHelper(HWND window);
int GetSystemMetricsForDpiHelper(int index, int dpi);

// Test support: the next globalData is made afresh (after a test has set
// up its system profile: DPI, depth, colours, registry, withheld exports).
void KTRebuildGlobalDataForTest();
