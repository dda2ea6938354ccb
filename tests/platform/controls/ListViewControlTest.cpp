// The "SysListView32" control: report columns under its header, items and
// sub-items, state changes with their notifications in order, selection by
// mouse and keys, label editing, deletion notifications, sorting, hit tests,
// scrolling, custom drawing and the classic looks of its views.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <commctrl.h>
#include <windows.h>

#include "ControlParent.h"
#include "ControlTestSupport.h"
#include "ViewTestSupport.h"
#include "platform/controls/ItemTip.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"

namespace list_view_control_test {

using marlevo::testkit::ControlParent;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;
using Events = std::vector<std::string>;

namespace {

// Turns the state bits of an item into a short text the tests can compare: "S" for selected, "F"
// for focused and "c" with the state image index. Selected plus focused gives "SF",
// INDEXTOSTATEIMAGEMASK(2) gives "c2", and a state with none of these bits gives "0", so an item
// still takes its place in a row of states.
std::string StateText(UINT state)
{
    std::string text;
    if (state & LVIS_SELECTED)
        text += "S";
    if (state & LVIS_FOCUSED)
        text += "F";
    // The state image index sits in bits 12 to 15, so the shift brings it down to a plain number:
    // 0x2000 >> 12 is 2.
    if (state & LVIS_STATEIMAGEMASK)
        text += "c" + std::to_string((state & LVIS_STATEIMAGEMASK) >> 12);
    return text.empty() ? "0" : text;
}

// One list in a parent window on its own headless desktop. The parent hands each WM_NOTIFY to
// Describe, which turns it into a text in details; tests act on the list, pump the queue where
// input was injected, and then compare what Take returns. Member order matters, because members
// are destroyed in reverse and the windows still send notifications while they go.
struct ListFixture {
    // The parent's size is scaled by dpi, so 144 gives 480 by 360, while width and height of the
    // list are used as given. A test that wants a scaled list has to scale them itself.
    explicit ListFixture(DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS, int width = 240, int height = 160, int dpi = 96)
        : desktop(400, 300, dpi), parent(320 * dpi / 96, 240 * dpi / 96)
    {
        // Set before the child is created, but list is still null until Child returns, so Describe
        // drops whatever the control sends during its own creation.
        parent.onNotify = [this](const NMHDR& header) { Describe(header); };
        list = parent.Child(WC_LISTVIEWA, style, 10, 10, width, height);
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageA(list, message, wParam, lParam);
    }
    // Returns the index the column got, or -1 when the list refuses it. The cast is there because
    // LVCOLUMNA has a non-const text pointer, although an insertion just reads the text.
    int Column(int index, const char* text, int width)
    {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>(text);
        column.cx = width;
        return int(Send(LVM_INSERTCOLUMNA, WPARAM(index), LPARAM(&column)));
    }
    // Returns the index the item really got, which differs from the index asked for when the list
    // sorts or the index lies past the end. A negative image leaves LVIF_IMAGE out of the mask, so
    // the item is inserted without naming an image.
    int Insert(int index, const char* text, LPARAM param = 0, int image = -1)
    {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM | (image >= 0 ? LVIF_IMAGE : 0);
        item.iItem = index;
        item.pszText = const_cast<char*>(text);
        item.lParam = param;
        item.iImage = image;
        return int(Send(LVM_INSERTITEMA, 0, LPARAM(&item)));
    }
    // LVM_SETITEMTEXT takes the item from wParam, so iItem in the structure stays unset; sub-item
    // 0 is the item's own label.
    void SetText(int index, int subItem, const char* text)
    {
        LVITEMA item{};
        item.iSubItem = subItem;
        item.pszText = const_cast<char*>(text);
        Send(LVM_SETITEMTEXTA, WPARAM(index), LPARAM(&item));
    }
    // Reads through a zeroed buffer, so a request the list refuses comes back as an empty string.
    // Text of 256 characters or more is cut to fit.
    std::string Text(int index, int subItem = 0)
    {
        char buffer[256] = {};
        LVITEMA item{};
        item.iSubItem = subItem;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        Send(LVM_GETITEMTEXTA, WPARAM(index), LPARAM(&item));
        return buffer;
    }
    // Bits outside mask keep their value. An index of -1 addresses all items at once, which the
    // state and re-entrancy tests rely on.
    bool SetState(int index, UINT state, UINT mask)
    {
        LVITEMA item{};
        item.state = state;
        item.stateMask = mask;
        return Send(LVM_SETITEMSTATE, WPARAM(index), LPARAM(&item)) != 0;
    }
    // Joins the state of each item in index order with spaces, so "0 SF 0" means three items with
    // the middle one selected and focused. One string per step shows unwanted changes in the
    // neighbours as well as the wanted one.
    std::string States()
    {
        std::string all;
        for (int k = 0; k < Send(LVM_GETITEMCOUNT); ++k)
            all += (k ? " " : "") + StateText(UINT(Send(LVM_GETITEMSTATE, WPARAM(k), 0xFFFF)));
        return all;
    }
    // LVM_GETITEMRECT reads the wanted part from rect.left and then overwrites the whole
    // rectangle, so the code has to be placed there before each request. A refused request yields
    // -1 in all four fields, which cannot pass for a real row.
    RECT ItemRect(int index, int code)
    {
        RECT rect{code, 0, 0, 0};
        if (!Send(LVM_GETITEMRECT, WPARAM(index), LPARAM(&rect)))
            return RECT{-1, -1, -1, -1};
        return rect;
    }
    POINT Screen(int x, int y) const { return marlevo::testkit::ScreenPoint(list, x, y); }
    // A screen point on the item's text: 6 pixels in from the label's left edge and halfway down
    // the row. It is worked out from the current layout, so call it at the moment of the click,
    // after any scrolling or change of view.
    POINT LabelPoint(int index)
    {
        const RECT r = ItemRect(index, LVIR_LABEL);
        return Screen(r.left + 6, (r.top + r.bottom) / 2);
    }
    // Five rows "r0".."r4" with params 10..14 under columns Name and Size.
    void Sample(int rows = 5)
    {
        Column(0, "Name", 80);
        Column(1, "Size", 60);
        for (int k = 0; k < rows; ++k) {
            Insert(k, ("r" + std::to_string(k)).c_str(), 10 + k);
            SetText(k, 1, std::to_string(100 * k).c_str());
        }
        // Drops what the set-up itself reported, so a test sees just the events of its own
        // actions.
        Take();
    }
    // Hands over the events since the last call and empties both logs, the parent's and the
    // detailed one. The swap leaves details empty for the next step; a test that needs the
    // parent's own log, with its plain window messages, must call parent.Take() instead.
    Events Take()
    {
        parent.Take();
        Events taken;
        taken.swap(details);
        return taken;
    }

    // What the notifications read comes first, so it outlives the windows.
    Events details;
    // Painting happens at times a test doesn't control, so custom draw notifications stay out of
    // details unless this is set. They reach then either way.
    bool recordCustomDraw = false;
    // A test's own handler, run inside the notification after it was recorded. It may change the
    // structure to answer the list, and it may even destroy the list.
    std::function<void(const NMHDR&)> then;
    HeadlessDesktop desktop;
    ControlParent parent;
    HWND list = nullptr;

private:
    // Records a notification as its name plus the fields worth checking, for example
    // "LVN_ITEMCHANGED:1:0>SF" for item 1 going from no state to selected and focused. The calls
    // to then come last, because the handler may delete items or the window and nothing of the
    // structure may be read afterwards.
    void Describe(const NMHDR& header)
    {
        // Tooltips and other windows can notify the same parent; their messages would disturb the
        // exact sequences the tests compare.
        if (header.hwndFrom != list)
            return;
        // Each of these structures starts with an NMHDR, so the cast is harmless by itself; its
        // further fields may be read just in the cases whose code really comes with an NMLISTVIEW.
        const auto* lv = reinterpret_cast<const NMLISTVIEW*>(&header);
        std::string name = marlevo::testkit::NotifyName(header.code);
        switch (header.code) {
        case LVN_ITEMCHANGING:
        case LVN_ITEMCHANGED:
            name += ":" + std::to_string(lv->iItem) + ":" + StateText(lv->uOldState) + ">" + StateText(lv->uNewState);
            break;
        case LVN_DELETEITEM:
        case LVN_INSERTITEM:
        case LVN_BEGINDRAG: name += ":" + std::to_string(lv->iItem); break;
        case LVN_COLUMNCLICK: name += ":" + std::to_string(lv->iSubItem); break;
        case NM_CLICK:
        case LVN_ITEMACTIVATE:
        case NM_DBLCLK:
        case NM_RCLICK: {
            const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(&header);
            name += ":" + std::to_string(activate->iItem) + ":" + std::to_string(activate->iSubItem);
            break;
        }
        case LVN_KEYDOWN: name += ":" + std::to_string(reinterpret_cast<const NMLVKEYDOWN*>(&header)->wVKey); break;
        case LVN_ENDLABELEDITA: {
            const auto* di = reinterpret_cast<const NMLVDISPINFOA*>(&header);
            // A null text means the edit was cancelled. It needs its own word, both because a null
            // pointer can't be appended to a string and because an empty label is a different
            // answer.
            name += ":" + std::to_string(di->item.iItem) + ":" + (di->item.pszText ? di->item.pszText : "(null)");
            break;
        }
        case NM_CUSTOMDRAW:
            if (!recordCustomDraw) {
                if (then)
                    then(header);
                return;
            }
            break;
        default: break;
        }
        details.push_back(name);
        if (then)
            then(header);
    }
};

}  // namespace

TEST(ListView, ReportColumnsLiveInAHeaderChildWhoseClicksAndDragsReachTheList)
{
    ListFixture f;
    f.Sample();
    auto header = reinterpret_cast<HWND>(f.Send(LVM_GETHEADER));
    ASSERT_TRUE(header);
    char className[32] = {};
    GetClassNameA(header, className, sizeof className);
    EXPECT_STREQ(className, "SysHeader32");
    EXPECT_EQ(GetDlgCtrlID(header), 0);
    EXPECT_TRUE(GetWindowLongPtrA(header, GWL_STYLE) & HDS_BUTTONS);
    EXPECT_TRUE(IsWindowVisible(header));
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);

