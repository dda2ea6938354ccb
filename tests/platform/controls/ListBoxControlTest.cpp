// The "ListBox" control: item messages and their rules, keys and mouse with
// the notifications they give, owner drawing, scrolling from outside, bad
// input, and its classic look at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "tests/platform/controls/ControlTestSupport.h"

namespace list_box_control_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Used both to create the list and to filter WM_COMMAND in ListFixture::Answer, so the two must
// agree.
constexpr int kListId = 21;

// Turns a code into text so that a failed comparison of records reads plainly. A code without a
// case keeps its number, as in "code 9".
std::string CodeName(int code)
{
    switch (code) {
    case LBN_SELCHANGE: return "LBN_SELCHANGE";
    case LBN_DBLCLK: return "LBN_DBLCLK";
    case LBN_SELCANCEL: return "LBN_SELCANCEL";
    case LBN_SETFOCUS: return "LBN_SETFOCUS";
    case LBN_KILLFOCUS: return "LBN_KILLFOCUS";
    default: return "code " + std::to_string(code);
    }
}

// A parent that records what its list box tells and asks it, with one list inside.
struct ListFixture {
    // The width and height are raw pixels whatever the DPI, so a test at 144 DPI must scale them
    // itself.
    explicit ListFixture(DWORD listStyle, int width = 120, int height = 100, int dpi = 96)
        : desktop(320, 240, dpi)
    {
        // Set before the windows exist, so requests made during creation, such as the
        // WM_MEASUREITEM of a fixed owner-drawn list, already get an answer.
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            return Answer(message, wParam, lParam, result);
        });
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 220);
        list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | listStyle, 10, 10, width, height, parent,
                               HMENU(kListId), nullptr, nullptr);
        PumpUntilIdle();
        // Drops what creation recorded, so a test's first Take starts with its own actions.
        records.clear();
    }
    ~ListFixture()
    {
        // Destroying the parent also destroys the list, if a test has not done so already. It
        // happens before the members go, so the last notifications still find `records` alive.
        if (IsWindow(parent))
            DestroyWindow(parent);
    }

    // Returns true with `result` filled in for a message the parent answers, and false to leave it
    // to default handling. What it records is text, so that the order of different messages can be
    // compared as one list.
    bool Answer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        switch (message) {
        case WM_COMMAND:
            // `list` is still null while CreateWindowExA runs, so a command sent during creation
            // is passed over here as well.
            if (HWND(lParam) != list || LOWORD(wParam) != kListId)
                return false;
            records.push_back(CodeName(HIWORD(wParam)));
            // The code is recorded first, because DestroyWindow sends further notifications from
            // inside this call. The list goes away while its own SendMessage is still waiting,
            // which is the situation the destroying tests need. The default 0 matches no LBN_
            // code.
            if (destroyOn == HIWORD(wParam))
                DestroyWindow(list);
            result = 0;
            return true;
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            records.push_back("measure " + std::to_string(int(measure->itemID)) + " type " +
                              std::to_string(measure->CtlType));
            // The request for the whole list (-1) and item 0 get 20 pixels; later items get 10
            // plus their index, so item 1 has 11 and item 2 has 12. Unequal heights make a wrong
            // row offset show up.
            measure->itemHeight = measure->itemID == UINT(-1) || measure->itemID == 0 ? 20 : 10 + measure->itemID;
            result = TRUE;
            return true;
        }
        case WM_DRAWITEM: {
            auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            // The state is printed as a decimal sum of ODS_ flags: 1 is selected, 16 has the focus
            // and 512 means no focus rectangle, so 513 is a selected item whose focus rectangle is
            // hidden.
            records.push_back("draw " + std::to_string(int(draw->itemID)) + " state " +
                              std::to_string(draw->itemState));
            drawnBy.push_back(draw->hwndItem);
            if (ownerFill)
                FillRect(draw->hDC, &draw->rcItem,
                         GetSysColorBrush((draw->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            result = TRUE;
            return true;
        }
        case WM_DELETEITEM: {
            auto* removed = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
            records.push_back("delete " + std::to_string(int(removed->itemID)) + " data " +
                              std::to_string(removed->itemData));
            result = TRUE;
            return true;
        }
        case WM_COMPAREITEM: {
            auto* compare = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
            // Orders items by their data as unsigned numbers, which gives a sorted list without
            // strings its order.
            result = compare->itemData1 < compare->itemData2 ? -1 : compare->itemData1 > compare->itemData2 ? 1 : 0;
            return true;
        }
        case WM_CTLCOLORLISTBOX:
            // Zero means the parent declines, and the list falls back to the default colours.
            if (!colourAnswer)
                return false;
            result = colourAnswer;
            return true;
        case WM_VKEYTOITEM:
            // The low word holds the virtual key and the high word the caret index, so Down at
            // item 0 is recorded as "vkey 40 caret 0".
            records.push_back("vkey " + std::to_string(LOWORD(wParam)) + " caret " + std::to_string(HIWORD(wParam)));
            result = vkeyAnswer;
            return true;
        default: return false;
        }
    }

    void Add(const std::vector<const char*>& texts)
    {
        for (const char* text : texts)
            SendMessageA(list, LB_ADDSTRING, 0, LPARAM(text));
    }
    // Asks for item 0, so in a list with variable heights the answer does not hold for the other
    // rows.
    int ItemHeight() const { return int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)); }
    // The screen point in the middle of an item's left part.
    POINT ItemPoint(int index) const
    {
        // LB_GETITEMRECT answers in client coordinates, while injected mouse input needs screen
        // ones, hence the conversion. The item must be scrolled into view, or the point falls
        // outside the list.
        RECT rect{};
        SendMessageA(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&rect));
        POINT point{rect.left + 8, (rect.top + rect.bottom) / 2};
        ClientToScreen(list, &point);
        return point;
    }
    std::vector<int> Selected() const
    {
        // Room for every item, so the selection always fits. A single-selection list answers
        // LB_GETSELITEMS with LB_ERR, and that comes back as an empty vector.
        std::vector<int> items(size_t(SendMessageA(list, LB_GETCOUNT, 0, 0)));
        const LRESULT count = SendMessageA(list, LB_GETSELITEMS, WPARAM(items.size()), LPARAM(items.data()));
        items.resize(count < 0 ? 0 : size_t(count));
        return items;
    }
    // Hands over the records and empties them, so each check covers only what happened since the
    // one before.
    std::vector<std::string> Take()
    {
        auto taken = records;
        records.clear();
        return taken;
    }

    // Declared first so that the desktop is there before the spy creates a window, and goes last.
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND parent = nullptr;
    HWND list = nullptr;
    std::vector<std::string> records;
    // The window named in each WM_DRAWITEM, in step with the "draw" records but not emptied by
    // Take.
    std::vector<HWND> drawnBy;
    // The LBN_ code on which Answer destroys the list; 0 for never.
    int destroyOn = 0;
    LRESULT colourAnswer = 0;
    // The answer to WM_VKEYTOITEM: -1 lets the list handle the key, -2 means the parent dealt with
    // it, and 0 or more is the item to go to.
    LRESULT vkeyAnswer = -1;
    bool ownerFill = false;
};

