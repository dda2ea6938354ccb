// Customise mode of the toolbars in a frame with two bars and a tab window:
// selecting, dragging buttons between bars and off them with real OLE drags
// on the headless desktop, the insertion marker, group separators by drag
// direction, the customise menu's items and commands, and the reset.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxole/COleDataObject.h"
#include "platform/afxole/COleDataSource.h"
#include "platform/afxwin/CMenu.h"
#include "platform/base/Sound.h"
#include "platform/com/ComBase.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/toolbars/KTButtonMenuCommands.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTDropDownToolbarButton.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolBarMessages.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarDropSource.h"
#include "toolkit/toolbars/KTToolbarEditBoxButton.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace customizetest {
namespace {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;
namespace bm = KTButtonMenu;

// The application's inputs bar (six buttons in three groups) and log bar
// (three buttons), with their image strips.
using toolbartest::kInputsToolbar;
using toolbartest::kLogImages;
using toolbartest::kLogToolbar;
using toolbartest::kPaneImages;
constexpr UINT kAdd = 32860, kDelete = 32861, kUp = 32911, kDown = 32912, kExpand = 32978, kCollapse = 32979;
const std::vector<UINT> kInputsIds = {kAdd, kDelete, 0, kUp, kDown, 0, kExpand, kCollapse};

std::vector<UINT> Ids(const CKTToolBar& bar)
{
    std::vector<UINT> ids;
    for (int index = 0; index < bar.GetCount(); ++index) ids.push_back(bar.GetItemID(index));
    return ids;
}

// A tab window that takes dragged toolbar buttons, noting each drop.
// With a window to close, the drop closes it first (a popup that goes
// while the drag is on).
class ButtonTakingTabs : public CKTTabWnd {
public:
    int drops = 0;
    HWND closeOnDrop = nullptr;
    DWORD OnTabDragEnter(COleDataObject*, DWORD keyState, CPoint) override { return Effect(keyState); }
    DWORD OnTabDragOver(COleDataObject*, DWORD keyState, CPoint) override { return Effect(keyState); }
    BOOL OnTabDrop(COleDataObject*, DWORD, CPoint) override
    {
        if (closeOnDrop != nullptr) ::SendMessage(closeOnDrop, WM_CLOSE, 0, 0);
        return ++drops > 0;
    }

private:
    static DWORD Effect(DWORD keyState) { return (keyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE; }
};

class CustomizeTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        marlevo::user::InjectMouseMove(CPoint(600, 450));
        frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 320)));
        ASSERT_TRUE(toolbartest::MakePaneBars(frame, inputs, log));
        inputs.SetWindowText("Inputs");
        ASSERT_TRUE(tabs.CreateTabs(CKTTabWnd::TabStyle3D, CRect(0, 200, 300, 300), frame, 300));
        Place();
        ::ClearRecordedSounds();
    }
    void TearDown() override
    {
        CKTToolBar::SetCustomizeMode(FALSE);
        tabs.DestroyWindow();
        log.DestroyWindow();
        inputs.DestroyWindow();
        if (frame != nullptr) frame->DestroyWindow();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        ::OleUninitialize();
        ToolbarResourcesTest::TearDown();
    }
    // The bars stand one below the other at fixed places.
    void Place()
    {
        inputs.MoveWindow(0, 0, 400, 40);
        log.MoveWindow(0, 60, 400, 40);
        inputs.LayoutButtons();
        log.LayoutButtons();
        PumpUntilIdle();
    }
    static CPoint Screen(CKTToolBar& bar, CPoint client)
    {
        bar.ClientToScreen(&client);
        return client;
    }
    static CPoint Centre(CKTToolBar& bar, int index) { return Screen(bar, bar.GetButton(index)->Rect().CenterPoint()); }
    // Drags the button to the screen point and drops it there (Ctrl held to copy).
    void DragTo(CKTToolBar& bar, int index, CPoint to, bool copy = false)
    {
        const CPoint from = Centre(bar, index);
        if (copy) marlevo::user::InjectKey(VK_CONTROL, true);
        marlevo::testkit::Drag(from, {CPoint(from.x, from.y + 1), CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), to});
        if (copy) marlevo::user::InjectKey(VK_CONTROL, false);
        PumpUntilIdle();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    }
    HCURSOR Cursor(UINT id) { return CKTToolBar::DropSource().Cursor(id); }
    // A "Menu" button of Up and Down on the log bar, its popup open with
    // both rows: the button's index (-1 when any step failed).
    int OpenUpDownMenuOnLog(CKTToolbarMenuButton*& button)
    {
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenu(menu, MF_STRING, kUp, "&Up");
        ::AppendMenu(menu, MF_STRING, kDown, "&Down");
        button = new CKTToolbarMenuButton(0, menu, -1, "Menu");
        ::DestroyMenu(menu);
        const int at = log.InsertButtonObject(button);
        if (at < 0) return -1;
        Place();
        if (!button->OpenPopupMenu(&log) || button->GetPopupMenu() == nullptr) return -1;
        PumpUntilIdle();
        return button->GetPopupMenu()->GetMenuBar()->GetCount() == 2 ? at : -1;
    }

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CFrameWnd* frame = nullptr;
    CKTToolBar inputs;
    CKTToolBar log;
    ButtonTakingTabs tabs;
};

