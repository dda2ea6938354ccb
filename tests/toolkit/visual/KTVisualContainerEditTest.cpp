// A visual container in edit mode (switched on directly): dragging and
// sizing, snapping, selection, nudging, Ctrl+wheel zoom, panning and the
// messages its host window's owner hears, in order.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "VisualTestKinds.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Keyboard.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/KTVisualMessages.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

// The keys held down for the thread's GetKeyState.
void HoldKeys(std::initializer_list<int> keys)
{
    // The whole 256-byte table is replaced, so a key not listed counts as released and an empty
    // list releases everything. 0x80 is the high bit that GetKeyState reports as held down.
    BYTE state[256] = {};
    for (int key : keys) state[key] = 0x80;
    SetKeyboardState(state);
}

// A host window inside a parent that hears the container's messages.
struct EditFixture {
    // Members are destroyed in reverse order: the container goes before the host and the spy, and
    // the desktop goes last.
    HeadlessDesktop desktop;
    MessageSpy spy;
    CWnd host;
    std::vector<std::string> heard;
    CKTVisualContainer container;
    // Owned by the container once added, so the pointer dangles after RemoveAll unless a test
    // clears it.
    RecordingObject* object = nullptr;

    EditFixture()
    {
        KTRebuildGlobalDataForTest();
        const HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240);
        // The host wraps a window made by the spy instead of creating one, which is why the
        // destructor has to detach it.
        host.Attach(spy.Create("host", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, parent));
        // Four container messages are logged under short names, with "+" appended when wParam is
        // not zero. Returning false for everything means the handler claims no message.
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
            const char* name = message == VIVI_CONTAINER_BEFORE_OBJECT_MOVE ? "before-move"
                               : message == VIVI_CONTAINER_OBJECT_MOVED     ? "moved"
                               : message == VIVI_CONTAINER_SCALE_CHANGED    ? "scale"
                               : message == VIVI_CONTAINER_SELCHANGED       ? "selchanged"
                                                                            : nullptr;
            if (name != nullptr) heard.push_back(std::string(name) + (wParam != 0 ? "+" : ""));
            return false;
        });
        container.SetOwnerWnd(&host);
        container.SetRect(CKTRect(0, 300, 0, 200));
        // The object is 60 by 40 with its centre at (130, 120). Tests press there to hit the body
        // and press on the borders, such as x = 160, to hit a size handle.
        object = new RecordingObject(CKTRect(100, 160, 100, 140));
        container.Add(object);
        container.SetEditMode(TRUE);
        // Key state belongs to the thread and outlasts a fixture, so it is cleared both here and
        // in the destructor.
        HoldKeys({});
    }
    ~EditFixture()
    {
        HoldKeys({});
        // The object is deleted while the container still has its host. The host is then taken
        // from the container before the handle leaves the CWnd, whose destructor would otherwise
        // destroy a window it did not create.
        container.RemoveAll();
        container.SetOwnerWnd(nullptr);
        host.Detach();
    }

    void Drag(const CKTPoint& from, const CKTPoint& to)
    {
        // The whole distance arrives in a single move, and the release repeats the same point, so
        // thresholds and limits see the full delta at once.
        container.OnMouseDown(0, from);
        container.OnMouseMove(to);
        container.OnMouseUp(0, to);
    }
};