// Holds a modifier key down while `act` runs.
void WithKey(BYTE key, const std::function<void()>& act)
{
    // `act` should only inject input and leave the pumping to this function. The queue then runs
    // once, after the release, with the key down, the action and the key up in that order.
    marlevo::user::InjectKey(key, true);
    act();
    marlevo::user::InjectKey(key, false);
    PumpUntilIdle();
}

void Press(BYTE key)
{
    marlevo::testkit::PressKey(key);
    PumpUntilIdle();
}

std::string Text(HWND list, int index)
{
    // The length excludes the terminator, so the buffer gets one byte more and is cut back
    // afterwards. A missing item gives "<err>", which no expected text equals, instead of a huge
    // size made from -1.
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length < 0)
        return "<err>";
    std::string text(size_t(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, WPARAM(index), LPARAM(text.data()));
    text.resize(size_t(length));
    return text;
}

}  // namespace

TEST(ListBoxControl, ClassesAreRegisteredUnderTheirExactNames)
{
    ListFixture f(LBS_NOTIFY);
    ASSERT_NE(f.list, nullptr);
    char name[32] = {};
    // The answer is the number of characters copied, and "ListBox" has 7.
    EXPECT_EQ(GetClassNameA(f.list, name, sizeof name), 7);
    EXPECT_STREQ(name, "ListBox");
    WNDCLASSA windowClass{};
    EXPECT_TRUE(GetClassInfoA(nullptr, "ComboLBox", &windowClass));
    EXPECT_TRUE(GetClassInfoA(nullptr, "ComboBox", &windowClass));
    // Tells a dialog that the list wants arrows and characters itself; otherwise the dialog would
    // use them to move between controls.
    EXPECT_EQ(SendMessageA(f.list, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS | DLGC_WANTCHARS));
}

TEST(ListBoxControl, AddAndInsertAnswerWhereTheItemLanded)
{
    struct Case {
        DWORD style;
        UINT message;
        WPARAM index;
        const char* text;
        LRESULT landed;
    };
    // In the sorted list "Apple" goes before "pear", "banana" between them, and "apple" after its
    // equal "Apple" at 1. LB_INSERTSTRING ignores the sorting: "zebra" lands at 0, and -1 appends
    // "kiwi" at 5. Index 9 lies past the six items and fails. The plain list just appends.
    const Case steps[] = {
        {LBS_SORT, LB_ADDSTRING, 0, "pear", 0},      {LBS_SORT, LB_ADDSTRING, 0, "Apple", 0},
        {LBS_SORT, LB_ADDSTRING, 0, "banana", 1},    {LBS_SORT, LB_ADDSTRING, 0, "apple", 1},
        {LBS_SORT, LB_INSERTSTRING, 0, "zebra", 0},  {LBS_SORT, LB_INSERTSTRING, WPARAM(-1), "kiwi", 5},
        {LBS_SORT, LB_INSERTSTRING, 9, "far", LB_ERR}, {0, LB_ADDSTRING, 0, "pear", 0},
        {0, LB_ADDSTRING, 0, "Apple", 1},
    };
    ListFixture sorted(LBS_SORT);
    ListFixture plain(0);
    for (const Case& step : steps) {
        // The steps run in order on two lists that keep their contents, so each expected index
        // depends on the steps above it.
        HWND list = step.style ? sorted.list : plain.list;
        EXPECT_EQ(SendMessageA(list, step.message, step.index, LPARAM(step.text)), step.landed) << step.text;
    }
    // "far" is missing, which shows that the failed insert left nothing behind.
    const std::vector<std::string> order{"zebra", "Apple", "apple", "banana", "pear", "kiwi"};
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(Text(sorted.list, int(i)), order[i]);
}

TEST(ListBoxControl, OwnerDrawnItemsWithoutStringsSortByTheParentAndKeepTheirData)
{
    ListFixture f(LBS_OWNERDRAWFIXED | LBS_SORT);
    // Without LBS_HASSTRINGS lParam is the item data itself and not a pointer. The list sorts
    // through WM_COMPAREITEM, so 30, 10, 20 end up as 10, 20, 30.
    for (ULONG_PTR data : {30u, 10u, 20u})
        SendMessageA(f.list, LB_ADDSTRING, 0, LPARAM(data));
    EXPECT_EQ(SendMessageA(f.list, LB_GETITEMDATA, 0, 0), 10);
    EXPECT_EQ(SendMessageA(f.list, LB_GETITEMDATA, 2, 0), 30);
    ULONG_PTR copied = 0;
    // The answer is the number of bytes copied, the size of one pointer-sized value.
    EXPECT_EQ(SendMessageA(f.list, LB_GETTEXT, 1, LPARAM(&copied)), LRESULT(sizeof copied));
    EXPECT_EQ(copied, 20u) << "without strings the text is the item data";
    EXPECT_EQ(SendMessageA(f.list, LB_GETTEXTLEN, 1, 0), LRESULT(sizeof(ULONG_PTR)));
    // The text argument is item data here too, so 30 is found at its sorted place 2.
    EXPECT_EQ(SendMessageA(f.list, LB_FINDSTRING, WPARAM(-1), 30), 2);
}

