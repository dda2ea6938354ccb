#include "toolkit/charts/KTChartLabelPlacement.h"

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartSeries.h"

BOOL KTPrepareLabelPlacement(CKTBaseChartImpl& impl, CKTGraphicsManager* gm, const CKTRect& rectPlot,
                             CKTChartSeries* series, int index, CKTSize& size, CKTPoint& anchor)
{
    if (series == nullptr || series->GetChart() == nullptr || series->GetDataPoint(index) == nullptr ||
        series->IsDataPointEmpty(index))
        return FALSE;
    CString text;
    CKTRect pointRect;
    if (impl.PrepareDataLabel(gm, rectPlot, series, index, text, size, anchor, pointRect)) return TRUE;
    series->SetDataLabelRect(index, CKTRect());
    return FALSE;
}