// The mode is class-wide: one switch, every bar; a second request changes
// nothing; leaving clears the selection.
TEST_F(CustomizeTest, TheModeSwitchesOnceAndAClickSelectsInsteadOfRunning)
{
    EXPECT_TRUE(CKTToolBar::SetCustomizeMode(TRUE));
    EXPECT_FALSE(CKTToolBar::SetCustomizeMode(TRUE)) << "nothing changes";
    Place();
    marlevo::testkit::ClickAt(Centre(inputs, 3));
    PumpUntilIdle();
    EXPECT_EQ(inputs.m_iSelected, 3);
    EXPECT_EQ(KTToolBarClass::GetCustomizeSelection(), &inputs);
    EXPECT_EQ(Ids(inputs), kInputsIds) << "a click is no drag";
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    marlevo::testkit::ClickAt(Centre(log, 1));
    PumpUntilIdle();
    EXPECT_EQ(KTToolBarClass::GetCustomizeSelection(), &log);
    EXPECT_EQ(inputs.m_iSelected, -1) << "the selection lives in one bar";
    EXPECT_EQ(log.m_iSelected, 1);
    EXPECT_TRUE(CKTToolBar::SetCustomizeMode(FALSE));
    EXPECT_EQ(KTToolBarClass::GetCustomizeSelection(), nullptr);
}

// The insertion index and its 6-pixel marker on a horizontal bar: the
// nearer edge of the button under the point, the end of the row, no row.
TEST_F(CustomizeTest, FindDropIndexTakesTheNearerEdgeWithASixPixelMarker)
{
    const CRect first = inputs.GetButton(0)->Rect();
    const CRect second = inputs.GetButton(1)->Rect();
    const CRect last = inputs.GetButton(7)->Rect();
    CRect client;
    inputs.GetClientRect(client);
    struct Row {
        const char* what;
        CPoint point;
        int index;
        int edge;
    };
    const Row rows[] = {
        {"left half of the first button", CPoint(first.left + 2, first.CenterPoint().y), 0, first.left},
        {"right half of the first button", CPoint(first.right - 2, first.CenterPoint().y), 1, first.right},
        {"left half of the second button", CPoint(second.left + 3, second.top), 1, second.left},
        {"past the end of the row", CPoint(last.right + 40, last.CenterPoint().y), 8, last.right},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CRect marker;
        EXPECT_EQ(inputs.FindDropIndex(row.point, marker), row.index);
        CRect expected(row.edge - 3, first.top, row.edge + 3, first.bottom);
        expected.IntersectRect(expected, client);
        EXPECT_EQ(marker, expected) << "6 pixels across the edge, inside the client area";
    }
    CRect marker;
    EXPECT_EQ(inputs.FindDropIndex(CPoint(10, 4 * first.Height()), marker), -1) << "no such row";
    CKTToolBar empty;
    ASSERT_TRUE(empty.CreateToolBar(frame));
    empty.MoveWindow(0, 120, 200, 30);
    empty.GetClientRect(client);
    EXPECT_EQ(empty.FindDropIndex(CPoint(50, 5), marker), 0) << "an empty bar";
    EXPECT_EQ(marker, client);
    empty.DestroyWindow();
}

