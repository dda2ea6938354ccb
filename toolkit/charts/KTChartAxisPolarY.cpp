/*
 * Places the radial axis and its labels inside the plot. The angle axis, found as the
 * perpendicular axis, decides the direction of the line, the room kept free for its labels and,
 * for a polygonal grid, the number of corners. CalcLabelsRect calls CalcAxisPos first, since the
 * label strip is built from the line's ends. Without an angle axis both fall back to the straight
 * Y axis.
 */
#include "toolkit/charts/KTChartAxisPolarY.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartAxisPolarY, CKTChartAxisY)

namespace {

constexpr double kPi = 3.141592653589793;
// Corners of a polygonal grid beyond this are not counted.
constexpr int kMaxPolygonCorners = 100000;

// The corners of the polygonal grid: the angle axis' steps below its end.
int PolygonCorners(const CKTChartAxis& x)
{
    // Whole numbers only: 0 to 360 in steps of 15 gives 24 corners. Categories 0 to 11 in steps of
    // 1 give 12, as the last index is a corner too. A step below 1 truncates to 0 and gives no
    // corners.
    const double step = std::trunc(x.GetMajorUnit());
    const double first = std::trunc(x.GetMinDisplayedValue());
    const double end = std::trunc(x.GetMaxDisplayedValue()) + (x.IsValueAxis() ? 0.0 : 1.0);
    if (!(step > 0.0) || !std::isfinite(first) || !std::isfinite(end) || end <= first) return 0;
    return static_cast<int>(std::min<double>(kMaxPolygonCorners, std::ceil((end - first) / step)));
}

}  // namespace

CKTChartAxisPolarY::CKTChartAxisPolarY()
{
    CKTChartAxisPolarY::CommonInit();
}

CKTChartAxisPolarY::CKTChartAxisPolarY(int axisID, int defaultPosition, CKTChartVisualObject* chart)
    : CKTChartAxisY(axisID, defaultPosition, chart)
{
    CKTChartAxisPolarY::CommonInit();
}

void CKTChartAxisPolarY::CommonInit()
{
    CKTChartAxisY::CommonInit();
    m_bRadialGridCircles = 1;
    m_bAlignToMajorUnit = 0;
}

BOOL CKTChartAxisPolarY::IsVertical() const
{
    const auto* x = dynamic_cast<const CKTChartAxisPolarX*>(GetPerpendicularAxis());
    if (x == nullptr) return CKTChartAxisY::IsVertical();
    // Start positions 0 and 2 lay the axis flat; the others make it upright.
    return x->m_nStartAnglePosition != 0 && x->m_nStartAnglePosition != 2;
}

CKTChartAxis* CKTChartAxisPolarY::GetPerpendicularAxis() const
{
    return m_pPerpendicularAxis != nullptr ? m_pPerpendicularAxis : ChartAxis(7);
}

void CKTChartAxisPolarY::CalcAxisPos(const CKTRect& rectPlot, BOOL keepPrevious)
{
    // Without an angle axis the line lies as any straight axis'.
    const auto* x = dynamic_cast<const CKTChartAxisPolarX*>(GetPerpendicularAxis());
    if (x == nullptr) {
        CKTChartAxisY::CalcAxisPos(rectPlot, keepPrevious);
        return;
    }
    const int lp = x->GetLabelPosition();
    const int sp = x->m_nStartAnglePosition;
    double off = GetLabelOffset() + (lp != 0 ? x->GetMaxLabelSize().cy : 0.0);
    // With no label room and no offset, some space is still kept for the ticks.
    if (off == 0.0) off = 2.0 * (x->GetMajorTickLength() + 1.0);
    const double w = rectPlot.Width(), h = rectPlot.Height();
    const double r0 = std::max(0.0, std::min(w, h) / 2.0);
    double r = r0, shift = 0.0;
    const double pad = 2.0 * (m_pChart != nullptr ? m_pChart->GetScaleRatio().cy : 1.0);
    if (!m_bRadialGridCircles && x->GetMajorUnit() != 0.0) {
        const int corners = PolygonCorners(*x);
        // A polygon with an odd number of corners has a flat side opposite each corner, so it sits
        // off-centre in its circle. For 5 corners and r0 = 100, r becomes 105.15 and the centre
        // moves by 5.15. Even counts need no change.
        if (corners % 2 == 1) {
            r = r0 / std::cos(kPi / (2.0 * corners));
            shift = r - r0;
            if (sp == 0 || sp == 3) shift = -shift;
        }
    }
    double g = pad;
    if (lp != 0) {
        const double labelWidth = x->GetMaxLabelSize().cx;
        // Side labels need room only where the plot has none to spare. With w = 220, h = 200,
        // labels 30 wide and a pad of 2, the spare 20 is 10 short, so g is 12; a plot wider by 30
        // or more keeps just the pad.
        if (h > w) g = labelWidth;
        else if (w - h < labelWidth) g = pad + (labelWidth - (w - h));
    }
    g += off;

    const BOOL vertical = IsVertical();
    CKTPoint centre(rectPlot.left + w / 2.0, rectPlot.top + h / 2.0, 0.0);
    (vertical ? centre.y : centre.x) += shift;
    m_ptAxisStart = m_ptAxisEnd = centre;
    // One end stays at the centre and the other moves to the rim; in reverse order it is the start
    // that moves.
    CKTPoint& moving = m_bReverseOrder ? m_ptAxisStart : m_ptAxisEnd;
    if (vertical) {
        const double c = centre.y;
        // The 1.0 keeps the axis from shrinking to nothing or turning round when the label room
        // exceeds the radius: with c = 100, r = 20 and g = 30 the end would be at 110, so 99 is
        // taken.
        moving.y = sp == 1 ? std::min(c - 1.0, c - r + g) : std::max(c + 1.0, c + r - g);
    } else {
        const double c = centre.x;
        moving.x = sp == 0 ? std::max(c + 1.0, c + r - g) : std::min(c - 1.0, c - r + g);
    }
}

void CKTChartAxisPolarY::CalcLabelsRect(const CKTRect& rectPlot)
{
    constexpr int kHigh = 2;
    if (dynamic_cast<const CKTChartAxisPolarX*>(GetPerpendicularAxis()) == nullptr) {
        CKTChartAxisY::CalcLabelsRect(rectPlot);
        return;
    }
    CalcAxisPos(rectPlot, TRUE);
    const int lp = GetLabelPosition();
    if (!IsAxisVisible() || lp == 0) {
        // Cleared, so that no strip from an earlier layout stays behind.
        m_rectAxisLabels = CKTRect();
        return;
    }
    const BOOL vertical = IsVertical();
    // Thickness of the strip across the axis. It relies on m_szMaxLabelSize, so the labels must
    // have been measured before.
    const double c = vertical ? m_szMaxLabelSize.cx : m_szMaxLabelSize.cy;
    const double u = GetLabelOffset();
    CKTRect r(std::min(m_ptAxisStart.x, m_ptAxisEnd.x), std::max(m_ptAxisStart.x, m_ptAxisEnd.x),
              std::min(m_ptAxisStart.y, m_ptAxisEnd.y), std::max(m_ptAxisStart.y, m_ptAxisEnd.y));
    const BOOL high = lp == kHigh && !m_bDataTableMode;
    if (vertical) {
        r.left = high ? rectPlot.right + u : m_ptAxisStart.x - u - c;
        r.right = r.left + c;
    } else {
        r.top = high ? rectPlot.top - u - c : m_ptAxisStart.y + u;
        r.bottom = r.top + c;
    }
    m_rectAxisLabels = r;
}
