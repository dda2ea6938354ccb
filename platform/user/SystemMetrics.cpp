// System metrics, colours, parameters, monitors and DPI awareness.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/Screen.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/SystemProfile.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// Answers the system metric, colour, parameter, monitor and DPI queries from one process-wide
// record and the display configuration. User settings, the palette, its brushes, the awareness
// context and any custom work area sit in that record behind a single lock, while monitor geometry
// and DPI are read from the screen's configuration. A setting change goes through a copy: take the
// profile, edit it, store it whole, and let the store recolour the brushes if the contrast
// flipped. Sizes are kept as 96-DPI values and scaled on the way out. Broadcasts go out only after
// the lock is released, because window procedures may query colours or settings while handling
// them.
constexpr int kColorCount = 31;
constexpr int kBaseDpi = USER_DEFAULT_SCREEN_DPI;

// Packs red into the low byte, as COLORREF wants: Rgb(0, 120, 215) becomes 0x00D77800.
constexpr COLORREF Rgb(int r, int g, int b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}

// The reference colour scheme and the high-contrast (black) scheme.
constexpr COLORREF kStandardColors[kColorCount] = {
    Rgb(200, 200, 200), Rgb(0, 0, 0),       Rgb(153, 180, 209), Rgb(191, 205, 219), Rgb(240, 240, 240),
    Rgb(255, 255, 255), Rgb(100, 100, 100), Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(180, 180, 180), Rgb(244, 247, 252), Rgb(171, 171, 171), Rgb(0, 120, 215),   Rgb(255, 255, 255),
    Rgb(240, 240, 240), Rgb(160, 160, 160), Rgb(109, 109, 109), Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(255, 255, 255), Rgb(105, 105, 105), Rgb(227, 227, 227), Rgb(0, 0, 0),       Rgb(255, 255, 225),
    Rgb(0, 0, 0),       Rgb(0, 102, 204),   Rgb(185, 209, 234), Rgb(215, 228, 242), Rgb(51, 153, 255),
    Rgb(240, 240, 240)};
// Both tables are indexed by the system colour number, so the order of entries carries their
// meaning. Entry 25 is only a filler that keeps the later ones in place.
constexpr COLORREF kHighContrastColors[kColorCount] = {
    Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(0, 0, 255),     Rgb(0, 255, 255),   Rgb(0, 0, 0),
    Rgb(0, 0, 0),       Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(255, 255, 255),
    Rgb(128, 128, 128), Rgb(128, 128, 128), Rgb(0, 0, 0),       Rgb(0, 128, 0),     Rgb(255, 255, 255),
    Rgb(0, 0, 0),       Rgb(128, 128, 128), Rgb(0, 255, 0),     Rgb(255, 255, 255), Rgb(0, 0, 0),
    Rgb(255, 255, 255), Rgb(0, 0, 0),       Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(0, 0, 0),
    Rgb(0, 0, 0),       Rgb(128, 128, 255), Rgb(0, 0, 255),     Rgb(0, 255, 255),   Rgb(128, 0, 128),
    Rgb(0, 0, 0)};

// The lock guards every other field. It is not recursive, so code holding it must not call
// GetUserProfile, SystemColor, WorkArea or anything else here that takes it again.
struct State {
    std::mutex lock;
    UserProfile profile;
    COLORREF colors[kColorCount];
    // One brush per colour, made on first use. They are stock objects (DeleteObject
    // leaves them alone) and follow the colour in place, so a brush held across
    // a scheme change paints the new colour.
    HBRUSH brushes[kColorCount] = {};
    // One value for the whole process: the thread and window queries both answer from it.
    DPI_AWARENESS_CONTEXT awareness = DPI_AWARENESS_CONTEXT_SYSTEM_AWARE;
    bool customWorkArea = false;
    // Means something only while customWorkArea is set; a reset clears the flag and leaves the old
    // rectangle here.
    RECT workArea{};

    State() { std::copy(std::begin(kStandardColors), std::end(kStandardColors), colors); }
};

// Made on first use and never deleted, so it stays usable while other static objects are being
// destroyed at exit.
State& Profile()
{
    static auto* state = new State;
    return *state;
}

// 25 is unused in the scheme: it answers as an unknown index does.
bool ValidColorIndex(int index)
{
    return index >= 0 && index < kColorCount && index != 25;
}

