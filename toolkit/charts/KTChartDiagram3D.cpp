/*
 * Turns points of the chart's cube into screen points and back, within a rectangle that leaves
 * room for the axis labels. The setters clamp their input and raise m_bRecalc; AdjustLayout then
 * rebuilds the rotation, the projected bounds and the scale in that order, because each step reads
 * the one before. A projected point passes through the height and depth ratios, the rotation with
 * its perspective, and the scale, so screen results are current only after a successful layout.
 * LayoutEdgeAxes needs such a layout to measure against, and repeats it with wider margins.
 */
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DWall.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDefaultRotation = 15.0;
constexpr double kDefaultPerspective = 0.5;
constexpr double kDefaultThickness = 0.1;
constexpr double kMinThickness = 0.01;
constexpr double kThicknessTolerance = 4.440892098500626e-16;  // 2^-51
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 10.0;
constexpr double kPerspectiveDivisor = 3.6;
constexpr double kLargest = 1.7976931348623157e308;
constexpr int kDeepAreaCategory = 24;

// Corners i and 7 - i differ only in the sign of z, for example 1 (1, -1, 1) and 6 (1, -1, -1).
// Edges refer to corners by index, so the order matters.
constexpr double kCube[CKTChartDiagram3D::kVertexCount][3] = {
    {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1},
};

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// The finite test comes first because an infinite side could still pass the comparisons. Zero
// width or height is refused too.
bool IsUsable(const CKTRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top) && std::isfinite(r.bottom) &&
           r.right > r.left && r.bottom > r.top;
}

}  // namespace

// The edges must exist before anything assigns axes to them. m_dblThickness starts at 1.0, so the
// default of 0.1 counts as a change and fills m_arVertices for the first time.
CKTChartDiagram3D::CKTChartDiagram3D()
{
    InitEdges();
    SetEngineType(CKTEngine3D::kSoftware, TRUE);
    UpdateAxisEdges(TRUE);
    SetThickness(kDefaultThickness);
    SetRotation(kDefaultRotation, kDefaultRotation, kDefaultPerspective);
}

CKTChartDiagram3D::~CKTChartDiagram3D()
{
    CKTChartDiagram3D::ReleaseEngine();
}

void CKTChartDiagram3D::ReleaseEngine()
{
    if (m_bOwnsEngine) delete m_pEngine;
    m_pEngine = nullptr;
    m_nEngineType = -1;
}

// The current engine is refused because ReleaseEngine could delete it just before it was stored
// again.
BOOL CKTChartDiagram3D::AttachEngine(CKTEngine3D* engine, int type)
{
    if (engine == nullptr || engine == m_pEngine) return FALSE;
    ReleaseEngine();
    m_pEngine = engine;
    m_bOwnsEngine = 1;
    m_nEngineType = type;
    UpdateAxisEdges(TRUE);
    return TRUE;
}

BOOL CKTChartDiagram3D::SetEngineType(int type, BOOL renderToWindow)
{
    // Without an engine this test fails, so a call after ReleaseEngine creates one even for the
    // same type and mode.
    if (m_pEngine != nullptr && type == m_nEngineType && renderToWindow == m_bRenderToWindow) return FALSE;
    ReleaseEngine();
    m_pEngine = CKTEngine3D::CreateInstance(type, renderToWindow);
    m_bOwnsEngine = 1;
    m_nEngineType = type;
    m_bRenderToWindow = renderToWindow;
    UpdateAxisEdges(TRUE);
    return TRUE;
}

CKTChartDiagram3D::Matrix CKTChartDiagram3D::Identity()
{
    Matrix m{};
    for (int i = 0; i < 4; ++i) m[i][i] = 1.0;
    return m;
}

// With row vectors the product applies a first and b second, so swapping the arguments changes the
// result.
CKTChartDiagram3D::Matrix CKTChartDiagram3D::Multiply(const Matrix& a, const Matrix& b)
{
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) r[i][j] += a[i][k] * b[k][j];
    return r;
}

