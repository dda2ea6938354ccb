// The special cells edited by hand: check boxes toggled by clicks, Space
// and double clicks; colour cells typed in hexadecimal or chosen in their
// popup; link cells followed (only safe schemes) or edited; list cells
// stepped by typed letters; and a read-only subclass like the ribbon's
// command tree.
#include <gtest/gtest.h>

#include "GridEditFixture.h"
#include "platform/shell/ShellExecute.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/user/Inject.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridColorItem.h"
#include "toolkit/grid/KTGridURLItem.h"
#include "toolkit/toolbars/KTColorPopup.h"

using namespace gridtest;
namespace script = marlevo::testkit;
namespace input = marlevo::user;

namespace {

using Edit = EditingGrid<>;

template <class Kind>
Kind* Put(Edit& e, int row, int column, Kind* item)
{
    // The grid must be laid out after the exchange, since Center and GetRect are used on the new
    // cell right away. The typed pointer is handed back so that tests can call members of the
    // special kind.
    e.grid.GetRowById(row)->ReplaceItem(column, item);
    e.grid.AdjustLayout();
    return item;
}

}  // namespace

// ---- check cells ----

TEST(GridCheckCell, ClicksCycleThreeStatesDisabledAndReadOnlyStayPut)
{
    struct Case {
        const char* what;
        BOOL threeState, enabled, allowEdit;
        // Every cell starts at 0. Three states go 1, 2 and back to 0, two states alternate between
        // 1 and 0, and a refused click leaves 0.
        std::vector<int> states;  // after each click
    } cases[] = {
        {"three states", TRUE, TRUE, TRUE, {1, 2, 0}},
        {"two states", FALSE, TRUE, TRUE, {1, 0, 1}},
        {"disabled", TRUE, FALSE, TRUE, {0, 0, 0}},
        {"read-only", TRUE, TRUE, FALSE, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Edit e;
        auto* check = Put(e, 1, 1, new CKTGridCheckItem(FALSE, 0, c.threeState));
        check->Enable(c.enabled);
        check->AllowEdit(c.allowEdit);
        // The cell is made current first, so the clicks that follow act on a cell that already has
        // the focus and none is spent on moving there.
        e.Current(1, 1);
        std::vector<int> seen;
        for (size_t i = 0; i < c.states.size(); ++i) {
            e.QuickClick(e.Center(1, 1));
            script::HeadlessDesktop::AdvanceTime(1000);  // no double click
            seen.push_back(check->GetCheckState());
        }
        EXPECT_EQ(seen, c.states) << c.what;
        // Checked for the refused clicks as well: a disabled or read-only check cell must not fall
        // back to text editing.
        EXPECT_EQ(e.Editor(), nullptr) << c.what << ": a check cell opens no editor";
    }
}

TEST(GridCheckCell, WithACaptionOnlyThePressOnTheBoxToggles)
{
    Edit e;
    auto* check = Put(e, 1, 1, new CKTGridCheckItem(FALSE));
    check->SetCaptionText("caption");
    e.grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);  // the box takes its place
    e.Current(1, 1);
    const CRect cell = check->GetRect();
    // Five pixels inside the right edge is well clear of the box, which sits at the cell's left.
    e.QuickClick(CPoint(cell.right - 5, cell.CenterPoint().y));
    EXPECT_EQ(check->GetCheckState(), 0) << "a press on the caption";
    // The pause keeps the second press from being paired with the first as a double click, which
    // has a path of its own.
    script::HeadlessDesktop::AdvanceTime(1000);
    // Half the box width from the left edge hits the middle of the box.
    e.QuickClick(CPoint(cell.left + e.grid.GetCheckBoxWidth() / 2, cell.CenterPoint().y));
    EXPECT_EQ(check->GetCheckState(), 1) << "a press on the box";
}

