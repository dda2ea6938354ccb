/*
 * Keeps the toolkit's process-wide drawing state: system colours with their brushes and pens,
 * metrics, version flags, DPI records, accent colours, and system functions looked up by name at
 * run time. One object is built on first use; its constructor reads the version flags first,
 * because the colour, DPI and font steps after it branch on them or on what they led to. Colour
 * and setting changes rerun the same update steps, then inform the registered handler and the
 * top-level frame. DPI lookups answer with the object itself for the system DPI and with a record
 * from a map for other values. CleanUp nulls the library handles and bound pointers, and Resume
 * relies on that to load and bind them afresh.
 */
#include "toolkit/core/KTGlobalData.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/afxgdi/Dc.h"
#include "platform/base/DllVersion.h"
#include "platform/base/Module.h"
#include "platform/base/SystemProfile.h"
#include "platform/com/ComBase.h"
#include "platform/registry/Registry.h"
#include "platform/user/AppBar.h"
#include "platform/res/ResourceIcons.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"
#include "platform/user/WindowPos.h"
#include "toolkit/core/KTBoundFunction.h"
#include "toolkit/core/KTCleanUpHooks.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"
#include "toolkit/graphics/KTToolBarImages.h"

// These ids stay 0 until KTRegisterGlobalMessages runs. Registered messages get ids from 0xC000
// up, so 0 can stand for "not registered yet".
UINT VIVI_POSTDPICHANGED = 0;
UINT VIVI_ROUNDED_CORNERS_ALLOWED = 0;
UINT VIVI_GETWINDOWCORNERTYPE = 0;
UINT VIVI_ONERASECHILDCONTROLBACKGROUND = 0;
UINT VIVI_ONGLOBALFONTSCHANGED = 0;
UINT VIVI_ONSETRIBBONIMAGESCALE = 0;
UINT VIVI_ONWINDOWSAPPMODECHANGED = 0;
KTRegisteredMessage VIVI_GETCOLORTOOLTIP{"VIVI_GETCOLORTOOLTIP"};
KTRegisteredMessage VIVI_CHANGEVISUALMANAGER{"VIVI_CHANGEVISUALMANAGER"};

namespace {

// Registered before main, so that message maps that read the id meet it.
const bool g_lookMessageRegistered = KTRegisteredMessage::RegisterAll({&VIVI_CHANGEVISUALMANAGER, &VIVI_GETCOLORTOOLTIP});

// All 32 bits set, while a real RGB colour leaves the top byte 0, so no colour can be mistaken for
// it. It marks both a cache that has not been filled and an accent that does not apply.
constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kAccentDarkText = RGB(10, 10, 10);
constexpr COLORREF kFallbackAccent = RGB(0, 122, 204);
constexpr double kLightTextRatio = 0.45;
constexpr double kHotLightDarkening = 0.84;
constexpr double kVeryLightAccentDarkening = 0.3;
constexpr double kAccentContrastThreshold = 0.25;
constexpr int kCaptionTextMargin = 10;
constexpr int kTrueColorDepth = 8;       // more bits per pixel than this draw solid halftones
constexpr int kDitherSize = 8;
// Versions are packed as GetComCtlVersion builds them, major in the high word and minor in the
// low: 0x40000 is 4.0, 0x60001 is 6.1, and 5.82 would be 0x50052. Packed this way they compare as
// plain integers.
constexpr int kComCtlFallbackVersion = 0x40000;
constexpr int kComCtlPaddedBorderVersion = 0x60001;
constexpr int kSmallRebarBandInfo = 112;
// maskAutoHideTaskbars bits: the edges with an auto-hide task bar.
constexpr int kAutoHideLeft = 1, kAutoHideRight = 2, kAutoHideTop = 4, kAutoHideBottom = 8;
constexpr int kRebarBandInfo = 128;
constexpr DWORD kWindows11Build = 22000;
// States of dpiAwarenessContext. 0 means nobody has asked yet; -2 and -4 match the system's own
// pseudo handles for system aware and per-monitor V2; -1 stands for whatever else was found, not
// just for an unaware process.
constexpr INT_PTR kContextUnread = 0;
constexpr INT_PTR kContextOther = -1;
constexpr INT_PTR kContextSystemAware = -2;
constexpr INT_PTR kContextPerMonitorV2 = -4;
// The bounds are 0x404 and 0x1404. The low ten bits of a locale id are its primary language, so
// 2052 (0x804) lies in the range and gives 4, while 1033 (0x409) also lies in the range but gives
// 9 and is turned down.
constexpr int kChineseLocaleFirst = 1028;
constexpr int kChineseLocaleLast = 5124;
constexpr int kChinesePrimaryLanguage = 4;

const char* const kPersonalizeKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const char* const kDwmKey = "Software\\Microsoft\\Windows\\DWM";

// Null until a provider is set, and KTGetTopLevelFrame then reports no frame.
KTTopLevelFrameProvider g_frameProvider = nullptr;
KTLookColorChangeHandler g_lookColorChangeHandler = nullptr;
// The sole owner of the process object; empty before the first KTGetGlobalData and after
// KTRebuildGlobalDataForTest.
std::unique_ptr<KTGLOBAL_DATA> g_globalData;

// A DWORD value under HKEY_CURRENT_USER, opened read-only.
bool ReadUserDword(const char* key, const char* value, DWORD& result)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    int data = 0;
    // On failure the result keeps what the caller put in it, so callers seed it with their default
    // and may ignore why the read failed: a missing key and a missing value look alike.
    if (!registry.OpenKeyForRead(key) || !registry.ReadDword(value, data)) return false;
    result = static_cast<DWORD>(data);
    return true;
}

// Gives null both for a library that did not load and for a name this system lacks. Callers learn
// from that null whether a feature exists, so a pointer from here has to be tested before it is
// called.
FARPROC Bind(HMODULE module, const char* name)
{
    return module != nullptr ? GetProcAddress(module, name) : nullptr;
}

// Takes the handle by reference and nulls it, so a second release does nothing and the null tests
// in the binding methods load the library again.
void FreeModule(HMODULE& module)
{
    if (module != nullptr) FreeLibrary(module);
    module = nullptr;
}

// The old brush is deleted first, because creating into an object that still holds a handle would
// lose that handle. RemakePen keeps the same order.
void RemakeSolid(CBrush& brush, COLORREF color)
{
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

void RemakePen(CPen& pen, COLORREF color)
{
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, color);
}

// Per channel: f + (h - f) / 2, the division truncating toward zero and the
// sum kept in a byte.
BYTE MidChannel(int face, int highlight)
{
    // Face 240 and highlight 255 give 240 + 7 = 247; the other way round, 255 - 7 = 248, as -15 /
    // 2 truncates to -7.
    return static_cast<BYTE>((face + (highlight - face) / 2) & 0xFF);
}

