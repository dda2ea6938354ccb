/*
 * Lays out one side of an equilateral triangle, formats its labels on a fixed scale of 0 to 100
 * and places its name. Each side works out the whole triangle from the label and name sizes of all
 * three axes, then takes its own two corners as start and end. CalcAxisPos has to run before the
 * final CalcNameRect, which reads those corners and the side's middle.
 */
#include "toolkit/charts/KTChartTernaryAxis.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartTernaryAxis, CKTChartAxis)

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFullScale = 100.0;
constexpr int kTernaryMaxIntervals = 100;
constexpr double kTernaryMajorUnit = 25.0;
constexpr double kTernaryMinorUnit = 5.0;
constexpr const char* kPairFormat = "%.3G/%.3G";
constexpr const char* kFractionFormat = "%.3G";

// What differs between the sides; the angle is in radians, so kPi / 3 is 60 degrees.
struct Component {
    const char* name;
    double labelAngle;
};

// By default position: 0 = B, 1 = C, 2 = A.
const Component kComponents[] = {
    {"B Component", -kPi / 3},
    {"C Component", kPi},
    {"A Component", kPi / 3},
};

}  // namespace

CKTChartTernaryAxis::CKTChartTernaryAxis()
{
    CKTChartTernaryAxis::CommonInit();
}

CKTChartTernaryAxis::CKTChartTernaryAxis(int axisID, int defaultPosition, CKTChartVisualObject* chart)
    : CKTChartAxis(axisID, defaultPosition, chart)
{
    CKTChartTernaryAxis::CommonInit();
}

void CKTChartTernaryAxis::CommonInit()
{
    // The base goes first because the lines below replace some of its defaults. A default position
    // outside 0..2 keeps the base's name and the current label angle.
    CKTChartAxis::CommonInit();
    m_nMaxIntervalCount = kTernaryMaxIntervals;
    m_bUsePerpendicularAxisExtent = 0;
    if (m_nDefaultPosition >= 0 && m_nDefaultPosition <= 2) {
        m_strAxisName = kComponents[m_nDefaultPosition].name;
        m_dblLabelAngle = kComponents[m_nDefaultPosition].labelAngle;
    }
    m_bDisplayAxisName = 1;
    // A side's name is written level, whichever way the side runs.
    if (m_axisNameFormat.m_textFormat.GetAngle() != 0.0) m_axisNameFormat.m_textFormat.SetAngle(0.0);
    m_bShowMajorGridLines = 1;
    m_minorTickMarkType = 2;
    // Agrees with the units below: 25 / 5 gives five minor steps per major one.
    m_nMinorUnitCount = 5;
    m_bFixedMajorUnit = 1;
    m_dblMajorUnit = kTernaryMajorUnit;
    m_dblMinorUnit = kTernaryMinorUnit;
    m_dblSlope = m_dblIntercept = 0.0;
    m_nLabelMode = 0;
    m_nNamePlacement = 0;
}

BOOL CKTChartTernaryAxis::CalcMinMaxValues()
{
    SetDataRange(0.0, kFullScale);
    return TRUE;
}

void CKTChartTernaryAxis::CalcMinMaxDisplayedValues(BOOL, double)
{
    m_dblMinDisplayedValue = 0.0;
    m_dblMaxDisplayedValue = kFullScale;
}

void CKTChartTernaryAxis::GetDisplayedLabel(double value, CString& text) const
{
    // The chart has the first say, and a label it supplies is left untouched. Otherwise 25 reads
    // "25/75" in mode 1 and "0.25" in mode 2, and a value that is not finite gives an empty text.
    if (OfferLabelToChart(value, text)) return;
    text.Empty();
    if (!std::isfinite(value)) return;
    switch (m_nLabelMode) {
    case 1:
        text.Format(kPairFormat, value, kFullScale - value);
        break;
    case 2:
        text.Format(kFractionFormat, value / kFullScale);
        break;
    default:
        GetBaseLabel(value, text);
        break;
    }
}

