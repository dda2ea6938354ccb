// Sliders: a drag kept inside its limits and away from them by the drag
// margin, the marker that follows it, drags that end without a move, the
// strip a slider takes at its group's inner edge, and its archive record,
// including records that cannot be used.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "DockingFixture.h"
#include "platform/mfc/Archive.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"
#include "toolkit/docking/KTSlider.h"

namespace dockingtest {
namespace {

// Drives sliders in a 400 by 300 frame by mouse messages and direct calls, then feeds them whole,
// damaged and shortened archive records. A press starts tracking, takes the capture and shows a
// marker; moves shift just the marker, and the release moves the slider. Cancelling or destroying
// must clear tracking, capture and marker together. Loading creates the window from the record, so
// ownership depends on the outcome: a slider with a window deletes itself with it, while one whose
// load failed has to be deleted by the test.
class SliderTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        frame = MakeFrame(CRect(0, 0, 400, 300), 0);
    }
    // A slider in the frame (it deletes itself with its window).
    CKTSlider* MakeSlider(DWORD style, const CRect& rect, int minOffset = -100, int maxOffset = 100)
    {
        // On the heap and without a matching delete: tests end a created slider by DestroyWindow.
        auto* slider = new CKTSlider(FALSE, frame);
        EXPECT_TRUE(slider->Create(style | WS_VISIBLE, rect, frame, 77));
        // The limits are distances from the slider's present place, the first zero or negative,
        // the second zero or positive.
        slider->SetOffsetLimits(minOffset, maxOffset);
        return slider;
    }
    static void Press(CKTSlider* slider)
    {
        CRect window;
        slider->GetWindowRect(window);
        ::SetCursorPos(window.CenterPoint().x, window.CenterPoint().y);
        // The message point is the slider's centre, the same spot as the cursor set just before,
        // so later moves are measured from one grip point.
        slider->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(window.Width() / 2, window.Height() / 2));
        ASSERT_TRUE(slider->IsTracking());
    }
    // Made anew for every test in SetUp; MakeSlider uses it as the parent.
    TestFrame* frame = nullptr;
};

TEST_F(SliderTest, ADragIsKeptInsideItsLimitsLessTheMargin)
{
    // Limits 100 before and after the slider; 25 pixels of margin at 96 DPI.
    struct Case {
        const char* why;
        DWORD style;
        CRect rect;
        int dx, dy;
        CRect expected;
    } cases[] = {
        {"a vertical slider follows the cursor", CKTSlider::kVertical, CRect(200, 0, 206, 300), -50, 0,
         CRect(150, 0, 156, 300)},
        {"it stops short of the left limit by the margin", CKTSlider::kVertical, CRect(200, 0, 206, 300), -150, 0,
         CRect(125, 0, 131, 300)},
        {"and short of the right limit", CKTSlider::kVertical, CRect(200, 0, 206, 300), 150, 0,
         CRect(275, 0, 281, 300)},
        {"a vertical slider ignores vertical moves", CKTSlider::kVertical, CRect(200, 0, 206, 300), 0, 40,
         CRect(200, 0, 206, 300)},
        {"a horizontal slider follows the cursor", CKTSlider::kHorizontal, CRect(0, 150, 400, 156), 0, 30,
         CRect(0, 180, 400, 186)},
        {"it stops short of the top limit", CKTSlider::kHorizontal, CRect(0, 150, 400, 156), 0, -140,
         CRect(0, 75, 400, 81)},
        {"a slider without orientation never moves", 0, CRect(200, 0, 206, 300), -50, -50,
         CRect(200, 0, 206, 300)},
    };
    for (const auto& c : cases) {
        CKTSlider* slider = MakeSlider(c.style, c.rect);
        // A slider at 200 may reach 100 to 300 by its limits, and 125 to 275 once the margin of 25
        // is taken off. Dragged by -150 it would land at 50 and is held at 125; the horizontal
        // one, dragged from 150 towards 10, stops at 75.
        DragBy(slider, c.dx, c.dy);
        EXPECT_EQ(Describe(RectInParent(*slider)), Describe(c.expected)) << c.why;
        // The slider drops tracking, capture and marker on release, even where it did not move.
        EXPECT_FALSE(slider->IsTracking()) << c.why;
        EXPECT_EQ(::GetCapture(), nullptr) << c.why;
        EXPECT_EQ(slider->DragMarker(), nullptr) << c.why;
        slider->DestroyWindow();
    }
}

