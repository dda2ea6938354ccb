// How the radial axis of a polar chart draws its grid: a circle through
// each value's position around the centre, or a polygon through the angle
// axis' positions.
#include <cmath>
#include <vector>

#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartAxisPolarY.h"
#include "toolkit/charts/KTChartAxisWalker.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr double kYDegree = 3.141592653589793 / 180.0;
constexpr long long kYAngleStepCap = 3600;

}  // namespace

// Walks the displayed range in major or minor units and draws one closed ring per value: a single
// ellipse, or the sides of a polygon whose corners lie at the angular axis' positions. It draws
// nothing unless the perpendicular axis is a CKTChartAxisPolarX and the unit is above 0; the
// negated test also turns away a unit that is not a number.
void CKTChartAxisPolarY::DrawRadialGridLines(CKTGraphicsManager* gm, BOOL major)
{
    if (m_pChart == nullptr || !IsAxisVisible() || !(major ? m_bShowMajorGridLines : m_bShowMinorGridLines)) return;
    if (!major && IsLogScale()) return;
    auto* angular = dynamic_cast<CKTChartAxisPolarX*>(GetPerpendicularAxis());
    const double step = major ? m_dblMajorUnit : m_dblMinorUnit;
    if (angular == nullptr || !(step > 0.0)) return;
    const CKTPoint centre = m_bReverseOrder ? m_ptAxisEnd : m_ptAxisStart;
    const DAVIChartStrokeFormat& format = major ? m_majorGridLineFormat : m_minorGridLineFormat;

    std::vector<double> angles;
    // Corner angles are in degrees and shared by all rings. Six categories give a step of 60 and
    // corners at 0 to 300; the limit just below 360 keeps a seventh corner from repeating the one
    // at 0. Fewer than three corners enclose no area, so nothing is drawn.
    if (!m_bRadialGridCircles) {
        const double angleStep = angular->IsValueAxis() ? angular->GetMajorUnit()
                                 : angular->GetCategoryCount() > 0 ? 360.0 / angular->GetCategoryCount()
                                                                    : 0.0;
        CKTChartAxisWalker corners(0.0, angleStep, std::nextafter(360.0, 0.0), kYAngleStepCap);
        for (double a = 0.0; corners.Next(a);) angles.push_back(a);
        if (angles.size() < 3) return;
    }
    // Added to the upper limit so that rounding in the steps doesn't lose the line at the maximum.
    const double tolerance = std::fabs(m_dblMaxDisplayedValue - m_dblMinDisplayedValue) * 1e-9;
    CKTChartAxisWalker walk(m_dblMinDisplayedValue, step, m_dblMaxDisplayedValue + tolerance,
                            CKTChartAxisWalker::CapForLength(GetAxisSize()));
    BOOL first = TRUE;
    for (double v = 0.0; walk.Next(v);) {
        // On a reversed or logarithmic axis the first value is drawn like the others.
        const BOOL skip = first && !IsLogScale() && !m_bReverseOrder;  // the centre itself
        first = FALSE;
        if (skip) continue;
        const double at = ValueToPoint(v);
        const double radius = std::fabs(IsVertical() ? centre.y - at : at - centre.x);
        if (!std::isfinite(radius)) continue;
        if (m_bRadialGridCircles) {
            m_pChart->OnDrawGridEllipse(gm, centre, radius, this, v, format, major);
            continue;
        }
        for (size_t i = 0; i < angles.size(); ++i) {
            CKTPoint from = centre, to = centre;
            angular->MovePointByAngle(from, radius, radius, angles[i] * kYDegree);
            // The modulo joins the last corner back to the first, closing the polygon.
            angular->MovePointByAngle(to, radius, radius, angles[(i + 1) % angles.size()] * kYDegree);
            m_pChart->OnDrawGridLine(gm, from, to, this, v, format, major);
        }
    }
}

void CKTChartAxisPolarY::DrawMajorGridLines(CKTGraphicsManager* gm, const CKTRect&)
{
    DrawRadialGridLines(gm, TRUE);
}

void CKTChartAxisPolarY::DrawMinorGridLines(CKTGraphicsManager* gm, const CKTRect&)
{
    DrawRadialGridLines(gm, FALSE);
}