// Gauss-Jordan elimination: the row steps that turn a into the identity turn r from the identity
// into the inverse. It works on copies, so both arguments may be the same matrix.
BOOL CKTChartDiagram3D::Invert(const Matrix& m, Matrix& inverse)
{
    Matrix a = m;
    Matrix r = Identity();
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) pivot = row;
        }
        // The pivot is the largest entry left in the column, so zero means there is nothing to
        // divide by. No tolerance is applied: a nearly singular matrix is still inverted.
        if (a[pivot][column] == 0.0 || !std::isfinite(a[pivot][column])) return FALSE;
        std::swap(a[pivot], a[column]);
        std::swap(r[pivot], r[column]);
        // Kept in a local because the loop overwrites this entry with 1 on its way along the row;
        // factor below is saved for the same reason.
        const double scale = a[column][column];
        for (int j = 0; j < 4; ++j) {
            a[column][j] /= scale;
            r[column][j] /= scale;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == column) continue;
            const double factor = a[row][column];
            for (int j = 0; j < 4; ++j) {
                a[row][j] -= factor * a[column][j];
                r[row][j] -= factor * r[column][j];
            }
        }
    }
    inverse = r;
    return TRUE;
}

BOOL CKTChartDiagram3D::Transform(const CKTPoint& p, const Matrix& m, CKTPoint& result)
{
    const double w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
    // Written as a negated comparison so that a NaN w is refused as well. The result must not be
    // the same object as p, since x is stored before y and z are computed from p.
    if (!(w > kMinW)) return FALSE;
    result.x = (p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0]) / w;
    result.y = (p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1]) / w;
    result.z = (p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]) / w;
    return TRUE;
}

BOOL CKTChartDiagram3D::SetRotation(double x, double y, double perspective)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(perspective)) return FALSE;
    // fmod keeps the sign of x, so -30 stays -30 and becomes 330 here, stored as 420; 375 becomes
    // 15, stored as 105.
    double turned = std::fmod(x, 360.0);
    if (turned < 0.0) turned += 360.0;
    m_dblXRotation = turned + 90.0;
    m_dblYRotation = std::clamp(y, -90.0, 90.0);
    m_dblPerspective = std::clamp(perspective, 0.0, 1.0);
    m_bRecalc = 1;
    // Reads the X rotation, so it has to follow the assignment above. The matrices themselves wait
    // for the next AdjustLayout.
    UpdateAxisEdges(FALSE);
    if (m_pChart != nullptr) m_pChart->SetDirty();
    return TRUE;
}

BOOL CKTChartDiagram3D::SetZoom(double zoom)
{
    if (!std::isfinite(zoom)) return FALSE;
    m_bRecalc = 1;
    m_dblZoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Applies the zoom at once, using the bounds and rectangle of the last layout.
    CalcScaleMatrix();
    return TRUE;
}

BOOL CKTChartDiagram3D::SetThickness(double thickness)
{
    if (!std::isfinite(thickness)) return FALSE;
    thickness = std::clamp(thickness, kMinThickness, 1.0);
    // TRUE means the value was accepted, not that it changed; an unchanged thickness rebuilds
    // nothing.
    if (std::fabs(thickness - m_dblThickness) < kThicknessTolerance) return TRUE;
    m_dblThickness = thickness;
    CalcVertices();
    CalcWallPoints();
    m_bRecalc = 1;
    if (m_pChart != nullptr) m_pChart->SetDirty();
    return TRUE;
}

double CKTChartDiagram3D::GetDepthRatio() const
{
    if (m_dblDepthRatio != 0.0) return m_dblDepthRatio;
    return m_pChart != nullptr && m_pChart->m_Category == kDeepAreaCategory ? 2.0 : 1.0;
}

// Only the thickness goes into the vertices, so 0.1 puts them at z = 0.1 and -0.1. The height and
// depth ratios are applied at projection and must not be multiplied in here as well.
void CKTChartDiagram3D::CalcVertices()
{
    for (int i = 0; i < kVertexCount; ++i)
        m_arVertices[i] = CKTPoint(kCube[i][0], kCube[i][1], kCube[i][2] * m_dblThickness);
}

