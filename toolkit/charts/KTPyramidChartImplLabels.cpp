// Data labels of pyramid and funnel segments: inside a segment at a share
// of its height from its top or bottom, or beside it on the side its
// angle picks, at the segment or in a column at the plot's edge.
#include <algorithm>

#include "toolkit/charts/DAVIChartFormatSeries.h"
#include "toolkit/charts/KTChartLabelPlacement.h"
#include "toolkit/charts/KTChartPyramidSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTPyramidChartImpl.h"

namespace {

enum SegmentLabelPosition { kSegmentDefault = 0, kSegmentTop = 2, kSegmentBottom = 3, kSegmentOutside = 4 };

bool IsOutside(int position)
{
    return position == kSegmentDefault || position == kSegmentOutside;
}

}  // namespace

// Places one label from the segment rectangle and anchor that KTPrepareLabelPlacement fills in.
// The label distance has two meanings: a percentage of the segment's height for the top and bottom
// positions, and a plain length for the outside ones.
void CKTPyramidChartImpl::CalcDataLabelRect(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series,
                                            int index)
{
    auto* pyramid = dynamic_cast<CKTChartPyramidSeries*>(series);
    CKTSize size;
    CKTPoint anchor;
    CKTRect segment;
    if (pyramid == nullptr || !KTPrepareLabelPlacement(*this, gm, rectPlot, series, index, size, anchor, &segment))
        return;
    // A flipped rectangle would give Height() the wrong sign and push the inset out of the
    // segment.
    segment.Normalize();
    const int position = series->GetDataPointFormat(index)->m_dataLabelFormat.m_options.m_labelPosition;
    const double distance = series->GetDataLabelDistance(index);
    CKTRect label;
    if (position == kSegmentTop || position == kSegmentBottom) {
        // With a height of 80 and a distance of 25 the inset is 20, so a top label starts at
        // segment.top + 20 and a bottom label ends at segment.bottom - 20.
        const double inset = segment.Height() * distance / 100.0;
        const double top = position == kSegmentTop ? segment.top + inset : segment.bottom - inset - size.cy;
        const double centre = (segment.left + segment.right) / 2.0;
        label = CKTRect(centre - size.cx / 2.0, centre + size.cx / 2.0, top, top + size.cy);
        KeepRectInArea(segment, label, TRUE, FALSE);
        // Taken after KeepRectInArea, so the anchor matches the label's final place.
        anchor = label.CenterPoint();
    } else if (IsOutside(position)) {
        const bool right = pyramid->IsLabelOnRight(index) != FALSE;
        double left = right ? anchor.x + distance : anchor.x - distance - size.cx;
        // The widest label sets the column on the right: an edge at 400, distance 10 and widest
        // label 60 start every right-hand label at 330. The vertical place still follows the
        // anchor.
        if (pyramid->m_bLabelsAtPlotEdges)
            left = right ? rectPlot.right - distance - pyramid->m_szMaxDataLabel.cx
                         : rectPlot.left + distance;
        label = CKTRect(left, left + size.cx, anchor.y - size.cy / 2.0, anchor.y + size.cy / 2.0);
    } else {
        CKTBaseChartImpl::CalcDataLabelRect(gm, rectPlot, series, index);
        return;
    }
    PlaceDataLabel(series, index, label, anchor);
}
