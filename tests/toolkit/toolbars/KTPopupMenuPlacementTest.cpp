// Where popup menus open on a screen of two monitors with different work
// areas, and which way they grow when they open above their button or point.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "platform/theme/CompositionProfile.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Left monitor: work area less a bottom taskbar; right monitor: less a top one.
const CRect kLeftWork(0, 0, 640, 460), kRightWork(640, 40, 1280, 480);

HMENU PlacementRows(int count, const char* text = "Row")
{
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < count; ++i)
        ::AppendMenuA(menu, MF_STRING, 100 + static_cast<UINT>(i), (text + (" " + std::to_string(i))).c_str());
    return menu;
}

CRect ScreenRectOf(CWnd* window)
{
    CRect rect;
    window->GetWindowRect(rect);
    return rect;
}

class KTPopupMenuPlacementTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        marlevo::display::ScreenConfig config;
        config.monitors = {{RECT{0, 0, 640, 480}, RECT(kLeftWork), 96, true},
                           {RECT{640, 0, 1280, 480}, RECT(kRightWork), 96, false}};
        marlevo::display::Screen::instance().configure(config);
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 300, 200)));
    }
    void TearDown() override
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        frame->DestroyWindow();
        marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // A popup for the frame; it deletes itself with its window.
    CKTPopupMenu* Open(int x, int y, HMENU menu, bool listMode = false, bool resizable = false)
    {
        auto* popup = new CKTPopupMenu;
        popup->GetMenuBar()->m_bListMode = listMode;
        if (resizable) popup->SetVerticalResizable(20);
        if (!popup->CreatePopup(frame, x, y, menu)) {
            delete popup;
            return nullptr;
        }
        return popup;
    }
    // The size of a popup of the menu where nothing limits it.
    CSize NaturalSize(HMENU menu)
    {
        CKTPopupMenu* popup = Open(700, 50, menu);
        if (popup == nullptr) return CSize(0, 0);
        const CSize size = ScreenRectOf(popup).Size();
        popup->DestroyWindow();
        return size;
    }

    HeadlessDesktop desktop{1280, 480};
    CFrameWnd* frame = nullptr;
};

}  // namespace

TEST_F(KTPopupMenuPlacementTest, ContextMenusKeepToTheWorkAreaOfTheirMonitor)
{
    const CSize size = NaturalSize(PlacementRows(4));
    ASSERT_GT(size.cy, 40);
    struct Case {
        const char* why;
        CPoint at;
        CRect expected;
    } cases[] = {
        {"above a point near the bottom of the right monitor", CPoint(700, 470),
         CRect(CPoint(700, 470 - size.cy), size)},
        {"above a point near the bottom of the left monitor's work area", CPoint(100, 455),
         CRect(CPoint(100, 455 - size.cy), size)},
        {"left of the right monitor's edge", CPoint(1270, 100), CRect(CPoint(1279 - size.cx, 100), size)},
        {"below the right monitor's top taskbar", CPoint(700, 10), CRect(CPoint(700, 40), size)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTPopupMenu* popup = Open(c.at.x, c.at.y, PlacementRows(4));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(ScreenRectOf(popup), c.expected);
        popup->DestroyWindow();
    }
}

// A menu button near the bottom of the right monitor: a popup that fits
// above it opens there; one that does not takes exactly the room between
// the work area's top and the button.
TEST_F(KTPopupMenuPlacementTest, AMenuButtonNearTheBottomOpensAboveItOrShrinksUpwards)
{
    frame->MoveWindow(700, 300, 300, 170);
    CKTToolBar tools;
    ASSERT_TRUE(tools.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800));
    tools.SetWindowPos(nullptr, 0, 100, 280, 24, SWP_NOZORDER);
    HMENU first = PlacementRows(1);
    auto* button = new CKTToolbarMenuButton(0, first, -1, "Tool");
    ::DestroyMenu(first);
    button->m_bText = TRUE;
    tools.InsertButtonObject(button);
    tools.RecalcLayout();
    CRect area = button->Rect();
    tools.ClientToScreen(area);
    ASSERT_GT(area.top, 300);
    const int roomAbove = area.top - kRightWork.top;
    struct Case {
        const char* why;
        int rows;
        bool fitsAbove;
    } cases[] = {{"a short menu fits above", 8, true}, {"a tall one shrinks upwards", 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const CSize natural = NaturalSize(PlacementRows(c.rows));
        ASSERT_EQ(natural.cy <= roomAbove, c.fitsAbove);
        HMENU items = PlacementRows(c.rows);
        button->CreateFromMenu(items);
        ::DestroyMenu(items);
        ASSERT_TRUE(tools.OpenMenuButton(button));
        PumpUntilIdle();
        CKTPopupMenu* popup = button->GetPopupMenu();
        ASSERT_NE(popup, nullptr);
        const CRect rect = ScreenRectOf(popup);
        if (c.fitsAbove) {
            EXPECT_EQ(rect.bottom, area.top);
            EXPECT_EQ(rect.Height(), natural.cy);
            EXPECT_FALSE(popup->IsScrollable());
        } else {
            EXPECT_EQ(rect.top, kRightWork.top);
            EXPECT_EQ(rect.bottom, area.top) << "exactly the room above the button";
            EXPECT_TRUE(popup->IsScrollable());
        }
        button->CloseDropDown();
        PumpUntilIdle();
    }
    tools.DestroyWindow();
}

// A scrollable list keeps its rows' full width: the scroll bar comes on top.
TEST_F(KTPopupMenuPlacementTest, AScrollableListIsWiderByTheScrollBar)
{
    CKTPopupMenu* buttons = Open(700, 50, PlacementRows(300, "Wide row text"));
    ASSERT_NE(buttons, nullptr);
    ASSERT_TRUE(buttons->IsScrollable());
    const CRect plain = ScreenRectOf(buttons);
    const int plainRow = buttons->GetMenuBar()->GetButton(0)->Rect().Width();
    buttons->DestroyWindow();
    CKTPopupMenu* list = Open(700, 50, PlacementRows(300, "Wide row text"), true);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsScrollable());
    EXPECT_EQ(ScreenRectOf(list).Width(), plain.Width() + ::GetSystemMetrics(SM_CXVSCROLL));
    CRect barClient;
    list->GetMenuBar()->GetClientRect(barClient);
    EXPECT_GE(barClient.Width(), plainRow) << "no row text is cut";
    EXPECT_EQ(list->GetMenuBar()->GetButton(0)->Rect().Width(), plainRow);
    list->DestroyWindow();
}

