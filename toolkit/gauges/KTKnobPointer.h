// The marker of a knob: a dot near the rim, a bar from the inner end to the
// rim, or an arrow across the whole knob. The offset is the inner end's
// share of the radius (below one half counts as one half); width 0 is
// automatic, and at most a tenth of the radius.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/gauges/KTGaugeDataObject.h"

class CKTKnobPointer : public CKTGaugeDataObject {
    DECLARE_DYNCREATE(CKTKnobPointer)

public:
    enum Style { kDot = 0, kBar = 1, kArrow = 2 };

    explicit CKTKnobPointer(int style = kDot, double offsetFromCenter = 0.0, double width = 0.0);
    CKTKnobPointer(const CKTKnobPointer& other);
    CKTKnobPointer& operator=(const CKTKnobPointer&) = delete;

    CKTVisualDataObject* CreateCopy() const override;
    void CopyFrom(const CKTVisualDataObject& source) override;
    BOOL IsCircle() const override { return m_nStyle == kDot; }

    double m_dblOffsetFromCenter = 0.0;
    double m_dblWidth = 0.0;
    int m_nStyle = kDot;
};