    RECT second{};
    SendMessageA(header, HDM_GETITEMRECT, 1, LPARAM(&second));
    // The second column spans 80 to 140 in the header, so the click lands at 110, far from the
    // dividers where a press would start a resize.
    marlevo::testkit::ClickAt(marlevo::testkit::ScreenPoint(header, (second.left + second.right) / 2, 5));
    PumpUntilIdle();
    Events events = f.Take();
    // Keeps the list view's own notifications and drops the general NM_ ones; rfind with position
    // 0 is a test for a prefix. What is left must be a single column click carrying the column
    // index.
    std::erase_if(events, [](const std::string& e) { return e.rfind("NM_", 0) == 0; });
    EXPECT_EQ(events, Events({"LVN_COLUMNCLICK:1"}));

    // Dragging the first divider resizes the column, and the cells follow.
    const POINT divider = marlevo::testkit::ScreenPoint(header, 80, 5);
    // The pointer ends 30 pixels right of the divider, so column 0 grows from 80 to 110, and the
    // cells of column 1 must then start at 110.
    marlevo::testkit::Drag(divider, {POINT{divider.x + 10, divider.y}, POINT{divider.x + 30, divider.y}});
    PumpUntilIdle();
    EXPECT_EQ(f.Send(LVM_GETCOLUMNWIDTH, 0), 110);
    // LVM_GETSUBITEMRECT takes its input through the rectangle it fills: left holds the part
    // wanted and top the sub-item, here 1.
    RECT cell{LVIR_BOUNDS, 1, 0, 0};
    ASSERT_TRUE(f.Send(LVM_GETSUBITEMRECT, 0, LPARAM(&cell)));
    EXPECT_EQ(cell.left, 110);

    // Each style changes one thing: without sorting the header loses its button style but stays
    // visible, and without a column header the child window still exists with its buttons but is
    // hidden.
    for (DWORD style : {DWORD(LVS_NOSORTHEADER), DWORD(LVS_NOCOLUMNHEADER)}) {
        ListFixture g(LVS_REPORT | style);
        g.Sample();
        HWND h = HWND(g.Send(LVM_GETHEADER));
        EXPECT_EQ((GetWindowLongPtrA(h, GWL_STYLE) & HDS_BUTTONS) != 0, style != LVS_NOSORTHEADER);
        EXPECT_EQ(IsWindowVisible(h) != 0, style != LVS_NOCOLUMNHEADER);
    }
}

TEST(ListView, ItemsSubItemsSortedInsertsAndCallbacks)
{
    ListFixture f(LVS_REPORT | LVS_SORTASCENDING);
    f.Column(0, "Name", 80);
    f.Column(1, "Size", 60);
    struct InsertCase {
        const char* text;
        int expected;
    };
    // The index 99 passed with these is overruled by the sort order. "c" goes before "m", "x" to
    // the end, "D" between "c" and "m" because case is ignored, and the second "m" behind its
    // equal at 3, which leaves c D m m x.
    const InsertCase inserts[] = {{"m", 0}, {"c", 0}, {"x", 2}, {"D", 1}, {"m", 3}};
    for (const InsertCase& c : inserts)
        EXPECT_EQ(f.Insert(99, c.text), c.expected) << c.text;
    EXPECT_EQ(f.Text(0) + f.Text(1) + f.Text(2) + f.Text(3) + f.Text(4), "cDmmx");
    f.SetText(2, 1, "sub");
    EXPECT_EQ(f.Text(2, 1), "sub");
    EXPECT_EQ(f.Text(2, 5), "") << "a sub-item never set is empty";

    ListFixture g;
    g.Column(0, "Name", 80);
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // With the callback values the list stores neither text nor image and has to ask the parent
    // with LVN_GETDISPINFO whenever they are read.
    item.pszText = LPSTR_TEXTCALLBACKA;
    item.iImage = I_IMAGECALLBACK;
    ASSERT_EQ(g.Send(LVM_INSERTITEMA, 0, LPARAM(&item)), 0);
    int asked = 0;
    bool keep = false;
    g.then = [&](const NMHDR& header) {
        if (header.code != LVN_GETDISPINFOA)
            return;
        // Counts requests, not fields: text and image are asked for together, so one read of the
        // item adds one.
        ++asked;
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(&header));
        // The mask says which fields the list wants; just those may be filled in, and the text
        // must fit the list's buffer of cchTextMax characters. The const is cast away because the
        // structure is also the way back for the answer.
        if (info->item.mask & LVIF_TEXT)
            lstrcpynA(info->item.pszText, "asked", info->item.cchTextMax);
        if (info->item.mask & LVIF_IMAGE)
            info->item.iImage = 3;
        // LVIF_DI_SETITEM tells the list to store the answer in the item and stop asking.
        if (keep)
            info->item.mask |= LVIF_DI_SETITEM;
    };
    char buffer[32] = {};
    LVITEMA read{};
    read.mask = LVIF_TEXT | LVIF_IMAGE;
    read.pszText = buffer;
    read.cchTextMax = sizeof buffer;
    ASSERT_TRUE(g.Send(LVM_GETITEMA, 0, LPARAM(&read)));
    EXPECT_STREQ(buffer, "asked");
    EXPECT_EQ(read.iImage, 3);
    // The first read asked once and stored nothing. The second asks again and has the answer
    // stored, so the third is served from the item and the count stays at 2.
    keep = true;
    g.Send(LVM_GETITEMA, 0, LPARAM(&read));
    keep = false;
    g.Send(LVM_GETITEMA, 0, LPARAM(&read));
    EXPECT_EQ(asked, 2) << "kept with LVIF_DI_SETITEM";
}

TEST(ListView, EveryStateChangeNotifiesAndTrueRefusesIt)
{
    ListFixture f;
    f.Sample(3);
    struct Step {
        int item;
        UINT state;
        UINT mask;
        LRESULT refuse;
        Events events;
        const char* states;
    };
    // The steps build on each other. Moving the focus takes it from item 1 before item 2 gets it.
    // Selecting all with -1 skips item 1, which is already selected and so has no change to
    // report. The refused step gets the changing notification alone, with no changed one, and the
    // states stay as they were.
    const Step steps[] = {
        {1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, 0,
         {"LVN_ITEMCHANGING:1:0>SF", "LVN_ITEMCHANGED:1:0>SF"}, "0 SF 0"},
        {2, LVIS_FOCUSED, LVIS_FOCUSED, 0,
         {"LVN_ITEMCHANGING:1:SF>S", "LVN_ITEMCHANGED:1:SF>S", "LVN_ITEMCHANGING:2:0>F", "LVN_ITEMCHANGED:2:0>F"},
         "0 S F"},
        {-1, LVIS_SELECTED, LVIS_SELECTED, 0,
         {"LVN_ITEMCHANGING:0:0>S", "LVN_ITEMCHANGED:0:0>S", "LVN_ITEMCHANGING:2:F>SF", "LVN_ITEMCHANGED:2:F>SF"},
         "S S SF"},
        {0, 0, LVIS_SELECTED, TRUE, {"LVN_ITEMCHANGING:0:S>0"}, "S S SF"},
        {-1, 0, LVIS_SELECTED, 0,
         {"LVN_ITEMCHANGING:0:S>0", "LVN_ITEMCHANGED:0:S>0", "LVN_ITEMCHANGING:1:S>0", "LVN_ITEMCHANGED:1:S>0",
          "LVN_ITEMCHANGING:2:SF>F", "LVN_ITEMCHANGED:2:SF>F"},
         "0 0 F"},
    };
    for (const Step& step : steps) {
        // Set anew for each step, so the refusal of one step doesn't carry over into the next.
        f.parent.Answer(LVN_ITEMCHANGING, step.refuse);
        f.SetState(step.item, step.state, step.mask);
        EXPECT_EQ(f.Take(), step.events) << step.states;
        EXPECT_EQ(f.States(), step.states);
    }
    f.parent.Answer(LVN_ITEMCHANGING, 0);
    // A start of -1 searches from before the first item, so item 0 is included.
    EXPECT_EQ(f.Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 2);

    ListFixture single(LVS_REPORT | LVS_SINGLESEL);
    single.Sample(3);
    single.SetState(0, LVIS_SELECTED, LVIS_SELECTED);
    single.SetState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(single.States(), "0 0 S") << "one selected item at most";
}

