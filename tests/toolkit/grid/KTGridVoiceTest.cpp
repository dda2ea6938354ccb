// What the grid tells its owner and asks its user: each sender's message
// with its wParam and lParam and what the grid does with the answer, the
// range notifications round every range it marks, the tooltip texts of
// the header, its buttons and the cells, the find dialog's glue and the
// result messages, the two questions before cells are overwritten, the
// column button's filter menu, and a grid attached to an existing window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GridEditFixture.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/dialogs/KTBaseFindDlg.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/grid/KTGridMessages.h"

using namespace gridtest;
namespace script = marlevo::testkit;

namespace grid_voice {

// One message the owner window received.
struct Heard {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // For WM_NOTIFY: the range record as it was while sent.
    DAVI_GRID_RANGE_NOTIFY range{};
    // For the find result: the record as it was while sent.
    DAVI_GRID_FIND_RESULT found{};
};

// A grid that answers tooltips for cells and header buttons, and records
// its filter menu instead of tracking it.
class VoiceGrid : public CKTGridCtrl {
public:
    void GetCellToolTip(CKTGridItemID id, CString& text, CString& description) override
    {
        // The text carries the row and column, so an expected string such as "cell 2,0" also
        // proves which cell the grid asked about.
        text.Format("cell %d,%d", id.m_nRow, id.m_nColumn);
        description = cellDescription;
    }
    CString GetHeaderButtonToolTip(int column) override
    {
        CString text;
        text.Format("filter %d", column);
        return text;
    }
    // Takes the place of tracking: nothing waits for a user's choice, and control goes straight
    // back to the grid, which then finishes its own handling of the menu.
    void TrackColumnFilterMenu(CMenu& menu, UINT firstCommand, int column, CStringList& values,
                               const CRect& /*button*/) override
    {
        // The item and value counts are read here, while the menu and the list are still alive.
        // The handle is kept as a plain number so that a test can ask later whether the menu still
        // exists.
        menus.push_back({menu.GetSafeHmenu(), menu.GetMenuItemCount(), firstCommand, column,
                         static_cast<int>(values.GetCount())});
    }
    struct Menu {
        HMENU handle;
        int items;
        UINT first;
        int column;
        int values;
    };
    std::vector<Menu> menus;
    CString cellDescription;
};

// Three columns of six rows, control id 7, under a parent that records
// what it hears and answers with `answer`.
struct Voice {
    // The order of these members matters. The desktop and the spy are built before the grid and
    // destroyed after it, so the windows have their surroundings for as long as the grid lives.
    script::HeadlessDesktop desktop;
    script::MessageSpy spy;
    HWND parent = nullptr;
    HWND other = nullptr;
    VoiceGrid grid;
    std::vector<Heard> heard;
    // Runs parallel to `heard`: entry i names the window that received message i.
    std::vector<std::string> heardBy;
    // Read when a message arrives, not when the handler is set, so a test may change it between
    // two calls.
    LRESULT answer = 0;

