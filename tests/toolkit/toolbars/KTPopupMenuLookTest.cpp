#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/a11y/Accessible.h"
#include "platform/com/Variant.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "toolkit/themes/KTPopupMenuLookQueries.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

namespace {

// "&File" with New, Open and a "&Recent" sub-menu; "&Edit" with Undo.
HMENU MainMenu()
{
    HMENU recent = ::CreatePopupMenu();
    ::AppendMenuA(recent, MF_STRING, 110, "First");
    ::AppendMenuA(recent, MF_STRING, 111, "Second");
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
    ::AppendMenuA(file, MF_STRING, 100, "&New document");
    ::AppendMenuA(file, MF_STRING, 101, "&Open document");
    HMENU edit = ::CreatePopupMenu();
    ::AppendMenuA(edit, MF_STRING, 200, "&Undo");
    HMENU menu = ::CreateMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    return menu;
}

COLORREF BrushColor(const CBrush& brush)
{
    LOGBRUSH log{};
    ::GetObject(brush.GetSafeHandle(), sizeof(log), &log);
    return log.lbColor;
}

// A frame with a menu bar, drawn in the flat look without shadows or
// animation, at the top of the desktop or at its bottom.
class KTPopupMenuLookTest : public toolbartest::MenuBarTest {
protected:
    HMENU MakeMenu() override { return MainMenu(); }
    void SetUp() override
    {
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerXP));
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        toolbartest::MenuBarTest::SetUp();
    }
    void TearDown() override
    {
        toolbartest::MenuBarTest::TearDown();
        CKTVisualManager::SetDefaultManager(nullptr);
    }
    // Puts the frame's menu bar at the desktop's bottom edge.
    void MoveFrameToBottom() { frame->SetWindowPos(nullptr, 0, 240 - 60, 300, 60, SWP_NOZORDER | SWP_NOACTIVATE); }
    CKTPopupMenu* OpenFile()
    {
        CKTToolbarMenuButton* file = Item(&bar, 0);
        return file != nullptr && file->OpenPopupMenu() ? file->GetPopupMenu() : nullptr;
    }
    CKTPopupMenu* OpenRecent(CKTPopupMenu* popup)
    {
        CKTToolbarMenuButton* recent = Item(popup->GetMenuBar(), 0);
        return recent != nullptr && recent->OpenPopupMenu() ? recent->GetPopupMenu() : nullptr;
    }
    static CRect ScreenRectOf(CKTToolbarButton* button, CWnd* owner)
    {
        CRect rect = button->Rect();
        owner->ClientToScreen(rect);
        return rect;
    }
};

}  // namespace

// A menu of the menu bar names its button, mapped into the menu, and the
// side it opened on; below the bar it drops down, at the desktop's bottom up.
TEST_F(KTPopupMenuLookTest, AMenuOfTheBarNamesItsButtonAndSide)
{
    for (const bool atBottom : {false, true}) {
        SCOPED_TRACE(atBottom ? "at the bottom" : "at the top");
        if (atBottom) MoveFrameToBottom();
        bar.RecalcLayout();
        CKTPopupMenu* popup = OpenFile();
        ASSERT_NE(popup, nullptr);
        const CKTPopupMenuLookQueries* queries = CKTPopupMenuLookQueries::Of(popup);
        ASSERT_NE(queries, nullptr);
        CRect button;
        int direction = 0;
        ASSERT_TRUE(queries->GetJoinedButton(button, direction));
        EXPECT_EQ(direction, atBottom ? CKTPopupMenu::kDropUp : CKTPopupMenu::kDropDown);
        CRect expected = ScreenRectOf(Item(&bar, 0), &bar);
        popup->ScreenToClient(expected);
        EXPECT_EQ(button, expected);
        CRect client;
        popup->GetClientRect(client);
        if (atBottom) {
            EXPECT_LE(button.top, client.bottom) << "the button touches the menu's bottom";
            EXPECT_GT(button.bottom, client.bottom);
        } else {
            EXPECT_GE(button.bottom, 0) << "the button touches the menu's top";
            EXPECT_LT(button.top, 0);
        }
        EXPECT_TRUE(queries->IsOpenedFromMenuBar());
        EXPECT_FALSE(queries->IsOpenedByCustomizeButton());
        EXPECT_FALSE(queries->IsTornOff());
        popup->CloseMenu();
    }
}