TEST(ListBoxControl, FindingIgnoresCaseAndWraps)
{
    ListFixture f(0);
    f.Add({"Alpha", "beta", "alphabet", "Gamma", "ALPHA"});
    struct Case {
        UINT message;
        int start;
        const char* text;
        LRESULT found;
    };
    // The search starts after the given index and wraps: "alp" after 2 finds item 4, and after 4
    // comes round to 0. An exact search skips "alphabet", so "alpha" after 0 gives 4. The start 77
    // is past the end and behaves like a search from the top.
    const Case cases[] = {
        {LB_FINDSTRING, -1, "alp", 0},        {LB_FINDSTRING, 0, "alp", 2},
        {LB_FINDSTRING, 2, "ALP", 4},         {LB_FINDSTRING, 4, "alp", 0},
        {LB_FINDSTRING, -1, "delta", LB_ERR}, {LB_FINDSTRINGEXACT, -1, "alpha", 0},
        {LB_FINDSTRINGEXACT, 0, "alpha", 4},  {LB_FINDSTRINGEXACT, 4, "GAMMA", 3},
        {LB_FINDSTRINGEXACT, -1, "alp", LB_ERR}, {LB_FINDSTRING, 77, "beta", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageA(f.list, c.message, WPARAM(c.start), LPARAM(c.text)), c.found)
            << c.text << " after " << c.start;
}

TEST(ListBoxControl, ItemFromPointSetsTheHighWordOutside)
{
    ListFixture f(LBS_NOINTEGRALHEIGHT, 120, 100);
    f.Add({"one", "two", "three"});
    const int h = f.ItemHeight();
    // One pixel into the second row gives item 1 with a clear high word. Below the last row the
    // nearest item 2 is answered with the high word set, and so is item 0 for a point to the right
    // of the 120-pixel list.
    EXPECT_EQ(SendMessageA(f.list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, h + 1)), MAKELONG(1, 0));
    EXPECT_EQ(SendMessageA(f.list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 3 * h + 4)), MAKELONG(2, 1));
    EXPECT_EQ(SendMessageA(f.list, LB_ITEMFROMPOINT, 0, MAKELPARAM(500, 1)), MAKELONG(0, 1));
}

