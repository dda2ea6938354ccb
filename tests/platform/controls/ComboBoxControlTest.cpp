// The "ComboBox" control over its "ComboLBox" list: layout and
// GetComboBoxInfo, the order of notifications for opening, choosing and
// cancelling, list placement, owner drawing, bad input and the classic look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/platform/controls/ControlTestSupport.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;

namespace {

// The control hands this id back in the low word of WM_COMMAND and as CtlID in its owner-draw
// requests. Answer ignores a notification that carries another id.
constexpr int kComboId = 31;

// Recording names instead of numbers keeps a failed comparison of two sequences readable. A code
// outside the table is still recorded, as "code N", so an unexpected notification breaks the
// comparison instead of vanishing.
std::string ComboCodeName(int code)
{
    switch (code) {
    case CBN_SELCHANGE: return "CBN_SELCHANGE";
    case CBN_DBLCLK: return "CBN_DBLCLK";
    case CBN_SETFOCUS: return "CBN_SETFOCUS";
    case CBN_KILLFOCUS: return "CBN_KILLFOCUS";
    case CBN_EDITCHANGE: return "CBN_EDITCHANGE";
    case CBN_EDITUPDATE: return "CBN_EDITUPDATE";
    case CBN_DROPDOWN: return "CBN_DROPDOWN";
    case CBN_CLOSEUP: return "CBN_CLOSEUP";
    case CBN_SELENDOK: return "CBN_SELENDOK";
    case CBN_SELENDCANCEL: return "CBN_SELENDCANCEL";
    default: return "code " + std::to_string(code);
    }
}

// A parent with one combo box (and a button to take the focus away).
struct ComboFixture {
    // The height covers the field plus its list, as usual for a combo box. Width and height are
    // given for 96 dpi and scaled: at 144 dpi a width of 120 becomes 180 and a height of 90
    // becomes 135, while x and y stay unscaled.
    explicit ComboFixture(DWORD comboStyle, int y = 10, int height = 100, int dpi = 96) : desktop(320, 240, dpi)
    {
        // The handler goes in before any window exists because an owner-drawn combo asks for its
        // item heights while it is being created. It captures this, so a fixture must stay at its
        // address and not be copied or moved.
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            return Answer(message, wParam, lParam, result);
        });
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240);
        other = spy.Create("other", WS_CHILD | WS_VISIBLE, 200, 200, 20, 20, parent);
        combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | comboStyle, 10, y,
                                120 * dpi / 96, height * dpi / 96, parent, HMENU(kComboId), nullptr, nullptr);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        // The list handle is fetched once and kept. Tests go on using it after the combo is gone,
        // to check that the list went with it. If the query fails, it stays null.
        if (GetComboBoxInfo(combo, &info))
            list = info.hwndList;
        PumpUntilIdle();
    }
    ~ComboFixture()
    {
        // Destroying the parent takes its children along, and doing it in the destructor's body
        // means the handler and the records still exist for messages sent meanwhile.
        if (IsWindow(parent))
            DestroyWindow(parent);
    }

    // Every test reads the control's behaviour through this function: it turns each message of
    // interest into one line of records, in order of arrival. Returning true means that result
    // holds the reply, and false leaves the message unanswered here.
    bool Answer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        switch (message) {
        case WM_COMMAND:
            // Until CreateWindowExA returns, combo is still null, so a notification sent during
            // creation would fail this comparison and not be recorded.
            if (HWND(lParam) != combo || LOWORD(wParam) != kComboId)
                return false;
            records.push_back(ComboCodeName(HIWORD(wParam)));
            // The name is recorded before the window goes, so the fatal notification still shows
            // in the list. The combo is destroyed while it is still inside its own SendMessage to
            // the parent, which is the hard case for the control.
            if (destroyOn == HIWORD(wParam))
                DestroyWindow(combo);
            result = 0;
            return true;
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // itemID is unsigned; the cast makes the request for the field read as -1 instead of
            // 4294967295.
            records.push_back("measure " + std::to_string(int(measure->itemID)) + " type " +
                              std::to_string(measure->CtlType) + " id " + std::to_string(measure->CtlID));
            // The height of 20 is what the owner-draw test later expects back from
            // CB_GETITEMHEIGHT, so the two must change together.
            measure->itemHeight = 20;
            result = TRUE;
            return true;
        }
        case WM_DRAWITEM: {
            auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            // The field and the list send the same message with the same CtlID, so hwndItem is
            // what tells them apart. Nothing is painted in reply; the request is only recorded.
            const char* by = draw->hwndItem == combo ? "combo" : draw->hwndItem == list ? "list" : "?";
            records.push_back("draw " + std::to_string(int(draw->itemID)) + " state " +
                              std::to_string(draw->itemState) + " type " + std::to_string(draw->CtlType) + " id " +
                              std::to_string(draw->CtlID) + " by " + by);
            result = TRUE;
            return true;
        }
        default: return false;
        }
    }

    // No style used with this fixture sorts, so item i reads "choice i", and tests use the index
    // and the text interchangeably. The temporary string outlives the call because SendMessageA
    // returns only after the control has handled it.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(("choice " + std::to_string(i)).c_str()));
    }
    RECT ScreenRect(HWND window) const
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }
    // The middle of the list's item `index`, on screen.
    POINT ListItemPoint(int index) const
    {
        RECT item{};
        // The rectangle is in the list's client coordinates and depends on the current scroll
        // position, so ask for it right before use and for a row that is in view. A row from 20 to
        // 40 gives y = 30 before the conversion to screen coordinates.
        SendMessageA(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&item));
        POINT point{item.left + 10, (item.top + item.bottom) / 2};
        ClientToScreen(list, &point);
        return point;
    }
    // Ten pixels from the left edge stays clear of the button at the right end. For a simple combo
    // the window's middle would not be the field, since its window includes the list.
    POINT FieldPoint() const
    {
        const RECT rect = ScreenRect(combo);
        return POINT{rect.left + 10, (rect.top + rect.bottom) / 2};
    }
    // Taking also empties the records, so each comparison covers just what happened since the
    // previous one. A call whose result is dropped discards the noise of the set-up.
    std::vector<std::string> Take()
    {
        auto taken = records;
        records.clear();
        return taken;
    }

    // Members are built in this order and destroyed in reverse, so the desktop is there before the
    // spy creates windows on it and outlasts the spy.
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND parent = nullptr;
    HWND other = nullptr;
    HWND combo = nullptr;
    HWND list = nullptr;
    std::vector<std::string> records;
    // No combo box notification has the code 0, so the default destroys nothing.
    int destroyOn = 0;
};

