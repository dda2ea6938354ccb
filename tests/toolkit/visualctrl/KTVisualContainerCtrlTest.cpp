// The visual container control on the headless desktop: creation and
// subclassing, the routing of its message filter, click-and-hold on the
// virtual clock, painting, accessibility held past the control's end, and
// the answers the models get about their host window.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <vector>

#include "VisualCtrlFixture.h"
#include "platform/a11y/Accessible.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/user/Inject.h"
#include "toolkit/visual/KTVisualMessages.h"
#include "toolkit/visual/KTVisualQueries.h"
#include "toolkit/visualctrl/KTVisualCtrl.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::user::InjectMouseButton;
using marlevo::user::InjectMouseMove;
using marlevo::user::MouseButton;

// A container that records the keys and moves it is given.
class RecordingContainer : public CKTVisualContainer {
    // Needed by SetContainerClass: the control creates its container from the runtime class, so
    // the class must be creatable by it.
    DECLARE_DYNCREATE(RecordingContainer)

public:
    BOOL OnKeyboardDown(UINT key, UINT repeat, UINT flags) override
    {
        keys.push_back(key);
        // The base class runs first, so its own key handling is kept. Escape and Return are then
        // reported as handled whatever it answered, which lets the test see from the filter's
        // answer that the key got here.
        return CKTVisualContainer::OnKeyboardDown(key, repeat, flags) || key == VK_ESCAPE || key == VK_RETURN;
    }
    void OnMouseMove(const CKTPoint& point) override
    {
        // The point is noted as it arrives, before the base class acts on it, so the test sees the
        // coordinates the control passed in.
        moves.push_back(point);
        CKTVisualContainer::OnMouseMove(point);
    }
    BOOL WantReturnKey() override { return wantReturn; }

    std::vector<UINT> keys;
    std::vector<CKTPoint> moves;
    // The test switches this to decide whether the filter may hand Return to the container.
    BOOL wantReturn = FALSE;
};
IMPLEMENT_DYNCREATE(RecordingContainer, CKTVisualContainer)

// A control that counts what reaches its window procedure after the filter.
class CountingCtrl : public CKTVisualContainerCtrl {
public:
    int Reached(UINT message) const
    {
        int count = 0;
        for (UINT seen : m_seen) count += seen == message ? 1 : 0;
        return count;
    }
    // Counts the request and then lets the base class carry it out, so counting does not change
    // how the control repaints.
    void RedrawLayered() override
    {
        ++layeredRepaints;
        CKTVisualContainerCtrl::RedrawLayered();
    }
    int layeredRepaints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_seen.push_back(message);
        return CKTVisualContainerCtrl::WindowProc(message, wParam, lParam);
    }

private:
    std::vector<UINT> m_seen;
};

TEST(KTVisualContainerCtrl, CreationTable)
{
    ParentWindow window;
    const HWND parent = window.parent;

    {
        CKTVisualContainerCtrl ctrl;
        // The tooltip flag and the object are set before Create, because creation is the step
        // under test: it makes the tooltip and passes the window's disabled state on to the
        // objects already there.
        ctrl.m_bIsTooltip = TRUE;
        RecordingObject* object = new RecordingObject(CKTRect(5, 25, 5, 25));
        ctrl.GetVisualContainer()->Add(object);
        ASSERT_TRUE(ctrl.Create(CRect(0, 0, 200, 150), CWnd::FromHandle(parent), 1, WS_CHILD | WS_DISABLED));
        // The container was given no rectangle, so it takes the client area of 200 by 150, written
        // here as left, right, top, bottom.
        EXPECT_EQ(ctrl.GetRect(), CKTRect(0, 200, 0, 150)) << "an empty rectangle gets the client rectangle";
        EXPECT_FALSE(object->IsEnabled()) << "a window created disabled disables the objects";
        EXPECT_EQ(ctrl.GetVisualContainer()->GetParentWnd(), &ctrl) << "the control hosts the container";
        ASSERT_NE(ctrl.GetToolTipCtrl(), nullptr) << "tooltips enabled make the tooltip";
        EXPECT_NE(ctrl.GetToolTipCtrl()->GetSafeHwnd(), nullptr);
        EXPECT_EQ(ctrl.GetVisualContainer()->GetDPI(), 96);
        // The window is destroyed explicitly while its parent still exists and before the control
        // object leaves the block.
        ctrl.DestroyWindow();
    }
    {
        // A control placed on a dialog template: a window made first, then subclassed.
        const HWND item = ::CreateWindowExA(0, CKTBaseVisualCtrl::GetWindowClassName(), "", WS_CHILD | WS_VISIBLE, 0,
                                            0, 120, 80, parent, nullptr, nullptr, nullptr);
        CKTVisualContainerCtrl ctrl;
        ASSERT_TRUE(ctrl.SubclassWindow(item));
        EXPECT_EQ(ctrl.GetVisualContainer()->GetParentWnd(), &ctrl);
        EXPECT_EQ(ctrl.GetRect(), CKTRect(0, 120, 0, 80));
        // The window was created with WS_CHILD and WS_VISIBLE alone, so this style bit can only
        // have been added while subclassing.
        EXPECT_NE(ctrl.GetStyle() & SS_NOTIFY, 0u);
        EXPECT_EQ(ctrl.GetToolTipCtrl(), nullptr) << "no tooltip unless enabled";
        ctrl.DestroyWindow();
    }
}

