// The global data over system profiles: colours, high contrast, colour
// depth, accent and dark mode from the registry, DPI, fonts, bound
// functions and their fallbacks.
#include <gtest/gtest.h>

#include "toolkit/graphics/gdiplus/GdiPlusRuntime.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/base/SystemProfile.h"
#include "platform/base/VirtualModules.h"
#include "platform/display/Screen.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/AppBar.h"
#include "platform/user/SystemProfile.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTCleanUpHooks.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTSVGImageList.h"

using marlevo::testkit::PixelCanvas;

namespace {

// Changes a simulated system (registry, screen, version, exports, system colours) and checks what
// globalData derives from it. Restore rebuilds globalData and puts those sources back, before and
// after each test and also between the rows of many tables. Values taken up when globalData is
// built need the system arranged before it is first used; later changes need a call such as
// ReadAppsDarkMode, ResetAccentColors or OnSettingChange. Hooks, handlers and exports that a test
// replaces are process-wide, so the test puts them back itself.
const char* const kPersonalize = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const char* const kDwm = "Software\\Microsoft\\Windows\\DWM";

// Creates the key if it is missing. A failed assertion leaves only this helper, not the calling
// test, so the value is then simply not written.
void SetUserDword(const char* key, const char* name, DWORD value)
{
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(opened, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(opened);
}

// Every test starts from the reference system and a fresh globalData, and
// leaves them so.
class KTGlobalDataTest : public ::testing::Test {
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    // Static and free of test state, so loops can call it between rows; without that, one row's
    // colours, version or withheld exports would carry over into the next.
    static void Restore()
    {
        KTRebuildGlobalDataForTest();
        ResetSystemProfile();
        marlevo::user::ResetUserProfile();
        CRegistryStore::Instance().Reset();
        marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
    }
    // Changes only the first monitor of the default configuration. Call it before globalData is
    // used, since the DPI, scale and fonts are taken from the screen.
    static void UseScreen(int dpi, int bitsPerPixel = 32)
    {
        marlevo::display::ScreenConfig config;
        config.monitors[0].dpi = dpi;
        config.bitsPerPixel = bitsPerPixel;
        marlevo::display::Screen::instance().configure(config);
    }
    // Returns lfHeight with its sign: a negative value is a character height without internal
    // leading, a positive one a cell height.
    static LONG HeightOf(const CFont& font)
    {
        LOGFONT description{};
        font.GetLogFont(&description);
        return description.lfHeight;
    }
};

// ---- colours ----

TEST_F(KTGlobalDataTest, ColoursComeFromTheSystemAndBarsStartAsButtons)
{
    // Button and bar fields appear in pairs with the same system index, because the bar colours
    // start out equal to the button colours until a look overwrites them.
    const struct {
        COLORREF value;
        int index;
        const char* name;
    } cases[] = {
        {globalData.clrBtnFace, COLOR_BTNFACE, "clrBtnFace"},
        {globalData.clrBarFace, COLOR_BTNFACE, "clrBarFace"},
        {globalData.clrBtnShadow, COLOR_BTNSHADOW, "clrBtnShadow"},
        {globalData.clrBarShadow, COLOR_BTNSHADOW, "clrBarShadow"},
        {globalData.clrBtnDkShadow, COLOR_3DDKSHADOW, "clrBtnDkShadow"},
        {globalData.clrBarLight, COLOR_3DLIGHT, "clrBarLight"},
        {globalData.clrBarHilite, COLOR_BTNHIGHLIGHT, "clrBarHilite"},
        {globalData.clrBarText, COLOR_BTNTEXT, "clrBarText"},
        {globalData.clrBarWindow, COLOR_WINDOW, "clrBarWindow"},
        {globalData.clrHilite, COLOR_HIGHLIGHT, "clrHilite"},
        {globalData.clrTextHilite, COLOR_HIGHLIGHTTEXT, "clrTextHilite"},
        {globalData.clrActiveCaptionGradient, COLOR_GRADIENTACTIVECAPTION, "clrActiveCaptionGradient"},
        {globalData.clrInactiveCaptionText, COLOR_INACTIVECAPTIONTEXT, "clrInactiveCaptionText"},
        {globalData.clrHotLight, COLOR_HOTLIGHT, "clrHotLight"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, GetSysColor(c.index)) << c.name;
    EXPECT_FALSE(globalData.bIsBlackHighContrast);
    EXPECT_FALSE(globalData.bIsWhiteHighContrast);
    EXPECT_EQ(globalData.nBitsPerPixel, 32);
    // Holds at 32 bits per pixel; at 8 bits the light text is the grey text colour instead, as the
    // dithering test checks.
    EXPECT_EQ(globalData.clrLightText, CKTDrawManager::LightenColor(GetSysColor(COLOR_WINDOWTEXT), 0.45, FALSE));
    EXPECT_NE(globalData.clrHotLightDark, globalData.clrHotLight);
    // The light brush is the midpoint of face (240) and highlight (255).
    LOGBRUSH light{};
    globalData.brLight.GetLogBrush(&light);
    // (240 + 255) / 2 is 247.5 and the half is dropped, so each channel is 247.
    EXPECT_EQ(light.lbColor, RGB(247, 247, 247));
}

TEST_F(KTGlobalDataTest, LooksOverwriteCachedColoursAndRebuildTheBrushesFromThem)
{
    // Bar and button face get different values, so the brush check below can tell which of the two
    // fields brBarFace is made from.
    globalData.clrBarFace = RGB(1, 2, 3);
    globalData.clrBtnFace = RGB(10, 20, 30);
    // The answer is the overwritten field, not the system colour, so code that asks here follows
    // the current look.
    EXPECT_EQ(globalData.GetCachedSysColor(COLOR_BTNFACE), RGB(10, 20, 30));
    EXPECT_EQ(globalData.GetCachedSysColor(COLOR_HOTLIGHT), GetSysColor(COLOR_HOTLIGHT)) << "not cached: the system's";
    // Builds the brushes from the fields as they stand. Overwriting a colour alone does not change
    // a brush that already exists.
    globalData.UpdateBrushesAndPens();
    LOGBRUSH bar{};
    globalData.brBarFace.GetLogBrush(&bar);
    EXPECT_EQ(bar.lbColor, RGB(1, 2, 3));
    EXPECT_EQ(globalData.clrBarFace, RGB(1, 2, 3)) << "the colours are not read again";
}

TEST_F(KTGlobalDataTest, HighContrastOnBothPaths)
{
    const struct {
        bool windows10;
        bool whiteWindow;
        bool black, white;
        const char* why;
    } cases[] = {
        {true, false, true, false, "Windows 10: the switch, and a dark window colour"},
        {true, true, false, true, "Windows 10: the switch, and a light window colour"},
        {false, false, true, false, "older: 3-D light white and face black"},
    };
    for (const auto& c : cases) {
        Restore();
        // 6.1 is below Windows 10, which sends the detection down the path that judges by colours.
        if (!c.windows10) SetProfileVersion({6, 1, 7601});
        marlevo::user::UserProfile profile;
        profile.highContrast = true;
        marlevo::user::SetUserProfile(profile);
        // Only the second row changes the window colour; the other two keep the palette that comes
        // with the high contrast profile.
        if (c.whiteWindow) {
            const INT index = COLOR_WINDOW;
            const COLORREF white = RGB(255, 255, 255);
            SetSysColors(1, &index, &white);
        }
        EXPECT_EQ(globalData.bIsBlackHighContrast, c.black) << c.why;
        EXPECT_EQ(globalData.bIsWhiteHighContrast, c.white) << c.why;
        if (c.black) {
            // On a black scheme the hot colours give way to the window text colour, so links are
            // drawn like ordinary text.
            EXPECT_EQ(globalData.clrHotLight, globalData.clrWindowText) << c.why;
            EXPECT_EQ(globalData.clrHotLightDark, globalData.clrWindowText) << c.why;
        }
    }
    // The older path's white test: dark shadow black and face white.
    Restore();
    SetProfileVersion({6, 1, 7601});
    // Restore has switched the high contrast profile off again, so this passes on the two colours
    // alone: the older path needs no switch to report a white scheme.
    const INT indexes[] = {COLOR_3DDKSHADOW, COLOR_BTNFACE};
    const COLORREF values[] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    SetSysColors(2, indexes, values);
    EXPECT_TRUE(globalData.bIsWhiteHighContrast);
    EXPECT_FALSE(globalData.bIsWindows10);
}

TEST_F(KTGlobalDataTest, EightBitsPerPixelDitherTheLightBrush)
{
    // Eight bits per pixel has to be set before the first use of globalData, because both the
    // light text colour and the kind of light brush depend on the depth.
    UseScreen(96, 8);
    EXPECT_EQ(globalData.nBitsPerPixel, 8);
    EXPECT_EQ(globalData.clrLightText, globalData.clrGrayText);
    PixelCanvas canvas(8, -8, 0);
    RECT all{0, 0, 8, 8};
    // Painting with the brush is how the pattern is checked; the pixels show the face and
    // highlight colours mixed, where the 32-bit brush is a single solid colour.
    FillRect(canvas.dc(), &all, static_cast<HBRUSH>(globalData.brLight.GetSafeHandle()));
    const COLORREF face = globalData.clrBtnFace;
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Counts rows from the bottom. At (0, 7) the sum is 0 + 0, even, so highlight; at (1,
            // 7) it is 1, so face; at (0, 0) it is 0 + 7, odd, so face again.
            const bool lit = (x + (7 - y)) % 2 == 0;  // the bottom-left pixel is lit
            EXPECT_EQ(canvas.rgb(x, y), lit ? highlight : face) << x << "," << y;
        }
}

// ---- accent colour and dark mode ----

TEST_F(KTGlobalDataTest, AccentColourComesFromTheRegistryOrFallsBack)
{
    const COLORREF veryLight = RGB(0xF0, 0xF4, 0xF8);
    // A stored value is 0xAARRGGBB while a COLORREF keeps red in the low byte. 0xC40078D7 has red
    // 0x00, green 0x78 and blue 0xD7, which gives RGB(0, 120, 215) with the alpha dropped. The
    // result -1 means that there is no accent to draw with.
    const struct {
        bool prevalence;
        DWORD colorization;  // 0: none stored
        bool dwmExport;
        COLORREF highlight;  // 0xFFFFFFFF: the standard one
        COLORREF accent;
        const char* why;
    } cases[] = {
        {true, 0xC40078D7, true, 0xFFFFFFFF, RGB(0, 120, 215), "ARGB with red and blue swapped"},
        {true, 0xFFF0F4F8, true, 0xFFFFFFFF, CKTDrawManager::DarkenColor(veryLight, 0.3, TRUE), "very light: darkened"},
        {true, 0, false, RGB(0, 0, 1), RGB(0, 122, 204), "nothing stored, highlight near black"},
        {true, 0, false, 0xFFFFFFFF, RGB(0, 120, 215), "nothing stored: the highlight"},
        {false, 0xC40078D7, true, 0xFFFFFFFF, static_cast<COLORREF>(-1), "accent off on title bars"},
    };
    for (const auto& c : cases) {
        Restore();
        SetUserDword(kDwm, "ColorPrevalence", c.prevalence ? 1 : 0);
        if (c.colorization != 0) SetUserDword(kDwm, "ColorizationColor", c.colorization);
        // Takes the DWM call away as well, so neither source can supply a colour and the highlight
        // fallback is reached.
        if (!c.dwmExport) WithholdExport("dwmapi", "DwmGetColorizationColor");
        // 0xFFFFFFFF is a marker in the table, not a colour; such rows leave the system highlight
        // alone.
        if (c.highlight != 0xFFFFFFFF) {
            const INT index = COLOR_HIGHLIGHT;
            SetSysColors(1, &index, &c.highlight);
        }
        EXPECT_EQ(globalData.GetAccentColor(TRUE, FALSE), c.accent) << c.why;
        // An inactive window gets no accent in any row, even where one is stored and allowed on
        // title bars.
        EXPECT_EQ(globalData.GetAccentColor(FALSE, FALSE), static_cast<COLORREF>(-1)) << c.why;
    }
}

TEST_F(KTGlobalDataTest, CaptionTextContrastsWithTheAccent)
{
    SetUserDword(kDwm, "ColorPrevalence", 1);
    // Red 0x00, green 0x20 and blue 0x40 make a dark accent, so the caption text has to be white.
    SetUserDword(kDwm, "ColorizationColor", 0xFF002040);
    // Starts at 0 so that the 10 checked below must have been written by the call. The pointer is
    // optional: the other calls pass null.
    int margin = 0;
    EXPECT_EQ(globalData.GetCaptionTextColor(TRUE, FALSE, &margin), RGB(255, 255, 255));
    EXPECT_EQ(margin, 10);
    EXPECT_EQ(globalData.GetCaptionTextColor(FALSE, FALSE, nullptr), globalData.clrGrayText);
    SetUserDword(kDwm, "ColorizationColor", 0xFFA0D0A0);
    // An accent has been read already, so it has to be reset before the newly stored light colour
    // can count. With 0xFFA0D0A0 the text turns from white to near black.
    globalData.ResetAccentColors();
    EXPECT_EQ(globalData.GetCaptionTextColor(TRUE, FALSE, nullptr), RGB(10, 10, 10));
}

TEST_F(KTGlobalDataTest, DarkModeFollowsAppsUseLightTheme)
{
    EXPECT_FALSE(globalData.bAppsDarkMode) << "value missing: not dark";
    SetUserDword(kPersonalize, "AppsUseLightTheme", 0);
    // The flag was read while the value was missing; writing the registry does not change it, this
    // call does.
    globalData.ReadAppsDarkMode();
    EXPECT_TRUE(globalData.bAppsDarkMode);
}

TEST_F(KTGlobalDataTest, ModeChangeIsToldToTheFrameOnlyOnARealChangeAndRedrawsOnRequest)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    // Static so that the lambda given to the provider needs no capture; a capture would keep it
    // from converting to a plain function pointer.
    static HWND frame = nullptr;
    frame = spy.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    const HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame);
    ASSERT_NE(child, nullptr);
    KTSetTopLevelFrameProvider([] { return frame; });
    (void)globalData;
    // Answers only the mode change message. The result of 1 is what leads to the redraw messages
    // counted at the end.
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != VIVI_ONWINDOWSAPPMODECHANGED) return false;
        result = 1;  // asks for a full refresh
        return true;
    });
    // Drains and forgets the messages from creating the windows, so the counts below belong to the
    // setting changes alone.
    marlevo::testkit::PumpUntilIdle();
    spy.Clear();

    // The right setting name but an unchanged registry: the mode is compared with the old one
    // before the frame is told.
    globalData.OnSettingChange("ImmersiveColorSet");
    EXPECT_EQ(spy.Count("frame", VIVI_ONWINDOWSAPPMODECHANGED), 0) << "nothing changed";
    globalData.OnSettingChange("Other");
    SetUserDword(kPersonalize, "AppsUseLightTheme", 0);
    // The lower-case spelling shows that the setting name is matched without regard to case. The
    // count of 1 below covers all three calls, so neither of the first two sent anything.
    globalData.OnSettingChange("immersivecolorset");
    EXPECT_EQ(spy.Count("frame", VIVI_ONWINDOWSAPPMODECHANGED), 1);
    EXPECT_EQ(spy.Count("child", WM_SYSCOLORCHANGE), 1) << "descendants hear of the colours";
    EXPECT_EQ(spy.Count("frame", WM_SETREDRAW), 2) << "off, then on again";
    // Withdrawn before the window is destroyed, so the provider never hands out a dead handle.
    KTSetTopLevelFrameProvider(nullptr);
    DestroyWindow(frame);
}

