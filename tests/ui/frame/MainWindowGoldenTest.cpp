// The first window as the operator sees it: the main window on a private X
// server, compared with a golden picture a person looked at; the same window
// shown on the headless desktop matches the same golden. The log's clock and
// time zone are pinned, the configuration is empty and the processor load
// reads 0%, so nothing in the picture varies. Tolerance: 8 per channel (font
// edges), no ignored region.
#include "MainFrameFixture.h"

#include <cstdlib>
#include <ctime>

#include "app/Pinger.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XvfbServer.h"
#include "web/WebServer.h"

namespace frametest {
namespace {

constexpr int kFrameWidth = 960;
constexpr int kFrameHeight = 640;
constexpr int kTolerance = 8;
constexpr int64_t kPinnedTime = 1767268800;  // 1 January 2026, 12:00 UTC
constexpr const char* kGoldenName = "main_window_first";

std::string GoldenPath()
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + kGoldenName + ".png";
}

class GoldenTest : public MainFrameFixture {
protected:
    GoldenTest()
    {
        const char* zone = std::getenv("TZ");
        m_savedZone = zone != nullptr ? zone : "";
        m_hadZone = zone != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        App().WebServer().SetContentPath("/nonexistent/wcontent.dat");
    }
    ~GoldenTest() override
    {
        if (m_hadZone)
            setenv("TZ", m_savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The frame with the pinned log clock, shown at the screen's top left.
    void ShowFrame()
    {
        ASSERT_TRUE(MakeFrameWith([this](CMarlevoApp& app) {
            return std::make_unique<CMainFrame>(app, SilentPinger(), [] { return kPinnedTime; });
        }));
        Frame().MoveWindow(0, 0, kFrameWidth, kFrameHeight);
        Frame().ShowWindow(SW_SHOWNORMAL);
        Frame().UpdateWindow();
        Advance(1100);  // the status bar's first refresh by its timer
        Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        marlevo::testkit::PumpUntilIdle();
    }

    std::string m_savedZone;
    bool m_hadZone = false;
};

TEST_F(GoldenTest, TheFirstWindowOnAnXServer)
{
    marlevo::testing::XvfbServer server(1280, 800, 96);  // the headless desktop's resolution
    if (!server.problem().empty())
        GTEST_SKIP() << server.problem();
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    ShowFrame();
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    const auto picture = server.RootArea(RECT{0, 0, kFrameWidth, kFrameHeight});
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*picture, GoldenPath(), kTolerance, kGoldenName));
    m_frame.reset();
    marlevo::x11::StopX11Display();
}

TEST_F(GoldenTest, TheSameWindowShownHeadless)
{
    ShowFrame();
    auto picture = marlevo::gdi::Surface::create(kFrameWidth, kFrameHeight, 32, true);
    for (int y = 0; y < kFrameHeight; ++y) {
        uint32_t* row = picture->row32(y);
        for (int x = 0; x < kFrameWidth; ++x) {
            const COLORREF pixel = marlevo::testkit::HeadlessDesktop::Pixel(x, y);
            row[x] = 0xFF000000u | (GetRValue(pixel) << 16) | (GetGValue(pixel) << 8) | GetBValue(pixel);
        }
    }
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*picture, GoldenPath(), kTolerance, std::string(kGoldenName) + "_headless"));
}

}  // namespace
}  // namespace frametest