// Each message goes through the control's filter; the table says whether
// the filter consumed it, whether the mouse is captured afterwards, and
// whether the window's own handling saw it.
TEST(KTVisualContainerCtrl, RoutingTable)
{
    ParentWindow window;
    const HWND parent = window.parent;
    // The container covers 100 by 100 of a 200 by 150 client area, and the object spans 20 to 60
    // both ways. So (30, 30) hits the object, and (150, 120) is inside the window but outside the
    // container.
    const struct {
        BOOL editMode;
        UINT message;
        int x;
        int y;
        BOOL consumed;
        BOOL captured;
        const char* why;
    } rows[] = {
        {TRUE, WM_LBUTTONDOWN, 30, 30, TRUE, TRUE, "a press the container takes is captured and consumed"},
        {FALSE, WM_LBUTTONDOWN, 30, 30, FALSE, FALSE, "a refused press goes on to the window"},
        {TRUE, WM_LBUTTONDOWN, 150, 120, FALSE, FALSE, "a press outside the container rectangle is refused"},
        {TRUE, WM_RBUTTONDOWN, 30, 30, FALSE, FALSE, "the right button is not the container's outside selection"},
        {FALSE, WM_LBUTTONUP, 30, 30, TRUE, FALSE, "the left release is always consumed"},
        {FALSE, WM_RBUTTONUP, 30, 30, FALSE, FALSE, "the right release never"},
        {FALSE, WM_MBUTTONUP, 30, 30, FALSE, FALSE, "nor the middle one"},
    };
    for (const auto& row : rows) {
        // A new control for each row, so neither a capture nor a selection carries over from the
        // row before.
        CKTVisualContainerCtrl ctrl;
        ctrl.Create(CRect(0, 0, 200, 150), CWnd::FromHandle(parent), 1);
        CKTVisualContainer& container = *ctrl.GetVisualContainer();
        container.SetRect(CKTRect(0, 100, 0, 100), TRUE);
        container.Add(new RecordingObject(CKTRect(20, 60, 20, 60)));
        container.SetEditMode(row.editMode);
        MSG msg = Message(ctrl.GetSafeHwnd(), row.message, 0, row.x, row.y);
        EXPECT_EQ(ctrl.PreTranslateMessage(&msg), row.consumed) << row.why;
        EXPECT_EQ(ctrl.IsCaptured(), row.captured) << row.why;
        // The control's own flag and the system's capture are checked separately, since one could
        // be set or cleared without the other.
        EXPECT_EQ(::GetCapture() == ctrl.GetSafeHwnd(), row.captured != FALSE) << row.why;
        ::ReleaseCapture();
        ctrl.DestroyWindow();
    }
}

// Moves and releases outside the container still reach it while the mouse
// is captured, so a drag in edit mode that leaves the container moves the
// object; the move messages reach the parent. The script runs injected
// input through the application's loop.
TEST(KTVisualContainerCtrl, ScriptedDragLeavingTheContainer)
{
    // The script pumps after each input because the press has to be handled, and the mouse
    // captured, before the move outside the container arrives.
    VisualCtrlFixture f;
    f.container().SetRect(CKTRect(0, 100, 0, 100), TRUE);
    f.container().SetEditMode(TRUE);
    InjectMouseMove(f.Screen(40, 40));
    InjectMouseButton(MouseButton::Left, true);
    PumpTranslated();
    InjectMouseMove(f.Screen(140, 120));
    PumpTranslated();
    InjectMouseButton(MouseButton::Left, false);
    PumpTranslated();
    // The cursor goes from (40, 40) to (140, 120), so the object shifts by 100 across and 80 down.
    // Its new right edge 180 and bottom edge 140 lie well past the container's 100.
    EXPECT_EQ(f.object->GetRect(), CKTRect(120, 180, 100, 140));
    // Exactly one notice before the move and one after it for the whole drag.
    EXPECT_EQ(f.spy.Count("parent", VIVI_CONTAINER_BEFORE_OBJECT_MOVE), 1);
    EXPECT_EQ(f.spy.Count("parent", VIVI_CONTAINER_OBJECT_MOVED), 1);
    EXPECT_FALSE(f.ctrl.IsCaptured());
}