// Opened above its point, an unfolding popup grows from its bottom edge and
// keeps its gripper (and the resize hit test) at the top.
TEST_F(KTPopupMenuPlacementTest, APopupAboveItsPointUnfoldsFromTheBottom)
{
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kUnfold);
    CKTPopupMenu* popup = Open(700, 470, PlacementRows(6), false, true);
    ASSERT_NE(popup, nullptr);
    const CRect rect = ScreenRectOf(popup);
    EXPECT_EQ(rect.bottom, 470);
    const CRect gripper = popup->GripperRect();
    EXPECT_EQ(gripper.top, popup->GetBorderSize()) << "the gripper at the top";
    CPoint onGripper = gripper.CenterPoint();
    popup->ClientToScreen(&onGripper);
    EXPECT_EQ(popup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onGripper.x, onGripper.y)), LRESULT(HTTOP));

    const uint32_t marker = 0xFF123456u;
    int previous = 0;
    for (int tick = 0; tick < 3 && !popup->IsAnimationDone(); ++tick) {
        SCOPED_TRACE(tick);
        const int shown = popup->GetAnimationSize().cy;
        EXPECT_GT(shown, previous) << "grows on every tick";
        previous = shown;
        PixelCanvas canvas(rect.Width(), -rect.Height(), marker);
        CDC dc;
        dc.Attach(canvas.dc());
        popup->DrawAnimationFrame(&dc);
        dc.Detach();
        const int hidden = rect.Height() - shown;
        ASSERT_GT(hidden, 0);
        EXPECT_TRUE(canvas.rectIs(CRect(0, 0, rect.Width(), hidden), marker & 0xFFFFFFu)) << "nothing shown above";
        EXPECT_NE(canvas.rgb(0, rect.Height() - 1), marker & 0xFFFFFFu) << "the bottom edge shows the menu";
        HeadlessDesktop::AdvanceTime(15);
        PumpUntilIdle();
    }
    popup->DestroyWindow();
}

