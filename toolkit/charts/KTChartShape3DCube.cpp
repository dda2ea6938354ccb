// Boxes and truncated pyramids of 3-D charts, with the cube's shared edge
// and side tables.
#include <cmath>

#include "toolkit/charts/KTChartShape3DCube.h"
#include "toolkit/core/KTBrush.h"

// Builds the eight model points of a box, bar or tapered pyramid and colours its six sides.
// Construction goes through BuildSides, which creates the sides with pointers back to the shape,
// and then through SetPoints, which the line and rectangle setters also feed. The taper fields are
// read only while SetPoints runs, so a change to them shows after the next call. Edge and side
// tables hold vertex indexes alone, so every cube can share one copy of them.
IMPLEMENT_DYNCREATE(CKTChartShape3DCube, CKTChartShape3D)

namespace {

// Rows follow the Side enum, because BuildSides gives side i the index i. Seen from outside, all
// six faces wind the same way round, so reordering the corners of one row would flip that face
// against the others.
const KTChartSideIndexes kSideIndexes = {{
    {4, 5, 6, 7},  // back
    {0, 4, 7, 3},  // top
    {1, 5, 4, 0},  // left
    {3, 7, 6, 2},  // right
    {2, 6, 5, 1},  // bottom
    {1, 0, 3, 2},  // front
}};

const CArray<CKTChartEdge3D>& CubeEdges()
{
    static CArray<CKTChartEdge3D> edges;
    // The table is filled once, by the initializer of this static, and later calls reuse it. The
    // first four pairs ring the front, the next four the back, and the last four join front to
    // back.
    static const bool built = [] {
        constexpr int kPairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                       {6, 7}, {7, 4}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};
        for (const auto& pair : kPairs) edges.Add(CKTChartEdge3D(pair[0], pair[1]));
        return true;
    }();
    (void)built;
    return edges;
}

}  // namespace

CKTChartShape3DCube::CKTChartShape3DCube()
{
    BuildSides();
}

CKTChartShape3DCube::CKTChartShape3DCube(const CKTPoint& topLeft, const CKTPoint& topRight,
                                         const CKTPoint& bottomLeft, const CKTPoint& bottomRight, double zCenter,
                                         double depth)
{
    BuildSides();
    SetPoints(topLeft, topRight, bottomLeft, bottomRight, zCenter, depth);
}

// Runs inside the constructors, where the virtual GetSideCount resolves to this class's six.
// Tapers are zeroed here, so a constructor that goes on to SetPoints yields a straight box.
void CKTChartShape3DCube::BuildSides()
{
    m_bVerticalTaper = 1;
    m_dblStartTaper = m_dblEndTaper = 0.0;
    m_arSides.RemoveAll();
    for (int i = 0; i < GetSideCount(); ++i) m_arSides.Add(CKTChartSide3D(i, this));
    m_bLeftSideDark = m_bLeftSideLight = 0;
}

void CKTChartShape3DCube::CopyFrom(const CKTChartShape3D& source)
{
    CKTChartShape3D::CopyFrom(source);
    // A source that is not a cube has no tapers or left-side flags to give, so this shape keeps
    // its own.
    if (const auto* cube = dynamic_cast<const CKTChartShape3DCube*>(&source)) {
        m_bVerticalTaper = cube->m_bVerticalTaper;
        m_dblStartTaper = cube->m_dblStartTaper;
        m_dblEndTaper = cube->m_dblEndTaper;
        m_bLeftSideDark = cube->m_bLeftSideDark;
        m_bLeftSideLight = cube->m_bLeftSideLight;
    }
}

const CArray<CKTChartEdge3D>& CKTChartShape3DCube::GetEdges() const
{
    return CubeEdges();
}

const KTChartSideIndexes& CKTChartShape3DCube::GetSideIndexes() const
{
    return kSideIndexes;
}

