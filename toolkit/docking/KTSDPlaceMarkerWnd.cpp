/*
 * Shows a single-colour popup whose window region gives it the form of a rectangle, a frame, a tab
 * or a tab's outline. The constructor settles the colour and CreateMarker makes the window;
 * SetMarkerRect then moves, reshapes and shows it, and Hide takes it away. ApplyShape rebuilds the
 * region from the current client size, both on request and from OnSize, so the shape member has to
 * be set before the window is resized. The last rectangle is remembered to skip repeated moves.
 */
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/core/KTColor.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"

namespace {

constexpr COLORREF kMarkerBlue = RGB(47, 103, 190);
constexpr int kLightenPercent = 105;
constexpr int kEdge = 4;
constexpr int kTabLeft = 10;
constexpr int kTabWidth = 40;
constexpr DWORD kClassBit = 0x100;
constexpr double kFlatLightness = 0.9;

// Integer arithmetic rounds down and the cap stops the byte from wrapping: 190 becomes 199, while
// 250 would give 262 and is held at 255.
BYTE Lighten(BYTE component) { return static_cast<BYTE>(std::min(255, component * kLightenPercent / 100)); }

// A translucent marker is a little lighter: its components 5 % up where the
// display blends, else its hue and saturation at a light HLS lightness.
COLORREF TranslucentColour(COLORREF colour)
{
    if (globalData.bLayeredWindows && globalData.nBitsPerPixel > 8)
        return RGB(Lighten(GetRValue(colour)), Lighten(GetGValue(colour)), Lighten(GetBValue(colour)));
    CKTColor light = CKTColor::FromColorRef(colour);
    light.SetLightness(kFlatLightness);
    return light.ToColorRef();
}

// The tab shape: the body above a strip of the tab height, and the tab in
// that strip from the left.
HRGN TabShape(const CRect& rect, int tabHeight, int narrower, HWND window)
{
    const int e = globalUtils.ScaleIntForWindow(kEdge, window);
    CRect body = rect;
    body.bottom -= tabHeight;
    const int left = rect.left + globalUtils.ScaleIntForWindow(kTabLeft, window);
    // The tab ends early enough to stay inside the body. Unscaled, a body 200 wide gives a tab
    // from 10 to 50, and one 40 wide gives 10 to 32. The narrower argument shortens the inner tab
    // of an outline.
    const int right = std::min(left + globalUtils.ScaleIntForWindow(kTabWidth, window) - narrower,
                               static_cast<int>(body.right) - e - 4);
    HRGN shape = ::CreateRectRgn(body.left, body.top, body.right, body.bottom);
    // When the rectangle is too narrow the right end falls back to the left one, which makes the
    // tab empty instead of reversed.
    HRGN tab = ::CreateRectRgn(left, body.bottom, std::max(left, right), rect.bottom);
    ::CombineRgn(shape, shape, tab, RGN_OR);
    ::DeleteObject(tab);
    return shape;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKTSDPlaceMarkerWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CKTSDPlaceMarkerWnd::CKTSDPlaceMarkerWnd(int shape, COLORREF colour, int alpha)
    : m_nShape(shape), m_nAlpha(alpha), m_colour(colour == kDefaultColour ? kMarkerBlue : colour)
{
    // An alpha of -1 keeps the colour exactly as given.
    if (m_nAlpha != -1) m_colour = TranslucentColour(m_colour);
    m_brush.CreateSolidBrush(m_colour);
}

BOOL CKTSDPlaceMarkerWnd::CreateMarker(const CRect& rect, CWnd* owner, BOOL selfDeleting)
{
    m_bSelfDeleting = selfDeleting;
    const DWORD exStyle = (globalData.bLayeredWindows ? WS_EX_LAYERED : 0) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    // Without an owner the popup is attached to the top-level parent of the main window, if there
    // is one.
    if (owner == nullptr && AfxGetMainWnd() != nullptr) owner = AfxGetMainWnd()->GetTopLevelParent();
    if (!CWnd::CreateEx(exStyle, AfxRegisterWndClass(CS_SAVEBITS | CS_OWNDC), nullptr, WS_POPUP | kClassBit, rect,
                        owner, 0))
        return FALSE;
    if (globalData.bLayeredWindows && m_nAlpha != -1)
        ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, static_cast<BYTE>(m_nAlpha), LWA_ALPHA);
    // An empty rectangle creates the marker hidden; SetMarkerRect shows it later.
    if (!rect.IsRectEmpty()) {
        m_rectLast = rect;
        ApplyShape();
        ShowWindow(SW_SHOWNOACTIVATE);
    }
    return TRUE;
}

HRGN CKTSDPlaceMarkerWnd::MakeShapeRegion(int shape, const CRect& client, HWND window)
{
    const int e = globalUtils.ScaleIntForWindow(kEdge, window);
    const DAVI_GLOBAL_DATA_DPI* dpi = globalData.GetDpiDataForWindow(window);
    // The tab is as tall as a line of text plus its margin at the window's DPI, or the global text
    // height if no DPI data is found.
    const int tabHeight = dpi != nullptr ? dpi->nTextHeight + dpi->nTextMargin : globalData.nTextHeight;
    switch (shape) {
    case kFrame: {
        HRGN outer = ::CreateRectRgn(client.left, client.top, client.right, client.bottom);
        // Cutting out the inner rectangle leaves a ring: unscaled, a 100 by 60 client loses (4, 4)
        // to (96, 56).
        HRGN inner = ::CreateRectRgn(client.left + e, client.top + e, client.right - e, client.bottom - e);
        ::CombineRgn(outer, outer, inner, RGN_DIFF);
        ::DeleteObject(inner);
        return outer;
    }
    case kTab:
        return TabShape(client, tabHeight, 0, window);
    case kTabOutline: {
        HRGN outer = TabShape(client, tabHeight, 0, window);
        CRect shrunk = client;
        shrunk.DeflateRect(e, e);
        // The inner rectangle starts 4 further right and its tab is 8 shorter, so unscaled it
        // spans 14 to 46 inside 10 to 50, which leaves walls 4 thick.
        HRGN inner = TabShape(shrunk, tabHeight, 2 * e, window);
        ::CombineRgn(outer, outer, inner, RGN_DIFF);
        ::DeleteObject(inner);
        return outer;
    }
    default:
        // A null region makes SetWindowRgn remove the old one, so the window is a full rectangle
        // again.
        return nullptr;
    }
}

// The system owns the region once SetWindowRgn has accepted it, so it must not be deleted or used
// afterwards.
void CKTSDPlaceMarkerWnd::ApplyShape()
{
    CRect client;
    GetClientRect(client);
    ::SetWindowRgn(GetSafeHwnd(), MakeShapeRegion(m_nShape, client, GetSafeHwnd()), TRUE);
}

void CKTSDPlaceMarkerWnd::SetMarkerRect(const CRect& rect, int shape)
{
    if (shape == m_nShape && rect == m_rectLast) return;
    // Set before the move, because a change of size sends WM_SIZE and OnSize already builds the
    // region from this member.
    m_nShape = shape;
    ::SetWindowPos(GetSafeHwnd(), HWND_TOP, rect.left, rect.top, rect.Width(), rect.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Needed even so: a new shape at an unchanged size sends no WM_SIZE.
    ApplyShape();
    m_rectLast = rect;
}

void CKTSDPlaceMarkerWnd::Hide()
{
    if (GetSafeHwnd() == nullptr || !IsWindowVisible()) return;
    ShowWindow(SW_HIDE);
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    // The windows that were covered repaint at once, so no trace of the marker stays on the
    // screen.
    if (owner != nullptr) owner->UpdateWindow();
    if (m_pWndToRefresh != nullptr && m_pWndToRefresh->GetSafeHwnd() != nullptr) m_pWndToRefresh->UpdateWindow();
    // Forgetting the rectangle lets the next SetMarkerRect show the marker again at the very same
    // place.
    m_rectLast.SetRectEmpty();
}

void CKTSDPlaceMarkerWnd::OnPaint()
{
    CKTPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    ::FillRect(dc.GetSafeHdc(), &client, static_cast<HBRUSH>(m_brush.GetSafeHandle()));
}

void CKTSDPlaceMarkerWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    ApplyShape();
}

void CKTSDPlaceMarkerWnd::PostNcDestroy()
{
    // A self-deleting marker must come from the heap, and pointers to it are dead once its window
    // is destroyed.
    if (m_bSelfDeleting) delete this;
}