    // longName: column 1's caption is too long for a narrow column.
    explicit Voice(bool longName = false)
    {
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240);
        other = spy.Create("other", WS_POPUP, 0, 0, 10, 10);
        // The handler captures `this`, so a Voice must stay where it was built. It returns false
        // for messages outside the grid's list, which are neither recorded nor given `answer`.
        spy.SetHandler([this](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (!IsGridMessage(message)) return false;
            Heard h{message, wParam, lParam};
            // lParam points at a record of the sender, so its contents are copied now instead of
            // keeping the address alone. The cast relies on each WM_NOTIFY that reaches these
            // windows carrying a range record.
            if (message == WM_NOTIFY) h.range = *reinterpret_cast<DAVI_GRID_RANGE_NOTIFY*>(lParam);
            // The copy is shallow: `lpszFind` still points at the text of whoever reported the
            // result, so that text must outlive any check of it.
            if (message == VIVI_GRID_FIND_RESULT) h.found = *reinterpret_cast<DAVI_GRID_FIND_RESULT*>(lParam);
            heard.push_back(h);
            heardBy.push_back(window == parent ? "parent" : "other");
            result = answer;
            return true;
        });
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 120), CWnd::FromHandle(parent), 7));
        if (longName)
            AddColumns(grid, {"Pid", "Transport stream name", "Rate"});
        else
            AddColumns(grid, {"Pid", "Name", "Rate"});
        grid.m_nCustomRowHeight = 20;
        // Row i holds i, "n" and 10 * i, so row 3 reads 3, "n", 30.
        for (int i = 0; i < 6; ++i) {
            CKTGridRow* row = NewRow(grid, static_cast<DWORD_PTR>(i));
            Value a, b, c;
            MakeI4(a, i);
            MakeText(b, "n");
            MakeI4(c, 10 * i);
            SetCell(row, 0, a);
            SetCell(row, 1, b);
            SetCell(row, 2, c);
            grid.AppendRow(row, FALSE);
        }
        // One layout after the loop serves all six rows, and the cell rectangles the tests use
        // come from it. The pump then handles what creation left queued, before a test starts to
        // act.
        grid.AdjustLayout();
        script::PumpUntilIdle();
    }
    ~Voice()
    {
        // Some tests destroy the grid themselves, hence the check. Destroying it here and pumping
        // afterwards lets late messages arrive while `heard` and the handler's `this` are still
        // valid.
        if (grid.GetSafeHwnd() != nullptr) grid.DestroyWindow();
        script::PumpUntilIdle();
    }
    // The filter that decides what is recorded. A test of a new grid message must add it here, or
    // the message never shows up in `heard`.
    static bool IsGridMessage(UINT message)
    {
        for (UINT m : {UINT(VIVI_GRID_ITEM_CHANGED), UINT(VIVI_GRID_BEGINDRAG), UINT(VIVI_GRID_HEADERCHECKBOX_CLICK),
                       UINT(VIVI_GRID_COLUMN_CLICK), UINT(VIVI_GRID_COLUMN_BTN_CLICK),
                       UINT(VIVI_GRID_ITEM_BEGININPLACEEDIT), UINT(VIVI_GRID_HEADER_CHANGED),
                       UINT(VIVI_GRID_ON_HIDE_COLUMNCHOOSER), UINT(VIVI_GRID_FIND_RESULT), UINT(WM_NOTIFY)})
            if (message == m) return true;
        return false;
    }
    // Gives copies in the order they were sent, so neighbouring entries can be compared as a start
    // and its end.
    std::vector<Heard> Notifies() const
    {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.message == WM_NOTIFY) out.push_back(h);
        return out;
    }
    // The row is used unchecked, so it must exist. The pointer goes stale once the item is
    // replaced.
    CKTGridItem* Item(int row, int column) { return grid.GetRowById(row)->GetItem(column); }
    // The point is taken by value because ClientToScreen converts it in place. The pump lets the
    // grid handle the move before the caller asks anything that depends on the pointer.
    void PointAt(CPoint client)
    {
        grid.ClientToScreen(&client);
        marlevo::user::InjectMouseMove(client);
        script::PumpUntilIdle();
    }
};

// ---- the senders ----

struct SenderCase {
    const char* name;
    UINT message;
    // The grid's control id 7 in each case but the column chooser's, which sends 0.
    WPARAM wParam;
    // The lParam the owner must see (given the grid), and the call.
    std::function<LPARAM(Voice&)> lParam;
    std::function<LRESULT(Voice&)> send;
};

// Each sender runs with answers 0 and 1, to tell a passed-on answer from a fixed result. The
// expected lParam is a function because the begin-edit case expects the address of the grid's own
// `m_ItemInfo`, which differs from grid to grid.
TEST(GridVoice, EachSenderTellsTheOwnerWithItsParametersAndReturnsTheAnswer)
{
    const std::vector<SenderCase> cases = {
        {"begin drag", VIVI_GRID_BEGINDRAG, 7, [](Voice&) { return LPARAM(MAKELPARAM(30, 40)); },
         [](Voice& v) { return LRESULT(v.grid.OnBeginDrag(CPoint(30, 40))); }},
        {"column click", VIVI_GRID_COLUMN_CLICK, 7, [](Voice&) { return LPARAM(2); },
         [](Voice& v) { return v.grid.OnColumnClick(2); }},
        {"column button", VIVI_GRID_COLUMN_BTN_CLICK, 7, [](Voice&) { return LPARAM(1); },
         [](Voice& v) {
             // This case's answer is left out of the comparison below, so the 1 returned here
             // merely fills the signature.
             v.grid.OnColumnButtonClick(1, CRect());
             return LRESULT(1);
         }},
        {"begin edit", VIVI_GRID_ITEM_BEGININPLACEEDIT, 7,
         [](Voice& v) { return reinterpret_cast<LPARAM>(&v.grid.m_ItemInfo); },
         [](Voice& v) { return v.grid.OnBeginInplaceEdit(v.Item(1, 1)); }},
        {"header changed", VIVI_GRID_HEADER_CHANGED, 7, [](Voice&) { return LPARAM(0); },
         [](Voice& v) { return v.grid.OnHeaderChanged(); }},
        {"hide chooser", VIVI_GRID_ON_HIDE_COLUMNCHOOSER, 0, [](Voice&) { return LPARAM(0); },
         [](Voice& v) { return v.grid.OnHideColumnChooser(); }},
    };
    for (const SenderCase& c : cases) {
        for (LRESULT answer : {LRESULT(0), LRESULT(1)}) {
            // A new Voice for each answer starts with nothing recorded. As `heard` is not cleared
            // before the call, the count of one also proves that setting up the grid sent none of
            // the listed messages.
            Voice v;
            v.answer = answer;
            const LRESULT result = c.send(v);
            ASSERT_EQ(v.heard.size(), 1u) << c.name;
            EXPECT_EQ(v.heard[0].message, c.message) << c.name;
            EXPECT_EQ(v.heard[0].wParam, c.wParam) << c.name;
            EXPECT_EQ(v.heard[0].lParam, c.lParam(v)) << c.name;
            if (c.message != VIVI_GRID_COLUMN_BTN_CLICK) EXPECT_EQ(result, answer) << c.name << " answer " << answer;
        }
    }
}

