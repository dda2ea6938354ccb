/*
 * Turns a marker type into a picture, a shape and, for the four side types, a window of its own.
 * Create loads the images, derives m_region from them, takes the marker's size from that region
 * and then makes the window; central types stop before the window. The picture reaches the screen
 * in one of two ways: PaintInto answers WM_PAINT in the keyed styles, while RenderLayered pushes
 * the pixels itself in alpha mode. Both read m_bHighlighted, which Highlight sets before it asks
 * for a redraw.
 */
#include "toolkit/docking/KTSmartDockingMarker.h"

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/docking/KTSmartDockingDraw.h"
#include "toolkit/docking/KTSmartDockingParams.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace {

namespace draw = KTSmartDockingDraw;

constexpr int kEdgeDistance = 16;
constexpr int kStyle4ExtraSize = 3;

}  // namespace

BEGIN_MESSAGE_MAP(CKTMarkerBmpWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CKTMarkerBmpWnd::SetHighlighted(BOOL)
{
    // The argument is not needed: the marker has already stored its new state, and PaintInto reads
    // it from there. RDW_UPDATENOW repaints before the call returns, so the highlight keeps up
    // with the cursor.
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKTMarkerBmpWnd::OnPaint()
{
    // Background erasing is suppressed, so PaintInto has to cover the whole client area itself.
    CKTPaintDC dc(this);
    m_marker.PaintInto(dc.GetSafeHdc());
}

CKTSmartDockingMarker::CKTSmartDockingMarker()
    : m_wnd(*this), m_images(std::make_unique<CKTToolBarImages>()), m_imagesHot(std::make_unique<CKTToolBarImages>())
{
}

CKTSmartDockingMarker::~CKTSmartDockingMarker()
{
    CKTSmartDockingMarker::Destroy();
    // Destroy takes down just the window; the region is a separate GDI object that this class
    // owns.
    DeleteRegion();
}

CKTSmartDockingMarker::Kind CKTSmartDockingMarker::KindOf(int type)
{
    // A side marker and the central marker for the same direction share one kind, and so one
    // image: types 0 and 4 are both kKindLeft.
    switch (type) {
    case kLeft: case kCentralLeft: return kKindLeft;
    case kRight: case kCentralRight: return kKindRight;
    case kTop: case kCentralTop: return kKindTop;
    case kBottom: case kCentralBottom: return kKindBottom;
    default: return kKindCentre;
    }
}

COLORREF CKTSmartDockingMarker::FrameColour()
{
    CKTVisualManager* look = CKTVisualManager::CurrentOrNull();
    return look != nullptr ? look->GetSmartDockingMarkerColor(nullptr, FALSE, FALSE, TRUE) : RGB(128, 128, 128);
}

void CKTSmartDockingMarker::FillPolygon(HDC dc, const POINT* points, int count, COLORREF fill, COLORREF outline)
{
    HBRUSH brush = ::CreateSolidBrush(fill);
    HPEN pen = ::CreatePen(PS_SOLID, 1, outline);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    // The old objects go back into the DC before the new ones are deleted, because a pen or brush
    // must not be deleted while it is selected.
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::Polygon(dc, points, count);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
}

BOOL CKTSmartDockingMarker::IsAlphaMode() const { return CKTSmartDockingParams::Get().IsAlphaMode(m_nStyle); }

const CKTToolBarImages& CKTSmartDockingMarker::CurrentImages() const
{
    // Falls back to the normal image when no highlighted one was loaded, as with the default
    // images of styles 1, 3 and 4.
    return m_bHighlighted && m_imagesHot->IsValid() ? *m_imagesHot : *m_images;
}

void CKTSmartDockingMarker::DeleteRegion()
{
    if (m_region != nullptr) ::DeleteObject(m_region);
    m_region = nullptr;
}

void CKTSmartDockingMarker::InitImages(HWND dpiWindow)
{
    const CKTSmartDockingParams& params = CKTSmartDockingParams::Get();
    m_images->Clear();
    m_imagesHot->Clear();
    m_nExtraSize = params.scaleWithDpi ? globalUtils.ScaleIntForWindow(params.markerExtraSize, dpiWindow)
                                       : params.markerExtraSize;
    // Zero marks the marker as having no image until a load succeeds, and an unknown type leaves
    // it so.
    m_cx = m_cy = 0;
    if (m_nType < kLeft || m_nType > kCentre) return;
    m_nStyle = params.MarkerStyle();
    const int kind = KindOf(m_nType);
    // A custom id is looked up in the application's resources; without one, both ids and the
    // module switch to the toolkit's defaults.
    UINT id = params.customImages[kind];
    UINT hot = params.customHotImages[kind];
    m_bDefaultImages = id == 0;
    HINSTANCE module = AfxGetResourceHandle();
    if (m_bDefaultImages) {
        id = CKTSmartDockingParams::DefaultImageId(m_nStyle, kind, FALSE);
        hot = CKTSmartDockingParams::DefaultImageId(m_nStyle, kind, TRUE);
        module = KTGetResourceModule();
        // Style 4 replaces the configured extra size, and scales its own whether or not
        // scaleWithDpi is set.
        if (m_nStyle == 4) m_nExtraSize = globalUtils.ScaleIntForWindow(kStyle4ExtraSize, dpiWindow);
    }
    // Alpha images always follow the DPI; keyed ones only as the style-1 defaults.
    const double scale = globalUtils.GetDpiScaleForWindow(dpiWindow);
    const BOOL scaleKeyed = m_nStyle == 1 && m_bDefaultImages;
    const COLORREF none = CKTSmartDockingParams::kNone;
    draw::LoadImage(*m_images, id, module, params.transparent, scale, scaleKeyed,
                    m_bDefaultImages ? none : params.toneFrom, m_bDefaultImages ? none : params.toneTo);
    if (hot != 0)
        draw::LoadImage(*m_imagesHot, hot, module, params.transparent, scale, scaleKeyed,
                        m_bDefaultImages ? none : params.toneFromHot, m_bDefaultImages ? none : params.toneToHot);
    // The extra size widens the marker to the right and downwards: a 40 x 40 image with an extra
    // size of 3 measures 43 x 43.
    const CSize size = draw::ImageSize(*m_images);
    if (size.cx > 0 && size.cy > 0) {
        m_cx = size.cx + m_nExtraSize;
        m_cy = size.cy + m_nExtraSize;
    }
    // During Create there is no window yet, so the rest serves a reload while the marker has one.
    if (m_wnd.GetSafeHwnd() == nullptr) return;
    if (IsAlphaMode()) {
        RenderLayered();
    } else {
        if (m_bLayered) globalData.SetLayeredWindowAttributes(m_wnd.GetSafeHwnd(), params.transparent, 0, LWA_COLORKEY);
        m_wnd.Invalidate();
    }
}

BOOL CKTSmartDockingMarker::Create(int type, CWnd* dockSite)
{
    Destroy();
    m_nType = type;
    HWND dpiWindow = dockSite != nullptr ? dockSite->GetSafeHwnd() : nullptr;
    InitImages(dpiWindow);
    DeleteRegion();
    // Needs the images and the extra size, so it follows InitImages. The size is then taken again
    // from the region's far corner, measured from the image's origin, and replaces the one
    // InitImages computed.
    m_region = draw::ImageRegion(*m_images, m_nExtraSize);
    CRect box;
    ::GetRgnBox(m_region, &box);
    m_cx = box.right;
    m_cy = box.bottom;
    // Central markers need just their images and shape; the group's window draws them.
    if (type > kBottom) return TRUE;
    if (m_cx <= 0 || m_cy <= 0) return FALSE;  // no image: nothing to show or hit
    m_bLayered = globalData.bLayeredWindows;
    if (!draw::CreateMarkerWindow(m_wnd, dockSite, m_region, m_bLayered, IsAlphaMode(),
                                  CKTSmartDockingParams::Get().transparent))
        return FALSE;
    // In alpha mode the window gets its pixels from RenderLayered and not from WM_PAINT, so they
    // are supplied before the first Show.
    if (m_bLayered && IsAlphaMode()) RenderLayered();
    return TRUE;
}

void CKTSmartDockingMarker::PaintInto(HDC dc) const
{
    const CRect client(0, 0, m_cx, m_cy);
    // Filled with the key colour first, so that whatever the image leaves uncovered is keyed out
    // on a layered window.
    draw::FillSolid(dc, client, CKTSmartDockingParams::Get().transparent);
    draw::Draw(CurrentImages(), dc, CPoint(0, 0));
    if (!m_bDefaultImages || m_nStyle != 1) return;
    // The default tiles are framed (in the highlight colour under the
    // cursor) and shaded, within the tile's shape.
    const CRect tile(CPoint(0, 0), draw::ImageSize(*m_images));
    // Saving the DC lets the clip to the marker's shape be undone afterwards, so the caller's
    // clipping is not changed.
    const int saved = ::SaveDC(dc);
    if (m_region != nullptr) ::ExtSelectClipRgn(dc, m_region, RGN_AND);
    draw::FrameSolid(dc, tile, m_bHighlighted ? kHighlightFrame : FrameColour());
    const Kind kind = KindOf(m_nType);
    draw::ShadingLines(dc, tile, kind == kKindTop || kind == kKindBottom);
    ::RestoreDC(dc, saved);
}

void CKTSmartDockingMarker::RenderLayered() const
{
    HWND window = m_wnd.GetSafeHwnd();
    if (window == nullptr || !m_bLayered) return;
    draw::Canvas canvas(CSize(m_cx, m_cy));
    if (!canvas.IsValid()) return;
    draw::Draw(CurrentImages(), canvas.GetDC(), CPoint(0, 0));
    if (m_nStyle == 3) canvas.Frame(CRect(CPoint(0, 0), draw::ImageSize(*m_images)), kStyle3Frame);
    // Fully opaque under the cursor, otherwise kDimAlpha: 192 of 255, about three quarters.
    canvas.Present(window, m_bHighlighted ? 255 : kDimAlpha);
}

void CKTSmartDockingMarker::Destroy()
{
    // Images, region and type stay until the next Create or the destructor.
    if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.DestroyWindow();
}

void CKTSmartDockingMarker::Show(BOOL show)
{
    // Shown without activation, so that the focus stays where it is during the drag.
    if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CKTSmartDockingMarker::AdjustPos(const CRect& outer)
{
    // Works in screen coordinates. With outer (0, 0, 800, 600), a 40 x 40 marker and d = 16, left
    // lands at (16, 280), right at (744, 280), top at (380, 16) and bottom at (380, 544).
    if (m_wnd.GetSafeHwnd() == nullptr || m_nType > kBottom) return;
    const int d = globalUtils.ScaleIntForWindow(kEdgeDistance, m_wnd.GetSafeHwnd());
    CPoint at;
    switch (m_nType) {
    case kLeft: at = CPoint(outer.left + d, ((outer.top + outer.bottom) >> 1) - (m_cy >> 1)); break;
    case kRight: at = CPoint(outer.right - m_cx - d, ((outer.top + outer.bottom) >> 1) - (m_cy >> 1)); break;
    case kTop: at = CPoint(((outer.left + outer.right) >> 1) - (m_cx >> 1), outer.top + d); break;
    default: at = CPoint(((outer.left + outer.right) >> 1) - (m_cx >> 1), outer.bottom - m_cy - d); break;
    }
    ::SetWindowPos(m_wnd.GetSafeHwnd(), HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void CKTSmartDockingMarker::Highlight(BOOL on)
{
    if (m_bHighlighted != on) {
        // Must be set before SetHighlighted, which repaints at once and picks the image and frame
        // by this flag.
        m_bHighlighted = on;
        if (!IsAlphaMode()) m_wnd.SetHighlighted(on);
    }
    // A layered marker's pixels are its own: they follow every change.
    if (IsAlphaMode()) RenderLayered();
}

BOOL CKTSmartDockingMarker::IsPtIn(CPoint screen) const
{
    HWND window = m_wnd.GetSafeHwnd();
    // A hidden marker is never hit, which keeps disabled sides from being highlighted.
    if (window == nullptr || !::IsWindowVisible(window)) return FALSE;
    ::ScreenToClient(window, &screen);
    if (m_bLayered) return m_region != nullptr && ::PtInRegion(m_region, screen.x, screen.y);
    // GetWindowRgn copies into a region that must already exist, and the copy is ours to delete. A
    // window without a region gives ERROR and counts as not hit.
    HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
    const BOOL inside = ::GetWindowRgn(window, shape) != ERROR && ::PtInRegion(shape, screen.x, screen.y);
    ::DeleteObject(shape);
    return inside;
}
