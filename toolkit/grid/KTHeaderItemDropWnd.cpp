// The drop marker: two arrow polygons as the window's region, filled red.
#include "toolkit/grid/KTHeaderItemDropWnd.h"

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"

namespace {

// Create builds a hidden popup, shapes it with a region joined from two scaled polygons and leaves
// placing and showing it to the caller. Erasing floods the client area with red, and the region
// cuts that down to the arrows. The points below are in pixels at 96 DPI.
constexpr POINT kDownArrow[] = {{3, 0}, {3, 4}, {0, 4}, {5, 9}, {5, 8}, {9, 4}, {6, 4}, {6, 0}};
constexpr POINT kUpArrow[] = {{3, 9}, {3, 5}, {-1, 5}, {5, -1}, {5, 0}, {9, 5}, {6, 5}, {6, 9}};

int ScaleAt(int value, int dpi) { return MulDiv(value, dpi, 96); }

void MakeArrow(CRgn& region, const POINT (&shape)[8], int dpi, int dy)
{
    POINT points[8];
    // The offset is added after scaling because the caller passes it in device pixels already.
    for (int i = 0; i < 8; ++i) points[i] = {ScaleAt(shape[i].x, dpi), ScaleAt(shape[i].y, dpi) + dy};
    region.CreatePolygonRgn(points, 8, WINDING);
}

}  // namespace

BEGIN_MESSAGE_MAP(CKTHeaderItemDropWnd, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

int CKTHeaderItemDropWnd::ArrowWidth(int dpi) { return ScaleAt(9, dpi); }

BOOL CKTHeaderItemDropWnd::Create(int gap, int dpi)
{
    const LPCSTR windowClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                                   reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    const int w = ArrowWidth(dpi);
    // At 96 DPI with a gap of 20, w is 9 and the window is 9 by 38: the down arrow fills the top 9
    // rows and the up arrow is shifted by 29.
    const CRect rect(0, 0, w, gap + 2 * w);
    if (!CreateEx(WS_EX_TOOLWINDOW, windowClass, "", WS_POPUP | WS_DISABLED, rect, nullptr, 0)) return FALSE;
    CRgn down, up, both;
    MakeArrow(down, kDownArrow, dpi, 0);
    MakeArrow(up, kUpArrow, dpi, w + gap);
    // CombineRgn needs an existing destination region, so an empty one is made first. The result
    // is then detached, since the system owns a region once it is set on a window.
    both.CreateRectRgn(0, 0, 0, 0);
    both.CombineRgn(&down, &up, RGN_OR);
    ::SetWindowRgn(GetSafeHwnd(), static_cast<HRGN>(both.Detach()), FALSE);
    return TRUE;
}

BOOL CKTHeaderItemDropWnd::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    dc->FillSolidRect(client, RGB(255, 0, 0));
    return TRUE;
}
