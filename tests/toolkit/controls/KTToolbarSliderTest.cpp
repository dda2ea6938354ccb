// The toolbar slider: two toolbars holding the same command move together
// and the frame hears one command per user change (none from code or a
// load); the archive's twelve integers after the base button's data and
// the round trip through the runtime class; its width, its height with a
// label, disabling while customising, and what assistive clients read.
#include <gtest/gtest.h>

#include <afx.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/controls/CommCtrl.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/platform/ArchiveBytes.h"
#include "toolkit/controls/KTToolbarSlider.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

// Every slider with this identifier is tied to the others, so a slider built in a test with the
// same one also reaches the two on the toolbars.
constexpr UINT kZoomCommand = 0x8310;

class SliderFrame : public CFrameWnd {
public:
    // Counts every WM_COMMAND with the slider's identifier, whatever the notification code in the
    // high word.
    int commands = 0;
    // The position the frame reads at each command.
    std::vector<int> readings;
    // While this is null, commands are counted but no position is read.
    CKTToolbarSlider* source = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) == kZoomCommand) {
            ++commands;
            // Read while the command is being handled, so it shows whether the button already
            // holds the new position when the frame is told.
            if (source != nullptr) readings.push_back(source->GetPos());
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class ToolbarSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A CFrameWnd deletes itself when its window is destroyed, so the fixture keeps a bare
        // pointer and TearDown calls DestroyWindow without a delete.
        frame = new SliderFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
        for (CKTToolBar* bar : {&first, &second}) {
            ASSERT_TRUE(bar->CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, bar == &first ? 101 : 102));
            // Makes the frame the receiver of the commands; the first test checks that the slider
            // inside the button has the same owner.
            bar->SetOwner(frame);
            bar->InsertButtonObject(new CKTToolbarSlider(kZoomCommand, -1, 0, 120));
            // The bars lie one under the other, at 0 and 50, so the drag on the first does not
            // touch the second.
            bar->MoveWindow(0, bar == &first ? 0 : 50, 300, 40);
            bar->RecalcLayout();
        }
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // Customise mode is shared by all toolbars, so it is switched off here in case a test
        // stopped before doing so. The bars are destroyed before their parent frame.
        KTToolBarClass::SetCustomizeMode(FALSE);
        first.DestroyWindow();
        second.DestroyWindow();
        frame->DestroyWindow();
        CKTToolBar::CleanUpGlobals();
    }
    // The cast is unchecked and holds only because SetUp puts a slider in as the first button of
    // both bars.
    static CKTToolbarSlider& SliderOf(CKTToolBar& bar) { return *static_cast<CKTToolbarSlider*>(bar.GetButton(0)); }
    // The button stored as a toolbar's button list stores it and read back through the runtime class.
    static std::unique_ptr<CKTToolbarSlider> RoundTrip(CKTToolbarSlider& button)
    {
        // Storing through the pointer writes the class along with the data, so loading has to
        // create the object from its runtime class. The caller owns the result, which is null when
        // the object read is not a slider.
        const archive_bytes::Bytes object = archive_bytes::Store([&button](CArchive& archive) { archive << &button; });
        CObject* read = nullptr;
        archive_bytes::Load(object,
                            [&read](CArchive& archive) { read = archive.ReadObject(RUNTIME_CLASS(CKTToolbarSlider)); });
        return std::unique_ptr<CKTToolbarSlider>(dynamic_cast<CKTToolbarSlider*>(read));
    }

    // Declared first, so the desktop exists before any window object is built and outlives the
    // toolbars.
    HeadlessDesktop desktop{640, 480};
    SliderFrame* frame = nullptr;
    CKTToolBar first, second;
};

TEST_F(ToolbarSliderTest, UserMovesReachEveryButtonOfTheCommandAndOneCommandEach)
{
    CKTToolbarSlider& one = SliderOf(first);
    CKTToolbarSlider& other = SliderOf(second);
    ASSERT_NE(one.GetHwnd(), nullptr);
    ASSERT_NE(other.GetHwnd(), nullptr);
    EXPECT_EQ(one.GetSlider().GetOwner(), frame);

    // From code: every button follows, the frame hears nothing.
    one.SetRange(0, 50);
    // The position is read from the other button and from its slider window as well, since either
    // one could be left behind.
    one.SetPos(10, FALSE);
    EXPECT_EQ(other.GetPos(), 10);
    EXPECT_EQ(other.GetSlider().GetPos(), 10);
    EXPECT_EQ(other.GetRangeMax(), 50);
    EXPECT_EQ(other.GetSlider().GetRangeMax(), 50);
    EXPECT_EQ(frame->commands, 0);

    // The user's keys on one slider: each move once to the frame, the other follows.
    for (int i = 1; i <= 3; ++i) {
        // Each key moves the slider by one, so the positions go 11, 12, 13 while the count goes 1,
        // 2, 3. A command sent back by the slider that merely follows would push the count ahead.
        one.GetSlider().SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        PumpUntilIdle();
        EXPECT_EQ(one.GetPos(), 10 + i);
        EXPECT_EQ(other.GetSlider().GetPos(), 10 + i);
        EXPECT_EQ(frame->commands, i);
    }
    // A key at the end moves nothing and sends nothing.
    one.SetPos(50, FALSE);
    // The slider already stands at its maximum of 50, so the count must still be the 3 from the
    // loop above.
    one.GetSlider().SendMessage(WM_KEYDOWN, VK_END, 0);
    PumpUntilIdle();
    EXPECT_EQ(frame->commands, 3);
}