void CKTChartTernaryAxis::CalcAxisPos(const CKTRect& rectPlot, BOOL)
{
    if (m_pChart == nullptr) return;
    const CKTChartAxis* a = ChartAxis(8);
    const CKTChartAxis* b = ChartAxis(9);
    const CKTChartAxis* c = ChartAxis(10);
    if (a == nullptr || b == nullptr || c == nullptr) return;
    // This flag and the name placement come from this side alone, while the sizes come from all
    // three axes; the sides share the same corners only if these two settings agree.
    const bool labels = GetLabelPosition() != 0;
    const double offA = a->GetLabelOffset() + (labels ? a->GetMaxLabelSize().cy : 0.0);
    const double offB = b->GetLabelOffset() + (labels ? b->GetMaxLabelSize().cy : 0.0);
    const CKTSize nameA = m_pChart->OnCalcAxisNameSize(nullptr, a);
    const CKTSize nameB = m_pChart->OnCalcAxisNameSize(nullptr, b);
    const CKTSize nameC = m_pChart->OnCalcAxisNameSize(nullptr, c);
    const double t = rectPlot.top + std::max(offA, offB) + (m_nNamePlacement == 1 ? 0.0 : nameA.cy);
    const double bottom = rectPlot.bottom - std::max(nameC.cy, nameB.cy) - c->GetMaxLabelSize().cy;
    // At the lower corners the names are centred on the corner, so half of the wider one can reach
    // past the triangle.
    const double halfName = std::max(nameB.cx, nameC.cx) / 2.0;
    const double l = rectPlot.left + halfName, r = rectPlot.right - halfName;
    double half = std::min(bottom - t, r - l) / 2.0;
    // The negated test also catches NaN; the triangle then shrinks to a point.
    if (!(half > 0.0) || !std::isfinite(half)) half = 0.0;
    const double cx = (l + r) / 2.0, cy = (t + bottom) / 2.0;
    m_dblTriangleLeft = cx - half;
    m_dblTriangleRight = cx + half;
    m_dblTriangleBottom = cy + half;
    const double oldTop = cy - half;
    // The height of an equilateral triangle is sin 60° times its side. A side of 200 gives about
    // 173.2, which leaves 26.8 of the square free above it, so the shift below moves the triangle
    // up by 13.4.
    m_dblTriangleTop = m_dblTriangleBottom - std::sin(kPi / 3.0) * (m_dblTriangleRight - m_dblTriangleLeft);
    // Centred vertically.
    const double shift = (oldTop - m_dblTriangleTop) / 2.0;
    m_dblTriangleTop += shift;
    m_dblTriangleBottom += shift;

    const CKTPoint apex((m_dblTriangleLeft + m_dblTriangleRight) / 2.0, m_dblTriangleTop, 0.0);
    const CKTPoint leftCorner(m_dblTriangleLeft, m_dblTriangleBottom, 0.0);
    const CKTPoint rightCorner(m_dblTriangleRight, m_dblTriangleBottom, 0.0);
    // The sides run head to tail: apex to left corner, left to right corner, and back to the apex.
    switch (GetDefaultPosition()) {
    case 0: m_ptAxisStart = apex, m_ptAxisEnd = leftCorner; break;
    case 1: m_ptAxisStart = leftCorner, m_ptAxisEnd = rightCorner; break;
    default: m_ptAxisStart = rightCorner, m_ptAxisEnd = apex; break;
    }
    const double dx = m_ptAxisEnd.x - m_ptAxisStart.x;
    // A side without horizontal extent, as in a collapsed triangle, gets slope 0, and its
    // intercept is then simply the y of its end.
    m_dblSlope = dx != 0.0 ? (m_ptAxisEnd.y - m_ptAxisStart.y) / dx : 0.0;
    m_dblIntercept = m_ptAxisEnd.y - m_ptAxisEnd.x * m_dblSlope;
}

void CKTChartTernaryAxis::CalcNameRect(CDC* dc, CKTRect&, const CKTRect&, BOOL final)
{
    const CKTSize size = m_pChart != nullptr && m_bDisplayAxisName && IsAxisVisible()
                             ? m_pChart->OnCalcAxisNameSize(dc, this)
                             : CKTSize();
    // Before the final pass the rectangle sits at the origin and carries just the size. A hidden
    // name or axis has size zero and ends here in both passes.
    if (!final || (size.cx == 0.0 && size.cy == 0.0)) {
        m_rectAxisName = CKTRect(0.0, size.cx, 0.0, size.cy);
        return;
    }
    const double w = size.cx, h = size.cy;
    const double mx = (m_ptAxisStart.x + m_ptAxisEnd.x) / 2.0, my = (m_ptAxisStart.y + m_ptAxisEnd.y) / 2.0;
    const double u = GetLabelOffset();
    const CKTSize& labels = GetMaxLabelSize();
    const bool beside = m_nNamePlacement == 1;
    double left = 0.0, top = 0.0;
    switch (GetDefaultPosition()) {
    case 0: {  // B: the left corner
        const CKTChartAxis* c = ChartAxis(10);
        left = beside ? mx - w - labels.cx - u : m_dblTriangleLeft - w / 2.0;
        // At the corner the name goes below the bottom side's labels, which take up the strip
        // under the triangle.
        top = beside ? my - h / 2.0
                     : m_dblTriangleBottom + (c != nullptr ? c->GetMaxLabelSize().cy + c->GetLabelOffset() : 0.0);
        break;
    }
    case 1:  // C: the right corner
        left = (beside ? mx : m_dblTriangleRight) - w / 2.0;
        top = m_dblTriangleBottom + u + labels.cy;
        break;
    // Beside the side, the name starts to the right of its middle, past the offset and the widest
    // label; otherwise it is centred over the apex, one label height above it.
    default:  // A: the apex
        left = beside ? mx + u + labels.cx : (m_dblTriangleLeft + m_dblTriangleRight) / 2.0 - w / 2.0;
        top = beside ? my - h / 2.0 : m_dblTriangleTop - h - labels.cy;
        break;
    }
    m_rectAxisName = CKTRect(left, left + w, top, top + h);
}