// Sub-menus, customisation mode and buttons that decline join nothing.
TEST_F(KTPopupMenuLookTest, OnlyAMenuDroppedFromABarButtonJoinsIt)
{
    CKTPopupMenu* popup = OpenFile();
    ASSERT_NE(popup, nullptr);
    CRect button;
    int direction = 0;

    CKTPopupMenu* recent = OpenRecent(popup);
    ASSERT_NE(recent, nullptr);
    EXPECT_FALSE(recent->GetJoinedButton(button, direction)) << "an item of another popup";
    EXPECT_FALSE(recent->IsOpenedFromMenuBar());
    EXPECT_TRUE(popup->GetJoinedButton(button, direction));

    KTToolBarClass::SetCustomizeMode(TRUE);
    EXPECT_FALSE(popup->GetJoinedButton(button, direction)) << "while a toolbar is customised";
    KTToolBarClass::SetCustomizeMode(FALSE);

    // Opened beside the bar, not on one of its sides.
    popup->SetDropDirection(CKTPopupMenu::kDropNone);
    EXPECT_FALSE(popup->GetJoinedButton(button, direction));
}

// Painted in the flat look, the frame is open where the button touches it:
// the connector colour spans the button less a pixel at each end, on the
// edge that faces it, and the border colour goes on beyond.
TEST_F(KTPopupMenuLookTest, TheFlatLookOpensTheFrameTowardTheButton)
{
    auto* look = dynamic_cast<CKTVisualManagerXP*>(CKTVisualManager::Current());
    ASSERT_NE(look, nullptr);
    const uint32_t connector = PixelOf(BrushColor(look->m_brMenuConnector));
    const uint32_t border = PixelOf(look->m_clrMenuBorder);
    ASSERT_NE(connector, border) << "the fixture needs the joint to show";
    for (const bool atBottom : {false, true}) {
        SCOPED_TRACE(atBottom ? "opened upward" : "dropped down");
        if (atBottom) MoveFrameToBottom();
        bar.RecalcLayout();
        CKTPopupMenu* popup = OpenFile();
        ASSERT_NE(popup, nullptr);
        CRect client, button;
        int direction = 0;
        popup->GetClientRect(client);
        ASSERT_TRUE(popup->GetJoinedButton(button, direction));
        ASSERT_GT(client.Width(), button.Width() + 4) << "the fixture needs a menu wider than its button";
        PixelCanvas canvas(client.Width(), -client.Height(), 0xFF000000u);
        CDC dc;
        dc.Attach(canvas.dc());
        popup->DrawBackground(&dc);
        dc.Detach();
        const int edge = atBottom ? client.bottom - 1 : 0, other = atBottom ? 0 : client.bottom - 1;
        EXPECT_TRUE(canvas.rectIs(CRect(button.left + 1, edge, button.right - 1, edge + 1), connector));
        EXPECT_EQ(canvas.rgb(button.right + 1, edge), border) << "closed beyond the button";
        EXPECT_EQ(canvas.rgb(button.left + 2, other), border) << "the far edge stays closed";
        popup->CloseMenu();
    }
}