TEST(ListView, MouseAndKeysSelectWithControlShiftAndTheMark)
{
    ListFixture f;
    f.Sample(6);
    struct Gesture {
        const char* why;
        std::function<void(ListFixture&)> act;
        const char* states;
    };
    using marlevo::testkit::ClickAt;
    using marlevo::testkit::PressChord;
    using marlevo::testkit::PressKey;
    // Each gesture starts from the state the one before it left, so their order matters.
    // Shift+click on 3 selects 1 to 3 from the mark at 1. After Ctrl+Down has moved the focus to
    // 3, Down goes to 4 and selects it alone, and Shift+End then extends from there to 5. The last
    // click, at x 200, lies right of both columns, which end at 140; it clears the selection but
    // leaves the focus.
    const Gesture gestures[] = {
        {"click", [](ListFixture& g) { ClickAt(g.LabelPoint(1)); }, "0 SF 0 0 0 0"},
        {"shift+click extends from the mark",
         [](ListFixture& g) {
             // The key is held around the click, so the list sees the modifier down while it
             // handles the press. It must come up again within the gesture, or the gestures after
             // it would run with it still held.
             marlevo::user::InjectKey(VK_SHIFT, true);
             ClickAt(g.LabelPoint(3));
             marlevo::user::InjectKey(VK_SHIFT, false);
         },
         "0 S S SF 0 0"},
        {"ctrl+click toggles",
         [](ListFixture& g) {
             marlevo::user::InjectKey(VK_CONTROL, true);
             ClickAt(g.LabelPoint(2));
             marlevo::user::InjectKey(VK_CONTROL, false);
         },
         "0 S F S 0 0"},
        {"ctrl+down moves the focus only", [](ListFixture&) { PressChord(marlevo::testkit::kChordControl, VK_DOWN); }, "0 S 0 SF 0 0"},
        {"down selects the next only", [](ListFixture&) { PressKey(VK_DOWN); }, "0 0 0 0 SF 0"},
        {"shift+end extends from the mark", [](ListFixture&) { PressChord(marlevo::testkit::kChordShift, VK_END); }, "0 0 0 0 S SF"},
        {"home", [](ListFixture&) { PressKey(VK_HOME); }, "SF 0 0 0 0 0"},
        {"a click on nothing clears", [](ListFixture& g) { ClickAt(g.Screen(200, 150)); }, "F 0 0 0 0 0"},
    };
    for (const Gesture& g : gestures) {
        g.act(f);
        PumpUntilIdle();
        EXPECT_EQ(f.States(), g.states) << g.why;
    }
}

