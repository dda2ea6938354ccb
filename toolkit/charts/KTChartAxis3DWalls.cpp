// The axis passes of a 3-D chart whose walls are shapes: each wall side
// draws the axis line, ticks, bands and grid lines it carries when it is
// drawn itself; and the axis name beside the projected line.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTTextFormat.h"

namespace {

constexpr double kWallsPi = 3.141592653589793;

// Returns a reference so that a caller can replace one coordinate of a point and keep the other
// two. A dimension other than 1 or 2 selects x.
double& Coordinate(CKTPoint& p, int dimension)
{
    return dimension == 1 ? p.y : dimension == 2 ? p.z : p.x;
}

double WallCoordinateOf(const CKTPoint& p, int dimension)
{
    return dimension == 1 ? p.y : dimension == 2 ? p.z : p.x;
}

// Runs a wall pass with one of an axis' two wall flags: the other one is
// off meanwhile, and both are as they were afterwards. FALSE (nothing to
// draw) when the flag of the wall asked for is off.
class WallPass {
public:
    // Holds references to the axis' own flags, because the drawing methods read the members and
    // take no wall argument. Both values are saved before the test, so the destructor has valid
    // values to restore even when the pass does not run.
    WallPass(BOOL& first, BOOL& second, BOOL firstWall) : m_first(first), m_second(second)
    {
        m_savedFirst = first;
        m_savedSecond = second;
        m_run = firstWall ? first != 0 : second != 0;
        if (!m_run) return;
        if (firstWall) m_second = 0;
        else m_first = 0;
    }
    // Restoring in the destructor covers early returns in the calling method too.
    ~WallPass()
    {
        m_first = m_savedFirst;
        m_second = m_savedSecond;
    }
    WallPass(const WallPass&) = delete;
    WallPass& operator=(const WallPass&) = delete;
    BOOL Runs() const { return m_run; }

private:
    BOOL& m_first;
    BOOL& m_second;
    BOOL m_savedFirst = 0;
    BOOL m_savedSecond = 0;
    BOOL m_run = 0;
};

}  // namespace

// Selects the wall through the two flags and then runs the ordinary grid methods. The empty
// rectangle is enough while the axis is placed in 3-D, since both methods then hand over to
// DrawGridLines3D before they read it.
void CKTChartAxis::DrawGridLinesOnWall(CKTEngine3D* engine, const CKTChartSide3D*, BOOL firstWall)
{
    if (engine == nullptr) return;
    WallPass pass(m_bDrawOnFirstWall, m_bDrawOnSecondWall, firstWall);
    if (!pass.Runs()) return;
    DrawMajorGridLines(engine->GetGraphicsManager(), CKTRect());
    DrawMinorGridLines(engine->GetGraphicsManager(), CKTRect());
}

// Works like DrawGridLinesOnWall but switches the separate pair of band flags, so bands and grid
// lines can be on different walls.
void CKTChartAxis::DrawInterlacedBandsOnWall(CKTEngine3D* engine, const CKTChartSide3D*, BOOL firstWall)
{
    if (engine == nullptr) return;
    WallPass pass(m_bBandsOnFirstWall, m_bBandsOnSecondWall, firstWall);
    if (!pass.Runs()) return;
    DrawInterlacedBands(engine->GetGraphicsManager(), CKTRect());
}

