// "line": from the position to the end point.
#pragma once

#include "toolkit/graphics/svg/KTSVGBase.h"

class CKTSVGLine : public CKTSVGBase {
    DECLARE_DYNCREATE(CKTSVGLine)

public:
    CKTSVGLine() = default;
    // Reads both ends and the marker anchors.
    CKTSVGLine(CKTSVGBase* parent, CKTXmlNode& node);

    // (x1, x2, y1, y2) as given, not put in order.
    CKTRect GetBounds() override;
    int Draw(CKTGraphicsManager& manager) override;
    void CopyFrom(const CKTSVGBase& other) override;

    CKTPoint m_end;
};