TEST(GridCheckCell, SpaceTogglesTheCheckCellElsewhereTheRowsBox)
{
    Edit e;
    // With row boxes shown Space has two possible targets, and the kind of the current cell
    // decides between them.
    e.grid.m_bShowRowCheckBoxes = TRUE;
    e.grid.AdjustLayout();
    auto* check = Put(e, 1, 1, new CKTGridCheckItem(FALSE));
    CKTGridRow* row = e.grid.GetRowById(1);
    e.Current(1, 1);
    e.Key(VK_SPACE);
    EXPECT_EQ(check->GetCheckState(), 1);
    EXPECT_EQ(row->GetCheck(), 0);
    // Cell 2 of the same row is no check cell, so Space now goes to the row's box while the check
    // cell keeps its state.
    e.Current(1, 2);
    e.Key(VK_SPACE);
    EXPECT_EQ(check->GetCheckState(), 1);
    EXPECT_EQ(row->GetCheck(), 1);
    // Space is also a printable character, so it must be used up by the toggle and not start an
    // edit with a blank.
    EXPECT_EQ(e.Editor(), nullptr);
}

TEST(GridCheckCell, TheOwnersDoubleClickAnswerDecidesWhetherTheCellToggles)
{
    // An answer of 0 lets the grid go on and toggle the cell; 1 says the owner has dealt with the
    // double click, and the cell stays at 0.
    for (const LRESULT answer : {0, 1}) {
        Edit e;
        e.dblClickAnswer = answer;
        auto* check = Put(e, 1, 1, new CKTGridCheckItem(FALSE));
        e.Current(1, 1);
        // The row's handler is called directly, because two injected clicks would bring their own
        // single-click toggles and blur the result.
        e.grid.GetRowById(1)->OnDblClk(e.Center(1, 1));
        EXPECT_EQ(check->GetCheckState(), answer == 0 ? 1 : 0) << answer;
        ASSERT_FALSE(e.notes.empty());
        // The first note has to be the double click, since the owner must be asked before the cell
        // changes.
        EXPECT_EQ(e.notes.front().what, "dblclick");
        EXPECT_EQ(e.notes.front().item, check);
    }
}

// ---- colour cells ----

TEST(GridColorCell, CommitsSixHexDigitsOrNoneAndRefusesTheRest)
{
    struct Case {
        const char* what;
        // Each function runs with the editor open on 010203 and the caret before the first digit,
        // and Enter follows it.
        std::function<void(EditingGrid<>&)> type;
        BOOL accepted;
        COLORREF color;
    } cases[] = {
        {"ff8000", [](EditingGrid<>& e) { e.Type("ff8000"); }, TRUE, RGB(255, 128, 0)},
        {"no digit: automatic", [](EditingGrid<>& e) { e.Key('A', script::kChordControl); e.Key(VK_DELETE); }, TRUE,
         static_cast<COLORREF>(-1)},
        {"ff80", [](EditingGrid<>& e) {
             // Typing overwrites, so the text becomes ff8003, and the two deletions remove the 03.
             // Four digits are left, which is no colour.
             e.Type("ff80");
             e.Key(VK_DELETE);
             e.Key(VK_DELETE);
         }, FALSE, RGB(1, 2, 3)},
    };
    for (const Case& c : cases) {
        Edit e;
        auto* color = Put(e, 1, 1, new CKTGridColorItem(RGB(1, 2, 3)));
        e.Current(1, 1);
        e.Key(VK_F2);
        ASSERT_NE(e.Editor(), nullptr) << c.what;
        e.Key(VK_HOME);
        c.type(e);
        e.Key(VK_RETURN);
        // A refused text keeps the editor open, so the user can correct it, and the cell keeps its
        // old colour.
        EXPECT_EQ(e.Editor() != nullptr, !c.accepted) << c.what << ": " << e.EditorText().GetString();
        EXPECT_EQ(color->GetColor(), c.color) << c.what;
        // The refusal also holds when code ends the edit, so callers have to look at the result of
        // EndEditItem.
        if (!c.accepted) EXPECT_FALSE(e.grid.EndEditItem(TRUE)) << c.what;
    }
}

TEST(GridColorCell, ColourTextsAcceptedAndRefused)
{
    struct Case {
        const char* text;
        BOOL accepted;
        // The digits are red, green, blue in reading order, whereas a COLORREF holds red in its
        // lowest byte. Blanks around the digits are ignored, blanks alone mean automatic (-1), and
        // a blank between digits is refused.
        COLORREF color;
    } cases[] = {
        {"ff8000", TRUE, RGB(255, 128, 0)}, {" 0A0b0C ", TRUE, RGB(10, 11, 12)}, {"      ", TRUE, static_cast<COLORREF>(-1)},
        {"ff80", FALSE, 7},                  {"red", FALSE, 7},                   {"ff800g", FALSE, 7},
        {"ff80000", FALSE, 7},               {"f f800", FALSE, 7},
    };
    for (const Case& c : cases) {
        // The starting value 7 is no result of any accepted text here, so finding it again shows
        // that a refusal leaves the output alone.
        COLORREF color = 7;
        EXPECT_EQ(CKTGridColorItem::TextToColor(c.text, color), c.accepted) << c.text;
        EXPECT_EQ(color, c.color) << c.text;
    }
}