// A menu bar docked vertically at the right edge of the screen: its menus
// open to the left of their button when there is no room on the right.
TEST_F(KTPopupMenuPlacementTest, AVerticalMenuBarAtTheEdgeOpensItsMenusLeftOfTheButton)
{
    frame->MoveWindow(1100, 100, 180, 200);
    CKTMenuBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81A));
    HMENU file = PlacementRows(3, "Command");
    HMENU menu = ::CreateMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE));
    bar.SetBarStyle((bar.GetBarStyle() & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_RIGHT);
    CRect client;
    frame->GetClientRect(client);
    bar.SetWindowPos(nullptr, client.right - 40, 0, 40, client.Height(), SWP_NOZORDER);
    bar.RecalcLayout();
    ASSERT_FALSE(bar.IsHorizontal());
    auto* item = dynamic_cast<CKTToolbarMenuButton*>(bar.GetButton(0));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->OpenPopupMenu());
    CKTPopupMenu* popup = item->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    CRect area = item->Rect();
    bar.ClientToScreen(area);
    const CRect rect = ScreenRectOf(popup);
    EXPECT_EQ(rect.right, area.left) << "ends at the button's left edge";
    EXPECT_EQ(popup->GetDropDirection(), CKTPopupMenu::kDropLeft);
    item->CloseDropDown();
    PumpUntilIdle();
    bar.DestroyWindow();
    ::DestroyMenu(menu);
}

namespace {

// A toolbar that notes the clip box of every paint.
class ClipNotingToolBar : public CKTToolBar {
public:
    void DoPaint(CDC* dc) override
    {
        CRect clip;
        dc->GetClipBox(clip);
        clips.push_back(clip);
        CKTToolBar::DoPaint(dc);
    }
    std::vector<CRect> clips;
};

}  // namespace

// A menu that opens above its button casts its bottom shadow on the button:
// that part of the button is painted again at once.
TEST_F(KTPopupMenuPlacementTest, TheButtonUnderTheShadowIsRepainted)
{
    KTMenuOptions::MenuShadows() = TRUE;
    frame->MoveWindow(700, 300, 300, 170);
    ClipNotingToolBar tools;
    ASSERT_TRUE(tools.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800));
    tools.SetWindowPos(nullptr, 0, 100, 280, 24, SWP_NOZORDER);
    HMENU items = PlacementRows(8);
    auto* button = new CKTToolbarMenuButton(0, items, -1, "A longer tool");
    ::DestroyMenu(items);
    button->m_bText = TRUE;
    tools.InsertButtonObject(button);
    tools.RecalcLayout();
    PumpUntilIdle();
    tools.clips.clear();
    ASSERT_TRUE(tools.OpenMenuButton(button));
    CKTPopupMenu* popup = button->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    const int depth = popup->GetShadowDepth();
    ASSERT_GT(depth, 0);
    const CRect window = ScreenRectOf(popup);
    CRect area = button->Rect();
    tools.ClientToScreen(area);
    ASSERT_EQ(window.bottom - depth, area.top) << "opened above the button";
    // The strip below the popup, from the shadow's offset, over the button's top rows.
    CRect expected(std::max(window.left + depth, area.left), area.top, std::min(window.right, area.right),
                   area.top + depth);
    tools.ScreenToClient(expected);
    EXPECT_NE(std::find(tools.clips.begin(), tools.clips.end(), expected), tools.clips.end());
    button->CloseDropDown();
    PumpUntilIdle();
    tools.DestroyWindow();
}

namespace {

// A floating menu bar of five menus whose buttons wrap into two rows after
// the third: A B C | D E.
struct FloatingMenuBar {
    explicit FloatingMenuBar(CFrameWnd* frame)
    {
        bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81A);
        HMENU menu = ::CreateMenu();
        for (const char* name : {"&A", "&B", "&C", "&D", "&E"})
            ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(PlacementRows(3)), name);
        created = bar.CreateFromMenu(menu, TRUE);
        ::DestroyMenu(menu);
        bar.SetWindowPos(nullptr, 0, 60, 280, 24, SWP_NOZORDER);
        bar.RecalcLayout();
        bar.SetFloating(TRUE);
        bar.GetButton(2)->m_bWrap = TRUE;
    }
    ~FloatingMenuBar() { bar.DestroyWindow(); }
    CKTMenuBar bar;
    BOOL created = FALSE;
};

}  // namespace