// A list nobody has clicked yet has no focused item: End goes to the last
// item and shows it (a long list's last row by the keyboard); Home and Down
// start at the first.
TEST(ListView, WithNoFocusedItemEndGoesToTheLastAndTheOthersToTheFirst)
{
    // Three keys against twenty items, with the row that must be in view afterwards: End leads to
    // index 19, Home and Down to index 0.
    const struct {
        WPARAM key;
        const char* states;
        int shown;
    } rows[] = {{VK_END, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 SF", 19},
                {VK_HOME, "SF 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", 0},
                {VK_DOWN, "SF 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.key));
        // A new list for each key, because the first key gives the list a focused item and the
        // case under test would be gone.
        ListFixture f;
        f.Sample(20);
        ::SetFocus(f.list);
        // Sent straight to the window and handled before Send returns, so nothing has to be pumped
        // before the states are read.
        f.Send(WM_KEYDOWN, row.key);
        EXPECT_EQ(f.States(), row.states);
        RECT item = f.ItemRect(row.shown, LVIR_BOUNDS);
        RECT client{};
        ::GetClientRect(f.list, &client);
        // The whole row must lie inside the client area; a row cut by the bottom edge would not
        // do.
        EXPECT_TRUE(item.top >= client.top && item.bottom <= client.bottom) << "the item shows";
    }
}

TEST(ListView, NotificationsOfAClickInOrderAndKeyDownForEveryKey)
{
    ListFixture f(LVS_REPORT);
    f.Sample(3);
    marlevo::testkit::ClickAt(f.LabelPoint(1));
    PumpUntilIdle();
    // The click brings the keyboard focus first, then selection and focus of the item as two
    // separate changes, and NM_CLICK last, once the states are settled.
    EXPECT_EQ(f.Take(), Events({"NM_SETFOCUS", "LVN_ITEMCHANGING:1:0>S", "LVN_ITEMCHANGED:1:0>S",
                                "LVN_ITEMCHANGING:1:S>SF", "LVN_ITEMCHANGED:1:S>SF", "NM_CLICK:1:0"}));
    // Puts the first click well into the past, so it can't be counted together with the double
    // click that follows.
    HeadlessDesktop::AdvanceTime(1000);
    // The cell of item 2 under the second column, which starts at x 80; the click 5 pixels inside
    // it must therefore report sub-item 1.
    const RECT cell = [&] {
        RECT r{LVIR_BOUNDS, 1, 0, 0};
        f.Send(LVM_GETSUBITEMRECT, 2, LPARAM(&r));
        return r;
    }();
    marlevo::testkit::DoubleClickAt(f.Screen(cell.left + 5, cell.top + 3));
    PumpUntilIdle();
    Events events = f.Take();
    // The selection changes come before the last two events and are not compared. Without this
    // check, stepping two back from the end of a shorter vector would be undefined.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(Events(events.end() - 2, events.end()), Events({"NM_DBLCLK:2:1", "LVN_ITEMACTIVATE:2:1"}))
        << "item and sub-item; a double click activates";
    marlevo::testkit::RightClickAt(f.LabelPoint(0));
    PumpUntilIdle();
    // WM_CONTEXTMENU is a window message and not a notification, so it has to be looked for in the
    // parent's own log. Searching from NM_RCLICK onward proves the order; if NM_RCLICK is missing,
    // that search covers nothing and the test fails too.
    const Events right = f.parent.Take();
    const auto rclick = std::find(right.begin(), right.end(), "NM_RCLICK");
    EXPECT_NE(std::find(rclick, right.end(), "WM_CONTEXTMENU"), right.end()) << "after NM_RCLICK";
    // Taking the parent's log alone leaves the detailed one filled, and the key checks look at its
    // first entry.
    f.details.clear();

    for (BYTE key : {BYTE(VK_DOWN), BYTE('A'), BYTE(VK_F5), BYTE(VK_RETURN)}) {
        marlevo::testkit::PressKey(key);
        PumpUntilIdle();
        Events keys = f.Take();
        ASSERT_FALSE(keys.empty());
        // The key is reported before the list acts on it, so it precedes the state changes of Down
        // and the activation by Return.
        EXPECT_EQ(keys.front(), "LVN_KEYDOWN:" + std::to_string(key));
    }
    marlevo::testkit::PressChord(marlevo::testkit::kChordAlt, VK_DOWN);
    PumpUntilIdle();
    // 40 is VK_DOWN. The exact comparison also shows that no item changed state.
    EXPECT_EQ(f.Take(), Events({"LVN_KEYDOWN:40"})) << "Alt+Down reaches the parent too, and moves nothing";
    marlevo::testkit::PressChord(marlevo::testkit::kChordAlt, VK_UP);
    PumpUntilIdle();
    EXPECT_EQ(f.Take(), Events({"LVN_KEYDOWN:38"}));
}

TEST(ListView, DeletionNotifiesEachItemOnceUnlessTheParentSaysNotTo)
{
    struct Case {
        const char* why;
        LRESULT answerAll;
        std::function<void(ListFixture&)> act;
        Events expected;
    };
    // Deleting everything asks first with LVN_DELETEALLITEMS. Answered 0, a notification for each
    // item follows with the indexes the items had at the start, 0, 1, 2; answered TRUE, these are
    // left out. Destroying the window takes the same path.
    const Case cases[] = {
        {"one", 0, [](ListFixture& f) { f.Send(LVM_DELETEITEM, 1); }, {"LVN_DELETEITEM:1"}},
        {"all", 0, [](ListFixture& f) { f.Send(LVM_DELETEALLITEMS); },
         {"LVN_DELETEALLITEMS", "LVN_DELETEITEM:0", "LVN_DELETEITEM:1", "LVN_DELETEITEM:2"}},
        {"all, answered TRUE", TRUE, [](ListFixture& f) { f.Send(LVM_DELETEALLITEMS); }, {"LVN_DELETEALLITEMS"}},
        {"destruction", 0, [](ListFixture& f) { DestroyWindow(f.list); },
         {"LVN_DELETEALLITEMS", "LVN_DELETEITEM:0", "LVN_DELETEITEM:1", "LVN_DELETEITEM:2"}},
    };
    for (const Case& c : cases) {
        ListFixture f;
        f.Sample(3);
        f.parent.Answer(LVN_DELETEALLITEMS, c.answerAll);
        c.act(f);
        // Taken while the fixture still lives, so the notifications of its own destruction can't
        // mix with those of the action.
        EXPECT_EQ(f.Take(), c.expected) << c.why;
    }

    // Parents often keep a heap record in each item's lParam and free it on LVN_DELETEITEM. The
    // counter makes this contract visible: an item not reported leaves it above 0, and one
    // reported twice takes it below.
    int live = 0;
    {
        ListFixture f;
        f.then = [&](const NMHDR& header) {
            if (header.code == LVN_DELETEITEM) {
                delete reinterpret_cast<std::string*>(reinterpret_cast<const NMLISTVIEW*>(&header)->lParam);
                --live;
            }
        };
        for (int k = 0; k < 40; ++k) {
            ++live;
            f.Insert(k, "x", LPARAM(new std::string("record")));
        }
        f.Send(LVM_DELETEITEM, 3);
        f.Send(LVM_DELETEITEM, 0);
        // 40 records less the two deleted one by one.
        EXPECT_EQ(live, 38);
    }
    // The remaining 38 were freed while the fixture was destroyed, which works because then is
    // declared before the windows and so outlives them.
    EXPECT_EQ(live, 0);
}

TEST(ListView, ColumnWidthsAutoSizeAndNegativeWidthsBecomeZero)
{
    ListFixture f;
    f.Sample();
    f.SetText(2, 1, "a much longer sub-item text than the rest");
    struct WidthCase {
        int column;
        int width;
        std::function<bool(int)> check;
        const char* why;
    };
    // Text widths depend on the font, so the automatic sizes are checked against ranges and the
    // fixed ones exactly. Other negative widths are accepted and give 0, because LVSCW_AUTOSIZE is
    // -1 and LVSCW_AUTOSIZE_USEHEADER is -2.
    const WidthCase cases[] = {
        {1, LVSCW_AUTOSIZE, [](int w) { return w > 150; }, "fits the longest cell"},
        {0, LVSCW_AUTOSIZE, [](int w) { return w > 10 && w < 60; }, "short names"},
        {1, -7, [](int w) { return w == 0; }, "any other negative width is 0"},
        {0, -30000, [](int w) { return w == 0; }, "even a large one"},
        {1, 44, [](int w) { return w == 44; }, "a plain width"},
    };
    for (const WidthCase& c : cases) {
        // The width travels in the low 16 bits of lParam and has to be read back as a signed
        // number: -7 is sent as 0xFFF9. The value -30000 still fits into that range.
        EXPECT_TRUE(f.Send(LVM_SETCOLUMNWIDTH, WPARAM(c.column), MAKELPARAM(c.width, 0))) << c.why;
        const int width = int(f.Send(LVM_GETCOLUMNWIDTH, WPARAM(c.column)));
        EXPECT_TRUE(c.check(width)) << c.why << ": " << width;
    }
    // USEHEADER on the last column fills the client area.
    f.Send(LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(50, 0));
    f.Send(LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
    RECT client{};
    GetClientRect(f.list, &client);
    // Column 0 is fixed at 50, so the last column has to take at least the rest of the client
    // width.
    EXPECT_GE(50 + f.Send(LVM_GETCOLUMNWIDTH, 1), client.right);
    EXPECT_FALSE(f.Send(LVM_SETCOLUMNWIDTH, 9, MAKELPARAM(20, 0)));
}

TEST(ListView, SortingMovesDataAndStatesWithTheirRows)
{
    ListFixture f;
    f.Sample(5);
    f.SetState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    f.Take();
    // The unary plus turns the lambda into a plain function pointer, which can be passed in an
    // LPARAM. LVM_SORTITEMS hands over the items' params, 10 to 14, so b - a puts the largest
    // first and r4 leads.
    ASSERT_TRUE(f.Send(LVM_SORTITEMS, 0, LPARAM(+[](LPARAM a, LPARAM b, LPARAM) { return int(b - a); })));
    EXPECT_EQ(f.Text(0) + f.Text(1) + f.Text(2) + f.Text(3) + f.Text(4), "r4r3r2r1r0");
    // Row r1 moved from index 1 to 3, and its sub-item text and its selection and focus must have
    // gone with it.
    EXPECT_EQ(f.Text(3, 1), "100");
    EXPECT_EQ(f.States(), "0 0 0 SF 0");
    // SORTITEMSEX passes indexes: reverse again.
    ASSERT_TRUE(f.Send(LVM_SORTITEMSEX, 0, LPARAM(+[](LPARAM a, LPARAM b, LPARAM) { return int(b - a); })));
    EXPECT_EQ(f.Text(0) + f.Text(4), "r0r4");
    EXPECT_EQ(f.States(), "0 SF 0 0 0");
    for (int k = 5; k < 300; ++k)
        f.Insert(k, "n", k);
    // Static, because a lambda that captures nothing can still use it; one with captures could not
    // become a function pointer. The fixed start value makes the answers the same in each run.
    static unsigned seed = 7;
    ASSERT_TRUE(f.Send(LVM_SORTITEMS, 0, LPARAM(+[](LPARAM, LPARAM, LPARAM) {
                           // The remainder is 0, 1 or 2, so the comparison answers -1, 0 or 1
                           // without regard to the rows. A sort that trusts its comparison to be
                           // consistent could run past its range or fail to end on this.
                           return int((seed = seed * 1103515245u + 12345u) >> 16) % 3 - 1;
                       })));
    EXPECT_EQ(f.Send(LVM_GETITEMCOUNT), 300) << "an inconsistent comparison still ends with every row once";
    // Only r1 was selected, and the selection must survive even this sort.
    EXPECT_EQ(f.Send(LVM_GETSELECTEDCOUNT), 1);
}

TEST(ListView, LabelEditingSelectsFirstAndAsksTheParent)
{
    ListFixture f(LVS_REPORT | LVS_EDITLABELS);
    f.Sample(3);
    // The list takes over the new text just when the parent answers TRUE to the end of the edit;
    // with 0 the old label would stay.
    f.parent.Answer(LVN_ENDLABELEDITA, TRUE);
    auto edit = HWND(f.Send(LVM_EDITLABELA, 2));
    ASSERT_TRUE(edit);
    EXPECT_EQ(f.States(), "0 0 SF") << "the item is selected and focused first";
    EXPECT_EQ(HWND(f.Send(LVM_GETEDITCONTROL)), edit);
    SetWindowTextA(edit, "renamed");
    // Return goes to the focused edit control, which ends the edit and is destroyed, so its handle
    // is no window afterwards.
    marlevo::testkit::PressKey(VK_RETURN);
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(f.Text(2), "renamed");
    Events events = f.Take();
    // The state changes from selecting the item and the general notifications are checked
    // elsewhere; what matters here is that one begin is followed by one end with the typed text.
    std::erase_if(events, [](const std::string& e) { return e.rfind("LVN_ITEMCHANG", 0) == 0 || e.rfind("NM_", 0) == 0; });
    EXPECT_EQ(events, Events({"LVN_BEGINLABELEDIT", "LVN_ENDLABELEDIT:2:renamed"}));

    edit = HWND(f.Send(LVM_EDITLABELA, 0));
    ASSERT_TRUE(edit);
    f.Send(LVM_CANCELEDITLABEL);
    EXPECT_FALSE(IsWindow(edit));
    events = f.Take();
    std::erase_if(events, [](const std::string& e) { return e.rfind("NM_", 0) == 0; });
    ASSERT_FALSE(events.empty());
    // A cancelled edit is reported as well, with a null text. The parent still answers TRUE here,
    // and the label must stay "r0" all the same.
    EXPECT_EQ(events.back(), "LVN_ENDLABELEDIT:0:(null)");
    EXPECT_EQ(f.Text(0), "r0");

    // TRUE to the begin notification forbids the edit, so no edit window is returned.
    f.parent.Answer(LVN_BEGINLABELEDITA, TRUE);
    EXPECT_EQ(f.Send(LVM_EDITLABELA, 1), 0);
}

TEST(ListView, HitTestsAndRectanglesOfTheReportView)
{
    ListFixture f;
    f.Sample(4);
    const RECT bounds = f.ItemRect(1, LVIR_BOUNDS);
    const int row = bounds.bottom - bounds.top;
    ASSERT_GT(row, 0);
    const int top = f.ItemRect(0, LVIR_BOUNDS).top;
    EXPECT_GT(top, 0) << "below the header";
    EXPECT_EQ(bounds.top, top + row);
    // The two columns together, 80 + 60, whereas the label ends with the first column at 80.
    EXPECT_EQ(bounds.right - bounds.left, 140);
    EXPECT_EQ(f.ItemRect(1, LVIR_LABEL).right, 80);
    struct HitCase {
        int x;
        int y;
        int item;
        int subItem;
        UINT flags;
    };
    // With the first row starting at top, item k covers top + k * row onward. The point at x 90 is
    // past the first column's 80, so it hits sub-item 1 of item 3. A point right of x 140 or below
    // the four rows is nowhere while it is still inside the client area; outside it, the flags
    // name the side.
    const HitCase cases[] = {
        {5, top + row + 2, 1, 0, LVHT_ONITEMLABEL},   {90, top + 3 * row + 2, 3, 1, LVHT_ONITEMLABEL},
        {200, top + 2, -1, 0, LVHT_NOWHERE},          {5, top + 6 * row, -1, 0, LVHT_NOWHERE},
        {-3, 50, -1, 0, LVHT_TOLEFT},                 {5, 900, -1, 0, LVHT_BELOW},
    };
    for (const HitCase& c : cases) {
        // Fresh for each point, so a miss can't pass with the sub-item or flags left from the hit
        // before it.
        LVHITTESTINFO info{};
        info.pt = POINT{c.x, c.y};
        EXPECT_EQ(f.Send(LVM_SUBITEMHITTEST, 0, LPARAM(&info)), c.item) << c.x << "," << c.y;
        EXPECT_EQ(info.iSubItem, c.subItem) << c.x << "," << c.y;
        EXPECT_EQ(info.flags, c.flags) << c.x << "," << c.y;
    }
}

TEST(ListView, ScrollsByItemsFromAnOutsideSenderAndByLvmScroll)
{
    ListFixture f(LVS_REPORT, 240, 120);
    f.Sample(50);
    const int page = int(f.Send(LVM_GETCOUNTPERPAGE));
    ASSERT_GT(page, 0);
    struct ScrollCase {
        WPARAM wParam;
        int top;
    };
    // Each step scrolls on from the last: one line to 1, one page to 1 + page, then the thumb to
    // an absolute 30 taken from the high word. The bottom is reached at 50 - page, where the last
    // page is full, and not at item 49.
    const ScrollCase cases[] = {{SB_LINEDOWN, 1}, {SB_PAGEDOWN, 1 + page}, {MAKEWPARAM(SB_THUMBPOSITION, 30), 30},
                                {SB_BOTTOM, 50 - page}, {SB_TOP, 0}};
    for (const ScrollCase& c : cases) {
        f.Send(WM_VSCROLL, c.wParam, 0);
        EXPECT_EQ(f.Send(LVM_GETTOPINDEX), c.top) << c.wParam;
    }
    const RECT row = f.ItemRect(0, LVIR_BOUNDS);
    // In the report view LVM_SCROLL counts in pixels, so three row heights move the top by three
    // items.
    f.Send(LVM_SCROLL, 0, 3 * (row.bottom - row.top));
    EXPECT_EQ(f.Send(LVM_GETTOPINDEX), 3);
    f.Send(LVM_ENSUREVISIBLE, 40, FALSE);
    // The list scrolls no further than needed, which makes item 40 the last full row. With a page
    // of 5 the top would be 36, showing 36 to 40.
    EXPECT_EQ(f.Send(LVM_GETTOPINDEX), 41 - page);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(f.list, SB_VERT, &info));
    // The scroll range counts items from 0, so fifty items end at 49, and the position is the
    // index of the top item.
    EXPECT_EQ(info.nMax, 49);
    EXPECT_EQ(info.nPos, 41 - page);
}

TEST(ListView, BadInputIsRefusedAndChangesNothing)
{
    ListFixture f;
    f.Sample(3);
    char buffer[8] = "same";
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    item.iItem = 7;
    // Copied after the text was set up, so it differs from item in its index alone: 7 is past the
    // three items, -4 is before them.
    LVITEMA negative = item;
    negative.iItem = -4;
    RECT rect{LVIR_BOUNDS, 0, 0, 0};
    RECT badCode{42, 0, 0, 0};
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
    };
    // Indexes past the end, null structures, unknown codes and a sort without a comparison. The
    // expected value is the failure value of each message, which is FALSE or 0 for most of them
    // but -1 where 0 would be a valid index or answer, as with insertions and hit tests.
    const Case cases[] = {
        {LVM_GETITEMA, 0, LPARAM(&item), FALSE},       {LVM_SETITEMA, 0, LPARAM(&item), FALSE},
        {LVM_INSERTITEMA, 0, LPARAM(&negative), -1},   {LVM_INSERTITEMA, 0, 0, -1},
        {LVM_DELETEITEM, 3, 0, FALSE},                 {LVM_DELETEITEM, WPARAM(-1), 0, FALSE},
        {LVM_GETITEMRECT, 3, LPARAM(&rect), FALSE},    {LVM_GETITEMRECT, 0, LPARAM(&badCode), FALSE},
        {LVM_GETITEMSTATE, 9, 0xFFFF, 0},              {LVM_SETITEMSTATE, 9, LPARAM(&item), FALSE},
        {LVM_GETCOLUMNA, 5, LPARAM(&column), FALSE},   {LVM_SETCOLUMNA, 5, LPARAM(&column), FALSE},
        {LVM_DELETECOLUMN, 5, 0, FALSE},               {LVM_GETCOLUMNWIDTH, 5, 0, 0},
        {LVM_EDITLABELA, 8, 0, 0},                     {LVM_ENSUREVISIBLE, 8, 0, FALSE},
        {LVM_SORTITEMS, 0, 0, FALSE},                  {LVM_HITTEST, 0, 0, -1},
        {LVM_GETSUBITEMRECT, 0, 0, FALSE},             {LVM_SETVIEW, 9, 0, -1},
        {LVM_SETIMAGELIST, 9, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Send(c.message, c.wParam, c.lParam), c.expected) << "message " << std::hex << c.message;
    // A refused read must leave the caller's buffer alone.
    EXPECT_STREQ(buffer, "same");
    EXPECT_EQ(f.Send(LVM_GETITEMCOUNT), 3);
    // A request that is refused must not bother the parent either.
    EXPECT_EQ(f.Take(), Events());

    // Painting and measuring must both cope with a label of 100000 characters; the width is
    // checked just to be large, since the exact value depends on the font.
    const std::string huge(100000, 'y');
    ASSERT_EQ(f.Insert(3, huge.c_str()), 3);
    PixelCanvas canvas(240, 160);
    f.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    f.Send(LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(LVSCW_AUTOSIZE, 0));
    EXPECT_GT(f.Send(LVM_GETCOLUMNWIDTH, 0), 1000);
}

TEST(ListView, ParentThatDeletesOrDestroysInsideNotificationsIsSurvived)
{
    struct Case {
        const char* why;
        UINT code;
        bool destroy;
        std::function<void(ListFixture&)> act;
    };
    // Each case names the notification in which the parent strikes and the action that leads to
    // it. The list is in the middle of its own work at that moment and must find out afterwards
    // that its items, or the window itself, are gone.
    const Case cases[] = {
        {"delete all in changed", LVN_ITEMCHANGED, false, [](ListFixture& f) { f.SetState(-1, LVIS_SELECTED, LVIS_SELECTED); }},
        {"destroy in changing", LVN_ITEMCHANGING, true, [](ListFixture& f) { f.SetState(1, LVIS_SELECTED, LVIS_SELECTED); }},
        {"delete in click", NM_CLICK, false, [](ListFixture& f) { marlevo::testkit::ClickAt(f.LabelPoint(1)); }},
        {"destroy in double click", NM_DBLCLK, true, [](ListFixture& f) { marlevo::testkit::DoubleClickAt(f.LabelPoint(1)); }},
        {"delete in a deletion", LVN_DELETEITEM, false, [](ListFixture& f) { f.Send(LVM_DELETEITEM, 0); }},
        {"destroy in a deletion", LVN_DELETEITEM, true, [](ListFixture& f) { f.Send(LVM_DELETEALLITEMS); }},
        {"delete in label edit end", LVN_ENDLABELEDITA, false, [](ListFixture& f) {
             f.Send(LVM_EDITLABELA, 1);
             f.Send(LVM_CANCELEDITLABEL);
         }},
        {"destroy in label edit start", LVN_BEGINLABELEDITA, true, [](ListFixture& f) { f.Send(LVM_EDITLABELA, 1); }},
        {"delete in custom draw", NM_CUSTOMDRAW, false, [](ListFixture& f) {
             // RDW_UPDATENOW paints before the call returns, so the custom draw notification
             // arrives inside this action.
             RedrawWindow(f.list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
         }},
    };
    for (const Case& c : cases) {
        ListFixture f(LVS_REPORT | LVS_EDITLABELS);
        f.Sample(4);
        int deletions = 0;
        bool fired = false;
        f.then = [&](const NMHDR& header) {
            if (header.code == LVN_DELETEITEM)
                ++deletions;
            // Strikes once. Deleting everything sends LVN_DELETEITEM again from inside this
            // handler, and without the flag that would come back here each time.
            if (header.code != c.code || fired)
                return;
            fired = true;
            if (c.destroy)
                DestroyWindow(f.list);
            else
                SendMessageA(f.list, LVM_DELETEALLITEMS, 0, 0);
        };
        c.act(f);
        PumpUntilIdle();
        EXPECT_TRUE(fired) << c.why;
        // Counted across both levels: when item 0 is being deleted and the handler deletes all,
        // item 0 was counted already and the other three follow, which makes 4.
        EXPECT_EQ(deletions, 4) << c.why << ": every item reported once";
        // The handler refers to deletions and fired, which are destroyed before the fixture
        // declared above them; the notifications of the closing windows must not reach it any
        // more.
        f.then = nullptr;
    }
}

TEST(ListView, CustomDrawColoursEachCellAndTakesANewFont)
{
    ListFixture f(LVS_REPORT);
    f.Sample(3);
    f.recordCustomDraw = true;
    std::vector<std::string> stages;
    f.then = [&](const NMHDR& header) {
        if (header.code != NM_CUSTOMDRAW)
            return;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header));
        const DWORD stage = cd->nmcd.dwDrawStage;
        // The high word tells an item stage, 1, from a sub-item stage, 3, because CDDS_ITEM is
        // 0x10000 and CDDS_SUBITEM is 0x20000. So "3:1:1" is item 1, sub-item 1.
        stages.push_back(stage == CDDS_PREPAINT    ? "pre"
                         : stage == CDDS_POSTPAINT ? "post"
                                                   : std::to_string(stage >> 16) + ":" + std::to_string(cd->nmcd.dwItemSpec) +
                                                         ":" + std::to_string(cd->iSubItem));
        // Each answer decides which stages come next: the list reports items because the first
        // stage asked for them, and sub-items for item 1 alone. Colours are written into the
        // structure for a single cell, so they must not show up in other rows.
        LRESULT answer = CDRF_DODEFAULT;
        if (stage == CDDS_PREPAINT)
            answer = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        else if (stage == CDDS_ITEMPREPAINT)
            answer = cd->nmcd.dwItemSpec == 1 ? CDRF_NOTIFYSUBITEMDRAW : CDRF_DODEFAULT;
        else if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && cd->iSubItem == 1) {
            cd->clrText = RGB(255, 255, 0);
            cd->clrTextBk = RGB(0, 128, 0);
        }
        // Set while the notification is still being handled, so the parent returns it for this
        // very stage.
        f.parent.Answer(NM_CUSTOMDRAW, answer);
    };
    PixelCanvas canvas(240, 160);
    f.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    EXPECT_EQ(stages, std::vector<std::string>({"pre", "1:0:0", "1:1:0", "3:1:0", "3:1:1", "1:2:0", "post"}));
    RECT cell{LVIR_BOUNDS, 1, 0, 0};
    f.Send(LVM_GETSUBITEMRECT, 1, LPARAM(&cell));
    int green = 0, yellow = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x) {
            // Canvas pixels have red in the highest of their three bytes while a COLORREF has it
            // in the lowest, so RGB(255, 255, 0) is looked for as 0xFFFF00.
            green += canvas.rgb(x, y) == 0x008000u;
            yellow += canvas.rgb(x, y) == 0xFFFF00u;
        }
    EXPECT_GT(green, 100) << "the cell's own background";
    EXPECT_GT(yellow, 5) << "and its own text colour";
    RECT other{LVIR_BOUNDS, 1, 0, 0};
    f.Send(LVM_GETSUBITEMRECT, 2, LPARAM(&other));
    EXPECT_NE(canvas.rgb(other.left + 30, other.top + 2), 0x008000u) << "other rows keep the defaults";
    f.then = nullptr;
}

