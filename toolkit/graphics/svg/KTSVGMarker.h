// "marker": drawn at the ends of lines, polylines, polygons and paths; its
// reference point is the position.
#pragma once

#include "toolkit/graphics/svg/KTSVGViewBox.h"

class CKTSVGMarker : public CKTSVGViewBox {
    DECLARE_DYNCREATE(CKTSVGMarker)

public:
    CKTSVGMarker() = default;
    // The view box part, then "refX", "refY" and the marker size.
    CKTSVGMarker(CKTSVGBase* parent, CKTXmlNode& node);

    void CopyFrom(const CKTSVGBase& other) override;
    // The marker at a point turned by angle degrees; the placement is
    // pushed on the manager and taken off again. FALSE, drawing nothing,
    // when the marker is already being drawn further out (its content
    // leads back to it) or the document's marker limits are reached.
    BOOL DrawAt(CKTGraphicsManager& manager, const CKTPoint& point, double angle);

    double m_markerWidth = 0;
    double m_markerHeight = 0;

private:
    int m_drawing = 0;
};
