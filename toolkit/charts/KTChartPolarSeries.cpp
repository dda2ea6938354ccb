/*
 * Places the points of a polar chart around the centre shared by an angle axis and a radius axis.
 * RecalcScreenPositions fetches both axes through GetPolarAxis, turns each value into a pixel
 * radius with RadiusOf, takes the angle from the X value or the point's index, and stores the
 * result of PointAt. ValuesToScreenPoint does the same for a loose list of values, so error bars
 * and trend curves land in the same geometry. The axes have to be bound first, because without
 * them points are cleared but not placed.
 */
#include "toolkit/charts/KTChartPolarSeries.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartBaseFormula.h"
#include "toolkit/charts/KTChartErrorBarsSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTPolarChartImpl.h"

IMPLEMENT_DYNCREATE(CKTChartPolarSeries, CKTChartLineSeries)

namespace {

constexpr double kPolarSeriesPi = 3.14159265358979323846;
constexpr int kPolarXAxisId = 7;
constexpr int kPolarYAxisId = 6;

}  // namespace

CKTChartPolarSeries::CKTChartPolarSeries()
{
    m_nCategory = kPolarType;
    ResetPolarOptions();
}

CKTChartPolarSeries::CKTChartPolarSeries(CKTChartVisualObject* chart, int type)
    : CKTChartLineSeries(chart, kPolarType, type)
{
    // While the base constructor runs, virtual calls cannot reach this class's BindToAxes, so the
    // polar axes are bound here.
    ResetPolarOptions();
    BindToAxes(TRUE);
}

// The primary flag is ignored, since the same pair of polar axes is fetched either way. Without a
// chart the axes stay as they are.
void CKTChartPolarSeries::BindToAxes(BOOL)
{
    if (GetChart() == nullptr) return;
    SetAxes(GetChart()->GetChartAxis(kPolarXAxisId), GetChart()->GetChartAxis(kPolarYAxisId), nullptr);
}

void CKTChartPolarSeries::ResetPolarOptions()
{
    m_strDefaultName = "Polar";
    m_nSectorMode = 0;
    m_nPointStep = 1;
    m_bClipToCircle = FALSE;
    SetClosedFigure(TRUE);
    SetFilledFigure(FALSE);
    SetChartImpl(new CKTPolarChartImpl);
}

BOOL CKTChartPolarSeries::SetPointStep(int step)
{
    // A refused step leaves the previous one in force, so the stored step stays at 1 or more.
    if (step < 1) return FALSE;
    m_nPointStep = step;
    return TRUE;
}

void CKTChartPolarSeries::AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x,
                                                 const std::vector<double>* size, BOOL recalc)
{
    AddDataPoints(y, x, size, recalc);
}

// Both axes must be there; when null is returned, centre keeps whatever the caller put in it.
const CKTChartAxisPolarX* CKTChartPolarSeries::GetPolarAxis(CKTPoint& centre) const
{
    const auto* x = dynamic_cast<const CKTChartAxisPolarX*>(GetAxis(0));
    if (x == nullptr || GetAxis(1) == nullptr) return nullptr;
    x->GetPolarCentre(centre);
    return x;
}

double CKTChartPolarSeries::RadiusOf(double value) const
{
    const CKTChartAxis* y = GetAxis(1);
    CKTPoint centre;
    // GetPolarAxis is also null when the radius axis is missing, so this test has to come before y
    // is used below.
    if (GetPolarAxis(centre) == nullptr || !std::isfinite(value)) return NAN;
    const double p = y->ValueToPoint(value);
    const double c = y->IsVertical() ? centre.y : centre.x;
    // Only the coordinate along the radius axis matters: with a vertical axis, a centre at y 400
    // and a value at y 250 give a radius of 150. The absolute value makes the result independent
    // of the way the axis runs on screen.
    return std::isfinite(p) ? std::fabs(c - p) : NAN;
}

CKTPoint CKTChartPolarSeries::PointAt(const CKTChartAxisPolarX* axis, const CKTPoint& centre, double radius,
                                      double degrees) const
{
    CKTPoint p = centre;
    // The axis applies its own start position and direction, so degrees are passed as plain data
    // angles. With the start at the top and normal order, radius 100 at 90 degrees lies 100 pixels
    // right of the centre.
    axis->MovePointByAngle(p, radius, radius, degrees * kPolarSeriesPi / 180.0);
    return p;
}

