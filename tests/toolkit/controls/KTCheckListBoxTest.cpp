// The check list box: how presses and the space key change check boxes
// under each check style and selection mode, radio entries, the checked
// count and the accessible default actions.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "ListBoxTestSupport.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/EdgeValues.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/controls/KTCheckListBox.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using controls_test::MakeList;
using controls_test::RecordingParent;
using controls_test::Stage;
using marlevo::testkit::PumpAppUntilIdle;

// Box presses the middle of the check box, Beside the middle of the whole entry, and Space sends
// the key to the list without any press.
enum class CheckInput { Box, Beside, Space };
// Entry turns entry 1 off through EnableItem, Box turns off just its check box through
// EnableItemCheck, so the entry can still be selected.
enum class CheckOff { None, Entry, Box };

// One case of the table: how the list is set up, what is done to entry 1 of four, and the state
// expected afterwards.
struct CheckRow {
    const char* why;
    UINT checkStyle;
    CheckInput input;
    DWORD selection;  // 0, LBS_MULTIPLESEL or LBS_EXTENDEDSEL
    CheckOff off;
    int entryAfter;    // check state of entry 1
    int neighbour;     // check state of entry 2 (selected beside it in multi-selection rows)
    // How many "check 100" events the parent must have recorded from the input alone, as those of
    // the setup are thrown away first.
    int notices;
    // Here 0 stands for no selection at all, since the test turns it into the -1 that GetCurSel
    // returns then. Entry 0 can therefore not be named as an expected selection.
    int selectedAfter; // single selection: the current selection; -2: not checked
    bool pressOutsideSelection = false;  // multi-selection rows: entry 1 is not selected, entry 2 is
};

// Used by the multi-selection rows, which look at the check states of two entries and not at one
// current selection.
constexpr int kAny = -2;

// Gives a screen point on an entry, as ClickAt needs one. The box is taken to start half the item
// spacing inside the entry: with left 0, a spacing of 4 and a box 16 wide, x is 0 + 2 + 8 = 10.
CPoint BoxPoint(CKTCheckListBox& list, int index, bool onBox)
{
    CRect rect;
    list.GetItemRect(index, rect);
    CSize check;
    // The box size comes from the current visual manager, so the point stays on the box when a
    // theme draws it larger or smaller.
    CKTVisualManager::Current()->GetCheckBoxSize(check);
    CPoint point(onBox ? rect.left + list.GetItemSpacing() / 2 + check.cx / 2 : rect.left + rect.Width() / 2,
                 rect.CenterPoint().y);
    list.ClientToScreen(&point);
    return point;
}

// The accessible default action of an entry (child id = index + 1), or
// "(none)" when it has none.
std::u16string DefaultAction(CKTCheckListBox& list, long id)
{
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = id;
    // Starts as null so that a call that hands out no string can be told from one that does.
    // SysFreeString accepts null, so both ways end alike.
    BSTR text = nullptr;
    list.get_accDefaultAction(child, &text);
    std::u16string result = text != nullptr ? text : u"(none)";
    SysFreeString(text);
    return result;
}

