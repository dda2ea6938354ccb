// The wrappers of the functions the global data binds at run time: each
// calls its function when bound and falls back otherwise.
#include <cctype>
#include <string>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "platform/base/CodePage.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/ImageList.h"
#include "platform/controls/ComboBox.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"
#include "platform/user/WindowPos.h"
#include "toolkit/core/KTBoundFunction.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalData.h"

namespace {

constexpr int kSquareCorners = 1;
constexpr int kMaxCornerType = 3;
constexpr int kMainWindowBackdrop = 2;
constexpr DWORD kPolicyEnabled = 2;
constexpr DWORD kPolicyDisabled = 1;
constexpr int kMaxPatternSteps = 1 << 20;  // bounds the matcher on hostile patterns

// '*' and '?' against one pattern, without regard to case; iterative with
// one back-track point, so the work stays linear in practice and bounded.
bool MatchOne(const char* text, const char* pattern)
{
    // The back-track point: star is the last '*' seen, resume the text position from which the
    // rest of the pattern was last tried. A later '*' replaces both, since an earlier one never
    // needs to be retried.
    const char* star = nullptr;
    const char* resume = nullptr;
    for (int steps = 0; steps < kMaxPatternSteps; ++steps) {
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
            continue;
        }
        // At the end of the text just trailing stars may remain, as they match nothing: "ab" fits
        // "ab**" but not "ab?".
        if (*text == '\0') {
            while (*pattern == '*') ++pattern;
            return *pattern == '\0';
        }
        const bool same = std::tolower(static_cast<unsigned char>(*text)) ==
                          std::tolower(static_cast<unsigned char>(*pattern));
        if (*pattern != '\0' && (*pattern == '?' || same)) {
            ++text;
            ++pattern;
            continue;
        }
        // A mismatch with no star behind it is final; with one, the star takes one more character
        // and the rest of the pattern starts over. For "aab" against "*ab", the first try fails at
        // the second 'a', resume moves on by one, and "ab" then matches to the end.
        if (star == nullptr) return false;
        pattern = star + 1;
        text = ++resume;
    }
    // Running out of steps counts as no match.
    return false;
}

}  // namespace

BOOL KTGLOBAL_DATA::IsDwmCompositionEnabled()
{
    using Proc = HRESULT (*)(BOOL*);
    auto enabled = KTBoundFunction<Proc>(pfnDwmIsCompositionEnabled);
    // bDwmCompositionOff overrules the system's answer, and a failed query also reads as off.
    // DrawTextOnGlass and DrawThemeIcon rely on this to choose between themed and plain drawing.
    if (enabled == nullptr || bDwmCompositionOff) return FALSE;
    BOOL on = FALSE;
    return enabled(&on) == S_OK ? on : FALSE;
}

BOOL KTGLOBAL_DATA::SetDialogDpiChangeBehavior(HWND window, DWORD mask, DWORD values)
{
    using Proc = BOOL (*)(HWND, DWORD, DWORD);
    auto set = KTBoundFunction<Proc>(pfnSetDialogDpiChangeBehavior);
    return set != nullptr ? set(window, mask, values) : FALSE;
}

BOOL KTGLOBAL_DATA::GetComboBoxInfo(HWND combo, struct tagCOMBOBOXINFO* info)
{
    using Proc = BOOL (*)(HWND, COMBOBOXINFO*);
    auto get = KTBoundFunction<Proc>(pfnGetComboBoxInfo);
    return get != nullptr && info != nullptr ? get(combo, info) : FALSE;
}