// Sends a message to every descendant of a window, deepest last.
void SendToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    struct Message {
        UINT id;
        WPARAM wParam;
        LPARAM lParam;
    } sent{message, wParam, lParam};
    // EnumChildWindows walks grandchildren too, so no recursion is needed here. The callback
    // captures nothing and gets the message through its LPARAM; the struct may live on the stack
    // because the enumeration and each SendMessage finish before this function returns.
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            const auto* m = reinterpret_cast<const Message*>(data);
            SendMessage(child, m->id, m->wParam, m->lParam);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&sent));
}

}  // namespace

// A marker, not a window: GetDpiDataForWindow swaps it for the window most recently pushed by
// PushPaintingWindow. It must not be handed to system calls that expect a real handle.
HWND KTPaintingWindow()
{
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(-0x4B54));
}

void KTRegisterGlobalMessages()
{
    // The first id doubles as the "already done" flag, so it has to stay the first one registered.
    // If its registration fails it remains 0 and the next call tries the whole list again.
    if (VIVI_POSTDPICHANGED != 0) return;
    VIVI_POSTDPICHANGED = RegisterWindowMessage("VIVI_POSTDPICHANGED");
    VIVI_ROUNDED_CORNERS_ALLOWED = RegisterWindowMessage("VIVI_ROUNDED_CORNERS_ALLOWED");
    VIVI_GETWINDOWCORNERTYPE = RegisterWindowMessage("VIVI_GETWINDOWCORNERTYPE");
    VIVI_ONERASECHILDCONTROLBACKGROUND = RegisterWindowMessage("VIVI_ONERASECHILDCONTROLBACKGROUND");
    VIVI_ONGLOBALFONTSCHANGED = RegisterWindowMessage("VIVI_ONGLOBALFONTSCHANGED");
    VIVI_ONSETRIBBONIMAGESCALE = RegisterWindowMessage("VIVI_ONSETRIBBONIMAGESCALE");
    VIVI_ONWINDOWSAPPMODECHANGED = RegisterWindowMessage("VIVI_ONWINDOWSAPPMODECHANGED");
}

void KTSetTopLevelFrameProvider(KTTopLevelFrameProvider provider)
{
    g_frameProvider = provider;
}

HWND KTGetTopLevelFrame()
{
    const HWND frame = g_frameProvider != nullptr ? g_frameProvider() : nullptr;
    // The provider may return a handle whose window has since been destroyed; filtering it here
    // means callers need only test for null.
    return frame != nullptr && IsWindow(frame) ? frame : nullptr;
}

// One handler at a time: a later call replaces the earlier one, and null turns the notifications
// off, since the callers below test the pointer first.
void KTSetLookColorChangeHandler(KTLookColorChangeHandler handler)
{
    g_lookColorChangeHandler = handler;
}

KTLookColorChangeHandler KTGetLookColorChangeHandler() { return g_lookColorChangeHandler; }

KTGLOBAL_DATA& KTGetGlobalData()
{
    // The pointer is assigned only after the constructor returns, so code run from the constructor
    // must not come back through here, or it would start building a second object. There is no
    // lock either; the first call must not race with another thread.
    if (!g_globalData) g_globalData = std::make_unique<KTGLOBAL_DATA>();
    return *g_globalData;
}

// Runs the destructor at once; the next KTGetGlobalData builds a new object. References and DPI
// records obtained before this call are dangling afterwards.
void KTRebuildGlobalDataForTest()
{
    g_globalData.reset();
}

DAVI_GLOBAL_DATA_DPI* GetDpiDataForWindowHelper(HWND window)
{
    return globalData.GetDpiDataForWindow(window);
}

int GetSystemMetricsForDpiHelper(int index, int dpi)
{
    return globalData.GetSystemMetricsForDpi(index, dpi);
}

namespace {
// Parts of the toolkit that never installed their hook leave it null, and it is skipped.
void CallHook(void (*hook)())
{
    if (hook != nullptr) hook();
}
}  // namespace

KTCleanUpHooks& KTGetCleanUpHooks()
{
    // A function-local static exists from the first call on, whatever order the source files
    // initialise their globals in, so a hook can be installed before main.
    static KTCleanUpHooks hooks;
    return hooks;
}

void CleanUpToolkitGlobals()
{
    // The shared data goes first, then the graphics back ends, then the hooks in the order listed.
    // By the time a hook runs, the bound function pointers and library handles are already null,
    // so hooks must not count on them.
    globalData.CleanUp();
    CKTGraphicsManagerGdiPlus::ShutdownGdiPlus();
    CKTGraphicsManagerD2D::ReleaseFactories();
    const KTCleanUpHooks& hooks = KTGetCleanUpHooks();
    // The menu glyphs keep no resources.
    for (void (*hook)() : {hooks.closeMenuHashHandles, hooks.toolBarCleanUpGlobals, hooks.commandManagerCleanup,
                           hooks.freeKeyboardAccelCache, hooks.destroyCurrentLook,
                           hooks.freeLook2007StyleResources, hooks.stopMenuSounds, hooks.deleteToolkitWorkspace})
        CallHook(hook);
}

// The base is told to defer its fonts; they are made further down, once versions, colours and
// functions are in place.
KTGLOBAL_DATA::KTGLOBAL_DATA() : DAVI_GLOBAL_DATA_DPI(DeferFonts{})
{
    SetGlobal(*this);
    KTRegisterGlobalMessages();
    ReadVersionFlags();
    bRemoteSession = GetSystemMetrics(SM_REMOTESESSION);
    bScaleRibbonImages = TRUE;
    // Before Windows 10 the answer is fixed here, so GetDpiAwarenessContext never probes the
    // thread and IsPerMonitorDpiAware stays FALSE. It must follow ReadVersionFlags.
    if (!bIsWindows10) dpiAwarenessContext = kContextSystemAware;
    UpdateSysColors();
    BindAllFunctions();
    if (bIsWindowsVista) {
        const int locale = static_cast<int>(GetProfileLocale());
        bChineseLocale = locale >= kChineseLocaleFirst && locale <= kChineseLocaleLast &&
                         (locale & 0x3FF) == kChinesePrimaryLanguage;
    }
    CreateFonts();
    // Reads bRemoteSession to decide about menu animation, so that flag has to be set before this
    // call.
    UpdateSysMetrics();
    // Looks its function up in hUser32 and therefore has to come after BindAllFunctions, which
    // loads that library.
    BindNotifyWinEvent(TRUE);
    maskVistaFeatures = bIsWindowsVista ? 0xFFFF : 0;
    nThemedScrollBarMask = bIsWindowsVista ? 0xFFFF : 0;
    ReadAppsDarkMode();
}

KTGLOBAL_DATA::~KTGLOBAL_DATA()
{
    // CleanUpToolkitGlobals may already have done this, so every step in CleanUp has to bear
    // running twice.
    CleanUp();
}

