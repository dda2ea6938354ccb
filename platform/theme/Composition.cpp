// Desktop composition as the system profile says: off by default (every
// call answers DWM_E_COMPOSITIONDISABLED), on for tests that ask. Nothing is
// drawn either way: the composed desktop has no caption buttons of its own
// and no colourisation colour.
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/com/ComBase.h"
#include "platform/theme/CompositionProfile.h"
#include "platform/theme/Theme.h"

namespace {

// The largest attribute value a window keeps (a colour, a rectangle, a policy).
constexpr DWORD kMaxAttributeSize = 64;

std::atomic<bool> g_composition{false};
std::mutex g_lock;  // guards g_attributes
std::map<std::pair<HWND, DWORD>, std::vector<BYTE>> g_attributes;
std::map<HWND, MARGINS> g_margins;  // guarded by g_lock
std::map<std::pair<HWND, bool>, ProfileIconicBitmap> g_iconic;  // guarded by g_lock
std::map<HWND, int> g_iconicInvalidations;                      // guarded by g_lock

}  // namespace

void SetProfileDwmComposition(bool on)
{
    g_composition = on;
    if (on) return;
    std::lock_guard<std::mutex> hold(g_lock);
    g_attributes.clear();
    g_margins.clear();
    g_iconic.clear();
    g_iconicInvalidations.clear();
}

bool IsProfileDwmCompositionOn() { return g_composition; }

HRESULT DwmIsCompositionEnabled(BOOL* enabled)
{
    if (enabled == nullptr) return E_INVALIDARG;
    *enabled = g_composition ? TRUE : FALSE;
    return S_OK;
}

HRESULT DwmGetColorizationColor(DWORD*, BOOL*) { return DWM_E_COMPOSITIONDISABLED; }

HRESULT DwmExtendFrameIntoClientArea(HWND window, const MARGINS* margins)
{
    if (!g_composition) return DWM_E_COMPOSITIONDISABLED;
    if (window == nullptr) return E_HANDLE;
    if (margins == nullptr) return E_INVALIDARG;
    std::lock_guard<std::mutex> hold(g_lock);
    g_margins[window] = *margins;
    return S_OK;
}

bool GetProfileFrameMargins(HWND window, MARGINS& margins)
{
    std::lock_guard<std::mutex> hold(g_lock);
    const auto found = g_margins.find(window);
    if (found == g_margins.end()) return false;
    margins = found->second;
    return true;
}

HRESULT DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    if (!g_composition) return DWM_E_COMPOSITIONDISABLED;
    if (window == nullptr) return E_HANDLE;
    if (value == nullptr || size == 0 || size > kMaxAttributeSize) return E_INVALIDARG;
    const BYTE* bytes = static_cast<const BYTE*>(value);
    std::lock_guard<std::mutex> hold(g_lock);
    g_attributes[{window, attribute}].assign(bytes, bytes + size);
    return S_OK;
}

HRESULT DwmGetWindowAttribute(HWND window, DWORD attribute, LPVOID value, DWORD size)
{
    if (!g_composition) return DWM_E_COMPOSITIONDISABLED;
    if (window == nullptr) return E_HANDLE;
    if (value == nullptr) return E_INVALIDARG;
    std::lock_guard<std::mutex> hold(g_lock);
    const auto found = g_attributes.find({window, attribute});
    // Only what was set can be read, in the size it was set with.
    if (found == g_attributes.end() || found->second.size() != size) return E_INVALIDARG;
    std::memcpy(value, found->second.data(), size);
    return S_OK;
}

// The composition takes the bitmap's picture at once; the caller keeps the bitmap.
static HRESULT StoreIconicBitmap(HWND window, HBITMAP bitmap, const POINT* offset, bool live)
{
    if (!g_composition) return DWM_E_COMPOSITIONDISABLED;
    if (window == nullptr) return E_HANDLE;
    BITMAP info{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof(info), &info) != int(sizeof(info)) || info.bmBitsPixel != 32)
        return E_INVALIDARG;
    ProfileIconicBitmap kept;
    kept.size = SIZE{info.bmWidth, info.bmHeight};
    if (offset != nullptr) kept.offset = *offset;
    std::lock_guard<std::mutex> hold(g_lock);
    g_iconic[{window, live}] = kept;
    return S_OK;
}

HRESULT DwmSetIconicThumbnail(HWND window, HBITMAP bitmap, DWORD)
{
    return StoreIconicBitmap(window, bitmap, nullptr, false);
}

HRESULT DwmSetIconicLivePreviewBitmap(HWND window, HBITMAP bitmap, POINT* offset, DWORD)
{
    return StoreIconicBitmap(window, bitmap, offset, true);
}

bool GetProfileIconicBitmap(HWND window, bool livePreview, ProfileIconicBitmap& bitmap)
{
    std::lock_guard<std::mutex> hold(g_lock);
    const auto at = g_iconic.find({window, livePreview});
    if (at == g_iconic.end()) return false;
    bitmap = at->second;
    return true;
}

HRESULT DwmInvalidateIconicBitmaps(HWND window)
{
    if (!g_composition) return DWM_E_COMPOSITIONDISABLED;
    if (window == nullptr) return E_HANDLE;
    // The bitmaps handed over are stale now: the window is asked for new ones.
    std::lock_guard<std::mutex> hold(g_lock);
    g_iconic.erase({window, false});
    g_iconic.erase({window, true});
    ++g_iconicInvalidations[window];
    return S_OK;
}

int GetProfileIconicInvalidations(HWND window)
{
    std::lock_guard<std::mutex> hold(g_lock);
    const auto at = g_iconicInvalidations.find(window);
    return at != g_iconicInvalidations.end() ? at->second : 0;
}

BOOL DwmDefWindowProc(HWND, UINT, WPARAM, LPARAM, LRESULT* result)
{
    if (result != nullptr) *result = 0;
    return FALSE;  // nothing handled: the window procedure goes on
}