TEST(KTVisualContainerEdit, DragTable)
{
    // The system drag width is read at run time. The first row moves by exactly this amount, so a
    // distance equal to the threshold still counts as no drag.
    const double tx = GetSystemMetrics(SM_CXDRAG);
    // Rectangles read left, right, top, bottom. Keeping proportions adds one delta to both sides:
    // dragging the corner by (10, 5) turns 60 by 40 into 70 by 50. A width of 20 under a minimum
    // of 50 is refused, not clamped, so the rectangle stays. Moving up by 220 would put the bottom
    // at -80, but it stops at 2 and the height stays 40.
    const struct {
        UINT flags;
        CKTSize min;
        CKTPoint from;
        CKTPoint to;
        CKTRect result;
        const char* why;
    } rows[] = {
        {0, {}, {130, 120}, {130 + tx, 120}, CKTRect(100, 160, 100, 140), "within the drag threshold"},
        {0, {}, {130, 120}, {150, 130}, CKTRect(120, 180, 110, 150), "move"},
        {0, {}, {160, 120}, {180, 120}, CKTRect(100, 180, 100, 140), "right handle"},
        {0, {}, {100, 100}, {90, 95}, CKTRect(90, 160, 95, 140), "top-left handle"},
        {0x4, {}, {160, 140}, {170, 145}, CKTRect(100, 170, 100, 150), "keep proportions: the larger delta"},
        {0x4, {}, {160, 120}, {170, 120}, CKTRect(100, 170, 100, 150), "keep proportions: the right edge"},
        {0x40, {}, {160, 120}, {180, 120}, CKTRect(120, 180, 100, 140), "fixed right edge: the body moves"},
        {0, {50, 30}, {160, 120}, {120, 120}, CKTRect(100, 160, 100, 140), "below the minimum size"},
        {0x1, {}, {130, 120}, {150, 130}, CKTRect(100, 160, 100, 140), "cannot be moved"},
        {0, {}, {130, 120}, {130, -100}, CKTRect(100, 160, -38, 2), "kept 2 pixels visible at the top"},
    };
    for (const auto& row : rows) {
        // A new fixture for each row starts with an empty message log and an unselected object at
        // its first position.
        EditFixture f;
        f.object->SetEditFlags(row.flags);
        f.object->minSize = row.min;
        f.Drag(row.from, row.to);
        EXPECT_EQ(f.object->GetRect(), row.result) << row.why;
        const bool moved = !(row.result == CKTRect(100, 160, 100, 140));
        const bool sent = std::find(f.heard.begin(), f.heard.end(), "before-move") != f.heard.end();
        // A drag inside the threshold must not announce a move. Rows that pass the threshold but
        // end unchanged, by minimum size or the no-move flag, are not checked for the message
        // either way.
        if (std::fabs(row.to.x - row.from.x) <= tx && row.to.y == row.from.y) EXPECT_FALSE(sent) << row.why;
        if (moved) EXPECT_TRUE(sent) << row.why;
    }
}

// Every size handle of a selected object dragged by (10, 6), with and
// without keep-proportions, under each fixed edge: a handle whose edge is
// fixed is not made, so the press lands on the body and moves the object.
TEST(KTVisualContainerEdit, HandleByFixedEdgeGrid)
{
    // The start rectangle shifted by (10, 6), which is the result whenever the press falls through
    // to the body.
    const CKTRect moved(110, 170, 106, 146);
    // A corner handle carries two bits in removedBy because fixing either of its edges removes it.
    // In the proportional column handles 14 and 16 follow the vertical delta: for 14, x would
    // widen and y would shrink, and both sides shrink by 6, giving 54 by 34.
    const struct {
        int code;
        CKTPoint at;
        UINT removedBy;
        CKTRect sized;
        CKTRect proportional;
    } handles[] = {
        {10, {100, 120}, 0x20, CKTRect(110, 160, 100, 140), CKTRect(110, 160, 100, 130)},
        {11, {160, 120}, 0x40, CKTRect(100, 170, 100, 140), CKTRect(100, 170, 100, 150)},
        {12, {130, 100}, 0x80, CKTRect(100, 160, 106, 140), CKTRect(100, 154, 106, 140)},
        {15, {130, 140}, 0x100, CKTRect(100, 160, 100, 146), CKTRect(100, 166, 100, 146)},
        {13, {100, 100}, 0x20 | 0x80, CKTRect(110, 160, 106, 140), CKTRect(110, 160, 110, 140)},
        {14, {160, 100}, 0x40 | 0x80, CKTRect(100, 170, 106, 140), CKTRect(100, 154, 106, 140)},
        {16, {100, 140}, 0x20 | 0x100, CKTRect(110, 160, 100, 146), CKTRect(94, 160, 100, 146)},
        {17, {160, 140}, 0x40 | 0x100, CKTRect(100, 170, 100, 146), CKTRect(100, 170, 100, 150)},
    };
    // One fixture serves all 80 combinations, so the loop body has to undo the previous drag
    // itself.
    EditFixture f;
    const CKTRect start = f.object->GetRect();
    for (const auto& handle : handles) {
        for (UINT fixed : {0u, 0x20u, 0x40u, 0x80u, 0x100u}) {
            for (UINT keep : {0u, 0x4u}) {
                // The old selection is dropped first, and the edit flags are set before Select, so
                // the object is selected with the flags of this combination already in force.
                f.container.ClearSelection(FALSE);
                f.object->SetRect(start, FALSE);
                f.object->SetEditFlags(fixed | keep);
                f.container.Select(f.object, FALSE);
                // With no fixed edge the mask is zero and the handle exists. Handle 13, for
                // example, disappears under 0x20 or 0x80 but stays under 0x40 and 0x100.
                const bool made = (fixed & handle.removedBy) == 0;
                EXPECT_EQ(f.object->HitTest(handle.at), made ? handle.code : CKTBaseVisualObject::kHitMove)
                    << "handle " << handle.code << " fixed 0x" << std::hex << fixed;
                // Unequal deltas show which axis a handle followed, because 10 can come only from
                // x and 6 only from y.
                f.Drag(handle.at, CKTPoint(handle.at.x + 10, handle.at.y + 6));
                // Keep-proportions plays no part once the press has landed on the body, because a
                // move leaves the size alone.
                const CKTRect expected = !made ? moved : keep != 0 ? handle.proportional : handle.sized;
                EXPECT_EQ(f.object->GetRect(), expected)
                    << "handle " << handle.code << " fixed 0x" << std::hex << fixed << " keep 0x" << keep;
            }
        }
    }
}