void CKTChartDiagram3D::SetRotationComponent(Matrix& matrix, double angle, int axis)
{
    // The two coordinates the rotation mixes, in the order that puts +sin first.
    int first = 0, second = 0;
    double sign = 1.0;
    switch (axis) {
    case kAboutX:
        first = 1, second = 2;
        break;
    case kAboutY:
        first = 0, second = 2, sign = -1.0;
        break;
    case kAboutZ:
        first = 0, second = 1;
        break;
    default:
        return;
    }
    const double c = std::cos(angle), s = std::sin(angle);
    // Four entries are overwritten rather than multiplied in, which is why the matrix has to start
    // as the identity. A quarter turn about Y takes (1, 0, 0) to (0, 0, -1).
    matrix[first][first] = matrix[second][second] = c;
    matrix[first][second] = sign * s;
    matrix[second][first] = -sign * s;
}

void CKTChartDiagram3D::CalcRotationMatrix()
{
    const double x = Radians(m_dblXRotation), y = Radians(m_dblYRotation), z = Radians(m_dblZRotation);
    // X and Z turn about the vertical axis, Y about the depth axis.
    Matrix a = Identity(), b = Identity(), c = Identity();
    SetRotationComponent(a, x, kAboutY);
    SetRotationComponent(b, y, kAboutZ);
    SetRotationComponent(c, z, kAboutY);
    m_mRotation = Multiply(Multiply(a, b), c);
    // At full perspective g is about 0.278. The three terms below then take at most 0.833 from w
    // for a cube of height ratio 1 and positive depth ratio, so w stays above the limit in
    // Transform. The terms are written after the products so that the multiplications do not mix
    // them.
    const double g = m_dblPerspective / kPerspectiveDivisor;
    m_mRotation[0][3] = std::cos(x) * g;
    m_mRotation[1][3] = -std::sin(y) * g;
    double depthTerm = std::sin(x) * g * std::cos(y);
    // Projection multiplies z by the depth ratio, and this division cancels that in w, so a deeper
    // cube does not get a stronger perspective.
    if (GetDepthRatio() > 1.0) depthTerm /= GetDepthRatio();
    m_mRotation[2][3] = depthTerm;
    Invert(m_mRotation, m_mRotationInv);
}

// Scales the vertices by the same ratios as ProjectPointWithDepth, so the bounds fit what is later
// drawn. Corners without a projection are left out.
void CKTChartDiagram3D::CalcCubeBounds()
{
    m_ptMin = CKTPoint(kLargest, kLargest, kLargest);
    m_ptMax = CKTPoint(-kLargest, -kLargest, -kLargest);
    for (const CKTPoint& vertex : m_arVertices) {
        CKTPoint p;
        const CKTPoint model(vertex.x, vertex.y * m_dblHeightRatio, vertex.z * GetDepthRatio());
        if (!Transform(model, m_mRotation, p)) continue;
        m_ptMin = CKTPoint(std::min(m_ptMin.x, p.x), std::min(m_ptMin.y, p.y), std::min(m_ptMin.z, p.z));
        m_ptMax = CKTPoint(std::max(m_ptMax.x, p.x), std::max(m_ptMax.y, p.y), std::max(m_ptMax.z, p.z));
    }
    if (m_ptMin.x > m_ptMax.x) m_ptMin = m_ptMax = CKTPoint();  // nothing projected
    m_ptCenter = (m_ptMin + m_ptMax) * 0.5;
}

void CKTChartDiagram3D::CalcScaleMatrix()
{
    const double width = m_rectDiagram.right - m_rectDiagram.left;
    const double height = m_rectDiagram.bottom - m_rectDiagram.top;
    const auto extent = [](double e) { return e == 0.0 || !std::isfinite(e) ? 1.0 : e; };
    const double ex = extent(m_ptMax.x - m_ptMin.x), ey = extent(m_ptMax.y - m_ptMin.y);
    const double ez = extent(m_ptMax.z - m_ptMin.z);
    // The tighter direction wins: a 400 by 200 rectangle with extents of 2 by 2 at zoom 1 gives
    // min(200, 100) = 100.
    const double s = m_dblZoom * std::min(width / ex, height / ey);
    double sx = s;
    // In a landscape rectangle x may stretch beyond s, up to the full width: the example above
    // gives min(200, 100 * 400 / 200) = 200. Neither operand is below s, so this only widens.
    if (!m_bKeepAspect && height > 0.0 && height <= width) sx = std::min(m_dblZoom * width / ex, s * width / height);
    m_mScale = Identity();
    m_mScale[0][0] = sx;
    m_mScale[1][1] = s;
    // At zoom 1 the projected depth range, once centred, maps to -1..1.
    m_mScale[2][2] = 2.0 * m_dblZoom / ez;
    Invert(m_mScale, m_mScaleInv);
}

