// A marker of a linear gauge on its scale: a triangle, rectangle, ellipse,
// diamond or inverted triangle. Size is a fraction (0..1) of the tick band
// across the scale, width is in 96-DPI units along it (0: as long as the
// marker), position puts it at the scale side, the middle or the far side
// of the tick band.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/gauges/KTGaugeDataObject.h"

class CKTLinearGaugePointer : public CKTGaugeDataObject {
    DECLARE_DYNCREATE(CKTLinearGaugePointer)

public:
    enum Style { Triangle = 0, Rect = 1, Circle = 2, Diamond = 3, InvertedTriangle = 4 };
    enum Position { kAtScale = 0, kCentred = 1, kFarSide = 2 };

    explicit CKTLinearGaugePointer(int style = Triangle, double size = 0.0, double width = 0.0,
                                   int position = kAtScale);
    CKTLinearGaugePointer(const CKTLinearGaugePointer& other);
    CKTLinearGaugePointer& operator=(const CKTLinearGaugePointer&) = delete;

    CKTVisualDataObject* CreateCopy() const override;
    void CopyFrom(const CKTVisualDataObject& source) override;

    double m_dblSize = 0.0;
    double m_dblWidth = 0.0;
    int m_nStyle = Triangle;
    int m_nPosition = kAtScale;
};