// Runs each row on a list of its own: set up entry 1 and perhaps entry 2, drop the events so far,
// send one input, then compare the checks, the notices and the selection.
TEST(KTCheckListBoxTest, ChecksFollowStyleInputSelectionAndState)
{
    const CheckRow rows[] = {
        {"auto: a press on the box checks", BS_AUTOCHECKBOX, CheckInput::Box, 0, CheckOff::None, 1, 0, 1, 1},
        {"auto: a press beside it only selects", BS_AUTOCHECKBOX, CheckInput::Beside, 0, CheckOff::None, 0, 0, 0, 1},
        {"auto: space checks", BS_AUTOCHECKBOX, CheckInput::Space, 0, CheckOff::None, 1, 0, 1, 1},
        {"plain check box: the press does nothing", BS_CHECKBOX, CheckInput::Box, 0, CheckOff::None, 0, 0, 0, 1},
        {"plain check box: space does nothing", BS_CHECKBOX, CheckInput::Space, 0, CheckOff::None, 0, 0, 0, 1},
        {"plain three-state: the press does nothing", BS_3STATE, CheckInput::Box, 0, CheckOff::None, 0, 0, 0, 1},
        {"disabled entry: ignored, not selected", BS_AUTOCHECKBOX, CheckInput::Box, 0, CheckOff::Entry, 0, 0, 0, 0},
        {"disabled box: the press only selects", BS_AUTOCHECKBOX, CheckInput::Box, 0, CheckOff::Box, 0, 0, 0, 1},
        {"disabled box: space does nothing", BS_AUTOCHECKBOX, CheckInput::Space, 0, CheckOff::Box, 0, 0, 0, 1},
        {"multiple: the selected entries follow", BS_AUTOCHECKBOX, CheckInput::Box, LBS_MULTIPLESEL, CheckOff::None, 1, 1, 1, kAny},
        {"extended: the selected entries follow", BS_AUTOCHECKBOX, CheckInput::Box, LBS_EXTENDEDSEL, CheckOff::None, 1, 1, 1, kAny},
        {"extended: space sets all selected", BS_AUTOCHECKBOX, CheckInput::Space, LBS_EXTENDEDSEL, CheckOff::None, 1, 1, 1, kAny},
        {"multiple: the box of an unselected entry checks only it", BS_AUTOCHECKBOX, CheckInput::Box, LBS_MULTIPLESEL,
         CheckOff::None, 1, 0, 1, kAny, true},
        {"extended: the box of an unselected entry checks only it", BS_AUTOCHECKBOX, CheckInput::Box, LBS_EXTENDEDSEL,
         CheckOff::None, 1, 0, 1, kAny, true},
        {"extended: space on an unselected caret entry sets it and all selected", BS_AUTOCHECKBOX, CheckInput::Space,
         LBS_EXTENDEDSEL, CheckOff::None, 1, 1, 1, kAny, true},
        {"three-state auto: space gives 1", BS_AUTO3STATE, CheckInput::Space, 0, CheckOff::None, 1, 0, 1, 1},
    };
    for (const CheckRow& row : rows) {
        SCOPED_TRACE(row.why);
        // Stage, parent and list are made anew for each row, so no check, selection or event
        // reaches the next one.
        Stage stage(96, 320, 260);
        RecordingParent owner;
        ASSERT_TRUE(owner.Make(stage.Parent()));
        auto list = MakeList<CKTCheckListBox>(owner, CRect(10, 10, 250, 240),
                                              LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | row.selection);
        for (const char* text : {"zero", "one", "two", "three"}) list->AddString(text);
        list->SetCheckStyle(row.checkStyle);
        if (row.off == CheckOff::Entry) list->EnableItem(1, FALSE);
        if (row.off == CheckOff::Box) list->EnableItemCheck(1, FALSE);
        list->SetFocus();
        // Entry 2 is selected in each multi-selection row, entry 1 just when the press is to fall
        // inside the selection. The caret goes to entry 1 either way, because the space key acts
        // from the caret entry.
        if (row.selection != 0) {
            list->SetSel(1, !row.pressOutsideSelection);
            list->SetSel(2, TRUE);
            list->SetCaretIndex(1);
        } else if (row.input == CheckInput::Space) {
            // Space needs a current entry to act on. For the mouse rows nothing is selected
            // beforehand, so the selection found later is the work of the press.
            list->SetCurSel(1);
        }
        PumpAppUntilIdle();
        // Discards what the setup made the parent record; otherwise its events could be counted as
        // results of the input.
        owner.Take();

        if (row.input == CheckInput::Space) {
            list->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
            list->SendMessage(WM_KEYUP, VK_SPACE, 0);
        } else {
            marlevo::testkit::ClickAt(BoxPoint(*list, 1, row.input == CheckInput::Box));
        }
        PumpAppUntilIdle();

        EXPECT_EQ(list->GetCheck(1), row.entryAfter);
        EXPECT_EQ(list->GetCheck(2), row.neighbour);
        const auto events = owner.Take();
        // Counts one kind of event, so other notices the parent may record for the same input do
        // not disturb the result.
        EXPECT_EQ(std::count(events.begin(), events.end(), "check 100"), row.notices);
        if (row.selectedAfter != kAny) {
            // For the disabled entry the row holds 0, which becomes -1: the list began without a
            // selection and the press must leave it so.
            EXPECT_EQ(list->GetCurSel(), row.selectedAfter == 0 ? -1 : row.selectedAfter);
        }
        // GetSel gives a value above 0 for a selected entry, 0 for an unselected one and -1 on
        // error, so the comparison refuses the error as well.
        if (row.pressOutsideSelection && row.input != CheckInput::Space) EXPECT_GT(list->GetSel(1), 0) << "the press still selects the entry";
    }
}