void CKTChartShape3DCube::SetPoints(const CKTPoint& tl, const CKTPoint& tr, const CKTPoint& bl, const CKTPoint& br,
                                    double zc, double depth)
{
    if (depth < 0.0) depth = tr.x - tl.x;
    const double e = depth / 2.0;
    const double size = m_bVerticalTaper ? tr.x - tl.x : std::fabs(tr.y - bl.y);
    const double s = size / 2.0;
    // Each taper shortens its edge by a share of the half size at both ends. With a width of 10
    // and a start taper of 50, t is 2.5 and the edge shrinks to 5; at 100 both ends meet in the
    // middle, and fs and bs meet at zc.
    const double t = s * m_dblStartTaper / 100.0, u = s * m_dblEndTaper / 100.0;
    const double front = zc - e, back = zc + e;
    const double fs = front + e * m_dblStartTaper / 100.0, fe = front + e * m_dblEndTaper / 100.0;
    const double bs = back - e * m_dblStartTaper / 100.0, be = back - e * m_dblEndTaper / 100.0;
    m_arModelPoints.RemoveAll();
    if (m_bVerticalTaper) {
        const CKTPoint corners[8] = {
            {tl.x + t, tl.y, fs}, {bl.x + u, bl.y, fe}, {br.x - u, br.y, fe}, {tr.x - t, tr.y, fs},
            {tl.x + t, tl.y, bs}, {bl.x + u, bl.y, be}, {br.x - u, br.y, be}, {tr.x - t, tr.y, bs},
        };
        for (const CKTPoint& corner : corners) m_arModelPoints.Add(corner);
    } else {
        // Here the start taper narrows the left edge and the end taper the right one, in y instead
        // of x. Adding t at the top and subtracting it at the bottom presumes that y grows from
        // top to bottom.
        const CKTPoint corners[8] = {
            {tl.x, tl.y + t, fs}, {bl.x, bl.y - t, fs}, {br.x, br.y - u, fe}, {tr.x, tr.y + u, fe},
            {tl.x, tl.y + t, bs}, {bl.x, bl.y - t, bs}, {br.x, br.y - u, be}, {tr.x, tr.y + u, be},
        };
        for (const CKTPoint& corner : corners) m_arModelPoints.Add(corner);
    }
}

// The width is laid off in y: a segment from (0, 5) to (10, 5) with width 2 gives edges at y 4 and
// 6.
void CKTChartShape3DCube::SetLine(const CKTPoint& from, const CKTPoint& to, double width, double zCenter,
                                  double depth)
{
    const double half = width / 2.0;
    SetPoints(CKTPoint(from.x, from.y - half), CKTPoint(to.x, to.y - half), CKTPoint(from.x, from.y + half),
              CKTPoint(to.x, to.y + half), zCenter, depth);
}

void CKTChartShape3DCube::SetRect(const CKTRect& rect, double zCenter, double depth)
{
    SetPoints(CKTPoint(rect.left, rect.top), CKTPoint(rect.right, rect.top), CKTPoint(rect.left, rect.bottom),
              CKTPoint(rect.right, rect.bottom), zCenter, depth);
}

void CKTChartShape3DCube::Draw(CKTEngine3D* engine)
{
    if (!m_bVisible) return;
    // Back-facing sides come first so that front faces paint over them. A side's own draw-before
    // list can still pull others ahead of this order.
    for (BOOL front : {FALSE, TRUE}) {
        for (INT_PTR i = 0; i < m_arSides.GetSize(); ++i) {
            if ((m_arSides[i].m_bFrontFacing != 0) == (front != 0)) m_arSides[i].Draw(engine, TRUE, TRUE);
        }
    }
}

void CKTChartShape3DCube::GetSideBrushes(int side, const CKTBrush*& fill, const CKTBrush*& line,
                                         const double*& width)
{
    const CKTBrush* baseFill = nullptr;
    const CKTBrush* baseLine = nullptr;
    const double* baseWidth = nullptr;
    // The base fills local pointers, so when it supplies no colours the caller's arguments stay
    // untouched. The shades handed out below are members of this shape, and the pointers last no
    // longer than it does.
    CKTChartShape3D::GetSideBrushes(side, baseFill, baseLine, baseWidth);
    if (baseFill == nullptr || baseLine == nullptr || baseWidth == nullptr) return;
    const CKTBrush& bottomShade = m_colors.m_brElementFillShade1;
    const CKTBrush& sideShade = m_colors.m_brElementFillShade2;
    const CKTBrush& topShade = m_colors.m_brElementFillShade3;
    switch (side) {
    case kTop: fill = &topShade; break;
    case kRight: fill = &sideShade; break;
    case kBottom: fill = &bottomShade; break;
    // The dark flag wins when both are set. With neither, the left side shares the right side's
    // shade.
    case kLeft: fill = m_bLeftSideDark ? &bottomShade : m_bLeftSideLight ? &topShade : &sideShade; break;
    default: fill = baseFill; break;
    }
    line = baseLine;
    width = baseWidth;
}
