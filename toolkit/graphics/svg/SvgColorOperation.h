// One of the seven colour operations of the SVG tree with its arguments,
// applied to brushes and single colours alike.
#pragma once

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTColor.h"

struct KTSvgColorOperation {
    enum Kind { kRecolor, kReplaceColor, kInvert, kDesaturate, kMakeDarker, kMakeLighter, kGrayscale };

    Kind kind = kInvert;
    CKTColor from;      // recolour and replace
    CKTColor to;        // recolour and replace
    BOOL keepLightness = FALSE;
    double amount = 0;  // desaturate amount, darker and lighter ratio

    void ApplyToBrush(CKTBrush& brush) const;
    void ApplyToColor(CKTColor& color) const;
    // Recolour and replace also change the document's own colours.
    bool ChangesDocumentColors() const { return kind == kRecolor || kind == kReplaceColor; }
};