// Covers two behaviours the table leaves out: the full cycle of the automatic three-state box, and
// space in a multiple-selection list, where the key changes the selection as well as the check.
TEST(KTCheckListBoxTest, AutoThreeStateCyclesAndSpaceInAMultipleListInvertsTheSelection)
{
    Stage stage(96, 320, 260);
    RecordingParent owner;
    ASSERT_TRUE(owner.Make(stage.Parent()));
    auto list = MakeList<CKTCheckListBox>(owner, CRect(10, 10, 250, 240), LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    list->AddString("one");
    list->SetCheckStyle(BS_AUTO3STATE);
    std::vector<int> states;
    // Four presses make one whole cycle and one step more, 0 to 1, 2, 0 and 1 again, which shows
    // that the cycle starts over.
    for (int i = 0; i < 4; ++i) {
        marlevo::testkit::ClickAt(BoxPoint(*list, 0, true));
        PumpAppUntilIdle();
        states.push_back(list->GetCheck(0));
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 0, 1}));

    // The second list has the id 101, so its notices can be told from those of the first. It gets
    // its key by SendMessage, so it does not matter that it shares the first one's rectangle.
    auto multiple = MakeList<CKTCheckListBox>(owner, CRect(10, 10, 250, 240),
                                              LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_MULTIPLESEL, TRUE, 101);
    multiple->AddString("a");
    multiple->AddString("b");
    multiple->SetFocus();
    multiple->SetSel(1, TRUE);
    // The selected entry is also the caret entry, so the one key press has to set its check and
    // take its selection away.
    multiple->SetCaretIndex(1);
    owner.Take();
    multiple->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(multiple->GetCheck(1), 1);
    EXPECT_EQ(multiple->GetSel(1), 0);
    // The whole list of events is compared, so a second check notice would fail here too.
    EXPECT_EQ(owner.Take(), (std::vector<std::string>{"check 101"}));
}

