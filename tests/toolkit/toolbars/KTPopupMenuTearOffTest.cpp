// Tearing a menu off its popup: the strip dragged out of the popup makes a
// floating bar of the menu's items that the owning frame keeps; a bar made
// before moves instead; a frame that refuses or keeps no bars gets none.
// The frame is a real toolkit frame that keeps the bars it consents to.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

constexpr UINT kTearOffId = 0xEA00;
constexpr UINT kRecentFile = 0xE110;  // the framework's own: never a button

// A toolkit frame, as the application derives it, that consents to a
// torn-off bar while `accept` is set.
class TearOffFrame : public CKTFrameWnd {
public:
    BOOL OnTearOffMenu(CKTPopupMenu*, CKTToolBar*) override { return accept; }
    bool accept = true;
};

// The frame's torn-off bars.
struct KeptBars {
    TearOffFrame* frame = nullptr;
    const std::vector<CKTToolBar*>& bars() const { return frame->Impl().TearOffBars(); }
};

// What the user does once the new bar follows the mouse: moves to the point,
// then releases the button there.
void MoveAndRelease(CPoint point)
{
    marlevo::user::InjectMouseMove(point);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
}

class KTPopupMenuTearOffTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        kept.frame = new TearOffFrame;  // deletes itself with its window, and its bars
        ASSERT_TRUE(kept.frame->Create(nullptr, "Docking", WS_POPUP | WS_VISIBLE, CRect(10, 10, 300, 200)));
        ASSERT_TRUE(kept.frame->EnableDockSides(kBarAlignAny));

        HMENU items = ::CreatePopupMenu();
        ::AppendMenuA(items, MF_STRING, 100, "&Open");
        ::AppendMenuA(items, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(items, MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), "&More\tCtrl+M");
        ::AppendMenuA(items, MF_STRING, kRecentFile, "1 file.ts");
        ::AppendMenuA(items, MF_STRING, 101, "&Save");
        ::AppendMenuA(items, MF_SEPARATOR, 0, nullptr);
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(items), "&Tools");
        owner = new CKTToolbarMenuButton(0, menu, -1, "Menu");
        ::DestroyMenu(menu);
        item = static_cast<CKTToolbarMenuButton*>(owner->GetCommands().GetHead());
        item->SetTearOffId(kTearOffId);
    }
    void TearDown() override
    {
        if (popup != nullptr && ::IsWindow(popupWindow)) {
            popup->SetParentButton(nullptr);
            popup->DestroyWindow();
        }
        delete owner;
        kept.frame->DestroyWindow();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        ToolbarResourcesTest::TearDown();
    }
    CKTPopupMenu* OpenPopup()
    {
        popup = new CKTPopupMenu;  // deletes itself with its window
        popup->SetParentButton(item);
        if (!popup->CreatePopup(kept.frame, 40, 40, item->CreateMenu())) return nullptr;
        popupWindow = popup->GetSafeHwnd();
        return popup;
    }
    // The same menu's popup on a plain frame; closed and its frame gone with CloseOnPlainFrame.
    CKTPopupMenu* OpenOnPlainFrame()
    {
        plain = new CFrameWnd;  // deletes itself with its window
        if (!plain->Create(nullptr, "Plain", WS_POPUP | WS_VISIBLE, CRect(20, 20, 200, 150))) return nullptr;
        auto* other = new CKTPopupMenu;  // deletes itself with its window
        other->SetParentButton(item);
        return other->CreatePopup(plain, 60, 60, item->CreateMenu()) ? other : nullptr;
    }
    void CloseOnPlainFrame(CKTPopupMenu* other)
    {
        other->SetParentButton(nullptr);
        other->DestroyWindow();
        plain->DestroyWindow();
        plain = nullptr;
    }
    // Drags the strip out of the popup, as the user does.
    void DragStripOut()
    {
        const CRect strip = popup->TearOffRect();
        const CPoint inside = strip.CenterPoint();
        popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
        popup->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inside.x, strip.bottom + 30));
    }
    static CPoint TopLeftOf(CWnd* window)
    {
        CRect rect;
        window->GetWindowRect(rect);
        return rect.TopLeft();
    }

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    KeptBars kept;
    CKTToolbarMenuButton* owner = nullptr;
    CKTToolbarMenuButton* item = nullptr;
    CKTPopupMenu* popup = nullptr;
    HWND popupWindow = nullptr;  // the popup deletes itself with its window
    CFrameWnd* plain = nullptr;
};

