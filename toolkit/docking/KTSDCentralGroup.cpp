/*
 * Builds, places and paints the five docking markers, which share a single window. Create places
 * the markers, unions their shapes into the group's region, loads the background, works out the
 * diamond's box and colours, and then makes the window. Size and margin travel through the shared
 * CKTSmartDockingParams, so the markers have to be created before the margin is read. In layered
 * alpha mode Redraw composes a canvas and presents it; otherwise it invalidates the window and
 * OnPaint calls Paint. Markers keep a pointer back to the group, through which they ask for
 * repaints and convert the cursor position.
 */
#include "toolkit/docking/KTSDCentralGroup.h"

#include <array>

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

constexpr int kStyleInset = 2;  // styles 3 and 4: markers sit this much toward the centre

// The diamond whose corners are the midpoints of the box's sides.
std::array<POINT, 4> DiamondIn(const CRect& box)
{
    const CPoint c = box.CenterPoint();
    // The corners run left, bottom, right, top, so consecutive points are neighbours on the
    // outline and the polygon does not cross itself. A box of (5, 5, 109, 109) gives (5, 57), (57,
    // 109), (109, 57) and (57, 5).
    return {{{box.left, c.y}, {c.x, box.bottom}, {box.right, c.y}, {c.x, box.top}}};
}

// The group's size and margin that the default images of a style ask for (96 DPI).
void DefaultGroupMetrics(int style, int& size, int& margin)
{
    switch (style) {
    case 1: size = 88; margin = 9; break;
    case 2: size = 110; margin = 5; break;
    // Styles 3 and above land here; the caller asks only for styles from 1 up.
    default: size = 114; margin = 5; break;
    }
}

}  // namespace

// ---- the group's markers

BOOL CKTSDCentralGroupMarker::Create(int type, CWnd* dockSite)
{
    return CreateInGroup(type, nullptr, dockSite != nullptr ? dockSite->GetSafeHwnd() : nullptr);
}

// Loads the images first, because the style, the default-image flag and the marker's size are all
// read after that. The window passed in serves only for DPI scaling.
BOOL CKTSDCentralGroupMarker::CreateInGroup(int type, CKTSDCentralGroup* group, HWND dpiWindow)
{
    m_nType = type;
    m_pGroup = group;
    InitImages(dpiWindow);
    CKTSmartDockingParams& params = CKTSmartDockingParams::Get();
    // The values go into the shared parameters, replacing what was there, and the group's Create
    // reads the margin back after its marker loop. At 96 DPI style 2 writes a size of 110 by 110
    // and a margin of 5. With custom images or a lower style the parameters are left alone.
    if (m_bDefaultImages && m_nStyle >= 1) {
        int size = 0, margin = 0;
        DefaultGroupMetrics(m_nStyle, size, margin);
        const int scaled = globalUtils.ScaleIntForWindow(size, dpiWindow);
        params.centralGroupSize = CSize(scaled, scaled);
        params.centralGroupMargin = globalUtils.ScaleIntForWindow(margin, dpiWindow);
    }
    CSize area = params.centralGroupSize;
    // A negative width or height means that no size was given, so the default area is scaled
    // instead.
    if (area.cx < 0 || area.cy < 0) area = globalUtils.ScaleSizeForWindow(CSize(CKTSDCentralGroup::kDefaultSize,
                                                                                   CKTSDCentralGroup::kDefaultSize),
                                                                             dpiWindow);
    const int w = m_cx, h = m_cy;
    switch (type) {
    case kCentralLeft: m_x = 0; m_y = (area.cy - h) / 2; break;
    // Outer markers touch their edge of the area and are centred along it. With an area of 88 and
    // a marker 30 pixels square, the right one sits at x = 58, y = 29.
    case kCentralRight: m_x = area.cx - w; m_y = (area.cy - h) / 2; break;
    case kCentralTop: m_x = (area.cx - w) / 2; m_y = 0; break;
    case kCentralBottom: m_x = (area.cx - w) / 2; m_y = area.cy - h; break;
    default: m_x = (area.cx - w) / 2; m_y = (area.cy - h) / 2; break;
    }
    // The inset is kept apart from m_x and m_y, so it shifts the drawing in Draw while the region
    // and GetRect keep the plain offset.
    m_nInset = m_nStyle >= 3 ? globalUtils.ScaleIntForWindow(kStyleInset, dpiWindow) : 0;
    DeleteRegion();
    // The shape is moved by the marker's offset into the group window's client coordinates, the
    // system in which IsPtIn tests it and the group unites it with the others.
    m_region = KTSmartDockingDraw::ImageRegion(*m_images, m_nExtraSize);
    ::OffsetRgn(m_region, m_x, m_y);
    return m_images->IsValid();
}