// Real drags: between bars, off every bar, with and without Ctrl; the
// cursor the drop source last showed follows the effect.
TEST_F(CustomizeTest, DragsMoveCopyAndRemoveButtonsWithTheirCursors)
{
    ASSERT_TRUE(CKTToolBar::SetCustomizeMode(TRUE));
    Place();
    enum class To { LogEnd, Nowhere };
    struct Row {
        const char* what;
        To to;
        bool copy;
        std::vector<UINT> inputsAfter;
        std::vector<UINT> logAfter;
        UINT cursor;
    };
    const std::vector<UINT> logIds = Ids(log);
    auto with = [&](UINT command) {
        std::vector<UINT> ids = logIds;
        ids.push_back(command);
        return ids;
    };
    const std::vector<UINT> withoutAdd = {kDelete, 0, kUp, kDown, 0, kExpand, kCollapse};
    const Row rows[] = {
        {"moved to the other bar", To::LogEnd, false, withoutAdd, with(kAdd), CKTToolbarDropSource::kMoveCursor},
        {"copied to the other bar", To::LogEnd, true, kInputsIds, with(kAdd), CKTToolbarDropSource::kCopyCursor},
        {"dragged off every bar", To::Nowhere, false, withoutAdd, logIds, CKTToolbarDropSource::kNoDropCursor},
        {"copied off every bar", To::Nowhere, true, kInputsIds, logIds, CKTToolbarDropSource::kNoDropCursor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CKTToolBarParams params;
        params.normalId = kPaneImages;
        ASSERT_TRUE(inputs.LoadFromResourceWithParams(kInputsToolbar, params));
        params.normalId = kLogImages;
        ASSERT_TRUE(log.LoadFromResourceWithParams(kLogToolbar, params));
        Place();
        const CRect logLast = log.GetButton(log.GetCount() - 1)->Rect();
        const CPoint to = row.to == To::LogEnd ? Screen(log, CPoint(logLast.right + 30, logLast.CenterPoint().y))
                                               : CPoint(450, 170);
        DragTo(inputs, 0, to, row.copy);
        EXPECT_EQ(Ids(inputs), row.inputsAfter);
        EXPECT_EQ(Ids(log), row.logAfter);
        EXPECT_EQ(CKTToolBar::DropSource().ShownCursor(), Cursor(row.cursor));
        EXPECT_NE(Cursor(row.cursor), nullptr);
    }
}

// A drop next to the button's own place adds or removes the group separator
// before it, by direction and a 6-pixel threshold, instead of moving it.
TEST_F(CustomizeTest, DroppingBesideItsOwnPlaceChangesTheGroupSeparator)
{
    ASSERT_TRUE(CKTToolBar::SetCustomizeMode(TRUE));
    struct Row {
        const char* what;
        int dragged;
        int dx;  // from the dragged button's left edge (negative) or right edge
        std::vector<UINT> after;
    };
    const Row rows[] = {
        {"towards the start over its separator", 3, -2, {kAdd, kDelete, kUp, kDown, 0, kExpand, kCollapse}},
        {"away from the start onto the next button's first half", 1, 3,
         {kAdd, 0, kDelete, 0, kUp, kDown, 0, kExpand, kCollapse}},
        {"towards the start without a separator before it", 1, -3, kInputsIds},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CKTToolBarParams params;
        params.normalId = kPaneImages;
        ASSERT_TRUE(inputs.LoadFromResourceWithParams(kInputsToolbar, params));
        Place();
        const CRect rect = inputs.GetButton(row.dragged)->Rect();
        const int x = row.dx < 0 ? rect.left + row.dx : rect.right + row.dx;
        DragTo(inputs, row.dragged, Screen(inputs, CPoint(x, rect.CenterPoint().y)));
        EXPECT_EQ(Ids(inputs), row.after);
    }
}

// Outside customise mode no bar admits a drop, and data that holds no
// button is refused even while customising.
TEST_F(CustomizeTest, NoDropOutsideTheModeAndNoneOfOtherData)
{
    struct Row {
        const char* what;
        BOOL customizing;
        bool button;
    };
    const Row rows[] = {
        {"a button outside customise mode", FALSE, true},
        {"text while customising", TRUE, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CKTToolBar::SetCustomizeMode(row.customizing);
        Place();
        COleDataSource source;
        CKTToolbarButton button(kUp, -1, "Up", FALSE, TRUE);
        if (row.button) ASSERT_TRUE(button.ExportToOleData(source));
        else source.CacheGlobalData(CF_TEXT, ::GlobalAlloc(GMEM_MOVEABLE, 8));
        marlevo::user::InjectMouseMove(CPoint(450, 250));
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpUntilIdle();
        marlevo::user::InjectMouseMove(Centre(log, 1));
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_NONE);
        EXPECT_EQ(log.GetCount(), 3);
    }
}

// A button dragged onto a tab window reaches the window's drop handler.
TEST_F(CustomizeTest, AButtonDraggedOntoATabWindowReachesItsDropHandler)
{
    ASSERT_TRUE(CKTToolBar::SetCustomizeMode(TRUE));
    Place();
    CRect area = tabs.GetWindowsAreaRect();
    tabs.ClientToScreen(&area);
    DragTo(inputs, 1, area.CenterPoint());
    EXPECT_EQ(tabs.drops, 1);
}

// A row dragged out of an open popup leaves its menu when the popup closes
// during the drag; a copied one stays.
TEST_F(CustomizeTest, ARowDraggedOutOfAnOpenPopupLeavesWhenThePopupCloses)
{
    ASSERT_TRUE(CKTToolBar::SetCustomizeMode(TRUE));
    for (bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copied" : "moved");
        CKTToolbarMenuButton* button = nullptr;
        const int at = OpenUpDownMenuOnLog(button);
        ASSERT_GE(at, 0);
        CKTPopupMenu* popup = button->GetPopupMenu();
        CKTPopupMenuBar* rows = popup->GetMenuBar();
        tabs.closeOnDrop = popup->GetSafeHwnd();
        CRect area = tabs.GetWindowsAreaRect();
        tabs.ClientToScreen(&area);
        DragTo(*rows, 0, area.CenterPoint(), copy);
        tabs.closeOnDrop = nullptr;
        EXPECT_EQ(button->GetPopupMenu(), nullptr) << "the popup closed";
        std::vector<UINT> items;
        for (POSITION pos = button->GetCommands().GetHeadPosition(); pos != nullptr;)
            items.push_back(static_cast<CKTToolbarButton*>(button->GetCommands().GetNext(pos))->m_nID);
        EXPECT_EQ(items, copy ? (std::vector<UINT>{kUp, kDown}) : (std::vector<UINT>{kDown}));
        log.RemoveButtonAt(at);
    }
}

// The items of the customise menu (menu 16102 of the toolkit) for the button
// under it; a drop-down toolbar button greys its look items.
TEST_F(CustomizeTest, TheButtonMenuGreysAndChecksItsItemsForTheButton)
{
    ASSERT_TRUE(CKTToolBar::SetCustomizeMode(TRUE));
    auto* dropDown = new CKTDropDownToolbarButton("Pick", nullptr);
    ASSERT_GE(inputs.InsertButtonObject(dropDown, 1), 0);
    auto* subMenu = new CKTToolbarMenuButton(UINT(-1), nullptr, -1, "Sub");
    ASSERT_GE(inputs.InsertButtonObject(subMenu), 0);
    struct Row {
        const char* what;
        CKTToolBar* bar;
        int index;
        std::vector<UINT> greyed;
        std::vector<UINT> checked;
    };
    // inputs: Add, Pick, Delete, |, Up, Down, |, Expand, Collapse, Sub
    const Row rows[] = {
        {"the first button", &inputs, 0, {bm::kStartGroup}, {bm::kImage}},
        {"a button after a separator", &inputs, 4, {}, {bm::kImage, bm::kStartGroup}},
        {"a drop-down toolbar button", &inputs, 1, {bm::kImage, bm::kText, bm::kImageAndText, bm::kButtonAppearance, bm::kCopyButtonImage}, {}},
        {"a sub-menu without a command", &inputs, 9, {bm::kResetToDefault, bm::kImage, bm::kText, bm::kImageAndText, bm::kCopyButtonImage}, {bm::kText}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CMenu menu;
        {
            CKTLocalResource scope;
            ASSERT_TRUE(menu.LoadMenu(bm::kMenuResource));
        }
        CMenu* items = menu.GetSubMenu(0);
        ASSERT_NE(items, nullptr);
        ASSERT_EQ(items->GetMenuItemCount(), 10);
        EXPECT_TRUE(row.bar->PrepareButtonContextMenu(row.bar->GetButton(row.index), items));
        for (UINT item : {bm::kResetToDefault, bm::kCopyButtonImage, bm::kDelete, bm::kButtonAppearance, bm::kImage, bm::kText, bm::kImageAndText,
                          bm::kStartGroup}) {
            const UINT state = items->GetMenuState(item, MF_BYCOMMAND);
            const bool greyed = std::find(row.greyed.begin(), row.greyed.end(), item) != row.greyed.end();
            const bool checked = std::find(row.checked.begin(), row.checked.end(), item) != row.checked.end();
            EXPECT_EQ((state & MF_GRAYED) != 0, greyed) << item;
            EXPECT_EQ((state & MF_CHECKED) != 0, checked) << item;
        }
    }
}

// A bar that notes the state of "Reset to Default" in the menu it opens
// and closes the menu at once.
class MenuWatchingBar : public CKTToolBar {
public:
    UINT resetState = ~0u;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITMENUPOPUP) {
            resetState = ::GetMenuState(HMENU(wParam), bm::kResetToDefault, MF_BYCOMMAND);
            ::EndMenu();
        }
        return CKTToolBar::WindowProc(message, wParam, lParam);
    }
};

