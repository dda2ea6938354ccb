// The control window's own behaviour around its object: which clip a paint
// hands over, the frame its container's bars take and a press on an arrow
// in it, tips and info tips, and DPI notices that change nothing.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "VisualCtrlFixture.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/KTTabletGestures.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/visual/KTVisualMessages.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::user::InjectMouseMove;

// A painted object that notes the clip of each draw and has a tip.
class TipObject : public PaintedObject {
public:
    explicit TipObject(const CKTRect& rect) : PaintedObject(rect, RGB(90, 160, 90)) {}
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override
    {
        clips.push_back(clip);
        PaintedObject::OnDraw(gm, clip, flags);
    }
    BOOL GetToolTip(const CKTPoint&, CString& text, CString& more) override
    {
        text = tip;
        more = description;
        return !tip.IsEmpty();
    }
    std::vector<CKTRect> clips;
    CString tip = "text";
    CString description;
};

// A dirty object gets the whole container as its clip, a clean one the
// paint's own clip box.
TEST(KTBaseVisualCtrl, PaintClips)
{
    VisualCtrlFixture f;
    auto* object = new TipObject(CKTRect(20, 80, 20, 60));
    f.container().Add(object);
    f.ctrl.UpdateWindow();
    object->clips.clear();
    object->SetDirty(TRUE, FALSE);
    f.ctrl.InvalidateRect(CRect(30, 30, 40, 40));
    f.ctrl.UpdateWindow();
    ASSERT_FALSE(object->clips.empty());
    EXPECT_EQ(object->clips.back(), f.container().GetRect()) << "dirty: no clip";

    object->clips.clear();
    f.ctrl.InvalidateRect(CRect(30, 30, 40, 40));
    f.ctrl.UpdateWindow();
    ASSERT_FALSE(object->clips.empty());
    EXPECT_EQ(object->clips.back(), CKTRect(30, 40, 30, 40)) << "clean: the paint's clip box";
}

// The container's bars live in the control's frame: its margins, and a
// press on the down arrow there that steps at once and repeats while held.
TEST(KTBaseVisualCtrl, NonClientScrollBars)
{
    VisualCtrlFixture f;
    f.container().EnableScrollBars(TRUE);
    f.container().Add(new RecordingObject(CKTRect(10, 400, 10, 900)));
    f.ctrl.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    CKTRect margins;
    f.ctrl.GetNcMargins(margins);
    const double right = f.container().GetVertScrollBar().GetRect().Width() + 2;
    const double bottom = f.container().GetHorzScrollBar().GetRect().Height() + 2;
    EXPECT_EQ(margins, CKTRect(1, right, 1, bottom))
        << "left 1, top 1, the bars and 2 pixels on the right and at the bottom";
    CRect client;
    f.ctrl.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 200 - 1 - static_cast<int>(right));
    EXPECT_EQ(client.Height(), 150 - 1 - static_cast<int>(bottom));

    const CKTRect down = f.container().GetVertScrollBar().GetNextButtonRect();
    ASSERT_GT(down.Height(), 0.0);
    CRect window;
    f.ctrl.GetWindowRect(&window);
    const POINT arrow{window.left + static_cast<int>((down.left + down.right) / 2),
                      window.top + static_cast<int>((down.top + down.bottom) / 2)};
    InjectMouseMove(arrow);
    f.ctrl.SendMessage(WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(arrow.x, arrow.y));
    const double first = f.container().GetScrollOffset().y;
    EXPECT_GT(first, 0.0) << "the press steps once";
    EXPECT_TRUE(f.ctrl.IsCaptured());
    for (int t = 0; t < 60; ++t) {
        HeadlessDesktop::AdvanceTime(10);
        PumpTranslated();
    }
    EXPECT_GT(f.container().GetScrollOffset().y, first) << "and repeats while held";
    f.ctrl.SendMessage(WM_NCLBUTTONUP, HTBORDER, MAKELPARAM(arrow.x, arrow.y));
    EXPECT_FALSE(f.ctrl.IsCaptured());
}

