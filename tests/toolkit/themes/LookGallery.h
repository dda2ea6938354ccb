// The sheet of cells every look paints for its golden images: bars and
// grippers, button borders, menu frames, captions, check boxes, control
// borders, combo buttons, calculator keys, caption buttons, badges and ribbon
// pieces. Derived looks reuse the cells.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"

class CKTVisualManager;

struct LookGalleryCell {
    std::string name;
    CSize size;  // at 96 DPI; the gallery scales it to the DPI in use
    std::function<void(CKTVisualManager& look, CDC* dc, const CRect& rect)> draw;
};

const std::vector<LookGalleryCell>& LookGalleryCells();