// Draws the axis line first and then walks the major values, placing ticks between the wall's edge
// and the cube's edge in model coordinates. Points are projected just before they go to the chart.
// A side whose shape is not a wall, or a wall without an edge for this axis, draws nothing.
void CKTChartAxis::DrawTickMarksOnWall(CKTEngine3D* engine, const CKTChartSide3D* side)
{
    if (m_pChart == nullptr || !m_pChart->IsChart3D() || !IsAxisVisible() || side == nullptr || engine == nullptr)
        return;
    const auto* wall = dynamic_cast<const CKTChartShape3DWall*>(side->m_pShape);
    const CKTChartDiagram3D* diagram = m_pChart->GetDiagram3D();
    if (wall == nullptr || diagram == nullptr) return;
    CKTPoint edgeStart, edgeEnd;
    if (!wall->GetAxisEdge(m_nAxisID, edgeStart, edgeEnd)) return;
    // The axis line runs along the cube's edge; the wall edge lies outside it.
    const double depth = diagram->GetThickness();
    // Pulls a wall edge back onto the cube: with depth 0.5, the point (-1.1, -1.1, 0.6) becomes
    // (-1, -1, 0.5). std::clamp needs a depth that is not negative.
    const auto toCube = [depth](CKTPoint p) {
        return CKTPoint(std::clamp(p.x, -1.0, 1.0), std::clamp(p.y, -1.0, 1.0), std::clamp(p.z, -depth, depth));
    };
    const CKTPoint lineStart = toCube(edgeStart), lineEnd = toCube(edgeEnd);
    CKTGraphicsManager* gm = engine->GetGraphicsManager();
    const CKTPoint centre(-1.0, -1.0);
    CKTPoint a, b;
    // Both ends must project, otherwise the line is left out; the ticks below are still tried.
    if (diagram->ProjectPoint(lineStart, centre, TRUE, a) && diagram->ProjectPoint(lineEnd, centre, TRUE, b))
        m_pChart->DrawAxisLineThroughEngine(gm, a, b, m_axisLineFormat, m_pChart->m_Theme.m_colors.m_brAxisLineColor);
    if (m_majorTickMarkType == 0 && m_minorTickMarkType == 0) return;

    const int dimension = GetDimension() == 2 ? 2 : IsVertical() ? 1 : 0;
    const double low = m_dblMinDisplayedValue, high = m_dblMaxDisplayedValue;
    const BOOL log = IsLogScale();
    // Written as !(high >= low) so that NaN limits are rejected as well. A logarithmic scale also
    // needs a positive minimum, because the values are divided by it.
    if (!(high >= low) || !std::isfinite(high - low) || (log && !(low > 0.0))) return;
    // A reversed axis swaps the edge's ends here, so from belongs to the minimum and to belongs to
    // the maximum in both directions.
    const double from = WallCoordinateOf(m_bReverseOrder ? edgeEnd : edgeStart, dimension);
    const double to = WallCoordinateOf(m_bReverseOrder ? edgeStart : edgeEnd, dimension);
    // The coordinate of a value along the edge; FALSE for a logarithmic gap.
    const auto coordinate = [&](double v, double& c) {
        if (log && !(v > 0.0)) return FALSE;
        // An empty range puts every value at the start.
        const double f = high == low ? 0.0 : log ? std::log(v / low) / std::log(high / low) : (v - low) / (high - low);
        c = from + f * (to - from);
        return std::isfinite(c) ? TRUE : FALSE;
    };
    // On a reversed axis from may be the larger end, hence the min and max.
    const auto inRange = [&](double c) { return c >= std::min(from, to) && c <= std::max(from, to); };
    // Converts the minor tick length to model units, since the tick ends are offset before
    // projection.
    const double h = diagram->TransformToModel(CKTPoint(GetMinorTickLength(), 0.0, 0.0)).x;
    const BOOL vertical = dimension == 1;
    const BOOL frontOrBack = side->m_nIndex == CKTChartShape3DCube::kFront || side->m_nIndex == CKTChartShape3DCube::kBack;
    const auto draw = [&](CKTPoint p, CKTPoint q, double value, BOOL major) {
        CKTPoint pa, pb;
        if (diagram->ProjectPoint(p, centre, TRUE, pa) && diagram->ProjectPoint(q, centre, TRUE, pb))
            m_pChart->OnDrawTickMark(gm, pa, pb, m_axisLineFormat, value, major);
    };
    const int minorCount = std::max(1, m_nMinorUnitCount);
    const double tolerance = std::fabs(high - low) * 1e-9 + ZeroTolerance();
    // The walk can begin below the minimum when it is aligned to the major unit. Such a value is
    // extrapolated past the edge and inRange drops it.
    for (double v : MajorWalkValues(0.0)) {
        if (v > high) break;
        double c = 0.0;
        if (!coordinate(v, c)) continue;
        // The major tick runs from r on the wall edge to s, which has the cube edge's coordinate
        // across the axis: y for a horizontal or depth axis, x on a front or back side, z on the
        // others.
        CKTPoint r = edgeStart;
        Coordinate(r, dimension) = c;
        CKTPoint s = r;
        if (!vertical) s.y = lineStart.y;
        else if (frontOrBack) s.x = lineStart.x;
        else s.z = lineStart.z;
        if (m_majorTickMarkType != 0 && inRange(c)) draw(r, s, v, TRUE);
        if (m_minorTickMarkType == 0 || !(v < high) || v < low) continue;
        const BOOL value = IsValueAxis();
        // Logarithmic minor steps divide the distance to the next power evenly: from 10 with base
        // 10 and 5 minor units the step is (100 - 10) / 5 = 18.
        const double step = log ? (v * m_dblMajorUnit - v) / minorCount : MajorWalkStep() / minorCount;
        // A value axis starts its minor ticks at the major value itself, other axes one step later
        // with one tick fewer. With 5 minor units that is offsets 0 to 4 against offsets 1 to 4.
        const int count = value ? minorCount : minorCount - 1;
        for (int k = 0; k < count; ++k) {
            const double n = (value ? v : v + step) + k * step;
            // Values rise along the walk, so the first one past the maximum ends the whole method
            // and not just this interval.
            if (n > high + tolerance) return;
            double cn = 0.0;
            if (!coordinate(n, cn) || !inRange(cn)) continue;
            CKTPoint p = edgeStart;
            Coordinate(p, dimension) = cn;
            CKTPoint q = p;
            if (!vertical) {
                q.y = lineStart.y;
                p.y = lineStart.y + h;
            } else if (frontOrBack) {
                p.x -= h;
                q.x = lineStart.x;
            } else {
                const BOOL frontWallLeft =
                    side->m_nIndex == CKTChartShape3DCube::kLeft && wall->GetPosition() == CKTChartShape3DWall::kFrontWall;
                // Minor ticks on a vertical axis of a side wall extend along z, towards -z for the
                // left side of a front wall and towards +z otherwise.
                p.z += frontWallLeft ? -h : h;
                q.z = lineStart.z;
            }
            draw(p, q, n, FALSE);
        }
    }
}