BOOL KTGLOBAL_DATA::DwmExtendFrameIntoClientArea(HWND window, const MARGINS* margins, BOOL backdrop)
{
    using Proc = HRESULT (*)(HWND, const MARGINS*);
    auto extend = KTBoundFunction<Proc>(pfnDwmExtendFrameIntoClientArea);
    // Success here means exactly S_OK. The TRUE returned at the end speaks for the frame extension
    // alone: the backdrop below is an extra whose failure is ignored.
    if (extend == nullptr || extend(window, margins) != S_OK) return FALSE;
    // The backdrop needs a real top margin. Margins of -1, which ask for glass over the whole
    // window, therefore get none.
    if (backdrop && bIsWindows11 && margins != nullptr && margins->cyTopHeight > 0) {
        const int type = kMainWindowBackdrop;
        DwmSetWindowAttribute(window, DWMWA_SYSTEMBACKDROP_TYPE, &type, sizeof type);
    }
    return TRUE;
}

LRESULT KTGLOBAL_DATA::DwmDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    using Proc = BOOL (*)(HWND, UINT, WPARAM, LPARAM, LRESULT*);
    auto defProc = KTBoundFunction<Proc>(pfnDwmDefWindowProc);
    // -1 tells the caller that the function is not bound. Otherwise the answer is what the
    // function stored, or the initial 0 when it stored nothing; its own BOOL is not passed on.
    if (defProc == nullptr) return -1;
    LRESULT result = 0;
    defProc(window, message, wParam, lParam, &result);
    return result;
}

BOOL KTGLOBAL_DATA::DwmGetWindowAttribute(HWND window, DWORD attribute, LPVOID value, DWORD size)
{
    using Proc = HRESULT (*)(HWND, DWORD, LPVOID, DWORD);
    auto get = KTBoundFunction<Proc>(pfnDwmGetWindowAttribute);
    return get != nullptr && get(window, attribute, value, size) == S_OK;
}

BOOL KTGLOBAL_DATA::DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    using Proc = HRESULT (*)(HWND, DWORD, LPCVOID, DWORD);
    auto set = KTBoundFunction<Proc>(pfnDwmSetWindowAttribute);
    return set != nullptr && set(window, attribute, value, size) == S_OK;
}

BOOL KTGLOBAL_DATA::SetWindowNCRenderingPolicy(HWND window, BOOL enable)
{
    // The BOOL cannot be passed as it is: TRUE is 1, which is the value of kPolicyDisabled.
    const DWORD policy = enable ? kPolicyEnabled : kPolicyDisabled;
    return DwmSetWindowAttribute(window, DWMWA_NCRENDERING_POLICY, &policy, sizeof policy);
}

// Settles the corner type in three steps: the window is asked first, an answer of 1 to 3 replaces
// the caller's type, and an answer of 0 keeps it, or lets the look choose if the caller passed 0
// too. Any other answer ends the call with nothing set. TRUE means that the attribute was set and
// the corners are not square, so a successful change to square corners also returns FALSE.
BOOL KTGLOBAL_DATA::ApplyWindowCornerPreference(HWND window, int cornerType)
{
    if (!bIsWindows11 || !IsWindow(window)) return FALSE;
    const LRESULT answer = SendMessage(window, VIVI_GETWINDOWCORNERTYPE, static_cast<WPARAM>(cornerType), 0);
    if (answer >= kSquareCorners && answer <= kMaxCornerType)
        cornerType = static_cast<int>(answer);
    else if (answer != 0)
        return FALSE;
    // Neither the window nor the caller has an opinion: the look decides.
    else if (cornerType == 0)
        cornerType = KTGetDockingQueries().GetLookWindowCornerType(CWnd::FromHandle(window));
    if (!DwmSetWindowAttribute(window, DWMWA_WINDOW_CORNER_PREFERENCE, &cornerType, sizeof cornerType)) return FALSE;
    return cornerType != kSquareCorners;
}

// Square is the answer for whatever cannot be asked: a system before Windows 11, a dead window or
// a failed query. Callers cannot tell these from a window that really has square corners.
int KTGLOBAL_DATA::GetWindowCornerPreference(HWND window)
{
    int preference = kSquareCorners;
    if (!bIsWindows11 || !IsWindow(window)) return kSquareCorners;
    if (!DwmGetWindowAttribute(window, DWMWA_WINDOW_CORNER_PREFERENCE, &preference, sizeof preference))
        return kSquareCorners;
    return preference;
}