// ---- version, libraries and DPI awareness ----

TEST_F(KTGlobalDataTest, VersionFlagsFollowTheSystem)
{
    // The flags add up: a newer system also sets those of the older ones. The last two rows share
    // version 10.0 and differ only in the build, so Windows 11 can be told apart only by the build
    // number.
    const struct {
        SystemVersion version;
        bool windows7, windows8, windows10, windows11;
    } cases[] = {
        {{6, 1, 7601}, true, false, false, false},
        {{6, 3, 9600}, true, true, false, false},
        {{10, 0, 19045}, true, true, true, false},
        {{10, 0, 22631}, true, true, true, true},
    };
    for (const auto& c : cases) {
        Restore();
        SetProfileVersion(c.version);
        EXPECT_EQ(globalData.bIsWindows7, c.windows7) << c.version.major << "." << c.version.minor;
        EXPECT_EQ(globalData.bIsWindows8, c.windows8);
        EXPECT_EQ(globalData.bIsWindows10, c.windows10);
        EXPECT_EQ(globalData.bIsWindows11, c.windows11) << c.version.build;
        EXPECT_TRUE(globalData.bIsWindowsVista);
        EXPECT_EQ(globalData.dpiAwarenessContext, c.windows10 ? 0 : -2);
    }
}

TEST_F(KTGlobalDataTest, CommonControlsVersionAndItsFallback)
{
    // The major version sits in the high word and the minor in the low word: 0x6000A is 6.10, and
    // the fallback 0x40000 is 4.0.
    EXPECT_EQ(globalData.GetComCtlVersion(), 0x6000A);
    EXPECT_EQ(globalData.GetRebarBandInfoSize(), 128);
    Restore();
    // Withheld after a Restore, so the version is asked for afresh instead of coming from the
    // answer above. The smaller band size then follows from the lower version.
    WithholdExport("comctl32", "DllGetVersion");
    EXPECT_EQ(globalData.GetComCtlVersion(), 0x40000);
    EXPECT_EQ(globalData.GetRebarBandInfoSize(), 112);
}