double CKTChartPolarSeries::GetSectorWidth(int index) const
{
    const CKTChartValue w = GetDisplayValue(index, CHART_VALUE_SIZE);
    // Clamped, not reduced modulo a turn: 360 and above is a full disc.
    return w.isEmpty || !std::isfinite(w.value) ? 0.0 : std::clamp(std::fabs(w.value), 0.0, 360.0);
}

CKTPoint CKTChartPolarSeries::ValuesToScreenPoint(const std::vector<CKTChartValue>& values, int index,
                                                       BOOL* failed) const
{
    // Failure is assumed until the end, so every early return reports it without further code.
    if (failed != nullptr) *failed = TRUE;
    CKTPoint centre;
    const CKTChartAxisPolarX* x = GetPolarAxis(centre);
    if (x == nullptr) return CKTPoint();
    // An empty or absent radius counts as the value 0, which need not lie at the centre if the
    // axis starts elsewhere.
    const double radius = RadiusOf(values.empty() || values[0].isEmpty ? 0.0 : values[0].value);
    const double angle = values.size() < 2 || values[1].isEmpty ? x->GetCategoryAngle(index) : values[1].value;
    if (!std::isfinite(radius) || !std::isfinite(angle)) return CKTPoint();
    if (failed != nullptr) *failed = FALSE;
    return PointAt(x, centre, radius, angle);
}

// Falls back to the stored point 0 when there are no error bars, no reference value or no polar
// axes, or when the moved position cannot be computed.
CKTPoint CKTChartPolarSeries::GetScreenPointWithErrorBars(int index) const
{
    const CKTPoint point = GetScreenPoint(index, 0);
    const CKTChartErrorBarsSeries* bars = GetErrorBars();
    CKTPoint centre;
    if (bars == nullptr || bars->GetReferencePoint().GetValue(CHART_VALUE_Y).isEmpty || GetPolarAxis(centre) == nullptr)
        return point;
    const CKTChartValue radius = GetDisplayValueWithErrorBars(index, CHART_VALUE_Y);
    if (radius.isEmpty && GetIgnoreEmptyValues() != 0) return point;
    BOOL failed = TRUE;
    const CKTPoint moved =
        ValuesToScreenPoint({radius, GetDisplayValueWithErrorBars(index, CHART_VALUE_X)}, index, &failed);
    return failed ? point : moved;
}

void CKTChartPolarSeries::RecalcScreenPositions(const CKTRect& rectPlot)
{
    // The error bars and a trend curve are placed through this series'
    // ValuesToScreenPoint, around the polar centre.
    if (GetErrorBars() != nullptr) GetErrorBars()->RecalcScreenPositions(rectPlot);
    if (GetAnyFormula() != nullptr && GetAnyFormula()->HasCurvePoints()) {
        GetAnyFormula()->Calculate();
        // With curve points in play the positions are left to the formula, and the clearing and
        // placing below is skipped.
        return;
    }
    CKTPoint centre;
    const CKTChartAxisPolarX* x = GetPolarAxis(centre);
    const int n = GetDataPointCount();
    // All points are cleared before any is placed, so those skipped below, or left over when the
    // axis is missing, keep no stale position.
    for (int i = 0; i < n; ++i) ClearScreenPoints(i);
    if (x == nullptr) return;
    for (int i = GetFirstVisibleIndex(); i <= GetLastVisibleIndex() && i < n; ++i) {
        if (!IsDataPointStored(i)) continue;
        const CKTChartValue value = GetDisplayValue(i, CHART_VALUE_Y);
        if (value.isEmpty && GetIgnoreEmptyValues() != 0) continue;
        const CKTChartValue angleValue = GetDisplayValue(i, CHART_VALUE_X);
        const double r = RadiusOf(value.isEmpty ? 0.0 : value.value);
        const double a = angleValue.isEmpty ? x->GetCategoryAngle(i) : angleValue.value;
        if (!std::isfinite(r) || !std::isfinite(a)) continue;
        SetScreenPoint(i, 0, PointAt(x, centre, r, a));
        SetScreenPoint(i, 1, CKTPoint(r, r, 0.0));
        if (m_nSectorMode != 1) continue;
        // The sector is centred on the point's angle: angle 90 and width 30 give edges at 75 and
        // 105 degrees. A width of 0 puts both edges on the point itself.
        const double half = GetSectorWidth(i) / 2.0;
        SetScreenPoint(i, 2, PointAt(x, centre, r, a - half));
        SetScreenPoint(i, 3, PointAt(x, centre, r, a + half));
    }
}