using Strings = std::vector<std::string>;

// The injected key is only queued input until the loop runs, so pumping here lets the caller check
// the outcome at once.
void Press(BYTE key)
{
    marlevo::testkit::PressKey(key);
    PumpUntilIdle();
}

void Click(POINT point)
{
    HeadlessDesktop::AdvanceTime(1000);  // never a double click
    marlevo::testkit::ClickAt(point);
    PumpUntilIdle();
}

}  // namespace

TEST(ComboBoxControl, ADropListIsAsTallAsItsFieldAndOwnsAHiddenPopupList)
{
    ComboFixture f(CBS_DROPDOWNLIST, 10, 150);
    ASSERT_NE(f.combo, nullptr);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(f.combo, &info));
    EXPECT_EQ(info.hwndCombo, f.combo);
    EXPECT_EQ(info.hwndItem, f.combo) << "a drop list has no edit";
    EXPECT_EQ(info.stateButton, 0u);
    char name[32] = {};
    GetClassNameA(info.hwndList, name, sizeof name);
    EXPECT_STREQ(name, "ComboLBox");
    const LONG_PTR listStyle = GetWindowLongPtrA(f.list, GWL_STYLE);
    const LONG_PTR listExStyle = GetWindowLongPtrA(f.list, GWL_EXSTYLE);
    // The list has to be a popup to reach beyond the combo's own window, and must not activate, or
    // opening it would take activation from the window that holds the combo.
    EXPECT_NE(listStyle & WS_POPUP, 0);
    EXPECT_EQ(listStyle & WS_VISIBLE, 0);
    EXPECT_NE(listExStyle & WS_EX_TOPMOST, 0);
    EXPECT_NE(listExStyle & WS_EX_NOACTIVATE, 0);
    EXPECT_NE(GetWindow(f.list, GW_OWNER), nullptr);

    RECT client{};
    GetClientRect(f.combo, &client);
    EXPECT_LT(client.bottom, 40) << "as tall as the field";
    EXPECT_EQ(client.right, 120) << "the template's WS_VSCROLL is the list's, not the combo's";
    EXPECT_EQ(GetWindowLongPtrA(f.combo, GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_GT(info.rcButton.right - info.rcButton.left, 10);
    // The button stops one edge width short of the client area's right side, which shows that the
    // sunken border is drawn inside the client area. With an edge of 2, the button would end at
    // 118 of 120.
    EXPECT_EQ(info.rcButton.right + GetSystemMetrics(SM_CXEDGE), client.right);
    EXPECT_LE(info.rcItem.right, info.rcButton.left);
    f.Fill(20);
    RECT dropped{};
    ASSERT_TRUE(SendMessageA(f.combo, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped)));
    const int fieldHeight = f.ScreenRect(f.combo).bottom - f.ScreenRect(f.combo).top;
    // What remains of the creation height after the field goes to the list: a field of 24 would
    // leave 150 - 24 = 126. The tolerance of one item height allows for a list that trims itself
    // to whole rows.
    EXPECT_NEAR(dropped.bottom - dropped.top, 150 - fieldHeight, SendMessageA(f.combo, CB_GETITEMHEIGHT, 0, 0))
        << "the creation height sizes the list";
    EXPECT_EQ(dropped.top, f.ScreenRect(f.combo).bottom);

    using Getter = BOOL (*)(HWND, PCOMBOBOXINFO);
    // Programs may also look the function up by name at run time, so the exported entry must
    // report the same list as the linked call.
    auto exported = reinterpret_cast<Getter>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetComboBoxInfo")));
    ASSERT_NE(exported, nullptr);
    COMBOBOXINFO again{};
    again.cbSize = sizeof again;
    EXPECT_TRUE(exported(f.combo, &again));
    EXPECT_EQ(again.hwndList, f.list);
}

