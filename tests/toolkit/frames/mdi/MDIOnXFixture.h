// What the MDI tests on a private X server share: the display started on a
// 640 x 480 screen at 96 DPI with the global data of that screen, a toolkit
// MDI frame (no menu) at the test's rectangle, everything taken down again,
// and a bounded wait for the X screen to show what the layer painted.
#pragma once

#include <gtest/gtest.h>

#include "../OnXFixture.h"
#include "MDIFixture.h"
#include "platform/x11/X11Display.h"
#include "toolkit/core/KTGlobalData.h"
#include "tests/platform/x11/XvfbServer.h"

namespace mditest {

class MDIOnXFixture : public FrameHooksTest {
protected:
    explicit MDIOnXFixture(const CRect& frameRect) : m_frameRect(frameRect) {}
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        if (!server.problem().empty()) GTEST_SKIP() << server.problem();
        ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
        started = true;
        // The global data of this screen, as the headless goldens were made with.
        KTRebuildGlobalDataForTest();
        frame = NewFrame(m_frameRect);
        ASSERT_NE(frame, nullptr);
        ::SetMenu(frame->GetSafeHwnd(), nullptr);
        frame->RecalcLayout();
    }
    // True when SetUp got as far as the frame (no skip, no failure).
    bool Ready() const { return frame != nullptr && !IsSkipped() && !HasFatalFailure(); }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
        if (started) marlevo::x11::StopX11Display();
        KTRebuildGlobalDataForTest();
        FrameHooksTest::TearDown();
    }
    // The X screen shows the composed headless pixels over the rectangle
    // (every step-th pixel), within the bound.
    bool XShows(const CRect& rect, int step = 5)
    {
        return marlevo::testing::PumpUntil(
            [&] {
                marlevo::x11::FlushX11Display();
                for (int y = rect.top; y < rect.bottom; y += step)
                    for (int x = rect.left; x < rect.right; x += step)
                        if (server.Pixel(x, y) != marlevo::testkit::HeadlessDesktop::Pixel(x, y)) return false;
                return true;
            },
            onxtest::kWaitRounds);
    }

    marlevo::testing::XvfbServer server{640, 480, 96};
    bool started = false;
    CKTMDIFrameWnd* frame = nullptr;

private:
    CRect m_frameRect;
};

}  // namespace mditest
