// The base visual object: tracking rectangles, handles and hit codes in a
// container's edit mode, rectangle changes and the unscaled rectangle,
// animated values on the virtual clock, and what assistive clients read.
#include <gtest/gtest.h>

#include <afx.h>

#include <cmath>
#include <string>

#include "VisualTestKinds.h"
#include "platform/com/Variant.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/visual/KTVisualContainer.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

// Builds the child id that the accessibility methods expect. Id 0 means the object itself; a test
// passes another id to ask for a child.
VARIANT SelfId(VARTYPE type = VT_I4, LONG id = 0)
{
    VARIANT v{};
    v.vt = type;
    v.lVal = id;
    return v;
}

// Takes over the string: it is freed here, so the caller must not use the pointer again.
// Characters are narrowed one by one, which suits the plain ASCII texts of these tests. Null
// becomes a visible word, so a missing string differs from an empty one.
std::string ReadText(BSTR text)
{
    if (text == nullptr) return "<null>";
    std::string out;
    for (const WCHAR* p = text; *p != 0; ++p) out += static_cast<char>(*p);
    SysFreeString(text);
    return out;
}

// Runs the virtual clock in small steps, pumping the timers between them.
void RunClock(DWORD ms)
{
    // Whole steps of 25 ms are taken, so a time that is no multiple is rounded up: 1100 makes 44
    // steps, while 30 would advance the clock by 50. Pumping after each step lets timers fire
    // along the way instead of once after a single jump.
    for (DWORD done = 0; done < ms; done += 25) {
        HeadlessDesktop::AdvanceTime(25);
        PumpUntilIdle();
    }
}

// Each row puts a fresh object into the container, sets mode, flags and selection, and then
// compares the handle count and the hit code at one point.
TEST(KTBaseVisualObjectEdit, TrackingAndHitTable)
{
    CKTVisualContainer container;
    container.SetEditMode(TRUE);
    // The arguments run left, right, top, bottom: the rectangle spans 100 to 200 across and 100 to
    // 150 down.
    const CKTRect rect(100, 200, 100, 150);
    // Handle centres: corners and edge middles of the rectangle.
    const CKTPoint topLeft(100, 100), bottomRight(200, 150), topRight(200, 100), bottomLeft(100, 150);
    const CKTPoint left(100, 125), right(200, 125), top(150, 100), bottom(150, 150), inside(150, 125);
    // A fixed edge takes away the three handles on it, so 8 becomes 5. Two adjoining fixed edges
    // share a corner, so they take away 5 and leave 3. A point where a handle is missing falls
    // through to the body, hence kHitMove on the rectangle's edge, but kHitNone at (96, 96), which
    // lies outside it.
    const struct {
        UINT flags;
        BOOL selected;
        BOOL editMode;
        int handles;
        CKTPoint at;
        int hit;
        const char* why;
    } rows[] = {
        {0, TRUE, TRUE, 8, inside, CKTBaseVisualObject::kHitMove, "the body moves"},
        {0, TRUE, TRUE, 8, CKTPoint(96, 96), CKTBaseVisualObject::kHitTopLeft, "a handle outside the rectangle hits"},
        {0, TRUE, TRUE, 8, bottomRight, CKTBaseVisualObject::kHitBottomRight, "corner"},
        {0, TRUE, TRUE, 8, topRight, CKTBaseVisualObject::kHitTopRight, "corner"},
        {0, TRUE, TRUE, 8, bottomLeft, CKTBaseVisualObject::kHitBottomLeft, "corner"},
        {0, TRUE, TRUE, 8, left, CKTBaseVisualObject::kHitLeft, "edge"},
        {0, TRUE, TRUE, 8, right, CKTBaseVisualObject::kHitRight, "edge"},
        {0, TRUE, TRUE, 8, top, CKTBaseVisualObject::kHitTop, "edge"},
        {0, TRUE, TRUE, 8, bottom, CKTBaseVisualObject::kHitBottom, "edge"},
        {0, FALSE, TRUE, 0, CKTPoint(96, 96), CKTBaseVisualObject::kHitNone, "no handles unless selected"},
        {0x1, TRUE, TRUE, 8, inside, CKTBaseVisualObject::kHitInside, "cannot be moved"},
        {0x2, TRUE, TRUE, 0, CKTPoint(96, 96), CKTBaseVisualObject::kHitNone, "cannot be resized: no handles"},
        {0x2, TRUE, TRUE, 0, inside, CKTBaseVisualObject::kHitMove, "still moves"},
        {0x20, TRUE, TRUE, 5, left, CKTBaseVisualObject::kHitMove, "fixed left edge: no left handles"},
        {0x40, TRUE, TRUE, 5, right, CKTBaseVisualObject::kHitMove, "fixed right edge"},
        {0x80, TRUE, TRUE, 5, top, CKTBaseVisualObject::kHitMove, "fixed top edge"},
        {0x100, TRUE, TRUE, 5, bottom, CKTBaseVisualObject::kHitMove, "fixed bottom edge"},
        {0x20 | 0x80, TRUE, TRUE, 3, topLeft, CKTBaseVisualObject::kHitMove, "two fixed edges"},
        {0, FALSE, FALSE, 0, inside, CKTBaseVisualObject::kHitInside, "outside edit mode: inside"},
        {0, FALSE, FALSE, 0, CKTPoint(250, 125), CKTBaseVisualObject::kHitNone, "outside"},
    };
    for (const auto& row : rows) {
        // A new object for each row keeps flags and selection from leaking into the next one. The
        // pointer is not used after RemoveAll.
        RecordingObject* object = new RecordingObject(rect);
        container.Add(object);
        container.SetEditMode(row.editMode);
        object->SetEditFlags(row.flags);
        if (row.selected) container.Select(object);
        EXPECT_EQ(object->GetHandleCount(), row.handles) << row.why;
        EXPECT_EQ(object->HitTest(row.at), row.hit) << row.why;
        // Rows may switch edit mode off, so it is put back before the container is emptied and the
        // next object added.
        container.SetEditMode(TRUE);
        container.RemoveAll();
    }
}