TEST(ListBoxControl, MessagesChangeTheSelectionWithoutNotifying)
{
    ListFixture single(LBS_NOTIFY);
    single.Add({"a", "b", "c"});
    EXPECT_EQ(SendMessageA(single.list, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessageA(single.list, LB_SELECTSTRING, WPARAM(-1), LPARAM("b")), 1);
    EXPECT_EQ(SendMessageA(single.list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(single.list, LB_SETSEL, TRUE, 0), LB_ERR) << "single selection has no LB_SETSEL";
    // Clearing the selection answers LB_ERR even though it succeeds, so the next line has to ask
    // for the selection to prove it.
    EXPECT_EQ(SendMessageA(single.list, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessageA(single.list, LB_GETCURSEL, 0, 0), LB_ERR);
    PumpUntilIdle();
    EXPECT_TRUE(single.Take().empty());

    ListFixture multi(LBS_NOTIFY | LBS_EXTENDEDSEL);
    multi.Add({"a", "b", "c", "d"});
    // LB_SETSEL takes the new state in wParam and the index in lParam.
    EXPECT_EQ(SendMessageA(multi.list, LB_SETSEL, TRUE, 1), LB_OKAY);
    EXPECT_EQ(SendMessageA(multi.list, LB_SELITEMRANGEEX, 2, 3), LB_OKAY);
    EXPECT_EQ(multi.Selected(), (std::vector<int>{1, 2, 3}));
    // A first index above the last turns the message into a deselection: 3 to 2 clears items 2 and
    // 3 and leaves 1.
    EXPECT_EQ(SendMessageA(multi.list, LB_SELITEMRANGEEX, 3, 2), LB_OKAY) << "reversed: deselects";
    EXPECT_EQ(multi.Selected(), (std::vector<int>{1}));
    EXPECT_EQ(SendMessageA(multi.list, LB_GETSELCOUNT, 0, 0), 1);
    // LB_SETCURSEL belongs to single-selection lists, so an extended one refuses it.
    EXPECT_EQ(SendMessageA(multi.list, LB_SETCURSEL, 0, 0), LB_ERR);
    PumpUntilIdle();
    EXPECT_TRUE(multi.Take().empty());
}

// One key press and the state expected after it. The steps of a table share one list, so each
// starts from where the last one ended.
struct ListKeyStep {
    BYTE modifier;  // 0, VK_SHIFT or VK_CONTROL held around the key
    BYTE key;
    std::vector<int> selected;
    int caret;
    // How many LBN_SELCHANGE the step gives; 0 for keys that move just the caret or change
    // nothing.
    int notifications;
};

struct ListKeyTable {
    const char* name;
    DWORD style;
    std::vector<ListKeyStep> steps;
};

class ListBoxKeys : public ::testing::TestWithParam<ListKeyTable> {};

TEST_P(ListBoxKeys, MoveTheCaretAndSelectionByTheListsKind)
{
    const ListKeyTable& table = GetParam();
    // No integral height, so the client area stays exactly 60 pixels and the row count below
    // holds.
    ListFixture f(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | table.style, 120, 60);
    SendMessageA(f.list, LB_SETITEMHEIGHT, 0, 15);  // four rows: a page step is three
    // Each text starts with "i", so a typed letter always has a next item to go to.
    for (int i = 0; i < 20; ++i)
        SendMessageA(f.list, LB_ADDSTRING, 0, LPARAM(("item " + std::to_string(100 + i)).c_str()));
    SetFocus(f.list);
    PumpUntilIdle();
    f.Take();
    int step = 0;
    for (const ListKeyStep& s : table.steps) {
        // PressKey and not Press, because Press would pump before the modifier is released.
        if (s.modifier)
            WithKey(s.modifier, [&] { marlevo::testkit::PressKey(s.key); });
        else
            Press(s.key);
        std::vector<int> selected = f.Selected();
        // Selected() is empty for lists that select one item or none, so their state comes from
        // LB_GETCURSEL instead.
        if (!(table.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) {
            const LRESULT current = SendMessageA(f.list, LB_GETCURSEL, 0, 0);
            selected = current >= 0 ? std::vector<int>{int(current)} : std::vector<int>{};
        }
        EXPECT_EQ(selected, s.selected) << table.name << " step " << step;
        EXPECT_EQ(SendMessageA(f.list, LB_GETCARETINDEX, 0, 0), s.caret) << table.name << " step " << step;
        const auto notes = f.Take();
        EXPECT_EQ(int(notes.size()), s.notifications) << table.name << " step " << step;
        for (const auto& note : notes)
            EXPECT_EQ(note, "LBN_SELCHANGE");
        ++step;
    }
    // 60 / 15 gives 4 whole rows; the caret must lie within them, counted from the top index.
    const int visible = 60 / f.ItemHeight();
    const int top = int(SendMessageA(f.list, LB_GETTOPINDEX, 0, 0));
    const int caret = int(SendMessageA(f.list, LB_GETCARETINDEX, 0, 0));
    EXPECT_TRUE(caret >= top && caret < top + visible) << "the caret stays in view";
}

// In the single list the second End changes nothing and stays silent, Page Down goes from 0 to 3,
// and "I" finds the next match at 4. In the extended list Shift stretches from the anchor 1,
// Control with Down moves the caret alone, and Control with Space adds item 4. In the multiple
// list arrows move the caret and Space toggles, so the last step removes item 1. Without selection
// the caret moves and the parent hears nothing.
INSTANTIATE_TEST_SUITE_P(
    Tables, ListBoxKeys,
    ::testing::Values(
        ListKeyTable{"single",
                 0,
                 {{0, VK_DOWN, {1}, 1, 1},
                  {0, VK_DOWN, {2}, 2, 1},
                  {0, VK_UP, {1}, 1, 1},
                  {0, VK_END, {19}, 19, 1},
                  {0, VK_END, {19}, 19, 0},
                  {0, VK_HOME, {0}, 0, 1},
                  {0, VK_NEXT, {3}, 3, 1},
                  {0, 'I', {4}, 4, 1}}},
        ListKeyTable{"extended",
                 LBS_EXTENDEDSEL,
                 {{0, VK_DOWN, {1}, 1, 1},
                  {VK_SHIFT, VK_DOWN, {1, 2}, 2, 1},
                  {VK_SHIFT, VK_DOWN, {1, 2, 3}, 3, 1},
                  {VK_CONTROL, VK_DOWN, {1, 2, 3}, 4, 0},
                  {VK_CONTROL, VK_SPACE, {1, 2, 3, 4}, 4, 1},
                  {0, VK_HOME, {0}, 0, 1},
                  {VK_SHIFT, VK_END, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 19, 1}}},
        ListKeyTable{"multiple",
                 LBS_MULTIPLESEL,
                 {{0, VK_DOWN, {}, 1, 0},
                  {0, VK_SPACE, {1}, 1, 1},
                  {0, VK_DOWN, {1}, 2, 0},
                  {0, VK_SPACE, {1, 2}, 2, 1},
                  {0, VK_UP, {1, 2}, 1, 0},
                  {0, VK_SPACE, {2}, 1, 1}}},
        ListKeyTable{"no selection", LBS_NOSEL, {{0, VK_DOWN, {}, 1, 0}, {0, VK_END, {}, 19, 0}}}),
    [](const auto& info) {
        // Test names may not contain spaces, so "no selection" becomes "no_selection".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(ListBoxControl, ShiftEndInAnExtendedListSelectsFromTheAnchor)
{
    ListFixture f(LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT, 120, 60);
    for (int i = 0; i < 6; ++i)
        SendMessageA(f.list, LB_ADDSTRING, 0, LPARAM("x"));
    SetFocus(f.list);
    // Each plain Down moves the selection and the anchor along, from 0 to 1 to 2, so Shift with
    // End selects 2 to 5 and not from the top.
    Press(VK_DOWN);
    Press(VK_DOWN);
    WithKey(VK_SHIFT, [] { marlevo::testkit::PressKey(VK_END); });
    EXPECT_EQ(f.Selected(), (std::vector<int>{2, 3, 4, 5}));
}

TEST(ListBoxControl, ClicksSelectByTheListsKindAndNotifyOncePerChange)
{
    ListFixture f(LBS_NOTIFY | LBS_EXTENDEDSEL, 120, 120);
    f.Add({"a", "b", "c", "d", "e"});
    marlevo::testkit::ClickAt(f.ItemPoint(1));
    PumpUntilIdle();
    EXPECT_EQ(f.Selected(), (std::vector<int>{1}));
    // The first click also brings the focus, which is reported before the selection.
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"LBN_SETFOCUS", "LBN_SELCHANGE"}));
    // Lets the double-click time pass, so the next click at the same place counts as a new single
    // one.
    HeadlessDesktop::AdvanceTime(1000);
    marlevo::testkit::ClickAt(f.ItemPoint(1));
    PumpUntilIdle();
    EXPECT_TRUE(f.Take().empty()) << "nothing changed";
    HeadlessDesktop::AdvanceTime(1000);
    // Shift selects from the anchor 1 to item 3. The Control clicks that follow toggle single
    // items: 2 goes out, then 4 comes in.
    WithKey(VK_SHIFT, [&] { marlevo::testkit::ClickAt(f.ItemPoint(3)); });
    EXPECT_EQ(f.Selected(), (std::vector<int>{1, 2, 3}));
    HeadlessDesktop::AdvanceTime(1000);
    WithKey(VK_CONTROL, [&] { marlevo::testkit::ClickAt(f.ItemPoint(2)); });
    EXPECT_EQ(f.Selected(), (std::vector<int>{1, 3}));
    HeadlessDesktop::AdvanceTime(1000);
    WithKey(VK_CONTROL, [&] { marlevo::testkit::ClickAt(f.ItemPoint(4)); });
    EXPECT_EQ(f.Selected(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"LBN_SELCHANGE", "LBN_SELCHANGE", "LBN_SELCHANGE"}));
    HeadlessDesktop::AdvanceTime(1000);
    // The first click replaces {1, 3, 4} by item 0 and gives LBN_SELCHANGE; the second changes
    // nothing and gives only LBN_DBLCLK.
    marlevo::testkit::ClickAt(f.ItemPoint(0), 2);
    PumpUntilIdle();
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"LBN_SELCHANGE", "LBN_DBLCLK"}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(ListBoxControl, WithoutLbsNotifyTheParentHearsOnlyOfFocus)
{
    ListFixture f(0);
    f.Add({"a", "b"});
    marlevo::testkit::ClickAt(f.ItemPoint(1), 2);
    PumpUntilIdle();
    // The click still selects item 1; what is missing without LBS_NOTIFY is the selection and
    // double-click codes.
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"LBN_SETFOCUS"}));
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), 1);
}

