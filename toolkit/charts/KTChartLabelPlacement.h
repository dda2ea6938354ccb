// The first step every renderer's own label placement shares.
#pragma once

#include <afx.h>

#include "toolkit/core/KTGeometryTypes.h"

class CKTBaseChartImpl;
class CKTChartSeries;
class CKTGraphicsManager;

// Prepares the label of a point for placement: its size, anchor and (when
// asked for) the point's own rectangle. FALSE when the point gets no label
// (no chart or point, an empty point, or a preparation that failed, which
// also clears the stored label).
BOOL KTPrepareLabelPlacement(CKTBaseChartImpl& impl, CKTGraphicsManager* gm, const CKTRect& rectPlot,
                             CKTChartSeries* series, int index, CKTSize& size, CKTPoint& anchor,
                             CKTRect* pointRect = nullptr);

// A label of the size centred on the anchor.
CKTRect KTCentredLabelRect(const CKTPoint& anchor, const CKTSize& size);
