// The scenes shared by every back end's tests, drawn through the GDI+ back
// end into 32-bit DIBs and compared with goldens of their own. Known
// differences from the GDI pictures (tests/toolkit/graphics/golden): GDI+
// has no layers (masks draw unmasked), combined regions are filled but not
// outlined, stroke styles have no objects of their own (every pen takes
// the style's values and GDI+ spaces dashes by the pen's width), an arc
// without radius is a straight line and the path goes on after it, text
// wider than its box is cut at a character (no ellipsis), fills take their
// opacity and radial gradients run from the focus straight to the edge.
#include <gtest/gtest.h>

#include <string>

#include "GraphicsScenes.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"

using marlevo::testkit::CanvasMatchesGolden;
using marlevo::testkit::PixelCanvas;

namespace kt_gdiplus_scenes_test {
namespace {

// Anti-aliased edges may differ by a few levels between builds; shapes,
// colours and positions may not.
constexpr int kTolerance = 8;

TEST(KTGraphicsManagerGdiPlusScenes, EverySceneMatchesItsGolden)
{
    for (const GraphicsScene& scene : GraphicsScenes()) {
        SCOPED_TRACE(scene.name);
        PixelCanvas canvas(scene.width, -scene.height);
        CDC dc;
        dc.Attach(canvas.dc());
        {
            CKTGraphicsManagerGdiPlus manager(&dc, FALSE);
            ASSERT_TRUE(manager.IsDrawing());
            scene.draw(manager);
            manager.EndDraw();
        }
        dc.Detach();
        const std::string golden =
            std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/graphics/gdiplus/golden/" + scene.name + ".png";
        EXPECT_TRUE(CanvasMatchesGolden(canvas, golden, kTolerance, "gdiplus_" + scene.name));
    }
}

}  // namespace
}  // namespace kt_gdiplus_scenes_test