TEST_F(ToolbarSliderTest, DraggingOneSliderMovesTheOtherWithOneCommandPerChange)
{
    CKTToolbarSlider& one = SliderOf(first);
    CKTToolbarSlider& other = SliderOf(second);
    one.SetPos(20, FALSE);
    PumpUntilIdle();
    // Set only after the starting position, so the readings hold nothing but the drag.
    frame->source = &one;
    CRect thumb;
    one.GetSlider().GetThumbRect(thumb);
    CPoint from = thumb.CenterPoint();
    one.GetSlider().ClientToScreen(&from);
    // Three steps, 10, 25 and 40 pixels from the start. How far the position moves depends on the
    // size of the slider, so the checks ask only that it grew and that both sliders agree.
    marlevo::testkit::Drag(from, {CPoint(from.x + 10, from.y), CPoint(from.x + 25, from.y), CPoint(from.x + 40, from.y)});
    PumpUntilIdle();
    EXPECT_GT(one.GetPos(), 20);
    EXPECT_EQ(other.GetPos(), one.GetPos());
    EXPECT_EQ(other.GetSlider().GetPos(), one.GetPos());
    ASSERT_FALSE(frame->readings.empty());
    EXPECT_EQ(frame->readings.back(), one.GetPos());
    // Each command stands for a change of its own.
    int previous = 20;
    for (int reading : frame->readings) {
        // Neighbouring readings must differ, beginning with the starting position of 20; a second
        // command for the same position would repeat a value.
        EXPECT_NE(reading, previous);
        previous = reading;
    }
}

TEST_F(ToolbarSliderTest, ArchiveHoldsTwelveIntegersAndLoadsThroughTheRuntimeClass)
{
    // This button is on no toolbar, so its settings are stored and loaded without a slider window
    // having been made for it by a bar.
    CKTToolbarSlider button(kZoomCommand, -1, TBS_BOTH, 120);
    button.SetRange(10, 90);
    button.SetPos(40, FALSE);
    button.GetSlider().EnableZoomButtons(TRUE, 150, 5);
    button.GetSlider().SetFillMode(TRUE, RGB(0x11, 0x22, 0x33));
    button.GetSlider().SetReverseDirection(CKTSliderCtrl::kReverseHorizontal);
    button.GetSlider().m_bClickPositionsThumb = TRUE;
    const archive_bytes::Bytes bytes =
        archive_bytes::Store([&button](CArchive& archive) { button.SerializeButton(archive); });
    // Twelve integers of four bytes make 48. The check guards the step back from the end below.
    ASSERT_GE(bytes.size(), 48u);
    // width 120, style 0x50000018, 10, 90, 40, zoom 1, 150, 5, fill 1, 0x00332211, reverse 2, click 1
    const std::vector<uint8_t> golden = {
        0x78, 0, 0, 0, 0x18, 0, 0, 0x50, 0x0A, 0, 0, 0, 0x5A, 0, 0, 0, 0x28, 0, 0, 0, 1, 0, 0, 0,
        0x96, 0, 0, 0, 5,    0, 0, 0,    1,    0, 0, 0, 0x11, 0x22, 0x33, 0, 2, 0, 0, 0, 1, 0, 0, 0,
    };
    // Only the tail is compared, because the base button's data comes first. The integers are
    // little-endian: the style 0x50000018 is stored as 18 00 00 50, and the fill colour as its
    // red, green and blue bytes followed by a zero.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 48, bytes.end()), golden);

    // Through the runtime class (schema 1), as a toolbar's button list is read.
    const std::unique_ptr<CKTToolbarSlider> loaded = RoundTrip(button);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CKTToolbarSlider)->m_wSchema, 1u);
    EXPECT_EQ(loaded->m_nID, kZoomCommand);
    EXPECT_EQ(loaded->GetWidth(), 120);
    EXPECT_EQ(loaded->GetControlStyle(), DWORD(0x50000018));
    EXPECT_EQ(loaded->GetRangeMin(), 10);
    EXPECT_EQ(loaded->GetRangeMax(), 90);
    EXPECT_EQ(loaded->GetPos(), 40);
    EXPECT_TRUE(loaded->GetSlider().HasZoomButtons());
    EXPECT_EQ(loaded->GetSlider().GetZoomRepeatInterval(), 150);
    EXPECT_EQ(loaded->GetSlider().GetZoomStep(), 5);
    EXPECT_TRUE(loaded->GetSlider().IsFillMode());
    EXPECT_EQ(loaded->GetSlider().GetFillColor(), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(loaded->GetSlider().GetReverseFlags(), int(CKTSliderCtrl::kReverseHorizontal));
    EXPECT_TRUE(loaded->GetSlider().m_bClickPositionsThumb);
    // Neither the setters nor the load may look like a user's change to the frame.
    EXPECT_EQ(frame->commands, 0);
}