// A sub-menu opened from a customisation popup's add-or-remove item tells the
// looks both windows and its first item; any other sub-menu tells nothing.
TEST_F(KTPopupMenuLookTest, AnAddOrRemoveMenuTellsItsCustomisationPopup)
{
    const struct {
        const char* name;
        BOOL customizePopup, addRemoveItem;
        bool told;
    } cases[] = {
        {"add-or-remove item of a customisation popup", TRUE, TRUE, true},
        {"another item of a customisation popup", TRUE, FALSE, false},
        {"add-or-remove flag in a plain popup", FALSE, TRUE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTPopupMenu* popup = OpenFile();
        ASSERT_NE(popup, nullptr);
        CKTToolbarMenuButton* item = Item(popup->GetMenuBar(), 0);
        ASSERT_NE(item, nullptr);
        popup->SetCustomizePopup(c.customizePopup);
        item->m_bAddRemoveItem = c.addRemoveItem;
        CKTPopupMenu* sub = OpenRecent(popup);
        ASSERT_NE(sub, nullptr);
        CRect window, parentWindow, firstItem;
        ASSERT_EQ(sub->GetCustomizeParent(window, parentWindow, firstItem) != FALSE, c.told);
        if (c.told) {
            CRect expected;
            sub->GetWindowRect(expected);
            EXPECT_EQ(window, expected);
            popup->GetWindowRect(expected);
            EXPECT_EQ(parentWindow, expected);
            EXPECT_EQ(firstItem, sub->GetMenuBar()->GetButton(0)->Rect());
            EXPECT_FALSE(firstItem.IsRectEmpty());
        }
        Item(&bar, 0)->CloseDropDown();
    }
    CKTPopupMenu* popup = OpenFile();
    ASSERT_NE(popup, nullptr);
    Item(&bar, 0)->m_bAddRemoveItem = TRUE;
    CRect window, parentWindow, firstItem;
    EXPECT_FALSE(popup->GetCustomizeParent(window, parentWindow, firstItem)) << "a menu without a parent popup";
}

namespace {

struct StripCall {
    CFrameWnd* frame = nullptr;
    CRect rect;
    int count = 0;
};
StripCall g_stripCall;

// A toolkit frame, as the application derives it, that draws its popups'
// side strips (here: records where it was asked to).
class LogoFrame : public CKTFrameWnd {
public:
    void OnDrawMenuLogo(CDC*, CKTPopupMenu*, const CRect& rect) override
    {
        g_stripCall.frame = this;
        g_stripCall.rect = rect;
        ++g_stripCall.count;
    }
};

CRect ChildRectIn(CWnd* child, CWnd* parent)
{
    CRect rect;
    child->GetWindowRect(rect);
    parent->ScreenToClient(rect);
    return rect;
}

}  // namespace

// A side strip widens (or heightens) the popup by its width, moves the bar
// off its side, is hit-tested as the strip and is drawn by the owning frame;
// on the top or bottom with the gutter flag the bar's image column runs on
// through it.
TEST_F(KTPopupMenuLookTest, TheSideStripTakesItsEdgeAndTheFrameDrawsIt)
{
    const struct {
        int side;
        BOOL gutter, kept;
        CSize grows;
        CPoint barMoves;
    } cases[] = {
        {CKTPopupMenu::kStripLeft, FALSE, FALSE, {16, 0}, {16, 0}},
        {CKTPopupMenu::kStripRight, TRUE, FALSE, {16, 0}, {0, 0}},
        {CKTPopupMenu::kStripTop, TRUE, TRUE, {0, 16}, {0, 16}},
        {CKTPopupMenu::kStripBottom, FALSE, FALSE, {0, 16}, {0, 0}},
    };
    auto* logo = new LogoFrame;  // deletes itself with its window
    ASSERT_TRUE(logo->Create(nullptr, "Logo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        // The File menu's popup, on the toolkit frame.
        auto* popup = new CKTPopupMenu;  // deletes itself with its window
        ASSERT_TRUE(popup->CreatePopup(logo, 20, 30, Item(&bar, 0)->CreateMenu()));
        CRect before, barBefore;
        popup->GetWindowRect(before);
        barBefore = ChildRectIn(popup->GetMenuBar(), popup);
        EXPECT_TRUE(popup->SideStripRect().IsRectEmpty());

        popup->SetSideStrip(16, c.side, c.gutter);
        CRect after;
        popup->GetWindowRect(after);
        EXPECT_EQ(after.Size(), before.Size() + c.grows);
        const CRect barAfter = ChildRectIn(popup->GetMenuBar(), popup);
        EXPECT_EQ(barAfter.TopLeft(), barBefore.TopLeft() + c.barMoves);
        EXPECT_EQ(barAfter.Size(), barBefore.Size());
        const CRect strip = popup->SideStripRect();
        ASSERT_FALSE(strip.IsRectEmpty());
        const bool sideways = c.side == CKTPopupMenu::kStripLeft || c.side == CKTPopupMenu::kStripRight;
        EXPECT_EQ(sideways ? strip.Width() : strip.Height(), 16 + popup->GetBorderSize());
        CPoint centre = strip.CenterPoint();
        popup->ClientToScreen(&centre);
        EXPECT_EQ(popup->HitTestArea(centre), 3);
        EXPECT_EQ(popup->IsSideStripGutter(), c.kept) << "kept for the top and bottom only";

        g_stripCall = StripCall{};
        CRect client;
        popup->GetClientRect(client);
        PixelCanvas canvas(client.Width(), -client.Height(), 0xFF000000u);
        CDC dc;
        dc.Attach(canvas.dc());
        popup->DrawBackground(&dc);
        dc.Detach();
        ASSERT_EQ(g_stripCall.count, 1);
        EXPECT_EQ(g_stripCall.frame, logo);
        CRect expected = strip;
        if (c.kept) {
            ASSERT_GT(popup->GetMenuBar()->GutterWidth(), 0) << "the fixture needs an image column";
            expected.left += popup->GetMenuBar()->GutterWidth();
        }
        EXPECT_EQ(g_stripCall.rect, expected);
        popup->CloseMenu();
    }
    logo->DestroyWindow();
}

namespace {

VARIANT ChildVariant(LONG id)
{
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// The accessible name as UTF-8, "<none>" when no string came back.
std::string NameOf(CWnd* window, LONG id)
{
    BSTR name = nullptr;
    const HRESULT result = window->get_accName(ChildVariant(id), &name);
    if (result != S_OK || name == nullptr) return "<none>";
    std::string text;
    for (UINT i = 0; i < SysStringLen(name); ++i) text += static_cast<char>(name[i]);
    SysFreeString(name);
    return text;
}

LONG IntOf(HRESULT (CWnd::*query)(VARIANT, VARIANT*), CWnd* window, LONG id)
{
    VARIANT out{};
    return SUCCEEDED((window->*query)(ChildVariant(id), &out)) && out.vt == VT_I4 ? out.lVal : -1;
}

}  // namespace

using KTPopupMenuAccessibilityTest = KTPopupMenuLookTest;

// The popup is a focused menu popup named after its button, whose one child
// is the bar's client object; the bar answers for its items.
TEST_F(KTPopupMenuAccessibilityTest, ThePopupIsAMenuPopupAroundItsBar)
{
    CKTPopupMenu* popup = OpenFile();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(IntOf(&CWnd::get_accRole, popup, 0), ROLE_SYSTEM_MENUPOPUP);
    EXPECT_EQ(IntOf(&CWnd::get_accState, popup, 0), LONG(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED));
    EXPECT_EQ(NameOf(popup, 0), "File") << "the button's text without '&'";
    long count = 0;
    ASSERT_EQ(popup->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 1);

    IDispatch* child = nullptr;
    ASSERT_EQ(popup->get_accChild(ChildVariant(1), &child), S_OK);
    ASSERT_NE(child, nullptr);
    IAccessible* accessible = nullptr;
    ASSERT_EQ(child->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&accessible)), S_OK);
    VARIANT role{};
    EXPECT_EQ(accessible->get_accRole(ChildVariant(0), &role), S_OK);
    EXPECT_EQ(role.lVal, IntOf(&CWnd::get_accRole, popup->GetMenuBar(), 0)) << "the bar's own object";
    accessible->Release();
    child->Release();
    EXPECT_EQ(popup->get_accChild(ChildVariant(2), &child), E_INVALIDARG);

    // Item 2 of the bar ("New document") is the bar's to name.
    const std::string itemName = NameOf(popup->GetMenuBar(), 2);
    EXPECT_NE(itemName, "<none>");
    EXPECT_EQ(NameOf(popup, 2), itemName);
    popup->CloseMenu();

    auto* loose = new CKTPopupMenu;
    HMENU items = ::CreatePopupMenu();
    ::AppendMenuA(items, MF_STRING, 100, "One");
    ASSERT_TRUE(loose->CreatePopup(frame, 20, 20, items));
    EXPECT_EQ(NameOf(loose, 0), "PopupMenu") << "a popup without a button";
    loose->DestroyWindow();
}

// The flat look, keeping the bands it is asked to mark as rarely used.
class CBandKeepingLook : public CKTVisualManagerXP {
    DECLARE_DYNCREATE(CBandKeepingLook)

public:
    void FillMenuImageColumn(CDC* dc, CRect& rect) override
    {
        bands.push_back(rect);
        CKTVisualManagerXP::FillMenuImageColumn(dc, rect);
    }
    static std::vector<CRect> bands;
};
IMPLEMENT_DYNCREATE(CBandKeepingLook, CKTVisualManagerXP)
std::vector<CRect> CBandKeepingLook::bands;

namespace {

// "&File": New and Save are basic commands; Open, Close and Print are not.
HMENU PersonalisedMenu()
{
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuA(file, MF_STRING, 100, "&New");
    ::AppendMenuA(file, MF_STRING, 101, "&Open");
    ::AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(file, MF_STRING, 102, "&Close");
    ::AppendMenuA(file, MF_STRING, 103, "&Save");
    ::AppendMenuA(file, MF_STRING, 104, "&Print");
    HMENU menu = ::CreateMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    return menu;
}

class KTPopupMenuRarelyUsedTest : public toolbartest::MenuBarTest {
protected:
    HMENU MakeMenu() override { return PersonalisedMenu(); }
    void SetUp() override
    {
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CBandKeepingLook));
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        toolbartest::MenuBarTest::SetUp();
        KTToolBarClass::BasicCommands().AddTail(100);
        KTToolBarClass::BasicCommands().AddTail(103);
        KTMenuOptions::RecentlyUsedMenus() = TRUE;
    }
    void TearDown() override
    {
        KTMenuOptions::RecentlyUsedMenus() = FALSE;
        KTToolBarClass::BasicCommands().RemoveAll();
        toolbartest::MenuBarTest::TearDown();
        CKTVisualManager::SetDefaultManager(nullptr);
        CBandKeepingLook::bands.clear();
    }
    // The bands the File menu's bar marks when it paints.
    std::vector<CRect> PaintedBands(CKTPopupMenu* popup)
    {
        CBandKeepingLook::bands.clear();
        popup->GetMenuBar()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return CBandKeepingLook::bands;
    }
};

}  // namespace