TEST(ComboBoxControl, SimpleAndDropDownCombosHaveAnEditChild)
{
    struct Case {
        DWORD style;
        bool childList;
        DWORD editStyle;
    };
    // The three cases cover a simple combo, whose list is a child window, and two drop-down ones
    // with a popup list, each of these passing a different style on to its edit.
    for (const Case& c : {Case{CBS_SIMPLE, true, 0}, Case{CBS_DROPDOWN | CBS_AUTOHSCROLL, false, ES_AUTOHSCROLL},
                          Case{CBS_DROPDOWN | CBS_UPPERCASE, false, ES_UPPERCASE}}) {
        ComboFixture f(c.style, 10, 120);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(f.combo, &info));
        char name[32] = {};
        GetClassNameA(info.hwndItem, name, sizeof name);
        EXPECT_STREQ(name, "Edit");
        EXPECT_EQ(GetDlgCtrlID(info.hwndItem), 1001);
        // The mask leaves out the edit's other style bits, so the check covers just those carried
        // over from the combo, and also fails if one appears that was not asked for.
        EXPECT_EQ(GetWindowLongPtrA(info.hwndItem, GWL_STYLE) & (ES_AUTOHSCROLL | ES_UPPERCASE | ES_LOWERCASE),
                  LONG_PTR(c.editStyle));
        EXPECT_EQ(GetParent(info.hwndItem), f.combo);
        EXPECT_EQ((GetWindowLongPtrA(f.list, GWL_STYLE) & WS_CHILD) != 0, c.childList);
        // A simple combo has nothing to drop, so its button is reported as invisible instead of
        // merely not pressed.
        EXPECT_EQ(info.stateButton, c.childList ? STATE_SYSTEM_INVISIBLE : 0u);
        f.Fill(4);
        SendMessageA(f.combo, CB_SETCURSEL, 2, 0);
        char text[32] = {};
        GetWindowTextA(info.hwndItem, text, sizeof text);
        EXPECT_STREQ(text, "choice 2") << "the edit shows the selection";
        GetWindowTextA(f.combo, text, sizeof text);
        EXPECT_STREQ(text, "choice 2");
    }
}

TEST(ComboBoxControl, GetComboBoxInfoRefusesBadArguments)
{
    ComboFixture f(CBS_DROPDOWNLIST);
    COMBOBOXINFO info{};
    EXPECT_FALSE(GetComboBoxInfo(f.combo, &info)) << "cbSize unset";
    EXPECT_FALSE(GetComboBoxInfo(f.combo, nullptr));
    // From here on the size is valid, so the next two refusals can only be due to the window
    // handle.
    info.cbSize = sizeof info;
    EXPECT_FALSE(GetComboBoxInfo(f.parent, &info)) << "no combo box";
    EXPECT_FALSE(GetComboBoxInfo(nullptr, &info));
}

// One row of the gesture table. Each starts from a closed, focused drop list of six items with
// item 1 chosen, and the last three fields describe the state after act has run.
struct GestureCase {
    const char* name;
    std::function<void(ComboFixture&)> act;
    Strings notifications;
    int selection;
    bool dropped;
};

class ComboBoxGestures : public ::testing::TestWithParam<GestureCase> {};

TEST_P(ComboBoxGestures, NotifyTheParentInOrder)
{
    const GestureCase& c = GetParam();
    ComboFixture f(CBS_DROPDOWNLIST, 10, 120);
    f.Fill(6);
    SendMessageA(f.combo, CB_SETCURSEL, 1, 0);
    SetFocus(f.combo);
    PumpUntilIdle();
    // Filling, selecting and focusing come first, and their records, such as CBN_SETFOCUS, are
    // thrown away so that the expected lists hold the gesture alone.
    f.Take();
    c.act(f);
    PumpUntilIdle();
    ASSERT_TRUE(IsWindow(f.combo));
    EXPECT_EQ(f.Take(), c.notifications) << c.name;
    EXPECT_EQ(SendMessageA(f.combo, CB_GETCURSEL, 0, 0), c.selection) << c.name;
    EXPECT_EQ(SendMessageA(f.combo, CB_GETDROPPEDSTATE, 0, 0) != 0, c.dropped) << c.name;
    EXPECT_EQ(IsWindowVisible(f.list) != FALSE, c.dropped) << c.name;
    // The open list holds the mouse capture, which is how it learns of clicks outside itself. A
    // capture left behind after closing would swallow the mouse input of other windows.
    EXPECT_EQ(GetCapture(), c.dropped ? f.list : nullptr) << c.name;
}