TEST_F(KTPopupMenuTearOffTest, DraggingTheStripOutMakesAFloatingBarOfTheMenusItems)
{
    ASSERT_NE(OpenPopup(), nullptr);
    MoveAndRelease(CPoint(400, 300));
    DragStripOut();
    EXPECT_FALSE(::IsWindow(popupWindow)) << "the menu closes once the bar is let go";
    ASSERT_EQ(kept.bars().size(), 1u);
    CKTToolBar* bar = kept.bars()[0];
    EXPECT_EQ(UINT(bar->GetDlgCtrlID()), kTearOffId);
    CString title;
    bar->GetWindowText(title);
    EXPECT_EQ(title, "Tools");
    // The recent file is the framework's and the last separator goes.
    ASSERT_EQ(bar->GetCount(), 4);
    EXPECT_EQ(bar->GetItemID(0), 100u);
    EXPECT_TRUE(bar->GetButton(1)->IsSeparator());
    auto* more = dynamic_cast<CKTToolbarMenuButton*>(bar->GetButton(2));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->m_strText, "&More") << "cut at the tab";
    EXPECT_EQ(bar->GetItemID(3), 101u);
    for (int i : {0, 2, 3}) EXPECT_TRUE(bar->GetButton(i)->m_bText) << "no image: the text shows";
    EXPECT_EQ(bar->GetBarStyle() & 0x34, 0x34u);
    EXPECT_EQ(bar->GetEnabledAlignment(), 0xF000u);
    auto* miniFrame = dynamic_cast<CKTMiniFrameWnd*>(bar->GetParent());
    ASSERT_NE(miniFrame, nullptr) << "the bar floats";
    EXPECT_TRUE(bar->IsWindowVisible());
    CRect frame;
    miniFrame->GetWindowRect(frame);
    EXPECT_EQ(frame.TopLeft(), CPoint(400 - frame.Width() / 2, 300 - 5)) << "held below the middle of its top";
    EXPECT_EQ(::GetCapture(), nullptr);
}

// The columns and rows of a bar's placed buttons.
CSize GridOf(const CKTToolBar& bar)
{
    std::vector<int> lefts, tops;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CRect& rect = bar.GetButton(i)->Rect();
        if (rect.IsRectEmpty()) continue;
        if (std::find(lefts.begin(), lefts.end(), rect.left) == lefts.end()) lefts.push_back(rect.left);
        if (std::find(tops.begin(), tops.end(), rect.top) == tops.end()) tops.push_back(rect.top);
    }
    return CSize(int(lefts.size()), int(tops.size()));
}