void KTGLOBAL_DATA::ReadVersionFlags()
{
    bIsWindowsXP = IsWindowsVersionOrGreater(5, 1, 0);
    bIsWindowsVista = IsWindowsVersionOrGreater(6, 0, 0);
    bIsWindows7 = IsWindowsVersionOrGreater(6, 1, 0);
    bIsWindows8 = IsWindowsVersionOrGreater(6, 2, 0);
    bIsWindows10 = bIsWindows11 = FALSE;
    if (!bIsWindows8) return;
    HMODULE ntdll = LoadLibraryA("ntdll.DLL");
    using RtlGetVersionProc = NTSTATUS (*)(PRTL_OSVERSIONINFOW);
    // VerifyVersionInfo reports Windows 8 to a program whose manifest does not declare later
    // versions, so 10 and 11 are asked of RtlGetVersion, which answers without that adjustment. If
    // the lookup or the call fails, both flags stay FALSE.
    if (auto getVersion = KTBoundFunction<RtlGetVersionProc>(Bind(ntdll, "RtlGetVersion"))) {
        RTL_OSVERSIONINFOW info{};
        info.dwOSVersionInfoSize = sizeof info;
        if (getVersion(&info) == STATUS_SUCCESS) {
            bIsWindows10 = info.dwMajorVersion >= 10;
            // Windows 11 still reports major version 10 and is told apart by its build: 10.0 build
            // 22631 sets both flags, 10.0 build 19045 only bIsWindows10. Code that wants Windows
            // 10 alone has to test both.
            bIsWindows11 = info.dwMajorVersion >= 11 || (bIsWindows10 && info.dwBuildNumber >= kWindows11Build);
        }
    }
    FreeModule(ntdll);
}

BOOL KTGLOBAL_DATA::IsWindowsVersionOrGreater(WORD major, WORD minor, WORD servicePackMajor) const
{
    OSVERSIONINFOEXA wanted{};
    wanted.dwOSVersionInfoSize = sizeof wanted;
    wanted.dwMajorVersion = major;
    wanted.dwMinorVersion = minor;
    wanted.wServicePackMajor = servicePackMajor;
    // Each field named in the VerifyVersionInfoA call needs its own condition in this mask. The
    // fields are compared in order of weight, so asking for 6.1 on a 10.0 system succeeds on the
    // major number although minor 0 is below 1.
    ULONGLONG conditions = 0;
    conditions = VerSetConditionMask(conditions, VER_MAJORVERSION, VER_GREATER_EQUAL);
    conditions = VerSetConditionMask(conditions, VER_MINORVERSION, VER_GREATER_EQUAL);
    conditions = VerSetConditionMask(conditions, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    return VerifyVersionInfoA(&wanted, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, conditions);
}

void KTGLOBAL_DATA::CreateFonts()
{
    DAVI_GLOBAL_DATA_DPI::CreateFonts();
    // Toolbars pass the change on to their buttons once they exist.
}

void KTGLOBAL_DATA::UpdateSysMetrics()
{
    bInUpdateSysMetrics = TRUE;
    DAVI_GLOBAL_DATA_DPI::UpdateSysMetrics();
    bAutoHideTaskbarsChecked = FALSE;
    rectVirtualWork = RECT{};
    // The first monitor replaces the empty rectangle instead of being joined to it. Joined, a
    // single work area of (0,40)-(1920,1080) would come out with top 0 rather than 40.
    bool first = true;
    const auto grow = [this, &first](HMONITOR monitor) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (!GetMonitorInfoA(monitor, &info)) return;
        if (first) {
            rectVirtualWork = info.rcWork;
            first = false;
            return;
        }
        // Grows to the bounding box of the work areas: (0,0)-(1920,1040) joined with
        // (-1280,0)-(0,984) gives (-1280,0)-(1920,1040). The box may cover places that belong to
        // no monitor.
        rectVirtualWork.left = std::min(rectVirtualWork.left, info.rcWork.left);
        rectVirtualWork.top = std::min(rectVirtualWork.top, info.rcWork.top);
        rectVirtualWork.right = std::max(rectVirtualWork.right, info.rcWork.right);
        rectVirtualWork.bottom = std::max(rectVirtualWork.bottom, info.rcWork.bottom);
    };
    using Grow = decltype(grow);
    // The lambda with captures cannot be a system callback, so its address travels through the
    // LPARAM. The enumeration is synchronous, so the local outlives every use.
    const BOOL enumerated = EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            (*reinterpret_cast<const Grow*>(data))(monitor);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&grow));
    // The fallback covers the primary monitor's work area only.
    if (!enumerated) SystemParametersInfoA(SPI_GETWORKAREA, 0, &rectVirtualWork, 0);
    hiconApp = LoadIcon(nullptr, IDI_APPLICATION);
    bMenuAnimation = bMenuFade = FALSE;
    // In a remote session both effects stay off. Fade is asked for only when animation is on, so
    // bMenuFade is never left TRUE without bMenuAnimation.
    if (!bRemoteSession) {
        SystemParametersInfoA(SPI_GETMENUANIMATION, 0, &bMenuAnimation, 0);
        if (bMenuAnimation) SystemParametersInfoA(SPI_GETMENUFADE, 0, &bMenuFade, 0);
    }
    SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &bSysKeyboardCues, 0);
    bInUpdateSysMetrics = FALSE;
    // Every metrics update puts the cue state back to the system setting, dropping whatever was
    // shown in the meantime.
    bShowKeyboardCues = bSysKeyboardCues;
}

// ---- colours ----

void KTGLOBAL_DATA::ReadHighContrast()
{
    // Windows 10 and later are asked for the high contrast flag itself, and the window colour then
    // decides between the white and the black scheme. Only when that query fails does control fall
    // through to the colour test below.
    if (bIsWindows10) {
        bIsBlackHighContrast = bIsWhiteHighContrast = FALSE;
        HIGHCONTRAST contrast{};
        contrast.cbSize = sizeof contrast;
        if (SystemParametersInfoA(SPI_GETHIGHCONTRAST, 0, &contrast, 0)) {
            if ((contrast.dwFlags & HCF_HIGHCONTRASTON) != 0) {
                if (CKTDrawManager::IsLightColor(GetSysColor(COLOR_WINDOW)))
                    bIsWhiteHighContrast = TRUE;
                else
                    bIsBlackHighContrast = TRUE;
            }
            return;
        }
    }
    // Here a scheme is recognised by pairs of colours. The two tests want a black and a white
    // button face, so at most one of them can hold.
    bIsBlackHighContrast = GetSysColor(COLOR_3DLIGHT) == kWhite && GetSysColor(COLOR_BTNFACE) == 0;
    bIsWhiteHighContrast = GetSysColor(COLOR_3DDKSHADOW) == 0 && GetSysColor(COLOR_BTNFACE) == kWhite;
}

