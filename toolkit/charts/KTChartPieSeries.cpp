/*
 * Lays out the points of a percent series as pie slices and lets the mouse turn and tilt the pie.
 * RecalcScreenPositions refreshes the percentages, takes the series' cell, sets aside room for
 * outside labels and explosions, fits the radii and then walks the points in visit order, storing
 * each slice's edges, angles, radii and centres as screen points. OnMouseDrag reads the stored pie
 * centre back, so it works only after a layout, and it changes just the angles; the slices move at
 * the next layout. The layout needs a pie renderer, which ResetPieOptions installs when there is
 * none.
 */
#include "toolkit/charts/KTChartPieSeries.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTPieChartImpl.h"
#include "toolkit/core/KTGeometryRoutines.h"

IMPLEMENT_DYNCREATE(CKTChartPieSeries, CKTChartPercentSeries)

namespace {

constexpr double kPieSeriesPi = 3.14159265358979323846;
constexpr double kTinyArea = 2.220446049250313e-16;
// Gives a slice without sweep a start and end angle that differ.
constexpr double kEmptySliceSpan = 1.1920928955078125e-07;
constexpr int kDropAnimation = 2;
constexpr int kSweepAnimation = 4;
constexpr int kSweepBackAnimation = 5;

// NaN and infinity also become 0, so a bad explosion value cannot spread into the layout.
double NonNegative(double value)
{
    return std::isfinite(value) && value > 0.0 ? value : 0.0;
}

}  // namespace

CKTChartPieSeries::CKTChartPieSeries()
{
    ResetPieOptions();
}

CKTChartPieSeries::CKTChartPieSeries(CKTChartVisualObject* chart, int category, int type)
    : CKTChartPercentSeries(chart, category, type)
{
    ResetPieOptions();
}

void CKTChartPieSeries::ResetPieOptions()
{
    ResetPercentOptions();
    m_strDefaultName = "Pie Series";
    m_bVaryColors = TRUE;
    m_bDataPointsInLegend = TRUE;
    // While a constructor runs, virtual calls stop at the class being constructed, so a derived
    // class's own defaults are not picked up here.
    m_format.m_dwLegendContent = static_cast<int>(GetDefaultLegendContent());
    m_dblExplosion = 0.0;
    m_nStartAngle = 0;
    m_format.m_dataLabelFormat.m_options.m_dblDistance = 20.0;
    // The layout treats positions 0 and 4 as outside the pie and makes room for them.
    m_format.m_dataLabelFormat.m_options.m_labelPosition = 4;
    m_format.m_dataLabelFormat.m_options.m_dwLabelContent = kPercentLabelContent;
    // Outside labels keep their connector points but draw no line to them.
    m_format.m_dataLabelFormat.m_options.m_bDrawLeaderLine = FALSE;
    m_nFillGradientType = GetDefaultFillGradientType();
    m_dblAngle3D = 45.0;
    m_nHeight3D = 100;
    m_bFillPlotArea = FALSE;
    // A pie renderer that is already set is kept; otherwise the category decides which kind is
    // created.
    if (dynamic_cast<const CKTPieChartImpl*>(GetChartImpl()) == nullptr)
        SetChartImpl(CKTPieChartImpl::IsPieType(m_nCategory) ? CKTPieChartImpl::CreateForType(m_nCategory)
                                                             : new CKTPieChartImpl(FALSE));
}

void CKTChartPieSeries::AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x,
                                               const std::vector<double>* size, BOOL recalc)
{
    AddDataPoints(y, x, size, recalc);
}

BOOL CKTChartPieSeries::IsNestedRings() const
{
    const auto* impl = dynamic_cast<const CKTPieChartImpl*>(GetChartImpl());
    return impl != nullptr && impl->IsNestedRings();
}

BOOL CKTChartPieSeries::Is3DRenderer() const
{
    const auto* impl = dynamic_cast<const CKTPieChartImpl*>(GetChartImpl());
    return impl != nullptr && impl->Is3D();
}

double CKTChartPieSeries::GetAllSlicesExplosion() const
{
    return IsNestedRings() ? 0.0 : NonNegative(m_dblExplosion);
}

double CKTChartPieSeries::GetSliceExplosion(int index) const
{
    if (IsNestedRings()) return 0.0;
    // The size component of a point holds its own explosion, which is added to the one for all
    // slices.
    const CKTChartValue v = CKTChartSeries::GetValue(index, CHART_VALUE_SIZE);
    return v.isEmpty ? 0.0 : NonNegative(v.value);
}

void CKTChartPieSeries::SetAngle3D(double angle)
{
    // std::clamp does not stop NaN, so a non-finite angle is dropped here and the old one stays.
    if (!std::isfinite(angle)) return;
    m_dblAngle3D = std::clamp(angle, 0.0, 90.0);
}