// A floating menu bar whose buttons wrap opens each menu on the side its
// row gives: the first button of a row to the left, the last of a row to
// the right, the others of the first row upwards and of later rows down.
TEST_F(KTPopupMenuPlacementTest, AFloatingMenuBarOpensItsMenusByRow)
{
    frame->MoveWindow(200, 150, 300, 200);
    FloatingMenuBar floating(frame);
    ASSERT_TRUE(floating.created);
    CKTMenuBar& bar = floating.bar;
    struct Case {
        int button, direction;
    } cases[] = {{0, CKTPopupMenu::kDropLeft}, {1, CKTPopupMenu::kDropUp}, {2, CKTPopupMenu::kDropRight},
                 {3, CKTPopupMenu::kDropLeft}, {4, CKTPopupMenu::kDropDown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto* item = dynamic_cast<CKTToolbarMenuButton*>(bar.GetButton(c.button));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(bar.GetRowPosition(item), c.direction);
        ASSERT_TRUE(item->OpenPopupMenu());
        CKTPopupMenu* popup = item->GetPopupMenu();
        ASSERT_NE(popup, nullptr);
        CRect area = item->Rect();
        bar.ClientToScreen(area);
        const CRect rect = ScreenRectOf(popup);
        const CSize size = rect.Size();
        const CRect expected = c.direction == CKTPopupMenu::kDropLeft    ? CRect(CPoint(area.left - size.cx, area.top), size)
                               : c.direction == CKTPopupMenu::kDropUp    ? CRect(CPoint(area.left, area.top - size.cy), size)
                               : c.direction == CKTPopupMenu::kDropRight ? CRect(CPoint(area.right, area.top), size)
                                                                         : CRect(CPoint(area.left, area.bottom - 1), size);
        EXPECT_EQ(rect, expected);
        EXPECT_EQ(popup->GetDropDirection(), c.direction);
        item->CloseDropDown();
        PumpUntilIdle();
    }
    bar.SetFloating(FALSE);
    EXPECT_EQ(bar.GetRowPosition(bar.GetButton(0)), -1) << "a docked bar gives no direction";
    bar.SetFloating(TRUE);
    bar.GetButton(2)->m_bWrap = FALSE;
    EXPECT_EQ(bar.GetRowPosition(bar.GetButton(0)), -1) << "nor one in a single row";
    EXPECT_EQ(bar.GetRowPosition(nullptr), -1);
}

// With system corners (and the system's shadow) a popup keeps one pixel
// clear of its button, below it and above it; a context menu has no gap.
TEST_F(KTPopupMenuPlacementTest, SystemCornersLeaveAOnePixelGap)
{
    KTGLOBAL_DATA& data = KTGetGlobalData();
    const BOOL wasWindows11 = data.bIsWindows11;
    data.bIsWindows11 = TRUE;
    SetProfileDwmComposition(true);
    KTMenuOptions::MenuShadows() = TRUE;
    frame->MoveWindow(700, 300, 300, 170);
    CKTMenuBar tools;
    ASSERT_TRUE(tools.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81A));
    HMENU menu = ::CreateMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(PlacementRows(5)), "&Tool");
    ASSERT_TRUE(tools.CreateFromMenu(menu, TRUE));
    ::DestroyMenu(menu);
    auto* button = dynamic_cast<CKTToolbarMenuButton*>(tools.GetButton(0));
    ASSERT_NE(button, nullptr);
    struct Case {
        const char* why;
        int barTop;
        bool below;
    } cases[] = {{"below the button", 0, true}, {"above the button", 110, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        tools.SetWindowPos(nullptr, 0, c.barTop, 280, 24, SWP_NOZORDER);
        tools.RecalcLayout();
        ASSERT_TRUE(button->OpenPopupMenu());
        PumpUntilIdle();
        CKTPopupMenu* popup = button->GetPopupMenu();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->HasSystemCorners());
        EXPECT_EQ(popup->GetShadowDepth(), 0) << "the system draws the shadow";
        EXPECT_EQ(popup->GetMenuBar()->m_nExtraBorder, 4);
        CRect area = button->Rect();
        tools.ClientToScreen(area);
        const CRect rect = ScreenRectOf(popup);
        EXPECT_EQ(popup->GetDropDirection(), c.below ? CKTPopupMenu::kDropDown : CKTPopupMenu::kDropUp);
        // The button passes its bottom row as the popup's top.
        if (c.below)
            EXPECT_EQ(rect.top, area.bottom - 1 + 1);
        else
            EXPECT_EQ(rect.bottom, area.top - 1);
        button->CloseDropDown();
        PumpUntilIdle();
    }
    CKTPopupMenu* context = Open(100, 100, PlacementRows(3));
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->HasSystemCorners());
    EXPECT_EQ(ScreenRectOf(context).TopLeft(), CPoint(100, 100)) << "no button, no gap";
    context->DestroyWindow();
    data.bIsWindows11 = FALSE;
    CKTPopupMenu* square = Open(100, 100, PlacementRows(3));
    ASSERT_NE(square, nullptr);
    EXPECT_FALSE(square->HasSystemCorners()) << "only on systems that round corners";
    square->DestroyWindow();
    tools.DestroyWindow();
    SetProfileDwmComposition(false);
    data.bIsWindows11 = wasWindows11;
}

