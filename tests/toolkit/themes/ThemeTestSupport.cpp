/*
 * Puts the simulated system into a known state for the look tests and reads colours, messages and
 * texts back from what a look did. RestoreSystem is the base state: UseDistinctColors,
 * UseLookColors and UseBlackHighContrast start from it, while UseScreen and UseHighContrast change
 * the state they find. Each set-up alters the system first and rebuilds the global data last, so
 * that the toolkit's colours and metrics match the system a test then paints in.
 */
#include "ThemeTestSupport.h"

#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/registry/RegistryStore.h"
#include "platform/user/SystemProfile.h"
#include "toolkit/core/KTGlobalData.h"

namespace themetest {

void RestoreSystem()
{
    ResetSystemProfile();
    marlevo::user::ResetUserProfile();
    CRegistryStore::Instance().Reset();
    marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
    KTRebuildGlobalDataForTest();
}

void UseDistinctColors()
{
    RestoreSystem();
    INT indexes[COLOR_MENUBAR + 1];
    COLORREF values[COLOR_MENUBAR + 1];
    for (int index = 0; index <= COLOR_MENUBAR; ++index) {
        indexes[index] = index;
        // The steps keep each channel within a byte up to the last index: COLOR_MENUBAR is 30 and
        // gives RGB(250, 50, 240). A larger range of indexes would need smaller steps.
        values[index] = RGB(40 + index * 7, 200 - index * 5, 60 + index * 6);
    }
    SetSysColors(COLOR_MENUBAR + 1, indexes, values);
    KTRebuildGlobalDataForTest();
}

void UseScreen(int dpi, int bitsPerPixel)
{
    marlevo::display::ScreenConfig config;
    config.monitors[0].dpi = dpi;
    config.bitsPerPixel = bitsPerPixel;
    marlevo::display::Screen::instance().configure(config);
    KTRebuildGlobalDataForTest();
}

void UseHighContrast()
{
    // The profile starts from its defaults, so other user settings made before are replaced; the
    // system colours stay as they are, which UseBlackHighContrast relies on.
    marlevo::user::UserProfile profile;
    profile.highContrast = true;
    marlevo::user::SetUserProfile(profile);
    KTRebuildGlobalDataForTest();
}

void UseLookColors(COLORREF window, COLORREF face, COLORREF shadow, COLORREF hilite)
{
    RestoreSystem();
    const INT indexes[] = {COLOR_WINDOW, COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_HIGHLIGHT};
    const COLORREF values[] = {window, face, shadow, hilite};
    SetSysColors(4, indexes, values);
    KTRebuildGlobalDataForTest();
}

COLORREF ColorAt(const marlevo::testkit::PixelCanvas& canvas, int x, int y)
{
    const uint32_t rgb = canvas.rgb(x, y);
    // The canvas holds red in bits 16 to 23, a COLORREF holds it in the low byte: 0x0078D7 becomes
    // RGB(0, 120, 215).
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

COLORREF BrushColorOf(const CBrush& brush)
{
    LOGBRUSH description{};
    brush.GetLogBrush(&description);
    return description.lbColor;
}

COLORREF PenColorOf(const CPen& pen)
{
    LOGPEN description{};
    pen.GetLogPen(&description);
    return description.lopnColor;
}

int CountingWnd::Count(UINT message) const
{
    int count = 0;
    for (UINT received : messages) count += received == message ? 1 : 0;
    return count;
}

LRESULT CountingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the base class handles it, so messages sent during the handling come later
    // in the list.
    messages.push_back(message);
    return CWnd::WindowProc(message, wParam, lParam);
}

std::vector<std::string> RecordedTexts(const marlevo::testkit::RecordingCanvas& canvas)
{
    std::vector<std::string> texts;
    for (const auto& call : canvas.calls()) {
        if (!call.text.empty()) texts.push_back(call.text);
    }
    return texts;
}

void UseBlackHighContrast()
{
    RestoreSystem();
    const INT indexes[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_HIGHLIGHT,
                           COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DDKSHADOW,
                           COLOR_3DLIGHT};
    const COLORREF values[] = {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(0, 0, 0),     RGB(255, 255, 255),
                               RGB(26, 235, 255),  RGB(0, 0, 0),       RGB(63, 242, 63), RGB(128, 128, 128),
                               RGB(255, 255, 255), RGB(160, 160, 160), RGB(192, 192, 192)};
    SetSysColors(sizeof(indexes) / sizeof(indexes[0]), indexes, values);
    // Must follow RestoreSystem, which resets the user profile; it also does the rebuild that
    // picks up the colours set above.
    UseHighContrast();
}

}  // namespace themetest