CKTRect CKTChartPieSeries::GetPieRect(const CKTRect& rect, BOOL outsideLabels, double labelDistance) const
{
    const CKTChartVisualObject* chart = GetChart();
    if (chart != nullptr && chart->m_bThumbnailMode) return rect;
    CKTRect r = rect;
    if (outsideLabels) {
        // The largest label has to be measured beforehand; its size is taken off along with the
        // distance.
        r.Inflate(-(labelDistance + m_szMaxDataLabel.cx), -(labelDistance + m_szMaxDataLabel.cy));
    } else {
        // Leaves a margin of 5 percent on each side: a width of 200 becomes 180.
        r.Inflate(-rect.Width() * 0.05, -rect.Height() * 0.05);
    }
    return r;
}

void CKTChartPieSeries::RecalcScreenPositions(const CKTRect& rectPlot)
{
    m_rectLayout = CKTRect();
    CKTChartVisualObject* chart = GetChart();
    const int n = GetDataPointCount();
    // Old positions go first, so points that are not laid out this time keep none, and OnMouseDrag
    // does not find an outdated centre.
    for (int i = 0; i < n; ++i) {
        ClearScreenPoints(i);
        SetDataPointRect(i, CKTRect());
    }
    if (chart == nullptr || dynamic_cast<const CKTPieChartImpl*>(GetChartImpl()) == nullptr) return;
    CalcPercentages();
    const BOOL thumbnail = chart->m_bThumbnailMode;

    // Room for labels outside the pie, and the largest explosion.
    const CKTRect cell = GetCellRect(rectPlot);
    m_rectLayout = cell;
    if (cell.IsEmpty()) return;
    const CKTSize& scale = chart->GetScaleRatio();
    const double meanScale = scale.cx == scale.cy ? scale.cx : (scale.cx + scale.cy) / 2.0;
    BOOL outside = FALSE;
    double labelRoom = 0.0, largest = 0.0;
    for (int i = 0; i < n; ++i) {
        if (!IsPointShown(i) || thumbnail) continue;
        const DAVIChartFormatDataLabel& label = GetEffectiveFormat(i).m_dataLabelFormat;
        const int position = label.m_options.m_labelPosition;
        if (label.m_options.m_bShowDataLabel && (position == 0 || position == 4)) {
            // The distance is a percentage of half the cell's shorter side: 20 in a 300 by 200
            // cell at scale 1 gives 20, plus the larger scaled padding.
            double share = label.m_options.m_dblDistance / 100.0;
            if (meanScale != 0.0 && std::isfinite(meanScale)) share /= meanScale;
            const double d = std::max(label.m_szContentPadding.cx * label.m_szScaleRatio.cx,
                                      label.m_szContentPadding.cy * label.m_szScaleRatio.cy) +
                             share * std::min(cell.Width(), cell.Height()) * 0.5;
            if (std::isfinite(d)) labelRoom = std::max(labelRoom, d);
            outside = TRUE;
        }
        largest = std::max(largest, GetSliceExplosion(i));
    }
    const double allSlices = thumbnail ? 0.0 : GetAllSlicesExplosion();
    double total = largest + allSlices;

    CKTRect r = GetPieRect(cell, outside, labelRoom);
    // The explosions together never shrink the pie below a radius of 1.
    const double room = std::max(0.0, (std::min(r.Width(), r.Height()) - 2.0) / 2.0);
    // With a 102 by 102 rectangle the room is 50, so explosions totalling 100 are halved. The same
    // factor is applied to each slice's offset later, which keeps the slices inside the space set
    // aside.
    const double shrink = total > room && total > 0.0 ? room / total : 1.0;
    total *= shrink;
    r.Inflate(-total, -total);
    if (r.Width() <= 0.0 || r.Height() <= 0.0) return;

    const double cx = (r.left + r.right) / 2.0;
    double cy = (r.top + r.bottom) / 2.0;
    const double progress = IsAnimating() ? std::clamp(m_dblAnimationValue, 0.0, 1.0) : 1.0;
    // The drop animation moves the centre from the top edge down to the middle as progress goes
    // from 0 to 1.
    if (IsAnimating() && m_nAnimationStyle == kDropAnimation) cy = r.top + (r.bottom - r.top) * 0.5 * progress;
    const BOOL is3D = Is3DRenderer();
    const double h = std::max(0, m_nHeight3D) / 100.0 / 5.0;
    // A flat pie is handled as one seen from straight above: the sine is 1, so both radii are
    // equal before adjustment, and the depth comes to practically nothing.
    const double a = is3D ? m_dblAngle3D * kPieSeriesPi / 180.0 : kPieSeriesPi / 2.0;
    double rx = 0.0, ry = 0.0, depth = 0.0;
    if (!m_bFillPlotArea) {
        // The full height is two vertical radii plus the depth, that is rx * (2 sin a + h cos a).
        // At 45 degrees with h = 0.2 a height of 200 allows rx of about 128.6: 2 * 90.9 + 18.2 =
        // 200.
        rx = std::min(r.Width() / 2.0, r.Height() / (std::cos(a) * h + 2.0 * std::sin(a)));
        ry = std::sin(a) * rx;
        AdjustRadii(rx, ry);
        depth = std::cos(a) * rx * h;
        // Moves the ellipse up by half the depth, so that ellipse and side wall are centred
        // together.
        cy -= depth / 2.0;
    } else {
        rx = r.Width() / 2.0;
        ry = r.Height() / 2.0;
        if (is3D) ry -= h * ry;
        AdjustRadii(rx, ry);
        depth = ry * h;
    }
    const double height = is3D && m_bFillPlotArea ? std::max(5.0, depth) : depth;
    if (ry <= 0.0) ry = 0.1;
    if (rx <= 0.0) rx = 0.1;
    // Both radii of the exploded slices stay at least 1.
    const double e = std::min(allSlices * shrink, std::max(0.0, (std::min(rx, ry) - 1.0) / 2.0));
    // This amount comes off here and again in the stored kRadii, which is why the cap above halves
    // it: radii of 41 allow 20, leaving 21 here and 1 there.
    rx -= e;
    ry -= e;

    double theta = m_nStartAngle * kPieSeriesPi / 180.0;
    for (int i : GetVisitOrder(m_bReverseOrder)) {
        if (!IsPointShown(i)) continue;
        const double p = GetPercent(i);
        // A share of 25 becomes a quarter turn. Angles start at the top and run clockwise, as the
        // sine for x and the negated cosine for y below show.
        double sweep = kPieSeriesPi * rx * ry < kTinyArea ? 0.0 : p / 100.0 * 2.0 * kPieSeriesPi;
        if (IsAnimating() && (m_nAnimationStyle == kSweepAnimation || m_nAnimationStyle == kSweepBackAnimation))
            sweep *= progress;
        const double end = theta + sweep;
        // Only the stored end angle is widened; the next slice starts from the true end, so empty
        // slices do not push the others round.
        const double stored = sweep == 0.0 ? theta + kEmptySliceSpan : end;
        const double o = (thumbnail ? 0.0 : GetSliceExplosion(i) * shrink) + e;
        const double mid = theta + std::fabs(stored - theta) / 2.0;
        // The slice moves outward along its middle angle: a quarter slice starting at 0 with an
        // offset of 10 shifts by about 7.07 to the right and 7.07 up.
        const CKTPoint c(cx + std::sin(mid) * o, cy - std::cos(mid) * o);
        SetScreenPoint(i, kStartEdge, CKTPoint(c.x + std::sin(theta) * rx, c.y - std::cos(theta) * ry));
        SetScreenPoint(i, kEndEdge, CKTPoint(c.x + std::sin(end) * rx, c.y - std::cos(end) * ry));
        SetScreenPoint(i, kAngles, CKTPoint(theta, stored));
        SetScreenPoint(i, kRadii, CKTPoint(rx - e, ry - e));
        SetScreenPoint(i, kSliceCentre, c);
        SetScreenPoint(i, kHeight, CKTPoint(height, height));
        SetScreenPoint(i, kPieCentre, CKTPoint(cx, cy));
        // The rectangle spans the whole ellipse around the slice's own centre plus the height, not
        // just the slice.
        SetDataPointRect(i, CKTRect(c.x - rx, c.x + rx, c.y - ry, c.y + ry + height));
        theta = end;
    }
}