namespace {

// A look that opens sub-menus level with their parent item.
class AligningLook : public CKTVisualManager {
public:
    BOOL AlignsSubMenusWithParentItem() override { return TRUE; }
};

}  // namespace

// In a look that aligns sub-menus, the sub-menu of a popup that shows all
// its commands opens level with its item: its top at the item's top, or,
// where it does not fit below, its bottom a pixel above the item's bottom.
TEST_F(KTPopupMenuPlacementTest, ASubMenuAlignsWithItsParentItemWhenTheLookAsks)
{
    CKTVisualManager::DestroyCurrent();
    auto* look = new AligningLook;
    struct Case {
        const char* why;
        CPoint at;
        bool fitsBelow;
        bool suspended;
    } cases[] = {{"level with the item's top", CPoint(100, 50), true, true},
                 {"bottom level with the item's bottom", CPoint(100, 360), false, true},
                 {"a filtered parent: the usual place", CPoint(100, 50), true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HMENU inner = PlacementRows(6, "Inner");
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, 90, "First");
        ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "More");
        auto* parent = new CKTPopupMenu;
        if (c.suspended) parent->SuspendRecentlyUsed();
        ASSERT_TRUE(parent->CreatePopup(frame, c.at.x, c.at.y, menu));
        auto* item = dynamic_cast<CKTToolbarMenuButton*>(parent->GetMenuBar()->GetButton(1));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->OpenPopupMenu());
        CKTPopupMenu* sub = item->GetPopupMenu();
        ASSERT_NE(sub, nullptr);
        CRect area = item->Rect();
        parent->GetMenuBar()->ClientToScreen(area);
        const CRect rect = ScreenRectOf(sub);
        if (!c.suspended) {
            EXPECT_EQ(rect.top, area.top - 2) << "the menu button's own point";
        } else if (c.fitsBelow) {
            EXPECT_EQ(rect.TopLeft(), CPoint(area.right, area.top));
        } else {
            EXPECT_EQ(rect.left, area.right);
            EXPECT_EQ(rect.bottom, area.bottom - 1);
        }
        parent->DestroyWindow();
        PumpUntilIdle();
    }
    delete look;
}

// Dragging a gripper at the top moves the top edge with the cursor: the popup
// grows upwards and its bottom stays where it was.
TEST_F(KTPopupMenuPlacementTest, DraggingATopGripperUpGrowsThePopupUpwards)
{
    // Opened above its point, with room below it for the gripper and borders
    // that a user size keeps clear of the work area's bottom.
    CKTPopupMenu* popup = Open(700, 460, PlacementRows(3), false, true);
    ASSERT_NE(popup, nullptr);
    const CRect before = ScreenRectOf(popup);
    ASSERT_EQ(before.bottom, 460);
    CRect grip = popup->GripperRect();
    ASSERT_EQ(grip.top, popup->GetBorderSize()) << "the gripper at the top";
    popup->ClientToScreen(grip);
    const CPoint from = grip.CenterPoint(), to(from.x, from.y - 40);
    // The loop takes what is queued: the moves, then the release.
    marlevo::user::InjectMouseMove(from);
    marlevo::user::InjectMouseMove(to);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    popup->SendMessage(WM_NCLBUTTONDOWN, HTTOP, MAKELPARAM(from.x, from.y));
    const CRect after = ScreenRectOf(popup);
    EXPECT_EQ(after.top, to.y - popup->GripperRect().Height() - popup->GetBorderSize() - 1);
    EXPECT_EQ(after.bottom, before.bottom) << "the bottom edge stays";
    EXPECT_EQ(::GetCapture(), nullptr);
    popup->DestroyWindow();
}