void Open(ComboFixture& f)
{
    Click(f.FieldPoint());
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ComboBoxGestures,
    ::testing::Values(
        GestureCase{"click opens", [](ComboFixture& f) { Open(f); }, {"CBN_DROPDOWN"}, 1, true},
        GestureCase{"click an item chooses it",
                    [](ComboFixture& f) {
                        Open(f);
                        // CBN_SELCHANGE arrives last, after the list has closed, so a parent that
                        // reacts to it finds the combo in its final state.
                        Click(f.ListItemPoint(3));
                    },
                    {"CBN_DROPDOWN", "CBN_SELENDOK", "CBN_CLOSEUP", "CBN_SELCHANGE"},
                    3,
                    false},
        GestureCase{"choosing the same item changes nothing",
                    [](ComboFixture& f) {
                        Open(f);
                        // Item 1 is already chosen. The choice is still confirmed with
                        // CBN_SELENDOK, but CBN_SELCHANGE is left out because the index did not
                        // move.
                        Click(f.ListItemPoint(1));
                    },
                    {"CBN_DROPDOWN", "CBN_SELENDOK", "CBN_CLOSEUP"},
                    1,
                    false},
        GestureCase{"F4, Down, Enter",
                    [](ComboFixture&) {
                        Press(VK_F4);
                        // Moving within the open list from 1 to 2 sends nothing by itself; the
                        // change is reported once, when Enter confirms it.
                        Press(VK_DOWN);
                        Press(VK_RETURN);
                    },
                    {"CBN_DROPDOWN", "CBN_SELENDOK", "CBN_CLOSEUP", "CBN_SELCHANGE"},
                    2,
                    false},
        GestureCase{"Alt+Down, Down, Escape",
                    [](ComboFixture&) {
                        marlevo::testkit::PressChord(marlevo::testkit::kChordAlt, VK_DOWN);
                        PumpUntilIdle();
                        // The highlight moves to 2, but Escape gives up the move, so the selection
                        // reads 1 again and no CBN_SELCHANGE is sent.
                        Press(VK_DOWN);
                        Press(VK_ESCAPE);
                    },
                    {"CBN_DROPDOWN", "CBN_SELENDCANCEL", "CBN_CLOSEUP"},
                    1,
                    false},
        GestureCase{"F4 twice chooses",
                    [](ComboFixture&) {
                        Press(VK_F4);
                        // End goes to the last of six items, index 5, and the second F4 confirms
                        // it just as Enter would.
                        Press(VK_END);
                        Press(VK_F4);
                    },
                    {"CBN_DROPDOWN", "CBN_SELENDOK", "CBN_CLOSEUP", "CBN_SELCHANGE"},
                    5,
                    false},
        GestureCase{"a click outside cancels",
                    [](ComboFixture& f) {
                        SendMessageA(f.combo, CB_SHOWDROPDOWN, TRUE, 0);
                        // The combo spans x from 10 to 130 and its list lies below it, so x = 300
                        // hits neither.
                        Click(POINT{300, 10});
                    },
                    {"CBN_DROPDOWN", "CBN_SELENDCANCEL", "CBN_CLOSEUP"},
                    1,
                    false},
        GestureCase{"losing the focus cancels",
                    [](ComboFixture& f) {
                        SendMessageA(f.combo, CB_SHOWDROPDOWN, TRUE, 0);
                        // The list is cancelled and closed first, and CBN_KILLFOCUS follows, so
                        // the parent never hears of lost focus while the list is still open.
                        SetFocus(f.other);
                    },
                    {"CBN_DROPDOWN", "CBN_SELENDCANCEL", "CBN_CLOSEUP", "CBN_KILLFOCUS"},
                    1,
                    false},
        GestureCase{"cancel mode cancels",
                    [](ComboFixture& f) {
                        SendMessageA(f.combo, CB_SHOWDROPDOWN, TRUE, 0);
                        SendMessageA(f.combo, WM_CANCELMODE, 0, 0);
                    },
                    {"CBN_DROPDOWN", "CBN_SELENDCANCEL", "CBN_CLOSEUP"},
                    1,
                    false},
        GestureCase{"keys on the closed field",
                    [](ComboFixture&) {
                        // Three keys give two notifications: Down goes from 1 to 2, End from 2 to
                        // 5, and the second End stays at 5 and is silent.
                        Press(VK_DOWN);
                        Press(VK_END);
                        Press(VK_END);
                    },
                    {"CBN_SELCHANGE", "CBN_SELCHANGE"},
                    5,
                    false},
        GestureCase{"the wheel on the closed field",
                    [](ComboFixture& f) {
                        // One notch towards the user moves the selection down by one, from 1 to 2.
                        marlevo::testkit::WheelAt(f.FieldPoint(), -WHEEL_DELTA);
                        PumpUntilIdle();
                    },
                    {"CBN_SELCHANGE"},
                    2,
                    false},
        GestureCase{"typing selects by the first letter",
                    [](ComboFixture& f) {
                        // Inserting at 0 pushes the chosen "choice 1" to index 2, so reaching 0 is
                        // a real move caused by the key.
                        SendMessageA(f.combo, CB_INSERTSTRING, 0, LPARAM("zulu"));
                        Press('Z');
                    },
                    {"CBN_SELCHANGE"},
                    0,
                    false},
        GestureCase{"messages notify nothing",
                    [](ComboFixture& f) {
                        // Selecting from code reports nothing to the parent, which made the change
                        // itself. The search with -1 begins at the first item and ends on index 3,
                        // replacing the 4 set before.
                        SendMessageA(f.combo, CB_SETCURSEL, 4, 0);
                        SendMessageA(f.combo, CB_SELECTSTRING, WPARAM(-1), LPARAM("choice 3"));
                    },
                    {},
                    3,
                    false}),
    [](const auto& info) {
        std::string name = info.param.name;
        // A test name may hold only letters, digits and underscores, so "F4, Down, Enter" becomes
        // "F4__Down__Enter". Two rows whose names differ only in punctuation would collide.
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ComboBoxControl, TheOpenListFollowsThePointerAndTakesTheWheel)
{
    // Thirty items in a list made from a height of 80 leave plenty to scroll, which the wheel step
    // needs.
    ComboFixture f(CBS_DROPDOWNLIST, 10, 80);
    f.Fill(30);
    Open(f);
    f.Take();
    marlevo::testkit::WheelAt(f.ListItemPoint(0), -WHEEL_DELTA);
    PumpUntilIdle();
    EXPECT_GT(SendMessageA(f.list, LB_GETTOPINDEX, 0, 0), 0);
    // The target is counted from the scrolled top so that the row is in view: with a top index of
    // 3 it would be row 5. The pointer can only hit a visible row.
    const int target = int(SendMessageA(f.list, LB_GETTOPINDEX, 0, 0)) + 2;
    marlevo::user::InjectMouseMove(f.ListItemPoint(target));
    PumpUntilIdle();
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), target);
    EXPECT_TRUE(f.Take().empty()) << "hovering tells nothing";
    EXPECT_EQ(SendMessageA(f.combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
}

TEST(ComboBoxControl, TheListOpensAboveWithoutRoomBelowInTheWorkArea)
{
    struct Case {
        int y;
        bool above;
    };
    // The desktop is 240 high. From y = 10 the combo and its list end near 130 and fit; from y =
    // 170 they would reach 290, so the list has to go above.
    for (const Case& c : {Case{10, false}, Case{170, true}}) {
        ComboFixture f(CBS_DROPDOWNLIST, c.y, 120);
        f.Fill(20);
        SendMessageA(f.combo, CB_SHOWDROPDOWN, TRUE, 0);
        PumpUntilIdle();
        const RECT combo = f.ScreenRect(f.combo), list = f.ScreenRect(f.list);
        if (c.above)
            EXPECT_EQ(list.bottom, combo.top);
        else
            EXPECT_EQ(list.top, combo.bottom);
        EXPECT_EQ(list.left, combo.left);
        EXPECT_GE(list.right - list.left, combo.right - combo.left);
    }
}

TEST(ComboBoxControl, OwnerDrawRequestsNameTheComboAndTheList)
{
    ComboFixture f(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 10, 120);
    const std::string id = " id " + std::to_string(kComboId);
    Strings measured;
    for (const std::string& record : f.Take())
        if (record.rfind("measure", 0) == 0)
            measured.push_back(record);
    // Both heights are asked for once during creation, before there are any items: 0 stands for
    // the list's rows and -1 for the field. Type 3 is ODT_COMBOBOX, which the list's requests
    // carry too.
    EXPECT_EQ(measured, (Strings{"measure 0 type 3" + id, "measure -1 type 3" + id}));
    RECT client{};
    GetClientRect(f.combo, &client);
    const int withField20 = client.bottom;
    EXPECT_EQ(SendMessageA(f.combo, CB_GETITEMHEIGHT, WPARAM(-1), 0), 20);
    f.Fill(3);
    SendMessageA(f.combo, CB_SETCURSEL, 1, 0);
    // UpdateWindow paints at once instead of waiting for the message loop, so the draw request is
    // in the records by the next line.
    UpdateWindow(f.combo);
    EXPECT_EQ(f.Take(), (Strings{"draw 1 state " + std::to_string(ODS_COMBOBOXEDIT | ODS_NOFOCUSRECT) + " type 3" +
                                 id + " by combo"}));
    SendMessageA(f.combo, CB_SHOWDROPDOWN, TRUE, 0);
    UpdateWindow(f.list);
    const Strings drawn = f.Take();
    ASSERT_GE(drawn.size(), 4u);
    EXPECT_EQ(drawn[0], "CBN_DROPDOWN");
    // The notification takes place 0 and the rows follow from the top, so row 1 is expected at
    // place 2. It is drawn as selected because the list opens on the current choice.
    EXPECT_EQ(drawn[2], "draw 1 state " + std::to_string(ODS_SELECTED | ODS_NOFOCUSRECT) + " type 3" + id +
                            " by list");
    SendMessageA(f.combo, CB_SHOWDROPDOWN, FALSE, 0);
    // Index -1 addresses the field alone. Going from 20 to 30 must add exactly 10 to the window,
    // whatever its borders take.
    EXPECT_EQ(SendMessageA(f.combo, CB_SETITEMHEIGHT, WPARAM(-1), 30), CB_OKAY);
    GetClientRect(f.combo, &client);
    EXPECT_EQ(client.bottom, withField20 + 10) << "the field grows with its item";
    EXPECT_EQ(SendMessageA(f.combo, CB_GETITEMHEIGHT, 0, 0), 20) << "the list's items keep theirs";
}

TEST(ComboBoxControl, BadInputAnswersErrorsAndChangesNothing)
{
    ComboFixture f(CBS_DROPDOWNLIST);
    // The text is UTF-8, with two bytes for each of the two accented letters. The literal is split
    // before the "e" because it would otherwise be read as another hex digit of the escape.
    SendMessageA(f.combo, CB_ADDSTRING, 0, LPARAM("Gr\xC3\xBC\xC3\x9F" "e"));
    SendMessageA(f.combo, CB_ADDSTRING, 0, LPARAM("b"));
    SendMessageA(f.combo, CB_SETCURSEL, 0, 0);
    struct Case {
        const char* why;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    };
    char buffer[16] = {};
    // Valid indexes are 0 and 1, so 2 is the nearest missing one and catches a bound that is off
    // by one.
    const Case cases[] = {
        {"select past the end", CB_SETCURSEL, 5, 0, CB_ERR},
        {"text of a missing item", CB_GETLBTEXT, 2, LPARAM(buffer), CB_ERR},
        {"text into null", CB_GETLBTEXT, 0, 0, CB_ERR},
        {"length of a missing item", CB_GETLBTEXTLEN, 9, 0, CB_ERR},
        {"delete a missing item", CB_DELETESTRING, 2, 0, CB_ERR},
        {"data of a missing item", CB_GETITEMDATA, 2, 0, CB_ERR},
        {"add a null string", CB_ADDSTRING, 0, 0, CB_ERR},
        {"dropped rectangle into null", CB_GETDROPPEDCONTROLRECT, 0, 0, CB_ERR},
        {"zero item height", CB_SETITEMHEIGHT, WPARAM(-1), 0, CB_ERR},
        {"limit without an edit", CB_LIMITTEXT, 5, 0, CB_ERR},
        {"info into null", CB_GETCOMBOBOXINFO, 0, 0, FALSE},
        {"no file listings", CB_DIR, 0, LPARAM("*.*"), CB_ERR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageA(f.combo, c.message, c.wParam, c.lParam), c.answer) << c.why;
        // Count and selection are checked after every row, so a message that fails yet still
        // alters the combo is pinned to its own row.
        EXPECT_EQ(SendMessageA(f.combo, CB_GETCOUNT, 0, 0), 2) << c.why;
        EXPECT_EQ(SendMessageA(f.combo, CB_GETCURSEL, 0, 0), 0) << c.why;
    }
    char small[4] = {};
    // Four bytes leave room for three and the terminator. The third byte would be the first half
    // of a two-byte letter, so the copy stops at two.
    EXPECT_EQ(GetWindowTextA(f.combo, small, sizeof small), 2) << "never half a character";
    EXPECT_STREQ(small, "Gr");
    EXPECT_TRUE(f.Take().empty());
}

TEST(ComboBoxControl, AParentDestroyingTheComboInANotificationEndsTheGestureSafely)
{
    // The codes are those of a full choosing gesture, in the order they arrive, so the window dies
    // at each stage in turn. No item is chosen beforehand, which makes picking item 2 a change and
    // lets the last stage happen.
    for (int code : {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}) {
        ComboFixture f(CBS_DROPDOWNLIST, 10, 120);
        f.Fill(5);
        SetFocus(f.combo);
        PumpUntilIdle();
        f.destroyOn = code;
        Open(f);
        // When CBN_DROPDOWN already destroyed the combo, there is no list left to give an item's
        // position.
        if (IsWindow(f.combo))
            Click(f.ListItemPoint(2));
        EXPECT_FALSE(IsWindow(f.combo)) << ComboCodeName(code);
        EXPECT_FALSE(IsWindow(f.list)) << ComboCodeName(code);
        EXPECT_EQ(GetCapture(), nullptr) << ComboCodeName(code);
    }
}

struct ComboLookCase {
    const char* name;
    int dpi;
    bool dropped;
    // The default lets the table rows for drop lists leave the style out.
    DWORD style = CBS_DROPDOWNLIST;
};

class ComboBoxLook : public ::testing::TestWithParam<ComboLookCase> {};

// The combo and its open list as the screen shows them.
TEST_P(ComboBoxLook, MatchesTheGolden)
{
    const ComboLookCase& c = GetParam();
    ComboFixture f(c.style, 10, 90, c.dpi);
    f.Fill(8);
    SendMessageA(f.combo, CB_SETCURSEL, 2, 0);
    SetFocus(f.combo);
    if (c.dropped)
        SendMessageA(f.combo, CB_SHOWDROPDOWN, TRUE, 0);
    RedrawWindow(f.parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // An open list is a popup and not a child of the parent, so RDW_ALLCHILDREN does not reach it.
    // RDW_FRAME has its border repainted as well.
    RedrawWindow(f.list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpUntilIdle();
    if (c.style == CBS_DROPDOWNLIST) {
        EXPECT_TRUE(control_test::PrintEqualsScreen(f.combo));  // the others hold children the print leaves out
    }
    // The list is compared only where it is on screen: when dropped, or for a simple combo, where
    // it is there from the start.
    if (c.dropped || c.style == CBS_SIMPLE) {
        EXPECT_TRUE(control_test::PrintEqualsScreen(f.list));
    }
    RECT area = f.ScreenRect(f.combo);
    if (c.dropped) {
        const RECT list = f.ScreenRect(f.list);
        // A popup list lies outside the combo's rectangle, so the picture grows to hold both. A
        // simple combo's window already contains its list.
        UnionRect(&area, &area, &list);
    }
    PixelCanvas screen(area.right - area.left, area.bottom - area.top);
    // Pixels are read from the composed desktop, so overlap between combo and list counts too.
    // Subtracting the area's corner puts its first pixel at 0, 0 of the canvas.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            SetPixel(screen.dc(), x - area.left, y - area.top, HeadlessDesktop::Pixel(x, y));
    const auto surface = marlevo::gdi::BitmapSurface(screen.bitmap());
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*surface, control_test::GoldenPath(c.name), 0, c.name));
}

INSTANTIATE_TEST_SUITE_P(Looks, ComboBoxLook,
                         ::testing::Values(ComboLookCase{"combo_droplist_96", 96, false},
                                           ComboLookCase{"combo_dropped_96", 96, true},
                                           ComboLookCase{"combo_droplist_144", 144, false},
                                           ComboLookCase{"combo_dropped_144", 144, true},
                                           ComboLookCase{"combo_dropdown_dropped_96", 96, true, CBS_DROPDOWN},
                                           ComboLookCase{"combo_dropdown_dropped_144", 144, true, CBS_DROPDOWN},
                                           ComboLookCase{"combo_simple_96", 96, false, CBS_SIMPLE},
                                           ComboLookCase{"combo_simple_144", 144, false, CBS_SIMPLE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComboBoxControl, TheEditChildTypesAndPassesTheCombosKeysOn)
{
    ComboFixture f(CBS_DROPDOWN, 10, 120);
    f.Fill(4);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(f.combo, &info));
    SetFocus(f.combo);
    PumpUntilIdle();
    EXPECT_EQ(GetFocus(), info.hwndItem) << "the edit takes the combo's focus";
    EXPECT_EQ(f.Take(), (Strings{"CBN_SETFOCUS"}));
    marlevo::testkit::TypeText("ab");
    PumpUntilIdle();
    // Each typed letter gives its own pair, CBN_EDITUPDATE before CBN_EDITCHANGE, so two letters
    // give four records.
    EXPECT_EQ(f.Take(), (Strings{"CBN_EDITUPDATE", "CBN_EDITCHANGE", "CBN_EDITUPDATE", "CBN_EDITCHANGE"}));
    char text[32] = {};
    GetWindowTextA(f.combo, text, sizeof text);
    EXPECT_STREQ(text, "ab");
    // The typed text selects no item, so the first Down starts from nothing and lands on index 0.
    Press(VK_DOWN);
    GetWindowTextA(f.combo, text, sizeof text);
    EXPECT_STREQ(text, "choice 0") << "the selection writes the edit";
    EXPECT_EQ(f.Take(), (Strings{"CBN_SELCHANGE"})) << "and that is no editing";
    Press(VK_F4);
    // Two steps from index 0 lead to 2. The keys go to the edit, which holds the focus, so it has
    // to pass them on for the list to move.
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_EQ(f.Take(), (Strings{"CBN_DROPDOWN", "CBN_SELENDOK", "CBN_CLOSEUP", "CBN_SELCHANGE"}));
    GetWindowTextA(f.combo, text, sizeof text);
    EXPECT_STREQ(text, "choice 2");
    marlevo::testkit::PressChord(marlevo::testkit::kChordAlt, VK_DOWN);
    PumpUntilIdle();
    Press(VK_ESCAPE);
    EXPECT_EQ(f.Take(), (Strings{"CBN_DROPDOWN", "CBN_SELENDCANCEL", "CBN_CLOSEUP"}));
}

TEST(ComboBoxControl, ASimpleCombosListIsAlwaysShownAndClicksChoose)
{
    ComboFixture f(CBS_SIMPLE, 10, 120);
    f.Fill(4);
    EXPECT_TRUE(IsWindowVisible(f.list));
    RECT combo{}, list{};
    GetWindowRect(f.combo, &combo);
    GetWindowRect(f.list, &list);
    EXPECT_EQ(combo.bottom - combo.top, 120) << "a simple combo keeps its height";
    // The list is a child that fills the combo down to its lower edge, so the creation height is
    // the window's real height here.
    EXPECT_EQ(list.bottom, combo.bottom);
    f.Take();
    Click(f.ListItemPoint(2));
    EXPECT_EQ(SendMessageA(f.combo, CB_GETCURSEL, 0, 0), 2);
    Strings notes = f.Take();
    // Only presence and absence are checked, so other notifications around the click, such as one
    // for focus, do not matter.
    EXPECT_NE(std::find(notes.begin(), notes.end(), "CBN_SELCHANGE"), notes.end());
    EXPECT_EQ(std::find(notes.begin(), notes.end(), "CBN_DROPDOWN"), notes.end());
    char text[32] = {};
    GetWindowTextA(f.combo, text, sizeof text);
    EXPECT_STREQ(text, "choice 2");
}

TEST(ComboBoxControl, TheListAndTheEditAskTheCombosParentForTheirColours)
{
    ComboFixture f(CBS_DROPDOWN, 10, 120);
    f.Fill(2);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(f.combo, &info));
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    // This replaces the fixture's handler, so nothing is recorded from here on. The brush goes
    // back as the message result, and the control paints its background with it.
    f.spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        const bool list = message == WM_CTLCOLORLISTBOX && HWND(lParam) == f.list;
        const bool edit = message == WM_CTLCOLOREDIT && HWND(lParam) == info.hwndItem;
        if (!list && !edit)
            return false;
        result = LRESULT(green);
        return true;
    });
    for (HWND child : {f.list, info.hwndItem}) {
        RECT client{};
        GetClientRect(child, &client);
        PixelCanvas canvas(client.right, client.bottom);
        SendMessageA(child, WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
        // Two pixels in from the lower right corner lies away from the short texts, so the colour
        // there comes from the background brush.
        EXPECT_EQ(canvas.rgb(client.right - 2, client.bottom - 2), marlevo::testkit::PixelOf(RGB(0, 160, 0)));
    }
    // The handler refers to locals declared after the fixture, which are gone before the fixture
    // destroys its windows. It is therefore removed first, and the brush is deleted only once
    // nothing can hand it out.
    f.spy.SetHandler(nullptr);
    DeleteObject(green);
}

