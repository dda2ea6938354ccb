// Data labels of bars: beyond the value end, inside at either end or
// centred on the bar.
#include "toolkit/charts/DAVIChartFormatSeries.h"
#include "toolkit/charts/KTBarChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartLabelPlacement.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// The numbers a point's label format stores as its position. A value outside 0 to 4 isn't
// rejected: CalcDataLabelRect hands it to the base class placement.
enum LabelPosition { kDefault = 0, kCentred = 1, kInsideEnd = 2, kInsideBase = 3, kOutsideEnd = 4 };

// The label of a size centred on x across a vertical value direction (or on y).
CKTRect Across(double centre, double length, BOOL xAxisVertical)
{
    // CKTRect takes left, right, top, bottom. The zero pair is the value direction, which the
    // caller must fill in afterwards.
    return xAxisVertical ? CKTRect(0.0, 0.0, centre - length / 2.0, centre + length / 2.0)
                         : CKTRect(centre - length / 2.0, centre + length / 2.0, 0.0, 0.0);
}

}  // namespace

void CKTBarChartImpl::CalcDataLabelRect(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series,
                                        int index)
{
    CKTSize size;
    CKTPoint anchor;
    if (!KTPrepareLabelPlacement(*this, gm, rectPlot, series, index, size, anchor)) return;
    const CKTChartAxis* x = series->GetAxis(0);
    if (x == nullptr) return;
    CKTRect r = series->GetDataPointRect(index);
    r.Normalize();
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const BOOL vertical = x->IsVertical();
    const BOOL chart3D = series->GetChart()->IsChart3D();
    // After Normalize the value end of a negative bar is its left or bottom edge, so an anchor on
    // that edge marks the bar as negative. A bar without length has both edges on the anchor and
    // counts as positive.
    const bool neg = vertical ? r.left == anchor.x && r.Width() != 0.0 : r.bottom == anchor.y && r.Height() != 0.0;

    int position = series->GetDataPointFormat(index)->m_dataLabelFormat.m_options.m_labelPosition;
    if (position == kDefault) {
        const int grouping = series->GetGrouping();
        position = grouping == 2 || grouping == 3 ? (chart3D ? kCentred : kInsideBase) : kOutsideEnd;
    }
    double d = series->GetDataLabelDistance(index);
    // Inside the bar the distance is a percentage of half its length: 25 on a bar 80 high gives 25
    // * 80 * 0.5 / 100 = 10. Outside it is used as it stands.
    if (position == kInsideEnd || position == kInsideBase) d *= (vertical ? r.Width() : r.Height()) * 0.5 / 100.0;

    CKTRect label;
    // Bars along a vertical X axis in a 3-D chart end up here whatever position was chosen.
    if (position == kCentred || (vertical && chart3D)) {
        label = CKTRect(cx - size.cx / 2.0, cx + size.cx / 2.0, cy - size.cy / 2.0, cy + size.cy / 2.0);
        anchor = CKTPoint(cx, cy);
    } else if (position == kInsideEnd || position == kInsideBase || position == kOutsideEnd) {
        label = vertical ? Across(cy, size.cy, TRUE) : Across(cx, size.cx, FALSE);
        if (!vertical) {
            // Screen y grows downwards: a positive bar's value end is its top.
            double top = 0.0;
            // With the bar from 100 to 180, a label 12 high and d = 10, a positive bar gets top
            // 110 at the inside end and 158 at the base.
            if (position == kInsideEnd) top = neg ? r.bottom - d - size.cy : r.top + d;
            else if (position == kInsideBase) top = neg ? r.top + d : r.bottom - d - size.cy;
            else top = neg ? r.bottom + d : r.top - d - size.cy;
            label.top = top;
            label.bottom = top + size.cy;
        } else {
            double left = 0.0;
            if (position == kInsideEnd) left = neg ? r.left + d : r.right - d - size.cx;
            else if (position == kInsideBase) left = neg ? r.right - d - size.cx : r.left + d;
            else left = neg ? r.left - d - size.cx : r.right + d;
            label.left = left;
            label.right = left + size.cx;
        }
        if (position != kOutsideEnd) {
            KeepRectInArea(r, label, !vertical, vertical);
            // Taken after KeepRectInArea, so the anchor follows the label if that call moved it.
            anchor = CKTPoint((label.left + label.right) / 2.0, (label.top + label.bottom) / 2.0);
        }
    } else {
        CKTBaseChartImpl::CalcDataLabelRect(gm, rectPlot, series, index);
        return;
    }
    PlaceDataLabel(series, index, label, anchor);
}
