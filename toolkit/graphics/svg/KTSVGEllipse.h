// "circle" and "ellipse": an ellipse about the position.
#pragma once

#include "toolkit/graphics/svg/KTSVGBase.h"

class CKTSVGEllipse : public CKTSVGBase {
    DECLARE_DYNCREATE(CKTSVGEllipse)

public:
    CKTSVGEllipse() = default;
    // Reads the centre and "r", or "rx" and "ry" when "r" is 0.
    CKTSVGEllipse(CKTSVGBase* parent, CKTXmlNode& node);

    CKTRect GetBounds() override;
    int Draw(CKTGraphicsManager& manager) override;
    CKTGeometry* CreateGeometry() override;
    void CopyFrom(const CKTSVGBase& other) override;

    double m_radiusX = 0;
    double m_radiusY = 0;
};