TEST(ListBoxControl, DraggingPastTheEdgeScrollsOnTheClock)
{
    ListFixture f(LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 120, 60);
    for (int i = 0; i < 30; ++i)
        SendMessageA(f.list, LB_ADDSTRING, 0, LPARAM(("row " + std::to_string(10 + i)).c_str()));
    const POINT start = f.ItemPoint(0);
    marlevo::user::InjectMouseMove(start);
    // The button stays down until the release further below, so the moves in between are one drag.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    marlevo::user::InjectMouseMove(f.ItemPoint(2));
    PumpUntilIdle();
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), 2);
    // 200 pixels below the first row is well past the 60-pixel list. The mouse then rests, so any
    // further movement has to come from the timer.
    marlevo::user::InjectMouseMove(POINT{start.x, start.y + 200});
    PumpUntilIdle();
    for (int tick = 0; tick < 10; ++tick) {
        // Time moves only when the test advances it: ten steps of 100 ms, each pumped so that
        // timers due can run.
        HeadlessDesktop::AdvanceTime(100);
        PumpUntilIdle();
    }
    const LRESULT selected = SendMessageA(f.list, LB_GETCURSEL, 0, 0);
    EXPECT_GE(selected, 10) << "the selection follows the scrolling";
    EXPECT_GT(SendMessageA(f.list, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_EQ(GetScrollPos(f.list, SB_VERT), SendMessageA(f.list, LB_GETTOPINDEX, 0, 0));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpUntilIdle();
    // Half a second more would scroll several rows if the timer were still running.
    HeadlessDesktop::AdvanceTime(500);
    PumpUntilIdle();
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), selected) << "released: the scrolling stops";
    EXPECT_EQ(GetCapture(), nullptr);
    // With a final item n, the press gives one change, the move to 2 another, and items 3 to n
    // give n - 2 more, which makes n.
    int changes = 0;
    for (const auto& note : f.Take())
        changes += note == "LBN_SELCHANGE";
    // Item 0 at the press, 2 by the move, then one per step from 3 on.
    EXPECT_EQ(changes, int(selected)) << "one notification per change";
}

TEST(ListBoxControl, TheWheelScrollsByTheSystemsLines)
{
    ListFixture f(WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 120, 100);
    for (int i = 0; i < 40; ++i)
        SendMessageA(f.list, LB_ADDSTRING, 0, LPARAM("w"));
    SetFocus(f.list);
    // Puts the pointer over the list before the wheel turns.
    marlevo::user::InjectMouseMove(f.ItemPoint(0));
    // A negative delta scrolls down, by the number of lines the system setting gives for one
    // notch.
    marlevo::user::InjectMouseWheel(-WHEEL_DELTA);
    PumpUntilIdle();
    UINT lines = 0;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    EXPECT_EQ(SendMessageA(f.list, LB_GETTOPINDEX, 0, 0), LRESULT(lines));
    // Two halves of 60 make one full notch of 120 and bring the list back to the top. A control
    // that dropped partial notches would stay where it was.
    marlevo::user::InjectMouseWheel(WHEEL_DELTA / 2);
    marlevo::user::InjectMouseWheel(WHEEL_DELTA / 2);
    PumpUntilIdle();
    EXPECT_EQ(SendMessageA(f.list, LB_GETTOPINDEX, 0, 0), 0) << "half notches add up";
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), LB_ERR) << "the wheel selects nothing";
}

TEST(ListBoxControl, OwnerDrawRequestsFollowTheItems)
{
    ListFixture fixed(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, 120, 100);
    fixed.Take();
    // The measuring took place during creation, where Answer gave 20 for a fixed list.
    EXPECT_EQ(fixed.ItemHeight(), 20) << "fixed: measured once at creation";
    fixed.Add({"a", "b", "c"});
    SendMessageA(fixed.list, LB_SETCURSEL, 1, 0);
    // Paints at once, so the draw requests are recorded before the next line reads them.
    UpdateWindow(fixed.list);
    // Focus rectangles stay hidden until the keyboard is used (WM_QUERYUISTATE).
    EXPECT_EQ(fixed.Take(), (std::vector<std::string>{"draw 0 state 512", "draw 1 state 513", "draw 2 state 512"}));
    // Once the flag is cleared the 512 disappears from the states. With the focus, item 1 becomes
    // 17: selected (1) plus focused (16).
    SendMessageA(fixed.list, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    SetFocus(fixed.list);
    UpdateWindow(fixed.list);
    EXPECT_EQ(fixed.Take(),
              (std::vector<std::string>{"LBN_SETFOCUS", "draw 0 state 0", "draw 1 state 17", "draw 2 state 0"}));
    for (HWND item : fixed.drawnBy)
        EXPECT_EQ(item, fixed.list);
    SendMessageA(fixed.list, LB_SETITEMDATA, 1, 77);
    // Answers the number of items left, 2, and gives the parent the item's data 77 before it is
    // gone.
    EXPECT_EQ(SendMessageA(fixed.list, LB_DELETESTRING, 1, 0), 2);
    // Empties from the last item to the first, hence "delete 1" before "delete 0" in the records.
    SendMessageA(fixed.list, LB_RESETCONTENT, 0, 0);
    fixed.Add({"x"});
    // The list has the focus, so it first reports losing it and then deletes its remaining item.
    DestroyWindow(fixed.list);
    EXPECT_EQ(fixed.Take(), (std::vector<std::string>{"delete 1 data 77", "delete 1 data 0", "delete 0 data 0",
                                                       "LBN_KILLFOCUS", "delete 0 data 0"}));

    ListFixture variable(LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT, 120, 100);
    variable.Take();
    // A variable list measures each item as it is added; "type 2" in the records is ODT_LISTBOX.
    for (ULONG_PTR data : {5u, 6u, 7u})
        SendMessageA(variable.list, LB_ADDSTRING, 0, LPARAM(data));
    EXPECT_EQ(variable.Take(), (std::vector<std::string>{"measure 0 type 2", "measure 1 type 2", "measure 2 type 2"}));
    EXPECT_EQ(SendMessageA(variable.list, LB_GETITEMHEIGHT, 2, 0), 12);
    RECT rect{};
    SendMessageA(variable.list, LB_GETITEMRECT, 2, LPARAM(&rect));
    // Items 0 and 1 take 20 and 11 pixels, so item 2 reaches from 31 to 43.
    EXPECT_EQ(rect.top, 20 + 11);
    EXPECT_EQ(rect.bottom, 20 + 11 + 12);
}

TEST(ListBoxControl, KeyboardInputGoesToTheParentFirstWhenAskedFor)
{
    ListFixture f(LBS_WANTKEYBOARDINPUT | LBS_NOTIFY);
    f.Add({"a", "b", "c", "d"});
    SetFocus(f.list);
    PumpUntilIdle();
    f.Take();
    // After -2 the list does nothing with the key, so there is still no selection.
    f.vkeyAnswer = -2;
    Press(VK_DOWN);
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), LB_ERR) << "-2: the parent did it all";
    // An index replaces the key's own movement: Down would have gone one row on, but item 3 is
    // selected, with a notification.
    f.vkeyAnswer = 3;
    Press(VK_DOWN);
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), 3);
    // With -1 the usual handling applies, and Up goes from 3 to 2.
    f.vkeyAnswer = -1;
    Press(VK_UP);
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"vkey 40 caret 0", "vkey 40 caret 0", "LBN_SELCHANGE",
                                                   "vkey 38 caret 3", "LBN_SELCHANGE"}));
}

