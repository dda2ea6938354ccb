// The windows navigator on a private X server: its popup gets an X window
// of its own over the frame, and the X screen shows it as the headless
// golden holds it. Every step waits for the X side (bounded), never for a
// fixed time.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

#include "NavigatorFixture.h"
#include "mdi/MDIOnXFixture.h"
#include "platform/display/Png.h"
#include "platform/testkit/ImageCompare.h"

namespace {

const CRect kNavigatorXFrameRect(10, 10, 630, 470);
// Base look with text: the text's antialiasing may drift by 8.
constexpr int kNavigatorXTolerance = 8;

class WindowsNavigatorOnXTest : public mditest::MDIOnXFixture {
protected:
    WindowsNavigatorOnXTest() : MDIOnXFixture(kNavigatorXFrameRect) {}
};

TEST_F(WindowsNavigatorOnXTest, SixDocumentsShowAsTheGoldenHoldsThem)
{
    // The fixture's frame lists its children in z-order; this one in the golden's order.
    frame->DestroyWindow();
    frame = mditest::NewFrame<navigatortest::CreationOrderFrame>(kNavigatorXFrameRect);
    ASSERT_NE(frame, nullptr);
    auto* listing = static_cast<navigatortest::CreationOrderFrame*>(frame);
    listing->AddDocuments(6);
    frame->MDIActivate(listing->children[0]);
    ASSERT_NE(onxtest::ViewableXWindow(server, frame->GetSafeHwnd()), 0u);

    ASSERT_TRUE(frame->Impl().OpenWindowsNavigator(FALSE));
    const HWND popup = frame->Impl().GetNavigatorWindow();
    ASSERT_NE(navigatortest::OpenNavigator(frame->Impl()), nullptr);
    const Window window = onxtest::ViewableXWindow(server, popup);
    ASSERT_NE(window, 0u) << "the navigator is a top-level window of its own";
    CRect rect;
    ::GetWindowRect(popup, rect);
    ASSERT_TRUE(onxtest::XRectBecomes(server, window, rect));
    ::RedrawWindow(popup, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    ASSERT_TRUE(XShows(rect, 3)) << "the X screen shows what the layer painted";
    auto shot = server.RootArea(RECT{rect.left, rect.top, rect.right, rect.bottom});
    ASSERT_NE(shot, nullptr);
    marlevo::display::WritePng(*shot, marlevo::testkit::TestOutputFolder() + "/navigator_on_x.png", false);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *shot, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/golden/navigator_six_96.png",
        kNavigatorXTolerance, "navigator_on_x"));
}

}  // namespace
