/*
 * Configures touch gestures for windows and turns gesture messages into calls of the OnGesture
 * handlers. A CKTGestureConfig collects want and block bits per gesture, and the shared manager
 * hands them to the system through functions looked up at run time. ProcessGestureMessage then
 * reads each message and lets Dispatch pick the handler. Zoom, pan and rotate are relative, so the
 * point and argument of the previous message are kept between calls. A result of TRUE means the
 * message still needs default handling, FALSE that it was consumed and its handle closed.
 */
#include "toolkit/core/KTGesture.h"

#include <numbers>

#include "platform/base/Module.h"
#include "platform/user/Window.h"
#include "platform/user/WindowPos.h"
#include "toolkit/core/KTBoundFunction.h"

namespace {

constexpr const char* kLegacyProperty = "BCBPGestureLegacy";
constexpr DWORD kPanDefaultWant =
    GC_PAN_WITH_SINGLE_FINGER_VERTICALLY | GC_PAN_WITH_GUTTER | GC_PAN_WITH_INERTIA;  // 26
constexpr double kRotationScale = 65535.0;

// A module that failed to load gives null pointers too, so the wrappers below need only test the
// function pointer.
FARPROC BindGestureCall(HMODULE module, const char* name)
{
    return module != nullptr ? GetProcAddress(module, name) : nullptr;
}

// The angle an argument encodes: 0..65535 over -2 pi .. 2 pi.
double DecodedAngle(ULONGLONG argument)
{
    // Only the low 16 bits count. 0 gives -2 pi, 65535 gives 2 pi, and the midpoint 32767.5 would
    // be 0.
    return static_cast<double>(argument & 0xFFFF) / kRotationScale * 4.0 * std::numbers::pi - 2.0 * std::numbers::pi;
}

}  // namespace

// ---- configuration ----

CKTGestureConfig::CKTGestureConfig()
    : m_entries{{GID_ZOOM, GC_ALLGESTURES, 0},
                {GID_PAN, kPanDefaultWant, GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY},
                {GID_ROTATE, 0, GC_ALLGESTURES},
                {GID_TWOFINGERTAP, GC_ALLGESTURES, 0},
                {GID_PRESSANDTAP, GC_ALLGESTURES, 0}}
{
}

const GESTURECONFIG* CKTGestureConfig::Find(DWORD id) const
{
    for (const GESTURECONFIG& entry : m_entries)
        if (entry.dwID == id) return &entry;
    return nullptr;
}

// Adds to the bits already set instead of replacing them. Clearing each new bit from the opposite
// mask keeps a gesture from being wanted and blocked at once; a bit passed in both masks ends up
// in neither. An id without an entry changes nothing and returns FALSE.
BOOL CKTGestureConfig::SetGestureFlags(DWORD id, DWORD want, DWORD block)
{
    auto* entry = const_cast<GESTURECONFIG*>(Find(id));
    if (entry == nullptr) return FALSE;
    entry->dwWant |= want;
    entry->dwBlock |= block;
    entry->dwWant &= ~block;
    entry->dwBlock &= ~want;
    return TRUE;
}

void CKTGestureConfig::EnableZoom(BOOL on)
{
    SetGestureFlags(GID_ZOOM, on ? 1 : 0, on ? 0 : 1);
}

void CKTGestureConfig::EnableRotate(BOOL on)
{
    SetGestureFlags(GID_ROTATE, on ? 1 : 0, on ? 0 : 1);
}

void CKTGestureConfig::EnableTwoFingerTap(BOOL on)
{
    SetGestureFlags(GID_TWOFINGERTAP, on ? 1 : 0, on ? 0 : 1);
}

void CKTGestureConfig::EnablePressAndTap(BOOL on)
{
    SetGestureFlags(GID_PRESSANDTAP, on ? 1 : 0, on ? 0 : 1);
}

void CKTGestureConfig::EnablePan(BOOL on, DWORD flags)
{
    if (!on) {
        SetGestureFlags(GID_PAN, 0, kAllPanBits);
        return;
    }
    // GC_PAN stands for every pan bit. Otherwise the chosen bits are wanted and all the rest
    // blocked, so earlier pan choices, including the defaults, do not linger.
    const DWORD wanted = (flags & GC_PAN) != 0 ? kAllPanBits : (flags & kAllPanBits);
    SetGestureFlags(GID_PAN, wanted, kAllPanBits & ~wanted);
}