TEST(KTVisualContainerCtrl, KeysWheelAndChildMoves)
{
    ParentWindow window;
    const HWND parent = window.parent;
    CKTVisualContainerCtrl ctrl;
    // The class must be chosen before the container is first asked for or the window is made, or
    // the cast below would find a container of the standard class.
    ctrl.SetContainerClass(RUNTIME_CLASS(RecordingContainer));
    ctrl.Create(CRect(0, 0, 200, 150), CWnd::FromHandle(parent), 1);
    auto* container = dynamic_cast<RecordingContainer*>(ctrl.GetVisualContainer());
    ASSERT_NE(container, nullptr) << "the container made from its class";

    MSG escape = Message(ctrl.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 1, 0);
    EXPECT_TRUE(ctrl.PreTranslateMessage(&escape)) << "Escape always reaches the container first";
    MSG enter = Message(ctrl.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 1, 0);
    EXPECT_FALSE(ctrl.PreTranslateMessage(&enter)) << "Return only when the container wants it";
    container->wantReturn = TRUE;
    EXPECT_TRUE(ctrl.PreTranslateMessage(&enter));
    // Return was sent twice and is recorded once: the one refused by the filter never reached the
    // container.
    EXPECT_EQ(container->keys, (std::vector<UINT>{VK_ESCAPE, VK_RETURN}));

    // A hosted window at (50, 40): its move arrives in the control's coordinates.
    const HWND child = ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 50, 40, 30, 20, ctrl.GetSafeHwnd(),
                                         nullptr, nullptr, nullptr);
    // The child sits at (50, 40) and the cursor at (5, 6) inside it, so the container must be told
    // (50 + 5, 40 + 6) = (55, 46).
    MSG move = Message(child, WM_MOUSEMOVE, 0, 5, 6);
    ctrl.PreTranslateMessage(&move);
    ASSERT_FALSE(container->moves.empty());
    EXPECT_EQ(container->moves.back(), CKTPoint(55, 46)) << "mapped from the child to the control";

    container->EnableScrollBars(TRUE);
    // An object reaching down to 900 in a control 150 high gives the vertical bar something to
    // scroll.
    container->Add(new RecordingObject(CKTRect(10, 50, 10, 900)));
    // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages here, so the point
    // is converted before it goes into the message.
    POINT screen{20, 20};
    ::ClientToScreen(ctrl.GetSafeHwnd(), &screen);
    // The wheel distance is the high word of wParam, and a negative one means down. The cast to
    // WORD keeps the sign bits from spreading beyond that word.
    MSG wheel = Message(child, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), screen.x, screen.y);
    EXPECT_FALSE(ctrl.PreTranslateMessage(&wheel)) << "the wheel aimed at a child window is left alone";
    EXPECT_EQ(container->GetScrollOffset().y, 0.0);
    // The same message is sent again with just the target window changed, so the target alone
    // explains the different outcome.
    wheel.hwnd = ctrl.GetSafeHwnd();
    EXPECT_TRUE(ctrl.PreTranslateMessage(&wheel));
    EXPECT_GT(container->GetScrollOffset().y, 0.0) << "one notch down scrolls the content";
    ctrl.DestroyWindow();
}

// Presses the down arrow of the container's own vertical bar (inside the
// client area) over tall content; the arrow's screen point.
POINT HoldDownArrow(VisualCtrlFixture& f)
{
    // With this flag off the bars are drawn by the container within its own rectangle, where
    // injected client-area clicks can reach them.
    f.container().SetNcScrollBars(FALSE);
    f.container().EnableScrollBars(TRUE);
    f.container().Add(new RecordingObject(CKTRect(10, 50, 10, 2000)));
    const CKTRect bar = f.container().GetVertScrollBar().GetRect();
    EXPECT_GT(bar.Height(), 0.0);
    // Halfway across the bar and 4 above its lower edge, a point inside the down arrow. The bar's
    // rectangle is read after the tall content is added, so it reflects the final layout.
    const POINT arrow = f.Screen(static_cast<int>((bar.left + bar.right) / 2), static_cast<int>(bar.bottom - 4));
    InjectMouseMove(arrow);
    // The button is left down on return; the caller has to release it.
    InjectMouseButton(MouseButton::Left, true);
    PumpTranslated();
    return arrow;
}