void KTGLOBAL_DATA::ReadSystemColors()
{
    // Bar colours start as copies of the button colours but are separate fields, so they can be
    // changed without touching the button ones until the next call resets them.
    clrBtnFace = clrBarFace = GetSysColor(COLOR_BTNFACE);
    clrBtnShadow = clrBarShadow = GetSysColor(COLOR_BTNSHADOW);
    clrBtnDkShadow = clrBarDkShadow = GetSysColor(COLOR_3DDKSHADOW);
    clrBtnLight = clrBarLight = GetSysColor(COLOR_3DLIGHT);
    clrBtnHilite = clrBarHilite = GetSysColor(COLOR_BTNHIGHLIGHT);
    clrBtnText = clrBarText = GetSysColor(COLOR_BTNTEXT);
    clrGrayText = GetSysColor(COLOR_GRAYTEXT);
    clrWindowFrame = GetSysColor(COLOR_WINDOWFRAME);
    clrHilite = GetSysColor(COLOR_HIGHLIGHT);
    clrTextHilite = GetSysColor(COLOR_HIGHLIGHTTEXT);
    clrWindow = clrBarWindow = GetSysColor(COLOR_WINDOW);
    clrWindowText = GetSysColor(COLOR_WINDOWTEXT);
    // Needs nBitsPerPixel from the current update. At 8 bits per pixel or less no blended shade is
    // computed and the system's gray text is used.
    clrLightText = nBitsPerPixel > kTrueColorDepth ? CKTDrawManager::LightenColor(clrWindowText, kLightTextRatio, FALSE)
                                                   : clrGrayText;
    clrCaptionText = GetSysColor(COLOR_CAPTIONTEXT);
    clrMenuText = GetSysColor(COLOR_MENUTEXT);
    clrActiveCaption = GetSysColor(COLOR_ACTIVECAPTION);
    clrInactiveCaption = GetSysColor(COLOR_INACTIVECAPTION);
    clrActiveCaptionGradient = GetSysColor(COLOR_GRADIENTACTIVECAPTION);
    clrInactiveCaptionGradient = GetSysColor(COLOR_GRADIENTINACTIVECAPTION);
    clrActiveBorder = GetSysColor(COLOR_ACTIVEBORDER);
    clrInactiveBorder = GetSysColor(COLOR_INACTIVEBORDER);
    clrInactiveCaptionText = GetSysColor(COLOR_INACTIVECAPTIONTEXT);
    // Links take the plain text colour on a black high contrast scheme, which keeps them readable;
    // the darkened variant is dropped there too.
    if (bIsBlackHighContrast) {
        clrHotLight = clrHotLightDark = clrWindowText;
    } else {
        clrHotLight = GetSysColor(COLOR_HOTLIGHT);
        double hue = 0, saturation = 0, lightness = 0;
        CKTDrawManager::RgbToHls(clrHotLight, hue, saturation, lightness);
        // Keeps the hue and scales lightness and saturation alike: a lightness of 0.5 becomes
        // 0.42.
        clrHotLightDark =
            CKTDrawManager::HlsToRgb(hue, lightness * kHotLightDarkening, saturation * kHotLightDarkening);
    }
}

void KTGLOBAL_DATA::OnSysColorChange()
{
    // The stored colours are renewed before the handler hears of the change, so a handler that
    // reads them gets the new values.
    UpdateSysColors();
    if (g_lookColorChangeHandler != nullptr) g_lookColorChangeHandler(KTLookColorChange::kSystemColors);
}

void KTGLOBAL_DATA::UpdateSysColors()
{
    // The order is fixed: ReadSystemColors depends on the high contrast flags and on the colour
    // depth, and the brushes and pens are made from the colours it stores.
    ReadHighContrast();
    // A null window gives a device context for the whole screen; it has to be given back with
    // ReleaseDC.
    const HDC screen = GetWindowDC(nullptr);
    nBitsPerPixel = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    ReadSystemColors();
    UpdateBrushesAndPens();
}

void KTGLOBAL_DATA::UpdateBrushesAndPens()
{
    // These three brushes belong to the system and must not be deleted. The ones remade below are
    // owned by this object.
    hbrSysBtnShadow = GetSysColorBrush(COLOR_BTNSHADOW);
    hbrSysBtnHilite = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    hbrSysWindow = GetSysColorBrush(COLOR_WINDOW);
    RemakeSolid(brBtnFace, clrBtnFace);
    RemakeSolid(brBarFace, clrBarFace);
    RemakeSolid(brActiveCaption, clrActiveCaption);
    RemakeSolid(brInactiveCaption, clrInactiveCaption);
    RemakeSolid(brHilite, clrHilite);
    RemakeSolid(brBtnDkShadow, clrBtnDkShadow);
    RemakeSolid(brWindow, clrWindow);
    RemakePen(penHilite, clrHilite);
    RemakePen(penBarFace, clrBarFace);
    RemakePen(penBarShadow, clrBarShadow);
    CreateLightBrush();
}