TEST_F(ToolbarSliderTest, ADamagedArchiveGivesTheDefaultWidthAndRangeAndAVisibleChildControl)
{
    const struct {
        // Each row holds what is stored and what must come back. Bad widths fall back to 150 and
        // bad ranges to 0 to 100, while a sound part of the same button is kept. From the style,
        // the window bits of a top-level or disabled window are dropped and the slider bits stay.
        // The last two rows mark the limit: from -1 to INT_MAX - 1 is a span of exactly INT_MAX
        // and is kept, the wider one is replaced.
        const char* why;
        int width;
        DWORD style;
        int minimum, maximum;
        int loadedWidth;
        DWORD loadedStyle;
        int loadedMin, loadedMax;
    } rows[] = {
        {"a sound button loads as it was", 120, WS_TABSTOP | TBS_BOTH, -50, 50, 120, WS_TABSTOP | TBS_BOTH | 0x50000010,
         -50, 50},
        {"a negative width", -40, 0, 0, 100, 150, 0x50000010, 0, 100},
        {"a width beyond any screen", 1 << 20, 0, 0, 100, 150, 0x50000010, 0, 100},
        {"a top-level window's styles", 120, WS_POPUP | WS_CAPTION | WS_DISABLED | TBS_VERT, 0, 100, 120,
         TBS_VERT | 0x50000010, 0, 100},
        {"a reversed range", 120, 0, 90, 10, 120, 0x50000010, 0, 100},
        {"a range wider than an int counts", 120, 0, INT_MIN + 1, INT_MAX, 120, 0x50000010, 0, 100},
        {"the widest range an int counts", 120, 0, -1, INT_MAX - 1, 120, 0x50000010, -1, INT_MAX - 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // A command no slider on the fixture's toolbars has: a range reaches every slider of its command.
        CKTToolbarSlider button(kZoomCommand + 1, -1, row.style, row.width);
        // The odd values go in through the ordinary constructor and setter; only the loaded copy
        // is checked.
        button.SetRange(row.minimum, row.maximum);
        const std::unique_ptr<CKTToolbarSlider> loaded = RoundTrip(button);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetWidth(), row.loadedWidth);
        EXPECT_EQ(loaded->GetControlStyle(), row.loadedStyle);
        EXPECT_EQ(loaded->GetRangeMin(), row.loadedMin);
        EXPECT_EQ(loaded->GetRangeMax(), row.loadedMax);
    }
}

TEST_F(ToolbarSliderTest, SizeLabelCustomisingAndAccessibility)
{
    CKTToolbarSlider plain(kZoomCommand, -1);
    EXPECT_EQ(plain.GetWidth(), 150);
    EXPECT_EQ(plain.GetHeight(), 27);

    CKTToolbarSlider& labelled = SliderOf(first);
    labelled.m_bText = TRUE;
    labelled.m_strText = "Zoom";
    CClientDC dc(&first);
    CRect text(0, 0, 120, 27);
    // Measures the label in the slider's width of 120, with word breaks, to get the height that
    // CalcSize is expected to add.
    dc.DrawText("Zoom", text, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    // The default button size passed in, 23 by 22, must not decide the result: the slider answers
    // with its own width and with 27 plus the label's height.
    const CSize size = labelled.CalcSize(&dc, CSize(23, 22), TRUE);
    EXPECT_EQ(size.cx, 120);
    EXPECT_EQ(size.cy, 27 + text.Height());
    labelled.SetRect(CRect(0, 0, size.cx, size.cy));
    // The rectangle alone is only stored; OnMove is what places the slider window in it. The
    // window must keep to the slider's part, 27 - 4 = 23 high, and leave the rest to the label.
    labelled.OnMove();
    CRect control;
    labelled.GetSlider().GetWindowRect(control);
    EXPECT_EQ(control.Height(), 27 - 4);

    KTToolBarClass::SetCustomizeMode(TRUE);
    // The style carries no disabled bit, so it is customise mode alone that disables the slider.
    // Setting the style again makes the button apply the current mode, which is why the call is
    // repeated after the mode is switched off.
    labelled.SetStyle(0);
    EXPECT_FALSE(labelled.GetSlider().IsWindowEnabled());
    KTToolBarClass::SetCustomizeMode(FALSE);
    labelled.SetStyle(0);
    EXPECT_TRUE(labelled.GetSlider().IsWindowEnabled());
    labelled.SetStyle(CKTToolbarButton::kDisabled);
    EXPECT_FALSE(labelled.GetSlider().IsWindowEnabled());

    labelled.SetPos(37, FALSE);
    CKTAccessibilityData data;
    EXPECT_TRUE(labelled.FillAccData(&first, data));
    // The value is given as text and follows the position just set from code.
    EXPECT_STREQ(data.m_strAccValue, "37");
    EXPECT_EQ(data.m_nAccRole, 51);
    EXPECT_TRUE(data.m_strAccDefAction.IsEmpty());
}

}  // namespace