// A palette's bar floats in the palette's own grid.
TEST_F(KTPopupMenuTearOffTest, ABarTornOffAPaletteKeepsItsColumnsAndRows)
{
    const struct {
        int items, rows;
        CSize grid;  // columns, rows
    } cases[] = {{6, 2, {3, 2}}, {6, 3, {2, 3}}, {7, 2, {4, 2}}, {9, 3, {3, 3}}, {4, 4, {1, 4}}, {5, 3, {2, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items in " << c.rows << " rows");
        HMENU palette = ::CreatePopupMenu();
        for (int i = 0; i < c.items; ++i) {
            const UINT command = 200 + UINT(i);
            TheCommandManager()->SetCmdImage(command, i, FALSE);
            ::AppendMenuA(palette, MF_STRING, command, ("Colour " + std::to_string(i)).c_str());
        }
        item->CreateFromMenu(palette);
        ::DestroyMenu(palette);
        item->m_bMenuPaletteMode = TRUE;
        item->m_nPaletteRows = c.rows;

        ASSERT_NE(OpenPopup(), nullptr);
        const CSize shown = GridOf(*popup->GetMenuBar());
        ASSERT_EQ(shown, c.grid) << "the palette in its rows";
        MoveAndRelease(CPoint(400, 300));
        DragStripOut();
        ASSERT_EQ(kept.bars().size(), 1u);
        CKTToolBar* bar = kept.bars()[0];
        ASSERT_EQ(bar->GetCount(), c.items);
        for (int i = 0; i < bar->GetCount(); ++i) ASSERT_FALSE(bar->GetButton(i)->m_bText) << "images only";
        ASSERT_NE(dynamic_cast<CKTMiniFrameWnd*>(bar->GetParent()), nullptr) << "the bar floats";
        EXPECT_EQ(GridOf(*bar), shown);

        const HWND miniFrame = bar->GetParent()->GetSafeHwnd();  // may go with its last bar
        kept.frame->Impl().RemoveFromWindowList(bar);
        bar->DestroyWindow();
        delete bar;
        if (::IsWindow(miniFrame)) ::DestroyWindow(miniFrame);
    }
    TheCommandManager()->Cleanup();
}

// Giving the tear-off up (right button, Esc) or finding the mouse captured
// by another window drops the new bar and brings the menu back.
TEST_F(KTPopupMenuTearOffTest, AGivenUpTearOffDropsTheBarAndShowsTheMenuAgain)
{
    ASSERT_NE(OpenPopup(), nullptr);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 5, 5), kept.frame, 77));
    const struct {
        const char* why;
        void (*act)(CWnd& other);
    } cases[] = {
        {"right button", [](CWnd&) { marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Right, true); }},
        {"Esc", [](CWnd&) { marlevo::user::InjectKey(VK_ESCAPE, true); }},
        {"the mouse is another window's", [](CWnd& window) { window.SetCapture(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        marlevo::user::InjectMouseMove(CPoint(380, 260));
        c.act(other);
        EXPECT_FALSE(popup->TearOff(CPoint(300, 120)));
        if (::GetCapture() != nullptr) ::ReleaseCapture();
        marlevo::user::InjectKey(VK_ESCAPE, false);
        marlevo::testkit::PumpAppUntilIdle();
        ASSERT_TRUE(::IsWindow(popupWindow));
        EXPECT_TRUE(popup->IsWindowVisible()) << "the menu shows again";
        EXPECT_TRUE(kept.bars().empty()) << "the frame no longer lists the bar";
        EXPECT_EQ(kept.frame->GetDlgItem(int(kTearOffId)), nullptr);
        EXPECT_EQ(CKTMiniFrameWnd::FindFloatingBarByID(kTearOffId), nullptr) << "the bar is gone";
    }
    other.DestroyWindow();
}

TEST_F(KTPopupMenuTearOffTest, ABarMadeBeforeMovesToThePointInstead)
{
    ASSERT_NE(OpenPopup(), nullptr);
    MoveAndRelease(CPoint(300, 120));
    ASSERT_TRUE(popup->TearOff(CPoint(300, 120)));
    ASSERT_EQ(kept.bars().size(), 1u);
    CWnd* miniFrame = kept.bars()[0]->GetParent();
    ASSERT_NE(dynamic_cast<CKTMiniFrameWnd*>(miniFrame), nullptr);
    miniFrame->ShowWindow(SW_HIDE);
    EXPECT_FALSE(::IsWindow(popupWindow));

    ASSERT_NE(OpenPopup(), nullptr);
    ASSERT_TRUE(popup->TearOff(CPoint(350, 200)));
    EXPECT_TRUE(::IsWindow(popupWindow)) << "the menu stays open";
    EXPECT_EQ(kept.bars().size(), 1u) << "no second bar";
    EXPECT_EQ(TopLeftOf(miniFrame), CPoint(350, 200)) << "no following the mouse";
    EXPECT_TRUE(miniFrame->IsWindowVisible());
}

TEST_F(KTPopupMenuTearOffTest, NoBarWithoutATearOffIdAFrameThatKeepsBarsOrItsConsent)
{
    ASSERT_NE(OpenPopup(), nullptr);
    const struct {
        const char* why;
        UINT id;
        bool accept;
        bool frameKeepsBars;
    } cases[] = {
        {"the frame refuses", kTearOffId, false, true},
        {"a plain frame keeps no torn-off bars", kTearOffId, true, false},
        {"a menu without tear-off id", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        item->SetTearOffId(c.id);
        kept.frame->accept = c.accept;
        CKTPopupMenu* asked = popup;
        if (!c.frameKeepsBars) asked = OpenOnPlainFrame();
        ASSERT_NE(asked, nullptr);
        EXPECT_FALSE(asked->TearOff(CPoint(300, 120)));
        EXPECT_TRUE(kept.bars().empty());
        EXPECT_EQ(kept.frame->GetDlgItem(int(kTearOffId)), nullptr) << "the refused bar's window is gone";
        EXPECT_EQ(CKTMiniFrameWnd::FindFloatingBarByID(kTearOffId), nullptr) << "no bar floats";
        if (asked != popup) CloseOnPlainFrame(asked);
    }
    EXPECT_TRUE(::IsWindow(popup->GetSafeHwnd())) << "the popup stays open";
}

}  // namespace

namespace {

// The strip's tip: one tool on the strip with its text; resting on the strip
// shows it (the popup relays the mouse) and the strip looks hot meanwhile.
TEST_F(KTPopupMenuTearOffTest, TheStripsTipShowsWhileTheMouseRestsOnIt)
{
    ASSERT_NE(OpenPopup(), nullptr);
    CToolTipCtrl* tip = popup->GetTearOffTip();
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(tip->GetToolCount(), 1);
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    char text[128] = {};
    tool.lpszText = text;
    ASSERT_TRUE(tip->SendMessage(TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(tool.uId, 1u);
    EXPECT_EQ(CRect(tool.rect), popup->TearOffRect());
    EXPECT_STREQ(text, "Drag to make this menu float");

    CPoint onStrip = popup->TearOffRect().CenterPoint();
    popup->ClientToScreen(&onStrip);
    marlevo::user::InjectMouseMove(onStrip);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_FALSE(popup->IsTearOffHot());
    marlevo::testkit::HeadlessDesktop::AdvanceTime(UINT(tip->GetDelayTime(TTDT_INITIAL)) + 10);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_TRUE(popup->IsTearOffHot()) << "hot while the tip shows";
    tip->Pop();
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_FALSE(popup->IsTearOffHot());
}

// Over the strip the cursor says the menu can be dragged away; over the
// items it is the arrow again.
TEST_F(KTPopupMenuTearOffTest, TheStripShowsTheSizeAllCursor)
{
    ASSERT_NE(OpenPopup(), nullptr);
    const HCURSOR sizeAll = KTGetGlobalUtils().GetSizeAllCursor(popup->GetSafeHwnd());
    ASSERT_NE(sizeAll, nullptr);
    CPoint onStrip = popup->TearOffRect().CenterPoint();
    popup->ClientToScreen(&onStrip);
    CRect items;
    popup->GetMenuBar()->GetWindowRect(items);
    for (const auto& [point, onIt] : {std::make_pair(onStrip, true), std::make_pair(items.CenterPoint(), false),
                                      std::make_pair(onStrip, true)}) {
        SCOPED_TRACE(onIt ? "on the strip" : "on the items");
        marlevo::user::InjectMouseMove(point);
        marlevo::testkit::PumpAppUntilIdle();
        EXPECT_EQ(::GetCursor() == sizeAll, onIt);
    }
}

}  // namespace
