// The MDI frame with three documents in MDI tabs on a private X server: its
// X window takes the frame's rectangle and the X screen shows the picture the
// headless golden holds, with the window tree the tabs and documents make.
// Every step waits for the X side to show the state it needs (bounded),
// never for a fixed time.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

#include "MDIOnXFixture.h"
#include "platform/display/Png.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/WindowTree.h"

namespace {

// The golden's frame (480 x 300 at 96 DPI), placed away from the corner.
const CRect kMDIXFrameRect(40, 30, 520, 330);
constexpr int kMDIXTolerance = 2;

class MDIOnXTest : public mditest::MDIOnXFixture {
protected:
    MDIOnXTest() : MDIOnXFixture(kMDIXFrameRect) {}
    void SetUp() override
    {
        MDIOnXFixture::SetUp();
        if (!Ready()) return;
        frame->EnableMDITabs(TRUE);
        for (const char* title : {"Inputs.xml", "Outputs.xml", "settings.ini"})
            ASSERT_NE(mditest::NewChild(*frame, title, mditest::kTabManagedStyle), nullptr);
        frame->RecalcLayout();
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
    ASSERT_TRUE(XShows(kMDIXFrameRect, 7)) << "the X screen shows what the layer painted";
    auto shot = server.RootArea(RECT{kMDIXFrameRect.left, kMDIXFrameRect.top, kMDIXFrameRect.right, kMDIXFrameRect.bottom});
    ASSERT_NE(shot, nullptr);
    marlevo::display::WritePng(*shot, marlevo::testkit::TestOutputFolder() + "/mdi_tabs_on_x.png", false);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *shot, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/mdi/golden/mdi_tabs_96.png", kMDIXTolerance,
        "mdi_tabs_on_x"));
}

}  // namespace