TEST(GridColorCell, TheHexEditorTakesOnlyHexDigits)
{
    Edit e;
    auto* color = Put(e, 1, 1, new CKTGridColorItem(RGB(1, 2, 3)));
    e.Current(1, 1);
    e.Key(VK_F2);
    e.Key(VK_HOME);
    // The z is dropped without moving the caret, so F replaces the first digit: 010203 becomes
    // f10203.
    e.Type("zF");
    e.Key(VK_RETURN);
    EXPECT_EQ(color->GetColor(), RGB(0xF1, 2, 3));
    // The text is written back in lower case whatever case was typed.
    EXPECT_EQ(color->FormatItem(), "f10203");
}

TEST(GridColorCell, ThePopupOpensUnderTheCellAndAChosenColourArrivesOnce)
{
    Edit e;
    auto* color = Put(e, 1, 1, new CKTGridColorItem(RGB(1, 2, 3)));
    e.Current(1, 1);
    e.Key(VK_F4);
    CColorPopup* popup = color->GetPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(::IsWindow(popup->GetSafeHwnd()));
    CRect where;
    popup->GetWindowRect(where);
    // The popup's corner lies one pixel right of the cell's left edge and one below its bottom, in
    // screen coordinates.
    const CPoint corner = e.Screen(CPoint(color->GetRect().left + 1, color->GetRect().bottom + 1));
    EXPECT_EQ(where.TopLeft(), corner);
    EXPECT_EQ(popup->ColorBar().GetOwnerGrid(), &e.grid);
    CRect area;
    EXPECT_EQ(popup->GetParentArea(area), &e.grid) << "the popup stands by the cell being edited";
    EXPECT_EQ(area, color->GetRect());

    ::SetFocus(popup->GetSafeHwnd());
    // The focus change has to be worked through first, because a wrong end of the edit would only
    // show after the messages are handled.
    e.Pump();
    EXPECT_NE(e.Editor(), nullptr) << "the focus moving into the popup keeps the edit";

    // Opening the popup began an edit and left its own notes; they are dropped so that only those
    // of the choice are compared.
    e.notes.clear();
    // The colour is handed to the grid directly, and the grid must pass it on to the cell whose
    // popup is open.
    e.grid.UpdateColor(RGB(10, 20, 30));
    EXPECT_EQ(color->GetColor(), RGB(10, 20, 30));
    // Exactly one change is expected. A second note would make the owner store the same choice
    // twice.
    EXPECT_EQ(e.NoteNames(), (std::vector<std::string>{"change"}));
}

TEST(GridColorCell, KeysGoToTheOpenPopupNotToTheEdit)
{
    Edit e;
    auto* color = Put(e, 1, 1, new CKTGridColorItem(RGB(1, 2, 3)));
    e.Current(1, 1);
    e.Key(VK_F2);
    ASSERT_NE(e.Editor(), nullptr);
    color->DoClickButton(CPoint(-1, -1));
    ASSERT_NE(color->GetPopup(), nullptr);
    // The focus is put back into the editor, so Escape arrives there first and has to be passed on
    // to the popup. Otherwise it would cancel the edit.
    e.Editor()->SetFocus();
    e.Key(VK_ESCAPE);
    EXPECT_NE(e.Editor(), nullptr) << "Escape went to the popup, the edit goes on";
}

// ---- link cells ----