// Click-and-hold runs a 200 ms timer only for a rectangle with an area.
TEST(KTBaseVisualCtrl, ClickAndHoldNeedsARectangle)
{
    VisualCtrlFixture f;
    const struct {
        CKTRect rect;
        BOOL timer;
    } rows[] = {
        {CKTRect(10, 30, 10, 30), TRUE},
        {CKTRect(10, 10, 10, 30), FALSE},
        {CKTRect(10, 30, 20, 20), FALSE},
    };
    for (const auto& row : rows) {
        f.container().SetClickAndHoldEvent(row.rect, 1001);
        f.ctrl.StartClickAndHold();
        EXPECT_EQ(::KillTimer(f.ctrl.GetSafeHwnd(), 1001), row.timer) << row.rect.Width() << " x " << row.rect.Height();
    }
}

// The timer that runs is the one stopped, even when the rectangle emptied
// while the button was held.
TEST(KTBaseVisualCtrl, ClickAndHoldStopsItsTimerWhenTheRectangleEmptiedMeanwhile)
{
    VisualCtrlFixture f;
    f.container().SetClickAndHoldEvent(CKTRect(10, 30, 10, 30), 1001);
    f.ctrl.StartClickAndHold();
    f.container().SetClickAndHoldEvent(CKTRect(), 0);  // the arrow went away under the held button
    f.ctrl.StopClickAndHold();
    EXPECT_FALSE(::KillTimer(f.ctrl.GetSafeHwnd(), 1001)) << "no timer left running";
}

// Asked before a pen's system gestures start, the window turns press-and-hold
// off while the process-wide switch says so.
TEST(KTBaseVisualCtrl, TabletGestureStatusFollowsThePressAndHoldSwitch)
{
    VisualCtrlFixture f;
    EXPECT_EQ(f.ctrl.SendMessage(WM_TABLET_QUERYSYSTEMGESTURESTATUS), 0);
    KTDisableTabletPressAndHold(TRUE);
    EXPECT_EQ(f.ctrl.SendMessage(WM_TABLET_QUERYSYSTEMGESTURESTATUS), LRESULT(TABLET_DISABLE_PRESSANDHOLD));
    KTDisableTabletPressAndHold(FALSE);
    EXPECT_EQ(f.ctrl.SendMessage(WM_TABLET_QUERYSYSTEMGESTURESTATUS), 0);
}

// Info tips: a new tip makes the popup with the text, an empty line and
// the description; the same tip only moves it with the cursor, kept inside
// the work area; an empty tip hides it.
TEST(KTBaseVisualCtrl, InfoTipFollowsTheCursorInsideTheWorkArea)
{
    VisualCtrlFixture f;
    f.ctrl.m_bInfoTips = TRUE;
    auto* object = new TipObject(CKTRect(0, 200, 0, 150));
    object->description = "description";
    f.container().RemoveAll();
    f.container().Add(object);
    const auto moveTo = [&f](int x, int y) {
        InjectMouseMove(f.Screen(x, y));
        PumpTranslated();
    };
    moveTo(20, 20);
    CKTPopupWindow* tip = f.ctrl.GetInfoTip();
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->GetSafeHwnd(), nullptr);
    moveTo(30, 25);
    EXPECT_EQ(f.ctrl.GetInfoTip(), tip) << "the same tip keeps its window";
    CRect placed;
    tip->GetWindowRect(&placed);
    const POINT cursor = f.Screen(30, 25);
    const RECT& work = globalData.rectVirtualWork;
    EXPECT_EQ(placed.left, std::min<LONG>(cursor.x + 20, work.right - placed.Width()));
    EXPECT_EQ(placed.top, std::min<LONG>(cursor.y + 20, work.bottom - placed.Height()));
    moveTo(195, 145);
    tip->GetWindowRect(&placed);
    EXPECT_LE(placed.right, work.right) << "kept inside on the right";
    EXPECT_LE(placed.bottom, work.bottom) << "and at the bottom";

    object->tip.Empty();
    moveTo(100, 100);
    EXPECT_EQ(f.ctrl.GetInfoTip(), nullptr) << "an empty tip hides it";
}

