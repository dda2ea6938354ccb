// The dialog bar: a pane made from a dialog template that scrolls its
// content with the pane's scroll buttons when the pane is smaller than the
// dialog.
#include <gtest/gtest.h>

#include <afx.h>

#include "DockingFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDialogBar.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

constexpr UINT kBarTemplate = 9540;   // 300 x 400 pixels at 96 DPI
constexpr UINT kMissingTemplate = 9599;
constexpr UINT kEditId = 1001;
constexpr UINT kBarId = 0xE840;

class DialogBarTest : public dockingtest::DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        frame = MakeFrame(CRect(0, 0, 600, 460));
    }
    // The bar made from the test template, resized to the pane size.
    void MakeBar(CSize pane)
    {
        ASSERT_TRUE(bar.Create("Settings", frame, FALSE, kBarTemplate, WS_VISIBLE | kBarAlignLeft, kBarId));
        Resize(pane);
    }
    void Resize(CSize pane)
    {
        bar.SetWindowPos(nullptr, 10, 10, pane.cx, pane.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        PumpUntilIdle();
    }
    CRect ChildRect(UINT id) const { return dockingtest::RectInParent(*bar.GetDlgItem(static_cast<int>(id))); }
    BOOL Shown(UINT hit) const
    {
        CKTDockingBarScrollButton* button = bar.GetScrollButton(hit);
        return button != nullptr && !button->m_bHidden;
    }
    // The middle of a scroll button on the screen.
    CPoint ButtonCentre(UINT hit) const
    {
        CRect rect;
        bar.GetScrollButton(hit)->GetRect(rect);
        CRect window;
        bar.GetWindowRect(window);
        return rect.CenterPoint() + window.TopLeft();
    }

    dockingtest::TestFrame* frame = nullptr;
    CKTDialogBar bar;
};

TEST_F(DialogBarTest, ContentLargerThanThePaneScrollsWithTheScrollButtons)
{
    MakeBar(CSize(200, 200));
    EXPECT_EQ(bar.GetContentSize(), CSize(300, 400));
    const int s = bar.GetScrollButtonSize();
    EXPECT_EQ(s, 13);
    // Buttons toward the end only: the content is at its start.
    EXPECT_FALSE(Shown(kScrollUp));
    EXPECT_TRUE(Shown(kScrollDown));
    EXPECT_FALSE(Shown(kScrollLeft));
    EXPECT_TRUE(Shown(kScrollRight));
    CRect client;
    bar.GetClientRect(client);
    EXPECT_EQ(client.Size(), CSize(200 - s, 200 - s));
    EXPECT_EQ(bar.GetScrollRange(), CSize(300 - client.Width(), 400 - client.Height()));

    const CRect edit = ChildRect(kEditId);
    bar.OnScroll(0x01FF);  // one line down from the start
    EXPECT_EQ(bar.GetScrollPos(), CPoint(0, 5 + s));
    EXPECT_EQ(ChildRect(kEditId), edit - CPoint(0, 5 + s));
    bar.OnScroll(0xFF01);  // one line right
    EXPECT_EQ(bar.GetScrollPos(), CPoint(5 + s, 5 + s));
    EXPECT_EQ(ChildRect(kEditId), edit - CPoint(5 + s, 5 + s));
    // A step back that nearly reaches the start goes all the way.
    bar.OnScroll(0x00FF);
    EXPECT_EQ(bar.GetScrollPos().y, 0);
    // To the end, clamped to the range.
    bar.OnScroll(0x07FF);
    EXPECT_EQ(bar.GetScrollPos().y, bar.GetScrollRange().cy);

    // A pane larger than the dialog: nothing scrolls, the content is back at 0.
    Resize(CSize(400, 500));
    EXPECT_EQ(bar.GetScrollRange(), CSize(0, 0));
    EXPECT_EQ(bar.GetScrollPos(), CPoint(0, 0));
    EXPECT_EQ(ChildRect(kEditId), edit);
    for (UINT hit : {kScrollUp, kScrollDown, kScrollLeft, kScrollRight}) EXPECT_FALSE(Shown(hit)) << hit;
    bar.GetClientRect(client);
    EXPECT_EQ(client.Size(), CSize(400, 500));
}

TEST_F(DialogBarTest, HoldingAScrollButtonRepeatsOnTheClockAndADoubleClickJumpsToTheEnd)
{
    MakeBar(CSize(200, 200));
    const int s = bar.GetScrollButtonSize();
    // 200 ms held: the press, then one step per 50 ms tick.
    marlevo::testkit::HoldButton(ButtonCentre(kScrollDown), 200);
    const int afterHold = bar.GetScrollPos().y;
    EXPECT_GE(afterHold, 5 + s + 3 * 5);
    EXPECT_LE(afterHold, 5 + s + 4 * 5);
    EXPECT_TRUE(Shown(kScrollUp));  // the content can go back now
    HeadlessDesktop::AdvanceTime(500);
    PumpUntilIdle();
    EXPECT_EQ(bar.GetScrollPos().y, afterHold) << "released: no more steps";

    marlevo::testkit::DoubleClickAt(ButtonCentre(kScrollDown));
    PumpUntilIdle();
    EXPECT_EQ(bar.GetScrollPos().y, bar.GetScrollRange().cy);
    EXPECT_FALSE(Shown(kScrollDown));
}

TEST_F(DialogBarTest, ScrollingOffKeepsNoContentSize)
{
    bar.EnableScrolling(FALSE);
    MakeBar(CSize(200, 200));
    EXPECT_EQ(bar.GetContentSize(), CSize(0, 0));
    bar.OnScroll(0x0101);
    EXPECT_EQ(bar.GetScrollPos(), CPoint(0, 0));
    for (UINT hit : {kScrollUp, kScrollDown, kScrollLeft, kScrollRight}) EXPECT_FALSE(Shown(hit)) << hit;
}

TEST_F(DialogBarTest, ATemplateThatCannotBeMadeLeavesNoWindow)
{
    const CWnd* before = frame->GetWindow(GW_CHILD);
    EXPECT_FALSE(bar.Create("Missing", frame, FALSE, kMissingTemplate, WS_VISIBLE | kBarAlignLeft, kBarId));
    EXPECT_EQ(bar.GetSafeHwnd(), nullptr);
    EXPECT_EQ(frame->GetWindow(GW_CHILD), before);
    EXPECT_EQ(frame->GetDlgItem(static_cast<int>(kBarId)), nullptr);
}

// A plain pane scrolls nothing: its scroll buttons stay hidden at any size.
TEST_F(DialogBarTest, APlainPaneNeverShowsScrollButtons)
{
    CKTDockingControlBar pane;
    ASSERT_TRUE(pane.CreatePane("Plain", frame, CRect(0, 0, 80, 80), FALSE, 0xE841, WS_CHILD | WS_VISIBLE));
    pane.SetWindowPos(nullptr, 0, 0, 60, 60, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpUntilIdle();
    for (UINT hit : {kScrollUp, kScrollDown, kScrollLeft, kScrollRight}) {
        EXPECT_TRUE(pane.GetScrollButton(hit)->m_bHidden) << hit;
    }
    CRect client;
    pane.GetClientRect(client);
    EXPECT_EQ(client.Size(), CSize(60, 60));
    pane.DestroyWindow();
}

}  // namespace
