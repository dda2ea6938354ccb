// The sheet of cells every look paints for its golden images: bars and
// grippers, button borders, menu frames, captions, check boxes, control
// borders, combo buttons, calculator keys, caption buttons, badges and ribbon
// pieces. Derived looks reuse the cells.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

class CKTVisualManager;

struct LookGalleryCell {
    std::string name;
    CSize size;  // at 96 DPI; the gallery scales it to the DPI in use
    std::function<void(CKTVisualManager& look, CDC* dc, const CRect& rect)> draw;
};

const std::vector<LookGalleryCell>& LookGalleryCells();

// The cells in rows on a sheet 640 pixels wide (wrapping at its width, the
// sheet as high as its rows), each painted by the look in its own place.
std::unique_ptr<marlevo::testkit::PixelCanvas> PaintLookGallerySheet(CKTVisualManager& look);
// Where the cell of that name lies on the sheet (empty for none).
CRect LookGallerySheetPlace(const std::string& name);
// The sheet compared with tests/toolkit/themes/golden/<name>.png.
::testing::AssertionResult LookGallerySheetMatchesGolden(CKTVisualManager& look, const std::string& name,
                                                         int tolerance);
