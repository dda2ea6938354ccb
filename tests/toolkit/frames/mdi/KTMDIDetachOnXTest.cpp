// A tab group's marker and a detached frame on a private X server: the
// detached frame gets an X window of its own at its rectangle and the X
// screen shows what the layer painted in it, and the translucent marker
// blends its blue over the group on the X screen as on the composed
// headless screen. Every step waits for the X side (bounded), never for a
// fixed time.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

#include "MDIOnXFixture.h"
#include "platform/display/Png.h"
#include "platform/testkit/ImageCompare.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"

namespace {

const CRect kDetachXFrameRect(20, 20, 360, 300);
const CRect kDetachXDetachedRect(380, 60, 620, 300);

class MDIDetachOnXTest : public mditest::MDIOnXFixture {
protected:
    MDIDetachOnXTest() : MDIOnXFixture(kDetachXFrameRect) {}
    void SetUp() override
    {
        MDIOnXFixture::SetUp();
        if (!Ready()) return;
        app.m_pMainWnd = frame;
        frame->SetDetachingAllowed(TRUE);
        frame->EnableMDITabbedGroups(TRUE);
        for (const char* title : {"One", "Two"})
            ASSERT_NE(mditest::NewChild(*frame, title, mditest::kTabManagedStyle), nullptr);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        if (detached != nullptr && ::IsWindow(detached->GetSafeHwnd())) detached->DestroyWindow();
        MDIOnXFixture::TearDown();
    }

    CKTMDIFrameWnd* detached = nullptr;
};

TEST_F(MDIDetachOnXTest, TheDetachedFrameAndTheMarkerShowOnTheXScreen)
{
    const Window main = onxtest::ViewableXWindow(server, frame->GetSafeHwnd());
    ASSERT_NE(main, 0u);
    CKTMDIChildWnd* two = dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(mditest::ActiveChild(*frame)));
    ASSERT_NE(two, nullptr);
    detached = frame->CreateDetachedFrame(two, kDetachXDetachedRect);
    ASSERT_NE(detached, nullptr);
    const Window window = onxtest::ViewableXWindow(server, detached->GetSafeHwnd());
    ASSERT_NE(window, 0u) << "the detached frame is a top-level window of its own";
    EXPECT_NE(window, main);
    ASSERT_TRUE(onxtest::XRectBecomes(server, window, kDetachXDetachedRect));
    detached->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    ASSERT_TRUE(XShows(kDetachXDetachedRect)) << "the X screen shows the detached frame as the layer painted it";

    CKTMainClientAreaWnd& area = frame->GetClientArea();
    ASSERT_EQ(area.TabGroups().size(), 1u);
    CRect group;
    area.TabGroups()[0]->GetWindowRect(group);
    const CRect half(group.right - group.Width() / 2, group.top, group.right, group.bottom);
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    ASSERT_TRUE(XShows(group));
    const CPoint probe(half.right - 20, half.bottom - 20);
    const COLORREF below = server.Pixel(probe.x, probe.y);
    area.ShowNewGroupMarker(&half);
    ASSERT_NE(area.GetNewGroupMarker(), nullptr);
    area.GetNewGroupMarker()->UpdateWindow();
    ASSERT_TRUE(XShows(half)) << "the X screen shows the marker as the composed screen holds it";
    const COLORREF shown = server.Pixel(probe.x, probe.y);
    auto blend = [](int marker, int under) { return (marker * 127 + under * 128) / 255; };
    EXPECT_NEAR(GetRValue(shown), blend(49, GetRValue(below)), 2);
    EXPECT_NEAR(GetGValue(shown), blend(108, GetGValue(below)), 2);
    EXPECT_NEAR(GetBValue(shown), blend(199, GetBValue(below)), 2);
    auto shot = server.RootArea(RECT{0, 0, 640, 320});
    ASSERT_NE(shot, nullptr);
    marlevo::display::WritePng(*shot, marlevo::testkit::TestOutputFolder() + "/mdi_detach_on_x.png", false);
    area.ShowNewGroupMarker(nullptr);
    frame->UpdateWindow();
    ASSERT_TRUE(XShows(half)) << "the marker gone, the group shows again";
}

}  // namespace