TEST_F(KTGlobalDataTest, DpiAwarenessTakesTheFirstWayThatWorks)
{
    // Each row takes away what the earlier ways need, so the next one has to serve. In the third
    // row losing IsValidDpiAwarenessContext alone is enough to rule out the context call, although
    // SetProcessDpiAwarenessContext itself is still there.
    const struct {
        std::vector<std::pair<const char*, const char*>> withheld;
        BOOL result;
        const char* why;
    } cases[] = {
        {{}, TRUE, "the context call"},
        {{{"user32", "SetProcessDpiAwarenessContext"}}, TRUE, "shcore's call"},
        {{{"user32", "IsValidDpiAwarenessContext"}, {"shcore", "SetProcessDpiAwareness"}}, TRUE, "the oldest call"},
        {{{"user32", "SetProcessDpiAwarenessContext"}, {"shcore", ""}, {"user32", "SetProcessDPIAware"}}, FALSE,
         "none"},
    };
    for (const auto& c : cases) {
        Restore();
        (void)globalData;
        // The exports go only after globalData has been used, so the choice must rest on what can
        // be found when SetProcessDpiAwareness is called.
        for (const auto& [module, name] : c.withheld) WithholdExport(module, name);
        EXPECT_EQ(globalData.SetProcessDpiAwareness(), c.result) << c.why;
    }
}