// state.lock held.
void RecolorBrushes(State& state)
{
    // Expects state.colors to be updated already. The colour is written into the existing brush
    // objects, so handles handed out earlier stay valid; a slot where the lookup finds no brush is
    // passed over.
    for (int i = 0; i < kColorCount; ++i)
        if (auto* brush = gdi::Lookup<gdi::BrushObject>(state.brushes[i], OBJ_BRUSH))
            brush->color = state.colors[i];
}

// Converts a 96-DPI size to the given DPI. Half of the base is added before dividing: 17 at 144
// DPI is (2448 + 48) / 96 = 26, and -17 gives -26. The product is taken in 64 bits so that a large
// value does not overflow.
int Scale(int value, UINT dpi)
{
    // Rounded half away from zero, negative sizes included.
    const int64_t magnitude = (std::abs(int64_t(value)) * dpi + kBaseDpi / 2) / kBaseDpi;
    return int(value < 0 ? -magnitude : magnitude);
}

// The first monitor stands in when none is flagged primary. The list must not be empty, since
// front() has no answer then.
const display::Monitor& PrimaryMonitor()
{
    const auto& monitors = display::Screen::instance().config().monitors;
    for (const auto& monitor : monitors)
        if (monitor.primary)
            return monitor;
    return monitors.front();
}

// A rectangle set through SPI_SETWORKAREA takes precedence over the primary monitor's own work
// area. Takes the state lock, so call it without holding that lock.
RECT WorkArea()
{
    auto& state = Profile();
    {
        std::lock_guard guard(state.lock);
        if (state.customWorkArea)
            return state.workArea;
    }
    return PrimaryMonitor().work;
}

// Size metrics scale with the DPI; the others (counts, screen sizes) do not.
bool ScaledMetric(int index, int& value)
{
    // The values are for 96 DPI and the caller scales them. False leaves value untouched and sends
    // MetricForDpi on to ScreenMetric.
    switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: value = 17; return true;
    case SM_CYCAPTION: value = 23; return true;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER: value = 1; return true;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: value = 3; return true;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXPADDEDBORDER:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: value = 4; return true;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: value = 32; return true;
    case SM_CYMENU: value = 20; return true;
    case SM_CXMIN:
    case SM_CXMINTRACK: value = 136; return true;
    case SM_CYMIN:
    case SM_CYMINTRACK: value = 39; return true;
    case SM_CXSIZE: value = 36; return true;
    case SM_CYSIZE:
    case SM_CXSMSIZE:
    case SM_CYSMSIZE: value = 22; return true;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: value = 75; return true;
    case SM_CXEDGE:
    case SM_CYEDGE: value = 2; return true;
    case SM_CXSMICON:
    case SM_CYSMICON: value = 16; return true;
    case SM_CYSMCAPTION: value = 23; return true;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE: value = 19; return true;
    case SM_CXMINIMIZED: value = 160; return true;
    case SM_CYMINIMIZED: value = 28; return true;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: value = 15; return true;
    default: return false;
    }
}

int ScreenMetric(int index, UINT dpi)
{
    const auto& config = display::Screen::instance().config();
    const RECT bounds = display::Screen::instance().bounds();
    const display::Monitor& primary = PrimaryMonitor();
    const RECT work = WorkArea();
    // The base sizes of SM_CXFRAME and SM_CXPADDEDBORDER are added before scaling, so rounding
    // happens once: at 108 DPI the sum gives 9, while scaling each 4 separately would give 5 + 5 =
    // 10.
    const int frame = Scale(4 + 4, dpi);
    switch (index) {
    case SM_CXSCREEN: return primary.rect.right - primary.rect.left;
    case SM_CYSCREEN: return primary.rect.bottom - primary.rect.top;
    case SM_CXFULLSCREEN: return work.right - work.left;
    // Takes off the scaled caption height: a work area 1040 high at 96 DPI leaves 1017.
    case SM_CYFULLSCREEN: return work.bottom - work.top - Scale(23, dpi);
    // Measured from the whole virtual screen, not one monitor, with a frame on both sides: 1920
    // wide at 96 DPI gives 1920 + 16 + 12 = 1948. The 12 does not scale.
    case SM_CXMAXTRACK: return bounds.right - bounds.left + 2 * frame + 12;
    case SM_CYMAXTRACK: return bounds.bottom - bounds.top + 2 * frame + 12;
    // A maximised window reaches past the work area by its frame on both sides, so 1920 becomes
    // 1936 at 96 DPI.
    case SM_CXMAXIMIZED: return work.right - work.left + 2 * frame;
    case SM_CYMAXIMIZED: return work.bottom - work.top + 2 * frame;
    case SM_XVIRTUALSCREEN: return bounds.left;
    case SM_YVIRTUALSCREEN: return bounds.top;
    case SM_CXVIRTUALSCREEN: return bounds.right - bounds.left;
    case SM_CYVIRTUALSCREEN: return bounds.bottom - bounds.top;
    case SM_CMONITORS: return int(config.monitors.size());
    case SM_SAMEDISPLAYFORMAT:
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_REMOTESESSION: return GetUserProfile().remoteSession ? 1 : 0;
    case SM_DBCSENABLED: return GetUserProfile().dbcsEnabled ? 1 : 0;
    case SM_SWAPBUTTON: return GetUserProfile().swapMouseButtons ? 1 : 0;
    default: return 0;  // SM_MENUDROPALIGNMENT and unknown indexes
    }
}