TEST(GridLinkCell, OnlyWebAndMailAddressesAreOpened)
{
    struct Case {
        const char* url;
        const char* text;
        const char* opened;  // null: nothing launched
    } cases[] = {
        {"http://example.com/a", "", "http://example.com/a"},
        {"HTTPS://example.com", "", "HTTPS://example.com"},
        {"mailto:ops@example.com", "", "mailto:ops@example.com"},
        {"", "example.com", "http://example.com"},
        {"file:///etc/passwd", "", nullptr},
        {"/usr/bin/xterm", "", nullptr},
        {"xterm", "", nullptr},
        {"javascript:alert(1)", "", nullptr},
        {"http://a.example b", "", nullptr},
    };
    // Recording is a global switch: launches are noted while it is on, and it is turned off again
    // at the end for the tests that follow.
    marlevo::shell::RecordShellLaunches(true);
    for (const Case& c : cases) {
        Edit e;
        auto* link = Put(e, 1, 1, new CKTGridURLItem(c.text));
        link->SetURL(c.url);
        // Taking the launches empties the record, so whatever setting up the cell may have left is
        // not counted for the click.
        marlevo::shell::TakeShellLaunches();
        // The return value has to agree with the launch: a refused address also reports the click
        // as not handled.
        EXPECT_EQ(link->OnClickValue(WM_LBUTTONDOWN, e.Center(1, 1)), c.opened != nullptr) << c.url;
        const auto launches = marlevo::shell::TakeShellLaunches();
        if (c.opened == nullptr) {
            EXPECT_TRUE(launches.empty()) << c.url;
        } else {
            ASSERT_EQ(launches.size(), 1u) << c.url;
            // The address is the last argument, and the program that opens it may come before it.
            EXPECT_EQ(launches[0].arguments.back(), c.opened);
        }
    }
    marlevo::shell::RecordShellLaunches(false);
}

TEST(GridLinkCell, CtrlClickOpensAPlainClickEdits)
{
    marlevo::shell::RecordShellLaunches(true);
    Edit e;
    auto* link = Put(e, 1, 1, new CKTGridURLItem("example.com"));
    e.Current(1, 1);
    marlevo::shell::TakeShellLaunches();
    // Control is held as a real key state around the click and released before the plain click,
    // which would otherwise open the link again.
    input::InjectKey(VK_CONTROL, true);
    e.QuickClick(e.Center(1, 1));
    input::InjectKey(VK_CONTROL, false);
    e.Pump();
    EXPECT_EQ(marlevo::shell::TakeShellLaunches().size(), 1u);
    EXPECT_EQ(e.Editor(), nullptr);
    script::HeadlessDesktop::AdvanceTime(1000);
    e.QuickClick(e.Center(1, 1));
    EXPECT_TRUE(marlevo::shell::TakeShellLaunches().empty());
    // The same cell and the same spot now open the editor, with the visible text and not the
    // address made from it.
    ASSERT_NE(e.Editor(), nullptr);
    EXPECT_EQ(e.EditorText(), "example.com");
    (void)link;
    marlevo::shell::RecordShellLaunches(false);
}

// ---- list cells and the starting key ----

TEST(GridListCell, ATypedLetterStepsToTheNextOptionStartingWithIt)
{
    Edit e;
    CKTGridItem* item = e.Item(1, 1);
    for (const char* option : {"Apple", "Banana", "Blueberry"}) item->AddOption(option);
    item->SetFlags(item->GetFlags() | CKTGridItem::kFlagList);
    item->SetReadOnlyText(TRUE);  // chosen from the list only
    gridtest::Value banana;
    MakeText(banana, "Banana");
    // Starting from Banana shows that the search begins after the current option: the first b
    // gives Blueberry, and the next one wraps past Apple back to Banana.
    item->SetValue(banana);
    e.Current(1, 1);
    e.Type("b");
    EXPECT_EQ(e.Text(1, 1), "Blueberry");
    e.Type("b");
    EXPECT_EQ(e.Text(1, 1), "Banana");
    // No option starts with a blank, so Space simply takes the next one, here Blueberry after
    // Banana.
    e.Type(" ");
    EXPECT_EQ(e.Text(1, 1), "Blueberry") << "Space cycles a list-only cell";
}

// ---- a read-only subclass, as the ribbon's command tree uses the grid ----

namespace {

class CommandTree : public CKTGridCtrl {
public:
    // The overrides count or forward, and override makes the build fail if a signature in the base
    // class changes.
    BOOL DrawRow(CDC* dc, CKTGridRow* row) override
    {
        ++rowsDrawn;
        return CKTGridCtrl::DrawRow(dc, row);
    }
    int GetExpandBoxWidth() const override { return m_nBoxSize + 2; }
    // Only real movement counts, a delta of 0 adds nothing. The base class is not called, so this
    // grid invalidates no strip itself.
    void InvalidateScrolledStrip(int delta) override { strips += delta != 0; }
    void RepositionRows(BOOL frozenOnly = FALSE) override
    {
        ++placements;
        CKTGridCtrl::RepositionRows(frozenOnly);
    }
    void ScrollRowsBy(int dx, int dy) override { CKTGridCtrl::ScrollRowsBy(dx, dy); }
    int rowsDrawn = 0, strips = 0, placements = 0;
};

}  // namespace

