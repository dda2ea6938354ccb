// How the angle axis of a polar chart draws: the circle with its tick
// marks and the radial grid lines from the centre.
#include <cmath>

#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartAxisPolarY.h"
#include "toolkit/charts/KTChartAxisWalker.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTCompoundDrawing.h"
#include "toolkit/core/KTGraphicsManager.h"

namespace {

// Axis values are in degrees, while MovePointByAngle takes radians.
constexpr double kDegree = 3.141592653589793 / 180.0;
// Upper limit on steps per walk, so that a tiny unit can't keep a drawing loop going almost
// without end.
constexpr long long kAngleStepCap = 3600;

}  // namespace

// FALSE also when there is no perpendicular axis or it is of another class, since the cast then
// gives null.
BOOL CKTChartAxisPolarX::HasCircularRadialAxis() const
{
    const auto* radial = dynamic_cast<const CKTChartAxisPolarY*>(GetPerpendicularAxis());
    return radial != nullptr && radial->m_bRadialGridCircles;
}

// Finds the points on, inside and outside the circle at this angle, then picks two by tick type.
// With a radius of 100 and a length of 5, type 1 runs from 95 to 100, type 2 from 105 to 100 and
// type 3 from 95 to 105. Other types leave both ends on the circle.
void CKTChartAxisPolarX::DrawPolarTickMark(CKTGraphicsManager* gm, double angle, const CKTPoint& centre,
                                           double radius, BOOL major)
{
    const int type = major ? m_majorTickMarkType : m_minorTickMarkType;
    const double length = major ? GetMajorTickLength() : GetMinorTickLength();
    const double a = angle * kDegree;
    CKTPoint on = centre, inner = centre, outer = centre;
    MovePointByAngle(on, radius, radius, a);
    MovePointByAngle(inner, radius - length, radius - length, a);
    MovePointByAngle(outer, radius + length, radius + length, a);
    CKTPoint from = on, to = on;
    if (type == 1) from = inner;
    if (type == 2) from = outer;
    if (type == 3) {
        from = inner;
        to = outer;
    }
    // The stored format can be used as it is unless the grid format is wanted and has no colour of
    // its own.
    if (!m_bTickMarksWithGridFormat || !m_majorGridLineFormat.m_brLineColor.IsEmpty()) {
        const DAVIChartStrokeFormat& format = m_bTickMarksWithGridFormat ? m_majorGridLineFormat : m_axisLineFormat;
        m_pChart->OnDrawTickMark(gm, from, to, format, angle, major);
        return;
    }
    // A copy, so that filling in the theme's colour doesn't change the axis' own format.
    DAVIChartStrokeFormat format = m_majorGridLineFormat;  // with the theme's grid colour
    format.m_brLineColor = m_pChart->m_Theme.m_colors.m_brAxisMajorGridColor;
    m_pChart->OnDrawTickMark(gm, from, to, format, angle, major);
}

// Ticks go through the chart, which is handed gm even when it is null; only the circle at the end
// needs a graphics manager here.
void CKTChartAxisPolarX::DrawAxis(CKTGraphicsManager* gm, const CKTRect&)
{
    if (m_pChart == nullptr || !IsAxisVisible() || !IsValueAxis() || !HasCircularRadialAxis()) return;
    if (!(m_dblMajorUnit > 0.0)) return;
    CKTPoint centre;
    const double radius = GetPolarCentre(centre);
    if (m_dblMaxDisplayedValue > m_dblMinDisplayedValue) {
        // The maximum is the minimum's angle again: no tick there.
        const double limit = std::nextafter(m_dblMaxDisplayedValue, m_dblMinDisplayedValue);
        // The limit sits one representable step below the maximum. For 0 to 360 with a unit of 15
        // the last tick is at 345, which makes 24 major angles.
        CKTChartAxisWalker walk(m_dblMinDisplayedValue, m_dblMajorUnit, limit, kAngleStepCap);
        for (double v = 0.0; walk.Next(v);) {
            // If only minor ticks are on, the major angles still get a tick, drawn as a minor one,
            // so the ring has no holes.
            if (m_majorTickMarkType != 0 || m_minorTickMarkType != 0)
                DrawPolarTickMark(gm, v, centre, radius, m_majorTickMarkType != 0);
            if (m_minorTickMarkType == 0 || !(m_dblMinorUnit > 0.0) || v + m_dblMinorUnit > m_dblMaxDisplayedValue)
                continue;
            // Starts at 1 and stops before the count because both ends are major angles. With a
            // minor unit of 3 and a count of 5, the ticks after 15 are at 18, 21, 24 and 27.
            for (int k = 1; k < m_nMinorUnitCount; ++k) DrawPolarTickMark(gm, v + k * m_dblMinorUnit, centre, radius, FALSE);
        }
    }
    if (gm == nullptr) return;
    const CKTChartThemeColors& colors = m_pChart->m_Theme.m_colors;
    const DAVIChartStrokeFormat& format = m_bTickMarksWithGridFormat ? m_majorGridLineFormat : m_axisLineFormat;
    // An axis colour left empty falls back to the theme, using the grid or the line colour to
    // match the format chosen above.
    const CKTBrush& theme = m_bTickMarksWithGridFormat ? colors.m_brAxisMajorGridColor : colors.m_brAxisLineColor;
    const CKTBrush& brush = format.m_brLineColor.IsEmpty() ? theme : format.m_brLineColor;
    gm->DrawEllipse(kt_compound::MakeEllipse(centre, radius, radius), brush, format.GetDrawnWidth(), &format.m_strokeStyle);
}