BOOL KTGLOBAL_DATA::SetWindowBorderColor(HWND window, COLORREF color)
{
    if (!bIsWindows11 || !IsWindow(window)) return FALSE;
    return DwmSetWindowAttribute(window, DWMWA_BORDER_COLOR, &color, sizeof color);
}

BOOL KTGLOBAL_DATA::DwmInvalidateIconicBitmaps(HWND window)
{
    using Proc = HRESULT (*)(HWND);
    auto invalidate = KTBoundFunction<Proc>(pfnDwmInvalidateIconicBitmaps);
    return invalidate != nullptr && invalidate(window) == S_OK;
}

BOOL KTGLOBAL_DATA::DwmSetIconicThumbnail(HWND window, HBITMAP bitmap, DWORD flags)
{
    using Proc = HRESULT (*)(HWND, HBITMAP, DWORD);
    auto set = KTBoundFunction<Proc>(pfnDwmSetIconicThumbnail);
    return set != nullptr && set(window, bitmap, flags) == S_OK;
}

BOOL KTGLOBAL_DATA::DwmSetIconicLivePreviewBitmap(HWND window, HBITMAP bitmap, POINT* offset, DWORD flags)
{
    using Proc = HRESULT (*)(HWND, HBITMAP, POINT*, DWORD);
    auto set = KTBoundFunction<Proc>(pfnDwmSetIconicLivePreviewBitmap);
    return set != nullptr && set(window, bitmap, offset, flags) == S_OK;
}

BOOL KTGLOBAL_DATA::DwmGetColorizationColor(DWORD* color, BOOL* opaque)
{
    using Proc = HRESULT (*)(DWORD*, BOOL*);
    auto get = KTBoundFunction<Proc>(pfnDwmGetColorizationColor);
    return get != nullptr && get(color, opaque) == S_OK;
}

