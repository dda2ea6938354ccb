// Floating frames in the layout archive: written as they stand (the rect
// before maximising, the full height of a rolled-up frame), read back
// checked, and a stored bar taken into the loaded frame.
#include <gtest/gtest.h>

#include <climits>

#include "FloatingFixture.h"
#include "platform/mfc/Archive.h"
#include "platform/testkit/InputScript.h"

namespace dockingtest {
namespace {

// These tests push floating frames through an in-memory archive and check what comes back. Some
// frames are floated for real, written with Store and read back with Load. Others come from
// integer lists built by Record, which lets a test feed in bad or shortened data. Loading only
// creates the window and remembers the bar's id; SetDockState then has to find that bar and move
// it in. SetUp must set the static loading parent before a Load, and TearDown clears it so it
// cannot carry over to another test.
class FrameStateTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        CKTMiniFrameWnd::s_pParentForLoading = frame;
    }
    void TearDown() override
    {
        CKTMiniFrameWnd::s_pParentForLoading = nullptr;
        FloatingTest::TearDown();
    }
    // Loads a frame from the file; null (and no window) when the load fails.
    CKTMiniFrameWnd* Load(CMemFile& file)
    {
        // Store leaves the file position at the end of the data, so reading has to start with a
        // rewind.
        file.SeekToBegin();
        auto* mini = new CKTMiniFrameWnd;
        try {
            CArchive in(&file, CArchive::load);
            mini->Serialize(in);
        } catch (CArchiveException* e) {
            e->Delete();
            // A failed load must not leave a window behind, because the object is deleted right
            // after this check.
            EXPECT_EQ(mini->GetSafeHwnd(), nullptr);
            delete mini;
            return nullptr;
        }
        return mini;
    }
    static void Store(CKTMiniFrameWnd* mini, CMemFile& file)
    {
        // The archive buffers its output; its destructor flushes that to the file when the
        // function returns, so callers can read straight away.
        CArchive out(&file, CArchive::store);
        mini->Serialize(out);
    }
};

std::vector<int> Record(int style, CRect rect, int bits = 2)
{
    // Nine integers, in the order Serialize reads them: style, four rectangle edges, 1, the bar id
    // 300, button bits, 0.
    return {style, rect.left, rect.top, rect.right, rect.bottom, 1, 300, bits, 0};
}

TEST_F(FrameStateTest, AFrameComesBackWithItsPlaceItsBarAndItsButtons)
{
    frame->dockManager.m_bFloatingPanesMaximize = TRUE;
    Pane* pane = MakePane("Inputs", 300, CSize(200, 200), kBarAlignLeft);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* saved = pane->GetParentMiniFrame();
    ASSERT_NE(saved, nullptr);
    saved->SetPinned(TRUE);
    saved->Maximize();
    CMemFile file;
    // Stored while still maximised, so the rectangle checked below cannot simply be the window's
    // current one.
    Store(saved, file);
    saved->RestoreSize();

    CKTMiniFrameWnd* loaded = Load(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Describe(WindowRect(loaded)), "(300,100,500,300)") << "the rect before maximising";
    EXPECT_EQ(loaded->GetStoredBarId(), 300);
    EXPECT_TRUE(loaded->IsPinned());
    EXPECT_TRUE(loaded->IsWindowVisible());
    ASSERT_TRUE(loaded->SetDockState(&frame->dockManager));
    // The bar has left the saved frame, and pumping messages lets that empty frame go before the
    // count is checked.
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(pane->GetParentMiniFrame(), loaded);
    EXPECT_NE(loaded->FindButton(kCaptionCloseFrame), nullptr);
    EXPECT_NE(loaded->FindButton(kCaptionMaximize), nullptr);
    EXPECT_EQ(frame->dockManager.MiniFrames().size(), 1u) << "the emptied frame went";
}

