// Data labels of slices: outside at the outer arc with a connector, on the
// middle of the ring, or inside the slice's end.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/DAVIChartFormatSeries.h"
#include "toolkit/charts/KTChartLabelPlacement.h"
#include "toolkit/charts/KTChartPieSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTPieChartImpl.h"
#include "toolkit/core/KTGeometryRoutines.h"

namespace {

constexpr double kSlicePi = 3.14159265358979323846;

// Values of m_labelPosition as the placement below reads them: the default shares the outside
// branch, and the ring position shares the centred one.
enum SliceLabelPosition { kSliceDefault = 0, kSliceCentred = 1, kSliceInsideEnd = 2, kSliceRing = 3,
                          kSliceOutside = 4 };

// The label of a size with one corner at a point, the corner chosen by the
// quarter (degrees clockwise from 12 o'clock) the label leans to.
CKTRect LabelAtCorner(const CKTPoint& corner, const CKTSize& size, double degrees)
{
    // Upper right quarter: the point becomes the label's lower left corner, so the label extends
    // away from the pie. Exactly 0 degrees matches none of the three tests and takes the last
    // return, up and to the left.
    if (degrees > 0.0 && degrees <= 90.0)
        return CKTRect(corner.x, corner.x + size.cx, corner.y - size.cy, corner.y);
    if (degrees > 90.0 && degrees <= 180.0)
        return CKTRect(corner.x, corner.x + size.cx, corner.y, corner.y + size.cy);
    if (degrees > 180.0 && degrees <= 270.0)
        return CKTRect(corner.x - size.cx, corner.x, corner.y, corner.y + size.cy);
    return CKTRect(corner.x - size.cx, corner.x, corner.y - size.cy, corner.y);
}

}  // namespace

void CKTPieChartImpl::CalcDataLabelRect(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series,
                                        int index)
{
    CKTSize size;
    CKTPoint anchor;
    if (!KTPrepareLabelPlacement(*this, gm, rectPlot, series, index, size, anchor)) return;
    // Without a stored kHeight entry the read of the wall height below would be out of range.
    if (series->GetScreenPointCount(index) <= CKTChartPieSeries::kHeight) return;
    const CKTPoint r = series->GetScreenPoint(index, CKTChartPieSeries::kRadii);
    const CKTPoint a = series->GetScreenPoint(index, CKTChartPieSeries::kAngles);
    const CKTPoint c = series->GetScreenPoint(index, CKTChartPieSeries::kSliceCentre);
    const double height = series->GetScreenPoint(index, CKTChartPieSeries::kHeight).x;
    const DAVIChartFormatDataLabel& format = series->GetDataPointFormat(index)->m_dataLabelFormat;
    const int position = format.m_options.m_labelPosition;

    const CKTSize& chartScale = series->GetChart()->GetScaleRatio();
    const double scale = std::max(chartScale.cx, chartScale.cy);
    // The distance is a percentage that counts against half the radius and is divided by the
    // larger chart scale: 20 at scale 2 gives 0.1, so a radius of 100 adds 5 to the padding.
    double d = series->GetDataLabelDistance(index) / 100.0;
    if (scale != 0.0) d /= scale;
    double e = r.x * d * 0.5 + format.m_szContentPadding.cx * format.m_szScaleRatio.cx;
    double f = r.y * d * 0.5 + format.m_szContentPadding.cy * format.m_szScaleRatio.cy;
    // Half the label's size is added because this position places the label by its centre, not by
    // a corner.
    if (position == kSliceInsideEnd) {
        e += size.cx / 2.0;
        f += size.cy / 2.0;
    }
    // Half the sweep past the start angle, in radians clockwise from 12 o'clock, hence sin for x
    // and minus cos for y.
    const double mid = a.x + std::fabs(a.y - a.x) / 2.0;
    // A hole of 50 percent gives 1.5, and half of that puts q at 0.75 of the radius, midway
    // between hole and rim. Without a hole q sits at half the radius.
    const double ring = GetHolePercent(series) * 0.01 + 1.0;
    const CKTPoint q(c.x + std::sin(mid) * r.x * 0.5 * ring, c.y - std::cos(mid) * r.y * 0.5 * ring);
    const CKTPoint offset(std::sin(mid) * e, -std::cos(mid) * f);

    CKTRect label;
    switch (position) {
    case kSliceDefault:
    case kSliceOutside: {
        const double degrees = NormalizeAngleDeg(mid * 180.0 / kSlicePi);
        // Labels of the lower half hang below the slice's side wall.
        const double drop = degrees > 90.0 && degrees <= 270.0 ? height : 0.0;
        label = LabelAtCorner(CKTPoint(anchor.x + offset.x, anchor.y + offset.y + drop), size, degrees);
        PlaceDataLabel(series, index, label, anchor);
        return;
    }
    case kSliceCentred:
    case kSliceRing: label = KTCentredLabelRect(q, size); break;
    // The offset is subtracted here, which moves the label from the outer arc back towards the
    // centre.
    case kSliceInsideEnd: label = KTCentredLabelRect(CKTPoint(anchor.x - offset.x, anchor.y - offset.y), size); break;
    default: break;
    }
    PlaceDataLabel(series, index, label, label.CenterPoint());
}