void KTGLOBAL_DATA::CreateLightBrush()
{
    brLight.DeleteObject();
    // Above 8 bits per pixel the halftone is a plain colour midway between face and highlight;
    // otherwise it is dithered from the two.
    if (nBitsPerPixel > kTrueColorDepth) {
        brLight.CreateSolidBrush(RGB(MidChannel(GetRValue(clrBtnFace), GetRValue(clrBtnHilite)),
                                     MidChannel(GetGValue(clrBtnFace), GetGValue(clrBtnHilite)),
                                     MidChannel(GetBValue(clrBtnFace), GetBValue(clrBtnHilite))));
        return;
    }
    // A checkerboard of face and highlight whose bottom-left pixel is the
    // highlight: rows alternate 0xAA / 0x55 from the bottom up.
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    DWORD pixels[kDitherSize * kDitherSize];
    for (int y = 0; y < kDitherSize; ++y) {
        const int fromBottom = kDitherSize - 1 - y;
        const BYTE pattern = fromBottom % 2 == 0 ? 0xAA : 0x55;
        for (int x = 0; x < kDitherSize; ++x) {
            // The leftmost pixel is the pattern's highest bit. Row y = 7 is the bottom one, takes
            // 0xAA and so starts lit; row y = 6 takes 0x55 and starts with the face colour.
            const bool lit = (pattern >> (kDitherSize - 1 - x)) & 1;
            const COLORREF c = lit ? highlight : clrBtnFace;
            // A 32-bit bitmap pixel holds red in bits 16 to 23 while a COLORREF holds blue there,
            // so the two are swapped: RGB(1, 2, 3) becomes 0x010203.
            pixels[y * kDitherSize + x] = (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
        }
    }
    CBitmap dither;
    dither.Attach(CreateBitmap(kDitherSize, kDitherSize, 1, 32, pixels));
    // The brush keeps its own copy of the pattern, so the local bitmap may be destroyed on return.
    brLight.CreatePatternBrush(&dither);
}

// Answers from the colours stored at the last update, so one paint sees a consistent set. An index
// without a case, COLOR_HOTLIGHT for one, is read live from the system.
COLORREF KTGLOBAL_DATA::GetCachedSysColor(int index) const
{
    switch (index) {
    case COLOR_ACTIVECAPTION: return clrActiveCaption;
    case COLOR_INACTIVECAPTION: return clrInactiveCaption;
    case COLOR_WINDOW: return clrWindow;
    case COLOR_WINDOWFRAME: return clrWindowFrame;
    case COLOR_MENUTEXT: return clrMenuText;
    case COLOR_WINDOWTEXT: return clrWindowText;
    case COLOR_CAPTIONTEXT: return clrCaptionText;
    case COLOR_ACTIVEBORDER: return clrActiveBorder;
    case COLOR_INACTIVEBORDER: return clrInactiveBorder;
    case COLOR_HIGHLIGHT: return clrHilite;
    case COLOR_HIGHLIGHTTEXT: return clrTextHilite;
    case COLOR_BTNFACE: return clrBtnFace;
    case COLOR_BTNSHADOW: return clrBtnShadow;
    case COLOR_GRAYTEXT: return clrGrayText;
    case COLOR_BTNTEXT: return clrBtnText;
    case COLOR_INACTIVECAPTIONTEXT: return clrInactiveCaptionText;
    case COLOR_BTNHIGHLIGHT: return clrBtnHilite;
    case COLOR_3DDKSHADOW: return clrBtnDkShadow;
    case COLOR_3DLIGHT: return clrBtnLight;
    default: return GetSysColor(index);
    }
}

// ---- libraries ----

int KTGLOBAL_DATA::GetComCtlVersion()
{
    if (nComCtlVersion != -1) return nComCtlVersion;
    // Stored before probing, so a failed probe is remembered as 4.0 and not repeated.
    nComCtlVersion = kComCtlFallbackVersion;
    // Neither loads the library nor adds a reference, so there is nothing to free. If the common
    // controls are not loaded at this moment, the fallback sticks for the life of the object.
    const HMODULE comctl = GetModuleHandleA("COMCTL32");
    using DllGetVersionProc = HRESULT (*)(DLLVERSIONINFO*);
    if (auto getVersion = KTBoundFunction<DllGetVersionProc>(Bind(comctl, "DllGetVersion"))) {
        DLLVERSIONINFO info{};
        info.cbSize = sizeof info;
        if (SUCCEEDED(getVersion(&info)))
            nComCtlVersion = static_cast<int>((info.dwMajorVersion << 16) | (info.dwMinorVersion & 0xFFFF));
    }
    return nComCtlVersion;
}

int KTGLOBAL_DATA::GetRebarBandInfoSize()
{
    // The size has to suit the loaded control: version 5.82 (0x50052) gets 112, version 6.16
    // (0x60010) gets 128.
    return GetComCtlVersion() < kComCtlPaddedBorderVersion ? kSmallRebarBandInfo : kRebarBandInfo;
}

// Runs in the constructor and again in Resume. Each method loads a library only when its handle is
// null, so repeated calls do not pile up load counts that CleanUp would release just once.
void KTGLOBAL_DATA::BindAllFunctions()
{
    BindUxThemeFunctions();
    BindUser32Functions();
    BindDwmFunctions();
    BindShellFunctions();
}

void KTGLOBAL_DATA::BindUxThemeFunctions()
{
    if (hUxTheme == nullptr) hUxTheme = LoadLibraryA("UxTheme.dll");
    pfnDrawThemeParentBackground = Bind(hUxTheme, "DrawThemeParentBackground");
    pfnDrawThemeTextEx = Bind(hUxTheme, "DrawThemeTextEx");
    pfnDrawThemeIcon = Bind(hUxTheme, "DrawThemeIcon");
    pfnBeginBufferedPaint = Bind(hUxTheme, "BeginBufferedPaint");
    pfnBufferedPaintSetAlpha = Bind(hUxTheme, "BufferedPaintSetAlpha");
    pfnEndBufferedPaint = Bind(hUxTheme, "EndBufferedPaint");
    pfnSetWindowTheme = Bind(hUxTheme, "SetWindowTheme");
    pfnGetThemeBitmap = Bind(hUxTheme, "GetThemeBitmap");
}

void KTGLOBAL_DATA::BindUser32Functions()
{
    if (hUser32 == nullptr) hUser32 = LoadLibraryA("USER32.DLL");
    pfnChangeWindowMessageFilter = Bind(hUser32, "ChangeWindowMessageFilter");
    // Without layered windows the two pointers are left as they are, so callers see no such
    // function.
    if (bLayeredWindows) {
        pfnSetLayeredWindowAttributes = Bind(hUser32, "SetLayeredWindowAttributes");
        pfnUpdateLayeredWindow = Bind(hUser32, "UpdateLayeredWindow");
    }
    pfnGetComboBoxInfo = Bind(hUser32, "GetComboBoxInfo");
    pfnPrintWindow = Bind(hUser32, "PrintWindow");
    pfnGetDpiForWindow = Bind(hUser32, "GetDpiForWindow");
    pfnGetSystemMetricsForDpi = Bind(hUser32, "GetSystemMetricsForDpi");
    pfnAdjustWindowRectExForDpi = Bind(hUser32, "AdjustWindowRectExForDpi");
    pfnGetThreadDpiAwarenessContext = Bind(hUser32, "GetThreadDpiAwarenessContext");
    pfnAreDpiAwarenessContextsEqual = Bind(hUser32, "AreDpiAwarenessContextsEqual");
    pfnSetDialogDpiChangeBehavior = Bind(hUser32, "SetDialogDpiChangeBehavior");
    pfnTrackMouseEvent = Bind(hUser32, "TrackMouseEvent");
}

void KTGLOBAL_DATA::BindDwmFunctions()
{
    if (hDwmApi == nullptr) hDwmApi = LoadLibraryA("dwmapi.dll");
    pfnDwmExtendFrameIntoClientArea = Bind(hDwmApi, "DwmExtendFrameIntoClientArea");
    pfnDwmDefWindowProc = Bind(hDwmApi, "DwmDefWindowProc");
    pfnDwmIsCompositionEnabled = Bind(hDwmApi, "DwmIsCompositionEnabled");
    pfnDwmSetIconicThumbnail = Bind(hDwmApi, "DwmSetIconicThumbnail");
    pfnDwmGetWindowAttribute = Bind(hDwmApi, "DwmGetWindowAttribute");
    pfnDwmSetWindowAttribute = Bind(hDwmApi, "DwmSetWindowAttribute");
    pfnDwmSetIconicLivePreviewBitmap = Bind(hDwmApi, "DwmSetIconicLivePreviewBitmap");
    pfnDwmInvalidateIconicBitmaps = Bind(hDwmApi, "DwmInvalidateIconicBitmaps");
    pfnDwmGetColorizationColor = Bind(hDwmApi, "DwmGetColorizationColor");
}

void KTGLOBAL_DATA::BindShellFunctions()
{
    if (hShlwapi == nullptr) hShlwapi = LoadLibraryA("shlwapi.dll");
    pfnSHCreateMemStream = Bind(hShlwapi, "SHCreateMemStream");
    pfnPathMatchSpecA = Bind(hShlwapi, "PathMatchSpecA");
    pfnPathMatchSpecW = Bind(hShlwapi, "PathMatchSpecW");
    // Systems without shcore.dll leave the handle null, and Bind then yields a null pointer.
    if (hShcore == nullptr) hShcore = LoadLibraryA("shcore.dll");
    pfnGetDpiForMonitor = Bind(hShcore, "GetDpiForMonitor");
}

void KTGLOBAL_DATA::BindNotifyWinEvent(BOOL enable)
{
    // Disabling lowers only the flag and keeps the pointer, so users have to look at
    // bAccessibility as well as the pointer.
    if (enable) pfnNotifyWinEvent = Bind(hUser32, "NotifyWinEvent");
    bAccessibility = enable;
}

void KTGLOBAL_DATA::DetectAutoHideTaskbars()
{
    maskAutoHideTaskbars = 0;
    HMODULE shell = LoadLibraryA("shell32.dll");
    using AppBarProc = UINT_PTR (*)(DWORD, PAPPBARDATA);
    if (auto appBarMessage = KTBoundFunction<AppBarProc>(Bind(shell, "SHAppBarMessage"))) {
        const struct {
            UINT edge;
            int bit;
        } edges[] = {{ABE_BOTTOM, kAutoHideBottom}, {ABE_TOP, kAutoHideTop}, {ABE_LEFT, kAutoHideLeft},
                     {ABE_RIGHT, kAutoHideRight}};
        for (const auto& e : edges) {
            APPBARDATA data{};
            data.cbSize = sizeof data;
            data.uEdge = e.edge;
            // The call returns the bar's window handle for that edge, or 0 for none. Auto-hide
            // bars at the left and the bottom give 1 | 8 = 9.
            if (appBarMessage(ABM_GETAUTOHIDEBAR, &data) != 0) maskAutoHideTaskbars |= e.bit;
        }
    }
    if (shell != nullptr) FreeModule(shell);
}

// ---- DPI ----

BOOL KTGLOBAL_DATA::SetProcessDpiAwareness()
{
    // The handle is null after CleanUp until Resume, and the call then fails without trying
    // anything.
    if (hUser32 == nullptr) return FALSE;
    using SetContextProc = BOOL (*)(DPI_AWARENESS_CONTEXT);
    using IsValidContextProc = BOOL (*)(DPI_AWARENESS_CONTEXT);
    using SetAwarenessProc = HRESULT (*)(int);
    using SetAwareProc = BOOL (*)();
    // Three ways to become system aware are tried from the newest to the oldest, each only if the
    // one before was missing or refused.
    bool success = false;
    auto setContext = KTBoundFunction<SetContextProc>(Bind(hUser32, "SetProcessDpiAwarenessContext"));
    auto isValid = KTBoundFunction<IsValidContextProc>(Bind(hUser32, "IsValidDpiAwarenessContext"));
    if (setContext != nullptr && isValid != nullptr && isValid(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE))
        success = setContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE) != FALSE;
    if (!success) {
        HMODULE shcore = LoadLibraryA("Shcore.dll");
        // The argument 1 asks for system awareness, the same level the other two calls set.
        if (auto setAwareness = KTBoundFunction<SetAwarenessProc>(Bind(shcore, "SetProcessDpiAwareness")))
            success = setAwareness(1) >= 0;
        FreeModule(shcore);
    }
    if (!success) {
        auto setAware = KTBoundFunction<SetAwareProc>(Bind(hUser32, "SetProcessDPIAware"));
        success = setAware != nullptr && setAware() != FALSE;
    }
    if (!success) return FALSE;
    // Once the process is aware, the system stops scaling the values it reports, so colours, fonts
    // and metrics read before are taken again.
    UpdateSysColors();
    CreateFonts();
    UpdateSysMetrics();
    return TRUE;
}