TEST(ListBoxControl, MultiColumnListsLayOutByColumnsAndStepByThem)
{
    ListFixture f(LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT, 200, 60);
    // A fixed width of 50 pixels lets the test name the second column's left edge without
    // measuring text.
    SendMessageA(f.list, LB_SETCOLUMNWIDTH, 50, 0);
    for (int i = 0; i < 20; ++i)
        SendMessageA(f.list, LB_ADDSTRING, 0, LPARAM("m"));
    const int rows = 60 / f.ItemHeight();
    // LB_GETLISTBOXINFO answers the number of items per column. The rest of the test depends on
    // it, so a mismatch stops here.
    ASSERT_EQ(SendMessageA(f.list, LB_GETLISTBOXINFO, 0, 0), rows);
    RECT rect{};
    // Items run down a column before the next one starts, so item rows + 1 is the second row of
    // the second column.
    SendMessageA(f.list, LB_GETITEMRECT, WPARAM(rows + 1), LPARAM(&rect));
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.top, f.ItemHeight());
    SetFocus(f.list);
    Press(VK_RIGHT);
    // Right keeps the row and moves by one column, which is `rows` items on from item 0.
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), rows);
}

TEST(ListBoxControl, WithoutNoIntegralHeightOnlyWholeItemsShow)
{
    ListFixture integral(0, 120, 100);
    ListFixture loose(LBS_NOINTEGRALHEIGHT, 120, 100);
    RECT client{};
    GetClientRect(integral.list, &client);
    // The list shrinks to a multiple of the item height. It must not grow beyond the 100 pixels
    // asked for, which the next check covers.
    EXPECT_EQ(client.bottom % integral.ItemHeight(), 0);
    EXPECT_LE(client.bottom, 100);
    GetClientRect(loose.list, &client);
    EXPECT_EQ(client.bottom, 100);
}

TEST(ListBoxControl, ScrollMessagesFromAnyoneScrollIt)
{
    ListFixture f(WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 120, 60);
    for (int i = 0; i < 30; ++i)
        SendMessageA(f.list, LB_ADDSTRING, 0, LPARAM("s"));
    const int page = 60 / f.ItemHeight();
    struct Case {
        WPARAM code;
        int top;
    };
    // A page step keeps one row of the old page in view. With four rows the tops are 1, 2, 5, 4,
    // then 12 by the thumb, 26 at the bottom, 0 at the top, and still 0 after one more line up.
    const Case cases[] = {{SB_LINEDOWN, 1},  {SB_LINEDOWN, 2},       {SB_PAGEDOWN, 2 + page - 1},
                          {SB_LINEUP, page}, {MAKEWPARAM(SB_THUMBTRACK, 12), 12}, {SB_BOTTOM, 30 - page},
                          {SB_TOP, 0},       {SB_LINEUP, 0}};
    for (const Case& c : cases) {
        // lParam is 0 as for a window's own bar, but the message comes from the test and no bar
        // was touched.
        SendMessageA(f.list, WM_VSCROLL, c.code, 0);
        EXPECT_EQ(SendMessageA(f.list, LB_GETTOPINDEX, 0, 0), c.top) << LOWORD(c.code);
        EXPECT_EQ(GetScrollPos(f.list, SB_VERT), c.top);
    }
}

// An outside owner of the scroll bars (as the themed wrapper does) takes the
// style bits away around the non-client messages and puts them back.
LRESULT CALLBACK FlippingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The callback gets nothing but the window, so the procedure it replaced travels as a window
    // property.
    auto original = reinterpret_cast<WNDPROC>(GetPropA(window, "original"));
    if (message != WM_NCPAINT && message != WM_NCCALCSIZE)
        return CallWindowProcA(original, window, message, wParam, lParam);
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    // Hides both scroll bars from the original procedure for this one message; the full style
    // returns right after the call.
    SetWindowLongPtrA(window, GWL_STYLE, style & ~LONG_PTR(WS_VSCROLL | WS_HSCROLL));
    const LRESULT result = CallWindowProcA(original, window, message, wParam, lParam);
    SetWindowLongPtrA(window, GWL_STYLE, style);
    return result;
}