// Dragging below the container scrolls the visible vertical bar one step a
// move, and the dragged object follows the content: it lands where the
// mouse points in the scrolled content.
TEST(KTVisualContainerEdit, EdgeScrollingWhileDragging)
{
    EditFixture f;
    f.container.EnableScrollBars(TRUE);
    // A height of 900 against a container of 200 forces the vertical bar, without which the drag
    // would have nothing to scroll.
    f.container.Add(new RecordingObject(CKTRect(10, 50, 10, 900)));
    ASSERT_FALSE(f.container.GetVertScrollBar().GetRect().IsNull()) << "the content is taller than the container";
    f.container.OnMouseDown(0, CKTPoint(130, 120));
    // The point lies 50 below the container's bottom edge at 200.
    f.container.OnMouseMove(CKTPoint(130, 250));
    const double first = f.container.GetScrollOffset().y;
    EXPECT_GT(first, 0.0) << "one step below the bottom";
    // The mouse does not change place, yet the offset must grow again: scrolling answers the move
    // event, not the distance travelled.
    f.container.OnMouseMove(CKTPoint(130, 250));
    const double both = f.container.GetScrollOffset().y;
    EXPECT_GT(both, first) << "a step each move";
    f.container.OnMouseUp(0, CKTPoint(130, 250));
    // The mouse went down by 250 - 120 = 130, so the top is 100 + 130 plus the two scroll steps,
    // and the height stays 40.
    EXPECT_EQ(f.object->GetRect(), CKTRect(100, 160, 230 + both, 270 + both));
}

// The first drag leaves the object at 120 to 180, and the second part starts from there.
TEST(KTVisualContainerEdit, MessagesInOrderAndCtrlDragCopies)
{
    EditFixture f;
    f.Drag(CKTPoint(130, 120), CKTPoint(150, 120));
    // The press selects the object, which was not selected before, so the selection message comes
    // ahead of the move. Only the last message carries a non-zero wParam.
    EXPECT_EQ(f.heard, (std::vector<std::string>{"selchanged", "before-move", "moved+"}));

    f.container.SetEditOptions(CKTVisualContainer::kCtrlDragCopies);
    // Ctrl stays down through press, move and release, and is let go before the checks.
    HoldKeys({VK_CONTROL});
    f.Drag(CKTPoint(140, 120), CKTPoint(140, 170));
    HoldKeys({});
    ASSERT_EQ(f.container.GetCount(), 2) << "a copy made from the run-time class";
    EXPECT_EQ(f.object->GetRect(), CKTRect(120, 180, 100, 140)) << "the source stays";
    // The copy takes the drop position, 50 lower than the source, and sits behind the source in
    // the list.
    EXPECT_EQ(f.container.GetAt(1)->GetRect(), CKTRect(120, 180, 150, 190));
    // The copy must have the derived class of its source, not a base class.
    EXPECT_TRUE(f.container.GetAt(1)->IsKindOf(RUNTIME_CLASS(RecordingObject)));
}

