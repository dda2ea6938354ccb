// What the tip drawer draws, against golden images: fonts and headings,
// colours, alignment, table borders, background effects, images and the log
// list's tip. The markup lives in gallery/*.html (also the fuzzer's seeds).
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "HtmlTestSupport.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"

HINSTANCE MarlevoResources_htmltest();

namespace {

// Antialiased glyph edges may differ by a step or two between FreeType builds.
constexpr int kTolerance = 2;
constexpr int kMargin = 4;
constexpr uint32_t kTipBackground = 0xFFFFFFE1u;

std::string ReadGallery(const std::string& name)
{
    std::ifstream in(std::string(MARLEVO_SOURCE_DIR) + "/tests/controls/html/gallery/" + name + ".html");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct GalleryCase {
    const char* name;
    int maxWidth;
    bool alsoDisabled;
};

class HtmlGalleryTest : public ::testing::TestWithParam<GalleryCase> {};

TEST_P(HtmlGalleryTest, MatchesGolden)
{
    const GalleryCase& c = GetParam();
    const std::string text = ReadGallery(c.name);
    ASSERT_FALSE(text.empty());
    std::vector<std::unique_ptr<CHtmlDrawer>> drawers;
    std::vector<SIZE> sizes;
    marlevo::testkit::PixelCanvas probe(10, 10);
    for (int enabled = 1; enabled >= (c.alsoDisabled ? 0 : 1); --enabled) {
        auto drawer = std::make_unique<CHtmlDrawer>();
        drawer->m_maxWidth = c.maxWidth;
        drawer->m_enabled = enabled;
        drawer->m_resourceModule = MarlevoResources_htmltest();
        SIZE size{};
        drawer->PrepareOutput(probe.dc(), text, &size);
        ASSERT_GT(size.cx, 1) << c.name;
        sizes.push_back(size);
        drawers.push_back(std::move(drawer));
    }
    int width = 0, height = kMargin;
    for (const SIZE& size : sizes) {
        width = std::max<int>(width, size.cx + 2 * kMargin);
        height += size.cy + kMargin;
    }
    marlevo::testkit::PixelCanvas canvas(width, -height, kTipBackground);
    int y = kMargin;
    for (size_t i = 0; i < drawers.size(); ++i) {
        srand(1);  // the noise and metal effects
        drawers[i]->PrepareOutput(canvas.dc(), text, &sizes[i]);
        drawers[i]->SetMeasuring(0);
        drawers[i]->DrawPreparedOutput(canvas.dc(), RECT{kMargin, y, kMargin + sizes[i].cx, y + sizes[i].cy});
        y += sizes[i].cy + kMargin;
    }
    const auto surface = marlevo::gdi::BitmapSurface(canvas.bitmap());
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*surface, htmltest::GoldenPath(c.name), kTolerance, c.name));
}

INSTANTIATE_TEST_SUITE_P(Gallery, HtmlGalleryTest,
                         ::testing::Values(GalleryCase{"fonts", 0, false}, GalleryCase{"colours", 0, false},
                                           GalleryCase{"alignment", 300, false}, GalleryCase{"borders", 0, false},
                                           GalleryCase{"backgrounds", 0, false}, GalleryCase{"images", 0, true},
                                           GalleryCase{"logtip", 400, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Drawing the whole gallery, enabled and disabled, leaves no GDI object behind.
TEST(HtmlGallery, LeavesNoGdiObjects)
{
    marlevo::testkit::PixelCanvas canvas(500, 400);
    CHtmlDrawer().LoadHandCursor();  // the system's shared hand cursor lives on, once loaded
    const size_t before = marlevo::gdi::LiveObjectCount();
    for (const char* name : {"fonts", "colours", "alignment", "borders", "backgrounds", "images", "logtip"}) {
        for (int enabled : {1, 0}) {
            CHtmlDrawer drawer;
            drawer.m_enabled = enabled;
            drawer.m_maxWidth = 300;
            drawer.m_resourceModule = MarlevoResources_htmltest();
            SIZE size{};
            drawer.PrepareOutput(canvas.dc(), ReadGallery(name), &size);
            drawer.SetMeasuring(0);
            drawer.DrawPreparedOutput(canvas.dc(), RECT{0, 0, size.cx, size.cy});
            drawer.OnSetCursor(POINT{5, 5});
            drawer.DrawPreparedOutput(canvas.dc(), RECT{0, 0, size.cx, size.cy});
        }
    }
    EXPECT_EQ(marlevo::gdi::LiveObjectCount(), before);
}

}  // namespace
