// "symbol": a viewport drawn only through "use" (a clone is a view box).
#pragma once

#include "toolkit/graphics/svg/KTSVGViewBox.h"

class CKTSVGSymbol : public CKTSVGViewBox {
    DECLARE_DYNCREATE(CKTSVGSymbol)

public:
    CKTSVGSymbol() = default;
    CKTSVGSymbol(CKTSVGBase* parent, CKTXmlNode& node) : CKTSVGViewBox(parent, node) {}
    // Drawn only through the copies "use" makes.
    int Draw(CKTGraphicsManager&) override { return 1; }
};