// Operation 2 is a move, while 10 and 17 are the left and bottom-right handle codes used in the
// handle grid.
TEST(KTVisualContainerEdit, SnapTable)
{
    // The using-declaration makes SnapToGrid callable from the test under a public name.
    class Snapper : public CKTVisualContainer {
    public:
        using CKTVisualContainer::SnapToGrid;
    };
    // A move snaps the top-left corner and carries the size along: 13 goes to 10 and 27 to 30, so
    // 30 by 20 ends at 40 and 50. A size operation touches just the dragged edges: with 17, the
    // right edge goes from 47 to 50 and the bottom from 48 to 50.
    const struct {
        CKTRect rect;
        int operation;
        double scale;
        CKTSize grid;
        CKTRect result;
        const char* why;
    } rows[] = {
        {CKTRect(13, 43, 27, 47), 2, 1.0, {10, 10}, CKTRect(10, 40, 30, 50), "move keeps the size"},
        {CKTRect(15, 45, 25, 45), 2, 1.0, {10, 10}, CKTRect(10, 40, 20, 40), "a tie goes towards zero"},
        {CKTRect(-13, 17, -27, 3), 2, 1.0, {10, 10}, CKTRect(-10, 20, -20, 10), "negative: towards zero"},
        {CKTRect(13, 47, 27, 48), 17, 1.0, {10, 10}, CKTRect(13, 50, 27, 50), "size: the dragged edges only"},
        {CKTRect(13, 47, 27, 48), 10, 1.0, {10, 10}, CKTRect(10, 47, 27, 48), "size: the left edge"},
        {CKTRect(13, 47, 27, 48), 2, 1.5, {10, 10}, CKTRect(15, 49, 30, 51), "scale 1.5: steps of 15"},
        {CKTRect(13.6, 47.2, 27.4, 48.9), 2, 1.0, {0.5, 10}, CKTRect(12, 46, 29, 51),
         "a step below a pixel snaps nothing on its axis: x only truncated"},
    };
    for (const auto& row : rows) {
        Snapper container;
        container.SetEditOptions(CKTVisualContainer::kShowGrid | CKTVisualContainer::kSnapToGrid);
        container.SetGrid(row.grid, 0);
        // The scale multiplies the grid step, so 10 at 1.5 gives 15, and 13 and 27 snap to 15 and
        // 30. The container is empty, so no object is rescaled.
        container.SetScaleRatio(CKTSize(row.scale, row.scale));
        // SnapToGrid changes its argument in place, so it works on a copy of the row's rectangle.
        CKTRect rect = row.rect;
        container.SnapToGrid(rect, row.operation);
        EXPECT_EQ(rect, row.result) << row.why;
    }
    // The snap option is set here without the grid being shown, and the call must report that it
    // did nothing.
    Snapper off;
    off.SetEditOptions(CKTVisualContainer::kSnapToGrid);
    CKTRect rect(13, 43, 27, 47);
    EXPECT_FALSE(off.SnapToGrid(rect, 2)) << "snapping needs the grid shown";
}

TEST(KTVisualContainerEdit, Selection)
{
    EditFixture f;
    RecordingObject* other = new RecordingObject(CKTRect(200, 250, 100, 140));
    f.container.Add(other);
    // A plain click selects the first object, which gives the Ctrl+click that follows something to
    // add to.
    f.container.OnMouseDown(0, CKTPoint(130, 120));
    f.container.OnMouseUp(0, CKTPoint(130, 120));
    HoldKeys({VK_CONTROL});
    f.container.OnMouseDown(0, CKTPoint(220, 120));
    f.container.OnMouseUp(0, CKTPoint(220, 120));
    EXPECT_EQ(f.container.GetSelectedCount(), 2) << "Ctrl+click adds";
    f.container.OnMouseDown(0, CKTPoint(130, 120));
    f.container.OnMouseUp(0, CKTPoint(130, 120));
    HoldKeys({});
    EXPECT_FALSE(f.object->IsSelected()) << "Ctrl+click toggles";

    f.container.ClearSelection(FALSE);
    // The band starts on empty ground and ends exactly on the object's top-left corner at (100,
    // 100). One pixel further, in the next drag, it overlaps the object and selects it. The other
    // object starts at x = 200, out of reach of both bands.
    f.Drag(CKTPoint(10, 10), CKTPoint(100, 100));
    EXPECT_EQ(f.container.GetSelectedCount(), 0) << "a band touching an edge selects nothing";
    f.Drag(CKTPoint(10, 10), CKTPoint(101, 101));
    EXPECT_EQ(f.container.GetSelectedCount(), 1);

    f.container.ClearSelection(FALSE);
    f.container.SetEditOptions(CKTVisualContainer::kSingleSelection);
    EXPECT_FALSE(f.container.OnMouseDown(0, CKTPoint(10, 10))) << "single selection starts no band";
    // A band to this point would cover both objects, so a count of zero proves that none was
    // started.
    f.container.OnMouseMove(CKTPoint(290, 190));
    f.container.OnMouseUp(0, CKTPoint(290, 190));
    EXPECT_EQ(f.container.GetSelectedCount(), 0);
}

