// The report list: its fixed style, per-cell colours, the typed comparison
// and sorting by header clicks with everything of a row travelling with it.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "controls/ReportCtrl.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/controls/ControlsTestSupport.h"

using controlstest::SentMessage;
using marlevo::testkit::PixelOf;

namespace {

constexpr UINT kReportListId = 100;

// Starts each test with an empty list that has no columns. Tests call AddColumns before AddRow,
// since the cell texts need their columns. The parent records sort, check and edit messages, which
// Take() hands out in the order sent.
class ReportCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(list.Create(&parent, kReportListId, CRect(0, 0, 400, 280), WS_TABSTOP));
    }
    void TearDown() override { list.DestroyWindow(); }

    void AddColumns(const std::vector<const char*>& names, int width = 120)
    {
        // Each new column gets its colour entries right after insertion, as rows already in the
        // list would need one too.
        for (int i = 0; i < int(names.size()); ++i) {
            list.InsertColumn(i, names[size_t(i)], LVCFMT_LEFT, width);
            list.InitColumnColors(i);
        }
    }
    // Appends a row and returns its index. The first text becomes the item itself, so texts must
    // not be empty.
    int AddRow(const std::vector<const char*>& texts, DWORD_PTR data, int image)
    {
        const int row = list.InsertItem(list.GetItemCount(), texts[0], image);
        for (int column = 1; column < int(texts.size()); ++column) list.SetItemText(row, column, texts[size_t(column)]);
        // The item data goes in before the colour record, because the record takes over the item's
        // data slot and keeps the old value for GetRowData. Set afterwards, the data would
        // displace the record and GetRowColors would return null.
        list.SetItemData(row, data);
        list.AttachRowColors(row);
        return row;
    }
    // Reads one column from top to bottom, which lets a test compare the displayed order with a
    // plain list.
    std::vector<std::string> ColumnTexts(int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(static_cast<LPCSTR>(list.GetItemText(row, column)));
        return texts;
    }
    // Clicks the middle of a header item with simulated mouse input, so the sort runs through the
    // header's own notification. The item's rectangle is relative to the header control, not to
    // the list.
    void ClickHeader(int column)
    {
        CRect item;
        list.GetHeaderCtrl()->GetItemRect(column, &item);
        list.GetHeaderCtrl()->ClientToScreen(&item);
        marlevo::testkit::ClickAt(item.CenterPoint());
        marlevo::testkit::PumpUntilIdle();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // never a double click
    }

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    controlstest::ControlsParent parent{420, 300, {UM_REPORT_SORTED, UM_REPORT_CHECK_CLICKED, UM_REPORT_CELL_EDITED}};
    CReportCtrl list;
};

}  // namespace

// Checks how a pair of texts is typed before it is compared. Several rows would come out the other
// way as plain text: "A" against "10", " 5" against "3", and 03/01/2024 against 12/31/2023.
// 0x100000000 is one above 0xFFFFFFFF and would be 0 if cut to 32 bits.
TEST(ReportCompare, TypedComparisonTable)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
        const char* why;
    } cases[] = {
        {"9", "A", -1, "hexadecimal 9 below 0xA"},
        {"A", "10", -1, "0xA below 0x10, so 9, A, 10"},
        {"10", "9", 1, "decimal digit strings in numeric order"},
        {"100000000", "FFFFFFFF", 1, "hexadecimal beyond 32 bits is never cut"},
        {"1.5", "12%", -1, "a decimal point and a percent sign read as decimals"},
        {"-5", "3", -1, "a signed text is a decimal number, not hexadecimal"},
        {"3", "-5", 1, "the other way round"},
        {"12345678901234567890", "9", 1, "20 digits are beyond 64 bits: a decimal number"},
        {"12345678901234567890", "22345678901234567890", -1, "two numbers of 20 digits"},
        {" 5", "3", 1, "blanks are no hexadecimal digits"},
        {"03/01/2024", "12/31/2023", 1, "dates compare as dates, not as texts"},
        {"5", "abc", -1, "number against word: text order"},
        {"", "5", -1, "empty: text order"},
        {"", "", 0, "two empty texts"},
        {"Zed", "apple", -1, "text order is case-sensitive bytes"},
        {"\xC3\xA9t\xC3\xA9", "zoo", 1, "UTF-8 bytes in code-point order"},
    };
    // The result must be exactly -1, 0 or 1, not just have the right sign. In the UTF-8 row the
    // first byte 0xC3 is 195 unsigned, above 'z' at 122; compared as signed char it would be -61
    // and sort first.
    for (const Case& c : cases) EXPECT_EQ(CReportCtrl::CompareCellTexts(c.a, c.b), c.expected) << c.why;
}

