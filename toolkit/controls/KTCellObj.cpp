// The hexagon cell's geometry, snapping and drawing.
#include "toolkit/controls/KTCellObj.h"

#include <cstdlib>

namespace {

// 1 / sqrt(3), the side of a regular hexagon divided by the distance between two parallel sides.
constexpr double kHexagonSideRatio = 0.57735026;

// The frame is drawn inward from the region's edge. The region is deleted here, while the brush
// stays the caller's.
void FrameHexagon(CDC* dc, int x, int y, int size, HBRUSH brush, int width)
{
    POINT corners[6];
    CKTCellObj::MakeCorners(x, y, size, corners);
    HRGN region = ::CreatePolygonRgn(corners, 6, ALTERNATE);
    if (region == nullptr) return;
    ::FrameRgn(dc->GetSafeHdc(), region, brush, width, width);
    ::DeleteObject(region);
}

}  // namespace

CKTCellObj::CKTCellObj(int x, int y, int size, COLORREF color)
    : m_Color(color), m_DrawColor(color), m_nX(x), m_nY(y), m_nSize(size)
{
    MakeCorners(x, y, size, m_Corners);
}

// For size 20, half is 10 and across is int(11.547) / 2 = 5, so the corners lie at x - 10, x and x
// + 10, and at y - 10, y - 5, y + 5 and y + 10.
void CKTCellObj::MakeCorners(int x, int y, int size, POINT corners[6])
{
    const int half = size / 2;
    const int across = static_cast<int>(size * kHexagonSideRatio) / 2;
    corners[0] = {x - half, y - across};
    corners[1] = {x, y - half};
    corners[2] = {x + half, y - across};
    corners[3] = {x + half, y + across};
    corners[4] = {x, y + half};
    corners[5] = {x - half, y + across};
}

// The tests run in order and the first match wins. With tolerance 10, 5 becomes 0, 250 becomes 255
// and 120 becomes 128, but 10 stays 10 because the comparisons are strict. With tolerance 40, 165
// becomes 128, as that test comes before 192.
int CKTCellObj::SnapColorComponent(int component, int tolerance)
{
    if (tolerance == 0) return component;
    if (component < tolerance) return 0;
    if (component > 255 - tolerance) return 255;
    if (std::abs(component - 128) < tolerance) return 128;
    if (std::abs(component - 192) < tolerance) return 192;
    return component;
}

COLORREF CKTCellObj::SnapColor(COLORREF color, int tolerance)
{
    return RGB(SnapColorComponent(GetRValue(color), tolerance), SnapColorComponent(GetGValue(color), tolerance),
               SnapColorComponent(GetBValue(color), tolerance));
}

BOOL CKTCellObj::HitTest(CPoint point) const
{
    // The hexagon is convex and its corners run clockwise on the screen:
    // inside means on the inner side of every edge.
    for (int i = 0; i < 6; ++i) {
        const POINT& a = m_Corners[i];
        const POINT& b = m_Corners[(i + 1) % 6];
        // Widened before multiplying so that large coordinates do not overflow; a result of 0
        // means the point is on the edge's line and counts as inside.
        const long long cross = static_cast<long long>(b.x - a.x) * (point.y - a.y) -
                                static_cast<long long>(b.y - a.y) * (point.x - a.x);
        if (cross < 0) return FALSE;
    }
    return TRUE;
}

void CKTCellObj::Draw(CDC* dc) const
{
    CBrush brush(m_DrawColor);
    CPen pen(PS_SOLID, 1, m_DrawColor);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Polygon(m_Corners, 6);
    // The old pen and brush go back before the local ones are destroyed, since GDI objects must
    // not be deleted while selected.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void CKTCellObj::DrawMark(CDC* dc, BOOL focused) const
{
    // Stock brushes belong to the system and are not deleted.
    const auto outer = static_cast<HBRUSH>(::GetStockObject(focused ? WHITE_BRUSH : GRAY_BRUSH));
    FrameHexagon(dc, m_nX, m_nY - 1, m_nSize + 2, outer, 2);
    const auto black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    // Drawn after the outer frame so that black covers it where they overlap. For size 20 the two
    // black hexagons have sizes 22 and 19.
    FrameHexagon(dc, m_nX, m_nY, m_nSize + 2, black, 1);
    FrameHexagon(dc, m_nX, m_nY, m_nSize - 1, black, 1);
}