TEST(GridVoice, TheItemChangeRecordNamesTheItemRowAndColumn)
{
    Voice v;
    CKTGridItem* item = v.Item(2, 1);
    DAVI_GRID_ITEM_INFO seen;
    v.spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        if (message != VIVI_GRID_ITEM_CHANGED) return false;
        EXPECT_EQ(wParam, 7u);
        // Copied inside the handler because the checks run after OnItemChanged has returned, when
        // the pointer passed in lParam may no longer be good.
        seen = *reinterpret_cast<DAVI_GRID_ITEM_INFO*>(lParam);
        return true;
    });
    v.grid.OnItemChanged(item, 2, 1);
    EXPECT_EQ(seen.pItem, item);
    EXPECT_EQ(seen.nRow, 2);
    EXPECT_EQ(seen.nCol, 1);
    EXPECT_EQ(seen.dwResultCode, 0);
}

TEST(GridVoice, TheOwnerHearsBeforeTheParentAndNoneMeansZero)
{
    Voice v;
    v.answer = 5;
    // From here the owner and the parent are different windows. The comparison with a list of one
    // name shows both that "other" was told and that "parent" was not told as well.
    v.grid.SetOwner(CWnd::FromHandle(v.other));
    EXPECT_EQ(v.grid.OnColumnClick(0), 5);
    ASSERT_EQ(v.heardBy, (std::vector<std::string>{"other"}));

    // A popup with no parent and no owner has nobody to ask, so each sender must come back with
    // zero instead of failing.
    CKTGridCtrl orphan;
    ASSERT_TRUE(orphan.CreateEx(0, kKTGridWindowClass, "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    AddColumns(orphan, {"A"});
    EXPECT_EQ(orphan.OnColumnClick(0), 0);
    EXPECT_FALSE(orphan.OnBeginDrag(CPoint(1, 1)));
    EXPECT_EQ(orphan.OnHideColumnChooser(), 0);
    EXPECT_EQ(orphan.OnHeaderChanged(), 0);
    // The missing answer counts as zero, and zero lets the grid act by itself: the state goes from
    // 0 to 1.
    orphan.OnHeaderCheckBoxClick(0);
    EXPECT_EQ(orphan.GetColumnsInfo().GetHeaderCheckState(), 1) << "nobody answered: the grid flips the box";
    orphan.DestroyWindow();
}

TEST(GridVoice, AHeaderCheckBoxAnsweredZeroFlipsAndRepaintsAnsweredOneStays)
{
    Voice v;
    v.grid.GetColumnsInfo().EnableHeaderCheckBox(TRUE);
    // One means the owner has dealt with the click, so the state stays 0. With zero the grid flips
    // it to 1, and the next click flips it back to 0, which shows a toggle and not a one-way set.
    v.answer = 1;
    v.grid.OnHeaderCheckBoxClick(0);
    EXPECT_EQ(v.grid.GetColumnsInfo().GetHeaderCheckState(), 0);
    v.answer = 0;
    v.grid.OnHeaderCheckBoxClick(0);
    EXPECT_EQ(v.grid.GetColumnsInfo().GetHeaderCheckState(), 1);
    v.grid.OnHeaderCheckBoxClick(0);
    EXPECT_EQ(v.grid.GetColumnsInfo().GetHeaderCheckState(), 0);
    // The click that changed nothing was reported too: three clicks, three messages.
    ASSERT_EQ(v.heard.size(), 3u);
    EXPECT_EQ(v.heard[2].lParam, 0) << "the column";
}

// ---- small services of the grid and its rows ----

// An item that counts the layout changes it hears.
class CountingItem : public CKTGridItem {
public:
    explicit CountingItem(const VARIANT& value) : CKTGridItem(value) {}
    // Counts without calling the base class, so the number is exactly how often the grid passed
    // the news to this item.
    void OnLayoutChanged() override { ++layouts; }
    int layouts = 0;
};

TEST(GridVoice, ClearingAValueLayoutNewsAndARowsItemHitTest)
{
    Voice v;
    EXPECT_FALSE(v.grid.ClearItemValue(nullptr));
    EXPECT_TRUE(v.grid.ClearItemValue(v.Item(3, 1)));
    // Clearing keeps the value's type: a text cell becomes an empty string, not a value of type
    // VT_EMPTY.
    EXPECT_EQ(v.Item(3, 1)->GetValue().vt, VT_BSTR);
    EXPECT_TRUE(v.Item(3, 1)->GetLabel().IsEmpty());

    Value number;
    MakeI4(number, 4);
    // The item is left to row 4 and not deleted here. The pointer stays in use afterwards just to
    // read the counter.
    auto* counting = new CountingItem(number);
    ASSERT_TRUE(v.grid.GetRowById(4)->ReplaceItem(0, counting));
    // The result is 6, the number of rows, although the grid holds 18 cells. The replaced item
    // hears the news once.
    EXPECT_EQ(v.grid.NotifyItemsLayoutChanged(), 6);
    EXPECT_EQ(counting->layouts, 1);

    CKTGridRow* row = v.grid.GetRowById(2);
    int area = -1;
    // The row looks for the point among its own cells. The centre of cell (2, 1) is found in row
    // 2, while the centre of (4, 1), in the same column, gives null because it lies in another
    // row.
    EXPECT_EQ(row->HitTestItem(&area, v.Item(2, 1)->GetRect().CenterPoint()), v.Item(2, 1));
    EXPECT_EQ(area, 2);
    EXPECT_EQ(row->HitTestItem(&area, v.Item(4, 1)->GetRect().CenterPoint()), nullptr) << "another row's cell";
}

// ---- the header button and the filter menu ----

TEST(GridVoice, APressOnAHeaderButtonOpensTheColumnsFilterMenuWhenBothSwitchesAreOn)
{
    // `menus` is how many menus should open and `expectedFirst` the first command id handed to the
    // menu.
    struct Case {
        BOOL filter, menu;
        UINT first;
        size_t menus;
        UINT expectedFirst;
    };
    // Either switch off means no menu. With both on, a first command of 0 falls back to 102, while
    // 240 is used as given.
    for (const Case& c : {Case{FALSE, TRUE, 0, 0, 0}, Case{TRUE, FALSE, 0, 0, 0}, Case{TRUE, TRUE, 0, 1, 102},
                          Case{TRUE, TRUE, 240, 1, 240}}) {
        Voice v;
        v.grid.m_bColumnFilter = c.filter;
        v.grid.m_bColumnFilterMenu = c.menu;
        v.grid.m_nColumnFilterFirstCmd = c.first;
        // The switches are set before the layout is redone, so the rectangles read below belong to
        // the header as this case configures it.
        v.grid.AdjustLayout();
        CRect cell;
        v.grid.GetColumnRect(1, cell);
        const CRect button = v.grid.GetColumnsInfo().GetColumnButtonRect(cell);
        if (c.filter) {
            ASSERT_FALSE(button.IsRectEmpty());
            CPoint press = button.CenterPoint();
            v.grid.ClientToScreen(&press);
            // A real click through the input queue, so the header's hit test is exercised as well.
            // The owner hears it even in the case where the menu switch is off, which shows that
            // the message does not depend on the menu.
            script::ClickAt(press);
            script::PumpUntilIdle();
            ASSERT_EQ(v.heard.size(), 1u);
            EXPECT_EQ(v.heard[0].message, UINT(VIVI_GRID_COLUMN_BTN_CLICK));
            EXPECT_EQ(v.heard[0].lParam, 1);
        } else {
            // With the filter off there is no button to press, so the handler is called directly
            // to show that it checks the switch itself.
            v.grid.OnColumnButtonClick(1, button);
        }
        // Has to stop the test on a mismatch, because the first entry is read below.
        ASSERT_EQ(v.grid.menus.size(), c.menus) << c.filter << c.menu;
        if (c.menus == 0) continue;
        const VoiceGrid::Menu& m = v.grid.menus[0];
        EXPECT_EQ(m.first, c.expectedFirst);
        EXPECT_EQ(m.column, 1);
        EXPECT_EQ(m.items, 0) << "no menu resource: an empty popup";
        EXPECT_EQ(m.values, 0);
        EXPECT_FALSE(::IsMenu(m.handle)) << "the grid destroys the menu afterwards";
    }
}

// ---- range notifications ----

TEST(GridVoice, EveryRangeMarkedIsFramedByTheRangeNotifications)
{
    Voice v;
    v.grid.SetCurSel(CKTGridItemID(1, 0), 0x88, TRUE);
    // Drops the notifications of the first selection, which just sets the starting cell (1, 0).
    // What follows belongs to the extension to (3, 2).
    v.heard.clear();
    v.grid.SetCurSel(CKTGridItemID(3, 2), 0x108, TRUE);
    const std::vector<Heard> notes = v.Notifies();
    ASSERT_GE(notes.size(), 2u);
    ASSERT_EQ(notes.size() % 2, 0u) << "each start has its end";
    // Pins the record's size, which the owner's reading of lParam depends on. With 8-byte pointers
    // NMHDR takes 24 bytes, which leaves 24 for the range.
    static_assert(sizeof(DAVI_GRID_RANGE_NOTIFY) == 48);
    // Steps in twos: a start must be followed directly by its own end, so ranges may come one
    // after another but never nested.
    for (size_t i = 0; i < notes.size(); i += 2) {
        // The code field is unsigned, so it is cast before being compared with a negative number.
        EXPECT_EQ(int(notes[i].range.hdr.code), -100);
        EXPECT_EQ(int(notes[i + 1].range.hdr.code), -101);
        EXPECT_EQ(notes[i].range.hdr.hwndFrom, v.grid.GetSafeHwnd());
        EXPECT_EQ(notes[i].range.hdr.idFrom, 7u);
        EXPECT_EQ(notes[i].wParam, 7u);
        EXPECT_EQ(notes[i].range.nTop, notes[i + 1].range.nTop);
        EXPECT_EQ(notes[i].range.bSelect, notes[i + 1].range.bSelect);
    }
    // The last range marked is the new block, selected.
    const DAVI_GRID_RANGE_NOTIFY& last = notes.back().range;
    EXPECT_EQ(last.bSelect, 1);
    // A range may be given from either corner, so the edges are sorted before comparing: from (1,
    // 0) to (3, 2) means rows 1 to 3 and columns 0 to 2.
    EXPECT_EQ(std::min(last.nTop, last.nBottom), 1);
    EXPECT_EQ(std::max(last.nTop, last.nBottom), 3);
    EXPECT_EQ(std::min(last.nLeft, last.nRight), 0);
    EXPECT_EQ(std::max(last.nLeft, last.nRight), 2);
    // The old range was unmarked on the way.
    bool unmarked = false;
    // It is enough that one notification carries `bSelect` 0. The test does not fix how many
    // ranges are unmarked or which ones.
    for (const Heard& h : notes) unmarked = unmarked || h.range.bSelect == 0;
    EXPECT_TRUE(unmarked);
}

// ---- tooltip texts ----

// The grid's tooltip asks for a text at the pointer: tool 1 the header, 2 the cells.
struct Ask {
    BOOL answered = FALSE;
    std::string text;
};

// Plays the tooltip control: it sends the grid the request such a control would send, with `from`
// as the sender. The grid answers for the pointer's current place, so call PointAt first.
Ask AskText(Voice& v, UINT_PTR tool, HWND from)
{
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = from;
    info.hdr.idFrom = tool;
    info.hdr.code = TTN_NEEDTEXTA;
    // A marker the grid would not produce itself. If `lpszText` still points here afterwards, the
    // grid supplied no text.
    char untouched[] = "untouched";
    info.lpszText = untouched;
    Ask ask;
    ask.answered = static_cast<BOOL>(v.grid.SendMessage(WM_NOTIFY, tool, reinterpret_cast<LPARAM>(&info)));
    // The grid may answer through its return value or by changing the pointer, and either counts.
    ask.answered = ask.answered || info.lpszText != untouched;
    // Copied into a string because the pointer may still refer to the local marker, which ends
    // with this function.
    ask.text = info.lpszText != nullptr ? info.lpszText : "";
    return ask;
}

TEST(GridVoice, TooltipTextsOfTheHeaderItsButtonsAndTheCells)
{
    Voice v(true);
    ASSERT_NE(v.grid.m_pToolTip, nullptr);
    const HWND tip = v.grid.m_pToolTip->GetSafeHwnd();
    // A caption cut off offers itself; column 1 is narrow.
    v.grid.SetColumnWidth(1, 40);
    v.grid.AdjustLayout();
    v.grid.UpdateWindow();
    CRect name, rate;
    v.grid.GetColumnRect(1, name);
    v.grid.GetColumnRect(2, rate);
    // Three pixels inside the right edge, where the header button appears once the filter is on.
    // The same point is asked without a button and with one, so the button alone makes the
    // difference.
    const CPoint rateCorner(rate.right - 3, rate.CenterPoint().y);

    struct Case {
        const char* what;
        std::function<void()> setUp;
        CPoint at;
        UINT_PTR tool;
        BOOL answered;
        std::string text;
    };
    // The points are worked out here, before any `setUp` runs, so they hold only as long as
    // turning the filter on does not move the cells.
    const std::vector<Case> cases = {
        {"a cut caption", [] {}, CPoint(name.left + 5, name.CenterPoint().y), 1, TRUE, "Transport stream name"},
        {"a caption that fits", [] {}, CPoint(rate.left + 5, rate.CenterPoint().y), 1, FALSE, "untouched"},
        {"no header buttons", [] {}, rateCorner, 1, FALSE, "untouched"},
        {"a header button",
         [&] {
             v.grid.m_bColumnFilter = TRUE;
             v.grid.AdjustLayout();
         },
         rateCorner, 1, TRUE, "filter 2"},
        {"cell tooltips off", [] {}, v.Item(2, 0)->GetRect().CenterPoint(), 2, FALSE, "untouched"},
        {"a cell", [&] { v.grid.m_bItemToolTips = TRUE; }, v.Item(2, 0)->GetRect().CenterPoint(), 2, TRUE,
         "cell 2,0"},
        {"outside the rows", [] {}, CPoint(10, 5), 2, FALSE, "untouched"},
    };
    // The order counts, because each `setUp` stays in force for the cases after it: the filter
    // goes on at the fourth case and cell tooltips at the sixth. A case that needs a switch off
    // must come before the one that turns it on.
    for (const Case& c : cases) {
        c.setUp();
        v.PointAt(c.at);
        const Ask ask = AskText(v, c.tool, tip);
        EXPECT_EQ(ask.answered, c.answered) << c.what;
        EXPECT_EQ(ask.text, c.text) << c.what;
    }
    // The last case points outside the rows and gets no text, yet the id still names the cell of
    // the case before it.
    EXPECT_EQ(v.grid.m_idToolTip, CKTGridItemID(2, 0)) << "the cell whose tooltip shows";
}

TEST(GridVoice, ACellsDescriptionGoesToTheToolkitTooltipAndAForeignTooltipIsRefused)
{
    // The process's tooltip manager makes the toolkit's control for the grid.
    CKTTooltipManager manager;
    manager.SetTooltipParams(KT_TOOLTIP_LISTBOX, RUNTIME_CLASS(CKTToolTipCtrl));
    // Built after the manager is configured, since the grid gets its tooltip control while it is
    // being created, and destroyed before the manager.
    Voice v;
    v.grid.m_bItemToolTips = TRUE;
    v.grid.cellDescription = "the stream's rate";
    v.PointAt(v.Item(1, 2)->GetRect().CenterPoint());
    auto* toolkitTip = dynamic_cast<CKTToolTipCtrl*>(v.grid.m_pToolTip);
    ASSERT_NE(toolkitTip, nullptr);
    // Tool and pointer are the same as in the request below, so the sender's handle is the one
    // difference. It is asked first, while the description is still empty, to show that a refused
    // request leaves nothing behind.
    const Ask foreign = AskText(v, 2, v.other);
    EXPECT_FALSE(foreign.answered);
    EXPECT_EQ(foreign.text, "untouched");
    EXPECT_TRUE(toolkitTip->GetDescription().IsEmpty());
    const Ask own = AskText(v, 2, toolkitTip->GetSafeHwnd());
    EXPECT_EQ(own.text, "cell 1,2");
    EXPECT_EQ(std::string(toolkitTip->GetDescription().GetString()), "the stream's rate");
}

// ---- find glue ----

TEST(GridVoice, TheFindRequestTakesTheDialogsAndTheExtraFlags)
{
    struct Case {
        DWORD dialog, extra;
        int next, matchCase, wholeWord, wholeCell, order, scope, result;
    };
    // In these cases 0x2 turns on the whole-cell match, 0x1 sets the order, and the bits of 0x30
    // reach the scope unshifted. For example, 0x1 | 0x20 gives order 1 and scope 0x20. The result
    // equals the order each time.
    for (const Case& c : {Case{FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD, 0x2 | 0x10, 1, 1, 1, 1, 0, 0x10, 0},
                          Case{0, 0x1 | 0x20, 0, 0, 0, 0, 1, 0x20, 1}, Case{FR_WHOLEWORD, 0x30, 0, 0, 1, 0, 0, 0x30, 0}}) {
        script::HeadlessDesktop desktop;
        // No window is created: filling in a request needs just the object.
        CKTGridCtrl grid;
        DAVI_GRID_FINDREPLACE_PARAM request;
        // Starts at a value other than zero, so that the reset to 0 checked below can be seen.
        request.lReserved = 99;
        EXPECT_EQ(request.bCase, 1) << "the search's own default";
        EXPECT_EQ(grid.SetFindRequest(request, c.dialog, c.extra), c.result);
        EXPECT_EQ(request.bNext, c.next);
        EXPECT_EQ(request.bCase, c.matchCase) << "match case off clears the default";
        EXPECT_EQ(request.bWholeWord, c.wholeWord);
        EXPECT_EQ(request.bWholeCell, c.wholeCell);
        EXPECT_EQ(request.nOrder, c.order);
        EXPECT_EQ(request.nScope, c.scope);
        EXPECT_EQ(request.lReserved, 0);
    }
}

TEST(GridVoice, AResultSelectsTheCellScrollsToItAndTellsTheOwner)
{
    Voice v;
    // Makes 30 rows. At a height of 20 they need 600 against a window of 120, so row 25 starts out
    // of sight and selecting it has to scroll.
    for (int i = 6; i < 30; ++i) AppendI4(v.grid, static_cast<DWORD_PTR>(i), i);
    v.grid.AdjustLayout();
    const char* text = "25";
    v.grid.OnFindResult(text, CKTGridItemID(25, 0));
    EXPECT_EQ(v.grid.GetActiveId(), CKTGridItemID(25, 0));
    EXPECT_GT(v.grid.m_nVertScrollOffset, 0) << "the found row was brought into view";
    CRect row = v.grid.GetRowById(25)->GetRect();
    EXPECT_GE(row.top, v.grid.m_rectList.top);
    EXPECT_LE(row.bottom, v.grid.m_rectList.bottom);
    // A failed search is reported with the same message as a hit, and -1 for both row and column
    // tells them apart.
    v.grid.OnFindNotFound(text);
    std::vector<Heard> results;
    for (const Heard& h : v.heard)
        if (h.message == VIVI_GRID_FIND_RESULT) results.push_back(h);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].wParam, 7u);
    EXPECT_EQ(results[0].found.nRow, 25);
    EXPECT_EQ(results[0].found.nColumn, 0);
    // Compares addresses, not characters: the record must hand on the caller's own pointer.
    EXPECT_EQ(results[0].found.lpszFind, text);
    EXPECT_EQ(results[1].found.nRow, -1);
    EXPECT_EQ(results[1].found.nColumn, -1);
    EXPECT_EQ(results[1].found.lpszFind, text);
}