// Tries up to three sources for the background and stops at the first that paints: the toolkit's
// own message to the parent, the theme's function, then a plain WM_ERASEBKGND to the parent. The
// result tells whether one of them reported success; on FALSE the caller still has to fill the
// area. A null rect leaves the clipping as it was.
BOOL KTGLOBAL_DATA::DrawParentBackground(HWND window, CDC* dc, LPCRECT rect)
{
    if (window == nullptr || !IsWindow(window) || dc == nullptr) return FALSE;
    const HDC hdc = dc->GetSafeHdc();
    // The caller's clip region comes back on every exit, whatever it was.
    const HRGN savedClip = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 when there is a clip region, 0 when there is none and -1 on error. The
    // difference matters at the end, where selecting the empty savedClip instead of null would
    // clip away all later drawing.
    const bool hadClip = GetClipRgn(hdc, savedClip) == 1;
    if (rect != nullptr) {
        const HRGN clip = CreateRectRgnIndirect(rect);
        SelectClipRgn(hdc, clip);
        // Selecting a clip region copies it, so the handle can be deleted at once.
        DeleteObject(clip);
    }
    const HWND parent = GetParent(window);
    BOOL painted = FALSE;
    if (parent != nullptr)
        painted = SendMessage(parent, VIVI_ONERASECHILDCONTROLBACKGROUND, reinterpret_cast<WPARAM>(hdc),
                              reinterpret_cast<LPARAM>(window)) != 0;
    using ThemeProc = HRESULT (*)(HWND, HDC, const RECT*);
    auto themed = KTBoundFunction<ThemeProc>(pfnDrawThemeParentBackground);
    // A dialog bar paints its own background: the theme's picture of it is
    // not asked for.
    const bool dialogBar = parent != nullptr && KTGetDockingQueries().IsDialogBar(CWnd::FromHandle(parent));
    // The theme's function sends messages to the parent, whose handler may call this method again.
    // The flag keeps such a nested call from entering the theme's function a second time; it goes
    // on to WM_ERASEBKGND instead.
    if (!painted && themed != nullptr && !dialogBar && !bInDrawParentBackground) {
        bInDrawParentBackground = TRUE;
        painted = themed(window, hdc, rect) == S_OK;
        bInDrawParentBackground = FALSE;
    }
    if (!painted && parent != nullptr) {
        // The parent paints in its own client coordinates, so the origin is shifted by the child's
        // place in it. For a child at (30, 20) the window origin becomes (30, 20), and what the
        // parent draws there lands on the child's (0, 0). The previous origin is put back right
        // after the message.
        POINT origin{0, 0};
        MapWindowPoints(window, parent, &origin, 1);
        POINT previous{};
        SetWindowOrgEx(hdc, origin.x, origin.y, &previous);
        painted = SendMessage(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0;
        SetWindowOrgEx(hdc, previous.x, previous.y, nullptr);
    }
    SelectClipRgn(hdc, hadClip ? savedClip : nullptr);
    DeleteObject(savedClip);
    return painted;
}

// Draws through the theme when there is a theme handle, the function is bound and composition is
// on, and returns TRUE for that route even if the drawing call fails. Otherwise it draws plain
// text and returns FALSE, leaving out glowSize and color. rect is a copy, so a rectangle adjusted
// by the drawing flags does not reach the caller.
BOOL KTGLOBAL_DATA::DrawTextOnGlass(HTHEME theme, CDC* dc, int part, int state, const CString& text, CRect rect,
                                   DWORD flags, int glowSize, COLORREF color)
{
    using Proc = HRESULT (*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, LPRECT, const DTTOPTS*);
    auto drawThemed = KTBoundFunction<Proc>(pfnDrawThemeTextEx);
    if (theme != nullptr && drawThemed != nullptr && IsDwmCompositionEnabled()) {
        // The length counts the terminating null because -1 is passed for the source length. If
        // the conversion fails the buffer holds a single null, and an empty text is drawn.
        const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
        std::u16string wide(static_cast<std::size_t>(length > 0 ? length : 1), u'\0');
        if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
        DTTOPTS options{};
        options.dwSize = sizeof options;
        options.dwFlags = DTT_COMPOSITED;
        if (glowSize >= 1) {
            options.dwFlags |= DTT_GLOWSIZE;
            options.iGlowSize = glowSize;
        }
        // A color of -1 stands for none given, which leaves the choice to the theme.
        if (color != static_cast<COLORREF>(-1)) {
            options.dwFlags |= DTT_TEXTCOLOR;
            options.crText = color;
        }
        drawThemed(theme, dc->GetSafeHdc(), part, state, wide.c_str(), -1, flags, &rect, &options);
        return TRUE;
    }
    dc->DrawText(text, text.GetLength(), &rect, flags);
    return FALSE;
}

BOOL KTGLOBAL_DATA::DrawThemeIcon(HTHEME theme, CDC* dc, HICON icon, CRect rect)
{
    if (dc == nullptr || icon == nullptr) return FALSE;
    using Proc = HRESULT (*)(HTHEME, HDC, int, int, LPCRECT, HIMAGELIST, int);
    auto drawThemed = KTBoundFunction<Proc>(pfnDrawThemeIcon);
    if (theme != nullptr && drawThemed != nullptr && IsDwmCompositionEnabled()) {
        // The theme's function takes an image list, not an icon, so a list with one image of the
        // target size is built for this call. Adding the icon copies its picture: the caller keeps
        // the icon. If the list cannot be made, the plain drawing below takes over.
        HIMAGELIST list = ImageList_Create(rect.Width(), rect.Height(), ILC_COLOR32 | ILC_MASK, 1, 0);
        if (list != nullptr) {
            ImageList_AddIcon(list, icon);
            drawThemed(theme, dc->GetSafeHdc(), 0, 0, &rect, list, 0);
            ImageList_Destroy(list);
            return TRUE;
        }
    }
    ::DrawState(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, rect.left, rect.top, rect.Width(),
                rect.Height(), DST_ICON);
    return FALSE;
}

BOOL KTGLOBAL_DATA::SetWindowTheme(HWND window, LPCWSTR application, LPCWSTR idList)
{
    using Proc = HRESULT (*)(HWND, LPCWSTR, LPCWSTR);
    auto set = KTBoundFunction<Proc>(pfnSetWindowTheme);
    if (window == nullptr || !IsWindow(window) || set == nullptr) return FALSE;
    return set(window, application, idList) >= 0;
}

void KTGLOBAL_DATA::SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags)
{
    using Proc = BOOL (*)(HWND, COLORREF, BYTE, DWORD);
    if (auto set = KTBoundFunction<Proc>(pfnSetLayeredWindowAttributes)) set(window, key, alpha, flags);
}