TEST(KTVisualContainerEdit, NudgingAndKeys)
{
    EditFixture f;
    f.container.SetEditOptions(CKTVisualContainer::kKeyboardNudge);
    // Nudging acts on the selection, so the object has to be selected first.
    f.container.Select(f.object);
    EXPECT_TRUE(f.container.OnKeyboardDown(VK_RIGHT, 1, 0));
    EXPECT_EQ(f.object->GetRect(), CKTRect(101, 161, 100, 140));
    HoldKeys({VK_SHIFT});
    f.container.OnKeyboardDown(VK_DOWN, 1, 0);
    // Shift+Down moves the bottom edge from 140 to 141 and leaves the top at 100.
    EXPECT_EQ(f.object->GetRect(), CKTRect(101, 161, 100, 141)) << "Shift resizes";
    f.object->SetEditFlags(CKTBaseVisualObject::kEditNoResize);
    // Shift is still held, so the key asks for a resize. The refusal must not turn into a move
    // instead.
    f.container.OnKeyboardDown(VK_DOWN, 1, 0);
    EXPECT_EQ(f.object->GetRect(), CKTRect(101, 161, 100, 141)) << "no resizing";
    // Shift is released so that the next arrow key is a plain nudge, which the new flag then
    // blocks.
    HoldKeys({});
    f.object->SetEditFlags(CKTBaseVisualObject::kEditNoNudge);
    f.container.OnKeyboardDown(VK_LEFT, 1, 0);
    EXPECT_EQ(f.object->GetRect(), CKTRect(101, 161, 100, 141)) << "not nudged";

    // Counts the keys that reach the object and reports them as handled.
    class KeyObject : public RecordingObject {
    public:
        int keys = 0;
        BOOL OnKeyboardDown(UINT, UINT, UINT) override
        {
            ++keys;
            return TRUE;
        }
    };
    KeyObject* keyed = new KeyObject;
    f.container.Add(keyed);
    f.container.SetEditOptions(CKTVisualContainer::kKeepKeysFromObjects);
    EXPECT_TRUE(f.container.OnKeyboardDown('A', 1, 0));
    EXPECT_EQ(keyed->keys, 0) << "0x8 keeps keys from objects";
    // The option holds keys back in edit mode alone. Once that mode is off, the same key reaches
    // the object although the option is still set.
    f.container.SetEditMode(FALSE);
    EXPECT_TRUE(f.container.OnKeyboardDown('A', 1, 0));
    EXPECT_EQ(keyed->keys, 1);
}

// A notch that would pass a limit ends exactly on it, and a further notch changes nothing.
TEST(KTVisualContainerEdit, CtrlWheelZoomStopsAtItsLimits)
{
    EditFixture f;
    f.container.EnableCtrlWheelZoom(TRUE);
    HoldKeys({VK_CONTROL});
    f.container.SetScaleRatio(CKTSize(0.05, 0.05));
    // The log is emptied after the ratio is set, so that it holds what the wheel causes.
    f.heard.clear();
    f.container.OnMouseWheel(CKTPoint(10, 10), -WHEEL_DELTA);
    EXPECT_DOUBLE_EQ(f.container.GetScaleRatio().cx, 0.01);
    f.container.OnMouseWheel(CKTPoint(10, 10), -WHEEL_DELTA);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"scale"})) << "no message without a change";
    f.container.SetScaleRatio(CKTSize(3.95, 3.95));
    f.container.OnMouseWheel(CKTPoint(10, 10), WHEEL_DELTA);
    f.container.OnMouseWheel(CKTPoint(10, 10), WHEEL_DELTA);
    EXPECT_DOUBLE_EQ(f.container.GetScaleRatio().cx, 4.0);
    // One message came from the low end and one from the high end. The second upward notch at 4.0
    // added none.
    EXPECT_EQ(f.heard.size(), 2u);
    HoldKeys({});
}