BOOL CKTChartDiagram3D::AdjustLayout(const CKTRect& plotRect)
{
    CKTRect rect(plotRect.left + m_szLabelMargins.cx, plotRect.right - m_szLabelMargins.cx,
                 plotRect.top + m_szLabelMargins.cy, plotRect.bottom - m_szLabelMargins.cy);
    // Returns before anything is stored, so the previous layout stays in place.
    if (!IsUsable(rect)) return FALSE;
    m_rectDiagram = rect;
    // Without the flag a new rectangle only moves the centre and the scale stays as it was, so a
    // change of size needs m_bRecalc set.
    if (m_bRecalc) {
        CalcRotationMatrix();
        CalcCubeBounds();
        CalcScaleMatrix();
        CalcWallPoints();
        m_bRecalc = 0;
    }
    // An engine with a surface of its own sizes it to the chart area and
    // maps the rotated cube's depth into its depth buffer.
    if (m_pEngine != nullptr && m_pChart != nullptr) {
        CKTRect area;
        m_pChart->GetChartAreaRect(area);
        m_pEngine->SetRect(CKTRect(area.left + 1.0, area.right - 1.0, area.top + 1.0, area.bottom), m_ptMin.z,
                           m_ptMax.z);
    }
    // Every vertex keeps its index; one without a projection is flagged.
    const CKTPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    m_arScreenVertices.RemoveAll();
    for (int i = 0; i < kVertexCount; ++i) {
        CKTPoint screen;
        m_bVertexProjected[i] = ProjectPoint(m_arVertices[i], centre, TRUE, screen);
        m_arScreenVertices.Add(m_bVertexProjected[i] ? screen : CKTPoint());
    }
    for (auto& wall : m_arWalls) ProjectShape(*wall, TRUE);
    return TRUE;
}

BOOL CKTChartDiagram3D::GetModelEdgeVertex(int axisId, int which, CKTPoint& point) const
{
    int edge = FindEdge(axisId);
    if (edge < 0) return FALSE;
    if (which == 1 || which == 2) edge = which == 1 ? m_arEdges[edge].neighbour1 : m_arEdges[edge].neighbour2;
    // Catches a neighbour index that names no edge.
    if (edge < 0 || edge >= kEdgeCount) return FALSE;
    point = m_arVertices[which == 3 ? m_arEdges[edge].vertex2 : m_arEdges[edge].vertex1];
    return TRUE;
}

void CKTChartDiagram3D::LayoutEdgeAxes()
{
    if (m_pChart == nullptr) return;
    const auto placeAxes = [this](CKTSize* needed) {
        for (const CKTChartEdge3D& edge : m_arEdges) {
            CKTChartAxis* axis = edge.axisId >= 0 ? m_pChart->GetChartAxis(edge.axisId) : nullptr;
            if (axis == nullptr) continue;
            axis->CalcAxisPos3D(FALSE);
            axis->CalcMajorMinorUnits(nullptr, -1);
            if (needed == nullptr) continue;
            axis->CalcMaxLabelSize(nullptr);
            const double offset = axis->GetLabelOffset();
            needed->cx = std::max(needed->cx, offset + axis->GetMaxLabelSize().cx);
            needed->cy = std::max(needed->cy, offset + axis->GetMaxLabelSize().cy);
        }
    };
    // The margins only grow, so this ends; the cap guards against labels
    // that measure larger every time.
    for (int pass = 0; pass < 4; ++pass) {
        CKTSize needed;
        placeAxes(&needed);
        if (!(needed.cx > m_szLabelMargins.cx) && !(needed.cy > m_szLabelMargins.cy)) break;
        // Adds the current margins back to recover the plot rectangle, so it must run before they
        // grow. A plot of 0..400 with margin 20 has a diagram of 20..380; if 30 is needed, 0..400
        // is recovered and the diagram becomes 30..370.
        const CKTRect plot(m_rectDiagram.left - m_szLabelMargins.cx, m_rectDiagram.right + m_szLabelMargins.cx,
                           m_rectDiagram.top - m_szLabelMargins.cy, m_rectDiagram.bottom + m_szLabelMargins.cy);
        m_szLabelMargins = CKTSize(std::max(needed.cx, m_szLabelMargins.cx), std::max(needed.cy, m_szLabelMargins.cy));
        m_bRecalc = 1;
        // The grown margins may leave no usable rectangle; the axes then keep their last
        // placement.
        if (!AdjustLayout(plot)) return;
    }
    // When the pass limit is reached the rectangle has changed since the axes were placed, so they
    // are placed again, this time without measuring.
    placeAxes(nullptr);
}