TEST_F(KTGlobalDataTest, WrappersFallBackWhenExportsAreWithheld)
{
    UseScreen(120);
    // Withheld before the first use of globalData, so the pointers are null from the start and
    // each wrapper has to take its other branch.
    WithholdExport("user32", "GetDpiForWindow");
    WithholdExport("user32", "GetSystemMetricsForDpi");
    WithholdExport("user32", "GetThreadDpiAwarenessContext");
    EXPECT_EQ(globalData.pfnGetDpiForWindow, nullptr);
    // The handle 1 names no real window; the fallback does not need one, since it gives the system
    // DPI for whatever it is passed.
    EXPECT_EQ(globalData.GetWindowDpi(reinterpret_cast<HWND>(1)), 120) << "the system DPI";
    // The requested 192 has no effect here: without the per-DPI export the plain metric comes back
    // unscaled.
    EXPECT_EQ(globalData.GetSystemMetricsForDpi(SM_CXICON, 192), GetSystemMetrics(SM_CXICON));
    EXPECT_FALSE(globalData.IsPerMonitorDpiAware());
    RECT rect{0, 0, 100, 100};
    EXPECT_TRUE(globalData.AdjustWindowRectExForDpi(&rect, WS_CAPTION, FALSE, 0, 0));
}

TEST_F(KTGlobalDataTest, CleanUpLeavesNoPointerIntoAFreedLibraryAndCanRunTwice)
{
    // Checks that there is something to clear first; otherwise the null checks after CleanUp would
    // prove nothing.
    ASSERT_NE(globalData.pfnGetDpiForWindow, nullptr);
    ASSERT_NE(globalData.hUser32, nullptr);
    globalData.CleanUp();
    EXPECT_EQ(globalData.hUser32, nullptr);
    EXPECT_EQ(globalData.pfnGetDpiForWindow, nullptr);
    EXPECT_EQ(globalData.pfnDwmGetColorizationColor, nullptr);
    EXPECT_EQ(globalData.pfnNotifyWinEvent, nullptr);
    EXPECT_EQ(globalData.fontRegular.GetSafeHandle(), nullptr);
    // The wrappers stay callable after CleanUp because they test their pointers; code that calls a
    // pfn field directly has to make the same test.
    EXPECT_EQ(globalData.GetWindowDpi(nullptr), globalData.nSystemDpi) << "wrappers take their fallbacks";
    // Here the handles are already null, so a second run must not free anything again.
    globalData.CleanUp();
    // Resume is the way back after CleanUp: it loads and binds again, and 1 is its answer for
    // success.
    EXPECT_EQ(globalData.Resume(), 1);
    EXPECT_NE(globalData.pfnGetDpiForWindow, nullptr) << "bound again after a resume";
}

