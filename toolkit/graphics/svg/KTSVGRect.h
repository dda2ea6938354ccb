// "rect": a rectangle at the position, optionally with rounded corners.
#pragma once

#include "toolkit/graphics/svg/KTSVGBase.h"

class CKTSVGRect : public CKTSVGBase {
    DECLARE_DYNCREATE(CKTSVGRect)

public:
    CKTSVGRect() = default;
    // Reads "x", "y", "width", "height" and the corner radii.
    CKTSVGRect(CKTSVGBase* parent, CKTXmlNode& node);

    CKTRect GetBounds() override;
    int Draw(CKTGraphicsManager& manager) override;
    CKTGeometry* CreateGeometry() override;
    void CopyFrom(const CKTSVGBase& other) override;

    double m_width = 0;
    double m_height = 0;
    double m_radiusX = 0;
    double m_radiusY = 0;
};