LOGFONTA UiFont(UINT dpi)
{
    LOGFONTA font{};
    // A negative lfHeight asks for character height rather than cell height: -12 at 96 DPI, -18 at
    // 144.
    font.lfHeight = -Scale(12, dpi);
    font.lfWeight = 400;
    font.lfCharSet = 1;  // DEFAULT_CHARSET
    font.lfQuality = 5;  // CLEARTYPE_QUALITY
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Segoe UI");
    return font;
}

// A null target makes the SPI_GET action return FALSE; no last error is set for it.
bool WriteBool(LPVOID target, bool value)
{
    if (!target)
        return false;
    *static_cast<BOOL*>(target) = value ? TRUE : FALSE;
    return true;
}

bool WriteUint(LPVOID target, UINT value)
{
    if (!target)
        return false;
    *static_cast<UINT*>(target) = value;
    return true;
}

// SendMessageA returns only after the receivers have handled the message, and they may call back
// into this code. The state lock must therefore be free here, or such a call would deadlock.
void Broadcast(UINT message, WPARAM wParam, LPARAM lParam)
{
    SendMessageA(HWND_BROADCAST, message, wParam, lParam);
}

// The handle is the index plus one, so that the first monitor does not get the null handle that
// means "no monitor". The same number appears in the DISPLAY device names.
HMONITOR MonitorHandle(size_t index)
{
    return reinterpret_cast<HMONITOR>(uintptr_t(index + 1));
}

// Only the range is checked: a handle stands for a position in the current list, so it names
// whichever monitor is at that position now.
const display::Monitor* MonitorOfHandle(HMONITOR handle)
{
    const auto& monitors = display::Screen::instance().config().monitors;
    const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    return value >= 1 && value <= monitors.size() ? &monitors[value - 1] : nullptr;
}

// Picks the monitor sharing the largest area with the rectangle; the flags matter only when no
// monitor overlaps it.
HMONITOR PickMonitor(const RECT& rect, DWORD flags)
{
    const auto& monitors = display::Screen::instance().config().monitors;
    long bestArea = 0;
    size_t best = monitors.size();
    for (size_t i = 0; i < monitors.size(); ++i) {
        const RECT& m = monitors[i].rect;
        const long w = std::min(rect.right, m.right) - std::max(rect.left, m.left);
        const long h = std::min(rect.bottom, m.bottom) - std::max(rect.top, m.top);
        // A rectangle of zero width, such as the one MonitorFromPoint builds, has no area to
        // compare, so it scores 1 where it meets the monitor. Clamping both spans to 0 matters for
        // a miss on both axes: -10 by -20 would otherwise count as an area of 200.
        const long area = rect.right == rect.left ? (w >= 0 && h >= 0 ? 1 : 0) : std::max(0L, w) * std::max(0L, h);
        // The strict comparison lets the lower index win a tie and keeps a monitor with no overlap
        // from being chosen.
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    if (best < monitors.size())
        return MonitorHandle(best);
    if (flags == MONITOR_DEFAULTTONULL)
        return nullptr;
    size_t chosen = 0;
    if (flags == MONITOR_DEFAULTTONEAREST) {
        long bestDistance = -1;
        for (size_t i = 0; i < monitors.size(); ++i) {
            const RECT& m = monitors[i].rect;
            // The gap along each axis, 0 where the spans overlap. A rectangle from 2000 to 2100
            // beside a monitor from 0 to 1920 gives max(0, -2100, 80) = 80.
            const long dx = std::max({0L, long(m.left) - rect.right, long(rect.left) - m.right});
            const long dy = std::max({0L, long(m.top) - rect.bottom, long(rect.top) - m.bottom});
            // Squared distances order the same way as real ones, so no root is needed. The
            // starting -1 marks that nothing has been measured yet.
            if (bestDistance < 0 || dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                chosen = i;
            }
        }
    } else {
        // Flags other than the null and nearest ones end up here; index 0 remains if no monitor is
        // flagged primary.
        for (size_t i = 0; i < monitors.size(); ++i)
            if (monitors[i].primary)
                chosen = i;
    }
    return MonitorHandle(chosen);
}

}  // namespace