// Follows one selected object through a tracking rectangle that is too small, a minimum with a
// zero side, and a rectangle whose sides are swapped.
TEST(KTBaseVisualObjectEdit, MarginMinimumAndInvertedRectangles)
{
    CKTVisualContainer container;
    container.SetEditMode(TRUE);
    RecordingObject* object = new RecordingObject(CKTRect(10, 60, 10, 40));
    container.Add(object);
    container.Select(object);
    object->minSize = CKTSize(20, 20);
    const CKTRect before = object->GetTrackingRect();
    // 15 wide against a minimum of 20: the change is refused and the handles go, although the
    // rectangle kept is the old one, 50 by 30.
    object->SetTrackingRect(CKTRect(10, 25, 10, 40));
    EXPECT_EQ(object->GetTrackingRect(), before) << "below the minimum: the old tracking rectangle stays";
    EXPECT_EQ(object->GetHandleCount(), 0) << "without handles";
    // With a zero width the whole minimum is off, so a rectangle just 2 wide is accepted below.
    object->minSize = CKTSize(0, 20);
    object->SetTrackingRect(CKTRect(10, 12, 10, 40));
    EXPECT_EQ(object->GetTrackingRect(), CKTRect(10, 12, 10, 40)) << "a minimum with a zero side is none";

    // An inverted rectangle (a connector's) hits as its normalised area.
    object->SetEditFlags(CKTBaseVisualObject::kEditInvertedRect);
    // Left 60 and right 10, top 40 and bottom 10 normalise to 10 to 60 across and 10 to 40 down,
    // which contains the point (30, 20).
    object->SetRect(CKTRect(60, 10, 40, 10), FALSE);
    // Deselected first, so that no handle can answer in place of the body.
    container.ClearSelection(FALSE);
    EXPECT_EQ(object->HitTest(CKTPoint(30, 20)), CKTBaseVisualObject::kHitMove);
    EXPECT_EQ(object->GetRect(), CKTRect(60, 10, 40, 10)) << "the rectangle stays inverted";
}