// A right click on a locked button shows the menu with "Reset to Default"
// greyed; on an ordinary button of the same bar it is available.
TEST_F(CustomizeTest, ResetToDefaultIsGreyedForALockedButton)
{
    MenuWatchingBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame));
    ASSERT_GE(bar.InsertButtonObject(new CKTToolbarButton(kAdd, 0, "Add", FALSE, TRUE)), 0);
    ASSERT_GE(bar.InsertButtonObject(new CKTToolbarButton(kDelete, 1, "Delete")), 0);
    bar.MoveWindow(0, 120, 400, 40);
    bar.LayoutButtons();
    ASSERT_TRUE(CKTToolBar::SetCustomizeMode(TRUE));
    PumpUntilIdle();
    for (const auto& [index, greyed] : {std::pair{0, true}, std::pair{1, false}}) {
        SCOPED_TRACE(index);
        bar.resetState = ~0u;
        marlevo::testkit::RightClickAt(Centre(bar, index));
        PumpUntilIdle();
        ASSERT_NE(bar.resetState, ~0u) << "the menu opened";
        EXPECT_EQ((bar.resetState & MF_GRAYED) != 0, greyed);
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    }
    bar.DestroyWindow();
}

// A button that hosts a control is widened by dragging its right edge: a
// release more than 6 pixels away from the edge sets the new width, one
// within 6 pixels leaves it.
TEST_F(CustomizeTest, AButtonHostingAControlIsWidenedByItsEdge)
{
    struct Row {
        const char* what;
        int release;  // from the old right edge
        int widthAdded;
    };
    const Row rows[] = {{"widened", 40, 40}, {"narrowed", -20, -20}, {"released within the threshold", 5, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(CKTToolBar::SetCustomizeMode(TRUE));
        auto* edit = new CKTToolbarEditBoxButton(0x7F10, -1, CKTToolbarEditBoxButton::kDefaultStyle, 80);
        ASSERT_EQ(inputs.InsertButtonObject(edit, 1), 1);
        Place();
        const std::vector<UINT> before = Ids(inputs);
        const CRect rect = edit->Rect();
        const CPoint edge = Screen(inputs, CPoint(rect.right - 2, rect.CenterPoint().y));
        const CPoint release = Screen(inputs, CPoint(rect.right + row.release, rect.CenterPoint().y));
        marlevo::testkit::Drag(edge, {CPoint(edge.x + 1, edge.y), release});
        PumpUntilIdle();
        EXPECT_EQ(edit->Rect().Width(), rect.Width() + row.widthAdded);
        EXPECT_EQ(Ids(inputs), before) << "a stretch moves nothing";
        inputs.RemoveButtonAt(1);
        ASSERT_TRUE(CKTToolBar::SetCustomizeMode(FALSE));
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    }
}

// The menu's commands on the selected button: Start Group after a separator
// takes the separator away; Text without any text beeps and keeps the image.
TEST_F(CustomizeTest, StartGroupAndTextOnlyWithoutText)
{
    ASSERT_TRUE(CKTToolBar::SetCustomizeMode(TRUE));
    Place();
    marlevo::testkit::ClickAt(Centre(inputs, 3));
    PumpUntilIdle();
    ASSERT_EQ(inputs.m_iSelected, 3);
    inputs.SendMessage(WM_COMMAND, bm::kStartGroup);
    EXPECT_EQ(Ids(inputs), (std::vector<UINT>{kAdd, kDelete, kUp, kDown, 0, kExpand, kCollapse}));
    EXPECT_EQ(inputs.m_iSelected, 2);
    inputs.SendMessage(WM_COMMAND, bm::kStartGroup);
    EXPECT_EQ(Ids(inputs), kInputsIds) << "and back";
    EXPECT_EQ(inputs.m_iSelected, 3);

    auto* nameless = new CKTToolbarButton(0x7F01, 0, nullptr, FALSE, TRUE);
    const int at = inputs.InsertButtonObject(nameless, 0);
    ASSERT_EQ(at, 0);
    inputs.m_iSelected = 0;
    ::ClearRecordedSounds();
    inputs.SendMessage(WM_COMMAND, bm::kText);
    ASSERT_EQ(::RecordedSounds().size(), 1u) << "no text anywhere: a beep";
    EXPECT_TRUE(::RecordedSounds()[0].beep);
    EXPECT_TRUE(nameless->m_bImage);
    EXPECT_FALSE(nameless->m_bText);
}

// A command row of an open menu offers "Text" and "Image and Text" (the
// image-only look greyed), checked as every menu shows the command; each
// choice is kept for the command.
TEST_F(CustomizeTest, AMenuRowShowsItsCommandWithOrWithoutImageInEveryMenu)
{
    ASSERT_TRUE(CKTToolBar::SetCustomizeMode(TRUE));
    CKTToolbarMenuButton* button = nullptr;
    const int at = OpenUpDownMenuOnLog(button);
    ASSERT_GE(at, 0);
    CKTPopupMenu* popup = button->GetPopupMenu();
    CKTPopupMenuBar* rows = popup->GetMenuBar();
    auto states = [&](UINT command) {
        CMenu looks;
        {
            CKTLocalResource scope;
            EXPECT_TRUE(looks.LoadMenu(bm::kMenuResource));
        }
        EXPECT_TRUE(rows->PrepareButtonContextMenu(rows->GetButton(0), looks.GetSubMenu(0)));
        return looks.GetSubMenu(0)->GetMenuState(command, MF_BYCOMMAND);
    };
    EXPECT_NE(states(bm::kImage) & MF_GRAYED, 0u);
    EXPECT_EQ(states(bm::kText) & (MF_GRAYED | MF_CHECKED), 0u);
    EXPECT_EQ(states(bm::kImageAndText) & (MF_GRAYED | MF_CHECKED), UINT(MF_CHECKED)) << "the command has an image";

    rows->m_iSelected = 0;
    rows->SendMessage(WM_COMMAND, bm::kText);
    EXPECT_TRUE(TheCommandManager()->IsMenuItemWithoutImage(kUp));
    EXPECT_NE(states(bm::kText) & MF_CHECKED, 0u);
    EXPECT_EQ(states(bm::kImageAndText) & MF_CHECKED, 0u);
    rows->SendMessage(WM_COMMAND, bm::kImageAndText);
    EXPECT_FALSE(TheCommandManager()->IsMenuItemWithoutImage(kUp));
    EXPECT_NE(states(bm::kImageAndText) & MF_CHECKED, 0u);
    popup->CloseMenu();
    log.RemoveButtonAt(at);
}

// A locked bar beeps on a right click in customise mode and shows no menu.
TEST_F(CustomizeTest, ALockedBarBeepsOnARightClick)
{
    ASSERT_TRUE(CKTToolBar::SetCustomizeMode(TRUE));
    inputs.SetLocked(TRUE);
    Place();
    marlevo::testkit::RightClickAt(Centre(inputs, 1));
    PumpUntilIdle();
    ASSERT_EQ(::RecordedSounds().size(), 1u);
    EXPECT_TRUE(::RecordedSounds()[0].beep);
    EXPECT_EQ(inputs.m_iSelected, -1);
}

// The reset asks with the bar's caption (or "<Untitled>"); No changes
// nothing, Yes loads the resource again.
TEST_F(CustomizeTest, TheResetAsksWithTheCaptionAndNoChangesNothing)
{
    struct Row {
        const char* what;
        const char* caption;
        const char* named;
        int answer;
        std::vector<UINT> after;
    };
    const std::vector<UINT> changed = {kDelete, 0, kUp, kDown, 0, kExpand, kCollapse};
    const Row rows[] = {
        {"named, No", "  Inputs ", "'Inputs'", IDNO, changed},
        {"untitled, No", "", "'<Untitled>'", IDNO, changed},
        {"named, Yes", "Inputs", "'Inputs'", IDYES, kInputsIds},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CKTToolBarParams params;
        params.normalId = kPaneImages;
        ASSERT_TRUE(inputs.LoadFromResourceWithParams(kInputsToolbar, params));
        inputs.RemoveButtonAt(0);
        inputs.SetWindowText(row.caption);
        marlevo::testkit::ScriptedMessageBoxAnswerer answers({{row.named, MessageBoxAnswer{row.answer}}});
        inputs.SendMessage(REVODUVEVE_RESETRPROMPT);
        EXPECT_EQ(answers.Remaining(), 0u);
        ASSERT_EQ(answers.Presented().size(), 1u);
        EXPECT_NE(answers.Presented()[0].text.find("Do you really want to reset the toolbar"), std::string::npos);
        EXPECT_EQ(Ids(inputs), row.after);
    }
}

// The inputs bar in customise mode with the drop marker shown before its
// fourth button; a drag from elsewhere clears the bar's selection.
TEST_F(CustomizeTest, PictureOfABarInCustomiseModeWithTheDropMarker)
{
    ASSERT_TRUE(CKTToolBar::SetCustomizeMode(TRUE));
    Place();
    KTToolBarClass::SetCustomizeSelection(&inputs);
    inputs.m_iSelected = 1;
    COleDataSource source;
    CKTToolbarButton dragged(kExpand, -1, "Expand", FALSE, TRUE);
    ASSERT_TRUE(dragged.ExportToOleData(source));
    COleDataObject data;
    data.Attach(reinterpret_cast<LPDATAOBJECT>(source.GetInterface(&IID_IDataObject)), FALSE);
    const CRect target = inputs.GetButton(4)->Rect();
    EXPECT_EQ(inputs.OnDragEnter(&data, 0, CPoint(target.left + 2, target.CenterPoint().y)), DROPEFFECT_MOVE);
    EXPECT_EQ(inputs.m_iDragIndex, 4);
    EXPECT_EQ(inputs.m_iSelected, -1) << "the drag did not start on this bar";
    const CRect last = inputs.GetButton(7)->Rect();
    PixelCanvas canvas(last.right + 4, -(last.bottom + 2));
    CDC dc;
    dc.Attach(canvas.dc());
    inputs.DoPaint(&dc);
    dc.Detach();
    const std::string golden =
        std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/inputs_customize_marker_96.png";
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, 2, "inputs_customize_marker_96"));
    inputs.OnDragLeave();
    EXPECT_EQ(inputs.m_iDragIndex, -1);
}

}  // namespace
}  // namespace customizetest
