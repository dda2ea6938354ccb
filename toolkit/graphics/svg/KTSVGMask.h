// "mask": drawn only by reference; its "x" and "y" are the position.
#pragma once

#include "toolkit/graphics/svg/KTSVGGroup.h"

class CKTSVGMask : public CKTSVGGroup {
    DECLARE_DYNCREATE(CKTSVGMask)

public:
    CKTSVGMask() = default;
    // Reads the group part and "x", "y".
    CKTSVGMask(CKTSVGBase* parent, CKTXmlNode& node);
    // Drawn only through the elements it masks.
    int Draw(CKTGraphicsManager&) override { return 1; }
};
