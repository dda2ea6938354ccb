// How a side of the ternary triangle draws: tick marks along the side, the
// side line, one label per major value and the lines of constant
// component across the triangle.
#include <cmath>

#include "toolkit/charts/KTChartAxisWalker.h"
#include "toolkit/charts/KTChartTernaryAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr double kDrawingFullScale = 100.0;
constexpr long long kTernaryStepCap = 10000;
constexpr int kValueCount = 5;

// Entries of a ternary value: own, partner and third, by default position.
struct Entries {
    int own, partner, third;
};
// Each row is a permutation of entries 0, 3 and 4, so the three components never overwrite one
// another. The row number is the axis' default position.
const Entries kEntries[] = {{3, 0, 4}, {4, 3, 0}, {0, 4, 3}};

}  // namespace

// Maps a triple seen from this axis to the entry order TernaryValueToPoint gets. With position 1,
// (30, 70, 0) becomes entry 4 = 30, entry 3 = 70 and entry 0 = 0. A position outside 0 to 2 uses
// row 0, which keeps the index inside the table.
CKTPoint CKTChartTernaryAxis::ComponentPoint(double own, double partner, double third) const
{
    const int position = m_nDefaultPosition >= 0 && m_nDefaultPosition <= 2 ? m_nDefaultPosition : 0;
    const Entries& e = kEntries[position];
    double values[kValueCount] = {};
    values[e.own] = own;
    values[e.partner] = partner;
    values[e.third] = third;
    return TernaryValueToPoint(values, kValueCount);
}

// The drawing methods that call this use m_pChart unchecked afterwards, so a null chart has to
// stop them here, as does a major unit that is zero, negative or not finite.
BOOL CKTChartTernaryAxis::CanDrawTernary() const
{
    return m_pChart != nullptr && IsAxisVisible() && m_dblMajorUnit > 0.0 && std::isfinite(m_dblMajorUnit);
}

void CKTChartTernaryAxis::DrawAxis(CKTGraphicsManager* gm, const CKTRect&)
{
    if (!CanDrawTernary()) return;
    if (m_majorTickMarkType == 0 && m_minorTickMarkType == 0) {
        DrawAxisLine(gm);
        return;
    }
    const BOOL minor = m_minorTickMarkType != 0;
    const double step = minor ? m_dblMinorUnit : m_dblMajorUnit;
    const double sinA = std::sin(m_dblLabelAngle);
    const double cosA = std::cos(m_dblLabelAngle);
    // The small slack above 100 keeps the end of the side when rounding puts the last step just
    // past it.
    CKTChartAxisWalker walk(0.0, step, kDrawingFullScale + 1e-9, kTernaryStepCap);
    int i = 0;
    for (double s = 0.0; walk.Next(s);) {
        const CKTPoint p = ComponentPoint(s, kDrawingFullScale - s, 0.0);
        // i counts the steps since the last major value: with m_nMinorUnitCount 5, steps 0, 5 and
        // 10 are major. Without minor marks i returns to 0 after each step, so each mark is major.
        const BOOL major = i == 0 && m_majorTickMarkType != 0;
        const double length = major ? GetMajorTickLength() : GetMinorTickLength();
        const int type = major ? m_majorTickMarkType : m_minorTickMarkType;
        const CKTPoint inside(p.x - sinA * length, p.y + cosA * length);
        const CKTPoint outside(p.x + sinA * length, p.y - cosA * length);
        CKTPoint a = p, b = p;
        if (type == 1) a = inside;
        if (type == 2) a = outside;
        if (type == 3) {
            a = inside;
            b = outside;
        }
        m_pChart->OnDrawTickMark(gm, a, b, m_axisLineFormat, s, major);
        ++i;
        if (i >= m_nMinorUnitCount || !minor) i = 0;
    }
    DrawAxisLine(gm);
}

void CKTChartTernaryAxis::DrawAxisLabels(CKTGraphicsManager* gm, const CKTRect& rectClip)
{
    // Cleared before the checks, so an axis that draws no labels leaves empty bounds instead of
    // those of an earlier pass.
    m_rectAxisLabels = CKTRect();
    if (!CanDrawTernary() || !CanDisplayLabels() || (GetLabelPosition() == 0 && !m_bDataTableMode)) return;
    const double d = GetLabelOffset();
    const double hw = m_szMaxLabelSize.cx / 2;
    const double hh = m_szMaxLabelSize.cy / 2;
    CKTChartAxisWalker walk(0.0, m_dblMajorUnit, kDrawingFullScale + 1e-9, kTernaryStepCap);
    for (double s = 0.0; walk.Next(s);) {
        CString text;
        GetDisplayedLabel(s, text);
        const CKTPoint p = ComponentPoint(s, kDrawingFullScale - s, 0.0);
        // The centre moves outward, as the outside tick marks do, by half the label size plus the
        // offset. At angle 0 with hh = 8 and d = 4 it lies 12 from the side, leaving a gap of 4.
        const double cx = p.x + std::sin(m_dblLabelAngle) * (hw + d);
        const double cy = p.y - std::cos(m_dblLabelAngle) * (hh + d);
        const CKTRect rect(cx - hw, cx + hw, cy - hh, cy + hh);
        // The bounds passed here cover the earlier labels only; the current one is added after the
        // call.
        m_pChart->OnDrawAxisLabel(gm, s, text, this, rect, m_rectAxisLabels, rectClip);
        m_rectAxisLabels = m_rectAxisLabels.IsEmpty() ? rect : m_rectAxisLabels.UnionWith(rect);
    }
}

void CKTChartTernaryAxis::DrawTernaryGridLine(CKTGraphicsManager* gm, double s, BOOL major)
{
    // For s = 30 the line runs from (30, 70, 0) to (30, 0, 70). At s = 100 both ends meet in one
    // corner.
    const CKTPoint from = ComponentPoint(s, kDrawingFullScale - s, 0.0);
    const CKTPoint to = ComponentPoint(s, 0.0, kDrawingFullScale - s);
    m_pChart->OnDrawGridLine(gm, from, to, this, s, major ? m_majorGridLineFormat : m_minorGridLineFormat, major);
}

void CKTChartTernaryAxis::DrawMajorGridLines(CKTGraphicsManager* gm, const CKTRect&)
{
    if (!CanDrawTernary() || !m_bShowMajorGridLines) return;
    CKTChartAxisWalker walk(0.0, m_dblMajorUnit, kDrawingFullScale + 1e-9, kTernaryStepCap);
    for (double s = 0.0; walk.Next(s);) DrawTernaryGridLine(gm, s, TRUE);
}

void CKTChartTernaryAxis::DrawMinorGridLines(CKTGraphicsManager* gm, const CKTRect&)
{
    if (!CanDrawTernary() || !m_bShowMinorGridLines) return;
    CKTChartAxisWalker walk(0.0, m_dblMinorUnit, kDrawingFullScale + 1e-9, kTernaryStepCap);
    int i = 0;
    for (double s = 0.0; walk.Next(s);) {
        // Step 0 of a group falls on a major value, so its line is left to DrawMajorGridLines
        // unless major lines are off.
        if (i != 0 || !m_bShowMajorGridLines) DrawTernaryGridLine(gm, s, FALSE);
        ++i;
        if (i >= m_nMinorUnitCount || m_minorTickMarkType == 0) i = 0;
    }
}
