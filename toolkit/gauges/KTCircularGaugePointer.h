// A pointer of a circular gauge: a needle, bar or arrow from the centre, or
// a marker on the scale circle. Size is the length as a fraction of the
// scale radius (0: up to the minor ticks), width is in 96-DPI units, and
// extra length lets the needle reach behind the centre.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/gauges/KTGaugeDataObject.h"

class CKTCircularGaugePointer : public CKTGaugeDataObject {
    DECLARE_DYNCREATE(CKTCircularGaugePointer)

public:
    enum Style {
        Needle = 0,
        Rect = 1,
        Arrow = 2,
        WideArrow = 3,
        TriangleMarker = 4,
        RectMarker = 5,
        CircleMarker = 6,
        DiamondMarker = 7,
    };

    explicit CKTCircularGaugePointer(int style = Needle, double size = 0.0, double width = 0.0,
                                     BOOL extraLength = FALSE);
    CKTCircularGaugePointer(const CKTCircularGaugePointer& other);
    CKTCircularGaugePointer& operator=(const CKTCircularGaugePointer&) = delete;

    CKTVisualDataObject* CreateCopy() const override;
    void CopyFrom(const CKTVisualDataObject& source) override;
    BOOL IsCircle() const override { return m_nStyle == CircleMarker; }

    double m_dblSize = 0.0;
    double m_dblWidth = 0.0;
    BOOL m_bExtraLen = FALSE;
    int m_nStyle = Needle;
};