TEST(GridVoice, TheFindDialogOpensOnceWithTheLastTextAndIsForgottenWhenItGoes)
{
    Voice v;
    // The last text is static and shared by every grid in the process. It is set through the
    // returned reference and emptied again at the end, so that later tests do not inherit it.
    CKTGridCtrl::LastFindText() = "pid 256";
    ASSERT_TRUE(v.grid.ShowFindDialog(TRUE));
    CKTBaseFindDlg* dialog = v.grid.GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetDialog()->GetSafeHwnd(), nullptr);
    EXPECT_EQ(std::string(dialog->GetFindString().GetString()), "pid 256");
    EXPECT_EQ(dialog->GetOwnerWindow(), v.grid.GetSafeHwnd());
    EXPECT_TRUE(v.grid.ShowFindDialog(TRUE)) << "the same dialog brought forward";
    EXPECT_EQ(v.grid.GetFindDialog(), dialog);
    // `dialog` must not be used after this. The grid is asked afresh once the pump has run.
    dialog->DestroyDialog();
    script::PumpUntilIdle();
    EXPECT_EQ(v.grid.GetFindDialog(), nullptr);
    // A grid destroyed with its dialog open takes the dialog with it.
    ASSERT_TRUE(v.grid.ShowFindDialog(FALSE));
    // The handle is taken beforehand because neither the grid's window nor the dialog can be asked
    // for it after the destruction.
    const HWND window = v.grid.GetFindDialog()->GetDialog()->GetSafeHwnd();
    v.grid.DestroyWindow();
    script::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(window));
    CKTGridCtrl::LastFindText().Empty();
}