namespace {

// The columns a row's text is inked across, per cell: from the first to the last non-white one.
int InkWidth(const PixelCanvas& canvas, LONG left, LONG right, LONG top, LONG bottom)
{
    // Start values for a cell without ink: last stays below first and the result is 0. Ink from x
    // 12 to 15 gives 15 - 12 + 1 = 4.
    LONG first = right, last = left - 1;
    for (LONG y = top; y < bottom; ++y)
        for (LONG x = left; x < right; ++x)
            if (canvas.rgb(int(x), int(y)) != 0xFFFFFFu) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last >= first ? int(last - first + 1) : 0;
}

}  // namespace

TEST(ListView, ClickActivationAndTrackSelectFollowTheExtendedStyles)
{
    struct Case {
        const char* name;
        DWORD extended;
        Events firstClick;   // on an unselected item
        Events secondClick;  // on it again, now selected
    };
    // With one-click activation both clicks activate. With two-click activation the first click
    // selects and just the click on the now selected item activates, even though the two are no
    // double click.
    const Case cases[] = {
        {"plain", 0, {"NM_CLICK:1:0"}, {"NM_CLICK:1:0"}},
        {"one click", LVS_EX_ONECLICKACTIVATE, {"NM_CLICK:1:0", "LVN_ITEMACTIVATE:1:0"}, {"NM_CLICK:1:0", "LVN_ITEMACTIVATE:1:0"}},
        {"two clicks", LVS_EX_TWOCLICKACTIVATE, {"NM_CLICK:1:0"}, {"NM_CLICK:1:0", "LVN_ITEMACTIVATE:1:0"}},
    };
    for (const Case& c : cases) {
        ListFixture f(LVS_REPORT);
        f.Sample(3);
        // A wParam of 0 means that lParam sets the extended styles as a whole, with no mask to
        // limit the change.
        f.Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(c.extended));
        marlevo::testkit::ClickAt(f.LabelPoint(1));
        PumpUntilIdle();
        Events first = f.Take();
        // The first click also brings focus and selection, which are not at issue here. The second
        // is compared unfiltered, which shows that clicking the selected item again changes no
        // state.
        first.erase(std::remove_if(first.begin(), first.end(),
                                   [](const std::string& e) { return e.rfind("LVN_ITEMCHANG", 0) == 0 || e == "NM_SETFOCUS"; }),
                    first.end());
        EXPECT_EQ(first, c.firstClick) << c.name;
        // Without this pause the second click at the same point would become a double click.
        HeadlessDesktop::AdvanceTime(1000);
        marlevo::testkit::ClickAt(f.LabelPoint(1));
        PumpUntilIdle();
        EXPECT_EQ(f.Take(), c.secondClick) << c.name;
    }

    // Track select: the item under the resting pointer is hot, then chosen unless NM_HOVER says no.
    const uint32_t hot = marlevo::testkit::PixelOf(GetSysColor(COLOR_HOTLIGHT));
    for (const LRESULT hoverAnswer : {LRESULT(0), LRESULT(1)}) {
        ListFixture f(LVS_REPORT);
        f.Sample(3);
        f.Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(LVS_EX_TRACKSELECT));
        f.parent.Answer(NM_HOVER, hoverAnswer);
        marlevo::user::InjectMouseMove(f.LabelPoint(2));
        PumpUntilIdle();
        EXPECT_EQ(f.Send(LVM_GETHOTITEM), 2);
        PixelCanvas canvas(240, 160);
        f.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
        EXPECT_GT(canvas.count(hot), 0) << "the hot item is drawn in the hot colour";
        // Lets the pointer rest long enough for the hover to be reported; until then the item is
        // hot but not selected.
        HeadlessDesktop::AdvanceTime(GetDoubleClickTime() + 500);
        PumpUntilIdle();
        const Events rest = f.Take();
        EXPECT_NE(std::find(rest.begin(), rest.end(), "NM_HOVER"), rest.end());
        // An answer of 0 lets the list select the hovered item 2; any other answer leaves nothing
        // selected, which is -1 here.
        EXPECT_EQ(f.Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), hoverAnswer ? -1 : 2) << hoverAnswer;
        // The list is 240 by 160, so this point lies outside it.
        marlevo::user::InjectMouseMove(f.Screen(300, 200));
        PumpUntilIdle();
        EXPECT_EQ(f.Send(LVM_GETHOTITEM), -1) << "nothing is hot once the pointer left";
    }
}