// An invalid index answers 0, which is also plain black; GetSysColorBrush tells the two apart by
// returning null.
COLORREF SystemColor(int index)
{
    auto& state = Profile();
    std::lock_guard guard(state.lock);
    return ValidColorIndex(index) ? state.colors[index] : 0;
}

// The fixed sizes are tried first. For the rest, the DPI affects only the frame and caption parts
// of the screen metrics.
int MetricForDpi(int index, UINT dpi)
{
    int value = 0;
    if (ScaledMetric(index, value))
        return Scale(value, dpi);
    return ScreenMetric(index, dpi);
}

bool PerMonitorAware()
{
    auto& state = Profile();
    std::lock_guard guard(state.lock);
    return state.awareness == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE ||
           state.awareness == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2;
}

// The nearest-monitor flag means a rectangle lying off every screen still gets a DPI; the base DPI
// is used if the handle matches no monitor.
UINT MonitorDpiAt(const RECT& screenRect)
{
    const display::Monitor* monitor = MonitorOfHandle(PickMonitor(screenRect, MONITOR_DEFAULTTONEAREST));
    return monitor ? UINT(monitor->dpi) : UINT(kBaseDpi);
}

// Returns a copy, which the caller may keep or edit without the lock. Edits take effect only
// through SetUserProfile.
UserProfile GetUserProfile()
{
    auto& state = Profile();
    std::lock_guard guard(state.lock);
    return state.profile;
}

void SetUserProfile(const UserProfile& profile)
{
    bool contrastChanged;
    {
        auto& state = Profile();
        std::lock_guard guard(state.lock);
        // Compared before the profile is overwritten, as the old value is gone afterwards.
        contrastChanged = state.profile.highContrast != profile.highContrast;
        state.profile = profile;
        if (contrastChanged) {
            // A contrast flip replaces the whole palette, including colours set through
            // SetSysColors. Storing a profile with the same contrast leaves the palette alone.
            const COLORREF* scheme = profile.highContrast ? kHighContrastColors : kStandardColors;
            std::copy(scheme, scheme + kColorCount, state.colors);
            RecolorBrushes(state);
        }
    }
    // Outside the locked block, so a window procedure that asks for the new colours during the
    // broadcast can take the lock. Changes to other settings send nothing from here.
    if (contrastChanged) {
        Broadcast(WM_SYSCOLORCHANGE, 0, 0);
        Broadcast(WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    }
}

// Restores the defaults without telling any window. Brushes already made are kept and recoloured,
// so their handles survive the reset.
void ResetUserProfile()
{
    auto& state = Profile();
    std::lock_guard guard(state.lock);
    state.profile = UserProfile();
    std::copy(std::begin(kStandardColors), std::end(kStandardColors), state.colors);
    RecolorBrushes(state);
    state.awareness = DPI_AWARENESS_CONTEXT_SYSTEM_AWARE;
    state.customWorkArea = false;
}

}  // namespace marlevo::user

using namespace marlevo;
using namespace marlevo::user;

int GetSystemMetrics(int index)
{
    return MetricForDpi(index, UINT(PrimaryMonitor().dpi));
}

// The return value is the previous setting, not success or failure.
BOOL SwapMouseButton(BOOL swap)
{
    UserProfile profile = GetUserProfile();
    const BOOL was = profile.swapMouseButtons ? TRUE : FALSE;
    profile.swapMouseButtons = swap != FALSE;
    SetUserProfile(profile);
    return was;
}

int GetSystemMetricsForDpi(int index, UINT dpi)
{
    // A DPI of 0 is read as the base DPI, so sizes come back unscaled.
    return MetricForDpi(index, dpi ? dpi : UINT(kBaseDpi));
}

