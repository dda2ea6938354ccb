// The registered messages of gauges. START, TRACK and FINISH are sent to the
// owner window with lParam the tracking record (valid only while the message
// is being sent; the handler may rewrite its value), CANCEL is sent with
// lParam 0; CLICK (x in the low word, y in the high word) and
// SCROLL_FINISHED are posted. wParam is always the gauge's ID.
#pragma once

#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/core/KTRegisteredMessage.h"

class CKTGaugeImpl;

extern KTRegisteredMessage VIVI_ON_GAUGE_START_TRACK;
extern KTRegisteredMessage VIVI_ON_GAUGE_TRACK;
extern KTRegisteredMessage VIVI_ON_GAUGE_FINISH_TRACK;
extern KTRegisteredMessage VIVI_ON_GAUGE_CANCEL_TRACK;
extern KTRegisteredMessage VIVI_ON_GAUGE_CLICK;
extern KTRegisteredMessage VIVI_ON_GAUGE_SCROLL_FINISHED;

struct CKTGaugeTrackingData {
    UINT nMessage = 0;
    CKTPoint ptMouse{-1.0, -1.0, 0.0};  // (-1, -1, 0) for keyboard steps
    double dblValue = 0.0;               // what the pointer is about to take
    int nScale = -1;
    CKTGaugeImpl* pGauge = nullptr;
    int nPointer = -1;
};
