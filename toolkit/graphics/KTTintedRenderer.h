// A skin renderer holding a recoloured copy of another renderer's skin:
// the colours near one hue shifted towards another, the frames, margins
// and side flags kept.
#pragma once

#include "toolkit/graphics/KTControlRenderer.h"

class CKTTintedRenderer : public CKTControlRenderer {
public:
    // Copies the source and recolours the copy's images from `base`
    // towards `target`. FALSE, with this renderer empty, when the source
    // holds nothing to copy.
    BOOL TintFrom(CKTControlRenderer& source, COLORREF base, COLORREF target);
};
