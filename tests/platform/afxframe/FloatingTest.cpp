// Floating windows follow their frame: while the frame or its synchronised
// mini frame is active the frame stays active (WF_STAYACTIVE) and the mini
// frame hears FS_ACTIVATE; an unrelated window deactivates both; hiding,
// disabling and minimising the frame hide and disable what it owns.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "FrameFixtures.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

using namespace frametest;

namespace {

// Filled by RecordingMiniFrame in the order the notifications arrive, so back() is the newest. It
// outlives a single test, which is why SetUp and Activate empty it.
std::vector<std::string> g_floatStatus;

class RecordingMiniFrame : public CMiniFrameWnd {
public:
    LRESULT OnRecordedFloatStatus(WPARAM wParam, LPARAM lParam)
    {
        static const struct {
            WPARAM flag;
            const char* name;
        } kNames[] = {{FS_SHOW, "FS_SHOW"},         {FS_HIDE, "FS_HIDE"},           {FS_ACTIVATE, "FS_ACTIVATE"},
                      {FS_DEACTIVATE, "FS_DEACTIVATE"}, {FS_ENABLE, "FS_ENABLE"},   {FS_DISABLE, "FS_DISABLE"}};
        // One message may carry several flags, so each set bit adds its own entry in table order:
        // FS_SHOW | FS_ACTIVATE gives "FS_SHOW", then "FS_ACTIVATE".
        for (const auto& entry : kNames)
            if (wParam & entry.flag)
                g_floatStatus.push_back(entry.name);
        // The base handler still gets the message after it is recorded, so the mini frame goes on
        // reacting as an ordinary one.
        return OnFloatStatus(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingMiniFrame, CMiniFrameWnd)
    ON_MESSAGE(WM_FLOATSTATUS, OnRecordedFloatStatus)
END_MESSAGE_MAP()

class FloatingTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the application and the windows need the desktop until
    // they are gone.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;
    TestFrame* frame = nullptr;
    RecordingMiniFrame* mini = nullptr;
    CWnd other;

    void SetUp() override
    {
        g_floatStatus.clear();
        // Neither this frame nor the mini frame is deleted by hand, because frame windows delete
        // themselves once their window is destroyed.
        frame = new TestFrame;
        ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
        mini = new RecordingMiniFrame;
        // MFS_SYNCACTIVE ties the mini frame's active state to its owner's, and passing frame as
        // the parent makes it the owner.
        ASSERT_TRUE(mini->Create(nullptr, "mini", WS_POPUP | WS_CAPTION | WS_VISIBLE | MFS_SYNCACTIVE,
                                 CRect(320, 0, 420, 100), frame));
        ASSERT_TRUE(other.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "other", WS_OVERLAPPED | WS_VISIBLE, 0,
                                   250, 100, 100, nullptr, nullptr));
        marlevo::testkit::PumpUntilIdle();
        // Creating and showing the windows sends notifications of its own. They are pumped out and
        // dropped so that a test sees only what it causes.
        g_floatStatus.clear();
    }
    void TearDown() override
    {
        // This one is a plain member that does not delete itself, so its window is destroyed by
        // hand.
        other.DestroyWindow();
        if (::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();  // the mini frame goes with its owner
        DrainAfterTest(app);
    }
    void Activate(CWnd* window)
    {
        g_floatStatus.clear();
        ::SetActiveWindow(window->m_hWnd);
        marlevo::testkit::PumpUntilIdle();
    }
    bool StaysActive() const { return (frame->m_nFlags & WF_STAYACTIVE) != 0; }
};

TEST_F(FloatingTest, TheFrameAndItsSyncedMiniFrameShareTheActiveStateAndAnUnrelatedWindowEndsIt)
{
    struct Step {
        const char* why;
        CWnd* activate;
        bool staysActive;
        const char* lastStatus;  // what the mini frame heard last (both windows may tell it)
    };
    // The order matters, since each step starts from the activation the previous one left. The
    // last step shows that the shared state comes back after it was lost.
    const Step steps[] = {
        {"the frame itself", frame, true, "FS_ACTIVATE"},
        {"its mini frame: the frame stays active", mini, true, "FS_ACTIVATE"},
        {"an unrelated window", &other, false, "FS_DEACTIVATE"},
        {"back to the frame", frame, true, "FS_ACTIVATE"},
    };
    for (const Step& step : steps) {
        Activate(step.activate);
        EXPECT_EQ(StaysActive(), step.staysActive) << step.why;
        // This must stop the test, because back() on an empty vector is undefined.
        ASSERT_FALSE(g_floatStatus.empty()) << step.why;
        EXPECT_EQ(g_floatStatus.back(), step.lastStatus) << step.why;
    }
}

TEST_F(FloatingTest, DisablingAndHidingTheFrameDisablesAndHidesWhatItOwns)
{
    frame->EnableWindow(FALSE);
    // Comparing the whole list also proves that the mini frame was told just once.
    EXPECT_EQ(g_floatStatus, std::vector<std::string>{"FS_DISABLE"});
    EXPECT_FALSE(mini->IsWindowEnabled());
    g_floatStatus.clear();
    frame->EnableWindow(TRUE);
    EXPECT_TRUE(mini->IsWindowEnabled());
    g_floatStatus.clear();
    frame->ShowWindow(SW_HIDE);
    EXPECT_EQ(g_floatStatus, std::vector<std::string>{"FS_HIDE"});
    EXPECT_FALSE(mini->IsWindowVisible());
    g_floatStatus.clear();
    frame->ShowWindow(SW_SHOW);
    ASSERT_FALSE(g_floatStatus.empty());
    // Only the first entry is compared, as showing a window may also activate it and add more.
    EXPECT_EQ(g_floatStatus.front(), "FS_SHOW");
    EXPECT_TRUE(mini->IsWindowVisible());
}

TEST_F(FloatingTest, TheMiniFrameDeletesItselfWithItsWindow)
{
    // The handle is copied first because mini points to a deleted object after DestroyWindow.
    const HWND window = mini->m_hWnd;
    mini->DestroyWindow();  // PostNcDestroy deleted it; ASan would report a leak otherwise
    EXPECT_FALSE(::IsWindow(window));
}

}  // namespace