TEST(ListView, ALabelTipLiesExactlyOverTheLabel)
{
    const char* kLong = "Gyp label far too long for its place";
    struct Case {
        const char* name;
        DWORD style;
    };
    const Case cases[] = {{"report", LVS_REPORT | LVS_NOCOLUMNHEADER}, {"list", LVS_LIST}, {"small icons", LVS_SMALLICON}};
    for (const Case& c : cases) {
        ListFixture f(c.style, 100, 100);
        f.Column(0, "Name", 90);
        // Sent as well as the column's own width, because in the list view this message sets the
        // width of the view's columns.
        f.Send(LVM_SETCOLUMNWIDTH, 0, 90);
        f.Insert(0, kLong);
        f.Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(LVS_EX_LABELTIP));
        RECT label{LVIR_LABEL, 0, 0, 0};
        ASSERT_TRUE(f.Send(LVM_GETITEMRECT, 0, LPARAM(&label))) << c.name;
        auto tip = reinterpret_cast<HWND>(f.Send(LVM_GETTOOLTIPS));
        ASSERT_EQ(control_test::HoverLabel(f.list, tip, label), kLong) << c.name;
        ASSERT_TRUE(IsWindowVisible(tip)) << c.name;
        // The label's ink and the tip's text are both measured in screen pixels. Left, top and
        // bottom must agree so that the text doesn't jump when the tip appears; just the right
        // edge may go further.
        const RECT drawn = control_test::DarkPixelsOnScreen(f.list, label);
        const RECT shown = control_test::TipTextOnScreen(tip);
        EXPECT_EQ(shown.left, drawn.left) << c.name;
        EXPECT_EQ(shown.top, drawn.top) << c.name;
        EXPECT_EQ(shown.bottom, drawn.bottom) << c.name;
        EXPECT_GT(shown.right, drawn.right) << c.name << ": the tip shows the part the view cuts off";
    }
}