TEST(ComboBoxControl, ACueBannerShowsWhileNothingIsChosen)
{
    for (DWORD style : {DWORD(CBS_DROPDOWNLIST), DWORD(CBS_DROPDOWN)}) {
        ComboFixture f(style, 10, 120);
        f.Fill(2);
        EXPECT_TRUE(SendMessageA(f.combo, CB_SETCUEBANNER, 0, LPARAM(u"Pick \u00E9")));
        WCHAR cue[16] = {};
        EXPECT_TRUE(SendMessageA(f.combo, CB_GETCUEBANNER, WPARAM(cue), 16));
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(cue)), u"Pick \u00E9");
        // The size counts the terminator, so three characters hold "Pi" and the closing zero; the
        // text is cut short and the call still succeeds.
        WCHAR small[3] = {};
        EXPECT_TRUE(SendMessageA(f.combo, CB_GETCUEBANNER, WPARAM(small), 3));
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(small)), u"Pi");
        EXPECT_FALSE(SendMessageA(f.combo, CB_GETCUEBANNER, 0, 16)) << "a null buffer";
        // In a drop-down combo the edit child covers the field, so the pixel check below applies
        // only to the drop list, which paints its own text.
        if (style != CBS_DROPDOWNLIST)
            continue;
        const uint32_t grey = marlevo::testkit::PixelOf(GetSysColor(COLOR_GRAYTEXT));
        RECT client{};
        GetClientRect(f.combo, &client);
        PixelCanvas empty(client.right, client.bottom), chosen(client.right, client.bottom);
        SendMessageA(f.combo, WM_PRINTCLIENT, WPARAM(empty.dc()), PRF_CLIENT);
        SendMessageA(f.combo, CB_SETCURSEL, 0, 0);
        SendMessageA(f.combo, WM_PRINTCLIENT, WPARAM(chosen.dc()), PRF_CLIENT);
        EXPECT_GT(empty.count(grey), 5) << "grey cue text";
        // Fewer grey pixels are required, not none, because other parts of the control may use the
        // same colour.
        EXPECT_LT(chosen.count(grey), empty.count(grey));
    }
}

