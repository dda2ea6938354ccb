// The edit list box: its buttons' commands over a table of selections, the
// hooks in their order with their indexes, label edits started and ended by
// keys, its key shortcuts, click-to-edit on the selected label, the height
// of the caption band, the buttons' tooltips and a golden picture.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "res/toolkit/resource.h"
#include "toolkit/controls/KTEditListBox.h"
#include "toolkit/controls/KTListCtrl.h"
#include "toolkit/core/KTDragDistance.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButton.h"

namespace editlisttest {
namespace {

using marlevo::testkit::PumpAppUntilIdle;

constexpr int kEditListTolerance = 2;  // antialiased text; fills and images exact
constexpr DWORD kPastDoubleClick = 1000;  // milliseconds that keep two clicks apart

// Records every hook with its index; may veto removals.
class RecordingList : public CKTEditListBox {
public:
    // Each entry is the hook's word and its index, such as "moved-up 0", so comparing the list
    // checks which hooks ran, in what order and with which index.
    std::vector<std::string> calls;
    BOOL allowRemove = TRUE;

    // The comma operator records the call first and then returns the answer, so a vetoed removal
    // is recorded too.
    BOOL OnBeforeRemoveItem(int index) override { return Note("before-remove", index), allowRemove; }
    void OnAfterAddItem(int index) override { Note("added", index); }
    void OnAfterRenameItem(int index) override { Note("renamed", index); }
    void OnAfterMoveItemUp(int index) override { Note("moved-up", index); }
    void OnAfterMoveItemDown(int index) override { Note("moved-down", index); }

    // Reads the items through the control's own index order, so one comparison covers the count,
    // the texts and their places.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < GetCount(); ++i) texts.emplace_back(GetItemText(i).GetString());
        return texts;
    }
    std::vector<DWORD_PTR> Data() const
    {
        std::vector<DWORD_PTR> data;
        for (int i = 0; i < GetCount(); ++i) data.push_back(GetItemData(i));
        return data;
    }

private:
    void Note(const char* what, int index) { calls.push_back(std::string(what) + " " + std::to_string(index)); }
};

class EditListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                    WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        parent.SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(parent.GetSafeHwnd()).GetSafeHandle()));
        ASSERT_TRUE(box.Create("&Tools", WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 180), &parent, 300));
        box.SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(parent.GetSafeHwnd()).GetSafeHandle()));
        // The toolbar buttons need the box's window, so this comes after Create. The tests that
        // press buttons rely on the four it adds.
        ASSERT_TRUE(box.CreateToolbarButtons());
        PumpAppUntilIdle();
    }
    void TearDown() override
    {
        box.DestroyWindow();
        parent.DestroyWindow();
        marlevo::user::ResetInputState();
    }
    void Fill(std::initializer_list<const char*> texts)
    {
        // The data counts up from 100 in the order given. Each item can thus be told apart by its
        // number after a move, whatever its text.
        DWORD_PTR data = 100;
        for (const char* text : texts) box.AddItem(text, data++);
        // Whatever the hooks recorded during filling is dropped, so a test sees only the calls its
        // own actions cause.
        box.calls.clear();
    }
    void Click(int button)
    {
        // BM_CLICK presses the button without the mouse, so neither its place nor the cursor
        // matters.
        box.GetButton(button)->SendMessage(BM_CLICK);
        PumpAppUntilIdle();
    }
    // Gives a screen point six pixels inside the label and halfway down it. The label rectangle
    // leaves out the item's icon, so a press here counts as one on the text.
    CPoint LabelPoint(int item)
    {
        CRect label;
        box.GetList()->GetItemRect(item, label, LVIR_LABEL);
        CPoint point(label.left + 6, label.CenterPoint().y);
        box.GetList()->ClientToScreen(&point);
        return point;
    }
    void FocusList()
    {
        box.GetList()->SetFocus();
        PumpAppUntilIdle();
    }
    // The box reads the modifiers held while the key is handled.
    void PressWithAlt(BYTE key)
    {
        // Alt is released only after the pump has handled the key. If it went up earlier, the box
        // would see a plain Up or Down, which moves the selection and not the item.
        marlevo::user::InjectKey(VK_MENU, true);
        marlevo::testkit::PressKey(key);
        PumpAppUntilIdle();
        marlevo::user::InjectKey(VK_MENU, false);
        PumpAppUntilIdle();
    }
    // Ends the open label edit with a text (Enter) or cancels it (Escape).
    void EndEdit(const char* text)
    {
        ASSERT_NE(box.GetList()->GetEditControl(), nullptr) << "a label edit is open";
        // Null and "" are different cases: null leaves the text alone and presses Escape, while ""
        // empties the edit and confirms with Enter.
        if (text != nullptr) box.GetList()->GetEditControl()->SetWindowText(text);
        marlevo::testkit::PressKey(text != nullptr ? VK_RETURN : VK_ESCAPE);
        PumpAppUntilIdle();
    }

    // The desktop is declared first, so it is destroyed after the windows that live on it.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CWnd parent;
    RecordingList box;
};

