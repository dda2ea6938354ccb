// Keyboard navigation through IsDialogMessage, as scripts of injected keys:
// tab order into a nested DS_CONTROL page, groups and arrows, mnemonics with
// and without Alt, Enter and Esc, and the default look following the focus.
#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "tests/platform/dialog/DialogFixture.h"

using namespace dialogtest;
using marlevo::testkit::PressKey;

namespace {

// Drives a dialog with injected keys and checks where the focus lands, which commands arrive and
// which buttons end up checked. Press injects a key, with a modifier if one is set, and pumps the
// queue through IsDialogMessageA; the tests then read the focus, the fixture's Recorder and the
// spy log. NavigationTest builds the dialog and its nested page before each test, while the rows
// of kScripts run in turn on a single dialog. Recorder and spy log fill up as a test goes on, so
// they have to be emptied before the step being measured.
constexpr int kLabel = 10, kEdit = 11, kCheck = 12, kRadio1 = 13, kRadio2 = 14, kRadio3 = 15;
constexpr int kPageEdit = 21, kPageButton = 22, kOwnerDrawn = 30;

struct Key {
    BYTE modifier;  // 0 for none
    BYTE key;
};

// A message that IsDialogMessageA takes has already been handled, so translating or dispatching it
// again would deliver the key twice. The limit of 1000 keeps a window that posts to itself
// endlessly from hanging the test.
void PumpThroughDialog(HWND dialog)
{
    MSG msg{};
    for (int n = 0; n < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// The modifier goes down before the key and up after it, and the release is injected before the
// pump runs. Shift or Alt must therefore be judged by the key state that belongs to the message
// being handled, not by the state at that moment.
void Press(HWND dialog, const Key& key)
{
    if (key.modifier)
        marlevo::user::InjectKey(key.modifier, true);
    PressKey(key.key);
    if (key.modifier)
        marlevo::user::InjectKey(key.modifier, false);
    PumpThroughDialog(dialog);
}

// EnumChildWindows visits grandchildren too, so controls inside the page are found, which
// GetDlgItem on the outer dialog would not do. Windows with WS_EX_CONTROLPARENT are passed over,
// so a nested page is not taken for a control with the same id. Gives null if nothing matches.
HWND FindById(HWND dialog, int id)
{
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM lParam) {
            auto* s = reinterpret_cast<Search*>(lParam);
            if (GetDlgCtrlID(child) == s->id && !(GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class NavigationTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The scripts press buttons and go on using the dialog, so a command must not end it.
        Recorder().endOnCommand = false;
        TemplateBuilder builder(true, WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{0, 0, 200, 140}, "Navigation");
        builder.Font(8, "DejaVu Sans");
        builder.Item(Control("SpyStatic", kLabel, "&Name:", 0));
        builder.Item(Control("SpyEdit", kEdit, "", WS_TABSTOP | WS_GROUP));
        builder.Item(Control("SpyButton", kCheck, "&Check", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP));
        // WS_GROUP opens a group that lasts until the next control with that style, so the three
        // radio buttons form one. Only the first is given WS_TABSTOP here: Tab enters the group
        // once and arrows move within it.
        builder.Item(Control("SpyButton", kRadio1, "Radio &1", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP));
        builder.Item(Control("SpyButton", kRadio2, "Radio &2", BS_AUTORADIOBUTTON));
        builder.Item(Control("SpyButton", kRadio3, "Radio &3", BS_AUTORADIOBUTTON));
        builder.Item(Control("SpyButton", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP));
        builder.Item(Control("SpyButton", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP));
        builder.Item(Control("SpyButton", kOwnerDrawn, "&Owner", BS_OWNERDRAW | WS_TABSTOP));
        dialog = Make(builder);
        ASSERT_TRUE(dialog);
        // A page of its own controls, between the radio buttons and OK in the tab order.
        TemplateBuilder page(true, DS_CONTROL | WS_CHILD | WS_VISIBLE, RECT{0, 60, 200, 90});
        // The page follows the radio buttons, so WS_GROUP on its first control opens a new group
        // there.
        page.Item(Control("SpyEdit", kPageEdit, "", WS_TABSTOP | WS_GROUP));
        page.Item(Control("SpyButton", kPageButton, "&Page", BS_PUSHBUTTON | WS_TABSTOP));
        HWND pageWindow = Make(page, dialog);
        ASSERT_TRUE(pageWindow);
        // Tab order is the Z order of the siblings; the page goes right behind the third radio
        // button, keeping its place and size.
        SetWindowPos(pageWindow, FindById(dialog, kRadio3), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Creating the windows may leave commands and spy records behind; both are dropped so a
        // test sees just its own.
        Recorder().commands.clear();
        TakeSpyLog();
    }
    void FocusOn(int id) { SetFocus(FindById(dialog, id)); }
    int FocusId() const { return GetDlgCtrlID(GetFocus()); }
    UINT Checked(int id) const { return UINT(SendMessageA(FindById(dialog, id), BM_GETCHECK, 0, 0)); }

    HWND dialog = nullptr;
};

// One keyboard scenario: the control to start from, the keys, and the expected results.
// focusAfterEach needs one entry per key, and checked lists ids in the order the test collects
// them: the check box, then radio buttons 1 to 3.
struct Script {
    const char* name;
    int start;
    std::vector<Key> keys;
    std::vector<int> focusAfterEach;           // the focus after each key
    std::vector<WORD> commands;                // ids the dialog received with BN_CLICKED
    std::vector<int> checked;                  // buttons checked at the end
};

// Eight tab stops make a round, so the ninth Tab of the first row lands on the check box again. In
// the arrow row the focus goes from radio 1 to 2, then 3, wraps forward to 1 and back to 3; each
// move also clicks, so commands and focus are the same list.
const Script kScripts[] = {
    {"tab walks the tab stops, into the page and round",
     kEdit,
     std::vector<Key>(9, Key{0, VK_TAB}),
     {kCheck, kRadio1, kPageEdit, kPageButton, IDOK, IDCANCEL, kOwnerDrawn, kEdit, kCheck},
     {},
     {}},
    {"shift+tab walks back through the page",
     IDOK,
     std::vector<Key>(3, Key{VK_SHIFT, VK_TAB}),
     {kPageButton, kPageEdit, kRadio1},
     {},
     {}},
    {"arrows stay in the group and check radio buttons",
     kRadio1,
     {{0, VK_DOWN}, {0, VK_RIGHT}, {0, VK_DOWN}, {0, VK_UP}},
     {kRadio2, kRadio3, kRadio1, kRadio3},
     {kRadio2, kRadio3, kRadio1, kRadio3},
     {kRadio3}},
    {"a label's mnemonic moves to the control after it", IDOK, {{0, 'N'}}, {kEdit}, {}, {}},
    {"a mnemonic typed into an edit stays there", kEdit, {{0, 'C'}}, {kEdit}, {}, {}},
    {"with alt, a check box's mnemonic focuses and clicks it", kEdit, {{VK_MENU, 'C'}}, {kCheck}, {kCheck}, {kCheck}},
    {"a push button's mnemonic clicks it inside the page", kEdit, {{VK_MENU, 'P'}}, {kEdit}, {kPageButton}, {}},
    {"enter presses the default id", kEdit, {{0, VK_RETURN}}, {kEdit}, {IDOK}, {}},
    {"enter presses the focused push button", IDCANCEL, {{0, VK_RETURN}}, {IDCANCEL}, {IDCANCEL}, {}},
    {"enter presses a focused owner-drawn button", kOwnerDrawn, {{0, VK_RETURN}}, {kOwnerDrawn}, {kOwnerDrawn}, {}},
    {"esc presses cancel", kCheck, {{0, VK_ESCAPE}}, {kCheck}, {IDCANCEL}, {}},
};

TEST_F(NavigationTest, Scripts)
{
    for (const Script& script : kScripts) {
        SCOPED_TRACE(script.name);
        // The scripts share one dialog, so marks left by an earlier row would show up in this
        // row's checked list.
        for (int id : {kCheck, kRadio1, kRadio2, kRadio3})
            SendMessageA(FindById(dialog, id), BM_SETCHECK, BST_UNCHECKED, 0);
        // Cleared before the focus is set, so a click caused merely by focusing the start control
        // would fail the comparison.
        Recorder().commands.clear();
        FocusOn(script.start);
        ASSERT_EQ(FocusId(), script.start);
        std::vector<int> focus;
        for (const Key& key : script.keys) {
            Press(dialog, key);
            focus.push_back(FocusId());
        }
        EXPECT_EQ(focus, script.focusAfterEach);
        std::vector<WORD> commands;
        for (const auto& [id, code] : Recorder().commands) {
            // Notifications with other codes, such as those of an edit, are not button presses and
            // are left out.
            if (code == BN_CLICKED)
                commands.push_back(id);
        }
        EXPECT_EQ(commands, script.commands);
        std::vector<int> checked;
        for (int id : {kCheck, kRadio1, kRadio2, kRadio3}) {
            if (Checked(id))
                checked.push_back(id);
        }
        EXPECT_EQ(checked, script.checked);
    }
}

TEST_F(NavigationTest, APushButtonClickedInsideThePageTellsThePage)
{
    FocusOn(kEdit);
    // Emptied after focusing, so a click record found below can only come from the key press; 22
    // is kPageButton.
    TakeSpyLog();
    Press(dialog, {VK_MENU, 'P'});
    const std::vector<std::string> log = TakeSpyLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "22:click"), log.end());
}

TEST_F(NavigationTest, EnterAndEscDoNothingWhenTheirButtonIsDisabled)
{
    EnableWindow(FindById(dialog, IDOK), FALSE);
    EnableWindow(FindById(dialog, IDCANCEL), FALSE);
    FocusOn(kEdit);
    Press(dialog, {0, VK_RETURN});
    Press(dialog, {0, VK_ESCAPE});
    // The whole list is checked, not just clicks: neither key may produce a command of any code.
    EXPECT_TRUE(Recorder().commands.empty());
}

TEST_F(NavigationTest, TheDefaultLookFollowsTheFocusAmongPushButtons)
{
    // SetFocus on a window that already has the focus changes nothing, so going through another
    // control first makes sure the edit really receives it.
    FocusOn(kOwnerDrawn);
    FocusOn(kEdit);
    TakeSpyLog();
    // Taking the log empties it, so each call returns the changes since the previous one. The
    // search for "default" also matches "not default", which keeps both halves of a change, in
    // order.
    const auto looks = [] {
        std::vector<std::string> changes;
        for (const std::string& record : TakeSpyLog()) {
            if (record.find("default") != std::string::npos)
                changes.push_back(record);
        }
        return changes;
    };
    Press(dialog, {VK_SHIFT, VK_TAB});  // to the owner-drawn button: not a push button, OK keeps the look
    EXPECT_TRUE(looks().empty());
    Press(dialog, {VK_SHIFT, VK_TAB});  // to Cancel: it takes the look from OK
    EXPECT_EQ(looks(), (std::vector<std::string>{"1:not default", "2:default"}));
    // The button losing the look is told first, then the one taking it.
    Press(dialog, {VK_SHIFT, VK_TAB});  // to OK
    EXPECT_EQ(looks(), (std::vector<std::string>{"2:not default", "1:default"}));
    Press(dialog, {VK_SHIFT, VK_TAB});  // to the page's push button, whose look follows too
    EXPECT_EQ(looks(), (std::vector<std::string>{"1:not default", "22:default"}));
    Press(dialog, {VK_SHIFT, VK_TAB});  // to the page's edit: the default id's button has it again
    // Moving the focus shifted only the look, never the default id, which is still IDOK; an edit
    // cannot carry the look, so it returns to button 1.
    EXPECT_EQ(looks(), (std::vector<std::string>{"22:not default", "1:default"}));
    // A new default id moves the look at once.
    SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(looks(), (std::vector<std::string>{"1:not default", "2:default"}));
    // The low word holds the id, here 2, and DC_HASDEFID in the high word says that a default id
    // is set.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDCANCEL, DC_HASDEFID));
}

TEST_F(NavigationTest, TabbingShowsTheFocusCues)
{
    SendMessageA(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    // Without this check the test could pass simply because the cues had never been hidden.
    ASSERT_TRUE(SendMessageA(dialog, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    FocusOn(kEdit);
    Press(dialog, {0, VK_TAB});
    EXPECT_FALSE(SendMessageA(dialog, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

TEST_F(NavigationTest, GroupAndTabQueriesAnswerWithoutInput)
{
    HWND radio1 = FindById(dialog, kRadio1);
    // Both directions start at the first radio button: going back wraps to the third, going
    // forward gives the second.
    EXPECT_EQ(GetNextDlgGroupItem(dialog, radio1, TRUE), FindById(dialog, kRadio3));
    EXPECT_EQ(GetNextDlgGroupItem(dialog, radio1, FALSE), FindById(dialog, kRadio2));
    // With no control to start from, forward gives the first tab stop and backward the last. The
    // label comes before the edit but is not a tab stop.
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), FindById(dialog, kEdit));
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), FindById(dialog, kOwnerDrawn));
    // A hidden control is skipped.
    ShowWindow(FindById(dialog, kCheck), SW_HIDE);
    EXPECT_EQ(GetNextDlgTabItem(dialog, FindById(dialog, kEdit), FALSE), radio1);
}

}  // namespace
