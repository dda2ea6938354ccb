// "polyline" (open) and "polygon" (closed): a point list.
#pragma once

#include "toolkit/graphics/svg/KTSVGBase.h"

class CKTSVGPolygon : public CKTSVGBase {
    DECLARE_DYNCREATE(CKTSVGPolygon)

public:
    CKTSVGPolygon() = default;
    // Reads "points" in pairs (an odd last number is dropped) and the marker anchors.
    CKTSVGPolygon(CKTSVGBase* parent, CKTXmlNode& node, BOOL closed);

    // Computed from the flattened outline while all four are zero.
    CKTRect GetBounds() override;
    int Draw(CKTGraphicsManager& manager) override;
    // A group over the element's own polygon, with the element's fill rule.
    CKTGeometry* CreateGeometry() override;
    CKTGeometry* GetGeometry() override { return &m_polygon; }
    void CopyFrom(const CKTSVGBase& other) override;

    CKTPolygonGeometry m_polygon;
    CKTRect m_cachedBounds;
};

// The bounds of a geometry's flattened outline; all zero without points.
CKTRect SvgFlattenedBounds(const CKTGeometry* geometry);
// Whether all four sides are zero.
bool SvgIsNullRect(const CKTRect& rect);