TEST(ListView, LabelTipsShowCutOffLabelsWholeAndInfoTipsComeFromTheParent)
{
    const char* kLong = "A label far too long for its column";
    struct Case {
        const char* name;
        DWORD extended;
        int hovered;
        std::string expected;  // empty: no tip shows
    };
    // A label tip appears when the label is cut off. An info tip appears in both cases, because
    // the parent supplies its text; the list passes in the label if it is cut off and an empty
    // text if it is shown whole, hence "|whole" with nothing before it.
    const Case cases[] = {
        {"cut-off label", LVS_EX_LABELTIP, 1, kLong},
        {"label that fits", LVS_EX_LABELTIP, 0, ""},
        {"no tips asked for", 0, 1, ""},
        {"info tip of a label that fits", LVS_EX_INFOTIP, 0, "|whole"},
        {"info tip of a cut-off label", LVS_EX_INFOTIP, 1, std::string(kLong) + "|cut"},
    };
    for (const Case& c : cases) {
        ListFixture f(LVS_REPORT | LVS_NOCOLUMNHEADER);
        f.Column(0, "Name", 90);
        f.Insert(0, "short");
        f.Insert(1, kLong);
        f.Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(c.extended));
        f.then = [&](const NMHDR& header) {
            if (header.code != LVN_GETINFOTIPA)
                return;
            auto& info = const_cast<NMLVGETINFOTIPA&>(reinterpret_cast<const NMLVGETINFOTIPA&>(header));
            // The answer is built as a string of its own before anything is written, since it
            // starts with the text already in the same buffer.
            control_test::AnswerText(info.pszText, info.cchTextMax,
                                     std::string(info.pszText) + ((info.dwFlags & LVGIT_UNFOLDED) ? "|whole" : "|cut"));
        };
        RECT label{LVIR_LABEL, 0, 0, 0};
        ASSERT_TRUE(f.Send(LVM_GETITEMRECT, WPARAM(c.hovered), LPARAM(&label))) << c.name;
        auto tip = reinterpret_cast<HWND>(f.Send(LVM_GETTOOLTIPS));
        ASSERT_NE(tip, nullptr) << c.name;
        const std::string given = control_test::HoverLabel(f.list, tip, label);
        EXPECT_EQ(IsWindowVisible(tip) != FALSE, !c.expected.empty()) << c.name;
        // With no tip asked for, the hidden window is the whole check and no text is compared.
        if (c.extended) {
            EXPECT_EQ(given, c.expected) << c.name;
        }
        f.then = nullptr;
    }
}

TEST(ListView, ANewFontFromCustomDrawWritesItsItemOrItsCellOnly)
{
    struct Case {
        const char* name;
        bool fromSubItem;  // else from the item's own stage
        bool widerCells[2];
    };
    const Case cases[] = {{"item", false, {true, true}}, {"sub-item 1", true, {false, true}}};
    // One font for both cases, larger and bolder than the list's own so that the widths differ
    // clearly. It is deleted after the fixtures that draw with it are gone.
    HFONT big = CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    for (const Case& c : cases) {
        ListFixture f(LVS_REPORT | LVS_NOCOLUMNHEADER);
        f.Column(0, "Name", 110);
        f.Column(1, "Size", 110);
        for (int row = 0; row < 3; ++row) {
            f.Insert(row, "Wide");
            f.SetText(row, 1, "Wide");
        }
        f.then = [&](const NMHDR& header) {
            if (header.code != NM_CUSTOMDRAW)
                return;
            auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header));
            const DWORD stage = cd->nmcd.dwDrawStage;
            LRESULT answer = CDRF_DODEFAULT;
            if (stage == CDDS_PREPAINT)
                answer = CDRF_NOTIFYITEMDRAW;
            else if (cd->nmcd.dwItemSpec == 1 && stage == CDDS_ITEMPREPAINT)
                answer = c.fromSubItem ? CDRF_NOTIFYSUBITEMDRAW : CDRF_NEWFONT;
            else if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && cd->iSubItem == 1)
                answer = CDRF_NEWFONT;
            // Selecting the font into the list's device context is what changes the drawing;
            // CDRF_NEWFONT tells the list that it was done. The codes that ask for further stages
            // don't contain this bit.
            if (answer & CDRF_NEWFONT)
                SelectObject(cd->nmcd.hdc, big);
            f.parent.Answer(NM_CUSTOMDRAW, answer);
        };
        PixelCanvas canvas(240, 160);
        f.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
        f.then = nullptr;

        HDC dc = GetDC(f.list);
        SelectObject(dc, big);
        SIZE wide{};
        // The width of the word in the new font, used as the measure for the cells. Ink is a
        // little narrower than this extent, so the comparisons below allow 3 pixels.
        GetTextExtentPoint32A(dc, "Wide", 4, &wide);
        ReleaseDC(f.list, dc);
        int widths[3][2] = {};
        for (int row = 0; row < 3; ++row) {
            RECT second{LVIR_BOUNDS, 1, 0, 0};
            ASSERT_TRUE(f.Send(LVM_GETSUBITEMRECT, WPARAM(row), LPARAM(&second))) << c.name;
            widths[row][0] = InkWidth(canvas, 0, second.left, second.top, second.bottom);
            widths[row][1] = InkWidth(canvas, second.left, second.right, second.top, second.bottom);
        }
        for (int column = 0; column < 2; ++column) {
            EXPECT_GT(widths[0][column], 0) << c.name << ": rows are written";
            // Rows 0 and 2 are drawn before and after the changed row with the same text, so equal
            // widths prove that the font was put back.
            EXPECT_EQ(widths[0][column], widths[2][column]) << c.name << ": the next row is back to the list's font";
            EXPECT_LT(widths[0][column], wide.cx - 3) << c.name << ": the list's own font is the smaller";
            if (c.widerCells[column]) {
                EXPECT_GE(widths[1][column], wide.cx - 3) << c.name << ": cell " << column << " takes the new font";
            } else {
                EXPECT_EQ(widths[1][column], widths[0][column]) << c.name << ": cell " << column << " keeps the row's";
            }
        }
    }
    DeleteObject(big);
}

namespace {

// A view style with its extended styles; the name also becomes part of the golden image's name, so
// renaming a look needs a golden of the new name.
struct ListLook {
    const char* name;
    DWORD style;
    DWORD extended;
};

class ListLookTest : public ::testing::TestWithParam<std::tuple<ListLook, int>> {};

}  // namespace