// The marker has no window of its own, so a change of state repaints the whole group. The early
// return spares that repaint when the state stays the same.
void CKTSDCentralGroupMarker::Highlight(BOOL on)
{
    if (m_bHighlighted == on) return;
    m_bHighlighted = on;
    if (m_pGroup != nullptr) m_pGroup->Redraw();
}

BOOL CKTSDCentralGroupMarker::IsPtIn(CPoint screen) const
{
    // A disabled marker, one outside a group, or one whose region was dropped by Destroy cannot be
    // hit.
    if (!m_bEnabled || m_pGroup == nullptr || m_region == nullptr) return FALSE;
    HWND window = m_pGroup->GetWindowHandle();
    if (window == nullptr || !::IsWindowVisible(window)) return FALSE;
    ::ScreenToClient(window, &screen);
    return ::PtInRegion(m_region, screen.x, screen.y);
}

void CKTSDCentralGroupMarker::Draw(HDC dc, BOOL alphaMode) const
{
    CPoint at(m_x, m_y);
    switch (KindOf(m_nType)) {
    case kKindLeft: at.x += m_nInset; break;
    case kKindRight: at.x -= m_nInset; break;
    case kKindTop: at.y += m_nInset; break;
    case kKindBottom: at.y -= m_nInset; break;
    default: break;
    }
    // Alpha mode ends here: the highlight shows as full opacity against kDimAlpha, and no bracket
    // is drawn.
    if (alphaMode) {
        draw::Draw(CurrentImages(), dc, at, m_bHighlighted ? 255 : kDimAlpha);
        return;
    }
    draw::Draw(CurrentImages(), dc, at);
    if (!m_bDefaultImages || m_nStyle != 1) return;
    // A bracket open toward the group's centre: the outer side, and the two
    // sides across it stopping short of the inner side (the centre is framed all round).
    const CRect tile(at, draw::ImageSize(*m_images));
    // Passing no window means this length is not scaled for the group's own window, unlike the
    // inset.
    const int shortBy = globalUtils.ScaleIntForWindow(CKTSDCentralGroup::kBracketShort, nullptr);
    const COLORREF colour = m_bHighlighted ? kHighlightFrame : FrameColour();
    const Kind kind = KindOf(m_nType);
    CRect frame = tile;
    // Each case pulls in the edge that faces the centre. A left marker whose tile spans 0 to 30
    // gets a frame from 0 to 23 when the length is unscaled.
    switch (kind) {
    case kKindLeft: frame.right -= shortBy; break;
    case kKindRight: frame.left += shortBy; break;
    case kKindTop: frame.bottom -= shortBy; break;
    case kKindBottom: frame.top += shortBy; break;
    default: break;
    }
    // The strips are one pixel thick and ordered top, bottom, left, right; the index of the open
    // side below depends on that order. For the centre the index is -1, so all four are drawn.
    const CRect sides[4] = {CRect(frame.left, frame.top, frame.right, frame.top + 1),
                            CRect(frame.left, frame.bottom - 1, frame.right, frame.bottom),
                            CRect(frame.left, frame.top, frame.left + 1, frame.bottom),
                            CRect(frame.right - 1, frame.top, frame.right, frame.bottom)};
    // The side left open: right of the left marker, left of the right one, and so on.
    const int open = kind == kKindLeft ? 3 : kind == kKindRight ? 2 : kind == kKindTop ? 1 : kind == kKindBottom ? 0 : -1;
    for (int side = 0; side < 4; ++side)
        if (side != open) draw::FillSolid(dc, sides[side], colour);
    draw::ShadingLines(dc, frame, kind == kKindTop || kind == kKindBottom);
}

// ---- the group's window