// Centres the name rectangle beside the middle of the projected line, pushed off at a right angle
// to it, and turns the text to follow the line without standing upside down.
void CKTChartAxis::DrawAxisName3D(CKTGraphicsManager* gm) const
{
    if (gm == nullptr || m_pChart == nullptr || !m_pChart->IsChart3D() || !IsAxisVisible() || IsCompactMode()) return;
    const CKTChartDiagram3D* diagram = m_pChart->GetDiagram3D();
    if (diagram == nullptr) return;
    const CKTPoint& start = m_ptAxisStart;
    const CKTPoint& end = m_ptAxisEnd;
    const double dy = end.y - start.y, dx = end.x - start.x;
    // A level line is handled apart: one running left gets -pi, which the fmod step below turns
    // into pi, and a line of no length gets 0.
    const double g = dy != 0.0 ? std::atan2(dy, dx) : (dx < 0.0 ? -kWallsPi : 0.0);
    const double distanceX = m_szMaxLabelSize.cx * 1.2 + 2.0 * m_dblLabelDistance + m_dblAxisNameDistance;
    const double distanceY = m_szMaxLabelSize.cy * 1.2 + 2.0 * m_dblLabelDistance + m_dblAxisNameDistance;
    const CKTPoint middle((start.x + end.x) / 2.0, (start.y + end.y) / 2.0);
    const double rho = diagram->GetYRotation() - 90.0;
    BOOL plus = FALSE;
    if (GetDimension() == 0 || GetDimension() == 1)
        plus = IsVertical() ? (rho < 90.0 || rho > 270.0) : (rho >= 90.0 && rho <= 270.0);
    else if (GetDimension() == 2)
        plus = rho > 180.0;
    const double sign = plus ? 1.0 : -1.0;
    // (sin g, -cos g) is perpendicular to the line. For a level line with g = 0 the name moves by
    // distanceY alone, up the screen when plus is set and down otherwise.
    const CKTPoint centre(middle.x + sign * std::sin(g) * distanceX, middle.y - sign * std::cos(g) * distanceY);
    const double w = m_rectAxisName.right - m_rectAxisName.left;
    const double ht = m_rectAxisName.bottom - m_rectAxisName.top;
    const CKTRect rect(centre.x - w / 2.0, centre.x + w / 2.0, centre.y - ht / 2.0, centre.y + ht / 2.0);

    double turned = std::fmod(g, 2.0 * kWallsPi);
    if (turned < 0.0) turned += 2.0 * kWallsPi;
    double angle = 360.0 - turned * 180.0 / kWallsPi;
    // Brings the angle into the range above -90 up to 90. A level line starts at 360 and needs
    // both subtractions to reach 0; a 45 degree line goes from 315 through 135 to -45.
    if (angle > 90.0) angle -= 180.0;
    if (angle > 90.0) angle -= 180.0;
    const CKTBrush& brush = m_axisNameFormat.m_brTextColor.IsEmpty() ? m_pChart->m_Theme.m_colors.m_brAxisNameTextColor
                                                                     : m_axisNameFormat.m_brTextColor;
    CKTTextFormat format(m_axisNameFormat.m_textFormat);
    if (format.GetAngle() != angle) format.SetAngle(angle);
    gm->DrawText(m_strAxisName, rect, format, brush);
}