// ---- manager ----

CKTGestureManager::CKTGestureManager()
{
    BindGestureFunctions();
    BindPanningFeedbackFunctions();
}

void CKTGestureManager::BindGestureFunctions()
{
    if (hUser32 == nullptr) hUser32 = LoadLibraryA("USER32.DLL");
    pfnGetGestureInfo = BindGestureCall(hUser32, "GetGestureInfo");
    pfnCloseGestureInfoHandle = BindGestureCall(hUser32, "CloseGestureInfoHandle");
    pfnSetGestureConfig = BindGestureCall(hUser32, "SetGestureConfig");
    pfnGetGestureConfig = BindGestureCall(hUser32, "GetGestureConfig");
}

void CKTGestureManager::BindPanningFeedbackFunctions()
{
    if (hUxTheme == nullptr) hUxTheme = LoadLibraryA("UxTheme.dll");
    pfnBeginPanningFeedback = BindGestureCall(hUxTheme, "BeginPanningFeedback");
    pfnEndPanningFeedback = BindGestureCall(hUxTheme, "EndPanningFeedback");
    pfnUpdatePanningFeedback = BindGestureCall(hUxTheme, "UpdatePanningFeedback");
}

BOOL CKTGestureManager::ApplyGestureConfig(HWND window, const CKTGestureConfig& config, BOOL legacy)
{
    using Proc = BOOL (*)(HWND, DWORD, UINT, PGESTURECONFIG, UINT);
    auto set = KTBoundFunction<Proc>(pfnSetGestureConfig);
    if (set == nullptr) return FALSE;
    // The system call takes a non-const array, so it gets a copy and config stays untouched.
    GESTURECONFIG entries[CKTGestureConfig::kEntries];
    for (int i = 0; i < CKTGestureConfig::kEntries; ++i) entries[i] = config.GetEntries()[i];
    if (!set(window, 0, CKTGestureConfig::kEntries, entries, sizeof(GESTURECONFIG))) return FALSE;
    // Stored only once the system has accepted the configuration. The value 0 reads back as null,
    // so a later call with legacy FALSE switches a window back, and a window without the property
    // counts as not legacy.
    SetPropA(window, kLegacyProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(legacy ? 1 : 0)));
    return TRUE;
}

BOOL CKTGestureManager::GetGestureInfo(HGESTUREINFO info, PGESTUREINFO result)
{
    using Proc = BOOL (*)(HGESTUREINFO, PGESTUREINFO);
    auto get = KTBoundFunction<Proc>(pfnGetGestureInfo);
    return get != nullptr ? get(info, result) : FALSE;
}

void CKTGestureManager::CloseGestureInfoHandle(HGESTUREINFO info)
{
    using Proc = BOOL (*)(HGESTUREINFO);
    if (auto close = KTBoundFunction<Proc>(pfnCloseGestureInfoHandle)) close(info);
}

void CKTGestureManager::BeginPanningFeedback(HWND window)
{
    using Proc = BOOL (*)(HWND);
    if (auto begin = KTBoundFunction<Proc>(pfnBeginPanningFeedback)) begin(window);
}

void CKTGestureManager::EndPanningFeedback(HWND window, BOOL animateBack)
{
    using Proc = BOOL (*)(HWND, BOOL);
    if (auto end = KTBoundFunction<Proc>(pfnEndPanningFeedback)) end(window, animateBack);
}

void CKTGestureManager::UpdatePanningFeedback(HWND window, LONG x, LONG y, BOOL inInertia)
{
    using Proc = BOOL (*)(HWND, LONG, LONG, BOOL);
    if (auto update = KTBoundFunction<Proc>(pfnUpdatePanningFeedback)) update(window, x, y, inInertia);
}

// One manager serves all callers; it is built on the first call, which is when the libraries are
// loaded.
CKTGestureManager& KTGetGestureManager()
{
    static CKTGestureManager manager;
    return manager;
}