TEST(KTVisualContainerEdit, PanBeyondTheEndsIsOverPan)
{
    EditFixture f;
    f.container.EnableScrollBars(TRUE);
    f.object->SetRect(CKTRect(10, 50, 10, 600), FALSE);
    // The rectangle was changed directly on the object, so the bars are recalculated before their
    // range is used.
    f.container.RecalcScrollBars(FALSE);
    CKTSize over;
    // At offset 0 a finger moving down by 30 has nothing to reveal, so the full 30 is returned as
    // over-pan.
    EXPECT_TRUE(f.container.OnGestureEventPan(CKTPoint(5, 150), CKTPoint(5, 180), over));
    EXPECT_EQ(over.cy, 30.0) << "beyond the start";
    EXPECT_EQ(f.container.GetScrollOffset().y, 0.0);
    // The output is cleared so that the 30 from the first pan cannot be mistaken for a result of
    // the next one.
    over = CKTSize();
    f.container.OnGestureEventPan(CKTPoint(5, 180), CKTPoint(5, 80), over);
    EXPECT_EQ(f.container.GetScrollOffset().y, 100.0);
    EXPECT_EQ(over.cy, 0.0);
    const double max = f.container.GetVertScrollBar().GetMaxOffset();
    f.container.OnGestureEventPan(CKTPoint(5, 1000), CKTPoint(5, 0), over);
    EXPECT_EQ(f.container.GetScrollOffset().y, max);
    // From offset 100 a pan of 1000 uses up max - 100, and the rest is returned. It is negative at
    // the end and positive at the start.
    EXPECT_EQ(over.cy, -(1000.0 - (max - 100.0))) << "beyond the end";
}

// A scrolled object gets one OnMouseMove per move and no leave-and-enter.
TEST(KTVisualContainerEdit, MouseOverUsesTheScrolledPosition)
{
    EditFixture f;
    f.container.SetEditMode(FALSE);
    f.container.EnableScrollBars(TRUE);
    RecordingObject* far = new RecordingObject(CKTRect(10, 50, 300, 340));
    f.container.Add(far);
    CKTSize over;
    // The finger moves up by 100, which sets the offset to 100.
    f.container.OnGestureEventPan(CKTPoint(5, 150), CKTPoint(5, 50), over);
    ASSERT_EQ(f.container.GetScrollOffset().y, 100.0);
    // With the offset added, y = 210 to 212 becomes 310 to 312, inside the object at 300 to 340.
    // Without the offset the points would miss it.
    for (int i = 0; i < 3; ++i) f.container.OnMouseMove(CKTPoint(20, 210 + i));
    EXPECT_EQ(far->moves, 3);
    EXPECT_EQ(far->leaves, 0);
    EXPECT_TRUE(far->IsMouseOver());
}

// An owner that removes the object while handling a message sent from its
// mouse release: the object outlives the dispatch (clean under ASan).
TEST(KTVisualContainerEdit, RemovalInsideADispatch)
{
    EditFixture f;
    // The new handler takes the place of the fixture's, so nothing is added to the log in this
    // test.
    f.spy.SetHandler([&f](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == VIVI_CONTAINER_OBJECT_MOVED) f.container.RemoveAll();
        return false;
    });
    f.Drag(CKTPoint(130, 120), CKTPoint(150, 120));
    EXPECT_EQ(f.container.GetCount(), 0);
    // RemoveAll has deleted the object. The fixture's destructor calls it again, on a container
    // that is empty by then.
    f.object = nullptr;
}

// A host window with an owner tells the owner, not a parent.
TEST(KTVisualContainerEdit, MessagesGoToTheHostsOwner)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    const HWND ownerWindow = spy.Create("owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    CWnd host;
    // For a popup the last handle names an owner window, unlike the child host of the fixture,
    // where it names a parent.
    host.Attach(spy.Create("host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, ownerWindow));
    {
        // The inner block ends the container's life before its host window is destroyed.
        CKTVisualContainer container(&host);
        container.SetRect(CKTRect(0, 300, 0, 200));
        container.Add(new RecordingObject(CKTRect(10, 50, 10, 50)));
        container.SetEditMode(TRUE);
        container.OnMouseDown(0, CKTPoint(20, 20));
        container.OnMouseUp(0, CKTPoint(20, 20));
        // A press and a release together change the selection once, so exactly one message is
        // expected.
        EXPECT_EQ(spy.Count("owner", VIVI_CONTAINER_SELCHANGED), 1);
    }
    ::DestroyWindow(host.Detach());
}

}  // namespace