TEST_P(ListLookTest, DrawsTheClassicLook)
{
    const ListLook look = std::get<0>(GetParam());
    const int dpi = std::get<1>(GetParam());
    // Sizes are scaled from 96 dpi, so 144 gives a list of 360 by 225 with images of 24 and 48
    // pixels. LVS_SHAREIMAGELISTS keeps the image lists in the test's hands: the list doesn't
    // destroy them, and the test has to.
    ListFixture f(look.style | LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS, 240 * dpi / 96, 150 * dpi / 96, dpi);
    HIMAGELIST small = control_test::ColourSquares(16 * dpi / 96);
    HIMAGELIST large = control_test::ColourSquares(32 * dpi / 96);
    f.Send(LVM_SETIMAGELIST, LVSIL_SMALL, LPARAM(small));
    f.Send(LVM_SETIMAGELIST, LVSIL_NORMAL, LPARAM(large));
    f.Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(look.extended));
    f.Column(0, "Name", 90 * dpi / 96);
    f.Column(1, "Kind", 70 * dpi / 96);
    const char* names[] = {"Alpha", "Bravo item with a long name", "Charlie", "Delta", "Echo"};
    for (int k = 0; k < 5; ++k) {
        f.Insert(k, names[k], k, k % 3);
        f.SetText(k, 1, k % 2 ? "odd" : "even");
        LVITEMA sub{};
        sub.mask = LVIF_IMAGE;
        sub.iItem = k;
        sub.iSubItem = 1;
        // One image further than the label's own, so a mix-up of the two shows in the picture.
        sub.iImage = (k + 1) % 3;
        f.Send(LVM_SETITEMA, 0, LPARAM(&sub));
    }
    f.SetState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    f.SetState(3, LVIS_SELECTED, LVIS_SELECTED);
    // State image 2 is the ticked box, so one item appears ticked among unticked ones.
    if (look.extended & LVS_EX_CHECKBOXES)
        f.SetState(2, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    if (look.extended & LVS_EX_ONECLICKACTIVATE)
        f.Send(LVM_SETHOTITEM, 2);
    // The selection and the focus rectangle look different in a list without focus, so it is set
    // before anything is drawn.
    SetFocus(f.list);
    PumpUntilIdle();
    const std::string golden = std::string("list_") + look.name + "_" + std::to_string(dpi);
    EXPECT_TRUE(control_test::PrintedMatchesGolden(f.list, golden));
    // The screen shows the same, but for the header child on top of a report.
    RedrawWindow(f.list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
    PumpUntilIdle();
    // Stays empty when no header is shown, and then the comparison starts at row 0. Otherwise it
    // starts below the header, which WM_PRINTCLIENT leaves out of the list's own drawing.
    RECT header{};
    if (HWND h = HWND(f.Send(LVM_GETHEADER)); h && IsWindowVisible(h)) {
        GetWindowRect(h, &header);
        MapWindowPoints(nullptr, f.list, reinterpret_cast<POINT*>(&header), 2);
    }
    const SIZE size = control_test::ClientSize(f.list);
    PixelCanvas printed(size.cx, size.cy);
    f.Send(WM_PRINTCLIENT, WPARAM(printed.dc()), PRF_CLIENT);
    const POINT origin = marlevo::testkit::ScreenPoint(f.list, 0, 0);
    int differences = 0;
    for (int y = header.bottom; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            differences += printed.rgb(x, y) !=
                           marlevo::testkit::PixelOf(HeadlessDesktop::Pixel(origin.x + x, origin.y + y));
    EXPECT_EQ(differences, 0) << golden;
    // The list goes first, while the image lists it still refers to exist.
    DestroyWindow(f.list);
    ImageList_Destroy(small);
    ImageList_Destroy(large);
}

// Each look is drawn at both resolutions, so a new look needs two golden images.
INSTANTIATE_TEST_SUITE_P(
    Looks, ListLookTest,
    ::testing::Combine(
        ::testing::Values(ListLook{"report_grid_fullrow",
                                   LVS_REPORT, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES},
                          ListLook{"report_checkboxes", LVS_REPORT, LVS_EX_CHECKBOXES},
                          ListLook{"report_hot_underlined", LVS_REPORT, LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT},
                          ListLook{"icon", LVS_ICON, 0}, ListLook{"smallicon", LVS_SMALLICON, 0},
                          ListLook{"list", LVS_LIST, 0}),
        ::testing::Values(96, 144)),
    control_test::LookDpiName());

TEST(ListView, IconViewsLayOutHitTestAndMoveByDirection)
{
    ListFixture f(LVS_ICON, 240, 160);
    HIMAGELIST large = control_test::ColourSquares(32);
    f.Send(LVM_SETIMAGELIST, LVSIL_NORMAL, LPARAM(large));
    for (int k = 0; k < 7; ++k)
        f.Insert(k, ("item " + std::to_string(k)).c_str(), k, 0);
    // FALSE asks for the spacing of the large icon view; the low word is the horizontal distance
    // between items.
    const int spacing = int(LOWORD(f.Send(LVM_GETITEMSPACING, FALSE)));
    RECT client{};
    GetClientRect(f.list, &client);
    const int perRow = client.right / spacing;
    // With fewer than two items in a row, item 1 would stand below item 0 and the checks of its
    // neighbour to the right would make no sense.
    ASSERT_GE(perRow, 2);
    const RECT first = f.ItemRect(0, LVIR_ICON);
    const RECT next = f.ItemRect(1, LVIR_ICON);
    // The first item of the second row has the index perRow. With a spacing of 75 in a width of
    // 240, three fit and item 3 stands below item 0.
    const RECT below = f.ItemRect(perRow, LVIR_ICON);
    EXPECT_EQ(next.left - first.left, spacing);
    EXPECT_EQ(below.left, first.left);
    EXPECT_GT(below.top, first.bottom);
    LVHITTESTINFO info{};
    info.pt = POINT{(next.left + next.right) / 2, (next.top + next.bottom) / 2};
    EXPECT_EQ(f.Send(LVM_HITTEST, 0, LPARAM(&info)), 1);
    EXPECT_EQ(info.flags, LVHT_ONITEMICON);
    // The search goes by position in the layout and not by index: from item 0 downward it finds
    // perRow, and from item 1 to the left it finds 0.
    EXPECT_EQ(f.Send(LVM_GETNEXTITEM, 0, LVNI_BELOW), perRow);
    EXPECT_EQ(f.Send(LVM_GETNEXTITEM, 1, LVNI_TOLEFT), 0);
    // A change of view lays the items out again.
    EXPECT_EQ(f.Send(LVM_SETVIEW, LV_VIEW_LIST), 1);
    EXPECT_EQ(f.Send(LVM_GETVIEW), LRESULT(LV_VIEW_LIST));
    const RECT listFirst = f.ItemRect(0, LVIR_BOUNDS);
    const RECT listSecond = f.ItemRect(1, LVIR_BOUNDS);
    EXPECT_EQ(listSecond.left, listFirst.left) << "a list runs down its columns";
    EXPECT_EQ(listSecond.top, listFirst.bottom);
    DestroyWindow(f.list);
    ImageList_Destroy(large);
}

TEST(ListView, AClickOnTheFocusedSelectedLabelEditsItAfterTheDoubleClickTime)
{
    ListFixture f(LVS_REPORT | LVS_EDITLABELS);
    f.Sample(3);
    marlevo::testkit::ClickAt(f.LabelPoint(1));
    PumpUntilIdle();
    // Waits out the delay after the first click as well, to show that a click which merely selects
    // starts no edit, however long one waits.
    HeadlessDesktop::AdvanceTime(GetDoubleClickTime() + 100);
    PumpUntilIdle();
    EXPECT_EQ(f.Send(LVM_GETEDITCONTROL), 0) << "the first click only selects";
    marlevo::testkit::ClickAt(f.LabelPoint(1));
    PumpUntilIdle();
    // The item is selected and focused now, but the list has to wait in case a second click turns
    // this one into a double click.
    EXPECT_EQ(f.Send(LVM_GETEDITCONTROL), 0) << "not before the double-click time";
    HeadlessDesktop::AdvanceTime(GetDoubleClickTime() + 100);
    PumpUntilIdle();
    EXPECT_NE(f.Send(LVM_GETEDITCONTROL), 0);
    Events events = f.Take();
    EXPECT_NE(std::find(events.begin(), events.end(), "LVN_BEGINLABELEDIT"), events.end());
    f.Send(LVM_CANCELEDITLABEL);
}

TEST(ListView, ADragPastTheDragDistanceBeginsADragAndEndsThePress)
{
    ListFixture f(LVS_REPORT);
    f.Sample(3);
    const POINT from = f.LabelPoint(1);
    // The first move of 1 pixel stays within the drag distance; the second, 25 pixels both ways,
    // exceeds it. The item reported is the one pressed, not the one under the pointer at the end.
    marlevo::testkit::Drag(from, {POINT{from.x + 1, from.y}, POINT{from.x + 25, from.y + 25}});
    PumpUntilIdle();
    Events events = f.Take();
    std::erase_if(events, [](const std::string& e) { return e.rfind("LVN_ITEMCHANG", 0) == 0; });
    EXPECT_EQ(events, Events({"NM_SETFOCUS", "LVN_BEGINDRAG:1"})) << "no click after the drag began";
}

}  // namespace list_view_control_test