TEST_F(FrameStateTest, ARolledUpFrameIsStoredAtItsFullHeight)
{
    Pane* pane = MakePane("Inputs", 300, CSize(200, 200), kBarAlignLeft);
    pane->SetBarStyle(pane->GetBarStyle() | kBarAutoRollUp);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* saved = pane->GetParentMiniFrame();
    ASSERT_NE(saved, nullptr);
    // The point (50, 400) lies outside the frame's (300,100,500,300), so the frame can roll up
    // during the wait.
    marlevo::user::InjectMouseMove({50, 400});
    Wait(260);
    ASSERT_TRUE(saved->IsRolledUp());
    CMemFile file;
    Store(saved, file);
    CKTMiniFrameWnd* loaded = Load(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Describe(WindowRect(loaded)), "(300,100,500,300)");
    loaded->DestroyWindow();
}

TEST_F(FrameStateTest, RecordsAreCheckedWhenRead)
{
    // The inverted case (300,300,100,100) should load as a rectangle with left < right and top <
    // bottom, whereas equal left and right edges of 10 give no width and are refused.
    struct Case {
        const char* why;
        std::vector<int> record;
        bool loads;
    } cases[] = {
        {"an empty rectangle", Record(WS_POPUP, CRect(10, 10, 10, 200)), false},
        {"an inverted rectangle is put right", Record(WS_POPUP, CRect(300, 300, 100, 100)), true},
        {"a huge style keeps only a floating frame's bits", Record(-1, CRect(100, 100, 300, 300)), true},
        {"a child style becomes a popup", Record(WS_CHILD, CRect(100, 100, 300, 300)), true},
        {"a rectangle on no monitor comes into view", Record(WS_POPUP, CRect(5000, 5000, 5200, 5200)), true},
        {"a huge rectangle is bounded", Record(WS_POPUP, CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)), true},
        {"unknown button bits are dropped", Record(WS_POPUP, CRect(100, 100, 300, 300), -1), true},
    };
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    for (const auto& c : cases) {
        CMemFile file;
        WriteInts(file, c.record);
        CKTMiniFrameWnd* mini = Load(file);
        EXPECT_EQ(mini != nullptr, c.loads) << c.why;
        if (mini == nullptr) continue;
        const DWORD style = mini->GetStyle();
        // A style of -1 has both the popup and child bits set, so these two checks show that one
        // is kept and the other removed.
        EXPECT_NE(style & WS_POPUP, 0u) << c.why;
        EXPECT_EQ(style & WS_CHILD, 0u) << c.why;
        const CRect rect = WindowRect(mini);
        EXPECT_TRUE(rect.left < rect.right && rect.top < rect.bottom) << c.why;
        CRect common;
        // IntersectRect returns false for an empty overlap, so part of the frame must lie in the
        // work area, though not all of it.
        EXPECT_TRUE(common.IntersectRect(rect, work)) << c.why << " " << Describe(rect);
        EXPECT_EQ(mini->GetCaptionButtonBits() & ~0x1Fu, 0u) << c.why;
        mini->DestroyWindow();
    }
    EXPECT_TRUE(frame->dockManager.MiniFrames().empty());
}

TEST_F(FrameStateTest, ARecordCutAtAnyOffsetFailsCleanly)
{
    const std::vector<int> record = Record(WS_POPUP, CRect(100, 100, 300, 300));
    // Nine integers make 36 bytes, so the cuts run from 0, an empty file, to 35, including cuts
    // inside an integer.
    for (size_t bytes = 0; bytes < record.size() * 4; ++bytes) {
        CMemFile file;
        WriteInts(file, record, bytes);
        EXPECT_EQ(Load(file), nullptr) << bytes;
    }
    EXPECT_TRUE(frame->dockManager.MiniFrames().empty());
}

TEST_F(FrameStateTest, AFrameWhoseBarIsMissingDestroysItself)
{
    CMemFile file;
    WriteInts(file, Record(WS_POPUP, CRect(100, 100, 300, 300)));
    CKTMiniFrameWnd* mini = Load(file);
    ASSERT_NE(mini, nullptr);
    // The handle is taken first because mini must not be used once SetDockState has failed and the
    // frame has destroyed itself.
    const HWND window = mini->GetSafeHwnd();
    EXPECT_FALSE(mini->SetDockState(&frame->dockManager));
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(frame->dockManager.MiniFrames().empty());
}

}  // namespace
}  // namespace dockingtest
