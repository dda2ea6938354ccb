// Modal loops: idle messages to the owner and the window, showing at the
// first idle, ending through EndModalLoop, WM_QUIT passed on outward, and
// the end of a loop whose window goes with its owner.
#include <gtest/gtest.h>

#include <afx.h>

#include <chrono>
#include <thread>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

using marlevo::testkit::SpyJournal;
using marlevo::testkit::SpyWnd;

namespace {

constexpr UINT kFinish = WM_APP + 30;

// Wants two idle rounds, then ends itself on a posted message.
class ModalWindow : public SpyWnd {
public:
    explicit ModalWindow(SpyJournal* journal) : SpyWnd("modal", journal) {}
    std::vector<LPARAM> kickCounts;
    LONG idleRounds = 2;
    int finishAfterIdle = 0;  // posted as the result once idle work is done

protected:
    LRESULT OnKickIdle(WPARAM, LPARAM count)
    {
        kickCounts.push_back(count);
        const bool more = count + 1 < idleRounds;
        if (!more && finishAfterIdle)
            PostMessage(kFinish, WPARAM(finishAfterIdle));
        return more;
    }
    LRESULT OnFinish(WPARAM result, LPARAM)
    {
        EndModalLoop(int(result));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ModalWindow, SpyWnd)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_MESSAGE(kFinish, OnFinish)
END_MESSAGE_MAP()

class ModalLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateSpied(WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr));
        ASSERT_TRUE(modal.CreateSpied(WS_POPUP, CRect(10, 10, 50, 50), &owner));
        journal.Take();
    }
    marlevo::testkit::HeadlessDesktop desktop;
    SpyJournal journal;
    SpyWnd owner{"owner", &journal};
    ModalWindow modal{&journal};
};

TEST_F(ModalLoopTest, IdleTellsTheOwnerOnceAndKicksTheWindowWithAGrowingCount)
{
    ::PostMessageA(modal.m_hWnd, kFinish, 42, 0);
    // The finish message is taken first; idle comes before it only when nothing waits.
    EXPECT_EQ(modal.RunModalLoop(), 42);
    EXPECT_TRUE(modal.kickCounts.empty());

    modal.kickCounts.clear();
    journal.Take();
    // Nothing waits: idle runs (owner told once, two kicks), then the window ends it.
    modal.finishAfterIdle = 3;
    EXPECT_EQ(modal.RunModalLoop(MLF_SHOWONIDLE), 3);
    EXPECT_EQ(modal.kickCounts, (std::vector<LPARAM>{0, 1}));
    EXPECT_EQ(journal.Count("owner", WM_ENTERIDLE), 1);
    EXPECT_TRUE(modal.IsWindowVisible());  // shown at the first idle
    EXPECT_EQ(modal.m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL), 0u);
}

TEST_F(ModalLoopTest, FlagsTurnTheIdleMessagesOff)
{
    // Something must arrive while the loop waits: another thread posts it.
    HWND window = modal.m_hWnd;
    std::thread poster([window] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::PostMessageA(window, kFinish, 8, 0);
    });
    EXPECT_EQ(modal.RunModalLoop(MLF_NOIDLEMSG | MLF_NOKICKIDLE), 8);
    poster.join();
    EXPECT_TRUE(modal.kickCounts.empty());
    EXPECT_EQ(journal.Count("owner", WM_ENTERIDLE), 0);
}

TEST_F(ModalLoopTest, WmQuitEndsTheLoopAndIsPostedAgainWithItsCode)
{
    ::PostQuitMessage(4);
    EXPECT_EQ(modal.RunModalLoop(), -1);
    MSG quit;
    ASSERT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 4u);
    EXPECT_FALSE(CWinThread::IsQuitPending());
}

// At its first idle the loop's owner is closed, which takes the loop's own
// window with it: the loop ends as a Cancel, with nothing left to answer it.
class OwnerClosingWindow : public SpyWnd {
public:
    explicit OwnerClosingWindow(SpyJournal* journal) : SpyWnd("closing", journal) {}
    CWnd* ownerToClose = nullptr;

protected:
    LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        if (ownerToClose != nullptr) {
            CWnd* closing = ownerToClose;
            ownerToClose = nullptr;
            closing->DestroyWindow();
            // Were the loop to wait on, this would end it instead, with -1.
            ::PostQuitMessage(7);
        }
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OwnerClosingWindow, SpyWnd)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

TEST(ModalLoopOwner, ALoopWhoseWindowGoesWithItsOwnerEndsAsACancel)
{
    marlevo::testkit::HeadlessDesktop desktop;
    SpyJournal journal;
    SpyWnd owner{"owner", &journal};
    OwnerClosingWindow modal{&journal};
    ASSERT_TRUE(owner.CreateSpied(WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr));
    ASSERT_TRUE(modal.CreateSpied(WS_POPUP, CRect(10, 10, 50, 50), &owner));
    modal.ownerToClose = &owner;
    EXPECT_EQ(modal.RunModalLoop(MLF_SHOWONIDLE), IDCANCEL);
    EXPECT_EQ(modal.GetSafeHwnd(), nullptr) << "gone with its owner";
    EXPECT_EQ(modal.m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL), 0u);
    MSG quit;
    EXPECT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the safety net was not needed";
    int code = 0;
    CWinThread::TakePendingQuit(&code);
}

}  // namespace