INT_PTR KTGLOBAL_DATA::GetDpiAwarenessContext()
{
    if (dpiAwarenessContext != kContextUnread) return dpiAwarenessContext;
    // Stored before the probe, so a system lacking either function settles on "other". The answer
    // is taken once, from the thread that asks first; a later change of awareness is not noticed.
    dpiAwarenessContext = kContextOther;
    using GetContextProc = DPI_AWARENESS_CONTEXT (*)();
    using EqualProc = BOOL (*)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);
    auto getContext = KTBoundFunction<GetContextProc>(pfnGetThreadDpiAwarenessContext);
    auto equal = KTBoundFunction<EqualProc>(pfnAreDpiAwarenessContextsEqual);
    if (getContext != nullptr && equal != nullptr && equal(getContext(), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        dpiAwarenessContext = kContextPerMonitorV2;
    return dpiAwarenessContext;
}

BOOL KTGLOBAL_DATA::IsPerMonitorDpiAware()
{
    return GetDpiAwarenessContext() == kContextPerMonitorV2;
}

int KTGLOBAL_DATA::GetWindowDpi(HWND window)
{
    using Proc = UINT (*)(HWND);
    // A missing function, a null window and a 0 answer, which the system gives for an invalid
    // handle, all end at the system DPI.
    if (auto getDpi = KTBoundFunction<Proc>(pfnGetDpiForWindow); getDpi != nullptr && window != nullptr)
        if (const UINT dpi = getDpi(window); dpi != 0) return static_cast<int>(dpi);
    return nSystemDpi;
}

int KTGLOBAL_DATA::GetSystemMetricsForDpi(int index, int dpi)
{
    using Proc = int (*)(int, UINT);
    // A 0 counts as no answer and leads to the unscaled call, so a metric that really is 0 for
    // that DPI is decided by GetSystemMetrics.
    if (auto forDpi = KTBoundFunction<Proc>(pfnGetSystemMetricsForDpi); forDpi != nullptr && dpi != 0)
        if (const int value = forDpi(index, static_cast<UINT>(dpi)); value != 0) return value;
    return GetSystemMetrics(index);
}

BOOL KTGLOBAL_DATA::AdjustWindowRectExForDpi(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle, int dpi)
{
    using Proc = BOOL (*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    if (auto adjust = KTBoundFunction<Proc>(pfnAdjustWindowRectExForDpi); adjust != nullptr && dpi != 0) {
        // Works on a copy, so a failed call cannot leave a half-changed rectangle for the fallback
        // to adjust a second time.
        RECT adjusted = *rect;
        if (adjust(&adjusted, style, menu, exStyle, static_cast<UINT>(dpi))) {
            *rect = adjusted;
            return TRUE;
        }
    }
    return AdjustWindowRectEx(rect, style, menu, exStyle);
}

DAVI_GLOBAL_DATA_DPI* KTGLOBAL_DATA::GetDpiDataForHwnd(HWND window)
{
    if (window == nullptr || !IsPerMonitorDpiAware()) return this;
    const int dpi = GetWindowDpi(window);
    // With a system DPI of 96, a window at 96 is served by this object and one at 144 by a record
    // of its own.
    if (dpi == 0 || dpi == nSystemDpi) return this;
    // Must come before the lookup, as operator[] on a missing key would insert a null record. The
    // record stays owned by the map, and the pointer is good until CleanUp clears it.
    EnsureDpiData(dpi);
    return mapDpiData[dpi].get();
}

DAVI_GLOBAL_DATA_DPI* KTGLOBAL_DATA::GetDpiDataForWindow(HWND window)
{
    if (window == KTPaintingWindow()) {
        // The marker outside any painting means the system DPI data.
        if (listPaintingWindows.empty()) return this;
        window = listPaintingWindows.back();
    }
    DAVI_GLOBAL_DATA_DPI* data = GetDpiDataForHwnd(window);
    return data != nullptr ? data : this;
}

HICON KTGLOBAL_DATA::GetToolkitIconForWindow(HWND window, BOOL large)
{
    return GetDpiDataForWindow(window)->GetStockIcon(large);
}

HICON KTGLOBAL_DATA::GetSecondStockIconForWindow(HWND window, BOOL large)
{
    return GetDpiDataForWindow(window)->GetSecondStockIcon(large);
}

HICON KTGLOBAL_DATA::GetSearchIconForWindow(HWND window, BOOL enabled)
{
    return GetDpiDataForWindow(window)->GetSearchIcon(enabled, window);
}

BOOL KTGLOBAL_DATA::PushPaintingWindow(HWND window)
{
    // Pushes and pops must nest. A caller should pop only if this returned TRUE, since null is
    // never stored.
    if (window == nullptr) return FALSE;
    listPaintingWindows.push_back(window);
    return TRUE;
}

BOOL KTGLOBAL_DATA::PopPaintingWindow(HWND window)
{
    // Only the window on top can be popped: after pushing A and then B, popping A fails and
    // changes nothing until B is gone.
    if (window == nullptr || listPaintingWindows.empty() || listPaintingWindows.back() != window) return FALSE;
    listPaintingWindows.pop_back();
    return TRUE;
}

double KTGLOBAL_DATA::GetDpiScale(HWND window)
{
    return GetDpiDataForWindow(window)->dblScale;
}

void KTGLOBAL_DATA::EnsureDpiData(int dpi)
{
    // The system DPI never gets an entry because this object serves it. An existing record is
    // kept, so pointers already given out stay valid.
    if (dpi == nSystemDpi || !IsPerMonitorDpiAware() || mapDpiData.count(dpi) != 0) return;
    mapDpiData[dpi] = std::make_unique<DAVI_GLOBAL_DATA_DPI>(dpi, *this);
}

// ---- accent colour and dark mode ----

void KTGLOBAL_DATA::OnSettingChange(LPCSTR section)
{
    // The system names this section when the accent colour or the light or dark mode changes. The
    // name may be null, so that is tested before the comparison.
    if (section == nullptr || strcasecmp(section, "ImmersiveColorSet") != 0) return;
    const HWND frame = KTGetTopLevelFrame();
    // The cached accents go first, so the frame and the handler compute from the new settings when
    // they are told below.
    ResetAccentColors();
    const BOOL wasDark = bAppsDarkMode;
    ReadAppsDarkMode();
    bool refresh = false;
    if (wasDark != bAppsDarkMode && frame != nullptr)
        refresh = SendMessage(frame, VIVI_ONWINDOWSAPPMODECHANGED, static_cast<WPARAM>(bAppsDarkMode), 0) != 0;
    // The handler is consulted only if the frame did not already ask for a refresh by a nonzero
    // answer. A TRUE from either is enough to repaint.
    if (!refresh && g_lookColorChangeHandler != nullptr)
        refresh = g_lookColorChangeHandler(KTLookColorChange::kSystemAccent) != FALSE;
    if (!refresh || frame == nullptr) return;
    const bool visible = IsWindowVisible(frame) != FALSE;
    // Drawing is held back so that the whole tree repaints once. A hidden frame is left out,
    // because WM_SETREDRAW with TRUE sets the visible style and would bring it up.
    if (visible) SendMessage(frame, WM_SETREDRAW, FALSE, 0);
    SendToDescendants(frame, WM_SYSCOLORCHANGE, 0, 0);
    SendMessage(frame, VIVI_CHANGEVISUALMANAGER, 0, 0);
    if (!visible) return;
    SendMessage(frame, WM_SETREDRAW, TRUE, 0);
    // Paints suppressed while drawing was off are lost, so the frame and all its children are
    // invalidated and painted at once.
    RedrawWindow(frame, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
}

void KTGLOBAL_DATA::ReadAppsDarkMode()
{
    bAppsDarkMode = FALSE;
    // The setting says whether light is used, so 0 means dark; where it is absent the seeded 1
    // leaves the mode light.
    DWORD light = 1;
    if (ReadUserDword(kPersonalizeKey, "AppsUseLightTheme", light)) bAppsDarkMode = light == 0;
}

BOOL KTGLOBAL_DATA::IsAccentColorOnTitleBars() const
{
    if (!bIsWindows10) return FALSE;
    DWORD prevalence = 0;
    // The second key is read only if the first has no such value; a 0 found in the first is final.
    if (!ReadUserDword(kDwmKey, "ColorPrevalence", prevalence) &&
        !ReadUserDword(kPersonalizeKey, "ColorPrevalence", prevalence))
        return FALSE;
    return prevalence != 0;
}

COLORREF KTGLOBAL_DATA::GetDwmColorizationColor()
{
    if (clrDwmColorization != kNoColor) return clrDwmColorization;
    DWORD argb = 0;
    // The registry is preferred, and the library function is asked only when the value is missing.
    bool found = ReadUserDword(kDwmKey, "ColorizationColor", argb);
    using Proc = HRESULT (*)(DWORD*, BOOL*);
    if (!found) {
        if (auto getColor = KTBoundFunction<Proc>(pfnDwmGetColorizationColor)) {
            BOOL opaque = FALSE;
            found = SUCCEEDED(getColor(&argb, &opaque));
        }
    }
    COLORREF color;
    if (found) {
        // The source is laid out as alpha, red, green, blue from the top byte down. The alpha is
        // dropped: 0xC40078D7 gives RGB(0, 120, 215).
        color = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
        if (CKTDrawManager::IsVeryLightColor(color))
            color = CKTDrawManager::DarkenColor(color, kVeryLightAccentDarkening, TRUE);
    } else {
        color = GetSysColor(COLOR_HIGHLIGHT);
        // A highlight colour too close to black makes a poor accent and gives way to the fixed
        // blue.
        if (!CKTDrawManager::ColorsDifferEnough(color, RGB(0, 0, 0), kAccentContrastThreshold)) color = kFallbackAccent;
    }
    clrDwmColorization = color;
    return color;
}

void KTGLOBAL_DATA::ComputeAccentTextColor()
{
    clrAccentText = clrAccent = kNoColor;
    // Set before the early return, so "no accent" is remembered as well and the registry is not
    // read again for each caption.
    bAccentComputed = TRUE;
    if (!IsAccentColorOnTitleBars()) return;
    clrAccent = GetDwmColorizationColor();
    if (clrAccent != kNoColor) clrAccentText = CKTDrawManager::IsDarkColor(clrAccent) ? kWhite : kAccentDarkText;
}

void KTGLOBAL_DATA::ResetAccentColors()
{
    bAccentComputed = FALSE;
    // The colorization cache has to be cleared too, or the next computation would pick up the old
    // colour from it.
    clrAccentText = clrAccent = clrDwmColorization = kNoColor;
}

COLORREF KTGLOBAL_DATA::GetAccentColor(BOOL active, BOOL needWindows7)
{
    // Absence comes in two forms: 0 when Windows 7 is required but missing, and kNoColor for an
    // inactive window or when title bars show no accent. The 0 is also black, so callers cannot
    // tell them apart by value alone.
    if (needWindows7 && !bIsWindows7) return 0;
    if (!active) return kNoColor;
    if (!bAccentComputed) ComputeAccentTextColor();
    return clrAccent;
}

COLORREF KTGLOBAL_DATA::GetCaptionTextColor(BOOL active, BOOL needWindows7, int* margin)
{
    if (needWindows7 && !bIsWindows7) {
        if (margin != nullptr) *margin = 0;
        return kWhite;
    }
    // The margin, when asked for, is written on every path: 0 in the branch above, 10 here even if
    // the colour returned is kNoColor.
    if (margin != nullptr) *margin = kCaptionTextMargin;
    if (!active) return bIsWindows10 ? clrGrayText : kNoColor;
    if (!bAccentComputed) ComputeAccentTextColor();
    return clrAccentText;
}

// ---- COM ----

BOOL KTGLOBAL_DATA::InitializeCOM()
{
    if (!bComInitialized) {
        const HRESULT result =
            nComInitFlags == -1 ? CoInitialize(nullptr) : CoInitializeEx(nullptr, static_cast<DWORD>(nComInitFlags));
        // S_FALSE, given when the thread already has COM running, counts as success, because it
        // too must be balanced by CoUninitialize. After a failure the flag stays FALSE and the
        // next call tries again.
        bComInitialized = result >= 0;
    }
    return bComInitialized;
}

void KTGLOBAL_DATA::UninitializeCOM()
{
    // Balances only a start made by InitializeCOM, and belongs on the same thread.
    if (bComInitialized) CoUninitialize();
    bComInitialized = FALSE;
}

// ---- end of life ----

void KTGLOBAL_DATA::ReleaseTaskbarList()
{
    if (pTaskbarList != nullptr) pTaskbarList->Release();
    pTaskbarList = nullptr;
}

void KTGLOBAL_DATA::CleanUp()
{
    ReleaseResources();
    brLight.DeleteObject();
    // Destroys the records that GetDpiDataForWindow handed out; no such pointer may be used from
    // here on.
    mapDpiData.clear();
    // Nothing may call into a library once it is freed: every pointer bound
    // from these five goes with it.
    for (FARPROC* bound :
         {&pfnDrawThemeParentBackground, &pfnDrawThemeTextEx, &pfnDrawThemeIcon, &pfnBeginBufferedPaint,
          &pfnBufferedPaintSetAlpha, &pfnEndBufferedPaint, &pfnSetWindowTheme, &pfnGetThemeBitmap,
          &pfnChangeWindowMessageFilter, &pfnSetLayeredWindowAttributes, &pfnUpdateLayeredWindow,
          &pfnGetComboBoxInfo, &pfnPrintWindow, &pfnGetDpiForWindow, &pfnGetSystemMetricsForDpi,
          &pfnAdjustWindowRectExForDpi, &pfnGetThreadDpiAwarenessContext, &pfnAreDpiAwarenessContextsEqual,
          &pfnSetDialogDpiChangeBehavior, &pfnTrackMouseEvent, &pfnNotifyWinEvent, &pfnDwmExtendFrameIntoClientArea,
          &pfnDwmDefWindowProc, &pfnDwmIsCompositionEnabled, &pfnDwmSetIconicThumbnail, &pfnDwmGetWindowAttribute,
          &pfnDwmSetWindowAttribute, &pfnDwmSetIconicLivePreviewBitmap, &pfnDwmInvalidateIconicBitmaps,
          &pfnDwmGetColorizationColor, &pfnSHCreateMemStream, &pfnPathMatchSpecA, &pfnPathMatchSpecW,
          &pfnGetDpiForMonitor})
        *bound = nullptr;
    // The handles come back null, which is what makes BindAllFunctions load the libraries again in
    // Resume.
    for (HMODULE* module : {&hUxTheme, &hUser32, &hDwmApi, &hShlwapi, &hShcore}) FreeModule(*module);
    listStrings.RemoveAll();
    mapStrings.RemoveAll();
    // The interface has to be released while COM is still running, so this stays ahead of
    // UninitializeCOM.
    ReleaseTaskbarList();
    // The toolkit draws through its GDI back end only: no Direct2D factories,
    // GDI+ or web view loader to release here.
    UninitializeCOM();
}

int KTGLOBAL_DATA::Resume()
{
    hiconApp = LoadIcon(nullptr, IDI_APPLICATION);
    BindAllFunctions();
    // BindAllFunctions leaves NotifyWinEvent alone, so it is bound again here, after hUser32 has
    // been reloaded, and only if accessibility was on.
    if (bAccessibility) {
        pfnNotifyWinEvent = nullptr;
        BindNotifyWinEvent(TRUE);
    }
    CKTToolBarImages::RebindBlendFunctions();
    // Told only after the functions are bound, so a handler may use them. COM is not restarted
    // here; the next InitializeCOM does that.
    if (g_lookColorChangeHandler != nullptr) g_lookColorChangeHandler(KTLookColorChange::kResume);
    CKTGestureManager& gestures = KTGetGestureManager();
    gestures.BindGestureFunctions();
    gestures.BindPanningFeedbackFunctions();
    return 1;
}

void KTGLOBAL_DATA::NotifyRibbonImageScale(double& scale)
{
    // The address of the caller's variable travels in the message. SendMessage returns only after
    // the frame has handled it, so a changed scale is visible at once; without a frame the value
    // stays as it was.
    if (const HWND frame = KTGetTopLevelFrame())
        SendMessage(frame, VIVI_ONSETRIBBONIMAGESCALE, 0, reinterpret_cast<LPARAM>(&scale));
}

void KTGLOBAL_DATA::NotifyFontsChanged()
{
    if (const HWND frame = KTGetTopLevelFrame()) SendMessage(frame, VIVI_ONGLOBALFONTSCHANGED, 0, 0);
}