namespace {
std::vector<KTLookColorChange> g_lookChanges;
// A free function with a global record, because the handler is installed as a plain function
// pointer and has nowhere to keep state.
BOOL RecordLookChange(KTLookColorChange change)
{
    g_lookChanges.push_back(change);
    return TRUE;
}
}  // namespace

// A resume from suspend makes the look again in its colour styles and binds
// the gesture functions again, besides the global data's own functions.
TEST_F(KTGlobalDataTest, AResumeRemakesTheLookAndBindsTheGestureFunctionsAgain)
{
    const KTLookColorChangeHandler previous = KTGetLookColorChangeHandler();
    KTSetLookColorChangeHandler(&RecordLookChange);
    g_lookChanges.clear();
    CKTGestureManager& gestures = KTGetGestureManager();
    // Cleared by hand, so a pointer that is set after the resume can only come from binding again.
    gestures.pfnGetGestureInfo = nullptr;
    gestures.pfnBeginPanningFeedback = nullptr;
    EXPECT_EQ(globalData.Resume(), 1);
    // Put back before the checks, so the recording handler is gone whatever they find.
    KTSetLookColorChangeHandler(previous);
    EXPECT_EQ(g_lookChanges, std::vector<KTLookColorChange>{KTLookColorChange::kResume});
    EXPECT_NE(gestures.pfnGetGestureInfo, nullptr);
    EXPECT_NE(gestures.pfnBeginPanningFeedback, nullptr);
}

namespace {
std::vector<std::string> g_cleanUps;
// The hooks take no argument, so the number is a template parameter that gives each hook a
// function of its own. N must lie in 0 to 5; RecordCleanUp<1> notes "toolbar".
template <int N>
void RecordCleanUp()
{
    static const char* const names[] = {"menuhash", "toolbar", "commands", "keyboard", "look", "sounds"};
    g_cleanUps.push_back(names[N]);
}
}  // namespace

TEST_F(KTGlobalDataTest, ToolkitCleanUpCallsTheUpperLibrariesInOrder)
{
    KTCleanUpHooks& hooks = KTGetCleanUpHooks();
    // A copy of the whole set, because the hooks belong to the process and later tests need them
    // as they were.
    const KTCleanUpHooks saved = hooks;
    g_cleanUps.clear();
    // With every hook empty, the clean-up has to skip each one and still release globalData, which
    // the hUser32 check shows.
    hooks = KTCleanUpHooks();
    CleanUpToolkitGlobals();
    EXPECT_TRUE(g_cleanUps.empty()) << "a program without the window library: nothing to call";
    EXPECT_EQ(globalData.hUser32, nullptr);

    // Filled by position, so the names in RecordCleanUp must keep the order of the members. If a
    // hook is added or moved, change both together.
    hooks = KTCleanUpHooks{&RecordCleanUp<0>, &RecordCleanUp<1>, &RecordCleanUp<2>,
                           &RecordCleanUp<3>, &RecordCleanUp<4>, &RecordCleanUp<5>};
    hooks.commandManagerCleanup = nullptr;  // a program without a command manager
    CleanUpToolkitGlobals();
    // The gap left by the missing command manager does not stop or reorder the hooks after it.
    EXPECT_EQ(g_cleanUps, (std::vector<std::string>{"menuhash", "toolbar", "keyboard", "look", "sounds"}));
    hooks = saved;
}

TEST_F(KTGlobalDataTest, ToolkitCleanUpShutsGdiPlusDownOnce)
{
    KTCleanUpHooks& hooks = KTGetCleanUpHooks();
    const KTCleanUpHooks saved = hooks;
    // Empty hooks keep the upper libraries out of it, so the start count is changed only by the
    // managers and the clean-up itself.
    hooks = KTCleanUpHooks();
    {
        // Two managers alive at once show that the second finds GDI+ running and does not raise
        // the count.
        const CKTGraphicsManagerGdiPlus first, second;
        EXPECT_EQ(GdiPlusRuntime::GetStartCount(), 1) << "started by the first manager only";
    }
    // Both managers have been destroyed by now. The runtime outlives them and is left to
    // CleanUpToolkitGlobals.
    EXPECT_EQ(GdiPlusRuntime::GetStartCount(), 1) << "no manager shuts it down";
    CleanUpToolkitGlobals();
    EXPECT_EQ(GdiPlusRuntime::GetStartCount(), 0);
    // The second call must find the runtime already stopped; another shutdown would put the count
    // out of step.
    CleanUpToolkitGlobals();
    EXPECT_EQ(GdiPlusRuntime::GetStartCount(), 0) << "once";
    hooks = saved;
    const CKTGraphicsManagerGdiPlus again;
    EXPECT_TRUE(again.IsAvailable()) << "a later manager starts it again";
}