TEST(KTCheckListBoxTest, RadioEntriesClearTheirRunOfNeighbours)
{
    Stage stage(96, 320, 260);
    RecordingParent owner;
    ASSERT_TRUE(owner.Make(stage.Parent()));
    auto list = MakeList<CKTCheckListBox>(owner, CRect(10, 10, 250, 240), LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    for (const char* text : {"r0", "r1", "r2", "plain", "r4"}) list->AddString(text);
    // Entry 3 is left plain, which splits the radio entries into two runs: 0 to 2, and 4 alone.
    for (const int index : {0, 1, 2, 4}) list->SetRadioCheck(index);
    list->SetCheck(0, 1);
    list->SetCheck(3, 1);
    list->SetCheck(4, 1);
    // Entries 0, 3 and 4 are checked together, as each belongs to a different run or to none.
    EXPECT_EQ(list->GetCheckedCount(), 3);
    list->SetCheck(2, 5);  // a radio entry only knows 0 and 1
    EXPECT_EQ(list->GetCheck(2), 1);
    EXPECT_EQ(list->GetCheck(0), 0);
    EXPECT_EQ(list->GetCheck(3), 1) << "a plain entry ends the run";
    EXPECT_EQ(list->GetCheck(4), 1);
    // The count stays at 3 because entry 2 took the place of entry 0 within the first run.
    EXPECT_EQ(list->GetCheckedCount(), 3);
}

// A state from a caller is held to the three a box shows: below 0 is
// unchecked, above 2 mixed. So the checked count, the drawing, the
// accessible state and the next toggle all agree on the entry.
TEST(KTCheckListBoxTest, AStateOutsideTheThreeABoxShowsIsClamped)
{
    Stage stage(96, 320, 260);
    RecordingParent owner;
    ASSERT_TRUE(owner.Make(stage.Parent()));
    auto list = MakeList<CKTCheckListBox>(owner, CRect(10, 10, 250, 240), LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    list->AddString("entry");
    list->AddString("radio");
    list->SetRadioCheck(1);
    // Keeps just the checked and mixed bits, since the accessible state may carry others, such as
    // for focus or selection, that say nothing about the box.
    auto state = [&](long id) {
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = id;
        VARIANT result{};
        list->get_accState(child, &result);
        return result.lVal & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED);
    };
    auto action = [&](long id) { return DefaultAction(*list, id); };
    struct Row {
        const char* name;
        int given;
    };
    // Values just outside the range, joined by the shared integer edge values, so the clamp is
    // also tried at the extremes.
    std::vector<Row> rows{{"3", 3}, {"5", 5}, {"-2", -2}};
    for (const auto& edge : marlevo::testkit::edge::kInts) rows.push_back({edge.name, edge.value});
    // The same list serves both styles. Each row sets both entries before it reads them, so the
    // toggle at the end of one row does not affect the next.
    for (const UINT style : {UINT(BS_AUTOCHECKBOX), UINT(BS_AUTO3STATE)}) {
        list->SetCheckStyle(style);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (style == BS_AUTO3STATE ? " three-state" : " two-state"));
            // The expected state is worked out here on its own: 5 is kept as 2, -2 as 0, and 1
            // stays 1.
            const int kept = std::clamp(row.given, 0, 2);
            list->SetCheck(0, row.given);
            EXPECT_EQ(list->GetCheck(0), kept);
            EXPECT_EQ(state(1), kept == 1 ? STATE_SYSTEM_CHECKED : kept == 2 ? STATE_SYSTEM_MIXED : 0);
            list->SetCheck(1, row.given);
            EXPECT_EQ(list->GetCheck(1), kept != 0 ? 1 : 0) << "a radio entry knows 0 and 1";
            // Both entries hold the same kind of state, so the count is 2 or 0. A mixed entry
            // counts as checked.
            EXPECT_EQ(list->GetCheckedCount(), 2 * (kept != 0 ? 1 : 0));
            // A mixed entry, 2, goes to (2 + 1) % 3 = 0 under the three-state style but to (2 + 1)
            // % 2 = 1 under the two-state one, which also accepts a stored 2.
            const int next = style == BS_AUTO3STATE ? (kept + 1) % 3 : (kept + 1) % 2;
            EXPECT_EQ(action(1), next == 0 ? u"Uncheck" : next == 1 ? u"Check" : u"Mixed");
            VARIANT child{};
            child.vt = VT_I4;
            child.lVal = 1;
            list->accDoDefaultAction(child);
            EXPECT_EQ(list->GetCheck(0), next) << "the toggle goes on from the kept state";
        }
    }
}

// The action text tells what the next toggle will do, not the present state, so it must change
// with the check style. The second half carries the action out and expects the effects of a press
// on the box.
TEST(KTCheckListBoxTest, DefaultActionsNameTheNextState)
{
    Stage stage(96, 320, 260);
    RecordingParent owner;
    ASSERT_TRUE(owner.Make(stage.Parent()));
    auto list = MakeList<CKTCheckListBox>(owner, CRect(10, 10, 250, 240), LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    for (const char* text : {"a", "b", "c"}) list->AddString(text);
    list->SetCheck(1, 1);
    list->SetRadioCheck(2);
    list->SetCheck(2, 1);
    auto action = [&](long id) { return DefaultAction(*list, id); };
    EXPECT_EQ(action(1), u"Check");
    EXPECT_EQ(action(2), u"Uncheck");
    EXPECT_EQ(action(3), u"Check") << "a radio entry always goes to checked";
    // Entry 1 is still checked, so with three states its next step is 2 and the text turns from
    // Uncheck to Mixed.
    list->SetCheckStyle(BS_AUTO3STATE);
    EXPECT_EQ(action(2), u"Mixed");
    // Under this style the list does not toggle boxes by itself, so there is no action to name and
    // no string comes back.
    list->SetCheckStyle(BS_CHECKBOX);
    EXPECT_EQ(action(1), u"(none)");

    // An automatic style is needed again before the action is carried out, as the plain one has
    // none.
    list->SetCheckStyle(BS_AUTOCHECKBOX);
    VARIANT first{};
    first.vt = VT_I4;
    first.lVal = 1;
    VARIANT role{}, state{};
    list->get_accRole(first, &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CHECKBUTTON);
    owner.Take();
    list->accDoDefaultAction(first);
    EXPECT_EQ(list->GetCheck(0), 1);
    // Beyond the check, the action makes the entry the current selection and sends one notice to
    // the parent.
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(owner.Take(), (std::vector<std::string>{"check 100"}));
    list->get_accState(first, &state);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_CHECKED);
}

}  // namespace
