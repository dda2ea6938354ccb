/*
 * Rejects points that can have no label, passes the rest to the chart implementation's
 * PrepareDataLabel, and turns a size and anchor into a centred rectangle.
 */
#include "toolkit/charts/KTChartLabelPlacement.h"

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartSeries.h"

BOOL KTPrepareLabelPlacement(CKTBaseChartImpl& impl, CKTGraphicsManager* gm, const CKTRect& rectPlot,
                             CKTChartSeries* series, int index, CKTSize& size, CKTPoint& anchor,
                             CKTRect* pointRect)
{
    if (series == nullptr || series->GetChart() == nullptr || series->GetDataPoint(index) == nullptr ||
        series->IsDataPointEmpty(index))
        return FALSE;
    CString text;
    CKTRect rect;
    if (impl.PrepareDataLabel(gm, rectPlot, series, index, text, size, anchor, rect)) {
        // The local rectangle lets PrepareDataLabel fill one even when the caller asked for none.
        if (pointRect != nullptr) *pointRect = rect;
        return TRUE;
    }
    series->SetDataLabelRect(index, CKTRect());
    return FALSE;
}

CKTRect KTCentredLabelRect(const CKTPoint& anchor, const CKTSize& size)
{
    // Edges go left, right, top, bottom: anchor (50, 20) with size 10 by 4 gives 45, 55, 18, 22.
    return CKTRect(anchor.x - size.cx / 2.0, anchor.x + size.cx / 2.0, anchor.y - size.cy / 2.0,
                   anchor.y + size.cy / 2.0);
}
