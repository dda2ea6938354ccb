// The MDI frame with three documents in MDI tabs on a private X server: its
// X window takes the frame's rectangle and the X screen shows the picture the
// headless golden holds, with the window tree the tabs and documents make.
// Every step waits for the X side to show the state it needs (bounded),
// never for a fixed time.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

#include "../OnXFixture.h"
#include "MDIFixture.h"
#include "platform/display/Png.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/WindowTree.h"
#include "platform/x11/X11Display.h"
#include "toolkit/core/KTGlobalData.h"
#include "tests/platform/x11/XvfbServer.h"

namespace {

constexpr int kMDIXScreenWidth = 640, kMDIXScreenHeight = 480;
// The golden's frame (480 x 300 at 96 DPI), placed away from the corner.
const CRect kMDIXFrameRect(40, 30, 520, 330);
constexpr int kMDIXTolerance = 2;

class MDIOnXTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        if (!server.problem().empty()) GTEST_SKIP() << server.problem();
        ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
        started = true;
        // The global data of this screen, as the golden was made with.
        KTRebuildGlobalDataForTest();
        frame = mditest::NewFrame(kMDIXFrameRect);
        ASSERT_NE(frame, nullptr);
        ::SetMenu(frame->GetSafeHwnd(), nullptr);
        frame->EnableMDITabs(TRUE);
        for (const char* title : {"Inputs.xml", "Outputs.xml", "settings.ini"})
            ASSERT_NE(mditest::NewChild(*frame, title, mditest::kTabManagedStyle), nullptr);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
        if (started) marlevo::x11::StopX11Display();
        KTRebuildGlobalDataForTest();
        FrameHooksTest::TearDown();
    }
    // The frame's window tree, with the class library's generated class
    // names (which hold addresses) shortened to "Afx".
    std::string WindowTree() const
    {
        std::string tree = marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd());
        for (size_t at = tree.find("Afx:"); at != std::string::npos; at = tree.find("Afx:", at + 3))
            tree.erase(at + 3, tree.find(' ', at) - at - 3);
        return tree;
    }
    // The X screen shows every pixel the layer painted in the frame's rectangle.
    bool ShowsTheFrame()
    {
        return marlevo::testing::PumpUntil(
            [&] {
                marlevo::x11::FlushX11Display();
                for (int y = kMDIXFrameRect.top; y < kMDIXFrameRect.bottom; y += 7)
                    for (int x = kMDIXFrameRect.left; x < kMDIXFrameRect.right; x += 7)
                        if (server.Pixel(x, y) != marlevo::testkit::HeadlessDesktop::Pixel(x, y)) return false;
                return true;
            },
            onxtest::kWaitRounds);
    }

    marlevo::testing::XvfbServer server{kMDIXScreenWidth, kMDIXScreenHeight, 96};  // the golden's resolution
    bool started = false;
    CKTMDIFrameWnd* frame = nullptr;
};

TEST_F(MDIOnXTest, ThreeDocumentsInMDITabsShowAsTheGoldenHoldsThem)
{
    const Window window = onxtest::ViewableXWindow(server, frame->GetSafeHwnd());
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(onxtest::XRectBecomes(server, window, kMDIXFrameRect));
    // The tab strip over the client area, the three documents under it, the
    // active one first, each covering the client with its borders outside.
    EXPECT_EQ(WindowTree(),
              "MDIClient id=59648 (3,22,461,258) shown\n"
              "  Afx id=65282 (-8,-31,466,244) shown\n"
              "    Afx id=59648 (0,0,458,236) shown\n"
              "  Afx id=65281 (-8,-31,466,244) shown\n"
              "    Afx id=59648 (0,0,458,236) shown\n"
              "  Afx id=65280 (-8,-31,466,244) shown\n"
              "    Afx id=59648 (0,0,458,236) shown\n"
              "DAVITabWnd id=-1 (0,0,464,261) shown\n"
              "  Button id=-1 (409,2,424,17) shown\n"
              "  Button id=-1 (427,2,442,17) shown\n"
              "  Button id=-1 (445,2,460,17) shown\n");
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    ASSERT_TRUE(ShowsTheFrame()) << "the X screen shows what the layer painted";
    auto shot = server.RootArea(RECT{kMDIXFrameRect.left, kMDIXFrameRect.top, kMDIXFrameRect.right, kMDIXFrameRect.bottom});
    ASSERT_NE(shot, nullptr);
    marlevo::display::WritePng(*shot, marlevo::testkit::TestOutputFolder() + "/mdi_tabs_on_x.png", false);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *shot, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/mdi/golden/mdi_tabs_96.png", kMDIXTolerance,
        "mdi_tabs_on_x"));
}

}  // namespace