TEST_F(SliderTest, TheMarkerFollowsTheDragAndTheLimitsNeverShrink)
{
    CKTSlider* slider = MakeSlider(CKTSlider::kVertical, CRect(200, 0, 206, 300));
    Press(slider);
    ASSERT_NE(slider->DragMarker(), nullptr);
    // The limits cover the slider's thickness as well: 200 - 100 on the left, 206 + 100 on the
    // right. The margin is not part of them.
    const CRect limits = slider->DragLimits();
    EXPECT_EQ(Describe(limits), Describe(CRect(100, 0, 306, 300)));
    // The last two positions lie beyond the left limit, so the drag is held at 125 while the
    // cursor goes on.
    for (int x : {170, 160, 150, 90, 60}) {
        ::SetCursorPos(x, 100);
        CPoint client(x, 100);
        // Mouse messages carry client coordinates, and the slider itself has not moved, so
        // positions to its left come out negative.
        slider->ScreenToClient(&client);
        slider->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        CRect marker;
        slider->DragMarker()->GetWindowRect(marker);
        EXPECT_EQ(marker.TopLeft(), slider->DragRect().TopLeft()) << x;
        // Were the limits worked out again from the dragged place, they would drift with every
        // move.
        EXPECT_EQ(Describe(slider->DragLimits()), Describe(limits)) << "moves keep the limits at " << x;
    }
    EXPECT_EQ(slider->DragRect().left, 125);
    EXPECT_EQ(RectInParent(*slider).left, 200) << "nothing moves before the release";
    // The release carries the point (0, 0), yet the slider goes to the place of the last move: the
    // button-up message is not read as another move.
    slider->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(RectInParent(*slider).left, 125);
}

TEST_F(SliderTest, EveryWayOfCancellingLeavesTheSliderWhereItWas)
{
    CKTSlider* slider = MakeSlider(CKTSlider::kVertical, CRect(200, 0, 206, 300));
    CKTSlider* other = MakeSlider(CKTSlider::kHorizontal, CRect(0, 10, 100, 16));
    struct Case {
        const char* why;
        // Both cancel functions receive both windows, though each uses one, so they fit the same
        // pointer type.
        void (*cancel)(CKTSlider* slider, CWnd* other);
    } cases[] = {
        {"Cancel mode", [](CKTSlider* s, CWnd*) { s->SendMessage(WM_CANCELMODE); }},
        {"capture taken by another window", [](CKTSlider*, CWnd* o) { o->SetCapture(); }},
    };
    for (const auto& c : cases) {
        // The same slider is pressed again for the second case, which also shows that a cancelled
        // drag leaves it ready for a new one.
        Press(slider);
        CPoint client(10, 100);
        slider->ScreenToClient(&client);
        slider->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        // When another window takes the capture, Windows tells the loser by WM_CAPTURECHANGED; the
        // slider has to end its drag on that as it does on WM_CANCELMODE.
        c.cancel(slider, other);
        EXPECT_FALSE(slider->IsTracking()) << c.why;
        EXPECT_EQ(slider->DragMarker(), nullptr) << c.why;
        // Compared with the slider and not with null, because in the second case the other window
        // rightly holds the capture.
        EXPECT_NE(::GetCapture(), slider->GetSafeHwnd()) << c.why;
        EXPECT_EQ(RectInParent(*slider).left, 200) << c.why;
        ::ReleaseCapture();
    }
}