TEST(KTBaseVisualCtrl, TooltipsAreMadeOnlyForTheirType)
{
    VisualCtrlFixture f;
    EXPECT_EQ(f.ctrl.GetToolTipCtrl(), nullptr);
    f.ctrl.SendMessage(VIVI_UPDATETOOLTIPS, 0x40, 0);
    EXPECT_EQ(f.ctrl.GetToolTipCtrl(), nullptr) << "tooltips disabled";
    f.ctrl.m_bIsTooltip = TRUE;
    f.ctrl.SendMessage(VIVI_UPDATETOOLTIPS, 0x01, 0);
    EXPECT_EQ(f.ctrl.GetToolTipCtrl(), nullptr) << "a mask without the control's type";
    f.ctrl.SendMessage(VIVI_UPDATETOOLTIPS, 0x40, 0);
    ASSERT_NE(f.ctrl.GetToolTipCtrl(), nullptr);
    EXPECT_NE(f.ctrl.GetToolTipCtrl()->GetSafeHwnd(), nullptr);
}

// A DPI notice with an unchanged DPI tells the container nothing.
TEST(KTBaseVisualCtrl, UnchangedDpiChangesNothing)
{
    VisualCtrlFixture f;
    const CKTRect before = f.object->GetRect();
    f.ctrl.SendMessage(WM_DPICHANGED_AFTERPARENT);
    EXPECT_EQ(f.ctrl.GetDpi(), 96u);
    EXPECT_EQ(f.container().GetDPI(), 96);
    EXPECT_EQ(f.object->GetRect(), before);
}

}  // namespace

namespace {

// A container control made as a floating popup owned by the parent.
CKTVisualContainerCtrl* MakePopup(HWND owner, UINT flags)
{
    auto* popup = new CKTVisualContainerCtrl;
    popup->m_bIsPopup = TRUE;
    popup->m_nPopupFlags = flags;
    CreatePopupCtrl(*popup, owner, CRect(40, 40, 140, 120));
    popup->GetVisualContainer()->Add(new PaintedObject(CKTRect(10, 90, 10, 70), RGB(200, 40, 40)));
    return popup;
}

// In popup mode a press takes no focus, the application's deactivation
// closes the window unless it is asked to stay, and the window's end
// deletes the control (clean under ASan).
TEST(KTBaseVisualCtrl, PopupMode)
{
    VisualCtrlFixture f;
    f.ctrl.SetFocus();
    CKTVisualContainerCtrl* staying = MakePopup(f.parent, CKTBaseVisualCtrl::kPopupStaysOpen);
    CKTVisualContainerCtrl* closing = MakePopup(f.parent, 0);
    const HWND stayingWindow = staying->GetSafeHwnd();
    const HWND closingWindow = closing->GetSafeHwnd();
    ASSERT_NE(closingWindow, nullptr);
    MSG press{};
    press.hwnd = closingWindow;
    press.message = WM_LBUTTONDOWN;
    press.lParam = MAKELPARAM(20, 20);
    closing->PreTranslateMessage(&press);
    EXPECT_EQ(::GetFocus(), f.ctrl.GetSafeHwnd()) << "a press takes no focus";
    ::ReleaseCapture();

    ::SendMessage(closingWindow, WM_ACTIVATEAPP, FALSE, 0);
    ::SendMessage(stayingWindow, WM_ACTIVATEAPP, FALSE, 0);
    PumpTranslated();
    EXPECT_FALSE(::IsWindow(closingWindow)) << "deactivating the application closes it";
    EXPECT_TRUE(::IsWindow(stayingWindow)) << "unless it stays open";
    ::DestroyWindow(stayingWindow);  // deletes the control with its window
}

}  // namespace