TEST(KTBaseVisualObjectRect, ChangesRedrawsAndTheUnscaledRectangle)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    OwnerWindow owner(spy);
    RecordingObject object(CKTRect(0, 50, 0, 50));
    object.SetOwnerWnd(owner.get());
    // Creating the owner and attaching the object may already have caused paints. They are pumped
    // out and forgotten, so the count below starts at zero.
    PumpUntilIdle();
    spy.Clear();

    object.rectChanges.clear();
    object.SetRect(CKTRect(0, 50, 0, 50), TRUE);
    EXPECT_TRUE(object.rectChanges.empty()) << "unchanged: no OnRectChanged";
    // Read without pumping first, so the paint has to have happened inside SetRect.
    EXPECT_EQ(spy.Count("owner", WM_PAINT), 1) << "but one repaint";

    object.SetRect(CKTRect(10, 60, 0, 50), FALSE);
    ASSERT_EQ(object.rectChanges.size(), 1u);
    EXPECT_EQ(object.rectChanges[0], CKTRect(0, 50, 0, 50)) << "told the old rectangle";

    // The unscaled rectangle survives a change made while rescaling, and a
    // change at ratio 1; any other change drops it.
    object.SetUnscaledRect(CKTRect(1, 2, 3, 4));
    // The ratio has not been set yet, so this change counts as one at ratio 1 and keeps the stored
    // rectangle.
    object.SetRect(CKTRect(0, 10, 0, 10), FALSE);
    EXPECT_TRUE(object.HasUnscaledRect()) << "ratio 1";
    object.SetScaleRatio(CKTSize(2.0, 2.0));
    // The flag marks the change as part of the scaling itself. At ratio 2 the same SetRect without
    // it would drop the stored rectangle.
    object.SetRescaling(TRUE);
    object.SetRect(CKTRect(0, 20, 0, 20), FALSE);
    object.SetRescaling(FALSE);
    EXPECT_TRUE(object.HasUnscaledRect()) << "rescaling";
    // Restoring sets the rectangle while the ratio is 2 and rescaling is off, so it drops the
    // stored value as it uses it. A second restore then has nothing to return and fails.
    EXPECT_TRUE(object.RestoreUnscaledRect());
    EXPECT_EQ(object.GetRect(), CKTRect(1, 2, 3, 4));
    EXPECT_FALSE(object.HasUnscaledRect()) << "restoring at ratio 2 is a change of its own";
    EXPECT_FALSE(object.RestoreUnscaledRect());
    object.SetOwnerWnd(nullptr);
}

// Follows one data object through a full animation and then through one cut short, with time moved
// by RunClock alone.
TEST(KTBaseVisualObjectValue, AnimationsOnTheVirtualClock)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    OwnerWindow owner(spy);
    RecordingObject object(CKTRect(0, 40, 0, 40));
    object.SetOwnerWnd(owner.get());
    // This becomes data object 0, so index 1 is still refused below.
    object.AddData(new CKTVisualDataObject);
    object.range = 100.0;

    EXPECT_FALSE(object.SetValue(1.0, 1, 0, FALSE)) << "no data object 1";
    ASSERT_TRUE(object.SetValue(50.0, 0, 200, TRUE));
    // GetValue gives the target while the animation is running; the steps on the way there are
    // what the object records in animated.
    EXPECT_EQ(object.GetValue(0), 50.0) << "stored at once";
    CKTVisualDataObject* data = object.GetDataObject(0);
    EXPECT_TRUE(data->IsAnimationRunning());
    EXPECT_DOUBLE_EQ(data->GetLastRequest().seconds, 2.0) << "time 200 on range 100";
    // Taken before the clock moves, so that the comparison below counts repaints caused by the
    // animation steps.
    const int redraws = object.GetRedrawRequestCount();
    // Half of the 2 seconds. The 1100 ms further down bring the total to 2100, just past the end,
    // so the finish must have been reported by then.
    RunClock(1000);
    EXPECT_TRUE(data->IsAnimationRunning()) << "halfway";
    ASSERT_FALSE(object.animated.empty()) << "the owner hears of every step";
    EXPECT_GT(object.GetRedrawRequestCount(), redraws) << "and repaints";
    RunClock(1100);
    EXPECT_FALSE(data->IsAnimationRunning());
    EXPECT_EQ(object.finished, 1);

    // A running animation stops without notification; a zero range sets at once.
    object.SetValue(10.0, 0, 200, FALSE);
    // Makes sure there is an animation to stop; otherwise the checks after the next SetValue would
    // prove nothing.
    ASSERT_TRUE(data->IsAnimationRunning());
    object.range = 0.0;
    // With a range of 0 the requested time is ignored: the running animation ends and 20 is in
    // place at once. The finish count stays at the 1 left by the first animation.
    object.SetValue(20.0, 0, 200, FALSE);
    EXPECT_FALSE(data->IsAnimationRunning());
    EXPECT_EQ(object.finished, 1) << "stopped silently";
    EXPECT_EQ(object.GetValue(0), 20.0);
    object.SetOwnerWnd(nullptr);
}