TEST(GridReadOnly, ClicksAndTypingOpenNoEditorPressesDoNotToggleSpaceDoes)
{
    EditingGrid<CommandTree> e;
    e.grid.m_bReadOnly = TRUE;
    auto* check = new CKTGridCheckItem(FALSE);
    e.grid.GetRowById(1)->ReplaceItem(0, check);
    e.grid.AdjustLayout();
    e.grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The counters show that the grid reaches the subclass through its virtual methods while
    // painting and laying out.
    EXPECT_GT(e.grid.rowsDrawn, 0);
    EXPECT_GT(e.grid.placements, 0);
    e.Current(1, 1);
    e.QuickClick(e.Center(1, 1));
    EXPECT_EQ(e.Editor(), nullptr) << "a click";
    e.Type("x");
    EXPECT_EQ(e.Editor(), nullptr) << "a typed character";
    e.Key(VK_F2);
    EXPECT_EQ(e.Editor(), nullptr) << "F2";
    e.Current(1, 0);
    // The earlier click was in the same row, and the pause keeps this one from counting as its
    // second half.
    script::HeadlessDesktop::AdvanceTime(1000);
    e.QuickClick(e.Center(1, 0));
    EXPECT_EQ(check->GetCheckState(), 0) << "a press";
    e.Key(VK_SPACE);
    // The read-only grid blocks the mouse but not Space, so a check cell can still be changed from
    // the keyboard.
    EXPECT_EQ(check->GetCheckState(), 1) << "Space";
}

TEST(GridListCell, AChoiceInTheOpenListKeepsEditingAndFocusLeavingTheListStoresIt)
{
    Edit e;
    // A focus target outside the grid and its editor, needed at the end to take the focus away.
    const HWND field = e.spy.Create("field", WS_CHILD | WS_VISIBLE, 0, 210, 100, 20, e.owner);
    CKTGridItem* item = e.Item(2, 1);
    item->SetFlags(item->GetFlags() | CKTGridItem::kFlagList);
    for (const char* option : {"t2", "Apple", "Banana"}) item->AddOption(option);
    e.Current(2, 1);
    e.notes.clear();
    e.Key(VK_F4);
    auto* combo = static_cast<CComboBox*>(item->GetInPlaceCombo());
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(item->IsDroppedDown());
    COMBOBOXINFO info{};
    // GetComboBoxInfo needs the structure's size filled in before the call.
    info.cbSize = sizeof info;
    ASSERT_TRUE(combo->GetComboBoxInfo(&info));
    ASSERT_NE(info.hwndList, nullptr);
    // A click on the list's third entry: the list is the editor's own window.
    CRect entry;
    ::SendMessageA(info.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&entry));
    // Entry 2 counts from zero, so this is Banana. The rectangle is in the list's client
    // coordinates and must be converted for a click on the screen.
    CPoint at = entry.CenterPoint();
    ::ClientToScreen(info.hwndList, &at);
    script::ClickAt(at);
    e.Pump();
    // The list is a window of its own, so the click could look like focus leaving the grid. It
    // must not end the edit.
    ASSERT_NE(e.Editor(), nullptr) << "a click on the editor's own list keeps editing";
    EXPECT_FALSE(item->IsDroppedDown());
    EXPECT_EQ(e.EditorText(), "Banana");
    EXPECT_EQ(e.Text(2, 1), "Banana") << "the choice is committed";
    // The list closing handed the editor the focus.
    EXPECT_EQ(::GetFocus(), e.Editor()->GetSafeHwnd());
    ::SetFocus(field);
    e.Pump();
    EXPECT_EQ(e.Editor(), nullptr) << "focus leaving the editor ends the edit";
    EXPECT_EQ(e.Text(2, 1), "Banana");
    // The change is reported when the entry is chosen. Ending the edit later adds no second one,
    // since the text is already stored.
    EXPECT_EQ(e.NoteNames(), (std::vector<std::string>{"begin", "change", "end"}));
    EXPECT_EQ(e.notes.back().reason, 0x10004);
}
