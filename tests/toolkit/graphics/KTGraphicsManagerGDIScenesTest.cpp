/*
 * Draws each shared scene through a GDI manager on a fresh in-memory canvas and compares the
 * pixels with the PNG named after the scene in the golden directory. The inner block ends the
 * manager before its DC is detached.
 */
#include <gtest/gtest.h>

#include <string>

#include "GraphicsScenes.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"

using marlevo::testkit::MatchesGolden;
using marlevo::testkit::PixelCanvas;

namespace {

// Anti-aliased edges and halftone stretching may differ by a few levels
// between builds; shapes, colours and positions may not.
constexpr int kTolerance = 8;

TEST(KTGraphicsManagerGDIScenes, EverySceneMatchesItsGolden)
{
    for (const GraphicsScene& scene : GraphicsScenes()) {
        SCOPED_TRACE(scene.name);
        PixelCanvas canvas(scene.width, -scene.height);
        CDC dc;
        dc.Attach(canvas.dc());
        {
            CKTGraphicsManagerGDI manager(&dc, FALSE);
            ASSERT_TRUE(manager.IsDrawing());
            scene.draw(manager);
            manager.EndDraw();
        }
        dc.Detach();
        const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/graphics/golden/" + scene.name + ".png";
        // A mismatch here lets the loop go on to the next scene, while a manager that is not
        // drawing ends the whole test.
        EXPECT_TRUE(MatchesGolden(*marlevo::gdi::BitmapSurface(canvas.bitmap()), golden, kTolerance, "gdi_" + scene.name));
    }
}

}  // namespace
