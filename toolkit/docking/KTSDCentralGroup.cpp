#include "toolkit/docking/KTSDCentralGroup.h"

#include <array>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"

namespace {

constexpr COLORREF kDiamondColour = RGB(239, 239, 239);

// Within a window's client rectangle a point of the screen.
CPoint ToClient(HWND window, CPoint screen)
{
    ::ScreenToClient(window, &screen);
    return screen;
}

// The diamond whose corners are the midpoints of the box's sides.
std::array<POINT, 4> DiamondIn(const CRect& box)
{
    const CPoint c = box.CenterPoint();
    return {{{box.left, c.y}, {c.x, box.bottom}, {box.right, c.y}, {c.x, box.top}}};
}

}  // namespace

// ---- the group's markers

BOOL CKTSDCentralGroupMarker::Create(int type, CWnd* dockSite)
{
    return CreateInGroup(type, nullptr, dockSite != nullptr ? dockSite->GetSafeHwnd() : nullptr);
}

BOOL CKTSDCentralGroupMarker::CreateInGroup(int type, CKTSDCentralGroup* group, HWND dpiWindow)
{
    m_nType = type;
    m_pGroup = group;
    InitImages(dpiWindow);
    const int size = globalUtils.ScaleIntForWindow(CKTSDCentralGroup::kGroupSize, dpiWindow);
    switch (type) {
    case kCentralLeft: m_x = 0; m_y = (size - m_cy) / 2; break;
    case kCentralRight: m_x = size - m_cx; m_y = (size - m_cy) / 2; break;
    case kCentralTop: m_x = (size - m_cx) / 2; m_y = 0; break;
    case kCentralBottom: m_x = (size - m_cx) / 2; m_y = size - m_cy; break;
    default: m_x = (size - m_cx) / 2; m_y = (size - m_cy) / 2; break;
    }
    return TRUE;
}

void CKTSDCentralGroupMarker::Highlight(BOOL on)
{
    if (m_bHighlighted == on) return;
    m_bHighlighted = on;
    if (m_pGroup != nullptr) m_pGroup->Redraw();
}

BOOL CKTSDCentralGroupMarker::IsPtIn(CPoint screen) const
{
    if (!m_bEnabled || m_pGroup == nullptr) return FALSE;
    HWND window = m_pGroup->GetWindowHandle();
    if (window == nullptr || !::IsWindowVisible(window)) return FALSE;
    return GetRect().PtInRect(ToClient(window, screen));
}

void CKTSDCentralGroupMarker::Draw(HDC dc) const
{
    DrawImage(dc, GetRect(), KindOf(m_nType), m_bHighlighted, FrameColour());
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

CKTSDCentralGroup::CKTSDCentralGroup() : m_wnd(*this) {}

CKTSDCentralGroup::~CKTSDCentralGroup() { CKTSDCentralGroup::Destroy(); }

BOOL CKTSDCentralGroup::Create(CWnd* dockSite)
{
    if (m_bCreated) return TRUE;
    HWND dpiWindow = dockSite != nullptr ? dockSite->GetSafeHwnd() : nullptr;
    CRect box;
    for (int i = 0; i < 5; ++i) {
        m_markers[i].CreateInGroup(CKTSmartDockingMarker::kCentralLeft + i, this, dpiWindow);
        box.UnionRect(box, m_markers[i].GetRect());
    }
    m_diamondBox = box;
    const int margin = globalUtils.ScaleIntForWindow(kMargin, dpiWindow);
    m_diamondBox.DeflateRect(margin, margin);
    if (!m_wnd.CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, AfxRegisterWndClass(CS_SAVEBITS | CS_OWNDC), nullptr, WS_POPUP,
                        box, dockSite, 0))
        return FALSE;
    // Only the diamond and the markers are the window: what lies around them shows through.
    const std::array<POINT, 4> diamond = DiamondIn(m_diamondBox);
    HRGN shape = ::CreatePolygonRgn(diamond.data(), 4, WINDING);
    for (const CKTSDCentralGroupMarker& marker : m_markers) {
        const CRect r = marker.GetRect();
        HRGN part = ::CreateRectRgn(r.left, r.top, r.right, r.bottom);
        ::CombineRgn(shape, shape, part, RGN_OR);
        ::DeleteObject(part);
    }
    ::SetWindowRgn(m_wnd.GetSafeHwnd(), shape, FALSE);
    m_bCreated = TRUE;
    return TRUE;
}

void CKTSDCentralGroup::Destroy()
{
    if (!m_bCreated) return;
    if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.DestroyWindow();
    m_bCreated = FALSE;
}

void CKTSDCentralGroup::Show(BOOL show)
{
    if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

BOOL CKTSDCentralGroup::AdjustPos(const CRect& pane, int middle)
{
    if (m_wnd.GetSafeHwnd() == nullptr) return FALSE;
    if (middle != -1 && BOOL(middle != 0) != m_bCentreOn) {
        m_bCentreOn = middle != 0;
        Redraw();
    }
    CRect window;
    m_wnd.GetWindowRect(window);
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
    if (redraw) Redraw();
}

void CKTSDCentralGroup::Redraw()
{
    if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKTSDCentralGroup::Paint(HDC dc, const CRect& client) const
{
    // The diamond behind the markers, its corners the midpoints of the box.
    HBRUSH clear = ::CreateSolidBrush(::GetSysColor(COLOR_3DFACE));
    ::FillRect(dc, &client, clear);
    ::DeleteObject(clear);
    const std::array<POINT, 4> diamond = DiamondIn(m_diamondBox);
    const CKTSDCentralGroupMarker& centre = m_markers[4];
    const bool centreHot = m_bCentreOn && centre.IsEnabled() && centre.IsHighlighted();
    CKTSmartDockingMarker::FillPolygon(dc, diamond.data(), 4, kDiamondColour,
                                       centreHot ? CKTSmartDockingMarker::kHighlightFrame : CKTSmartDockingMarker::FrameColour());
    for (int i = 0; i < 5; ++i) {
        if (!m_markers[i].IsEnabled() || (i == 4 && !m_bCentreOn)) continue;
        m_markers[i].Draw(dc);
    }
}
