// The scenes shared by every back end, run over one table of managers: the
// recording manager's log and each drawing back end's pixels (32-bit DIBs)
// against goldens of their own. The drawing back ends differ where their
// libraries do; the known differences of the GDI+ pictures from the GDI
// ones: GDI+ has no layers (masks draw unmasked), combined regions are
// filled but not outlined, stroke styles have no objects of their own
// (every pen takes the style's values and GDI+ spaces dashes by the pen's
// width), an arc without radius is a straight line and the path goes on
// after it, text wider than its box is cut at a character (no ellipsis),
// fills take their opacity and radial gradients run from the focus
// straight to the edge.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "GraphicsScenes.h"
#include "RecordingGraphicsManager.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"

using marlevo::testkit::CanvasMatchesGolden;
using marlevo::testkit::PixelCanvas;

namespace graphics_scenes_back_ends_test {
namespace {

// Anti-aliased edges and halftone stretching may differ by a few levels
// between builds; shapes, colours and positions may not.
constexpr int kTolerance = 8;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<CKTGraphicsManager> MakeRecording(CDC* dc)
{
    auto manager = std::make_unique<RecordingGraphicsManager>();
    manager->BindDC(dc, FALSE);
    if (!manager->BeginDraw()) return nullptr;
    return manager;
}

std::unique_ptr<CKTGraphicsManager> MakeGdi(CDC* dc)
{
    auto manager = std::make_unique<CKTGraphicsManagerGDI>(dc, FALSE);
    return manager->IsDrawing() ? std::move(manager) : nullptr;
}

std::unique_ptr<CKTGraphicsManager> MakeGdiPlus(CDC* dc)
{
    auto manager = std::make_unique<CKTGraphicsManagerGdiPlus>(dc, FALSE);
    return manager->IsDrawing() ? std::move(manager) : nullptr;
}

struct BackEnd {
    const char* name;
    std::unique_ptr<CKTGraphicsManager> (*make)(CDC* dc);
    const char* goldens;  // folder under the source tree
    bool logs;            // the golden is the log, not a picture
};

const BackEnd kBackEnds[] = {
    {"recording", &MakeRecording, "tests/toolkit/core/scenes", true},
    {"gdi", &MakeGdi, "tests/toolkit/graphics/golden", false},
    {"gdiplus", &MakeGdiPlus, "tests/toolkit/graphics/gdiplus/golden", false},
};

::testing::AssertionResult LogMatchesGolden(const RecordingGraphicsManager& manager, const std::string& golden,
                                            const std::string& name)
{
    std::string log;
    for (const std::string& line : manager.Log()) log += line + "\n";
    if (log == ReadText(golden)) return ::testing::AssertionSuccess();
    const std::string actual = marlevo::testkit::TestOutputFolder() + "/" + name + ".log";
    std::ofstream(actual) << log;
    return ::testing::AssertionFailure() << "the log differs from " << golden << "; actual log written to " << actual;
}

TEST(GraphicsScenesBackEnds, EverySceneMatchesEachBackEndsGolden)
{
    for (const BackEnd& backEnd : kBackEnds) {
        for (const GraphicsScene& scene : GraphicsScenes()) {
            SCOPED_TRACE(std::string(backEnd.name) + " " + scene.name);
            PixelCanvas canvas(scene.width, -scene.height);
            CDC dc;
            dc.Attach(canvas.dc());
            const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/" + backEnd.goldens + "/" + scene.name +
                                       (backEnd.logs ? ".log" : ".png");
            const std::string name = std::string(backEnd.name) + "_" + scene.name;
            {
                std::unique_ptr<CKTGraphicsManager> manager = backEnd.make(&dc);
                ASSERT_NE(manager, nullptr);
                scene.draw(*manager);
                manager->EndDraw();
                if (backEnd.logs)
                    EXPECT_TRUE(LogMatchesGolden(static_cast<RecordingGraphicsManager&>(*manager), golden, name));
            }
            dc.Detach();
            if (!backEnd.logs) EXPECT_TRUE(CanvasMatchesGolden(canvas, golden, kTolerance, name));
        }
    }
}

}  // namespace
}  // namespace graphics_scenes_back_ends_test