// An expanded personalised menu marks each run of rarely used items, a
// separator inside a run passed over; a filtered menu, or one without the
// option, marks nothing.
TEST_F(KTPopupMenuRarelyUsedTest, AnExpandedMenuMarksEachRunOfRarelyUsedItems)
{
    KTMenuOptions::ShowAllCommands() = TRUE;
    CKTToolbarMenuButton* file = Item(&bar, 0);
    ASSERT_TRUE(file->OpenPopupMenu());
    CKTPopupMenu* popup = file->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    CKTPopupMenuBar* items = popup->GetMenuBar();
    ASSERT_EQ(toolbartest::CommandsOf(*items), (std::vector<UINT>{100, 101, 0, 102, 103, 104}));
    const CRect open = items->GetButton(1)->Rect(), save = items->GetButton(4)->Rect(),
                print = items->GetButton(5)->Rect();
    const std::vector<CRect> expected = {CRect(open.left, open.top, open.right, save.top), print};
    EXPECT_EQ(PaintedBands(popup), expected);

    KTMenuOptions::RecentlyUsedMenus() = FALSE;
    EXPECT_TRUE(PaintedBands(popup).empty()) << "without personalised menus";
    KTMenuOptions::RecentlyUsedMenus() = TRUE;
    popup->CloseMenu();

    KTMenuOptions::ShowAllCommands() = FALSE;
    ASSERT_TRUE(file->OpenPopupMenu());
    popup = file->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->GetMenuBar()->AreAllCommandsShown());
    EXPECT_TRUE(PaintedBands(popup).empty()) << "a filtered menu shows no rarely used item";
    popup->CloseMenu();
}