DWORD GetSysColor(int index)
{
    return SystemColor(index);
}

HBRUSH GetSysColorBrush(int index)
{
    if (!ValidColorIndex(index))
        return nullptr;
    auto& state = Profile();
    std::lock_guard guard(state.lock);
    // Made under the lock, so two threads asking at once get the same handle. If creation returns
    // null the slot stays empty and the next call tries again.
    if (!state.brushes[index]) {
        state.brushes[index] = CreateSolidBrush(state.colors[index]);
        if (auto* brush = gdi::Lookup<gdi::BrushObject>(state.brushes[index], OBJ_BRUSH))
            brush->markStock();
    }
    return state.brushes[index];
}

BOOL SetSysColors(int count, const INT* elements, const COLORREF* values)
{
    // A count of 0 is accepted even with null arrays: nothing is recoloured, but the broadcast
    // still goes out.
    if (count < 0 || (count && (!elements || !values)))
        return FALSE;
    {
        auto& state = Profile();
        std::lock_guard guard(state.lock);
        for (int i = 0; i < count; ++i) {
            const int index = elements[i];
            // One bad index is passed over without failing the call; the other pairs still apply.
            if (!ValidColorIndex(index))
                continue;
            // Keeps only the three colour bytes, so 0x01D77800 is stored as 0x00D77800.
            state.colors[index] = values[i] & 0x00FFFFFFu;
        }
        RecolorBrushes(state);
    }
    Broadcast(WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
}

namespace {

// The profile's time-out that a SPI_SET...TIMEOUT action writes.
UINT& TimeoutSetBy(UserProfile& profile, UINT action)
{
    // The last branch takes whatever is not one of the first two, so pass only the three time-out
    // actions. The reference points into the caller's copy, which must still be stored with
    // SetUserProfile.
    if (action == SPI_SETSCREENSAVETIMEOUT)
        return profile.screenSaveTimeout;
    return action == SPI_SETLOWPOWERTIMEOUT ? profile.lowPowerTimeout : profile.powerOffTimeout;
}

}  // namespace

BOOL SystemParametersInfoForDpi(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni, UINT dpi)
{
    if (action == SPI_GETNONCLIENTMETRICS) {
        auto* metrics = static_cast<NONCLIENTMETRICSA*>(pvParam);
        // The older layout of the structure ends before iPaddedBorderWidth, its last int; callers
        // may pass either size.
        constexpr UINT kWithoutPadding = sizeof(NONCLIENTMETRICSA) - sizeof(int);
        if (!metrics || (metrics->cbSize != sizeof(NONCLIENTMETRICSA) && metrics->cbSize != kWithoutPadding)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Saved first because the memset wipes cbSize too. Clearing only this many bytes keeps the
        // write inside a buffer of the shorter layout.
        const UINT size = metrics->cbSize;
        std::memset(metrics, 0, size);
        metrics->cbSize = size;
        metrics->iBorderWidth = 1;
        metrics->iScrollWidth = metrics->iScrollHeight = Scale(17, dpi);
        // The caption button size comes from the user profile, not from the fixed values behind
        // SM_CXSIZE and SM_CYSIZE.
        const UserProfile profile = GetUserProfile();
        metrics->iCaptionWidth = Scale(profile.captionButtonWidth, dpi);
        metrics->iCaptionHeight = Scale(profile.captionButtonHeight, dpi);
        metrics->lfCaptionFont = UiFont(dpi);
        metrics->iSmCaptionWidth = metrics->iSmCaptionHeight = Scale(22, dpi);
        metrics->lfSmCaptionFont = UiFont(dpi);
        metrics->iMenuWidth = metrics->iMenuHeight = Scale(19, dpi);
        metrics->lfMenuFont = metrics->lfStatusFont = metrics->lfMessageFont = UiFont(dpi);
        // The shorter layout has no room for this field, so writing it there would run past the
        // caller's buffer.
        if (size == sizeof(NONCLIENTMETRICSA))
            metrics->iPaddedBorderWidth = Scale(4, dpi);
        return TRUE;
    }
    if (action == SPI_GETICONTITLELOGFONT) {
        if (!pvParam)
            return FALSE;
        *static_cast<LOGFONTA*>(pvParam) = UiFont(dpi);
        return TRUE;
    }
    // The remaining actions do not depend on the DPI. SystemParametersInfoA sends back only the
    // two handled above, so the two functions cannot call each other endlessly.
    return SystemParametersInfoA(action, uiParam, pvParam, winIni);
}

BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni)
{
    auto& state = Profile();
    if (action == SPI_GETNONCLIENTMETRICS || action == SPI_GETICONTITLELOGFONT)
        return SystemParametersInfoForDpi(action, uiParam, pvParam, winIni, UINT(PrimaryMonitor().dpi));
    // The SPI_SET cases that change the profile edit this copy and then store it whole, which
    // leaves the recolouring and its broadcasts to SetUserProfile.
    UserProfile profile = GetUserProfile();
    switch (action) {
    case SPI_GETWORKAREA: {
        if (!pvParam)
            return FALSE;
        *static_cast<RECT*>(pvParam) = WorkArea();
        return TRUE;
    }
    case SPI_SETWORKAREA: {
        if (!pvParam)
            return FALSE;
        // The work area lives beside the profile, not in it, so this case writes the shared state
        // directly and takes the lock itself.
        std::lock_guard guard(state.lock);
        state.customWorkArea = true;
        state.workArea = *static_cast<const RECT*>(pvParam);
        return TRUE;
    }
    case SPI_GETHIGHCONTRAST: {
        auto* contrast = static_cast<HIGHCONTRASTA*>(pvParam);
        if (!contrast || contrast->cbSize != sizeof(HIGHCONTRASTA))
            return FALSE;
        contrast->dwFlags = profile.highContrast ? HCF_HIGHCONTRASTON : 0;
        contrast->lpszDefaultScheme = nullptr;
        return TRUE;
    }
    case SPI_SETHIGHCONTRAST: {
        const auto* contrast = static_cast<const HIGHCONTRASTA*>(pvParam);
        if (!contrast)
            return FALSE;
        // Only the on bit is read. SetUserProfile swaps the palette and broadcasts if the setting
        // really changed.
        profile.highContrast = (contrast->dwFlags & HCF_HIGHCONTRASTON) != 0;
        SetUserProfile(profile);
        return TRUE;
    }
    case SPI_GETKEYBOARDCUES: return WriteBool(pvParam, profile.keyboardCues);
    case SPI_SETKEYBOARDCUES:
        profile.keyboardCues = pvParam != nullptr;  // the value travels in the pointer itself
        SetUserProfile(profile);
        // The notice is sent only when the caller asks for it with SPIF_SENDCHANGE.
        if (winIni & SPIF_SENDCHANGE)
            Broadcast(WM_SETTINGCHANGE, action, 0);
        return TRUE;
    case SPI_GETMENUANIMATION: return WriteBool(pvParam, profile.menuAnimation);
    case SPI_SETMENUANIMATION:
        profile.menuAnimation = pvParam != nullptr;
        SetUserProfile(profile);
        return TRUE;
    case SPI_GETMENUFADE: return WriteBool(pvParam, profile.menuFade);
    case SPI_SETMENUFADE:
        profile.menuFade = pvParam != nullptr;
        SetUserProfile(profile);
        return TRUE;
    case SPI_GETFLATMENU: return WriteBool(pvParam, profile.flatMenu);
    case SPI_GETDROPSHADOW: return WriteBool(pvParam, profile.dropShadow);
    case SPI_GETUIEFFECTS: return WriteBool(pvParam, profile.uiEffects);
    case SPI_GETGRADIENTCAPTIONS: return WriteBool(pvParam, profile.gradientCaptions);
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETSELECTIONFADE:
    case SPI_GETCLIENTAREAANIMATION:
    // These effects share one switch. MoveSizeLoop reads SPI_GETDRAGFULLWINDOWS, so turning
    // uiEffects off also makes windows drag as an outline.
    case SPI_GETDRAGFULLWINDOWS: return WriteBool(pvParam, profile.uiEffects);
    case SPI_GETSCREENSAVEACTIVE: return WriteBool(pvParam, profile.screenSaveActive);
    case SPI_GETBEEP: return WriteBool(pvParam, true);
    case SPI_GETWHEELSCROLLLINES: return WriteUint(pvParam, profile.wheelScrollLines);
    case SPI_GETWHEELSCROLLCHARS: return WriteUint(pvParam, profile.wheelScrollChars);
    case SPI_GETSCREENSAVETIMEOUT: return WriteUint(pvParam, profile.screenSaveTimeout);
    case SPI_GETLOWPOWERTIMEOUT: return WriteUint(pvParam, profile.lowPowerTimeout);
    case SPI_GETPOWEROFFTIMEOUT: return WriteUint(pvParam, profile.powerOffTimeout);
    case SPI_SETSCREENSAVETIMEOUT:
    case SPI_SETLOWPOWERTIMEOUT:
    case SPI_SETPOWEROFFTIMEOUT:
        TimeoutSetBy(profile, action) = uiParam;  // seconds, in uiParam; 0 means never
        SetUserProfile(profile);
        if (winIni & SPIF_SENDCHANGE)
            Broadcast(WM_SETTINGCHANGE, action, 0);
        return TRUE;
    case SPI_GETMOUSEHOVERTIME: return WriteUint(pvParam, profile.mouseHoverTime);
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT: return WriteUint(pvParam, 4);
    case SPI_GETKEYBOARDDELAY: return WriteUint(pvParam, 1);
    case SPI_GETCARETWIDTH:
    case SPI_GETFOCUSBORDERWIDTH:
    case SPI_GETFOCUSBORDERHEIGHT: return WriteUint(pvParam, 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags)
{
    return rect ? PickMonitor(*rect, flags) : nullptr;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags)
{
    // An empty rectangle at the point, which PickMonitor handles through its zero-width case.
    const RECT rect{point.x, point.y, point.x, point.y};
    return PickMonitor(rect, flags);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags)
{
    RECT rect;
    // Without a window rectangle, the search uses the origin: the monitor there, else the primary
    // one. A nearest request is treated the same way, and only the null flag gives null.
    if (!GetWindowRect(window, &rect))
        return flags == MONITOR_DEFAULTTONULL ? nullptr : PickMonitor(RECT{0, 0, 0, 0}, MONITOR_DEFAULTTOPRIMARY);
    return PickMonitor(rect, flags);
}

BOOL GetMonitorInfoA(HMONITOR handle, LPMONITORINFO info)
{
    const display::Monitor* monitor = MonitorOfHandle(handle);
    // cbSize tells which of the two structures the caller passed; any other size is refused before
    // anything is written.
    if (!monitor || !info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXA)))
        return FALSE;
    info->rcMonitor = monitor->rect;
    // A custom work area applies to the primary monitor alone; the others report their own.
    info->rcWork = monitor->primary ? WorkArea() : monitor->work;
    info->dwFlags = monitor->primary ? MONITORINFOF_PRIMARY : 0;
    // Only the larger structure has room for the device name. Handle 2 yields the name ending in
    // DISPLAY2, the same text AdapterName(1) builds.
    if (info->cbSize == sizeof(MONITORINFOEXA))
        std::snprintf(reinterpret_cast<MONITORINFOEXA*>(info)->szDevice, CCHDEVICENAME, "\\\\.\\DISPLAY%u",
                      unsigned(reinterpret_cast<uintptr_t>(handle)));
    return TRUE;
}

BOOL EnumDisplayMonitors(HDC, LPCRECT clip, MONITORENUMPROC procedure, LPARAM data)
{
    if (!procedure)
        return FALSE;
    // A copy, so the loop does not depend on the shared list while the caller's procedure runs.
    const auto monitors = display::Screen::instance().config().monitors;
    for (size_t i = 0; i < monitors.size(); ++i) {
        RECT area = monitors[i].rect;
        // The procedure receives the part of the monitor inside the clip, and monitors wholly
        // outside it are skipped.
        if (clip && !IntersectRect(&area, &area, clip))
            continue;
        // A zero return from the procedure stops the enumeration and makes the whole call return
        // FALSE.
        if (!procedure(MonitorHandle(i), nullptr, &area, data))
            return FALSE;
    }
    return TRUE;
}

namespace {

// Takes its number from the handle, so the name matches szDevice from GetMonitorInfoA and can be
// passed back to EnumDisplayDevicesA.
std::string AdapterName(size_t index)
{
    return "\\\\.\\DISPLAY" + std::to_string(reinterpret_cast<uintptr_t>(MonitorHandle(index)));
}

void CopyText(char* target, size_t size, const std::string& text)
{
    // Cuts text that is too long and still terminates it, as long as size is not 0.
    std::snprintf(target, size, "%s", text.c_str());
}

}  // namespace

BOOL EnumDisplayDevicesA(LPCSTR device, DWORD index, PDISPLAY_DEVICEA info, DWORD)
{
    if (info == nullptr || info->cb < sizeof(DISPLAY_DEVICEA))
        return FALSE;
    const auto monitors = display::Screen::instance().config().monitors;
    // With no device name the index counts adapters, and with one it counts that adapter's
    // monitors. A name that matches nothing leaves adapter at the list size, which fails the range
    // check below.
    size_t adapter = index;
    if (device != nullptr) {
        // The monitors of one adapter: each adapter drives exactly one.
        adapter = monitors.size();
        for (size_t i = 0; i < monitors.size(); ++i)
            if (AdapterName(i) == device)
                adapter = i;
        // Callers count upwards until FALSE, so index 1 ends the listing of an adapter's single
        // monitor.
        if (index != 0)
            return FALSE;
    }
    if (adapter >= monitors.size())
        return FALSE;
    // Kept across the clearing, as cb may be larger than the structure known here; only the known
    // part is cleared.
    const DWORD cb = info->cb;
    std::memset(info, 0, sizeof(DISPLAY_DEVICEA));
    info->cb = cb;
    if (device == nullptr) {
        CopyText(info->DeviceName, sizeof info->DeviceName, AdapterName(adapter));
        CopyText(info->DeviceString, sizeof info->DeviceString, "Virtual Display Adapter");
        info->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
        if (monitors[adapter].primary)
            info->StateFlags |= DISPLAY_DEVICE_PRIMARY_DEVICE;
    } else {
        CopyText(info->DeviceName, sizeof info->DeviceName, AdapterName(adapter) + "\\Monitor0");
        CopyText(info->DeviceString, sizeof info->DeviceString, "Virtual Monitor");
        info->StateFlags = DISPLAY_DEVICE_ACTIVE;
    }
    return TRUE;
}

BOOL SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT context)
{
    // Checked before storing, so the shared state only ever holds a context that maps to a known
    // awareness. A later call replaces an earlier one.
    if (GetAwarenessFromDpiAwarenessContext(context) == DPI_AWARENESS_INVALID) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& state = Profile();
    std::lock_guard guard(state.lock);
    state.awareness = context;
    return TRUE;
}