TEST_F(SliderTest, DestroyedMidDragItLeavesNoMarkerOrCapture)
{
    CKTSlider* slider = MakeSlider(CKTSlider::kVertical, CRect(200, 0, 206, 300));
    Press(slider);
    // The handle is read beforehand, since the slider and its marker are gone when the check is
    // made.
    const HWND marker = slider->DragMarker()->GetSafeHwnd();
    slider->DestroyWindow();
    EXPECT_FALSE(::IsWindow(marker));
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(SliderTest, MovingASliderFollowsItsOrientationAndTheParentsReadingOrder)
{
    struct Case {
        const char* why;
        DWORD style;
        BOOL rightToLeft;
        CSize offset;
        CPoint expected;
    } cases[] = {
        {"a vertical slider moves along x only", CKTSlider::kVertical, FALSE, CSize(30, 40), CPoint(230, 0)},
        {"mirrored in a right-to-left parent", CKTSlider::kVertical, TRUE, CSize(30, 40), CPoint(170, 0)},
        {"a horizontal slider moves along y only", CKTSlider::kHorizontal, TRUE, CSize(30, -20), CPoint(200, -20)},
        {"a slider without orientation stays", 0, FALSE, CSize(30, 40), CPoint(200, 0)},
    };
    for (const auto& c : cases) {
        // Sets or clears the right-to-left style for each case, so the setting of the case before
        // does not carry over.
        frame->ModifyStyleEx(c.rightToLeft ? 0 : WS_EX_LAYOUTRTL, c.rightToLeft ? WS_EX_LAYOUTRTL : 0);
        CKTSlider* slider = MakeSlider(c.style, CRect(200, 0, 206, 300));
        // An x offset of 30 takes 200 to 230, or to 170 when mirrored. Reading order has no effect
        // on y, which the horizontal case shows by running in a right-to-left parent.
        slider->MoveSlider(c.offset);
        EXPECT_EQ(RectInParent(*slider).TopLeft(), c.expected) << c.why;
        EXPECT_EQ(RectInParent(*slider).Size(), CSize(6, 300)) << c.why;
        slider->DestroyWindow();
    }
}

TEST_F(SliderTest, AtItsGroupsInnerEdgeTheSliderTakesAStripOfItsThickness)
{
    struct Case {
        DWORD alignment;
        DWORD style;
        CRect expected;
    } cases[] = {
        {kBarAlignLeft, CKTSlider::kVertical, CRect(394, 0, 400, 300)},
        {kBarAlignTop, CKTSlider::kHorizontal, CRect(0, 294, 400, 300)},
        {kBarAlignRight, CKTSlider::kVertical, CRect(0, 0, 6, 300)},
        {kBarAlignBottom, CKTSlider::kHorizontal, CRect(0, 0, 400, 6)},
    };
    for (const auto& c : cases) {
        // Starts away from every edge with a thickness of 6, so both the place and the length must
        // come from the repositioning.
        const CRect initial = c.style == CKTSlider::kVertical ? CRect(50, 50, 56, 60) : CRect(50, 50, 60, 56);
        CKTSlider* slider = MakeSlider(c.style, initial);
        slider->SetBarAlignment(c.alignment);
        CRect target(0, 0, 400, 300);
        // RepositionBars is given screen coordinates here, while the expected rectangles are in
        // the parent's.
        frame->ClientToScreen(target);
        // The slider moves to the edge facing the rest of the frame: in a left group that is the
        // right edge, 400 - 6 = 394, and in a right group it is the left edge.
        EXPECT_EQ(slider->RepositionBars(target, nullptr), nullptr);
        EXPECT_EQ(Describe(RectInParent(*slider)), Describe(c.expected)) << c.alignment;
        slider->DestroyWindow();
    }
}

TEST_F(SliderTest, TheCursorOverASliderIsTheSplitterCursor)
{
    CKTSlider* slider = MakeSlider(CKTSlider::kVertical, CRect(200, 0, 206, 300));
    ::SetCursor(nullptr);
    // The cursor was cleared just before, so the splitter cursor found below can come from this
    // message alone. TRUE tells Windows that the cursor has been dealt with.
    EXPECT_TRUE(slider->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(slider->GetSafeHwnd()),
                                    MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), globalUtils.GetSplitterCursor(FALSE, slider->GetSafeHwnd()));
}

// ---- Archive ---------------------------------------------------------------------------------

std::vector<int> Record(int thickness, int style, CRect rect, int visible = 1)
{
    // Other code counts positions in this list: the rectangle is at 4 to 7, visibility at 8, style
    // at 9, thickness at 10 and the two drag offsets at 12 and 13. A value added in front would
    // shift them all.
    return {0x1000, 1, 42, 3, rect.left, rect.top, rect.right, rect.bottom, visible, style, thickness, 0, -40, 60};
}

// Takes the record by value and returns the changed copy, so the offsets can be altered inside the
// case table.
std::vector<int> WithOffsets(std::vector<int> record, int minOffset, int maxOffset)
{
    record[12] = minOffset;
    record[13] = maxOffset;
    return record;
}

TEST_F(SliderTest, TheArchiveRecordComesBackAsTheSameSlider)
{
    // Limits, alignment and orientation differ from those of the other records here, so values
    // that were not loaded would stand out.
    CKTSlider* saved = MakeSlider(CKTSlider::kHorizontal, CRect(10, 120, 390, 126), -30, 70);
    saved->SetBarAlignment(kBarAlignBottom);
    CMemFile file;
    {
        // The inner block closes the archive, which writes its buffer out to the file before the
        // file is rewound.
        CArchive out(&file, CArchive::store);
        saved->Serialize(out);
    }
    file.SeekToBegin();
    // Given just its parent: id, rectangle, style and window must all come out of the record.
    auto* loaded = new CKTSlider(FALSE, frame);
    {
        CArchive in(&file, CArchive::load);
        loaded->Serialize(in);
    }
    ASSERT_NE(loaded->GetSafeHwnd(), nullptr);
    EXPECT_EQ(loaded->GetParent(), frame);
    EXPECT_EQ(loaded->GetDlgCtrlID(), 77);
    EXPECT_EQ(loaded->GetSliderId(), 77);
    EXPECT_EQ(Describe(RectInParent(*loaded)), Describe(CRect(10, 120, 390, 126)));
    EXPECT_TRUE(loaded->IsWindowVisible());
    EXPECT_TRUE(loaded->IsHorizontal());
    EXPECT_EQ(loaded->GetThickness(), 6);
    EXPECT_EQ(loaded->GetMinOffset(), -30);
    EXPECT_EQ(loaded->GetMaxOffset(), 70);
    EXPECT_EQ(loaded->GetCurrentAlignment(), kBarAlignBottom);
}