// ---- the two questions ----

TEST(GridVoice, TheClearAndReplaceQuestionsAreYesOrNo)
{
    Voice v;
    struct Case {
        const char* text;
        int button;
        BOOL result;
        std::function<BOOL()> ask;
    };
    const std::vector<Case> cases = {
        {"Do you want to clear the contents of the cells?", IDYES, TRUE,
         [&] { return v.grid.ConfirmClearCells(&v.grid); }},
        {"Do you want to clear the contents of the cells?", IDNO, FALSE,
         [&] { return v.grid.ConfirmClearCells(&v.grid); }},
        {"Do you want to replace the contents of the destination cells?", IDYES, TRUE,
         [&] { return v.grid.ConfirmReplaceCells(&v.grid); }},
        {"Do you want to replace the contents of the destination cells?", IDNO, FALSE,
         [&] { return v.grid.ConfirmReplaceCells(&v.grid); }},
    };
    for (const Case& c : cases) {
        // Must exist before the question is asked, since it supplies the button. It is scripted
        // for one box and lives for one case, so a second box or an unused answer would show in
        // the counts below.
        script::ScriptedMessageBoxAnswerer answerer({{c.text, {c.button, 0}}});
        EXPECT_EQ(c.ask(), c.result) << c.text;
        ASSERT_EQ(answerer.Presented().size(), 1u);
        EXPECT_EQ(answerer.Presented()[0].text, c.text);
        EXPECT_EQ(answerer.Remaining(), 0u);
    }
}

