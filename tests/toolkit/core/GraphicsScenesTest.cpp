#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GraphicsScenes.h"
#include "RecordingGraphicsManager.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/ImageCompare.h"

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The scenes as the recording manager logs them: one golden log per scene
// beside this test; a differing log is written to the test output folder.
TEST(GraphicsScenes, RecordingManagerLogsEveryScene)
{
    for (const GraphicsScene& scene : GraphicsScenes()) {
        SCOPED_TRACE(scene.name);
        RecordingGraphicsManager manager;
        CDC dc;  // the recording manager only asks for one
        manager.BindDC(&dc, FALSE);
        ASSERT_TRUE(manager.BeginDraw());
        scene.draw(manager);
        manager.EndDraw();
        std::string log;
        for (const std::string& line : manager.Log()) log += line + "\n";
        const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/core/scenes/" + scene.name + ".log";
        const std::string expected = ReadText(golden);
        if (log != expected) {
            const std::string actual = marlevo::testkit::TestOutputFolder() + "/" + scene.name + ".log";
            std::ofstream(actual) << log;
            ADD_FAILURE() << "the log differs from " << golden << "; actual log written to " << actual;
        }
    }
}

}  // namespace