TEST_F(KTGlobalDataTest, MessagesAreRegisteredByName)
{
    (void)globalData;
    const UINT ids[] = {VIVI_POSTDPICHANGED, VIVI_ROUNDED_CORNERS_ALLOWED, VIVI_GETWINDOWCORNERTYPE,
                        VIVI_ONERASECHILDCONTROLBACKGROUND, VIVI_ONGLOBALFONTSCHANGED, VIVI_ONSETRIBBONIMAGESCALE,
                        VIVI_ONWINDOWSAPPMODECHANGED, VIVI_GETCOLORTOOLTIP};
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        // RegisterWindowMessage gives ids from 0xC000 to 0xFFFF and 0 on failure, so this also
        // catches a message that was never registered.
        EXPECT_GE(ids[i], 0xC000u);
        // Compares with the earlier ids only, which covers each pair once.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
    }
    // Registering the same string again returns the same id, which ties the variable to its name.
    EXPECT_EQ(VIVI_GETCOLORTOOLTIP, RegisterWindowMessage("VIVI_GETCOLORTOOLTIP"));
}

// ---- DPI and fonts ----

TEST_F(KTGlobalDataTest, ScaleFollowsTheSystemDpi)
{
    // 100 DPI counts as 1.0 although 100 / 96 is about 1.04, while 106 gives its true ratio of
    // about 1.104. Small excesses over 96 are dropped, so do not compute the scale from nSystemDpi
    // directly.
    const struct {
        int dpi;
        double scale;
    } cases[] = {{96, 1.0}, {100, 1.0}, {106, 106 / 96.0}, {120, 1.25}, {144, 1.5}};
    for (const auto& c : cases) {
        Restore();
        UseScreen(c.dpi);
        EXPECT_EQ(globalData.nSystemDpi, c.dpi);
        EXPECT_DOUBLE_EQ(globalData.dblScale, c.scale) << c.dpi;
        // A null window means the system scale.
        EXPECT_DOUBLE_EQ(globalData.GetDpiScale(nullptr), c.scale);
    }
}

TEST_F(KTGlobalDataTest, FontHeightsFollowTheMenuFontAtEachDpi)
{
    // The regular font is one unit smaller than the menu font in each row (12 to 11, 15 to 14, 18
    // to 17), and the small font is two thirds of it (12 to 8, 15 to 10, 18 to 12). The other
    // columns are fixed expectations, so a change in rounding shows up here.
    const struct {
        int dpi;
        LONG menu, regular, small, large, mediumLarge, hugeLight, medium;
    } cases[] = {
        {96, -12, -11, -8, -19, -16, -39, -13},
        {120, -15, -14, -10, -24, -20, -48, -17},
        {144, -18, -17, -12, -28, -23, -57, -21},
    };
    for (const auto& c : cases) {
        // Fonts are made when globalData is set up, so each DPI needs a new instance.
        Restore();
        UseScreen(c.dpi);
        EXPECT_EQ(HeightOf(globalData.fontRegular), c.regular) << c.dpi;
        EXPECT_EQ(HeightOf(globalData.fontBold), c.regular);
        EXPECT_EQ(HeightOf(globalData.fontSmall), c.small) << c.dpi;
        EXPECT_EQ(HeightOf(globalData.fontLarge), c.large) << c.dpi;
        EXPECT_EQ(HeightOf(globalData.fontMediumLarge), c.mediumLarge) << c.dpi;
        EXPECT_EQ(HeightOf(globalData.fontHugeLight), c.hugeLight) << c.dpi;
        EXPECT_EQ(HeightOf(globalData.fontMedium), c.medium) << c.dpi;
        EXPECT_EQ(HeightOf(globalData.fontVert), c.menu) << "vertical fonts keep the menu font's own height";
        EXPECT_EQ(HeightOf(globalData.fontDefaultGui), c.regular);
        EXPECT_GT(globalData.nTextHeight, 0);
    }
}