// An arrow of the container's vertical bar held down steps every 200 ms
// while the cursor stays on it; outside it the ticks do nothing, and the
// release stops the timer.
TEST(KTVisualContainerCtrl, ClickAndHoldOnAScrollBarArrow)
{
    VisualCtrlFixture f;
    const POINT arrow = HoldDownArrow(f);
    ASSERT_TRUE(f.ctrl.IsCaptured());
    // Advances the virtual clock in slices of 10 ms, pumps messages after each, and counts the
    // slices in which the offset changed. Slices much shorter than the period keep two ticks from
    // being counted as one. The step made by the press itself lies before the first reading and is
    // not counted.
    const auto holdSteps = [&f](DWORD milliseconds) {
        int steps = 0;
        double offset = f.container().GetScrollOffset().y;
        for (DWORD t = 0; t < milliseconds; t += 10) {
            HeadlessDesktop::AdvanceTime(10);
            PumpTranslated();
            const double now = f.container().GetScrollOffset().y;
            steps += now != offset ? 1 : 0;
            offset = now;
        }
        return steps;
    };
    // 1000 ms divided by a period of 200 ms gives 5 steps.
    EXPECT_EQ(holdSteps(1000), 5) << "every 200 ms for a second";
    InjectMouseMove(f.Screen(30, 30));
    PumpTranslated();
    // 600 ms would hold three ticks. The button is still down, so the cursor's place is what stops
    // the steps.
    EXPECT_EQ(holdSteps(600), 0) << "the cursor outside the arrow";
    // The cursor goes back onto the arrow before the release. A timer still running would then
    // step again, so the last zero can be put down to the release and not to the cursor's place.
    InjectMouseMove(arrow);
    InjectMouseButton(MouseButton::Left, false);
    PumpTranslated();
    EXPECT_EQ(holdSteps(600), 0) << "the release stops the timer";
}

// WM_CANCELMODE while an arrow is held releases the mouse and stops the
// repetition.
TEST(KTVisualContainerCtrl, CancelModeStopsClickAndHold)
{
    VisualCtrlFixture f;
    HoldDownArrow(f);
    ASSERT_TRUE(f.ctrl.IsCaptured());
    // The message goes straight into the control's filter, which is where the capture and the
    // repetition are ended.
    MSG cancel = Message(f.ctrl.GetSafeHwnd(), WM_CANCELMODE, 0, 0, 0);
    f.ctrl.PreTranslateMessage(&cancel);
    EXPECT_FALSE(f.ctrl.IsCaptured());
    EXPECT_EQ(::GetCapture(), nullptr);
    const double offset = f.container().GetScrollOffset().y;
    // 60 slices of 10 ms make 600 ms, three repeat periods. The button is still down and the
    // cursor still on the arrow, so without the cancel the offset would have changed.
    for (int t = 0; t < 60; ++t) {
        HeadlessDesktop::AdvanceTime(10);
        PumpTranslated();
    }
    EXPECT_EQ(f.container().GetScrollOffset().y, offset) << "no more steps";
    // Ends the press begun by HoldDownArrow, so the injected button is not left down.
    InjectMouseButton(MouseButton::Left, false);
    PumpTranslated();
}

TEST(KTVisualContainerCtrl, PaintingClipsAndPostedRedraws)
{
    VisualCtrlFixture f;
    // Gets the first paint out of the way, so the draws recorded after the clear come from the
    // steps below.
    f.ctrl.UpdateWindow();
    f.object->draws.clear();
    f.object->SetDirty(TRUE, FALSE);
    // The invalid area is a small patch around the object, and UpdateWindow paints it at once
    // without waiting for the message loop.
    f.ctrl.InvalidateRect(CRect(30, 30, 40, 40));
    f.ctrl.UpdateWindow();
    EXPECT_FALSE(f.object->draws.empty()) << "a dirty object is drawn";
    EXPECT_FALSE(f.ctrl.IsDirty()) << "and clean afterwards";

    f.object->draws.clear();
    f.ctrl.SendMessage(VIVI_POSTREDRAW, 1, 0);
    // SendMessage returns after the message is handled, so the draws can be compared straight
    // away, with no pumping.
    EXPECT_EQ(f.object->draws, (std::vector<DWORD>{1, 2})) << "wParam 1: the objects are drawn anew";
    f.ctrl.SendMessage(VIVI_POSTREDRAW, 0, 0);
    // The list is not cleared between the two messages: two entries from the first and two from
    // this one make 4.
    EXPECT_EQ(f.object->draws.size(), 4u) << "the window is redrawn either way";
}

