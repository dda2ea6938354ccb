// Sizes the global utilities measure for a window: its frame border and
// caption buttons at its DPI, and image lists scaled for it once.
#include <algorithm>

#include "platform/afxwin/CWnd.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowPos.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace {

// DWM attributes the caption-button size reads under composition.
constexpr DWORD kNcRenderingEnabledAttribute = 1;   // DWMWA_NCRENDERING_ENABLED
constexpr DWORD kCaptionButtonBoundsAttribute = 5;  // DWMWA_CAPTION_BUTTON_BOUNDS
// Elements of the title-bar information.
constexpr int kMinimizeButton = 2;
constexpr int kMaximizeButton = 3;
constexpr int kCloseButton = 5;

// The system uses the low four bits of a system command itself, so they are masked off: 0xF021
// still matches SC_MINIMIZE, 0xF020. Commands other than minimise and maximise get the close
// button.
int CaptionButtonElement(UINT command)
{
    switch (command & 0xFFF0u) {
    case SC_MINIMIZE: return kMinimizeButton;
    case SC_MAXIMIZE: return kMaximizeButton;
    default: return kCloseButton;
    }
}

// Under composition the buttons are no larger than the bounds the
// composition reports for them.
void LimitToCompositionBounds(HWND window, CSize& size)
{
    BOOL rendering = FALSE;
    RECT bounds{};
    // If either attribute cannot be read, or non-client rendering is off, the size stays as it
    // was.
    if (!globalData.DwmGetWindowAttribute(window, kNcRenderingEnabledAttribute, &rendering, sizeof rendering) ||
        !rendering ||
        !globalData.DwmGetWindowAttribute(window, kCaptionButtonBoundsAttribute, &bounds, sizeof bounds))
        return;
    // Width and height are limited separately, and a side without extent is skipped, since it
    // would shrink the button to nothing.
    if (bounds.right > bounds.left) size.cx = std::min<LONG>(size.cx, bounds.right - bounds.left);
    if (bounds.bottom > bounds.top) size.cy = std::min<LONG>(size.cy, bounds.bottom - bounds.top);
}

}  // namespace

CSize CKTGlobalUtils::GetFrameBorderSize(HWND window) const
{
    if (window == nullptr || !::IsWindow(window)) return CSize(0, 0);
    DWORD style = DWORD(::GetWindowLongA(window, GWL_STYLE));
    // Windows without a permanent CWnd object are measured by their raw style.
    CWnd* object = CWnd::FromHandlePermanent(window);
    CKTDockingQueries& queries = KTGetDockingQueries();
    // These corrections change the local copy of the style and not the window. A toolkit caption
    // dialog is measured as if it had a caption, and an MDI child frame as if it were not a child
    // window.
    if (object != nullptr && queries.IsToolkitCaptionDialog(object)) style |= WS_CAPTION;
    if (object != nullptr && queries.IsMDIChildFrame(object)) style &= ~DWORD(WS_CHILD);
    return CalcFrameBorderForStyle(style, globalData.GetDpiDataForWindow(window)->nDpi);
}

CSize CKTGlobalUtils::GetCaptionButtonSize(HWND window, UINT command) const
{
    NONCLIENTMETRICS metrics{};
    globalData.GetDpiDataForWindow(window)->GetNonClientMetrics(metrics);
    // The system metrics at the window's DPI are the starting value and also the answer when the
    // window cannot be asked.
    CSize size(metrics.iCaptionWidth, metrics.iCaptionHeight);
    if (!globalData.bIsWindowsVista || window == nullptr || !::IsWindow(window)) return size;
    TITLEBARINFOEX info{};
    info.cbSize = sizeof info;
    ::SendMessageA(window, WM_GETTITLEBARINFOEX, 0, reinterpret_cast<LPARAM>(&info));
    const CRect button(info.rgrect[CaptionButtonElement(command)]);
    // The structure starts zeroed, so a window that does not answer the message leaves an empty
    // rectangle and the metrics stay in force.
    if (!button.IsRectEmpty()) size = button.Size();
    if (globalData.bIsWindows10 && KTGetDockingQueries().IsLookDwmCompositionUsed())
        LimitToCompositionBounds(window, size);
    return size;
}

CSize CKTGlobalUtils::GetScaledImageSize(CKTToolBarImages& images, HWND window) const
{
    const double scale = GetDpiScaleForWindow(window);
    // This changes the caller's image list. A list whose scale is no longer 1.0 is not scaled
    // again, even for a window with another DPI.
    if (scale != 1.0 && images.GetScale() == 1.0) images.ScaleBy(scale);
    return images.GetImageSize();
}

CWnd* CKTGlobalUtils::GetPaintingWindow()
{
    const HWND window = GetPaintingWindowHwnd();
    // FromHandle may return a temporary object, so the pointer should not be kept beyond the
    // current message.
    return window != nullptr ? CWnd::FromHandle(window) : nullptr;
}