TEST_F(KTGlobalDataTest, FontFacesWeightsAndOrientation)
{
    LOGFONT regular{}, bold{}, vert{}, reversed{}, marlett{}, underline{};
    globalData.fontRegular.GetLogFont(&regular);
    globalData.fontBold.GetLogFont(&bold);
    globalData.fontVert.GetLogFont(&vert);
    globalData.fontVertReversed.GetLogFont(&reversed);
    globalData.fontMarlett.GetLogFont(&marlett);
    globalData.fontUnderline.GetLogFont(&underline);
    const std::string face = regular.lfFaceName;
    // Any of the three will do, since the choice depends on which fonts the system has.
    EXPECT_TRUE(face == "Segoe UI" || face == "Tahoma" || face == "MS Sans Serif") << face;
    EXPECT_EQ(bold.lfWeight, 700);
    EXPECT_FALSE(bold.lfUnderline);
    EXPECT_TRUE(underline.lfUnderline);
    // Angles are in tenths of a degree: the text runs at 270 degrees here and at 90 in the
    // reversed font. The orientation stays at 900 although the escapement is 2700.
    EXPECT_EQ(vert.lfEscapement, 2700);
    EXPECT_EQ(vert.lfOrientation, 900);
    EXPECT_EQ(reversed.lfEscapement, 900);
    // The vertical fonts do not take over the face of the regular font.
    EXPECT_STREQ(vert.lfFaceName, "Arial");
    EXPECT_STREQ(marlett.lfFaceName, "Marlett");
    EXPECT_EQ(marlett.lfCharSet, SYMBOL_CHARSET);
    // Positive, so this is a cell height, taken from the menu check mark and not from the menu
    // font as the other sizes are.
    EXPECT_EQ(marlett.lfHeight, GetSystemMetricsForDpi(SM_CYMENUCHECK, 96) - 1);
    // Text margins: 2 below 15 pixels of height.
    EXPECT_EQ(globalData.nTextMargin, 2);
}

TEST_F(KTGlobalDataTest, ScalingBetweenDpisRoundsHalfAwayFromZero)
{
    const struct {
        // 7 * 144 / 96 is 10.5 and becomes 11, and -7 becomes -11, not -10; 2 * 120 / 96 is 2.5
        // and becomes 3. A source DPI of 0 leaves the value alone instead of dividing by it, and
        // equal DPIs change nothing.
        int value, from, to, expected;
    } cases[] = {{7, 96, 144, 11}, {-7, 96, 144, -11}, {2, 96, 120, 3}, {7, 0, 144, 7}, {7, 96, 96, 7}, {-2, 96, 120, -3}};
    for (const auto& c : cases) {
        int value = c.value;
        ScaleIntBetweenDpis(value, c.from, c.to);
        EXPECT_EQ(value, c.expected) << c.value << " " << c.from << "->" << c.to;
    }
}

TEST_F(KTGlobalDataTest, DpiLookupsOnASystemAwareThread)
{
    // A null window has no monitor of its own and gets the system instance.
    EXPECT_EQ(globalData.GetDpiDataForWindow(nullptr), &globalData);
    EXPECT_EQ(globalData.GetDpiDataForWindow(KTPaintingWindow()), &globalData) << "empty stack";
    // Put straight into the list, since the handle names no window. On a system-aware thread the
    // lookup must not depend on what the stack holds.
    globalData.listPaintingWindows.push_back(reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(globalData.GetDpiDataForWindow(KTPaintingWindow()), &globalData) << "system aware: one instance";
    globalData.listPaintingWindows.clear();
    globalData.EnsureDpiData(144);
    // Even an explicit request for 144 DPI makes no second instance while the thread is only
    // system aware.
    EXPECT_TRUE(globalData.mapDpiData.empty());
}

TEST_F(KTGlobalDataTest, ToolkitIconsAndHandCursorAreCached)
{
    const HICON large = globalData.GetStockIcon(TRUE);
    EXPECT_EQ(globalData.GetStockIcon(TRUE), large);
    // The counter runs for the whole process, so the checks compare with this starting value and
    // not with zero.
    const int asked = CKTSVGImageList::GetLoadRequestCount();
    EXPECT_NE(globalData.GetStandardIcon(32513, TRUE), nullptr) << "drawn from the scalable image list";
    EXPECT_EQ(CKTSVGImageList::GetLoadRequestCount(), asked + 1) << "the missing icons are asked of the list";
    EXPECT_EQ(CKTSVGImageList::GetLastRequestedId(), 17321u);
    // An id that is not among the toolkit's icons answers null, and asking for it must not start
    // another load.
    EXPECT_EQ(globalData.GetStandardIcon(1, TRUE), nullptr);
    EXPECT_EQ(CKTSVGImageList::GetLoadRequestCount(), asked + 1) << "all four cached: nothing loaded again";
    const HCURSOR hand = GetHandCursor(globalData);
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(globalData.bHandShared);
    globalData.ReleaseResources();
    // Only the field is cleared. The cursor is a shared one, which must not be destroyed, so the
    // next request finds the same handle.
    EXPECT_EQ(globalData.hcurHand, nullptr);
    EXPECT_EQ(GetHandCursor(globalData), hand) << "a shared cursor survives the release";
}

}  // namespace