// Shared by the major and minor grid. Each line runs from the centre to the circle and is drawn by
// the chart, which gets the angle in degrees.
void CKTChartAxisPolarX::DrawAngleGridLines(CKTGraphicsManager* gm, BOOL major)
{
    if (m_pChart == nullptr || !IsAxisVisible() || !(major ? m_bShowMajorGridLines : m_bShowMinorGridLines)) return;
    CKTPoint centre;
    const double radius = GetPolarCentre(centre);
    if (!(radius > 0.0)) return;
    double step = major ? m_dblMajorUnit : m_dblMinorUnit;
    double low = m_dblMinDisplayedValue, high = m_dblMaxDisplayedValue;
    // The displayed range of a category axis holds indexes, not degrees, so step and range are
    // replaced: 8 categories give a line every 45 degrees from 0 to 315. There is nothing between
    // categories for minor lines to mark.
    if (!IsValueAxis()) {
        if (!major || GetCategoryCount() <= 0) return;
        step = 360.0 / GetCategoryCount();
        low = 0.0;
        high = 360.0;
    }
    if (!(high > low)) return;
    // Leaving out the upper end avoids drawing the line at 0 degrees a second time at 360.
    CKTChartAxisWalker walk(low, step, std::nextafter(high, low), kAngleStepCap);
    const DAVIChartStrokeFormat& format = major ? m_majorGridLineFormat : m_minorGridLineFormat;
    for (double v = 0.0; walk.Next(v);) {
        CKTPoint end = centre;
        MovePointByAngle(end, radius, radius, v * kDegree);
        m_pChart->OnDrawGridLine(gm, centre, end, this, v, format, major);
    }
}

void CKTChartAxisPolarX::DrawMajorGridLines(CKTGraphicsManager* gm, const CKTRect&)
{
    DrawAngleGridLines(gm, TRUE);
}

void CKTChartAxisPolarX::DrawMinorGridLines(CKTGraphicsManager* gm, const CKTRect&)
{
    DrawAngleGridLines(gm, FALSE);
}

// Walks the angles once round and centres each label's rectangle on a point outside the circle.
// The walk is in degrees in both modes; only the value given to the label differs.
void CKTChartAxisPolarX::DrawAxisLabels(CKTGraphicsManager* gm, const CKTRect& rectClip)
{
    CKTPoint centre;
    const double radius = GetPolarCentre(centre);
    if (m_pChart == nullptr || !IsAxisVisible() || !(radius > 0.0) || !CanDisplayLabels()) return;
    if (GetLabelPosition() == 0 && !m_bDataTableMode) return;
    const BOOL values = IsValueAxis();
    if (values ? !(m_dblMajorUnit > 0.0) : GetCategoryCount() <= 0) return;
    const double step = values ? m_dblMajorUnit : 360.0 / GetCategoryCount();
    const BOOL rotated = AreLabelsRotated();
    // Scaled content padding, used both to push the label outwards and to widen its rectangle.
    // Rotated labels do without it.
    const double mx = rotated ? 0.0 : m_axisLabelsFormat.m_szScaleRatio.cx * m_axisLabelsFormat.m_szContentPadding.cx;
    const double my = rotated ? 0.0 : m_axisLabelsFormat.m_szScaleRatio.cy * m_axisLabelsFormat.m_szContentPadding.cy;
    const double offset = GetLabelOffset();
    // Just short of 360, so that a closing label doesn't land on the one at 0 degrees.
    CKTChartAxisWalker walk(m_dblMinDisplayedValue, step, 359.9999998807907, kAngleStepCap);
    int category = 1;
    for (double v = 0.0; walk.Next(v); ++category) {
        if (!(v < 359.9999998807907)) break;
        // Categories are numbered from 1 here, so the label at 0 degrees gets value 1.
        const double labelValue = values ? v : category;
        CString text;
        GetDisplayedLabel(labelValue, text);
        const CKTSize size = MeasureLabel(nullptr, labelValue, text);
        CKTPoint p = centre;
        // The rectangle is centred on p, so half the text size is added to the radius to keep the
        // text off the circle. With a radius of 100, text 30 by 10, an offset of 5 and no padding,
        // the distances are 120 across and 110 down; straight to the side the near edge is then at
        // 105.
        MovePointByAngle(p, size.cx / 2 + radius + mx + offset, size.cy / 2 + radius + my + offset, v * kDegree);
        CKTRect rect(p.x - size.cx / 2, p.x + size.cx / 2, p.y - size.cy / 2, p.y + size.cy / 2);
        if (!rotated) {
            rect.left -= mx;
            rect.right += mx;
        }
        m_pChart->OnDrawAxisLabel(gm, labelValue, text, this, rect, m_rectAxisLabels, rectClip);
    }
}
