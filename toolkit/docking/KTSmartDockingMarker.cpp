#include "toolkit/docking/KTSmartDockingMarker.h"

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr int kImageSize = 29;   // the side of a marker image at 96 DPI
constexpr int kEdgeDistance = 16;
constexpr COLORREF kShadeOuter = RGB(198, 198, 198);
constexpr COLORREF kShadeInner = RGB(206, 206, 206);

void FillSolid(HDC dc, const CRect& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void FrameSolid(HDC dc, const CRect& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FrameRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// A filled triangle pointing toward the side of a kind, in the middle of rect.
void DrawArrow(HDC dc, const CRect& rect, CKTSmartDockingMarker::Kind kind)
{
    const CPoint c = rect.CenterPoint();
    const int r = rect.Width() / 4;
    POINT p[3];
    switch (kind) {
    case CKTSmartDockingMarker::kKindLeft: p[0] = {c.x - r, c.y}; p[1] = {c.x + r / 2, c.y - r}; p[2] = {c.x + r / 2, c.y + r}; break;
    case CKTSmartDockingMarker::kKindRight: p[0] = {c.x + r, c.y}; p[1] = {c.x - r / 2, c.y - r}; p[2] = {c.x - r / 2, c.y + r}; break;
    case CKTSmartDockingMarker::kKindTop: p[0] = {c.x, c.y - r}; p[1] = {c.x - r, c.y + r / 2}; p[2] = {c.x + r, c.y + r / 2}; break;
    default: p[0] = {c.x, c.y + r}; p[1] = {c.x - r, c.y - r / 2}; p[2] = {c.x + r, c.y - r / 2}; break;
    }
    CKTSmartDockingMarker::FillPolygon(dc, p, 3, CKTSmartDockingMarker::kArrowColour, CKTSmartDockingMarker::kArrowColour);
}

}  // namespace

BEGIN_MESSAGE_MAP(CKTMarkerBmpWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CKTMarkerBmpWnd::SetHighlighted(BOOL)
{
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKTMarkerBmpWnd::OnPaint()
{
    CKTPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    CKTSmartDockingMarker::DrawImage(dc.GetSafeHdc(), client, CKTSmartDockingMarker::KindOf(m_marker.GetType()),
                                     m_marker.IsHighlighted(), CKTSmartDockingMarker::FrameColour());
}

CKTSmartDockingMarker::CKTSmartDockingMarker() : m_wnd(*this) {}

CKTSmartDockingMarker::~CKTSmartDockingMarker() { CKTSmartDockingMarker::Destroy(); }

CKTSmartDockingMarker::Kind CKTSmartDockingMarker::KindOf(int type)
{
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
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::Polygon(dc, points, count);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
}

void CKTSmartDockingMarker::DrawImage(HDC dc, const CRect& rect, Kind kind, BOOL highlighted, COLORREF frame)
{
    FillSolid(dc, rect, RGB(255, 255, 255));
    FrameSolid(dc, rect, highlighted ? kHighlightFrame : frame);
    // Two shading lines inside the frame: vertical at the left of top and
    // bottom images, horizontal at the top of the others.
    const bool vertical = kind == kKindTop || kind == kKindBottom;
    CRect outer(rect.left + 1, rect.top + 1, vertical ? rect.left + 2 : rect.right - 1, vertical ? rect.bottom - 1 : rect.top + 2);
    CRect inner = outer;
    inner.OffsetRect(vertical ? 1 : 0, vertical ? 0 : 1);
    FillSolid(dc, outer, kShadeOuter);
    FillSolid(dc, inner, kShadeInner);
    if (kind == kKindCentre) {
        CRect square = rect;
        square.DeflateRect(rect.Width() / 4, rect.Height() / 4);
        FillSolid(dc, square, kArrowColour);
    } else {
        DrawArrow(dc, rect, kind);
    }
}

void CKTSmartDockingMarker::InitImages(HWND dpiWindow)
{
    m_cx = m_cy = globalUtils.ScaleIntForWindow(kImageSize, dpiWindow);
}

BOOL CKTSmartDockingMarker::Create(int type, CWnd* dockSite)
{
    m_nType = type;
    InitImages(dockSite != nullptr ? dockSite->GetSafeHwnd() : nullptr);
    if (type > kBottom) return TRUE;
    m_bLayered = globalData.bLayeredWindows;
    const DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    if (!m_wnd.CreateEx(exStyle, AfxRegisterWndClass(CS_SAVEBITS | CS_OWNDC), nullptr, WS_POPUP, CRect(0, 0, m_cx, m_cy),
                        dockSite, 0))
        return FALSE;
    return TRUE;
}

void CKTSmartDockingMarker::Destroy()
{
    if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.DestroyWindow();
}

void CKTSmartDockingMarker::Show(BOOL show)
{
    if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CKTSmartDockingMarker::AdjustPos(const CRect& outer)
{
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
    if (m_bHighlighted == on) return;
    m_bHighlighted = on;
    m_wnd.SetHighlighted(on);
}

BOOL CKTSmartDockingMarker::IsPtIn(CPoint screen) const
{
    HWND window = m_wnd.GetSafeHwnd();
    if (window == nullptr || !::IsWindowVisible(window)) return FALSE;
    RECT rect;
    ::GetWindowRect(window, &rect);
    return ::PtInRect(&rect, screen);
}
