// Inputs the fuzzer found (tests/controls/html/regressions), run as it runs
// them: the first byte picks the maximum width, the second enables the
// drawer, the rest is markup that is measured, drawn, hovered and animated.
#include <dirent.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "HtmlTestSupport.h"

namespace {

TEST(HtmlRegressions, FuzzerFindingsMeasureAndDrawCleanly)
{
    const std::string folder = std::string(MARLEVO_SOURCE_DIR) + "/tests/controls/html/regressions";
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr);
    int files = 0;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream in(folder + "/" + entry->d_name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string data = bytes.str();
        if (data.size() < 2)
            continue;
        ++files;
        htmltest::Scene scene(256, 256);
        const unsigned char width = static_cast<unsigned char>(data[0]);
        scene.drawer.m_maxWidth = width < 64 ? 0 : width * 2;
        scene.drawer.m_enabled = data[1] & 1;
        scene.draw(data.substr(2));
        scene.draw(data.substr(2), 0, 0, -7);
        for (int i = 0; i < 4; ++i) {
            scene.drawer.OnSetCursor(POINT{scene.size.cx * i / 4, scene.size.cy * i / 4});
            scene.drawer.AdvanceAnimations();
        }
        scene.redraw();
    }
    closedir(dir);
    EXPECT_GT(files, 0);
}

}  // namespace