BOOL CKTChartPieSeries::OnMouseDrag(const CKTPoint& from, const CKTPoint& to, int flags)
{
    int first = -1;
    for (int i = 0; i < GetDataPointCount() && first < 0; ++i) {
        // The count exceeds kPieCentre only for a point that the last layout placed.
        if (GetScreenPointCount(i) > kPieCentre) first = i;
    }
    if (first < 0) return FALSE;
    const CKTPoint centre = GetScreenPoint(first, kPieCentre);
    if (flags & 1) {
        const double a = std::atan2(from.y - centre.y, from.x - centre.x);
        const double b = std::atan2(to.y - centre.y, to.x - centre.x);
        // Screen y grows downwards, so a positive difference is clockwise, the same direction as
        // the slices. The fraction of a degree is dropped.
        m_nStartAngle += static_cast<int>(std::trunc(NormalizeAngleDeg((b - a) * 180.0 / kPieSeriesPi)));
        // The remainder keeps its sign, so the start angle can be negative; the layout's sine and
        // cosine accept that.
        m_nStartAngle %= 360;
    }
    // Dragging down by 50 adds 10 degrees. The lower bound of 1 keeps a drag from tilting the pie
    // fully edge-on, and SetAngle3D caps it at 90. A filled plot takes its radii from the
    // rectangle, not from this angle, so it is not tilted.
    if ((flags & 2) && !m_bFillPlotArea) SetAngle3D(std::max(1.0, (to.y - from.y) * 0.2 + m_dblAngle3D));
    return TRUE;
}