TEST(ComboBoxControl, AnOpenListWantsReturnAndEscapeFromTheDialog)
{
    for (DWORD style : {DWORD(CBS_DROPDOWNLIST), DWORD(CBS_DROPDOWN)}) {
        ComboFixture f(style, 10, 120);
        f.Fill(3);
        SetFocus(f.combo);
        // The focus sits on the combo itself for a drop list and on the edit for the other style,
        // and a dialog asks whichever window has it.
        HWND focus = GetFocus();
        // A dialog passes the pending message along with WM_GETDLGCODE, so the answer can depend
        // on the key. While the list is closed Escape is left to the dialog, and once it is open
        // the same question must be answered with DLGC_WANTMESSAGE.
        MSG escape{focus, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
        const LRESULT closed = SendMessageA(focus, WM_GETDLGCODE, VK_ESCAPE, LPARAM(&escape));
        EXPECT_NE(closed & DLGC_WANTARROWS, 0);
        EXPECT_EQ(closed & DLGC_WANTMESSAGE, 0);
        SendMessageA(f.combo, CB_SHOWDROPDOWN, TRUE, 0);
        EXPECT_NE(SendMessageA(focus, WM_GETDLGCODE, VK_ESCAPE, LPARAM(&escape)) & DLGC_WANTMESSAGE, 0);
    }
}