TEST_F(ReportCtrlTest, TheStyleIsFixedToAReportWithFullRowSelection)
{
    // Calling PreCreateWindow directly shows the style before any window exists: the label-edit,
    // no-scroll and small-icon bits are dropped, the border is kept, and child, visible and scroll
    // bits are added.
    CREATESTRUCT create{};
    create.style = LVS_EDITLABELS | LVS_NOSCROLL | LVS_SMALLICON | WS_BORDER;
    list.PreCreateWindow(create);
    EXPECT_EQ(create.style, DWORD(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LVS_REPORT | WS_BORDER));
    CReportCtrl other;
    // The same rules through Create, with unwanted styles and no rectangle. The loop then holds
    // both windows to them.
    ASSERT_TRUE(other.Create(&parent, kReportListId + 1, nullptr, LVS_EDITLABELS | LVS_NOSCROLL | LVS_ICON));
    for (CReportCtrl* report : {&list, &other}) {
        const DWORD style = report->GetStyle();
        EXPECT_EQ(style & LVS_TYPEMASK, DWORD(LVS_REPORT));
        EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), DWORD(WS_CHILD | WS_VISIBLE));
        EXPECT_EQ(style & (LVS_EDITLABELS | LVS_NOSCROLL), 0u);
        // Both bits of 0x22 have to be set; the other extended bits are left open.
        EXPECT_EQ(report->GetExtendedStyle() & 0x22u, 0x22u);
    }
    CRect client, whole;
    parent.GetClientRect(&client);
    other.GetWindowRect(&whole);
    EXPECT_EQ(whole.Size(), client.Size()) << "no rectangle: the parent's client area";
    // Without a parent, creation is refused.
    EXPECT_FALSE(other.Create(nullptr, 7));
    other.DestroyWindow();
}