// Asks a lone object, with neither container nor owner window, for its accessible properties,
// first singly and then for each combination in the table.
TEST(KTBaseVisualObjectAccess, AnswerTable)
{
    RecordingObject object(CKTRect(5, 25, 5, 15));
    object.SetName("Dial");
    // Read only after a call that answered S_OK. ReadText frees the string, so after an S_FALSE
    // the variable may still hold a pointer that is already gone.
    BSTR text = nullptr;
    EXPECT_EQ(object.get_accName(SelfId(), &text), S_OK);
    EXPECT_EQ(ReadText(text), "Dial");
    EXPECT_EQ(object.get_accName(SelfId(VT_I4, 2), &text), S_FALSE) << "no children";
    EXPECT_EQ(object.get_accValue(SelfId(), &text), S_FALSE) << "no data objects";
    object.AddData(new CKTVisualDataObject);
    EXPECT_EQ(object.get_accValue(SelfId(), &text), S_OK) << "a reading of zero is a value";
    // The value is written with six decimals, so 0 reads as 0.000000 and 12.5 as 12.500000.
    EXPECT_EQ(ReadText(text), "0.000000");
    object.SetValue(12.5);
    EXPECT_EQ(object.get_accValue(SelfId(), &text), S_OK);
    EXPECT_EQ(ReadText(text), "12.500000");
    EXPECT_EQ(object.get_accDescription(SelfId(), &text), S_FALSE);

    // The object has to be both interactive and enabled to change its role, lose the 0x40 bit from
    // its state and offer a default action. Lacking either one gives the same answers as the first
    // row.
    const struct {
        BOOL interactive;
        BOOL enabled;
        BOOL selected;
        LONG role;
        LONG state;
        HRESULT action;
    } rows[] = {
        {FALSE, TRUE, FALSE, 16, 0x300040, S_FALSE},
        {TRUE, TRUE, FALSE, 43, 0x300000, S_OK},
        {TRUE, FALSE, FALSE, 16, 0x300040, S_FALSE},
    };
    for (const auto& row : rows) {
        object.SetInteractive(row.interactive);
        object.SetEnabled(row.enabled);
        VARIANT answer{};
        EXPECT_EQ(object.get_accRole(SelfId(), &answer), S_OK);
        EXPECT_EQ(answer.lVal, row.role);
        EXPECT_EQ(object.get_accState(SelfId(), &answer), S_OK);
        EXPECT_EQ(answer.lVal, row.state);
        // Starts as null in each row, so a row without an action reads as <null> and not as the
        // string freed in the row before.
        BSTR action = nullptr;
        EXPECT_EQ(object.get_accDefaultAction(SelfId(), &action), row.action);
        EXPECT_EQ(ReadText(action), row.action == S_OK ? "Open" : "<null>");
    }
    long l = 0, t = 0, w = 0, h = 0;
    EXPECT_EQ(object.accLocation(&l, &t, &w, &h, SelfId()), S_FALSE) << "no owner window";
    VARIANT hit{};
    // The point (1, 1) lies outside the object's rectangle, which starts at 5, and the answer is
    // still the object itself.
    EXPECT_EQ(object.accHitTest(1, 1, &hit), S_OK);
    EXPECT_EQ(hit.lVal, 0) << "always the object itself";
    EXPECT_EQ(object.get_accName(SelfId(), nullptr), E_INVALIDARG);
    EXPECT_EQ(object.get_accRole(SelfId(), nullptr), E_INVALIDARG);
    // The object has no owner window, which alone would give S_FALSE as above. E_INVALIDARG shows
    // that the pointers are checked first.
    EXPECT_EQ(object.accLocation(nullptr, &t, &w, &h, SelfId()), E_INVALIDARG);
    EXPECT_EQ(object.get_accParent(nullptr), E_INVALIDARG);
}

TEST(KTBaseVisualObjectAccess, LocationOnTheScreen)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    marlevo::testkit::MessageSpy::ClassName();
    CWnd host;
    host.Attach(spy.Create("host", WS_POPUP | WS_VISIBLE, 30, 40, 200, 100));
    // Fractions chosen so that the order of truncating shows. The edges are cut first: 5.7 and
    // 25.2 become 5 and 25, giving width 20, where cutting the difference 19.5 would give 19.
    // Likewise 5.9 and 15.1 give height 10, not 9. The borderless host adds its origin: 30 + 5 =
    // 35 and 40 + 5 = 45.
    RecordingObject object(CKTRect(5.7, 25.2, 5.9, 15.1));
    object.SetOwnerWnd(&host);
    long l = 0, t = 0, w = 0, h = 0;
    ASSERT_EQ(object.accLocation(&l, &t, &w, &h, SelfId()), S_OK);
    EXPECT_EQ(l, 35);
    EXPECT_EQ(t, 45);
    EXPECT_EQ(w, 20) << "truncated coordinates";
    EXPECT_EQ(h, 10);
    // The window is destroyed on the next line while the object still lives, so the link is cut
    // first. Detach keeps the CWnd destructor from destroying the same window again.
    object.SetOwnerWnd(nullptr);
    ::DestroyWindow(host.Detach());
}

}  // namespace