BEGIN_MESSAGE_MAP(CKTCentralGroupWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CKTCentralGroupWnd::OnPaint()
{
    CKTPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    m_group.Paint(dc.GetSafeHdc(), client);
}

// ---- the group

CKTSDCentralGroup::CKTSDCentralGroup() : m_wnd(*this), m_background(std::make_unique<CKTToolBarImages>()) {}

CKTSDCentralGroup::~CKTSDCentralGroup()
{
    CKTSDCentralGroup::Destroy();
    // Destroy leaves the group's region in place, so it is released here, or by the next Create
    // before a new one is made.
    if (m_region != nullptr) ::DeleteObject(m_region);
}

BOOL CKTSDCentralGroup::IsAlphaMode() const { return m_markers[0].IsAlphaMode(); }

BOOL CKTSDCentralGroup::Create(CWnd* dockSite)
{
    // A repeated call succeeds without doing anything until Destroy clears the flag. The flag is
    // set last, so a call whose window could not be made may be tried again.
    if (m_bCreated) return TRUE;
    HWND dpiWindow = dockSite != nullptr ? dockSite->GetSafeHwnd() : nullptr;
    if (m_region != nullptr) ::DeleteObject(m_region);
    // CombineRgn needs an existing destination, so the union starts from an empty region.
    m_region = ::CreateRectRgn(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        // Index 0 to 4 maps to types 4 to 8, which puts the centre marker at index 4. GetMarker
        // and the painting code rely on this order.
        m_markers[i].CreateInGroup(CKTSmartDockingMarker::kCentralLeft + i, this, dpiWindow);
        if (HRGN part = m_markers[i].GetRegion()) ::CombineRgn(m_region, m_region, part, RGN_OR);
    }
    CKTSmartDockingParams& params = CKTSmartDockingParams::Get();
    const int style = m_markers[0].GetStyle();
    const UINT customBackground = params.centralBackgroundImage;
    // An application's own background wins over the style's. It is loaded from the application's
    // resources and is the one that gets the tone mapping; the default comes from the toolkit's
    // module.
    const UINT background = customBackground != 0 ? customBackground : CKTSmartDockingParams::DefaultBackgroundId(style);
    draw::LoadImage(*m_background, background, customBackground != 0 ? AfxGetResourceHandle() : KTGetResourceModule(),
                    params.transparent, globalUtils.GetDpiScaleForWindow(dpiWindow), FALSE,
                    customBackground != 0 ? params.toneFrom : CKTSmartDockingParams::kNone,
                    customBackground != 0 ? params.toneTo : CKTSmartDockingParams::kNone);
    CRect box;
    ::GetRgnBox(m_region, &box);
    if (m_background->IsValid()) box.UnionRect(box, CRect(CPoint(0, 0), m_background->GetImageSize()));
    // Read after the marker loop, which may have just written it. With a box of (0, 0, 110, 110)
    // and a margin of 5 the diamond's box becomes (5, 5, 105, 105).
    int margin = params.centralGroupMargin;
    if (margin < 0) margin = globalUtils.ScaleIntForWindow(kDefaultMargin, dpiWindow);
    m_diamondBox = box;
    m_diamondBox.DeflateRect(margin, margin);
    // The look's two colours (white for the flat styles), unless the application gave its own.
    if (CKTVisualManager* look = CKTVisualManager::CurrentOrNull()) look->GetSmartDockingCentralGroupColors(m_clrFace, m_clrFrame);
    // Later assignments override earlier ones: first the visual manager's colours, then white for
    // the face in styles 3 and up, then the application's colours.
    if (style >= 3) m_clrFace = RGB(255, 255, 255);
    if (params.centralBackground != CKTSmartDockingParams::kNone) m_clrFace = params.centralBackground;
    if (params.centralFrame != CKTSmartDockingParams::kNone) m_clrFrame = params.centralFrame;

    m_bLayered = globalData.bLayeredWindows;
    const BOOL made = draw::CreateMarkerWindow(m_wnd, dockSite, m_region, m_bLayered, IsAlphaMode(), params.transparent);
    if (!made) return FALSE;
    // The alpha path gets its pixels from RenderLayered and not from OnPaint, so the first picture
    // is presented now.
    if (m_bLayered && IsAlphaMode()) RenderLayered();
    m_bCreated = TRUE;
    return TRUE;
}

void CKTSDCentralGroup::Destroy()
{
    if (!m_bCreated) return;
    // Without regions the markers answer FALSE to hit tests once the window is gone.
    for (CKTSDCentralGroupMarker& marker : m_markers) marker.DestroyRegion();
    if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.DestroyWindow();
    m_bCreated = FALSE;
}

void CKTSDCentralGroup::Show(BOOL show)
{
    // Showing without activation leaves the focus and the active window as they are during a drag.
    if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

BOOL CKTSDCentralGroup::AdjustPos(const CRect& pane, int middle)
{
    if (m_wnd.GetSafeHwnd() == nullptr) return FALSE;
    // The comparison normalises both sides to 0 or 1, and the repaint happens only if the centre
    // marker's state really changes.
    if (middle != -1 && BOOL(middle != 0) != m_bCentreOn) {
        m_bCentreOn = middle != 0;
        Redraw();
    }
    CRect window;
    m_wnd.GetWindowRect(window);
    // Edges are summed before halving: a pane from 100 to 500 and a window 114 wide give (600 -
    // 114) / 2 = 243. The shift rounds the same way for negative coordinates, which occur on
    // monitors left of or above the primary one.
    const int x = (pane.left + pane.right - window.Width()) >> 1;
    const int y = (pane.top + pane.bottom - window.Height()) >> 1;
    if (window.left == x && window.top == y) return FALSE;
    ::SetWindowPos(m_wnd.GetSafeHwnd(), HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

CKTSDCentralGroupMarker* CKTSDCentralGroup::GetMarker(int type)
{
    if (type < CKTSmartDockingMarker::kCentralLeft || type > CKTSmartDockingMarker::kCentre) return nullptr;
    return &m_markers[type - CKTSmartDockingMarker::kCentralLeft];
}

void CKTSDCentralGroup::EnableMarker(int type, BOOL enable, BOOL redraw)
{
    CKTSDCentralGroupMarker* marker = GetMarker(type);
    if (marker == nullptr || marker->IsEnabled() == enable) return;
    marker->SetEnabled(enable);
    // A caller that changes several markers can pass FALSE and call Redraw once at the end.
    if (redraw) Redraw();
}

void CKTSDCentralGroup::Redraw()
{
    if (m_wnd.GetSafeHwnd() == nullptr) return;
    if (m_bLayered && IsAlphaMode()) {
        RenderLayered();
        return;
    }
    // RDW_UPDATENOW makes the paint happen before this call returns, so the feedback does not wait
    // for the message queue.
    m_wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKTSDCentralGroup::PaintBackground(HDC dc, const CRect& client, BYTE imageAlpha) const
{
    if (m_background->IsValid()) {
        draw::Draw(*m_background, dc, client.TopLeft(), imageAlpha);
        return;
    }
    const std::array<POINT, 4> diamond = DiamondIn(m_diamondBox);
    const CKTSDCentralGroupMarker& centre = m_markers[4];
    // Without a background image the diamond's frame takes the highlight colour while the centre
    // marker is on, enabled, highlighted and using default images.
    const bool centreHot = m_bCentreOn && centre.HasDefaultImages() && centre.IsEnabled() && centre.IsHighlighted();
    CKTSmartDockingMarker::FillPolygon(dc, diamond.data(), 4, m_clrFace,
                                       centreHot ? CKTSmartDockingMarker::kHighlightFrame : m_clrFrame);
}

void CKTSDCentralGroup::PaintMarkers(HDC dc, BOOL alphaMode) const
{
    for (int i = 0; i < 5; ++i) {
        if (!m_markers[i].IsEnabled() || (i == 4 && !m_bCentreOn)) continue;
        m_markers[i].Draw(dc, alphaMode);
    }
}

void CKTSDCentralGroup::Paint(HDC dc, const CRect& client) const
{
    // Whatever the diamond and the markers leave uncovered keeps the key colour.
    draw::FillSolid(dc, client, CKTSmartDockingParams::Get().transparent);
    PaintBackground(dc, client, 255);
    PaintMarkers(dc, FALSE);
}

void CKTSDCentralGroup::RenderLayered() const
{
    HWND window = m_wnd.GetSafeHwnd();
    if (window == nullptr) return;
    CRect client;
    m_wnd.GetClientRect(client);
    draw::Canvas canvas(client.Size());
    if (!canvas.IsValid()) return;
    if (m_background->IsValid()) {
        PaintBackground(canvas.GetDC(), client, CKTSmartDockingMarker::kDimAlpha);
    } else {
        // The diamond is plain drawing: its pixels become opaque, the rest clear.
        const COLORREF key = CKTSmartDockingParams::Get().transparent;
        draw::FillSolid(canvas.GetDC(), client, key);
        // The diamond is converted from key colour to alpha before the markers are drawn, so the
        // conversion does not touch the markers' own alpha values.
        PaintBackground(canvas.GetDC(), client, 255);
        canvas.KeyToAlpha(key);
    }
    PaintMarkers(canvas.GetDC(), TRUE);
    // The translucency is already in the pixels, so the window as a whole is presented at full
    // opacity.
    canvas.Present(window, 255);
}