BOOL IsGestureLegacy(HWND window)
{
    return GetPropA(window, kLegacyProperty) != nullptr;
}

// ---- decoding ----

BOOL CKTGestureBase::ProcessGestureMessage(HWND window, WPARAM, LPARAM lParam)
{
    // Legacy windows leave the message entirely to default handling, before its handle is even
    // read.
    if (IsGestureLegacy(window)) return TRUE;
    if (!m_info) m_info = std::make_unique<GESTUREINFO>();
    *m_info = GESTUREINFO{};
    // The system checks this size, so it must be set again after each clearing and before the
    // query.
    m_info->cbSize = sizeof(GESTUREINFO);
    const auto handle = reinterpret_cast<HGESTUREINFO>(lParam);
    if (!KTGetGestureManager().GetGestureInfo(handle, m_info.get())) {
        *m_info = GESTUREINFO{};
        return TRUE;
    }
    POINT point{m_info->ptsLocation.x, m_info->ptsLocation.y};
    // Gesture locations arrive in screen coordinates, while the handlers and m_previousPoint use
    // client ones.
    ScreenToClient(window, &point);
    switch (m_info->dwID) {
    case GID_BEGIN:
        m_previousPoint = point;
        // Gives the first relative message something to compare with.
        m_previousArgument = m_info->ullArguments;
        OnGestureBegin();
        return TRUE;
    case GID_END:
        // State is reset before the handler runs, so OnGestureEnd already sees no gesture in
        // progress.
        m_previousArgument = 0;
        m_previousPoint = POINT{-1, -1};
        *m_info = GESTUREINFO{};
        OnGestureEnd();
        return TRUE;
    default:
        break;
    }
    // Dispatch must run before the two assignments below, since it measures against the previous
    // point and argument. They are updated even when the gesture is not handled, so the next step
    // stays relative to this message.
    const BOOL handled = Dispatch(window, *m_info, point);
    m_previousPoint = point;
    m_previousArgument = m_info->ullArguments;
    // An unhandled message keeps its handle open because default handling still needs it; a
    // consumed one must close it here.
    if (!handled) return TRUE;
    KTGetGestureManager().CloseGestureInfoHandle(handle);
    return FALSE;
}

BOOL CKTGestureBase::Dispatch(HWND window, const GESTUREINFO& info, POINT point)
{
    CKTGestureManager& manager = KTGetGestureManager();
    switch (info.dwID) {
    case GID_ZOOM:
        // Avoids dividing by zero; the current argument is still stored afterwards, so the next
        // message can yield a ratio. Finger distances 200 then 300 give a factor of 1.5.
        if (m_previousArgument == 0) return FALSE;
        return OnGestureZoom(point, static_cast<double>(static_cast<LONG>(info.ullArguments)) /
                                        static_cast<double>(static_cast<LONG>(m_previousArgument)));
    case GID_PAN: {
        if ((info.dwFlags & GF_BEGIN) != 0)
            manager.BeginPanningFeedback(window);
        else if ((info.dwFlags & GF_END) != 0)
            manager.EndPanningFeedback(window, TRUE);
        // Stays zero unless the pan handler reports movement past its limit, and then no feedback
        // is sent.
        SIZE overshoot{0, 0};
        const BOOL handled = OnGesturePan(m_previousPoint, point, overshoot);
        if (overshoot.cx != 0 || overshoot.cy != 0)
            manager.UpdatePanningFeedback(window, overshoot.cx, overshoot.cy, (info.dwFlags & GF_INERTIA) != 0);
        return handled;
    }
    case GID_ROTATE:
        // The opening message has no earlier rotation angle to subtract; its own argument becomes
        // the base for the next one.
        if ((info.dwFlags & GF_BEGIN) != 0) return FALSE;
        // The turn since the previous message: no rotation is 0.
        return OnGestureRotate(point, DecodedAngle(m_previousArgument) - DecodedAngle(info.ullArguments));
    case GID_TWOFINGERTAP: return OnGestureTwoFingerTap(point);
    case GID_PRESSANDTAP: return OnGesturePressAndTap(point, static_cast<LONG>(info.ullArguments));
    default: return FALSE;
    }
}