TEST_F(ReportCtrlTest, HeaderClicksSortAndEverythingOfARowTravelsWithIt)
{
    AddColumns({"Name", "Value"});
    // Item data 100 + i and image i record where a row started, so each can be traced back after
    // sorting.
    struct Row {
        const char* name;
        const char* value;
        COLORREF back;
        COLORREF text;
    } rows[] = {
        {"ten", "10", RGB(255, 200, 200), RGB(90, 0, 0)},
        {"nine", "9", RGB(200, 255, 200), RGB(0, 90, 0)},
        {"ay", "A", RGB(200, 200, 255), RGB(0, 0, 90)},
        {"minus", "-5", RGB(255, 255, 180), RGB(90, 90, 0)},
    };
    for (int i = 0; i < 4; ++i) {
        AddRow({rows[i].name, rows[i].value}, 100 + i, i);
        // Colours can be set here because AddRow has already attached the row's record.
        list.SetRowBackground(i, rows[i].back);
        list.GetRowColors(i)->textColors[1] = rows[i].text;
    }
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);  // "nine"

    // The first click on a column sorts it ascending, the second descending, and a click on
    // another column starts ascending again. "10" ends above "A" because it is read as 0x10 = 16
    // against 10.
    ClickHeader(1);
    EXPECT_EQ(ColumnTexts(1), (std::vector<std::string>{"-5", "9", "A", "10"}));
    ClickHeader(1);
    EXPECT_EQ(ColumnTexts(1), (std::vector<std::string>{"10", "A", "9", "-5"}));
    ClickHeader(0);
    EXPECT_EQ(ColumnTexts(0), (std::vector<std::string>{"ay", "minus", "nine", "ten"}));
    // The message carries the column, then 1 for ascending or 0 for descending.
    EXPECT_EQ(parent.Take(), (std::vector<SentMessage>{{UM_REPORT_SORTED, 1, 1}, {UM_REPORT_SORTED, 1, 0},
                                                       {UM_REPORT_SORTED, 0, 1}}));

    const auto canvas = controlstest::CaptureWindow(list);
    // After the last sort the rows are ay, minus, nine, ten, which started as 2, 3, 1, 0. Each row
    // is found again by its name, and the rest of its contents is checked against that starting
    // index.
    for (int row = 0; row < 4; ++row) {
        const CString name = list.GetItemText(row, 0);
        // This search has no upper bound: it relies on each name in the list being one of the four
        // above, and on the names being distinct.
        int original = 0;
        while (name != rows[original].name) ++original;
        EXPECT_EQ(list.GetItemText(row, 1), rows[original].value) << name;
        EXPECT_EQ(list.GetRowData(row), DWORD_PTR(100 + original)) << name;
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        ASSERT_TRUE(list.GetItem(&item));
        EXPECT_EQ(item.iImage, original) << name;
        EXPECT_EQ(list.GetRowStateFlags(row) & CReportCtrl::kRowSelected,
                  original == 1 ? DWORD(CReportCtrl::kRowSelected) : 0u)
            << name;
        ASSERT_NE(list.GetRowColors(row), nullptr);
        EXPECT_EQ(list.GetRowColors(row)->textColors[1], rows[original].text) << name;
        if (original == 1) continue;  // drawn in the selection's colours
        CRect cell;
        list.GetSubItemRect(row, 1, LVIR_BOUNDS, cell);
        // The sample sits 6 pixels from the cell's right edge, clear of the short left-aligned
        // text, so it hits plain background.
        EXPECT_EQ(canvas->rgb(cell.right - 6, cell.CenterPoint().y), PixelOf(rows[original].back))
            << name << ": the cell is painted in its row's background";
    }
}

TEST_F(ReportCtrlTest, OneRowAndEmptyListsStillReportTheSort)
{
    AddColumns({"Name"});
    // Sorting an empty list moves nothing, yet the parent is still told, with the same parameters
    // as for a full one.
    list.SortByColumn(0, TRUE);
    AddRow({"only"}, 1, 0);
    list.SortByColumn(0, FALSE);
    EXPECT_EQ(ColumnTexts(0), (std::vector<std::string>{"only"}));
    list.SortByColumn(3, TRUE);  // no such column: nothing, not even the message
    EXPECT_EQ(parent.Take(), (std::vector<SentMessage>{{UM_REPORT_SORTED, 0, 1}, {UM_REPORT_SORTED, 0, 0}}));
}

TEST_F(ReportCtrlTest, SeparatorRowsSplitTheSortIntoRunsThatStayInPlace)
{
    AddColumns({"Fruit"});
    for (const char* fruit : {"pear", "fig", "--", "plum", "kiwi", "--", "lime"}) AddRow({fruit}, 0, 0);
    // The two "--" rows cut the list into {pear, fig}, {plum, kiwi} and {lime}. Each run is sorted
    // by itself, in both directions, and no fruit crosses a separator.
    list.m_separatorText = CString("--");
    list.SortByColumn(0, TRUE);
    EXPECT_EQ(ColumnTexts(0), (std::vector<std::string>{"fig", "pear", "--", "kiwi", "plum", "--", "lime"}));
    list.SortByColumn(0, FALSE);
    EXPECT_EQ(ColumnTexts(0), (std::vector<std::string>{"pear", "fig", "--", "plum", "kiwi", "--", "lime"}));
}