TEST(KTVisualContainerCtrl, AccessibleObjectOutlivesTheControl)
{
    ParentWindow window;
    const HWND parent = window.parent;
    // A global switch shared by the whole program, so it is set before the control is created and
    // put back at the end of the test.
    globalData.bAccessibility = TRUE;
    auto ctrl = std::make_unique<CKTVisualContainerCtrl>();
    ctrl->Create(CRect(0, 0, 200, 150), CWnd::FromHandle(parent), 1);
    ctrl->GetVisualContainer()->Add(new RecordingObject(CKTRect(5, 25, 5, 25)));
    ctrl->GetVisualContainer()->EnableScrollBars(TRUE);
    IAccessible* accessible = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(ctrl->GetSafeHwnd(), OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(&accessible)),
              S_OK);
    ASSERT_NE(accessible, nullptr);
    long count = 0;
    EXPECT_EQ(accessible->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3) << "the object and the two bars";

    // First the window goes, then the control object and its container. The test still holds its
    // own reference to the accessible object, which must stay callable until the Release below.
    ctrl->DestroyWindow();
    ctrl.reset();
    IDispatch* parentObject = nullptr;
    EXPECT_EQ(accessible->get_accParent(&parentObject), S_FALSE) << "the container knows no window any more";
    // After the control's end only a valid answer is required; the number of children is not
    // checked again.
    EXPECT_EQ(accessible->get_accChildCount(&count), S_OK);
    accessible->Release();
    globalData.bAccessibility = FALSE;
}

// What a model learns about its host window through the seam.
TEST(KTVisualContainerCtrl, HostAnswersThroughTheSeam)
{
    ParentWindow window;
    const HWND parent = window.parent;
    CountingCtrl ctrl;
    ctrl.Create(CRect(0, 0, 200, 150), CWnd::FromHandle(parent), 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    // A second control of the single-object kind, so the query has two kinds of host to tell
    // apart, with the plain parent window as the case of no host.
    CKTVisualCtrl single;
    single.Create(CRect(0, 0, 50, 50), CWnd::FromHandle(parent), 2);
    CKTVisualQueries& queries = KTGetVisualQueries();
    EXPECT_EQ(queries.GetVisualHostKind(ctrl.GetSafeHwnd()), kVisualContainerHost);
    EXPECT_EQ(queries.GetVisualHostKind(single.GetSafeHwnd()), kVisualObjectHost);
    EXPECT_EQ(queries.GetVisualHostKind(parent), kNoVisualHost);
    // The query must give the very pointer the control itself uses; a second manager made for the
    // query would fail here.
    EXPECT_EQ(queries.GetHostGraphicsManager(ctrl.GetSafeHwnd()), ctrl.GetGraphicsManager()) << "made once, kept";
    EXPECT_EQ(queries.GetHostGraphicsManager(parent), nullptr);

    EXPECT_FALSE(queries.HostHasFocus(ctrl.GetSafeHwnd()));
    ctrl.SetFocus();
    EXPECT_TRUE(queries.HostHasFocus(ctrl.GetSafeHwnd()));
    EXPECT_EQ(queries.GetHostDialogCode(ctrl.GetSafeHwnd()), 0u);
    // The member is the source of both answers, so the query and the window's own WM_GETDLGCODE
    // reply have to agree.
    ctrl.m_nDlgCode = DLGC_WANTALLKEYS;
    EXPECT_EQ(queries.GetHostDialogCode(ctrl.GetSafeHwnd()), static_cast<UINT>(DLGC_WANTALLKEYS));
    EXPECT_EQ(ctrl.SendMessage(WM_GETDLGCODE), DLGC_WANTALLKEYS);

    // An object on a layered control asks for the layered repaint.
    RecordingObject* object = new RecordingObject(CKTRect(5, 25, 5, 25));
    ctrl.GetVisualContainer()->Add(object);
    object->Redraw();
    // The window is not layered yet, so this redraw takes the ordinary way and the counter stays
    // at 0.
    EXPECT_EQ(ctrl.layeredRepaints, 0);
    ctrl.ModifyStyleEx(0, WS_EX_LAYERED);
    object->Redraw();
    ctrl.GetVisualContainer()->Redraw();
    // One layered repaint for the object's redraw and one for the container's. The style was
    // changed after creation, so it has to be looked up at the time of the redraw.
    EXPECT_EQ(ctrl.layeredRepaints, 2);
    single.DestroyWindow();
    ctrl.DestroyWindow();
}

}  // namespace