// Checks that per-monitor awareness gives each DPI its own data, and that windows and the painting
// stack are matched to it by the monitor they are on.
TEST_F(KTGlobalDataTest, PerMonitorThreadsGetOneInstancePerMonitorDpi)
{
    // Two monitors side by side at 96 and 144 DPI.
    marlevo::display::ScreenConfig config;
    // Each entry holds the monitor's area, its work area (40 pixels shorter), its DPI and whether
    // it is the primary one. The primary's 96 becomes the system DPI.
    config.monitors = {{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, 96, true},
                       {RECT{1920, 0, 3840, 1080}, RECT{1920, 0, 3840, 1040}, 144, false}};
    marlevo::display::Screen::instance().configure(config);
    ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    // Rebuilt after the awareness and the monitors are set, because the global data must be made
    // under both.
    KTRebuildGlobalDataForTest();
    ASSERT_TRUE(globalData.IsPerMonitorDpiAware());

    marlevo::testkit::MessageSpy spy;
    // The x position picks the monitor: 100 is left of the border at 1920, while 2000 and 3000 are
    // right of it.
    const HWND low = spy.Create("low", WS_POPUP, 100, 100, 200, 100);
    const HWND high = spy.Create("high", WS_POPUP, 2000, 100, 200, 100);
    const HWND alsoHigh = spy.Create("alsoHigh", WS_POPUP, 3000, 500, 200, 100);
    EXPECT_EQ(globalData.GetDpiDataForWindow(low), &globalData) << "the system DPI is globalData itself";
    DAVI_GLOBAL_DATA_DPI* const highData = globalData.GetDpiDataForWindow(high);
    ASSERT_NE(highData, &globalData);
    EXPECT_EQ(globalData.GetDpiDataForWindow(alsoHigh), highData) << "one instance per DPI";
    // Two windows at 144 share the single entry, and 96 has none because globalData itself serves
    // the system DPI.
    EXPECT_EQ(globalData.mapDpiData.size(), 1u);
    EXPECT_DOUBLE_EQ(globalData.GetDpiScale(high), 1.5);
    EXPECT_DOUBLE_EQ(globalData.GetDpiScale(low), 1.0);
    // Each height is rounded for its own DPI, so they need not be in exact proportion: 11 * 1.5 is
    // 16.5, while the font for 144 DPI is 17 high. Hence the tolerance of one pixel.
    EXPECT_NEAR(std::abs(HeightOf(highData->fontRegular)), std::abs(HeightOf(globalData.fontRegular)) * 1.5, 1.0)
        << "fonts made for 144 DPI";

    // The painting sentinel follows the stack onto either monitor.
    ASSERT_TRUE(globalData.PushPaintingWindow(high));
    EXPECT_EQ(globalData.GetDpiDataForWindow(KTPaintingWindow()), highData);
    // The window pushed last decides, although the other one is still on the stack.
    ASSERT_TRUE(globalData.PushPaintingWindow(low));
    EXPECT_EQ(globalData.GetDpiDataForWindow(KTPaintingWindow()), &globalData);
    // Popped in the reverse order of the pushes, which leaves the stack empty for the lookups
    // below.
    globalData.PopPaintingWindow(low);
    globalData.PopPaintingWindow(high);

    // A window moved to the other monitor answers with that monitor's data.
    SetWindowPos(high, nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The data is looked up from where the window is now, so a pointer taken before a move may
    // belong to the wrong DPI. Ask again after each move.
    EXPECT_EQ(globalData.GetDpiDataForWindow(high), &globalData);
    SetWindowPos(low, nullptr, 2500, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Coming to 144 DPI finds the instance made earlier instead of making another.
    EXPECT_EQ(globalData.GetDpiDataForWindow(low), highData);
    for (const HWND window : {low, high, alsoHigh}) DestroyWindow(window);
}

namespace {
std::vector<UINT> g_askedEdges;
// Takes the place of SHAppBarMessage: notes each edge asked about and claims a hidden bar at two
// of them. The handle it returns only has to be non-zero, and other messages get 0.
UINT_PTR BarsAtTopAndRight(DWORD message, PAPPBARDATA data)
{
    if (message != ABM_GETAUTOHIDEBAR) return 0;
    g_askedEdges.push_back(data->uEdge);
    return data->uEdge == ABE_TOP || data->uEdge == ABE_RIGHT ? 0x1234 : 0;
}
}  // namespace

TEST_F(KTGlobalDataTest, AutoHideTaskbarsAreAskedEdgeByEdge)
{
    // Starts from a value that no detection gives, so the 0 below must have been written by the
    // call.
    globalData.maskAutoHideTaskbars = -1;
    globalData.DetectAutoHideTaskbars();
    EXPECT_EQ(globalData.maskAutoHideTaskbars, 0) << "the platform's task bar never hides";

    RegisterVirtualExport("shell32.dll", "SHAppBarMessage", reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&BarsAtTopAndRight)));
    g_askedEdges.clear();
    globalData.DetectAutoHideTaskbars();
    // One bit for each of the two edges that answered, 6 in all; the edges that returned 0 add
    // nothing.
    EXPECT_EQ(globalData.maskAutoHideTaskbars, 4 | 2);
    // Each edge is asked exactly once, in an order that is not the numeric one of the ABE_
    // constants.
    EXPECT_EQ(g_askedEdges, (std::vector<UINT>{ABE_BOTTOM, ABE_TOP, ABE_LEFT, ABE_RIGHT}));

    WithholdExport("shell32", "SHAppBarMessage");
    globalData.DetectAutoHideTaskbars();
    // The old mask of 6 must not survive: with nobody to ask, the detection clears it.
    EXPECT_EQ(globalData.maskAutoHideTaskbars, 0) << "without the shell's call: none";
    // Puts the platform's own function back under the name, in place of both the recording one and
    // the withheld export.
    RegisterVirtualExport("shell32.dll", "SHAppBarMessage", reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&SHAppBarMessage)));
}