// The values are the buttons' indexes for GetButton(), in the order in which
// CreateToolbarButtons() adds them. A change of that order must be followed here.
enum Button { kNew = 0, kDelete = 1, kUp = 2, kDown = 3 };

}  // namespace

TEST_F(EditListBoxTest, CommandTable)
{
    // The table gives the complete state after one press. For example, Down on "b" at index 1
    // swaps it with "c": the texts become a, c, b, the data 100, 102, 101, the selection follows
    // to index 2, and the hook gets that new index. allowRemove matters only for the Delete rows,
    // since only OnBeforeRemoveItem reads it.
    const struct Row {
        const char* why;
        int select;  // -1: no selection
        Button button;
        BOOL allowRemove;
        std::vector<std::string> texts;
        std::vector<DWORD_PTR> data;
        int selected;
        std::vector<std::string> calls;
    } rows[] = {
        {"Delete with no selection does nothing", -1, kDelete, TRUE, {"a", "b", "c"}, {100, 101, 102}, -1, {}},
        {"Up with no selection does nothing", -1, kUp, TRUE, {"a", "b", "c"}, {100, 101, 102}, -1, {}},
        {"Down with no selection does nothing", -1, kDown, TRUE, {"a", "b", "c"}, {100, 101, 102}, -1, {}},
        {"Up on the first item does nothing", 0, kUp, TRUE, {"a", "b", "c"}, {100, 101, 102}, 0, {}},
        {"Down on the last item does nothing", 2, kDown, TRUE, {"a", "b", "c"}, {100, 101, 102}, 2, {}},
        {"Up carries text and data, the hook gets the new place", 1, kUp, TRUE, {"b", "a", "c"}, {101, 100, 102}, 0,
         {"moved-up 0"}},
        {"Down carries text and data", 1, kDown, TRUE, {"a", "c", "b"}, {100, 102, 101}, 2, {"moved-down 2"}},
        {"a veto keeps the item", 1, kDelete, FALSE, {"a", "b", "c"}, {100, 101, 102}, 1, {"before-remove 1"}},
        {"deleting the middle selects the next", 1, kDelete, TRUE, {"a", "c"}, {100, 102}, 1, {"before-remove 1"}},
        {"deleting the last selects the new last", 2, kDelete, TRUE, {"a", "b"}, {100, 101}, 1, {"before-remove 2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Each row starts from a fresh list, so moves and deletions of one row don't carry over to
        // the next.
        box.RemoveAllItems();
        Fill({"a", "b", "c"});
        // Filling an empty list selects its first item, so a row without a selection has to clear
        // it. Index -1 makes SetItemState apply to all items.
        if (row.select >= 0) box.SelectItem(row.select);
        else box.GetList()->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        box.allowRemove = row.allowRemove;
        Click(row.button);
        EXPECT_EQ(box.Texts(), row.texts);
        EXPECT_EQ(box.Data(), row.data);
        EXPECT_EQ(box.GetSelItem(), row.selected);
        EXPECT_EQ(box.calls, row.calls);
    }
}

// The command table keeps at least two items after a deletion, where a neighbour takes the
// selection. Here none is left, and the selection must become -1 and not stay at 0.
TEST_F(EditListBoxTest, DeletingTheOnlyItemLeavesNoSelection)
{
    Fill({"only"});
    ASSERT_EQ(box.GetSelItem(), 0) << "an item landing first is selected";
    Click(kDelete);
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_EQ(box.GetSelItem(), -1);
}

TEST_F(EditListBoxTest, LabelEdits)
{
    Fill({"a", "b"});
    // The rows build on each other, as the list is not refilled between them: "c" from the first
    // row and "bee" from the fourth stay in the expected texts of the later ones. Moving a row
    // means changing those after it.
    const struct Row {
        const char* why;
        bool newItem;
        const char* text;  // null: cancelled
        std::vector<std::string> texts;
        std::vector<std::string> calls;
    } rows[] = {
        {"a new item given a name is added", true, "c", {"a", "b", "c"}, {"added 2"}},
        {"a new item cancelled disappears", true, nullptr, {"a", "b", "c"}, {}},
        {"a new item left empty disappears", true, "", {"a", "b", "c"}, {}},
        {"a rename calls its hook", false, "bee", {"a", "bee", "c"}, {"renamed 1"}},
        {"an existing item emptied keeps its text", false, "", {"a", "bee", "c"}, {}},
        {"an existing item's edit cancelled", false, nullptr, {"a", "bee", "c"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        box.calls.clear();
        // A new item goes through the New button, which adds it and opens its label. An existing
        // one is always the item at index 1, opened directly.
        if (row.newItem) {
            Click(kNew);
        } else {
            box.SelectItem(1);
            ASSERT_TRUE(box.EditItem(1));
            PumpAppUntilIdle();
        }
        // While a label is being edited all buttons are disabled, so no command can move or delete
        // items under the open edit. They must be enabled again however the edit ends.
        for (int i = 0; i < box.GetButtonCount(); ++i) EXPECT_FALSE(box.GetButton(i)->IsWindowEnabled());
        EXPECT_TRUE(box.GetInplaceEdit().IsServing());
        EndEdit(row.text);
        EXPECT_EQ(box.Texts(), row.texts);
        EXPECT_EQ(box.calls, row.calls);
        // The new-item mark has to go after a cancel as well as after Enter. If it stayed, the
        // next edit of an existing item would pass for that of a new one.
        EXPECT_FALSE(box.IsNewItem());
        for (int i = 0; i < box.GetButtonCount(); ++i) EXPECT_TRUE(box.GetButton(i)->IsWindowEnabled());
    }
}

TEST_F(EditListBoxTest, KeyShortcuts)
{
    Fill({"a", "b", "c"});
    // PressKey goes to the focused window, so the list must have the focus before any shortcut is
    // tried.
    FocusList();
    box.SelectItem(1);

    // "b" starts at index 1 and Alt+Up takes it to 0. The two Alt+Down presses below take it to 1
    // and then 2, which gives a, c, b with the selection still on "b".
    PressWithAlt(VK_UP);
    EXPECT_EQ(box.Texts(), (std::vector<std::string>{"b", "a", "c"})) << "Alt+Up moves";
    PressWithAlt(VK_DOWN);
    PressWithAlt(VK_DOWN);
    EXPECT_EQ(box.Texts(), (std::vector<std::string>{"a", "c", "b"})) << "Alt+Down moves";
    EXPECT_EQ(box.GetSelItem(), 2);

    // Cleared here so that the empty list checked below shows that the plain arrow keys called no
    // hook.
    box.calls.clear();
    marlevo::testkit::PressKey(VK_UP);
    PumpAppUntilIdle();
    EXPECT_EQ(box.Texts(), (std::vector<std::string>{"a", "c", "b"})) << "plain Up moves no item";
    EXPECT_EQ(box.GetSelItem(), 1) << "only the selection";
    marlevo::testkit::PressKey(VK_DOWN);
    PumpAppUntilIdle();
    EXPECT_EQ(box.GetSelItem(), 2);
    EXPECT_TRUE(box.calls.empty());

    // The selection stands on index 2, so "b" goes and "a", "c" remain.
    marlevo::testkit::PressKey(VK_DELETE);
    PumpAppUntilIdle();
    EXPECT_EQ(box.Texts(), (std::vector<std::string>{"a", "c"})) << "Delete deletes";

    marlevo::testkit::PressKey(VK_INSERT);
    PumpAppUntilIdle();
    EXPECT_TRUE(box.IsNewItem()) << "Insert adds an item in edit";
    EndEdit("d");
    EXPECT_EQ(box.Texts(), (std::vector<std::string>{"a", "c", "d"}));

    // The edit is cancelled at the end of each pass, so both keys meet the same list. The focus is
    // set to the list again for each key, because the label edit had it in between.
    for (BYTE key : {BYTE(VK_F2), BYTE(VK_SPACE)}) {
        SCOPED_TRACE(int(key));
        FocusList();
        marlevo::testkit::PressKey(key);
        PumpAppUntilIdle();
        EXPECT_NE(box.GetList()->GetEditControl(), nullptr) << "edits the selected item";
        EndEdit(nullptr);
    }
}

TEST_F(EditListBoxTest, ClickToEditOnTheSelectedFocusedLabelWithinTheDragDistance)
{
    Fill({"alpha", "beta"});
    box.SelectItem(0);
    FocusList();
    // The rows are built from the distance in force and not from fixed pixels. With a width of 4,
    // a release 4 pixels away still edits and one 8 pixels away does not.
    const SIZE drag = KTGetDragDistance();
    const struct Row {
        const char* why;
        int item;
        int moveX;
        bool edits;
    } rows[] = {
        {"a click on the selected label edits it", 0, 0, true},
        {"a release within the drag distance edits", 0, int(drag.cx), true},
        {"a release beyond the drag distance does not", 0, int(drag.cx) + 4, false},
        {"a click on another item only selects it", 1, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The last row selects another item, and an edit may have moved the focus, so both are set
        // again before each press. The click edits only a label that was already selected.
        box.SelectItem(0);
        FocusList();
        const CPoint press = LabelPoint(row.item);
        // Press, move and release are injected one by one, with a pump after the press, so that
        // the list has handled the button going down before the mouse moves.
        marlevo::user::InjectMouseMove(press);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpAppUntilIdle();
        marlevo::user::InjectMouseMove(CPoint(press.x + row.moveX, press.y));
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        PumpAppUntilIdle();
        EXPECT_EQ(box.GetList()->GetEditControl() != nullptr, row.edits);
        if (box.GetList()->GetEditControl() != nullptr) EndEdit(nullptr);
        // The headless clock is moved on so that the next row's press, on nearly the same point,
        // isn't taken for the second half of a double click.
        marlevo::testkit::HeadlessDesktop::AdvanceTime(kPastDoubleClick);
    }
}

TEST_F(EditListBoxTest, CaptionBandIsAButtonHighAndFourThirdsOfTheFont)
{
    // Measures the font the box has at the time of the call, so it serves before and after the
    // change of font. Text metrics come from the font selected into the device context, and the
    // old one is put back before that context goes.
    auto fontHeight = [this]() {
        CClientDC dc(&box);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), HGDIOBJ(box.SendMessage(WM_GETFONT)));
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        ::SelectObject(dc.GetSafeHdc(), old);
        return int(metrics.tmHeight);
    };
    CRect button;
    box.GetButton(0)->GetWindowRect(button);
    const int buttonHeight = button.Height() + 2;  // the buttons stand one pixel inside the band
    // The larger of two heights wins. With integer division, a font 16 high gives 64/3 = 21, so
    // buttons of 20 plus 2 would set the band to 22.
    EXPECT_EQ(box.GetCaptionRect().Height(), std::max(4 * fontHeight() / 3, buttonHeight));
    EXPECT_GE(box.GetCaptionRect().Height(), buttonHeight);

    // A large font makes the band taller than the buttons.
    LOGFONT logFont{};
    // A negative height asks for characters 32 pixels high without the internal leading, so the
    // measured tmHeight may be larger. A tmHeight of 36 would give a band of 48.
    logFont.lfHeight = -32;
    strcpy(logFont.lfFaceName, "Sans");
    CFont large;
    large.CreateFontIndirect(&logFont);
    box.SendMessage(WM_SETFONT, WPARAM(large.GetSafeHandle()), TRUE);
    EXPECT_EQ(box.GetCaptionRect().Height(), 4 * fontHeight() / 3);
    EXPECT_GT(box.GetCaptionRect().Height(), buttonHeight);
    CRect list;
    box.GetList()->GetWindowRect(list);
    // The window rectangle is in screen coordinates and the caption's in the box's client ones, so
    // it is converted before the two are compared.
    box.ScreenToClient(list);
    EXPECT_EQ(list.top, box.GetCaptionRect().bottom) << "the list fills the rest";
}

TEST_F(EditListBoxTest, ButtonsCarryTheirKeysInTheirTooltips)
{
    const char* expected[] = {"New (Insert)", "Delete (Delete)", "Move Item Up (Alt+Up)", "Move Item Down (Alt+Down)"};
    ASSERT_EQ(box.GetButtonCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i]);
        // The control ids follow the button index from 2 on, so the four buttons have the ids 2 to
        // 5.
        EXPECT_STREQ(box.GetButton(i)->GetTooltipText(), expected[i]);
        EXPECT_EQ(box.GetButton(i)->GetDlgCtrlID(), i + 2);
    }
    // Buttons of a control made without standard buttons do nothing.
    RecordingList bare;
    ASSERT_TRUE(bare.Create("", WS_CHILD | WS_VISIBLE, CRect(230, 20, 380, 180), &parent, 301));
    // The button carries the real New command, so only the missing call to CreateToolbarButtons()
    // sets this box apart from the one in the fixture.
    ASSERT_TRUE(bare.AddButton(IDB_KT_EDIT_LIST_NEW, "Plain", 0, 0, CKTEditListBase::kNewCommand));
    bare.GetButton(0)->SendMessage(BM_CLICK);
    PumpAppUntilIdle();
    EXPECT_EQ(bare.GetCount(), 0);
    // TearDown knows only the fixture's box, so this second one is destroyed here, while its
    // parent still exists.
    bare.DestroyWindow();
}

TEST_F(EditListBoxTest, GoldenWithButtonsAndAnOpenLabelEdit)
{
    Fill({"Notepad", "Calculator", "Terminal"});
    box.SelectItem(1);
    ASSERT_TRUE(box.EditItem(1));
    PumpAppUntilIdle();
    // The box, its buttons and the open label edit are separate windows, so the children are
    // redrawn too before the picture is taken.
    box.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpAppUntilIdle();
    auto screen = controls_test::ScreenOf(box);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden("edit_list_box"),
                                                      kEditListTolerance, "edit_list_box"));
    // Closes the label edit with Escape, so that TearDown doesn't destroy the box in the middle of
    // an edit.
    EndEdit(nullptr);
}

}  // namespace editlisttest