TEST_F(ReportCtrlTest, RowColourOperations)
{
    AddColumns({"A", "B"});
    for (int i = 0; i < 3; ++i) AddRow({"x", "y"}, DWORD_PTR(40 + i), 0);
    const COLORREF window = GetSysColor(COLOR_WINDOW), windowText = GetSysColor(COLOR_WINDOWTEXT);

    list.SetRowBackground(1, RGB(1, 2, 3));
    EXPECT_EQ(list.GetRowColors(1)->backColors[1], RGB(1, 2, 3));
    EXPECT_EQ(list.GetRowColors(0)->backColors[1], window) << "only the row asked for";
    list.SetRowBackground(1, COLORREF(-1));
    EXPECT_EQ(list.GetRowColors(1)->backColors[0], window) << "-1 restores the window colour";
    EXPECT_EQ(list.GetRowColors(1)->backColors[1], window);

    // Row -1 addresses the rows from the top down; the part near the end of this test shows where
    // that stops.
    list.SetRowBackground(-1, RGB(9, 9, 9));
    for (int row = 0; row < 3; ++row) EXPECT_EQ(list.GetRowColors(row)->backColors[0], RGB(9, 9, 9)) << row;

    // Index 99 is past the three rows, so all of them get white text. Their backgrounds are
    // untouched: row 2 still has RGB(9, 9, 9) further down.
    list.ResetRowColumnColors(99);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list.GetRowColors(row)->textColors[1], RGB(255, 255, 255)) << "past the last row: every row";

    // Marks the entry of column 1 so that its move can be followed. InitColumnColors inserts an
    // entry at index 1 into the existing records, which grow from two to three, and the marked one
    // ends at index 2.
    list.GetRowColors(0)->textColors[1] = RGB(7, 7, 7);
    list.InsertColumn(1, "New", LVCFMT_LEFT, 50);
    list.InitColumnColors(1);
    ASSERT_EQ(list.GetRowColors(0)->textColors.GetSize(), 3);
    EXPECT_EQ(list.GetRowColors(0)->textColors[1], windowText) << "the new column's defaults";
    EXPECT_EQ(list.GetRowColors(0)->backColors[1], window);
    EXPECT_EQ(list.GetRowColors(0)->textColors[2], RGB(7, 7, 7)) << "the old entry moved up";

    EXPECT_EQ(list.GetRowData(2), DWORD_PTR(42)) << "the record keeps the row's own data";
    // Frees the record and clears the item data with it, so row 1 has nothing left that points to
    // freed memory.
    list.FreeRowColors(1);
    EXPECT_EQ(list.GetRowColors(1), nullptr);
    EXPECT_EQ(list.GetItemData(1), DWORD_PTR(0));
    // Row 0 is coloured, row 1 has no record and ends the pass, and row 2 keeps its earlier
    // colour.
    list.SetRowBackground(-1, RGB(5, 5, 5));
    EXPECT_EQ(list.GetRowColors(0)->backColors[0], RGB(5, 5, 5));
    EXPECT_EQ(list.GetRowColors(2)->backColors[0], RGB(9, 9, 9)) << "all rows stop at the first row without a record";

    // Owners can store their own value in the item data, so a lookup must recognise its records
    // without following an arbitrary number as a pointer. DeleteAllRows must cope with such a row
    // too and still count it.
    list.SetItemData(1, 12345);  // data that is no record is never taken for one
    EXPECT_EQ(list.GetRowColors(1), nullptr);
    EXPECT_EQ(list.DeleteAllRows(), 3);
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ReportCtrlTest, SpaceIsConsumedOtherKeysAreNot)
{
    AddColumns({"A"});
    AddRow({"x"}, 0, 0);
    MSG space{list.GetSafeHwnd(), WM_KEYDOWN, VK_SPACE, 0, 0, {}};
    MSG letter{list.GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, {}};
    // TRUE stops the space key from reaching the list control; FALSE lets the letter go on its
    // normal way.
    EXPECT_TRUE(list.PreTranslateMessage(&space));
    EXPECT_FALSE(list.PreTranslateMessage(&letter));
}

