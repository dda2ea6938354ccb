// The skinned look's frames: the window region with rounded corners. Frame
// kinds of libraries above the looks (dialogs, property sheets, popup
// menus, the ribbon bar, MDI children) are told by run-time class name.
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

constexpr int kFrameCorner = 9;
constexpr int kPopupMenuCorner = 3;

bool IsSkinnedDialog(const CWnd* window)
{
    return KTIsWindowOfClass(window, "CKTDialog") || KTIsWindowOfClass(window, "CKTPropertySheet");
}

bool IsMDIChild(const CWnd* window)
{
    return KTIsWindowOfClass(window, "CMDIChildWnd") || KTIsWindowOfClass(window, "CKTMDIChildWnd");
}

// The region of a window of the size with corners of the size, rounded all
// round or only at the top; null when it cannot be made.
HRGN MakeFrameRegion(CSize size, int corner, bool round, bool topOnly)
{
    CRgn region;
    if (!round) {
        if (!region.CreateRectRgn(0, 0, size.cx + 1, size.cy + 1)) return nullptr;
        return static_cast<HRGN>(region.Detach());
    }
    if (!region.CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, corner, corner)) return nullptr;
    if (topOnly) {
        CRgn square;
        if (!square.CreateRectRgn(0, corner, size.cx, size.cy)) return nullptr;
        region.CombineRgn(&region, &square, RGN_OR);
    }
    return static_cast<HRGN>(region.Detach());
}

}  // namespace

BOOL CKTVisualManager2007::UpdateFrameRegion(CWnd* frame, CSize windowSize, BOOL redraw)
{
    if (IsLowColor() || IsHighContrast()) return CKTVisualManager2003::UpdateFrameRegion(frame, windowSize, redraw);
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr || !m_bStyleLoaded || IsDwmCompositionUsed())
        return FALSE;
    if (KTIsWindowOfClass(frame, "CKTRibbonBar")) return FALSE;
    const HWND window = frame->GetSafeHwnd();
    int corner = kFrameCorner;
    if (KTIsWindowOfClass(frame, "CKTPopupMenu")) {
        corner = kPopupMenuCorner;
    } else if (::IsZoomed(window)) {
        ::SetWindowRgn(window, nullptr, redraw);
        return TRUE;
    }
    const bool dialog = IsSkinnedDialog(frame);
    // A skinned dialog is rounded only with a full caption.
    const bool round = !dialog || (frame->GetStyle() & WS_CAPTION) == WS_CAPTION;
    const HRGN region = MakeFrameRegion(windowSize, corner, round, dialog || IsMDIChild(frame));
    if (region == nullptr) return FALSE;
    // The window owns the region from here on.
    ::SetWindowRgn(window, region, redraw);
    return TRUE;
}