BOOL CKTChartDiagram3D::GetScreenVertex(int index, CKTPoint& point) const
{
    // The array is empty before the first layout, and an unprojected vertex holds only a filler
    // point there, so both the size and the flag are checked.
    if (index < 0 || index >= m_arScreenVertices.GetSize() || !m_bVertexProjected[index]) return FALSE;
    point = m_arScreenVertices[index];
    return TRUE;
}

CKTPoint CKTChartDiagram3D::ResolveCentre(const CKTPoint& centre) const
{
    if (centre.x != -1.0 || centre.y != -1.0) return centre;
    return CKTPoint((m_rectDiagram.left + m_rectDiagram.right) / 2, (m_rectDiagram.top + m_rectDiagram.bottom) / 2);
}

BOOL CKTChartDiagram3D::ProjectPoint(const CKTPoint& p, const CKTPoint& centre, BOOL toScreen, CKTPoint& result) const
{
    return ProjectPointWithDepth(p, GetDepthRatio(), centre, toScreen, result);
}

// On FALSE the result is untouched. Without toScreen it is the rotated point after the perspective
// division, in the space ScreenToModel returns to.
BOOL CKTChartDiagram3D::ProjectPointWithDepth(const CKTPoint& p, double depthRatio, const CKTPoint& centre,
                                              BOOL toScreen, CKTPoint& result) const
{
    CKTPoint rotated;
    if (!Transform(CKTPoint(p.x, p.y * m_dblHeightRatio, p.z * depthRatio), m_mRotation, rotated)) return FALSE;
    result = toScreen ? ModelToScreen(rotated, ResolveCentre(centre)) : rotated;
    return TRUE;
}

CKTPoint CKTChartDiagram3D::ModelToScreen(const CKTPoint& p, const CKTPoint& at) const
{
    const CKTPoint centre = ResolveCentre(at);
    CKTPoint scaled;
    Transform(p - m_ptCenter, m_mScale, scaled);  // diagonal, w = 1
    // Screen y grows downwards, hence the minus. With scale 100, centre (200, 100) and no offset,
    // a point (0.5, 0.5) from the cube's centre lands at (250, 50).
    return CKTPoint(m_ptOffset.x + centre.x + scaled.x, m_ptOffset.y + centre.y - scaled.y, scaled.z);
}

// Undoes ModelToScreen step by step: (250, 50) from that example gives (50, 50) and then (0.5,
// 0.5). The rotation is not undone, and p.z must be a depth as ModelToScreen returns it.
CKTPoint CKTChartDiagram3D::ScreenToModel(const CKTPoint& p, const CKTPoint& at) const
{
    const CKTPoint centre = ResolveCentre(at);
    const CKTPoint shifted(p.x - centre.x - m_ptOffset.x, m_ptOffset.y + centre.y - p.y, p.z);
    CKTPoint model;
    Transform(shifted, m_mScaleInv, model);
    return model + m_ptCenter;
}

// Undoes the scale alone, with no centre, offset or y flip, so it suits differences rather than
// positions: 50 pixels at scale 100 become 0.5.
CKTPoint CKTChartDiagram3D::TransformToModel(const CKTPoint& v) const
{
    CKTPoint model;
    Transform(v, m_mScaleInv, model);
    return model;
}