// A coloured list sorted by its value column, as an operator sees it.
TEST(ReportCtrlGolden, ColouredSortedListAt96And144Dpi)
{
    for (int dpi : {96, 144}) {
        // The desktop with its DPI has to exist before the windows that are laid out and drawn at
        // that DPI.
        marlevo::testkit::HeadlessDesktop screen(640, 480, dpi);
        CReportCtrl report;
        controlstest::ControlsParent window(360, 160, {});
        ASSERT_TRUE(report.Create(&window, kReportListId, CRect(0, 0, 360, 160), WS_TABSTOP));
        const char* names[] = {"Input", "PID", "Level"};
        for (int i = 0; i < 3; ++i) {
            report.InsertColumn(i, names[i], LVCFMT_LEFT, 110);
            report.InitColumnColors(i);
        }
        const struct {
            const char* input;
            const char* pid;
            const char* level;
            COLORREF back;
        } rows[] = {
            {"News HD", "1FF", "Error", RGB(255, 0, 0)},
            {"Sport", "21", "Message", RGB(240, 240, 240)},
            {"Radio", "100", "Cleared", RGB(120, 0, 200)},
            {"Music", "A", "Message", RGB(255, 255, 255)},
        };
        for (const auto& row : rows) {
            const int index = report.InsertItem(report.GetItemCount(), row.input);
            report.SetItemText(index, 1, row.pid);
            report.SetItemText(index, 2, row.level);
            report.AttachRowColors(index);
            report.SetRowBackground(index, row.back);
            // Strongly coloured rows switch to white text. The two light backgrounds keep the
            // default text colour, on which white would be unreadable.
            if (row.back != RGB(240, 240, 240) && row.back != RGB(255, 255, 255)) report.ResetRowColumnColors(index);
        }
        // Read as hexadecimal, the PIDs are 0xA = 10, 0x21 = 33, 0x100 = 256 and 0x1FF = 511,
        // which puts Music first, then Sport, Radio and News HD.
        report.SortByColumn(1, TRUE);
        const auto canvas = controlstest::CaptureWindow(report);
        EXPECT_TRUE(controlstest::MatchesControlsGolden(*canvas, "report_sorted_" + std::to_string(dpi)));
        // The list was declared before its parent and so is destructed after it; its window is
        // therefore destroyed by hand while the parent still exists.
        report.DestroyWindow();
    }
}

TEST_F(ReportCtrlTest, ColourChangesWhileDrawingIsOffRepaintNothingUntilItIsOn)
{
    AddColumns({"A"});
    AddRow({"x"}, 0, 0);
    // Paints whatever creation and filling left pending. The assertion then confirms a clean
    // start, without which the later checks would prove nothing.
    list.UpdateWindow();
    marlevo::testkit::PumpUntilIdle();
    RECT update{};
    ASSERT_FALSE(GetUpdateRect(list.GetSafeHwnd(), &update, FALSE));
    list.SetRedraw(FALSE);
    list.SetRowBackground(0, RGB(1, 2, 3));
    list.ResetRowColumnColors(0);
    EXPECT_FALSE(GetUpdateRect(list.GetSafeHwnd(), &update, FALSE)) << "a refill in progress paints nothing";
    list.SetRedraw(TRUE);
    EXPECT_TRUE(GetUpdateRect(list.GetSafeHwnd(), &update, FALSE)) << "drawing on again: one paint to come";
    // The area invalidated by switching drawing on is still pending here. The colour change paints
    // at once and leaves nothing to update, so that area is gone as well.
    list.SetRowBackground(0, RGB(4, 5, 6));
    EXPECT_FALSE(GetUpdateRect(list.GetSafeHwnd(), &update, FALSE)) << "with drawing on, the change is painted at once";
}