// ---- a grid attached to an existing window ----

int ChildCount(HWND window)
{
    int count = 0;
    ::EnumChildWindows(
        window,
        [](HWND, LPARAM counter) {
            ++*reinterpret_cast<int*>(counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST(GridVoice, AGridAttachedToAnExistingWindowSetsItselfUpOnce)
{
    script::HeadlessDesktop desktop;
    script::MessageSpy spy;
    const HWND parent = spy.Create("dialog", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240);
    CKTGridCtrl made;
    ASSERT_TRUE(made.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), CWnd::FromHandle(parent), 5));
    // The reference for the attached grid: a set-up that ran twice would leave more windows than
    // this.
    const int madeChildren = ChildCount(made.GetSafeHwnd());

    // A window of the grid's class made without a C++ grid, as a dialog template would make it.
    // The object is joined to it afterwards by SubclassWindow.
    const HWND placeholder = ::CreateWindowExA(0, kKTGridWindowClass, "", WS_CHILD | WS_VISIBLE, 0, 100, 200, 100,
                                               parent, reinterpret_cast<HMENU>(6), nullptr, nullptr);
    ASSERT_NE(placeholder, nullptr);
    CKTGridCtrl attached;
    // Confirms that the set-up has not run yet, so the scroll bars found afterwards must come from
    // attaching.
    ASSERT_EQ(attached.m_wndScrollVert.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(attached.SubclassWindow(placeholder));
    EXPECT_NE(attached.m_wndScrollVert.GetSafeHwnd(), nullptr) << "the set-up ran";
    EXPECT_NE(attached.m_wndScrollHorz.GetSafeHwnd(), nullptr);
    EXPECT_EQ(attached.m_nDpi, 96);
    EXPECT_EQ(ChildCount(placeholder), madeChildren) << "made or attached, the grid sets up its windows once";
    AddColumns(attached, {"A", "B"});
    AppendI4(attached, 0, 1);
    attached.AdjustLayout();
    EXPECT_FALSE(attached.GetRowById(0)->GetItem(1)->GetRect().IsRectEmpty()) << "the attached grid lays out";
    attached.DestroyWindow();
    made.DestroyWindow();
}

}  // namespace grid_voice

namespace grid_voice {

TEST(GridVoice, AKeyOrAPressTakesTheInPlaceTipAwayAndTheKeyGoesOn)
{
    Voice v;
    v.grid.SetFocus();
    // The starting cell for the first pass: Down moves from (2, 0) to (3, 0). The second pass then
    // clicks row 1 and must end at (1, 0).
    v.grid.SetCurSel(CKTGridItemID(2, 0), 0x88, TRUE);
    for (const BOOL key : {TRUE, FALSE}) {
        // The tip lies over row 4, away from the cell clicked in row 1, so the press lands on the
        // grid and not on the tip.
        CRect over = v.Item(4, 1)->GetRect();
        v.grid.ClientToScreen(over);
        v.grid.m_ToolTip.ShowAt(over, "a long cell text", FALSE);
        ASSERT_TRUE(v.grid.m_ToolTip.IsWindowVisible());
        if (key) {
            script::PressKey(VK_DOWN);
        } else {
            CPoint at = v.Item(1, 0)->GetRect().CenterPoint();
            v.grid.ClientToScreen(&at);
            script::ClickAt(at);
        }
        gridtest::PumpWithPreTranslate();
        EXPECT_FALSE(v.grid.m_ToolTip.IsWindowVisible()) << key;
        EXPECT_EQ(v.grid.GetActiveId(), key ? CKTGridItemID(3, 0) : CKTGridItemID(1, 0)) << "handled as ever";
    }
}

}  // namespace grid_voice

namespace grid_voice {

class FindApp : public CWinApp {
public:
    FindApp() : CWinApp("Marlevo") {}
};

TEST(GridVoice, AModalFindDisablesTheMainWindowUntilTheDialogOrTheGridGoes)
{
    FindApp app;
    // The application outlives both passes, but each pass gets a new grid and parent. First the
    // dialog is closed by itself, then the grid goes while the dialog is open, and both must
    // enable the main window again.
    for (const BOOL gridGoes : {FALSE, TRUE}) {
        Voice v;
        CWnd* main = CWnd::FromHandle(v.parent);
        // The grid's parent serves as the main window, the one a modal find has to disable.
        app.m_pMainWnd = main;
        v.grid.m_bModalFindDialog = TRUE;
        ASSERT_TRUE(v.grid.ShowFindDialog(TRUE));
        EXPECT_FALSE(main->IsWindowEnabled()) << gridGoes;
        // Kept as a handle because the grid can no longer name the dialog once either of them is
        // gone.
        const HWND dialog = v.grid.GetFindDialog()->GetDialog()->GetSafeHwnd();
        if (gridGoes)
            v.grid.DestroyWindow();
        else
            v.grid.GetFindDialog()->DestroyDialog();
        script::PumpUntilIdle();
        EXPECT_FALSE(::IsWindow(dialog)) << gridGoes;
        EXPECT_TRUE(main->IsWindowEnabled()) << gridGoes;
        // These two checks need a living grid, so they are skipped in the pass that destroys it.
        if (!gridGoes) {
            EXPECT_EQ(v.grid.GetFindDialog(), nullptr);
            EXPECT_EQ(::GetFocus(), v.grid.GetSafeHwnd()) << "the grid takes the focus back";
        }
        // Cleared before the Voice ends with this pass, so the application does not keep a pointer
        // to a window that is going away.
        app.m_pMainWnd = nullptr;
    }
}

}  // namespace grid_voice