TEST_F(SliderTest, RecordsThatCannotBeUsedFailTheLoadAndLeaveNoWindow)
{
    struct Case {
        const char* why;
        // In the style value 1 is horizontal and 2 vertical; 0 and 3 name no single orientation
        // and fail the load.
        std::vector<int> record;
        bool loads;
    } cases[] = {
        {"no thickness", Record(0, 2, CRect(0, 0, 6, 100)), false},
        {"negative thickness", Record(-6, 2, CRect(0, 0, 6, 100)), false},
        {"no orientation", Record(6, 0, CRect(0, 0, 6, 100)), false},
        {"both orientations", Record(6, 3, CRect(0, 0, 6, 100)), false},
        {"a vertical slider of no width", Record(6, 2, CRect(5, 0, 5, 100)), false},
        {"an inverted rectangle is put right", Record(6, 2, CRect(6, 100, 0, 0)), true},
        {"other style bits are dropped", Record(6, static_cast<int>(0xFFFF0002u), CRect(0, 0, 6, 100)), true},
        {"a huge rectangle is bounded", Record(6, 1, CRect(-2000000000, 0, 2000000000, 6)), true},
        {"extreme drag offsets are bounded", WithOffsets(Record(6, 2, CRect(0, 0, 6, 100)), INT_MIN, INT_MAX), true},
        {"offsets on the wrong side are ignored", WithOffsets(Record(6, 2, CRect(0, 0, 6, 100)), 50, -50), true},
    };
    for (const auto& c : cases) {
        CMemFile file;
        WriteInts(file, c.record);
        auto* slider = new CKTSlider(FALSE, frame);
        bool loaded = false;
        try {
            CArchive in(&file, CArchive::load);
            slider->Serialize(in);
            loaded = true;
        } catch (CArchiveException* e) {
            // MFC throws its exceptions as pointers, and Delete() is the way to free them.
            e->Delete();
        }
        EXPECT_EQ(loaded, c.loads) << c.why;
        if (!loaded) {
            EXPECT_EQ(slider->GetSafeHwnd(), nullptr) << c.why;
            // Without a window there is no window destruction to delete the slider, so the test
            // does it and skips the remaining checks.
            delete slider;
            continue;
        }
        // Offsets of 50 and -50 would put both limits on the wrong side of the slider; after
        // loading, the range must include standing still.
        EXPECT_LE(slider->GetMinOffset(), 0) << c.why;
        EXPECT_GE(slider->GetMaxOffset(), 0) << c.why;
        // Staying within half of the int range leaves room to add a window position to a limit
        // without overflow.
        EXPECT_GT(slider->GetMinOffset(), INT_MIN / 2) << c.why;
        EXPECT_LT(slider->GetMaxOffset(), INT_MAX / 2) << c.why;
        const CRect rect = RectInParent(*slider);
        EXPECT_TRUE(rect.left <= rect.right && rect.top <= rect.bottom) << c.why;
        // The huge record runs from -2000000000 to 2000000000, a width of 4000000000 that does not
        // fit an int, so it has to be bounded before the width is used.
        EXPECT_LE(rect.Width(), 2 * ::GetSystemMetrics(SM_CXVIRTUALSCREEN)) << c.why;
        // Visibility is masked out because it may be added on creation; of 0xFFFF0002 just the
        // orientation, 2, may remain.
        EXPECT_EQ(slider->GetSliderStyle() & ~static_cast<DWORD>(WS_VISIBLE), c.record[9] & 3u) << c.why;
        slider->DestroyWindow();
    }
}

TEST_F(SliderTest, AnArchiveCutAtAnyOffsetFailsCleanly)
{
    const std::vector<int> record = Record(6, 2, CRect(0, 0, 6, 100));
    // The record is 14 ints, 56 bytes, so the cuts run from 0 to 55, both between values and
    // inside one. The full length is left out because it would load.
    for (size_t bytes = 0; bytes < record.size() * 4; ++bytes) {
        CMemFile file;
        WriteInts(file, record, bytes);
        auto* slider = new CKTSlider(FALSE, frame);
        bool failed = false;
        try {
            CArchive in(&file, CArchive::load);
            slider->Serialize(in);
        } catch (CArchiveException* e) {
            e->Delete();
            failed = true;
        }
        EXPECT_TRUE(failed) << bytes;
        EXPECT_EQ(slider->GetSafeHwnd(), nullptr) << bytes;
        // A slider that did get a window is destroyed through it, which deletes the object as
        // well; doing both would free it twice.
        if (slider->GetSafeHwnd() != nullptr) {
            slider->DestroyWindow();
        } else {
            delete slider;
        }
    }
}

}  // namespace
}  // namespace dockingtest
