// The base look's frames whose ribbon paints the caption: the caption
// query, the window region with rounded top corners, the non-client fill;
// and the rebar's plain-background option, read from the frames and rebars
// themselves.
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/themes/KTFrameCaptionLookQueries.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManager.h"

using namespace ktlook;

namespace {

// Each top corner loses a square of this side. The ellipse box below is about twice as wide, so
// the quarter of the ellipse that falls inside the square gives the corner its curve.
constexpr int kCornerCut = 5;
constexpr int kCornerEllipse = 11;

// The caption state of a main frame; false for windows that are none.
bool CaptionStateOf(CWnd* frame, KTFrameCaptionState& state)
{
    const auto* queries = dynamic_cast<const CKTFrameCaptionLookQueries*>(frame);
    if (queries == nullptr) return false;
    state = queries->GetCaptionState();
    return true;
}

// The plain-background option of a toolkit rebar; -1 when the window is not one.
int RebarPlainBackground(CWnd* window)
{
    if (window == nullptr || !window->IsKindOf(RUNTIME_CLASS(CKTReBar))) return -1;
    return static_cast<CKTReBar*>(window)->m_bPlainBackground != 0 ? 1 : 0;
}

bool RibbonReplacesCaption(const KTFrameCaptionState& state)
{
    // The handle is tested before IsWindowVisible because that call needs a created window. A
    // ribbon that exists but is hidden does not count as the caption.
    CKTRibbonBar* bar = state.ribbonBar;
    return bar != nullptr && bar->GetSafeHwnd() != nullptr && bar->IsWindowVisible() && bar->IsReplaceFrameCaption();
}

bool IsMaximized(CWnd* frame) { return (frame->GetStyle() & WS_MAXIMIZE) != 0; }

// The window rectangle with its two top corners cut to quarter ellipses.
void SetRoundedTopRegion(CWnd* frame, CSize size, BOOL redraw)
{
    CRgn region;
    region.CreateRectRgn(0, 0, size.cx, size.cy);
    CRgn part;
    part.CreateRectRgn(0, 0, kCornerCut, kCornerCut);
    // XOR removes the square only because it lies wholly inside the region; any part outside would
    // be added instead. The window is therefore expected to be larger than the corner shapes.
    region.CombineRgn(&region, &part, RGN_XOR);
    // A CRgn holds one handle at a time, so each shape is deleted before the next one is created
    // in the same object.
    part.DeleteObject();
    part.CreateEllipticRgn(0, 0, kCornerEllipse, kCornerEllipse);
    region.CombineRgn(&region, &part, RGN_OR);
    part.DeleteObject();
    part.CreateRectRgn(size.cx - kCornerCut, 0, size.cx, kCornerCut);
    region.CombineRgn(&region, &part, RGN_XOR);
    part.DeleteObject();
    // For a width of 200 the box runs from 190 to 201, one pixel further right than the exact
    // mirror of the left box, which would be 189 to 200.
    part.CreateEllipticRgn(size.cx - kCornerEllipse + 1, 0, size.cx + 1, kCornerEllipse);
    region.CombineRgn(&region, &part, RGN_OR);
    // The window owns the region from here on.
    ::SetWindowRgn(frame->GetSafeHwnd(), static_cast<HRGN>(region.Detach()), redraw);
}

}  // namespace

KTRegisteredMessage VIVI_REDRAW_SCROLLBAR{"VIVI_REDRAW_SCROLLBAR"};

BOOL CKTVisualManager::IsOwnerDrawnRibbonCaption(CWnd* frame)
{
    KTFrameCaptionState state;
    if (!CaptionStateOf(frame, state) || !RibbonReplacesCaption(state)) return FALSE;
    // With composition on, the answer is TRUE only if bIsWindows10 is set; with composition off,
    // it is TRUE for any frame whose ribbon replaces the caption.
    return !(IsDwmCompositionUsed() && !globalData.bIsWindows10);
}

// TRUE means that the region was settled here for a ribbon caption. FALSE covers both a frame left
// untouched and one whose region was just removed.
BOOL CKTVisualManager::UpdateFrameRegion(CWnd* frame, CSize windowSize, BOOL redraw)
{
    if (IsDwmCompositionUsed()) return FALSE;
    KTFrameCaptionState state;
    if (!CaptionStateOf(frame, state) || frame->GetSafeHwnd() == nullptr) return FALSE;
    if (state.captionExempt ||
        (state.keepsStandardCaption && (globalData.nBitsPerPixel <= 8 || HighContrast()))) {
        ::SetWindowRgn(frame->GetSafeHwnd(), nullptr, redraw);
        return FALSE;
    }
    if (!RibbonReplacesCaption(state)) return FALSE;
    // A null region gives the full rectangle back. A maximized frame would otherwise keep the
    // rounded corners set while it was smaller.
    if (IsMaximized(frame)) {
        ::SetWindowRgn(frame->GetSafeHwnd(), nullptr, redraw);
        return TRUE;
    }
    SetRoundedTopRegion(frame, windowSize, redraw);
    return TRUE;
}

BOOL CKTVisualManager::DrawFrameCaption(CWnd* frame, const CRect& clip)
{
    KTFrameCaptionState state;
    if (!CaptionStateOf(frame, state) || frame->GetSafeHwnd() == nullptr) return FALSE;
    if (!RibbonReplacesCaption(state) || state.captionExempt || !state.keepsStandardCaption) return FALSE;

    CKTWindowDC dc(frame);
    if (dc.GetSafeHdc() == nullptr) return FALSE;
    CRect window;
    frame->GetWindowRect(window);
    CRect client;
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    // The window DC has its origin at the window's top-left corner. With the window at (100,50)
    // and the client area at (108,80) on screen, the client rectangle becomes (8,30). The window
    // rectangle may be moved to zero only after this.
    client.OffsetRect(-window.TopLeft());
    dc.ExcludeClipRect(client);
    window.OffsetRect(-window.TopLeft());

    // The message carries a pointer to the local device context. SendMessage returns after the
    // receiver has finished, so the pointer is valid during the call and must not be kept.
    if ((frame->GetStyle() & (WS_HSCROLL | WS_VSCROLL)) != 0)
        frame->SendMessage(VIVI_REDRAW_SCROLLBAR, WPARAM(-1), reinterpret_cast<LPARAM>(&dc));

    if (!IsMaximized(frame)) {
        // An empty clip or a remote session leads to the whole frame being painted.
        if (!clip.IsRectEmpty() && ::GetSystemMetrics(SM_REMOTESESSION) == 0) dc.IntersectClipRect(clip);
        const BOOL active = GetStoredFrameState(frame);
        ::FillRect(dc.GetSafeHdc(), &window, ::GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        const COLORREF border = ::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWFRAME);
        dc.Draw3dRect(window, border, border);
    }
    return TRUE;
}

BOOL CKTVisualManager::IsReBarBackgroundPlain(CWnd* window)
{
    if (window == nullptr) return FALSE;
    const int own = RebarPlainBackground(window);
    // The window's own setting wins, so a rebar with the option off gives FALSE even inside a
    // plain parent. The parent is asked only when the window is no rebar.
    if (own >= 0) return own != 0;
    CWnd* parent = KTParentOf(window);
    const int ofParent = parent != nullptr ? RebarPlainBackground(parent) : -1;
    return ofParent > 0;
}