TEST(ListBoxControl, AnOutsideScrollBarOwnerLeavesItUnchanged)
{
    ListFixture f(WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 120, 60);
    for (int i = 0; i < 30; ++i)
        SendMessageA(f.list, LB_ADDSTRING, 0, LPARAM("o"));
    SendMessageA(f.list, LB_SETTOPINDEX, 5, 0);
    // The property must be there before the procedure is swapped, because the next message already
    // looks it up.
    SetPropA(f.list, "original", HANDLE(GetWindowLongPtrA(f.list, GWLP_WNDPROC)));
    SetWindowLongPtrA(f.list, GWLP_WNDPROC, LONG_PTR(&FlippingProc));
    // Nothing moves or resizes; SWP_FRAMECHANGED alone forces a WM_NCCALCSIZE through
    // FlippingProc. The redraw of the frame below then brings WM_NCPAINT.
    SetWindowPos(f.list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    RedrawWindow(f.list, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpUntilIdle();
    EXPECT_NE(GetWindowLongPtrA(f.list, GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_EQ(SendMessageA(f.list, LB_GETTOPINDEX, 0, 0), 5);
    EXPECT_EQ(SendMessageA(f.list, LB_GETCOUNT, 0, 0), 30);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(f.list, SB_VERT, &info));
    // The range runs over item indexes, so 30 items give a maximum of 29.
    EXPECT_EQ(info.nMax, 29);
    EXPECT_EQ(info.nPos, 5);
    // The list must still scroll on its own after the style was flipped, from 5 to 6.
    SendMessageA(f.list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageA(f.list, LB_GETTOPINDEX, 0, 0), 6);
}

TEST(ListBoxControl, RedrawOffKeepsChangingAndTheBarsCatchUpAtTrue)
{
    ListFixture f(WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 120, 60);
    PumpUntilIdle();
    // With redrawing off, items and selection still change, but the scroll bar is not updated
    // until redrawing is back on.
    SendMessageA(f.list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < 30; ++i)
        SendMessageA(f.list, LB_ADDSTRING, 0, LPARAM("r"));
    SendMessageA(f.list, LB_SETCURSEL, 20, 0);
    EXPECT_EQ(SendMessageA(f.list, LB_GETCOUNT, 0, 0), 30);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(f.list, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 0) << "the bar waits";
    SendMessageA(f.list, WM_SETREDRAW, TRUE, 0);
    GetScrollInfo(f.list, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 29);
    EXPECT_EQ(info.nPos, int(SendMessageA(f.list, LB_GETTOPINDEX, 0, 0)));
    // Item 20 does not fit on the first 60-pixel page, so selecting it must have moved the top.
    EXPECT_GT(info.nPos, 0);
}

TEST(ListBoxControl, TheParentsBrushPaintsTheBackgroundWhenItIsALiveBrush)
{
    ListFixture f(LBS_NOINTEGRALHEIGHT, 60, 40);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    struct Case {
        LRESULT answer;
        COLORREF expected;
    };
    // A real brush, a number that is no brush handle, and no answer at all. The last two must both
    // give the normal window colour.
    const Case cases[] = {{LRESULT(red), RGB(255, 0, 0)},
                          {LRESULT(0x1234), GetSysColor(COLOR_WINDOW)},
                          {0, GetSysColor(COLOR_WINDOW)}};
    for (const Case& c : cases) {
        f.colourAnswer = c.answer;
        PixelCanvas canvas(60, 40);
        SendMessageA(f.list, WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
        // The list is empty, so this pixel shows nothing but background.
        EXPECT_EQ(canvas.rgb(30, 30), marlevo::testkit::PixelOf(c.expected));
    }
    // Deleted only after the loop, since the first case needs it alive while the list paints.
    DeleteObject(red);
}

TEST(ListBoxControl, TabStopsAreInDialogUnits)
{
    ListFixture f(LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, 200, 30);
    f.Add({"\tX"});
    // Four dialog units make one average character width, so 80 units are 20 characters.
    const int stops[] = {80};
    EXPECT_TRUE(SendMessageA(f.list, LB_SETTABSTOPS, 1, LPARAM(stops)));
    PixelCanvas canvas(200, 30);
    SendMessageA(f.list, WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    // The tab itself leaves no ink, so the left edge of everything that is not background is where
    // the X starts.
    const RECT ink = canvas.boundsExcept(marlevo::testkit::PixelOf(GetSysColor(COLOR_WINDOW)));
    ASSERT_LT(ink.left, ink.right);
    // 80 units of a font whose average letter is 5 to 8 pixels: 100 to 160 pixels, plus the indent.
    EXPECT_GE(ink.left, 100);
    EXPECT_LE(ink.left, 165);
    EXPECT_FALSE(SendMessageA(f.list, LB_SETTABSTOPS, 1, 0)) << "a null array";
}

TEST(ListBoxControl, BadInputAnswersErrorsAndChangesNothing)
{
    ListFixture f(LBS_NOTIFY | LBS_EXTENDEDSEL);
    f.Add({"a", "b", "c"});
    // Item 1 is selected up front, so that a bad message which disturbs the selection is noticed.
    SendMessageA(f.list, LB_SETSEL, TRUE, 1);
    struct Case {
        const char* why;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    };
    // Stands in as a writable target, so those cases fail on the index and not on a null pointer.
    RECT rect{};
    // With three items, index 3 is the first missing one. For inserting, 3 would still append, so
    // that case uses 4. An item height must lie between 1 and 255, and LB_SETCOUNT needs a list
    // created without data.
    const Case cases[] = {
        {"delete past the end", LB_DELETESTRING, 3, 0, LB_ERR},
        {"delete negative", LB_DELETESTRING, WPARAM(-5), 0, LB_ERR},
        {"insert past the end", LB_INSERTSTRING, 4, LPARAM("x"), LB_ERR},
        {"add a null string", LB_ADDSTRING, 0, 0, LB_ERR},
        {"text of a missing item", LB_GETTEXT, 7, LPARAM(&rect), LB_ERR},
        {"text into null", LB_GETTEXT, 0, 0, LB_ERR},
        {"length of a missing item", LB_GETTEXTLEN, 3, 0, LB_ERR},
        {"data of a missing item", LB_GETITEMDATA, 3, 0, LB_ERR},
        {"data to a missing item", LB_SETITEMDATA, 3, 5, LB_ERR},
        {"select a missing item", LB_SETSEL, TRUE, 9, LB_ERR},
        {"state of a missing item", LB_GETSEL, 3, 0, LB_ERR},
        {"rectangle into null", LB_GETITEMRECT, 0, 0, LB_ERR},
        {"rectangle of a missing item", LB_GETITEMRECT, 3, LPARAM(&rect), LB_ERR},
        {"top past the end", LB_SETTOPINDEX, 3, 0, LB_ERR},
        {"caret past the end", LB_SETCARETINDEX, 3, 0, LB_ERR},
        {"anchor past the end", LB_SETANCHORINDEX, 3, 0, LB_ERR},
        {"selection into null", LB_GETSELITEMS, 3, 0, LB_ERR},
        {"find a null string", LB_FINDSTRING, WPARAM(-1), 0, LB_ERR},
        {"zero item height", LB_SETITEMHEIGHT, 0, 0, LB_ERR},
        {"huge item height", LB_SETITEMHEIGHT, 0, 300, LB_ERR},
        {"count of a list with data", LB_SETCOUNT, 10, 0, LB_ERR},
        {"no file listings", LB_DIR, 0, LPARAM("*.*"), LB_ERR},
    };
    for (const Case& c : cases) {
        // After each refused message the count, the selection and the first text are checked
        // again, so the row that did damage is the one named.
        EXPECT_EQ(SendMessageA(f.list, c.message, c.wParam, c.lParam), c.answer) << c.why;
        EXPECT_EQ(SendMessageA(f.list, LB_GETCOUNT, 0, 0), 3) << c.why;
        EXPECT_EQ(f.Selected(), (std::vector<int>{1})) << c.why;
        EXPECT_EQ(Text(f.list, 0), "a") << c.why;
    }
    EXPECT_TRUE(f.Take().empty());
}

TEST(ListBoxControl, AParentDestroyingTheListInANotificationEndsTheGestureSafely)
{
    // One double click passes through these three in turn: focus and selection at the first press,
    // LBN_DBLCLK at the second. The list therefore disappears at a different stage of the gesture
    // each time.
    const int codes[] = {LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK};
    for (int code : codes) {
        ListFixture f(LBS_NOTIFY | WS_VSCROLL, 120, 100);
        f.Add({"a", "b", "c"});
        f.destroyOn = code;
        marlevo::testkit::ClickAt(f.ItemPoint(1), 2);
        PumpUntilIdle();
        EXPECT_FALSE(IsWindow(f.list)) << CodeName(code);
        // The destroyed list must not keep the mouse captured, or later clicks would go astray.
        EXPECT_EQ(GetCapture(), nullptr) << CodeName(code);
    }
    ListFixture keys(LBS_NOTIFY, 120, 100);
    keys.Add({"a", "b", "c"});
    SetFocus(keys.list);
    PumpUntilIdle();
    keys.destroyOn = LBN_SELCHANGE;
    // The same for a key: the list is destroyed within the notification that its own key handling
    // sends.
    Press(VK_DOWN);
    EXPECT_FALSE(IsWindow(keys.list));
}

TEST(ListBoxControl, AMillionItemsStayUsable)
{
    ListFixture f(WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 120, 100);
    // Off during the inserts, so that a million items do not each update the bar and the picture.
    SendMessageA(f.list, WM_SETREDRAW, FALSE, 0);
    constexpr int kItems = 1000000;
    // Just the final item has its own text, so finding it makes the search pass all the others.
    for (int i = 0; i < kItems; ++i)
        SendMessageA(f.list, LB_INSERTSTRING, WPARAM(-1), LPARAM(i == kItems - 1 ? "last" : "item"));
    SendMessageA(f.list, WM_SETREDRAW, TRUE, 0);
    EXPECT_EQ(SendMessageA(f.list, LB_GETCOUNT, 0, 0), kItems);
    EXPECT_EQ(SendMessageA(f.list, LB_SETCURSEL, kItems - 1, 0), kItems - 1);
    // 100 pixels hold fewer than 20 rows, so the last page must start within the final 20 items.
    EXPECT_GT(SendMessageA(f.list, LB_GETTOPINDEX, 0, 0), kItems - 20);
    EXPECT_EQ(SendMessageA(f.list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("LAST")), kItems - 1);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(f.list, SB_VERT, &info));
    EXPECT_EQ(info.nMax, kItems - 1);
    // A scroll message has 16 bits for the position, at most 65535, too few for this list. The 0
    // sent here must not be taken at its word: the list asks the bar for its track position and
    // stays where it is.
    SendMessageA(f.list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    EXPECT_EQ(SendMessageA(f.list, LB_GETTOPINDEX, 0, 0), info.nPos) << "past 16 bits: the bar's track position";
    // Answers the 999,999 items left. The selected last item moves down by one index with them, to
    // 999,998.
    EXPECT_EQ(SendMessageA(f.list, LB_DELETESTRING, 0, 0), kItems - 1);
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), kItems - 2);
    PixelCanvas canvas(120, 100);
    SendMessageA(f.list, WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    // Highlight pixels can come only from the selected last item, so finding some shows that the
    // last page is painted.
    EXPECT_GT(canvas.count(marlevo::testkit::PixelOf(GetSysColor(COLOR_HIGHLIGHT))), 0) << "the last page paints";
}

// One picture to compare: `name` picks the golden image and also names the test.
struct ListLookCase {
    const char* name;
    int dpi;
    DWORD style;
    bool focused;
    bool disabled;
};

class ListBoxLook : public ::testing::TestWithParam<ListLookCase> {};

TEST_P(ListBoxLook, ScreenAndPrintedClientMatchTheGolden)
{
    const ListLookCase& c = GetParam();
    // Sizes scale from 96 DPI: 110 by 70 becomes 165 by 105 at 144.
    ListFixture f(c.style | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT, 110 * c.dpi / 96, 70 * c.dpi / 96, c.dpi);
    f.Add({"Alpha", (c.style & LBS_USETABSTOPS) ? "Bravo\t12" : "Bravo 12", "Charlie", "Delta", "Echo", "Foxtrot",
           "Golf"});
    // An extended list refuses LB_SETCURSEL, so it gets items 1 and 2 by range, with the caret on
    // 2.
    if (c.style & LBS_EXTENDEDSEL) {
        SendMessageA(f.list, LB_SELITEMRANGEEX, 1, 2);
        SendMessageA(f.list, LB_SETCARETINDEX, 2, 0);
    } else {
        SendMessageA(f.list, LB_SETCURSEL, 1, 0);
    }
    if (c.focused) {
        // Focus rectangles are hidden until the keyboard is used; clearing the flag makes the
        // focused picture show one.
        SendMessageA(f.list, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        SetFocus(f.list);
    }
    EnableWindow(f.list, !c.disabled);
    // Repaints frame and client at once, so the picture holds the final enabled and focus state.
    RedrawWindow(f.list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    PumpUntilIdle();
    control_test::ExpectLooksRight(f.list, c.name);
}

INSTANTIATE_TEST_SUITE_P(Looks, ListBoxLook,
                         ::testing::Values(ListLookCase{"listbox_focused_96", 96, LBS_USETABSTOPS, true, false},
                                           ListLookCase{"listbox_extended_96", 96, LBS_EXTENDEDSEL, true, false},
                                           ListLookCase{"listbox_disabled_96", 96, 0, false, true},
                                           ListLookCase{"listbox_focused_144", 144, LBS_USETABSTOPS, true, false},
                                           ListLookCase{"listbox_extended_144", 144, LBS_EXTENDEDSEL, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListBoxControl, TypedCharactersFindItemsAcrossUtf8Bytes)
{
    ListFixture f(LBS_NOTIFY);
    // The literal is split after \xA9 because the "c" of "cran" is a hex digit and would otherwise
    // join the escape.
    f.Add({"apple", "\xC3\xA9" "cran", "zoo", "\xC3\xA9t\xC3\xA9"});
    SetFocus(f.list);
    PumpUntilIdle();
    f.Take();
    marlevo::testkit::TypeText("\xC3\xA9");
    PumpUntilIdle();
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), 1) << "both bytes make one character";
    // The search starts after the current item 1, so the same character goes on to item 3.
    marlevo::testkit::TypeText("\xC3\xA9");
    PumpUntilIdle();
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), 3) << "the next item with it";
    // It starts no character and matches nothing, so the selection stays at 3 and no notification
    // is sent.
    SendMessageA(f.list, WM_CHAR, 0xA9, 0);  // a lone continuation byte
    PumpUntilIdle();
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), 3);
    // The search from 3 wraps past the end and finds "zoo" at 2.
    marlevo::testkit::TypeText("z");
    PumpUntilIdle();
    EXPECT_EQ(SendMessageA(f.list, LB_GETCURSEL, 0, 0), 2);
    // Three notifications for the moves to 1, 3 and 2; the second byte of a character must not add
    // one.
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"LBN_SELCHANGE", "LBN_SELCHANGE", "LBN_SELCHANGE"}));
}

}  // namespace list_box_control_test