DPI_AWARENESS_CONTEXT GetThreadDpiAwarenessContext()
{
    auto& state = Profile();
    std::lock_guard guard(state.lock);
    return state.awareness;
}

DPI_AWARENESS_CONTEXT GetWindowDpiAwarenessContext(HWND window)
{
    return IsWindow(window) ? GetThreadDpiAwarenessContext() : nullptr;
}

// Both per-monitor contexts map to the same awareness; an unrecognised value, null included, maps
// to invalid.
DPI_AWARENESS GetAwarenessFromDpiAwarenessContext(DPI_AWARENESS_CONTEXT context)
{
    if (context == DPI_AWARENESS_CONTEXT_UNAWARE)
        return DPI_AWARENESS_UNAWARE;
    if (context == DPI_AWARENESS_CONTEXT_SYSTEM_AWARE)
        return DPI_AWARENESS_SYSTEM_AWARE;
    if (context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE || context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)
        return DPI_AWARENESS_PER_MONITOR_AWARE;
    return DPI_AWARENESS_INVALID;
}

BOOL AreDpiAwarenessContextsEqual(DPI_AWARENESS_CONTEXT first, DPI_AWARENESS_CONTEXT second)
{
    // Compares the context values themselves, so the two per-monitor versions differ here although
    // they share one awareness.
    return first == second ? TRUE : FALSE;
}

UINT GetDpiForSystem()
{
    auto& state = Profile();
    {
        std::lock_guard guard(state.lock);
        // An unaware process is told the base DPI whatever the primary monitor's real one is.
        if (state.awareness == DPI_AWARENESS_CONTEXT_UNAWARE)
            return kBaseDpi;
    }
    return UINT(PrimaryMonitor().dpi);
}

UINT GetDpiForWindow(HWND handle)
{
    WindowPtr window = LookupWindow(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;  // a stale handle answers 0, never another window's DPI
    }
    if (!PerMonitorAware())
        return GetDpiForSystem();
    // A child window shares its top-level window's DPI, wherever it lies.
    const HWND root = GetAncestor(handle, GA_ROOT);
    RECT rect;
    // The DPI follows the monitor holding the largest part of the top-level window, so it can
    // change as that window is dragged across screens.
    GetWindowRect(root != nullptr ? root : handle, &rect);
    return MonitorDpiAt(rect);
}