BOOL KTGLOBAL_DATA::UpdateLayeredWindow(HWND window, HDC screen, POINT* position, SIZE* size, HDC source,
                                        POINT* sourcePoint, COLORREF key, BLENDFUNCTION* blend, DWORD flags)
{
    using Proc = BOOL (*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
    auto update = KTBoundFunction<Proc>(pfnUpdateLayeredWindow);
    return update != nullptr ? update(window, screen, position, size, source, sourcePoint, key, blend, flags) : FALSE;
}

BOOL KTGLOBAL_DATA::PrintWindow(HWND window, HDC dc, UINT flags)
{
    using Proc = BOOL (*)(HWND, HDC, UINT);
    auto print = KTBoundFunction<Proc>(pfnPrintWindow);
    return print != nullptr ? print(window, dc, flags) : FALSE;
}

// The bound function returns nothing, so TRUE means just that the event was passed on.
BOOL KTGLOBAL_DATA::NotifyWinEvent(DWORD event, HWND window, LONG objectId, LONG childId)
{
    using Proc = void (*)(DWORD, HWND, LONG, LONG);
    auto notify = KTBoundFunction<Proc>(pfnNotifyWinEvent);
    if (notify == nullptr) return FALSE;
    notify(event, window, objectId, childId);
    return TRUE;
}

BOOL KTGLOBAL_DATA::TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    using Proc = BOOL (*)(LPTRACKMOUSEEVENT);
    auto trackEvent = KTBoundFunction<Proc>(pfnTrackMouseEvent);
    return trackEvent != nullptr ? trackEvent(track) : FALSE;
}

// Uses the shell's matcher when bound. The fallback splits the pattern at ';', trims spaces around
// the parts, skips empty ones and returns TRUE at the first match, so "a.log" fits "*.txt; *.log"
// through the second part. An empty pattern matches nothing there.
BOOL KTGLOBAL_DATA::PathMatchSpec(LPCSTR path, LPCSTR pattern)
{
    using Proc = BOOL (*)(LPCSTR, LPCSTR);
    if (auto match = KTBoundFunction<Proc>(pfnPathMatchSpecA)) return match(path, pattern);
    if (path == nullptr || pattern == nullptr) return FALSE;
    // Without the shell the toolkit matches by itself: never "everything".
    std::string patterns(pattern);
    std::size_t start = 0;
    // After the last part start becomes size + 1, which ends the loop. For "a;b", of size 3, start
    // runs through 0, 2 and 4.
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        std::string one = patterns.substr(start, end - start);
        while (!one.empty() && one.front() == ' ') one.erase(one.begin());
        while (!one.empty() && one.back() == ' ') one.pop_back();
        if (!one.empty() && MatchOne(path, one.c_str())) return TRUE;
        start = end + 1;
    }
    return FALSE;
}
