/*
 * Implements the list view window class: report, icon, small-icon and list views over one
 * ListState per window. Handle sends control messages to ItemMessage and then LookMessage, and the
 * rest to WindowMessage; changes to rows, columns or sizes end in Changed, which clamps the
 * scroll, sets the bars and repaints. Notifications run the parent's code, which may alter rows or
 * destroy the window, so the code after one fetches the state again through Live and, where it
 * must follow a row, holds its id and not its index. Metrics and item rectangles are computed on
 * demand from the state.
 */
#include "platform/controls/ListViewControl.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/CommonControlKit.h"
#include "platform/controls/ItemTip.h"
#include "platform/controls/ItemViewCommon.h"
#include "platform/controls/LabelEdit.h"
#include "platform/controls/ListView.h"

namespace marlevo::controls {
namespace {

// Runs from a click on a label that was already selected and focused until the double-click time
// is over; WM_TIMER then opens the label edit. A double click kills it first.
constexpr UINT_PTR kEditTimer = 1;
// Size of the buffer offered to the parent for callback text. Text the parent returns through a
// pointer of its own is cut to the same length.
constexpr int kCallbackTextBytes = 1024;
constexpr int kHeaderId = 0;

// One cell as the caller stored it. With callback set, text is empty and ShowCell asks the parent
// for it at each use; an image of I_IMAGECALLBACK is asked for in the same way.
struct Cell {
    std::string text;
    bool callback = false;
    int image = I_IMAGENONE;
};

// One item with all its cells. Ids start at 1 and are not reused while the list lives, so an id
// can be held across a notification and looked up again after rows have shifted, been sorted or
// been deleted.
struct Row {
    uint64_t id = 0;
    std::vector<Cell> cells;  // by sub-item; cell 0 is the item's own label
    // LVIS bits, with the index of the state image in bits 12 to 15. With check boxes, index 1 is
    // the clear box and 2 the checked one.
    UINT state = 0;
    LPARAM param = 0;
    int indent = 0;
};

// A report column. Its subItem names the cell it shows, which need not be the column's own index,
// since callers may set it; code that goes from a column to a cell has to pass through subItem.
struct Column {
    std::string text;
    int width = 0;
    int format = LVCFMT_LEFT;
    int subItem = 0;
    int image = -1;
};

// All that one list view window remembers. Fields such as hot, editing, pressItem and
// editCandidate are plain row indexes, so code that removes a row must run ForgetRow to keep them
// on the right row.
struct ListState {
    std::deque<Row> rows;
    std::vector<Column> columns;
    // Holds each index of columns exactly once. Painting and hit tests use these values on columns
    // without a range check, so inserting or deleting a column must renumber them in the same
    // step.
    std::vector<int> order;  // column indexes left to right
    uint64_t nextId = 1;
    HWND header = nullptr;
    HIMAGELIST normalImages = nullptr;
    HIMAGELIST smallImages = nullptr;
    HIMAGELIST stateImages = nullptr;
    // The check box images the list made itself. While they are in use stateImages holds the same
    // handle, and comparing the two tells them apart from a state list set by the caller.
    HIMAGELIST ownChecks = nullptr;
    // Kept as WM_SETFONT gave it; the list does not delete it.
    HFONT font = nullptr;
    DWORD extended = 0;
    COLORREF background = CLR_DEFAULT;
    COLORREF text = CLR_DEFAULT;
    COLORREF textBack = CLR_DEFAULT;
    UINT callbackMask = 0;
    int top = 0;          // first row (report) or first column (list)
    int xOffset = 0;      // report: pixels; icon views: pixels
    int yOffset = 0;      // icon views: pixels
    int listColumnWidth = 0;
    // An id and not an index, so the anchor of a shift selection follows its row through sorting
    // and deletions elsewhere. 0, or the id of a deleted row, reads as no mark.
    uint64_t markId = 0;  // the selection mark's row
    // A hint and no more: IndexOfId compares the id found at this index before using it, so a
    // stale or out-of-range value does no harm.
    mutable int lastFound = 0;  // where IndexOfId found a row last
    mutable int fontHeight = 0; // of the current font at the DPI, 0 until measured
    int hot = -1;
    HWND tooltips = nullptr;
    HWND ownTip = nullptr;  // the tooltip the list made itself
    bool tipMade = false;   // made on first need, once
    int tipItem = -1;       // whose label the tooltip's tool covers
    std::string tipText;    // the last text given to the tooltip
    bool tipOverLabel = false;  // that text is the label, shown over it
    bool tile = false;      // the tile view: the large-icon style, reported as LV_VIEW_TILE
    // Both bars are off when the window was created with LVS_NOSCROLL; UpdateBars then leaves the
    // window's scroll bars alone.
    bool verticalBar = true;
    bool horizontalBar = true;
    // The WM_SETREDRAW flag. While false, UpdateBars and Repaint do nothing, and switching it back
    // on runs Changed to catch up with everything done in between.
    bool redraw = true;
    bool focused = false;
    HWND edit = nullptr;
    // The row under edit. ForgetRow sets it to -1 when that row is deleted, and EndEdit then
    // closes the edit without LVN_ENDLABELEDIT.
    int editing = -1;
    bool pressing = false;
    POINT pressAt{};
    int pressItem = -1;
    bool pressWasSelected = false;  // the pressed item was selected before the press
    // The row whose label edit waits for the timer. Deleting a row, sorting, starting a drag or a
    // double click sets it to -1, and a timer that still fires then does nothing.
    int editCandidate = -1;
};

// Gives null once the window is gone. Call it after anything that sends a message to the parent:
// the handler may have destroyed the list, and a ListState pointer from before the call can then
// no longer be used.
ListState* Live(HWND window)
{
    return IsWindow(window) ? StateOf<ListState>(window) : nullptr;
}

DWORD ListStyle(HWND window)
{
    return DWORD(GetWindowLongPtrA(window, GWL_STYLE));
}

// Read from the window style at each call, so there is no second copy of the view to keep in step;
// the tile view also reads as LVS_ICON here.
UINT View(HWND window)
{
    return ListStyle(window) & LVS_TYPEMASK;
}

RECT ListClient(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

int Count(const ListState& s)
{
    return int(s.rows.size());
}

// Messages pass "no item" as -1 in a WPARAM; the cast to int makes that -1 again, and the first
// test rejects it.
bool ValidItem(const ListState& s, WPARAM index)
{
    return int(index) >= 0 && int(index) < Count(s);
}

// The row of an id: near the last one found first, since callers walk rows in order.
int IndexOfId(const ListState& s, uint64_t id)
{
    // 0 is no row's id and stands for "none", as in an unset selection mark.
    if (!id)
        return -1;
    const int count = int(s.rows.size());
    // After finding row 7 the next search tries 7, 8 and 6 before it scans the list. A walk over
    // the rows in either direction therefore costs a few compares per row, and a full scan is left
    // to jumps.
    for (int near : {s.lastFound, s.lastFound + 1, s.lastFound - 1})
        if (near >= 0 && near < count && s.rows[size_t(near)].id == id)
            return s.lastFound = near;
    for (int k = 0; k < count; ++k)
        if (s.rows[size_t(k)].id == id)
            return s.lastFound = k;
    return -1;
}

// Null for a sub-item that was not stored yet, since cells grows just as far as the highest one
// set. ShowCell turns that into empty text and no image.
const Cell* CellOf(const Row& row, int subItem)
{
    return subItem >= 0 && size_t(subItem) < row.cells.size() ? &row.cells[size_t(subItem)] : nullptr;
}

// ---- Metrics ------------------------------------------------------------------------------

struct Metrics {
    int fontHeight;
    int rowHeight;   // report, small icon and list rows
    int headerHeight;
    SIZE smallImage;
    SIZE normalImage;
    SIZE stateImage;
    int margin;
    SIZE iconCell;   // icon view
    SIZE smallCell;  // small-icon view
    int listColumn;  // list view
};

// Works out the pixel sizes of the moment from the font, the image lists, the header and the DPI.
// Apart from the font height nothing is cached, so a caller may hold the result across a short
// operation but has to ask again after a change of font, images or view.
Metrics MetricsOf(HWND window, const ListState& s)
{
    Metrics m{};
    // Measured on first use and kept, even though s is const; WM_SETFONT, a DPI change and a theme
    // change put it back to 0.
    if (!s.fontHeight)
        s.fontHeight = FontHeightOf(window, s.font);
    m.fontHeight = s.fontHeight;
    m.smallImage = ImageListSize(s.smallImages);
    m.normalImage = ImageListSize(s.normalImages);
    m.stateImage = ImageListSize(s.stateImages);
    m.margin = ScaleForWindow(window, 2);
    // A row is as high as its tallest part: with a 15-pixel font, 3 pixels of spacing and 16-pixel
    // images it is max(18, 16, 16) = 18.
    m.rowHeight = std::max({m.fontHeight + ScaleForWindow(window, 3), int(m.smallImage.cy), int(m.stateImage.cy)});
    RECT header{};
    // A header that does not show takes no height, so the rows then begin at the top of the client
    // area.
    if (s.header && IsWindowVisible(s.header) && View(window) == LVS_REPORT) {
        GetWindowRect(s.header, &header);
        m.headerHeight = header.bottom - header.top;
    }
    const int icon = m.normalImage.cx ? m.normalImage.cx : ScaleForWindow(window, 32);
    // Room for the icon and two lines of label. With 32-pixel icons, margin 2 and font height 15
    // the cell is max(75, 32 + 8) = 75 wide and 32 + 30 + 8 = 70 high.
    m.iconCell = SIZE{std::max(ScaleForWindow(window, 75), icon + 4 * m.margin),
                      std::max(int(m.normalImage.cy), ScaleForWindow(window, 32)) + 2 * m.fontHeight + 4 * m.margin};
    m.smallCell = SIZE{ScaleForWindow(window, 120), m.rowHeight};
    m.listColumn = s.listColumnWidth > 0 ? s.listColumnWidth : ScaleForWindow(window, 120);
    return m;
}

// Counts whole rows below the header; a last row that shows in part is left out, which is why
// VisibleRange adds one. The result is 0 for a window lower than one row, so callers that step by
// a page raise it to 1.
int PageRows(HWND window, const Metrics& m)
{
    return std::max(0, int(ListClient(window).bottom - m.headerHeight) / std::max(1, m.rowHeight));
}

// Adds up the widths in display order until it meets the column. With widths 100, 50 and 80 and
// the order 2, 0, 1, column 1 starts at 80 + 100 = 180. Scrolling is not included, and without any
// columns the result is 0.
int ColumnLeft(const ListState& s, int column)
{
    int x = 0;
    for (int index : s.order) {
        if (index == column)
            return x;
        x += s.columns[size_t(index)].width;
    }
    return x;
}

int TotalWidth(const ListState& s)
{
    int width = 0;
    for (const Column& column : s.columns)
        width += column.width;
    return width;
}

// Icon views: cells per line (icon, small icon: per row; list: per column).
int PerLine(HWND window, const Metrics& m)
{
    // The lower limit of 1 lets callers divide by the result even when the window is smaller than
    // one cell.
    const RECT client = ListClient(window);
    switch (View(window)) {
    case LVS_ICON: return std::max(1, int(client.right) / int(m.iconCell.cx));
    case LVS_SMALLICON: return std::max(1, int(client.right) / int(m.smallCell.cx));
    case LVS_LIST: return std::max(1, int(client.bottom) / m.rowHeight);
    default: return 1;
    }
}

// The item's cell in the views other than report, in client coordinates.
RECT GridCell(HWND window, const ListState& s, const Metrics& m, int index)
{
    const int per = PerLine(window, m);
    switch (View(window)) {
    case LVS_ICON: {
        const int x = (index % per) * m.iconCell.cx - s.xOffset, y = (index / per) * m.iconCell.cy - s.yOffset;
        return RECT{x, y, x + m.iconCell.cx, y + m.iconCell.cy};
    }
    case LVS_SMALLICON: {
        const int x = (index % per) * m.smallCell.cx - s.xOffset, y = (index / per) * m.smallCell.cy - s.yOffset;
        return RECT{x, y, x + m.smallCell.cx, y + m.smallCell.cy};
    }
    default: {
        const int x = (index / per - s.top) * m.listColumn, y = (index % per) * m.rowHeight;
        return RECT{x, y, x + m.listColumn, y + m.rowHeight};
    }
    }
}

// As wide as all columns together, moved left by the horizontal scroll. With a 20-pixel header,
// 18-pixel rows and top 5, row 7 starts at 20 + 2 * 18 = 56. A row above top gets a position above
// the first visible one.
RECT RowBounds(HWND window, const ListState& s, const Metrics& m, int index)
{
    const int y = m.headerHeight + (index - s.top) * m.rowHeight;
    return RECT{-s.xOffset, y, TotalWidth(s) - s.xOffset, y + m.rowHeight};
}

// The rectangles of one item in client coordinates. Hit tests, the rectangle messages, label
// editing and the drawing of the views other than report share them; DrawReportCell lays out its
// cells itself, so a change in PartsOf for the report view has to be repeated there.
struct ItemParts {
    RECT bounds;
    RECT state;
    RECT icon;
    RECT label;
};

// Lays out one item. labelWidth is the measured width of the label text and comes from the caller,
// because fetching the text may ask the parent, and the references held here might not survive
// that.
ItemParts PartsOf(HWND window, const ListState& s, const Metrics& m, int index, int labelWidth)
{
    ItemParts p{};
    const UINT view = View(window);
    if (view == LVS_ICON) {
        const RECT cell = GridCell(window, s, m, index);
        const int icon = m.normalImage.cx ? m.normalImage.cx : ScaleForWindow(window, 32);
        const int iconHeight = m.normalImage.cy ? m.normalImage.cy : ScaleForWindow(window, 32);
        const int cx = (cell.left + cell.right) / 2;
        p.icon = RECT{cx - icon / 2 - m.margin, cell.top, cx + icon / 2 + m.margin, cell.top + iconHeight + 2 * m.margin};
        // The state image stands left of the icon, their lower edges in line. With a state image
        // width of 0 the rectangle is empty and no point falls into it.
        p.state = RECT{p.icon.left - m.stateImage.cx, p.icon.bottom - m.stateImage.cy, p.icon.left, p.icon.bottom};
        // In a 75-pixel cell with margin 2 the label gets at most 71 pixels. A 50-pixel text makes
        // it 54 wide with one line, a 100-pixel text 71 wide with two lines.
        const int width = std::min(labelWidth + 2 * m.margin, int(cell.right - cell.left) - 2 * m.margin);
        const int lines = labelWidth + 2 * m.margin > width ? 2 : 1;
        p.label = RECT{cx - width / 2, p.icon.bottom, cx - width / 2 + width, p.icon.bottom + lines * m.fontHeight + m.margin};
        p.bounds = RECT{std::min(p.label.left, p.icon.left), cell.top, std::max(p.label.right, p.icon.right), p.label.bottom};
        return p;
    }
    RECT line = view == LVS_REPORT ? RowBounds(window, s, m, index) : GridCell(window, s, m, index);
    // In report view the parts of the item sit in column 0, wherever that column is displayed,
    // while the bounds stay the whole row.
    int x = view == LVS_REPORT ? line.left + ColumnLeft(s, 0) : line.left;
    p.state = RECT{x, line.top, x + m.stateImage.cx, line.bottom};
    x += m.stateImage.cx;
    // One step of indent is as wide as one small image, and it counts in report view alone.
    const int indent = view == LVS_REPORT && ValidItem(s, WPARAM(index)) ? s.rows[size_t(index)].indent * m.smallImage.cx : 0;
    x += indent;
    p.icon = RECT{x, line.top, x + m.smallImage.cx, line.bottom};
    x += m.smallImage.cx;
    // Outside report view the label is as wide as its text plus a margin on both sides, cut at the
    // edge of the cell. In report view it runs to the end of column 0 whatever the text.
    int right = x + labelWidth + 2 * m.margin;
    if (view == LVS_REPORT)
        right = line.left + ColumnLeft(s, 0) + (s.columns.empty() ? 0 : s.columns[0].width);
    else
        right = std::min(right, int(line.right));
    // Where column 0 is narrower than the images in it, the label comes out empty and not
    // reversed.
    p.label = RECT{x, line.top, std::max(x, right), line.bottom};
    p.bounds = view == LVS_REPORT ? line : RECT{p.state.left, line.top, p.label.right, line.bottom};
    return p;
}

// Takes an index into s.columns, not a sub-item number, and the index must be valid.
RECT SubItemRect(const ListState& s, const Metrics& m, HWND window, int index, int column)
{
    const RECT row = RowBounds(window, s, m, index);
    const int left = row.left + ColumnLeft(s, column);
    return RECT{left, row.top, left + s.columns[size_t(column)].width, row.bottom};
}

// ---- Bars and repainting ---------------------------------------------------------------------

int ContentHeight(HWND window, const ListState& s, const Metrics& m)
{
    // Rounds up to whole lines: 10 items at 4 per line make (10 + 3) / 4 = 3 lines.
    const int per = PerLine(window, m);
    const int lines = (Count(s) + per - 1) / per;
    return lines * (View(window) == LVS_ICON ? m.iconCell.cy : m.smallCell.cy);
}

// Each view gets its range in the unit it scrolls by: rows and pixels in report view, columns of
// items in list view, pixels in the icon views. nMax is the last position and counts as part of
// the range, hence the - 1; Windows hides a bar whose page covers the whole range.
void UpdateBars(HWND window, ListState& s)
{
    if (!s.redraw)
        return;
    const Metrics m = MetricsOf(window, s);
    const RECT client = ListClient(window);
    SCROLLINFO v{sizeof v, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    SCROLLINFO h = v;
    switch (View(window)) {
    case LVS_REPORT:
        v.nMax = std::max(0, Count(s) - 1);
        v.nPage = UINT(PageRows(window, m));
        v.nPos = s.top;
        h.nMax = std::max(0, TotalWidth(s) - 1);
        h.nPage = UINT(client.right);
        h.nPos = s.xOffset;
        break;
    case LVS_LIST: {
        const int per = PerLine(window, m);
        h.nMax = std::max(0, (Count(s) + per - 1) / per - 1);
        h.nPage = UINT(std::max(1, int(client.right) / m.listColumn));
        h.nPos = s.top;
        break;
    }
    default:
        // The icon views wrap at the client width, so the horizontal bar keeps an empty range.
        v.nMax = std::max(0, ContentHeight(window, s, m) - 1);
        v.nPage = UINT(client.bottom);
        v.nPos = s.yOffset;
        break;
    }
    // Showing or hiding a bar changes the client area. Windows then sends WM_SIZE, and this
    // function can be entered again with the new size before the call returns.
    if (s.verticalBar)
        SetScrollInfo(window, SB_VERT, &v, TRUE);
    if (s.horizontalBar)
        SetScrollInfo(window, SB_HORZ, &h, TRUE);
}

void Repaint(HWND window, const ListState& s)
{
    // Asks for an erase as well, since in report view Draw leaves the area below the last row to
    // WM_ERASEBKGND.
    if (s.redraw)
        InvalidateRect(window, nullptr, TRUE);
}

// Brings the scroll position back into range after the rows, columns or window size changed. With
// 100 rows and 20 to a page, top can be 80 at most; with fewer rows than a page it becomes 0.
void ClampScroll(HWND window, ListState& s)
{
    const Metrics m = MetricsOf(window, s);
    const RECT client = ListClient(window);
    switch (View(window)) {
    case LVS_REPORT:
        s.top = std::clamp(s.top, 0, std::max(0, Count(s) - PageRows(window, m)));
        s.xOffset = std::clamp(s.xOffset, 0, std::max(0, TotalWidth(s) - int(client.right)));
        break;
    case LVS_LIST: {
        // Here top counts columns: 50 items at 12 per column make 5 columns, and if 3 of them fit,
        // top is 2 at most.
        const int per = PerLine(window, m);
        const int columns = (Count(s) + per - 1) / per;
        s.top = std::clamp(s.top, 0, std::max(0, columns - int(client.right) / m.listColumn));
        break;
    }
    default:
        s.yOffset = std::clamp(s.yOffset, 0, std::max(0, ContentHeight(window, s, m) - int(client.bottom)));
        s.xOffset = 0;
        break;
    }
}

// The usual last step after a change to rows, columns, sizes or style. The clamp comes first
// because the bars take their positions from the scroll values. It still clamps while redraw is
// off.
void Changed(HWND window, ListState& s)
{
    ClampScroll(window, s);
    UpdateBars(window, s);
    Repaint(window, s);
}

// Asks the header for its place, then moves it left by xOffset and widens it by as much, so it
// scrolls with the rows and still reaches the right edge: at xOffset 40 a 300-pixel header lies at
// -40 and is 340 wide. Outside report view, or under LVS_NOCOLUMNHEADER, it is hidden.
void LayoutHeader(HWND window, ListState& s)
{
    if (!s.header)
        return;
    const bool show = View(window) == LVS_REPORT && !(ListStyle(window) & LVS_NOCOLUMNHEADER);
    if (show) {
        RECT client = ListClient(window);
        WINDOWPOS pos{};
        HDLAYOUT layout{&client, &pos};
        SendMessageA(s.header, HDM_LAYOUT, 0, LPARAM(&layout));
        SetWindowPos(s.header, nullptr, pos.x - s.xOffset, pos.y, pos.cx + s.xOffset, pos.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        ShowWindow(s.header, SW_HIDE);
    }
}

// ---- Notifications -----------------------------------------------------------------------------

LRESULT NotifyList(HWND window, UINT code, int item, int subItem, UINT newState, UINT oldState, UINT changed,
                   LPARAM param, POINT at = POINT{0, 0})
{
    // Returns the parent's answer, which matters to two callers: ChangeOne, where it refuses a
    // change, and DeleteAll, where it silences the notifications per item. The list may be gone
    // when this returns.
    NMLISTVIEW info{};
    info.iItem = item;
    info.iSubItem = subItem;
    info.uNewState = newState;
    info.uOldState = oldState;
    info.uChanged = changed;
    info.lParam = param;
    info.ptAction = at;
    return SendNotify(window, code, info.hdr);
}

LRESULT NotifyActivate(HWND window, UINT code, int item, int subItem, POINT at)
{
    NMITEMACTIVATE info{};
    info.iItem = item;
    info.iSubItem = subItem;
    info.ptAction = at;
    // The modifier keys are read at the moment of sending; GetKeyState is negative while a key is
    // down.
    if (GetKeyState(VK_CONTROL) < 0)
        info.uKeyFlags |= LVKF_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0)
        info.uKeyFlags |= LVKF_SHIFT;
    return SendNotify(window, code, info.hdr);
}

// Changes an item's state bits under `mask` with LVN_ITEMCHANGING (TRUE refuses) and LVN_ITEMCHANGED.
// Keeps focus on one item and, under LVS_SINGLESEL, selection on one. False when the list went away.
bool SetState(HWND window, int index, UINT state, UINT mask);

// Changes one row and leaves the others alone; SetState and ClearOthers are built on it. False
// means that the window is gone. An index out of range, a refusal by the parent and a state that
// is already set all count as success.
bool ChangeOne(HWND window, int index, UINT state, UINT mask)
{
    ListState* s = Live(window);
    if (!s || !ValidItem(*s, WPARAM(index)))
        return s != nullptr;
    Row& row = s->rows[size_t(index)];
    const UINT old = row.state;
    // Bits outside the mask keep their value: old 0x1001 with state 0x2000 and mask 0xF000 gives
    // 0x2001, so checking a box leaves the focus bit alone. If nothing differs, the parent hears
    // nothing.
    const UINT next = (old & ~mask) | (state & mask);
    if (next == old)
        return true;
    const uint64_t id = row.id;
    // The parent can refuse here, but it can also sort or delete rows before it answers. The row
    // is therefore found again by id, and a row deleted meanwhile ends the change quietly.
    if (NotifyList(window, LVN_ITEMCHANGING, index, 0, next, old, LVIF_STATE, row.param))
        return Live(window) != nullptr;
    if (!(s = Live(window)))
        return false;
    index = IndexOfId(*s, id);
    if (index < 0)
        return true;
    s->rows[size_t(index)].state = next;
    Repaint(window, *s);
    NotifyList(window, LVN_ITEMCHANGED, index, 0, next, old, LVIF_STATE, s->rows[size_t(index)].param);
    return Live(window) != nullptr;
}

// Takes a state bit off every item but `keep` (by id).
bool ClearOthers(HWND window, uint64_t keep, UINT bit)
{
    ListState* s = Live(window);
    if (!s)
        return false;
    // The ids are gathered before the first change, because each change notifies the parent, and a
    // handler that inserts or deletes rows would upset a loop over the rows themselves.
    std::vector<uint64_t> holders;
    for (const Row& row : s->rows)
        if ((row.state & bit) && row.id != keep)
            holders.push_back(row.id);
    for (uint64_t id : holders) {
        if (!(s = Live(window)))
            return false;
        const int index = IndexOfId(*s, id);
        if (index >= 0 && !ChangeOne(window, index, 0, bit))
            return false;
    }
    return Live(window) != nullptr;
}

bool SetState(HWND window, int index, UINT state, UINT mask)
{
    ListState* s = Live(window);
    if (!s)
        return false;
    // Index -1 addresses all items. The ids are copied first for the same reason as in
    // ClearOthers, and the focus bit is left out of the mask because one item at most should hold
    // it.
    if (index == -1) {
        std::vector<uint64_t> ids;
        for (const Row& row : s->rows)
            ids.push_back(row.id);
        // Under LVS_SINGLESEL a request to select all items loses its selection bit, while a
        // request to deselect them keeps it.
        if (ListStyle(window) & LVS_SINGLESEL)
            mask &= ~UINT(LVIS_SELECTED) | ((state & LVIS_SELECTED) ? 0u : UINT(LVIS_SELECTED));
        for (uint64_t id : ids) {
            if (!(s = Live(window)))
                return false;
            const int at = IndexOfId(*s, id);
            if (at >= 0 && !ChangeOne(window, at, state, mask & ~UINT(LVIS_FOCUSED)))
                return false;
        }
        return true;
    }
    if (!ValidItem(*s, WPARAM(index)))
        return true;
    const uint64_t id = s->rows[size_t(index)].id;
    // The other items give up the focus or the single selection before this one gets it, so the
    // parent hears the notifications in the order off, then on.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED) && !ClearOthers(window, id, LVIS_FOCUSED))
        return false;
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (ListStyle(window) & LVS_SINGLESEL) &&
        !ClearOthers(window, id, LVIS_SELECTED))
        return false;
    // The notifications above may have moved or deleted the row. For a deleted one IndexOfId gives
    // -1, which ChangeOne passes over.
    if (!(s = Live(window)))
        return false;
    return ChangeOne(window, IndexOfId(*s, id), state, mask);
}

// The focus exists just as a bit in the rows, so finding it takes a scan; -1 means that no item
// has it.
int FocusedItem(const ListState& s)
{
    for (size_t k = 0; k < s.rows.size(); ++k)
        if (s.rows[k].state & LVIS_FOCUSED)
            return int(k);
    return -1;
}

// ---- Items as the parent sees them --------------------------------------------------------------

struct ShownCell {
    std::string text;
    int image = -1;
};

// Asks the parent for callback fields of one cell; false when the list went away.
bool ShowCell(HWND window, int index, int subItem, ShownCell& shown)
{
    ListState* s = Live(window);
    // An index out of range returns true and leaves shown as the caller passed it in; false is
    // kept for a window that is gone.
    if (!s || !ValidItem(*s, WPARAM(index)))
        return s != nullptr;
    const Row& row = s->rows[size_t(index)];
    const Cell* cell = CellOf(row, subItem);
    shown.text = cell ? cell->text : "";
    shown.image = cell ? cell->image : -1;
    // Collects the fields that are marked as callbacks. A cell with none of them is answered from
    // the row and costs no message.
    UINT ask = 0;
    if (cell && cell->callback)
        ask |= LVIF_TEXT;
    if (cell && cell->image == I_IMAGECALLBACK)
        ask |= LVIF_IMAGE;
    if (!ask)
        return true;
    std::vector<char> buffer(kCallbackTextBytes, '\0');
    NMLVDISPINFOA info{};
    info.item.mask = ask;
    info.item.iItem = index;
    info.item.iSubItem = subItem;
    info.item.lParam = row.param;
    info.item.state = row.state;
    info.item.pszText = buffer.data();
    info.item.cchTextMax = kCallbackTextBytes;
    // row refers into s->rows and may dangle once the parent has run, so the id is taken out
    // beforehand.
    const uint64_t id = row.id;
    SendNotify(window, LVN_GETDISPINFOA, info.hdr);
    if (!(s = Live(window)))
        return false;
    // The parent may fill the buffer or point pszText at a string of its own. A null pointer shows
    // as empty text, and strnlen stops at the buffer's size if no terminator comes earlier.
    if (ask & LVIF_TEXT) {
        const char* text = info.item.pszText ? info.item.pszText : "";
        shown.text.assign(text, strnlen(text, kCallbackTextBytes));
    }
    if (ask & LVIF_IMAGE)
        shown.image = info.item.iImage;
    // With LVIF_DI_SETITEM the parent hands its answer over for good: it is stored in the cell and
    // the callback mark is taken off, so the next use needs no question. If the row was deleted
    // meanwhile, the answer still serves this one call.
    const int at = IndexOfId(*s, id);
    if (at >= 0 && (info.item.mask & LVIF_DI_SETITEM)) {
        Row& kept = s->rows[size_t(at)];
        if (kept.cells.size() <= size_t(subItem))
            kept.cells.resize(size_t(subItem) + 1);
        if (ask & LVIF_TEXT) {
            kept.cells[size_t(subItem)].text = shown.text;
            kept.cells[size_t(subItem)].callback = false;
        }
        if (ask & LVIF_IMAGE)
            kept.cells[size_t(subItem)].image = shown.image;
    }
    return true;
}

// Ignores case and follows the user's locale, as lstrcmpiA does.
int CompareText(const std::string& a, const std::string& b)
{
    return lstrcmpiA(a.c_str(), b.c_str());
}

// Copies the fields named in the mask. Text and image go to the given sub-item, with cells grown
// as far as needed; param and indent belong to the whole item and are taken for sub-item 0 alone.
// State is left to the callers, and a negative sub-item counts as 0.
void StoreItem(Row& row, const LVITEMA& item)
{
    const size_t sub = size_t(std::max(0, item.iSubItem));
    if (row.cells.size() <= sub)
        row.cells.resize(sub + 1);
    Cell& cell = row.cells[sub];
    if (item.mask & LVIF_TEXT) {
        // LPSTR_TEXTCALLBACKA is a marker and not a string, so it has to be recognised before
        // pszText is read.
        cell.callback = item.pszText == LPSTR_TEXTCALLBACKA;
        cell.text = cell.callback || !item.pszText ? std::string() : std::string(item.pszText);
    }
    if (item.mask & LVIF_IMAGE)
        cell.image = item.iImage;
    if (sub != 0)
        return;
    if (item.mask & LVIF_PARAM)
        row.param = item.lParam;
    if (item.mask & LVIF_INDENT)
        row.indent = std::max(0, item.iIndent);
}

// Inserts the row, reports it, and then sets focus and selection through SetState, so their
// notifications follow LVN_INSERTITEM. Returns the row's index after all of that, which the sort
// styles or a handler may have changed, or -1 when the input is refused or the row did not survive
// the handler.
LRESULT InsertItem(HWND window, ListState& s, const LVITEMA* item)
{
    if (!item || item->iSubItem != 0 || item->iItem < 0)
        return -1;
    Row row;
    row.id = s.nextId++;
    row.cells.resize(1);
    // A row starts with a clear box, unless the caller's state mask covers the state image and
    // replaces it below.
    if (s.extended & LVS_EX_CHECKBOXES)
        row.state |= INDEXTOSTATEIMAGEMASK(1);
    StoreItem(row, *item);
    // Focus and selection are held back in wanted until the row is in the list. Other state bits,
    // such as the state image, go straight into the row without a notification.
    const UINT wanted = (item->mask & LVIF_STATE) ? (item->state & item->stateMask) : 0;
    if (item->mask & LVIF_STATE)
        row.state = (row.state & ~(item->stateMask & ~UINT(LVIS_FOCUSED | LVIS_SELECTED))) |
                    (item->state & item->stateMask & ~UINT(LVIS_FOCUSED | LVIS_SELECTED));
    int index = std::min(item->iItem, Count(s));
    const DWORD style = ListStyle(window);
    if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        const bool down = (style & LVS_SORTDESCENDING) != 0;
        const std::string& text = row.cells[0].text;
        // The sort styles override the index asked for. The new row lands behind those that
        // compare equal: "b" going into a, b, c stops at c and gets index 2. Callback text is not
        // fetched for this and compares as empty.
        index = 0;
        while (index < Count(s)) {
            const int order = CompareText(s.rows[size_t(index)].cells[0].text, text);
            if (down ? order < 0 : order > 0)
                break;
            ++index;
        }
    }
    const uint64_t id = row.id;
    s.rows.insert(s.rows.begin() + index, std::move(row));
    // Points the search hint at the new row, so that IndexOfId below finds it at the first try in
    // the usual case.
    s.lastFound = index;
    Changed(window, s);
    NotifyList(window, LVN_INSERTITEM, index, 0, 0, 0, 0, 0);
    ListState* now = Live(window);
    if (!now)
        return -1;
    index = IndexOfId(*now, id);
    if (index >= 0 && (wanted & (LVIS_FOCUSED | LVIS_SELECTED)))
        SetState(window, index, wanted, wanted & (LVIS_FOCUSED | LVIS_SELECTED));
    return index;
}

// Adjusts the stored indexes for one removed row: an index equal to it becomes -1, a higher one
// moves down, so removing row 3 turns a hot item 5 into 4. Run it once for each row taken out. The
// selection mark needs nothing, as it is an id.
void ForgetRow(ListState& s, int index)
{
    if (s.hot == index)
        s.hot = -1;
    else if (s.hot > index)
        --s.hot;
    if (s.editing == index)
        s.editing = -1;
    else if (s.editing > index)
        --s.editing;
    if (s.pressItem == index)
        s.pressItem = -1;
    else if (s.pressItem > index)
        --s.pressItem;
    // A waiting label edit is dropped whichever row goes.
    s.editCandidate = -1;
}

// The row leaves the list before LVN_DELETEITEM is sent, so a parent that looks at the list in its
// handler finds it gone. The param is copied out first because the notification carries it.
LRESULT DeleteItem(HWND window, ListState& s, WPARAM index)
{
    if (!ValidItem(s, index))
        return FALSE;
    const LPARAM param = s.rows[index].param;
    ForgetRow(s, int(index));
    s.rows.erase(s.rows.begin() + int(index));
    NotifyList(window, LVN_DELETEITEM, int(index), 0, 0, 0, 0, param);
    if (ListState* now = Live(window))
        Changed(window, *now);
    return TRUE;
}

// LVN_DELETEALLITEMS, then one LVN_DELETEITEM per item unless that was answered TRUE.
LRESULT DeleteAll(HWND window)
{
    ListState* s = Live(window);
    if (!s)
        return FALSE;
    const bool quiet = NotifyList(window, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0) != 0;
    if (!(s = Live(window)))
        return TRUE;
    const int count = Count(*s);
    // Rows go from the front, and the state is fetched anew each round because a handler may
    // change the list. k counts up although the removed row is at index 0, so the parent sees the
    // indexes the rows had at the start. count is fixed beforehand, so rows added by a handler do
    // not prolong the loop.
    for (int k = 0; k < count; ++k) {
        if (!(s = Live(window)) || s->rows.empty())
            break;
        const LPARAM param = s->rows.front().param;
        ForgetRow(*s, 0);
        s->rows.pop_front();
        if (!quiet)
            NotifyList(window, LVN_DELETEITEM, k, 0, 0, 0, 0, param);
    }
    if ((s = Live(window)) != nullptr) {
        // Vertical scrolling and the mark start over. xOffset stays, as the columns are still
        // there, and Changed clamps it.
        s->top = 0;
        s->yOffset = 0;
        s->markId = 0;
        Changed(window, *s);
    }
    return TRUE;
}

LRESULT GetItem(HWND window, LVITEMA* item)
{
    ListState* s = StateOf<ListState>(window);
    if (!item || !ValidItem(*s, WPARAM(item->iItem)) || item->iSubItem < 0)
        return FALSE;
    const Row& row = s->rows[size_t(item->iItem)];
    if (item->mask & LVIF_STATE)
        item->state = row.state & item->stateMask;
    if (item->mask & LVIF_PARAM)
        item->lParam = row.param;
    if (item->mask & LVIF_INDENT)
        item->iIndent = row.indent;
    // Text and image come last because ShowCell may run the parent's code, after which row can no
    // longer be used.
    if (item->mask & (LVIF_TEXT | LVIF_IMAGE)) {
        ShownCell shown;
        if (!ShowCell(window, item->iItem, item->iSubItem, shown))
            return FALSE;
        if (item->mask & LVIF_TEXT)
            CopyText(shown.text, item->pszText, item->cchTextMax);
        if (item->mask & LVIF_IMAGE)
            item->iImage = shown.image;
    }
    return TRUE;
}

LRESULT SetItem(HWND window, ListState& s, const LVITEMA* item)
{
    if (!item || !ValidItem(s, WPARAM(item->iItem)) || item->iSubItem < 0)
        return FALSE;
    StoreItem(s.rows[size_t(item->iItem)], *item);
    Repaint(window, s);
    // State goes through SetState and not StoreItem, so that the rules for focus and single
    // selection hold and the parent is notified. Sub-items have no state of their own.
    if ((item->mask & LVIF_STATE) && item->iSubItem == 0)
        SetState(window, item->iItem, item->state, item->stateMask);
    return TRUE;
}

// ---- Columns ---------------------------------------------------------------------------------------

void SyncHeaderItem(ListState& s, int column, bool insert)
{
    // Copies a column into the header item with the same index. The two lists must match index by
    // index, because header notifications are applied to s.columns by that index alone.
    if (!s.header)
        return;
    const Column& c = s.columns[size_t(column)];
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = const_cast<char*>(c.text.c_str());
    item.cxy = c.width;
    item.fmt = (c.format & LVCFMT_JUSTIFYMASK) | HDF_STRING;
    // The image is passed on when an index is set and the format also asks for it with
    // LVCFMT_IMAGE.
    if (c.image >= 0 && (c.format & LVCFMT_IMAGE)) {
        item.mask |= HDI_IMAGE;
        item.iImage = c.image;
        item.fmt |= HDF_IMAGE;
    }
    SendMessageA(s.header, insert ? HDM_INSERTITEMA : HDM_SETITEMA, WPARAM(column), LPARAM(&item));
}

LRESULT InsertColumn(HWND window, ListState& s, WPARAM at, const LVCOLUMNA* column)
{
    if (!column || int(at) < 0)
        return -1;
    // An index past the end appends the column.
    const int index = std::min(int(at), int(s.columns.size()));
    Column c;
    // Without LVCF_SUBITEM a column shows the cell that has the number of its index at insertion.
    c.subItem = (column->mask & LVCF_SUBITEM) ? column->iSubItem : index;
    if (column->mask & LVCF_TEXT)
        c.text = column->pszText && column->pszText != LPSTR_TEXTCALLBACKA ? column->pszText : "";
    if (column->mask & LVCF_WIDTH)
        c.width = std::max(0, column->cx);
    // A column inserted at index 0 loses its justification bits, which makes it left-aligned.
    if (column->mask & LVCF_FMT)
        c.format = index == 0 ? (column->fmt & ~LVCFMT_JUSTIFYMASK) : column->fmt;
    if (column->mask & LVCF_IMAGE)
        c.image = column->iImage;
    s.columns.insert(s.columns.begin() + index, c);
    // Columns at or behind the new one move up by one, so the display order has to be renumbered
    // before the new index joins it.
    for (int& shown : s.order)
        if (shown >= index)
            ++shown;
    s.order.push_back(index);
    // Sorting puts the display back into index order: 2, 0, 1 with a new column 1 becomes 3, 0, 2,
    // 1 and then 0, 1, 2, 3.
    std::sort(s.order.begin(), s.order.end());
    SyncHeaderItem(s, index, true);
    Changed(window, s);
    return index;
}

// Removes the column from the list, the display order and the header; the order 2, 0, 1 without
// column 0 becomes 1, 0. The rows keep their cells, so a column added later with the same sub-item
// shows the old text again.
LRESULT DeleteColumn(HWND window, ListState& s, WPARAM at)
{
    if (int(at) < 0 || size_t(int(at)) >= s.columns.size())
        return FALSE;
    const int index = int(at);
    s.columns.erase(s.columns.begin() + index);
    s.order.erase(std::remove(s.order.begin(), s.order.end(), index), s.order.end());
    for (int& shown : s.order)
        if (shown > index)
            --shown;
    if (s.header)
        SendMessageA(s.header, HDM_DELETEITEM, WPARAM(index), 0);
    Changed(window, s);
    return TRUE;
}

LRESULT GetColumn(const ListState& s, WPARAM at, LVCOLUMNA* column)
{
    if (!column || int(at) < 0 || size_t(int(at)) >= s.columns.size())
        return FALSE;
    const Column& c = s.columns[at];
    if (column->mask & LVCF_TEXT)
        CopyText(c.text, column->pszText, column->cchTextMax);
    if (column->mask & LVCF_WIDTH)
        column->cx = c.width;
    if (column->mask & LVCF_FMT)
        column->fmt = c.format;
    if (column->mask & LVCF_SUBITEM)
        column->iSubItem = c.subItem;
    if (column->mask & LVCF_IMAGE)
        column->iImage = c.image;
    // The column's place on the screen counted from the left, as opposed to its index.
    if (column->mask & LVCF_ORDER)
        column->iOrder = int(std::find(s.order.begin(), s.order.end(), int(at)) - s.order.begin());
    return TRUE;
}

LRESULT SetColumn(HWND window, ListState& s, WPARAM at, const LVCOLUMNA* column)
{
    if (!column || int(at) < 0 || size_t(int(at)) >= s.columns.size())
        return FALSE;
    Column& c = s.columns[at];
    if (column->mask & LVCF_TEXT)
        c.text = column->pszText && column->pszText != LPSTR_TEXTCALLBACKA ? column->pszText : "";
    if (column->mask & LVCF_WIDTH)
        c.width = std::max(0, column->cx);
    if (column->mask & LVCF_FMT)
        c.format = column->fmt;
    if (column->mask & LVCF_SUBITEM)
        c.subItem = column->iSubItem;
    if (column->mask & LVCF_IMAGE)
        c.image = column->iImage;
    // SyncHeaderItem sends text, width and format together, so it runs once after all the fields
    // have been taken over.
    SyncHeaderItem(s, int(at), false);
    Changed(window, s);
    return TRUE;
}

// Finds the width that fits the widest cell. For callback cells this asks the parent once per row,
// so it can be slow on long lists and the list may be gone afterwards; the caller has to check
// Live before it uses the result.
int ContentWidth(HWND window, int column)
{
    ListState* s = Live(window);
    if (!s)
        return 0;
    const Metrics m = MetricsOf(window, *s);
    const int subItem = s->columns[size_t(column)].subItem;
    int widest = 0;
    for (int k = 0; k < Count(*s); ++k) {
        ShownCell shown;
        if (!ShowCell(window, k, subItem, shown) || !(s = Live(window)))
            return widest;
        widest = std::max(widest, TextWidthOf(window, s->font, shown.text));
    }
    // With a widest text of 80, margin 2 and a spacing of 4 this makes 88. The column of sub-item
    // 0 adds the state image and the icon, so 16-pixel images bring it to 120.
    widest += 2 * m.margin + ScaleForWindow(window, 4);
    if (subItem == 0)
        widest += m.stateImage.cx + m.smallImage.cx;
    else if ((s->extended & LVS_EX_SUBITEMIMAGES) && s->smallImages)
        widest += m.smallImage.cx;
    return widest;
}

// LVSCW_AUTOSIZE fits the contents, LVSCW_AUTOSIZE_USEHEADER also the caption (the last column fills
// the client area); any other negative width is 0.
LRESULT SetColumnWidth(HWND window, WPARAM at, LPARAM width)
{
    ListState* s = StateOf<ListState>(window);
    // In list view the width applies to all columns of items, and the column index is not looked
    // at. It is kept at 1 or more because other code divides by it.
    if (View(window) == LVS_LIST) {
        s->listColumnWidth = std::max(1, int(width));
        Changed(window, *s);
        return TRUE;
    }
    if (int(at) < 0 || size_t(int(at)) >= s->columns.size())
        return FALSE;
    const int column = int(at);
    int cx = int(width);
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        const bool useHeader = cx == LVSCW_AUTOSIZE_USEHEADER;
        cx = ContentWidth(window, column);
        if (!(s = Live(window)))
            return FALSE;
        if (useHeader) {
            const Metrics m = MetricsOf(window, *s);
            cx = std::max(cx, TextWidthOf(window, s->font, s->columns[size_t(column)].text) + 6 * m.margin);
            // This tests the last column on the screen, not the one with the highest index. If it
            // begins at 200 in a 500-pixel client area, it becomes at least 300 wide.
            if (!s->order.empty() && s->order.back() == column) {
                const int left = ColumnLeft(*s, column);
                cx = std::max(cx, int(ListClient(window).right) - left);
            }
        }
    } else if (cx < 0) {
        cx = 0;
    }
    s->columns[size_t(column)].width = cx;
    SyncHeaderItem(*s, column, false);
    Changed(window, *s);
    return TRUE;
}

// ---- Hit tests ---------------------------------------------------------------------------------------

struct Hit {
    // -1 when no item was hit; flags then tell whether the point lies beyond an edge of the client
    // area or on empty space.
    int item = -1;
    int subItem = 0;
    UINT flags = LVHT_NOWHERE;
};

int LabelWidth(HWND window, int index, ListState*& s)
{
    ShownCell shown;
    if (!ShowCell(window, index, 0, shown) || !(s = Live(window)))
        return 0;
    return TextWidthOf(window, s->font, shown.text);
}

// Finds the item and the part of it under a client point. Measuring the label may ask the parent
// for callback text, so a caller that goes on to use the state has to fetch it again after this
// returns.
Hit HitTest(HWND window, POINT point)
{
    Hit hit;
    ListState* s = Live(window);
    if (!s)
        return hit;
    const UINT outside = OutsideFlags(window, point, LVHT_ABOVE, LVHT_BELOW, LVHT_TOLEFT, LVHT_TORIGHT);
    if (outside) {
        hit.flags = outside;
        return hit;
    }
    const Metrics m = MetricsOf(window, *s);
    int index = -1;
    if (View(window) == LVS_REPORT) {
        if (point.y < m.headerHeight)
            return hit;
        // With top 5, a 20-pixel header and 18-pixel rows, y = 60 gives 5 + 40 / 18 = row 7.
        // Points below the last row or to the right of the last column hit nothing.
        index = s->top + (point.y - m.headerHeight) / std::max(1, m.rowHeight);
        if (index >= Count(*s) || point.x + s->xOffset >= TotalWidth(*s))
            return hit;
        int x = -s->xOffset;
        // Walks the columns as displayed and reports the sub-item number of the one under the
        // point, not its column index.
        for (int column : s->order) {
            if (point.x >= x && point.x < x + s->columns[size_t(column)].width)
                hit.subItem = s->columns[size_t(column)].subItem;
            x += s->columns[size_t(column)].width;
        }
    } else {
        // Cells do not overlap, so the first one that holds the point is the right one. The search
        // runs over all items and grows with their number.
        for (int k = 0; k < Count(*s); ++k) {
            const RECT cell = GridCell(window, *s, m, k);
            if (PtInRect(&cell, point)) {
                index = k;
                break;
            }
        }
        if (index < 0)
            return hit;
    }
    const int width = LabelWidth(window, index, s);
    if (!s)
        return Hit{};
    const ItemParts parts = PartsOf(window, *s, m, index, width);
    hit.item = index;
    if (PtInRect(&parts.state, point) && m.stateImage.cx)
        hit.flags = LVHT_ONITEMSTATEICON;
    else if (PtInRect(&parts.icon, point))
        hit.flags = LVHT_ONITEMICON;
    else if (PtInRect(&parts.label, point))
        hit.flags = LVHT_ONITEMLABEL;
    else if (View(window) == LVS_REPORT)
        hit.flags = LVHT_ONITEMLABEL;  // the rest of the row counts as its label
    else {
        // In the other views the part of a cell outside state image, icon and label belongs to no
        // item, so a plain click there clears the selection.
        hit.item = -1;
        hit.flags = LVHT_NOWHERE;
    }
    return hit;
}

LRESULT ItemRectMessage(HWND window, WPARAM index, RECT* rect)
{
    ListState* s = StateOf<ListState>(window);
    if (!rect || !ValidItem(*s, index))
        return FALSE;
    // The caller passes the LVIR code in rect->left, and the answer overwrites it, so it is read
    // before anything is written. Callers inside the list build such a RECT as well.
    const int code = rect->left;
    if (code < LVIR_BOUNDS || code > LVIR_SELECTBOUNDS)
        return FALSE;
    const int width = LabelWidth(window, int(index), s);
    if (!s)
        return FALSE;
    const Metrics m = MetricsOf(window, *s);
    const ItemParts parts = PartsOf(window, *s, m, int(index), width);
    switch (code) {
    case LVIR_BOUNDS: *rect = parts.bounds; break;
    case LVIR_ICON: *rect = parts.icon; break;
    case LVIR_LABEL: *rect = parts.label; break;
    default:
        *rect = parts.icon;
        // LVIR_SELECTBOUNDS covers the icon and the label without the state image, or the whole
        // row with full-row select in report view.
        UnionRect(rect, &parts.icon, &parts.label);
        if (View(window) == LVS_REPORT && (s->extended & LVS_EX_FULLROWSELECT))
            *rect = parts.bounds;
        break;
    }
    return TRUE;
}

LRESULT SubItemRectMessage(HWND window, WPARAM index, RECT* rect)
{
    ListState* s = StateOf<ListState>(window);
    if (!rect || !ValidItem(*s, index))
        return FALSE;
    // On entry rect->top holds the sub-item and rect->left the LVIR code; both are read before the
    // result replaces them.
    const int subItem = rect->top;
    const int code = rect->left;
    if (subItem == 0)  // the item itself, in every view
        return ItemRectMessage(window, index, rect);
    if (View(window) != LVS_REPORT)
        return FALSE;
    int column = -1;
    // The caller names a sub-item, so the column showing it has to be looked up. If several
    // columns show the same one, the last in index order is taken.
    for (size_t k = 0; k < s->columns.size(); ++k)
        if (s->columns[k].subItem == subItem)
            column = int(k);
    if (column < 0)
        return FALSE;
    const Metrics m = MetricsOf(window, *s);
    RECT cell = SubItemRect(*s, m, window, int(index), column);
    // The icon's part is a strip as wide as a small image at the left edge of the cell; other
    // codes give the whole cell.
    if (code == LVIR_ICON)
        cell.right = cell.left + m.smallImage.cx;
    *rect = cell;
    return TRUE;
}

// ---- Painting ------------------------------------------------------------------------------------------

struct Colours {
    COLORREF text;
    COLORREF back;
    // True when back has to be painted behind the text; false leaves whatever background is
    // already there.
    bool filled;
};

// A drop target, or a selected item while the list has the focus, gets the highlight colours.
// Without the focus a selected item turns grey under LVS_SHOWSELALWAYS and otherwise looks like
// any other item.
Colours ColoursOf(HWND window, const ListState& s, UINT state)
{
    const bool selected = (state & (LVIS_SELECTED | LVIS_DROPHILITED)) != 0;
    if (selected && (s.focused || (state & LVIS_DROPHILITED)))
        return {GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT), true};
    if (selected && (ListStyle(window) & LVS_SHOWSELALWAYS))
        return {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE), true};
    // A text background set by the caller is painted. With the default or CLR_NONE the list's own
    // background is reported to custom draw but not filled again.
    const bool ownBack = s.textBack != CLR_DEFAULT && s.textBack != CLR_NONE;
    return {ColourOr(s.text, COLOR_WINDOWTEXT), ownBack ? s.textBack : ColourOr(s.background, COLOR_WINDOW), ownBack};
}

// The item under the pointer is hot with track select or click activation: drawn in the hot colour
// unless selected; with click activation the hot (or the other) labels are underlined as asked.
bool ApplyHot(const ListState& s, int index, Colours& colours, HFONT& font)
{
    const DWORD ex = s.extended;
    const bool activate = (ex & (LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE)) != 0;
    const bool hot = index == s.hot && (activate || (ex & LVS_EX_TRACKSELECT));
    if (hot && !colours.filled)
        colours.text = GetSysColor(COLOR_HOTLIGHT);
    if (activate && (ex & (hot ? LVS_EX_UNDERLINEHOT : LVS_EX_UNDERLINECOLD)))
        font = UnderlinedFont(font);
    return hot;
}

// Sends NM_CUSTOMDRAW for one stage and returns the answer bits. The parent replies with colours
// by writing into info, so callers set clrText and clrTextBk first and compare them afterwards.
// The list may be gone on return.
DWORD CustomDraw(HWND window, DWORD stage, HDC dc, const RECT& rect, int item, int subItem, UINT itemState,
                 LPARAM param, NMLVCUSTOMDRAW& info)
{
    info.nmcd.dwDrawStage = stage;
    info.nmcd.hdc = dc;
    info.nmcd.rc = rect;
    info.nmcd.dwItemSpec = DWORD_PTR(item);
    info.nmcd.uItemState = itemState;
    info.nmcd.lItemlParam = param;
    info.iSubItem = subItem;
    return DWORD(SendNotify(window, NM_CUSTOMDRAW, info.nmcd.hdr));
}

// What stays the same during one Draw. It holds the window and not the ListState, which the
// drawing steps fetch anew after the parent has run. custom is the answer to CDDS_PREPAINT and
// decides whether items and the end of painting are announced.
struct PaintContext {
    HWND window;
    HDC dc;
    Metrics m;
    DWORD custom;
    COLORREF background;
};

// Draws a label cut short with an ellipsis; no cell shows more than the first few hundred characters.
void DrawText1(HDC dc, const std::string& text, RECT area, UINT format)
{
    constexpr size_t kShownBytes = 1024;
    size_t shown = std::min(text.size(), kShownBytes);
    // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back until the
    // first byte left out begins one. If a two-byte character lies at 1023 and 1024, the text is
    // cut at 1023.
    while (shown > 0 && shown < text.size() && (static_cast<unsigned char>(text[shown]) & 0xC0u) == 0x80u)
        --shown;
    DrawTextA(dc, text.data(), int(shown), &area, format | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Draws one cell in this order: fetch the text, settle the colours, let the parent in, then
// images, background and text. False means that the window is gone and painting must stop; a row
// that vanished meanwhile returns true.
bool DrawReportCell(PaintContext& p, int index, int column, DWORD itemAnswer, const Colours& rowColours,
                    HFONT rowFont)
{
    ListState* s = Live(p.window);
    if (!s || !ValidItem(*s, WPARAM(index)))
        return s != nullptr;
    // A copy, as the parent may change the columns while ShowCell asks it for text.
    const Column c = s->columns[size_t(column)];
    ShownCell shown;
    if (!ShowCell(p.window, index, c.subItem, shown) || !(s = Live(p.window)) || !ValidItem(*s, WPARAM(index)))
        return Live(p.window) != nullptr;
    const Row& row = s->rows[size_t(index)];
    RECT cell = SubItemRect(*s, p.m, p.window, index, column);
    Colours colours = rowColours;
    const bool full = (s->extended & LVS_EX_FULLROWSELECT) != 0;
    // Without full-row select the highlight of a selected row stays on the item's own column, and
    // the other cells go back to normal colours.
    if (c.subItem != 0 && !full && colours.filled && (row.state & LVIS_SELECTED))
        colours = Colours{ColourOr(s->text, COLOR_WINDOWTEXT), p.background, false};
    // Selected for each cell, because custom draw of the cell before may have left another font in
    // the DC.
    SelectObject(p.dc, rowFont);
    if (itemAnswer & CDRF_NOTIFYSUBITEMDRAW) {
        NMLVCUSTOMDRAW info{};
        info.clrText = colours.text;
        info.clrTextBk = colours.back;
        const DWORD answer = CustomDraw(p.window, CDDS_ITEMPREPAINT | CDDS_SUBITEM, p.dc, cell, index, c.subItem,
                                        0, row.param, info);
        if (!(s = Live(p.window)))
            return false;
        if (!ValidItem(*s, WPARAM(index)) || (answer & CDRF_SKIPDEFAULT))
            return true;
        // The parent's colours count when they differ from those sent. The cell is then filled if
        // its background is not that of the list.
        if (info.clrText != colours.text || info.clrTextBk != colours.back)
            colours = Colours{info.clrText, info.clrTextBk, info.clrTextBk != p.background};
        // With CDRF_NEWFONT the parent has selected a font of its own, which stays for this cell;
        // otherwise the row's font is put back.
        if (!(answer & CDRF_NEWFONT))
            SelectObject(p.dc, rowFont);
    }
    const Row& now = s->rows[size_t(index)];
    int x = cell.left;
    if (c.subItem == 0) {
        // The index is used as it stands: 1 draws image 1 of the state list, 0 means no state
        // image, and so image 0 of the list does not show.
        const UINT stateIndex = (now.state & LVIS_STATEIMAGEMASK) >> 12;
        if (s->stateImages && stateIndex)
            ImageList_Draw(s->stateImages, int(stateIndex), p.dc, x, cell.top + (p.m.rowHeight - p.m.stateImage.cy) / 2,
                           ILD_TRANSPARENT);
        // The room for state image and indent is taken even where nothing was drawn, so labels
        // line up and agree with the rectangles of PartsOf.
        x += p.m.stateImage.cx + now.indent * p.m.smallImage.cx;
    }
    const bool image = c.subItem == 0 || (s->extended & LVS_EX_SUBITEMIMAGES);
    if (image && s->smallImages) {
        if (shown.image >= 0)
            ImageList_Draw(s->smallImages, shown.image, p.dc, x, cell.top + (p.m.rowHeight - p.m.smallImage.cy) / 2,
                           ILD_TRANSPARENT | (now.state & LVIS_OVERLAYMASK));
        // The item's own column keeps the room for an icon even if this item has none, while a
        // sub-item starts its text at the edge.
        if (c.subItem == 0 || shown.image >= 0)
            x += p.m.smallImage.cx;
    }
    RECT label{x, cell.top, cell.right, cell.bottom};
    // The highlight follows the text here: four margins wider than it, which leaves two on either
    // side as in the text rectangle below, and no further than the cell. The length is capped so
    // that it fits an int.
    if (c.subItem == 0 && !full && colours.filled) {
        SIZE size{};
        GetTextExtentPoint32A(p.dc, shown.text.data(), int(std::min<size_t>(shown.text.size(), 1 << 20)), &size);
        label.right = std::min(label.right, LONG(label.left + size.cx + 4 * p.m.margin));
    }
    // With full-row select the row has been filled already; filling the cell once more lets a
    // colour from sub-item custom draw cover it.
    if (colours.filled)
        FillSolid(p.dc, full && c.subItem != 0 ? cell : label, colours.back);
    SetTextColor(p.dc, colours.text);
    SetBkMode(p.dc, TRANSPARENT);
    RECT text{label.left + 2 * p.m.margin, label.top, label.right - 2 * p.m.margin, label.bottom};
    const UINT align = (c.format & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? DT_RIGHT
                       : (c.format & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? DT_CENTER
                                                                          : DT_LEFT;
    DrawText1(p.dc, shown.text, text, DT_SINGLELINE | DT_VCENTER | align);
    return true;
}

// Draws a whole row, cell by cell in display order. The index must be valid on entry, which Draw
// checks just before. False means that the window is gone.
bool DrawReportRow(PaintContext& p, int index)
{
    ListState* s = Live(p.window);
    const Row& row = s->rows[size_t(index)];
    const RECT bounds = RowBounds(p.window, *s, p.m, index);
    Colours colours = ColoursOf(p.window, *s, row.state);
    HFONT font = ControlFont(p.window, s->font);
    const bool hot = ApplyHot(*s, index, colours, font);
    SelectObject(p.dc, font);
    DWORD answer = CDRF_DODEFAULT;
    // Items are announced if the parent asked for that in its answer to CDDS_PREPAINT. Its answer
    // here in turn decides whether the cells and the end of the item are announced.
    if (p.custom & CDRF_NOTIFYITEMDRAW) {
        NMLVCUSTOMDRAW info{};
        info.clrText = colours.text;
        info.clrTextBk = colours.back;
        UINT itemState = (row.state & LVIS_SELECTED) ? CDIS_SELECTED : 0;
        if ((row.state & LVIS_FOCUSED) && s->focused)
            itemState |= CDIS_FOCUS;
        if (hot)
            itemState |= CDIS_HOT;
        answer = CustomDraw(p.window, CDDS_ITEMPREPAINT, p.dc, bounds, index, 0, itemState, row.param, info);
        if (!(s = Live(p.window)))
            return false;
        if (!ValidItem(*s, WPARAM(index)) || (answer & CDRF_SKIPDEFAULT))
            return true;
        if (info.clrText != colours.text || info.clrTextBk != colours.back)
            colours = Colours{info.clrText, info.clrTextBk, info.clrTextBk != p.background};
        // Picks up the font the parent selected, so that DrawReportCell selects that one for the
        // cells of this row.
        if (answer & CDRF_NEWFONT)
            font = HFONT(GetCurrentObject(p.dc, OBJ_FONT));
    }
    const bool full = (s->extended & LVS_EX_FULLROWSELECT) != 0;
    if (full && colours.filled)
        FillSolid(p.dc, RECT{bounds.left, bounds.top, bounds.right, bounds.bottom}, colours.back);
    // Drawing the cells can let the parent reorder or delete columns, so the loop runs over a copy
    // and skips indexes that no longer exist.
    const std::vector<int> order = s->order;
    for (int column : order) {
        if (!(s = Live(p.window)))
            return false;
        if (size_t(column) >= s->columns.size())
            continue;
        if (!DrawReportCell(p, index, column, answer, colours, font))
            return false;
    }
    if (!(s = Live(p.window)) || !ValidItem(*s, WPARAM(index)))
        return s != nullptr;
    const Row& now = s->rows[size_t(index)];
    if ((now.state & LVIS_FOCUSED) && s->focused && !CueHidden(p.window, UISF_HIDEFOCUS)) {
        // The focus rectangle surrounds the whole row with full-row select and otherwise the label
        // in column 0.
        RECT focus = bounds;
        if (!full && !s->columns.empty()) {
            const int width = LabelWidth(p.window, index, s);
            if (!s)
                return false;
            focus = PartsOf(p.window, *s, p.m, index, width).label;
        }
        DrawFocusRect(p.dc, &focus);
    }
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        NMLVCUSTOMDRAW info{};
        CustomDraw(p.window, CDDS_ITEMPOSTPAINT, p.dc, bounds, index, 0, 0, now.param, info);
        return Live(p.window) != nullptr;
    }
    return true;
}

void DrawGridLines(const PaintContext& p, const ListState& s, int rows)
{
    const RECT client = ListClient(p.window);
    const COLORREF colour = GetSysColor(COLOR_BTNFACE);
    int x = -s.xOffset;
    for (int column : s.order) {
        x += s.columns[size_t(column)].width;
        // The line takes the last pixel inside the column, so it does not shift the next one.
        FillSolid(p.dc, RECT{x - 1, p.m.headerHeight, x, client.bottom}, colour);
    }
    // Runs at least as far as the client area reaches, which continues the grid below the last
    // item. With a 20-pixel header and 18-pixel rows the first line is at y = 20 + 18 - 1 = 37.
    for (int k = 1; k <= std::max(rows, (int(client.bottom) - p.m.headerHeight) / std::max(1, p.m.rowHeight)); ++k) {
        const int y = p.m.headerHeight + k * p.m.rowHeight - 1;
        FillSolid(p.dc, RECT{0, y, client.right, y + 1}, colour);
    }
}

// Draws one item of the icon, small-icon or list view. It follows the course of DrawReportRow, but
// has a single cell and takes its places from PartsOf. A row that vanished returns true, and false
// means that the window is gone.
bool DrawIconItem(PaintContext& p, int index)
{
    ListState* s = Live(p.window);
    ShownCell shown;
    if (!ShowCell(p.window, index, 0, shown) || !(s = Live(p.window)))
        return false;
    if (!ValidItem(*s, WPARAM(index)))
        return true;
    const Row& row = s->rows[size_t(index)];
    const UINT view = View(p.window);
    const ItemParts parts = PartsOf(p.window, *s, p.m, index, TextWidthOf(p.window, s->font, shown.text));
    DWORD answer = CDRF_DODEFAULT;
    Colours colours = ColoursOf(p.window, *s, row.state);
    HFONT font = ControlFont(p.window, s->font);
    const bool hot = ApplyHot(*s, index, colours, font);
    SelectObject(p.dc, font);
    if (p.custom & CDRF_NOTIFYITEMDRAW) {
        NMLVCUSTOMDRAW info{};
        info.clrText = colours.text;
        info.clrTextBk = colours.back;
        answer = CustomDraw(p.window, CDDS_ITEMPREPAINT, p.dc, parts.bounds, index, 0,
                            ((row.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | (hot ? CDIS_HOT : 0), row.param, info);
        if (!(s = Live(p.window)))
            return false;
        if (!ValidItem(*s, WPARAM(index)) || (answer & CDRF_SKIPDEFAULT))
            return true;
        // Colours changed by the parent fill the label here even if its background equals that of
        // the list, unlike in report view.
        if (info.clrText != colours.text || info.clrTextBk != colours.back)
            colours = Colours{info.clrText, info.clrTextBk, true};
    }
    const Row& now = s->rows[size_t(index)];
    HIMAGELIST images = view == LVS_ICON ? s->normalImages : s->smallImages;
    const SIZE imageSize = view == LVS_ICON ? p.m.normalImage : p.m.smallImage;
    const UINT stateIndex = (now.state & LVIS_STATEIMAGEMASK) >> 12;
    if (s->stateImages && stateIndex)
        ImageList_Draw(s->stateImages, int(stateIndex), p.dc, parts.state.left,
                       parts.state.top + (parts.state.bottom - parts.state.top - p.m.stateImage.cy) / 2, ILD_TRANSPARENT);
    // In icon view the image hangs one margin below the top of its box, in the other views it is
    // centred in the line. While the list has the focus, a selected item's image is blended with
    // the highlight colour.
    if (images && shown.image >= 0)
        ImageList_Draw(images, shown.image, p.dc, (parts.icon.left + parts.icon.right - imageSize.cx) / 2,
                       view == LVS_ICON ? parts.icon.top + p.m.margin
                                        : parts.icon.top + (parts.icon.bottom - parts.icon.top - imageSize.cy) / 2,
                       ILD_TRANSPARENT | ((now.state & LVIS_SELECTED) && s->focused ? ILD_BLEND50 : 0));
    // LVS_EX_HIDELABELS counts in icon view alone, and it takes the label's background and focus
    // rectangle away with the text.
    if (!(s->extended & LVS_EX_HIDELABELS) || view != LVS_ICON) {
        if (colours.filled)
            FillSolid(p.dc, parts.label, colours.back);
        SetTextColor(p.dc, colours.text);
        SetBkMode(p.dc, TRANSPARENT);
        RECT text{parts.label.left + p.m.margin, parts.label.top, parts.label.right - p.m.margin, parts.label.bottom};
        // Icon labels wrap inside their two-line box unless LVS_NOLABELWRAP is set; DT_EDITCONTROL
        // keeps a line that fits just in part from showing.
        if (view == LVS_ICON)
            DrawText1(p.dc, shown.text, text,
                      (ListStyle(p.window) & LVS_NOLABELWRAP) ? DT_SINGLELINE | DT_CENTER : DT_WORDBREAK | DT_CENTER | DT_EDITCONTROL);
        else
            DrawText1(p.dc, shown.text, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if ((now.state & LVIS_FOCUSED) && s->focused && !CueHidden(p.window, UISF_HIDEFOCUS))
            DrawFocusRect(p.dc, &parts.label);
    }
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        NMLVCUSTOMDRAW info{};
        CustomDraw(p.window, CDDS_ITEMPOSTPAINT, p.dc, parts.bounds, index, 0, 0, now.param, info);
        return Live(p.window) != nullptr;
    }
    return true;
}

// The items that can show in the client area, first and last (exclusive).
std::pair<int, int> VisibleRange(HWND window, const ListState& s, const Metrics& m)
{
    // The end is exclusive and may take in a little more than shows. In report view with 100 rows,
    // top 10 and 20 rows to a page it is 10 to 31, where row 30 is the one cut off at the bottom.
    const RECT client = ListClient(window);
    const int per = PerLine(window, m);
    switch (View(window)) {
    case LVS_REPORT: return {s.top, std::min(Count(s), s.top + PageRows(window, m) + 1)};
    case LVS_LIST: {
        const int first = s.top * per;
        return {first, std::min(Count(s), first + (int(client.right) / m.listColumn + 1) * per)};
    }
    default: {
        const int cellHeight = View(window) == LVS_ICON ? m.iconCell.cy : m.smallCell.cy;
        const int firstLine = s.yOffset / std::max(1, cellHeight);
        const int lines = int(client.bottom) / std::max(1, cellHeight) + 2;
        return {std::min(Count(s), firstLine * per), std::min(Count(s), (firstLine + lines) * per)};
    }
    }
}

// The background the list's erase lays down: its background colour over the
// client area (nothing for CLR_NONE).
LRESULT EraseBackground(HWND window, HDC dc)
{
    const ListState* s = Live(window);
    if (!s || !dc)
        return 0;
    // With CLR_NONE nothing is filled, yet the answer is still 1, so Windows regards the erase as
    // done.
    if (s->background != CLR_NONE)
        FillSolid(dc, ListClient(window), ColourOr(s->background, COLOR_WINDOW));
    return 1;
}

// Paints the items. The background under and between them is the erase's, as
// the list's own invalidations ask for one (a subclass may lay more over it,
// such as a sorted column's band down to the bottom); a caller's DC without
// an erase of its own (WM_PRINTCLIENT without PRF_ERASEBKGND) is filled here.
void Draw(HWND window, HDC dc, bool erased)
{
    ListState* s = Live(window);
    if (!s)
        return;
    SavedDc saved(dc);
    const RECT client = ListClient(window);
    PaintContext p{window, dc, MetricsOf(window, *s), 0, ColourOr(s->background, COLOR_WINDOW)};
    NMLVCUSTOMDRAW info{};
    // The answer governs the rest of the painting. With CDRF_SKIPDEFAULT the parent has drawn
    // everything itself.
    p.custom = CustomDraw(window, CDDS_PREPAINT, dc, client, 0, 0, 0, 0, info);
    if (!(s = Live(window)) || (p.custom & CDRF_SKIPDEFAULT))
        return;
    const auto range = VisibleRange(window, *s, p.m);
    const bool report = View(window) == LVS_REPORT;
    // The icon views are filled as a whole in any case; in report view an erased DC needs a fill
    // behind the rows alone.
    if (!erased || !report) {
        FillSolid(dc, client, p.background);
    } else {
        // Rows are drawn on their own background (text never lands on text
        // drawn before); below them the erase's background stays.
        for (int index = range.first; index < range.second && ValidItem(*s, WPARAM(index)); ++index) {
            RECT row = RowBounds(window, *s, p.m, index);
            row.left = client.left;
            row.right = std::max(row.right, client.right);
            FillSolid(dc, row, p.background);
        }
    }
    // The grid goes down before the items, so their text and highlights lie on top of it.
    if (report && (s->extended & LVS_EX_GRIDLINES))
        DrawGridLines(p, *s, range.second - range.first);
    // Drawing an item can run the parent's code, so the window and the index are checked each
    // round. When rows have gone the loop ends early, but CDDS_POSTPAINT is still sent.
    for (int index = range.first; index < range.second; ++index) {
        if (!(s = Live(window)))
            return;
        if (!ValidItem(*s, WPARAM(index)))
            break;
        if (!(report ? DrawReportRow(p, index) : DrawIconItem(p, index)))
            return;
    }
    if (p.custom & CDRF_NOTIFYPOSTPAINT) {
        NMLVCUSTOMDRAW post{};
        CustomDraw(window, CDDS_POSTPAINT, dc, client, 0, 0, 0, 0, post);
    }
}

// ---- Scrolling -------------------------------------------------------------------------------------------

int ScrollValue(WPARAM wParam, int value, int line, int page, int thumb, int end)
{
    // Works in whatever unit the caller scrolls by. The result is not limited: callers pass the
    // total count or size as the end and rely on ScrollTo to clamp it to the last valid position.
    switch (LOWORD(wParam)) {
    case SB_LINEUP: return value - line;
    case SB_LINEDOWN: return value + line;
    case SB_PAGEUP: return value - page;
    case SB_PAGEDOWN: return value + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return thumb;
    case SB_TOP: return 0;
    case SB_BOTTOM: return end;
    default: return value;
    }
}

// Moves to a position that may be out of range. If the clamped position is the old one nothing is
// repainted; otherwise the header is moved too, since it follows xOffset. Callers pass 0 for
// values their view does not use.
void ScrollTo(HWND window, ListState& s, int top, int xOffset, int yOffset)
{
    const int oldTop = s.top, oldX = s.xOffset, oldY = s.yOffset;
    s.top = top;
    s.xOffset = xOffset;
    s.yOffset = yOffset;
    ClampScroll(window, s);
    if (s.top == oldTop && s.xOffset == oldX && s.yOffset == oldY)
        return;
    LayoutHeader(window, s);
    UpdateBars(window, s);
    Repaint(window, s);
}

void OnScroll(HWND window, ListState& s, UINT message, WPARAM wParam)
{
    const Metrics m = MetricsOf(window, s);
    const RECT client = ListClient(window);
    const bool vertical = message == WM_VSCROLL;
    const int thumb = ThumbPosition(window, vertical ? SB_VERT : SB_HORZ, wParam, vertical ? s.verticalBar : s.horizontalBar);
    // Each view reacts to the directions it can move in: report to both bars, list to the
    // horizontal one, the icon views to the vertical one. Requests for the other bar are dropped.
    switch (View(window)) {
    case LVS_REPORT:
        if (vertical)
            ScrollTo(window, s, ScrollValue(wParam, s.top, 1, std::max(1, PageRows(window, m)), thumb, Count(s)), s.xOffset, 0);
        else
            ScrollTo(window, s, s.top, ScrollValue(wParam, s.xOffset, ScaleForWindow(window, 8), client.right, thumb, TotalWidth(s)), 0);
        break;
    case LVS_LIST:
        if (!vertical)
            ScrollTo(window, s, ScrollValue(wParam, s.top, 1, std::max(1, int(client.right) / m.listColumn), thumb, Count(s)), 0, 0);
        break;
    default:
        if (vertical)
            ScrollTo(window, s, 0, 0,
                     ScrollValue(wParam, s.yOffset, m.fontHeight, client.bottom, thumb, ContentHeight(window, s, m)));
        break;
    }
}

LRESULT ScrollMessage(HWND window, ListState& s, int dx, int dy)
{
    const Metrics m = MetricsOf(window, s);
    switch (View(window)) {
    case LVS_REPORT: {
        // Pixels are rounded away from zero to whole rows: with 18-pixel rows dy = 20 gives 1 + 1
        // = 2, and dy = -5 gives 0 - 1 = -1.
        const int rows = dy / std::max(1, m.rowHeight) + (dy % std::max(1, m.rowHeight) != 0 ? (dy > 0 ? 1 : -1) : 0);
        ScrollTo(window, s, s.top + rows, s.xOffset + dx, 0);
        return TRUE;
    }
    // Here dx is rounded towards zero: 100 pixels at a column width of 120 do not scroll.
    case LVS_LIST: ScrollTo(window, s, s.top + dx / std::max(1, m.listColumn), 0, 0); return TRUE;
    default: ScrollTo(window, s, 0, 0, s.yOffset + dy); return TRUE;
    }
}

// Scrolls just as far as needed and returns true if the item exists, whether or not it had to
// move. It sends no notification to the parent, so an index stays good across the call.
bool EnsureVisible(HWND window, int index, bool partial)
{
    ListState* s = Live(window);
    if (!s || !ValidItem(*s, WPARAM(index)))
        return false;
    const Metrics m = MetricsOf(window, *s);
    const RECT client = ListClient(window);
    switch (View(window)) {
    case LVS_REPORT: {
        // With 20 rows to a page and top 0, row 25 makes top 25 - 20 + 1 = 6 and becomes the last
        // whole row. With partial set, the row directly below the page counts as visible.
        const int page = std::max(1, PageRows(window, m));
        if (index < s->top)
            ScrollTo(window, *s, index, s->xOffset, 0);
        else if (index >= s->top + page && !(partial && index == s->top + page))
            ScrollTo(window, *s, index - page + 1, s->xOffset, 0);
        return true;
    }
    case LVS_LIST: {
        const int per = PerLine(window, m);
        const int column = index / per;
        const int columns = std::max(1, int(client.right) / m.listColumn);
        if (column < s->top)
            ScrollTo(window, *s, column, 0, 0);
        else if (column >= s->top + columns)
            ScrollTo(window, *s, column - columns + 1, 0, 0);
        return true;
    }
    default: {
        // The cell is already relative to the scrolled view, so its overhang is the distance to
        // move: at yOffset 100 a cell top of -30 gives 70. For a cell higher than the window the
        // top edge is tested first.
        const RECT cell = GridCell(window, *s, m, index);
        if (cell.top < 0)
            ScrollTo(window, *s, 0, 0, s->yOffset + cell.top);
        else if (cell.bottom > client.bottom)
            ScrollTo(window, *s, 0, 0, s->yOffset + cell.bottom - client.bottom);
        return true;
    }
    }
}

// ---- Sorting -------------------------------------------------------------------------------------------

LRESULT Sort(HWND window, PFNLVCOMPARE compare, LPARAM sortParam, bool byIndex)
{
    // Sorts ids and not rows, because compare is the parent's function and may look at the list or
    // change it while it runs. The rows stay in place until the order is known and are then moved
    // in one go.
    ListState* s = Live(window);
    if (!s || !compare)
        return FALSE;
    std::vector<uint64_t> ids;
    std::unordered_map<uint64_t, std::pair<int, LPARAM>> keys;  // id: index before sorting, param
    for (size_t k = 0; k < s->rows.size(); ++k) {
        ids.push_back(s->rows[k].id);
        keys[s->rows[k].id] = {int(k), s->rows[k].param};
    }
    RobustSort(ids, [&](uint64_t a, uint64_t b) {
        // LVM_SORTITEMSEX passes indexes and LVM_SORTITEMS passes params. The indexes are those
        // from before the sort, and the parent can use them to look rows up, since no row moves
        // during the comparisons.
        const auto& ka = keys[a];
        const auto& kb = keys[b];
        return (byIndex ? compare(ka.first, kb.first, sortParam) : compare(ka.second, kb.second, sortParam)) < 0;
    });
    if (!(s = Live(window)))
        return FALSE;
    // Rows that came or went during the comparisons: kept at the end, or skipped.
    std::unordered_map<uint64_t, size_t> current;
    for (size_t k = 0; k < s->rows.size(); ++k)
        current[s->rows[k].id] = k;
    std::deque<Row> sorted;
    std::vector<bool> taken(s->rows.size(), false);
    for (uint64_t id : ids) {
        auto found = current.find(id);
        // taken keeps a row from being moved out twice and afterwards shows which rows were not
        // among the sorted ids.
        if (found == current.end() || taken[found->second])
            continue;
        taken[found->second] = true;
        sorted.push_back(std::move(s->rows[found->second]));
    }
    for (size_t k = 0; k < s->rows.size(); ++k)
        if (!taken[k])
            sorted.push_back(std::move(s->rows[k]));
    s->rows.swap(sorted);
    // These two indexes would name other rows after the sort. Selection, focus and the mark travel
    // with the rows, as they are state bits and an id.
    s->editCandidate = -1;
    s->hot = -1;
    Changed(window, *s);
    return TRUE;
}

// ---- Label editing -----------------------------------------------------------------------------------

void EndEdit(HWND window, bool cancelled)
{
    // Reads the text, asks the parent, stores the text if accepted and closes the edit window.
    // edit and editing are cleared before anything that can call back, so a nested call finds no
    // edit and returns.
    ListState* s = Live(window);
    if (!s || !s->edit)
        return;
    HWND edit = s->edit;
    const int index = s->editing;
    std::string text = LabelEditText(edit);
    s->edit = nullptr;
    s->editing = -1;
    LRESULT accepted = FALSE;
    uint64_t id = 0;
    if (ValidItem(*s, WPARAM(index))) {
        id = s->rows[size_t(index)].id;
        NMLVDISPINFOA info{};
        info.item.mask = LVIF_TEXT | LVIF_PARAM;
        info.item.iItem = index;
        info.item.lParam = s->rows[size_t(index)].param;
        // Null text tells the parent that the edit was cancelled; its answer then has no effect.
        info.item.pszText = cancelled ? nullptr : text.data();
        info.item.cchTextMax = int(text.size() + 1);
        accepted = SendNotify(window, LVN_ENDLABELEDITA, info.hdr);
    }
    if (!(s = Live(window)))
        return;
    // If the row was deleted during the edit, id is still 0 and this gives -1, so there is no cell
    // to store the text in.
    const int now = IndexOfId(*s, id);
    if (accepted && !cancelled && now >= 0) {
        s->rows[size_t(now)].cells[0].text = text;
        s->rows[size_t(now)].cells[0].callback = false;
    }
    CloseLabelEdit(window, edit);
    Repaint(window, *s);
}

void EndEditFromChild(HWND window, bool cancelled)
{
    EndEdit(window, cancelled);
}

// Finishes a running edit with its text, focuses and selects the row, scrolls it into view and
// asks the parent, which refuses by a non-zero answer to LVN_BEGINLABELEDIT. The parent can move
// rows at several of these steps, so the index is found again from the id after them. Returns the
// edit window, or 0 if none was opened.
LRESULT EditLabel(HWND window, int index)
{
    EndEdit(window, false);
    ListState* s = Live(window);
    if (!s || !ValidItem(*s, WPARAM(index)))
        return 0;
    const uint64_t id = s->rows[size_t(index)].id;
    if (!SetState(window, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED) || !(s = Live(window)))
        return 0;
    if ((index = IndexOfId(*s, id)) < 0 || !EnsureVisible(window, index, false))
        return 0;
    ShownCell shown;
    if (!ShowCell(window, index, 0, shown) || !(s = Live(window)) || (index = IndexOfId(*s, id)) < 0)
        return 0;
    NMLVDISPINFOA info{};
    info.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    info.item.iItem = index;
    info.item.lParam = s->rows[size_t(index)].param;
    info.item.state = s->rows[size_t(index)].state;
    info.item.pszText = shown.text.data();
    info.item.cchTextMax = int(shown.text.size() + 1);
    if (SendNotify(window, LVN_BEGINLABELEDITA, info.hdr))
        return 0;
    if (!(s = Live(window)) || (index = IndexOfId(*s, id)) < 0)
        return 0;
    const Metrics m = MetricsOf(window, *s);
    RECT rect = PartsOf(window, *s, m, index, TextWidthOf(window, s->font, shown.text)).label;
    // A short label still gets 80 scaled pixels to type in; in report view the label already spans
    // its column.
    if (View(window) != LVS_REPORT)
        rect.right = std::max(rect.right, LONG(rect.left + ScaleForWindow(window, 80)));
    rect.bottom = std::max(rect.bottom, LONG(rect.top + m.fontHeight + ScaleForWindow(window, 4)));
    // A failed start puts editing back to -1, so that editing and edit agree.
    s->editing = index;
    s->edit = StartLabelEdit(window, rect, shown.text, ControlFont(window, s->font), &EndEditFromChild);
    if (!s->edit)
        s->editing = -1;
    return reinterpret_cast<LRESULT>(s->edit);
}

// ---- Selection by the user ---------------------------------------------------------------------------

// Selects exactly [from, to] (either order) and focuses `focus`.
bool SelectRange(HWND window, int from, int to, int focus)
{
    ListState* s = Live(window);
    if (!s)
        return false;
    const int low = std::min(from, to), high = std::max(from, to);
    // What each row should become is settled by id before the first notification, so a handler
    // that moves rows does not shift the range.
    std::vector<std::pair<uint64_t, bool>> wanted;
    for (int k = 0; k < Count(*s); ++k)
        wanted.emplace_back(s->rows[size_t(k)].id, k >= low && k <= high);
    const uint64_t focusId = ValidItem(*s, WPARAM(focus)) ? s->rows[size_t(focus)].id : 0;
    // Rows to be deselected go first, then the new ones are selected; rows already right send
    // nothing. Going from 2 to 4 selected to the range 3 to 6, row 2 goes off and 5 and 6 come on.
    for (const auto& [id, on] : wanted) {
        if (!on && (s = Live(window)) && IndexOfId(*s, id) >= 0 && !ChangeOne(window, IndexOfId(*s, id), 0, LVIS_SELECTED))
            return false;
    }
    for (const auto& [id, on] : wanted) {
        if (!(s = Live(window)))
            return false;
        if (on && IndexOfId(*s, id) >= 0 && !ChangeOne(window, IndexOfId(*s, id), LVIS_SELECTED, LVIS_SELECTED))
            return false;
    }
    if (!(s = Live(window)))
        return false;
    // The focus moves last, and not at all if its row has gone meanwhile.
    const int at = IndexOfId(*s, focusId);
    return at < 0 || SetState(window, at, LVIS_FOCUSED, LVIS_FOCUSED);
}

int MarkIndex(const ListState& s)
{
    return IndexOfId(s, s.markId);
}

// An index that is not a valid item clears the mark.
void SetMark(ListState& s, int index)
{
    s.markId = ValidItem(s, WPARAM(index)) ? s.rows[size_t(index)].id : 0;
}

// A click or a key reaching `index` with the modifier keys held.
void Choose(HWND window, int index, bool control, bool shift, bool moveOnly)
{
    // Shift selects from the mark and leaves the mark where it is: with the mark at 3, a shift
    // click on 7 selects 3 to 7, and one on 1 then selects 1 to 3. Control flips one item, a plain
    // click selects one alone, and both move the mark there. Under LVS_SINGLESEL shift and control
    // act like a plain click.
    ListState* s = Live(window);
    if (!s || !ValidItem(*s, WPARAM(index)))
        return;
    const bool single = (ListStyle(window) & LVS_SINGLESEL) != 0;
    if (moveOnly) {
        SetState(window, index, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (shift && !single) {
        const int mark = MarkIndex(*s);
        SelectRange(window, mark >= 0 ? mark : index, index, index);
    } else if (control && !single) {
        const UINT selected = s->rows[size_t(index)].state & LVIS_SELECTED;
        // Focus and the flipped selection bit go in one call, so the row itself changes once and
        // the parent hears of both together.
        if (SetState(window, index, LVIS_FOCUSED | (selected ^ LVIS_SELECTED), LVIS_FOCUSED | LVIS_SELECTED) &&
            (s = Live(window)))
            SetMark(*s, index);
    } else {
        if (SelectRange(window, index, index, index) && (s = Live(window)))
            SetMark(*s, index);
    }
    if ((s = Live(window)) != nullptr)
        EnsureVisible(window, index, false);
}

void ToggleCheck(HWND window, int index)
{
    ListState* s = Live(window);
    if (!s || !ValidItem(*s, WPARAM(index)) || !(s->extended & LVS_EX_CHECKBOXES))
        return;
    // Index 2 is the checked box and goes to 1; any other value, also 0, becomes 2. The change
    // runs through SetState, so the parent can refuse it like any state change.
    const UINT current = (s->rows[size_t(index)].state & LVIS_STATEIMAGEMASK) >> 12;
    SetState(window, index, INDEXTOSTATEIMAGEMASK(current == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// The item a key moves to from `from`.
int KeyTarget(HWND window, ListState& s, int from, WPARAM key)
{
    const Metrics m = MetricsOf(window, s);
    const int count = Count(s);
    const UINT view = View(window);
    const int per = PerLine(window, m);
    int page = 1;
    // Report view pages by one row less than it shows, so a row stays in sight: with 20 rows shown
    // the step is 19.
    if (view == LVS_REPORT)
        page = std::max(1, PageRows(window, m) - 1);
    else if (view == LVS_LIST)
        page = per;
    else
        page = per * std::max(1, int(ListClient(window).bottom) / std::max(1, int(view == LVS_ICON ? m.iconCell.cy : m.smallCell.cy)));
    int target = from;
    // In the icon views the items run along lines, so Down adds a line's worth: with 4 per line
    // item 5 goes to 9, and Right goes to 6. In list view they run down columns and the two change
    // places.
    const bool rowsFlow = view == LVS_ICON || view == LVS_SMALLICON;
    switch (key) {
    case VK_UP: target = from - (rowsFlow ? per : 1); break;
    case VK_DOWN: target = from + (rowsFlow ? per : 1); break;
    case VK_LEFT: target = view == LVS_REPORT ? from : from - (view == LVS_LIST ? per : 1); break;
    case VK_RIGHT: target = view == LVS_REPORT ? from : from + (view == LVS_LIST ? per : 1); break;
    case VK_PRIOR: target = from - page; break;
    case VK_NEXT: target = from + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: return -1;
    }
    // With no focused item the keys start at the first one; End still goes to the last.
    if (from < 0)
        return count == 0 ? -1 : key == VK_END ? count - 1 : 0;
    // A single step off either end stays where it is, while Page Up and Page Down stop at the end:
    // from 95 of 100 items a page of 19 aims at 114 and lands on 99.
    if (target < 0 || target >= count)
        return (key == VK_PRIOR || key == VK_NEXT) ? std::clamp(target, 0, count - 1) : from;
    return target;
}

void OnKey(HWND window, WPARAM key, bool alt)
{
    NMLVKEYDOWN info{};
    info.wVKey = WORD(key);
    // The parent hears of the key before the list acts on it and may change the list, so the state
    // and the focused item are read after this. With Alt held the notification is all that
    // happens.
    SendNotify(window, LVN_KEYDOWN, info.hdr);
    ListState* s = Live(window);
    if (!s || alt)
        return;
    const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    const int focus = FocusedItem(*s);
    switch (key) {
    case VK_SPACE:
        if (focus < 0)
            return;
        // With check boxes Space flips the box and leaves the selection alone; without them it
        // acts like a click on the focused item.
        if (s->extended & LVS_EX_CHECKBOXES)
            ToggleCheck(window, focus);
        else
            Choose(window, focus, control, false, false);
        return;
    case VK_F2:
        if (focus >= 0 && (ListStyle(window) & LVS_EDITLABELS))
            EditLabel(window, focus);
        return;
    case VK_RETURN: SendNotify(window, NM_RETURN); return;
    case VK_LEFT:
    case VK_RIGHT:
        // A report row has no neighbour to the side, so Left and Right scroll the columns.
        if (View(window) == LVS_REPORT) {
            OnScroll(window, *s, WM_HSCROLL, key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT);
            return;
        }
        break;
    default: break;
    }
    const int target = KeyTarget(window, *s, focus, key);
    if (target < 0)
        return;
    // Control with a movement key moves the focus alone, and Control with Space can then add the
    // item reached. With Shift held as well the range is selected.
    Choose(window, target, control, shift, control && !shift);
}

// ---- Mouse -----------------------------------------------------------------------------------------------

void OnButtonDown(HWND window, LPARAM lParam, WPARAM keys)
{
    bool hadFocus = false;
    if (!PrepareForPress(window, kEditTimer, &EndEdit, hadFocus))
        return;
    ListState* s = Live(window);
    if (!s)
        return;
    const POINT point = PointOfLParam(lParam);
    const Hit hit = HitTest(window, point);
    if (!(s = Live(window)))
        return;
    // A press on the check box just toggles it: the selection stays, and no press is recorded, so
    // the release sends no NM_CLICK either.
    if (hit.item >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) && (s->extended & LVS_EX_CHECKBOXES)) {
        ToggleCheck(window, hit.item);
        return;
    }
    const bool control = (keys & MK_CONTROL) != 0 || GetKeyState(VK_CONTROL) < 0;
    const bool shift = (keys & MK_SHIFT) != 0 || GetKeyState(VK_SHIFT) < 0;
    // A press can lead to a label edit if the item was the selected and focused one beforehand,
    // the list already had the focus and no modifier is held. This has to be tested before Choose
    // changes the states.
    int candidate = -1;
    if (hit.item >= 0 && hadFocus && !control && !shift && (hit.flags & LVHT_ONITEMLABEL) && hit.subItem == 0 &&
        (ListStyle(window) & LVS_EDITLABELS) &&
        (s->rows[size_t(hit.item)].state & (LVIS_SELECTED | LVIS_FOCUSED)) == (LVIS_SELECTED | LVIS_FOCUSED))
        candidate = hit.item;
    // Noted before Choose selects the item, because two-click activation in OnButtonUp depends on
    // it.
    const bool wasSelected = hit.item >= 0 && (s->rows[size_t(hit.item)].state & LVIS_SELECTED);
    if (hit.item >= 0)
        Choose(window, hit.item, control, shift, false);
    else if (!control && !shift)
        SetState(window, -1, 0, LVIS_SELECTED);
    if (!(s = Live(window)))
        return;
    // The press is recorded after Choose and its notifications, when the list is known to be alive
    // still.
    s->pressing = true;
    s->pressWasSelected = wasSelected;
    s->pressAt = point;
    s->pressItem = hit.item;
    s->editCandidate = candidate;
    // The capture brings the release here even if the pointer has left the window.
    SetCapture(window);
}

// The list's own tooltip, made when first needed.
HWND EnsureTip(HWND window, ListState& s)
{
    // Tried a single time, whatever comes of it. ownTip remembers the window made here even after
    // the parent sets another tooltip, so WM_DESTROY removes the list's own and leaves the
    // parent's alone.
    if (!s.tipMade) {
        s.tipMade = true;
        s.tooltips = s.ownTip = CreateItemTip(window);
    }
    return s.tooltips;
}

// With label or info tips on, the tooltip's tool follows the label under the mouse.
void TrackTip(HWND window, LPARAM lParam)
{
    ListState* s = Live(window);
    if (!s || !(s->extended & (LVS_EX_LABELTIP | LVS_EX_INFOTIP)) || !EnsureTip(window, *s))
        return;
    const Hit hit = HitTest(window, PointOfLParam(lParam));
    if (!(s = Live(window)))
        return;
    const int item = (hit.flags & LVHT_ONITEMLABEL) ? hit.item : -1;
    // The tool is moved when the item under the pointer changes; away from labels it gets an empty
    // rectangle, so no tip can appear there.
    if (item != s->tipItem) {
        s->tipItem = item;
        RECT label{LVIR_LABEL, 0, 0, 0};
        if (item < 0 || !ItemRectMessage(window, WPARAM(item), &label))
            label = RECT{};
        if (!(s = Live(window)))
            return;
        MoveItemTip(s->tooltips, window, label);
    }
    RelayToItemTip(s->tooltips, window, WM_MOUSEMOVE, 0, lParam);
}

// Where an item's whole label text goes (the text's own box): where the view starts drawing it.
bool LabelText(HWND window, int index, RECT& text)
{
    RECT label{LVIR_LABEL, 0, 0, 0};
    ShownCell shown;
    ListState* s = Live(window);
    if (!s || !ItemRectMessage(window, WPARAM(index), &label) || !ShowCell(window, index, 0, shown) ||
        !(s = Live(window)))
        return false;
    const Metrics m = MetricsOf(window, *s);
    const int width = TextWidthOf(window, s->font, shown.text);
    const UINT view = View(window);
    // These insets repeat those with which DrawReportCell and DrawIconItem draw the text, two
    // margins and one; if they drift apart, the tip no longer covers the label.
    int left = label.left + (view == LVS_REPORT ? 2 : 1) * m.margin;
    int top = label.top + (label.bottom - label.top - m.fontHeight) / 2;
    if (view == LVS_ICON) {
        // The icon view centres its text and starts at the top of the label, so the box follows
        // from the middle.
        left = (label.left + label.right - width) / 2;
        top = label.top;
    }
    text = RECT{left, top, left + width, top + m.fontHeight};
    return true;
}

// A label tip goes exactly over the label it shows whole.
LRESULT PlaceTip(HWND window, const NMHDR* header)
{
    ListState* s = Live(window);
    RECT text{};
    // Relies on tipOverLabel from the last text request. TRUE says that the tip has been placed;
    // FALSE leaves its position to the tooltip.
    if (!s || !s->tipOverLabel || s->tipItem < 0 || !LabelText(window, s->tipItem, text) || !(s = Live(window)))
        return FALSE;
    PlaceItemTipOver(s->tooltips, window, text);
    return TRUE;
}

// The tip of the item under the mouse: what the parent gives for an info
// tip, else the whole label when the view cuts it off.
LRESULT AnswerTip(HWND window, const NMHDR* header)
{
    ListState* s = Live(window);
    // Two notifications arrive here: the tip about to show, which needs a place, and the request
    // for its text, handled below.
    if (s && IsItemTipShow(s->tooltips, header))
        return PlaceTip(window, header);
    const int index = s ? s->tipItem : -1;
    RECT label{LVIR_LABEL, 0, 0, 0};
    if (!s || index < 0 || !ItemRectMessage(window, WPARAM(index), &label))
        return 0;
    ShownCell shown;
    if (!ShowCell(window, index, 0, shown) || !(s = Live(window)) || !ValidItem(*s, WPARAM(index)))
        return 0;
    // The visible part of the label less two margins on either side: a label from 10 to 110 in a
    // 100-pixel client area with margin 2 leaves 100 - 10 - 8 = 82 pixels.
    const int room = std::min(label.right, ListClient(window).right) - label.left - 4 * MetricsOf(window, *s).margin;
    const bool cutOff = TextWidthOf(window, s->font, shown.text) > room;
    std::string text = cutOff && (s->extended & LVS_EX_LABELTIP) ? shown.text : std::string();
    // The parent's text replaces the label tip. It is offered the whole label to begin with when
    // that is cut off, and LVGIT_UNFOLDED tells it when the label already shows in full.
    if (s->extended & LVS_EX_INFOTIP) {
        NMLVGETINFOTIPA info{};
        info.dwFlags = cutOff ? 0 : LVGIT_UNFOLDED;
        info.iItem = index;
        info.lParam = s->rows[size_t(index)].param;
        text = AskInfoTip(window, LVN_GETINFOTIPA, info.hdr, info.pszText, info.cchTextMax,
                          cutOff ? shown.text : std::string());
        if (!(s = Live(window)))
            return 0;
    }
    // Kept in the state, so the text outlasts this call. If it equals the label, PlaceTip later
    // lays the tip exactly over it.
    s->tipText = text;
    s->tipOverLabel = !text.empty() && text == shown.text;
    AnswerItemTip(header, s->tipText, ControlFont(window, s->font));
    return 0;
}

void SetHot(HWND window, int item)
{
    ListState* s = Live(window);
    // An unchanged item returns here, so moving the pointer within one item does not repaint the
    // list.
    if (!s || item == s->hot)
        return;
    s->hot = item;
    Repaint(window, *s);
}

// With track select or click activation the item under the pointer is hot; track select chooses it
// when the pointer rests there (NM_HOVER answered 0).
void TrackHot(HWND window, POINT point)
{
    ListState* s = Live(window);
    const DWORD tracking = LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE;
    if (!s || !(s->extended & tracking))
        return;
    const Hit hit = HitTest(window, point);
    SetHot(window, hit.item);
    if ((s = Live(window)))
        TrackPointer(window, (s->extended & LVS_EX_TRACKSELECT) != 0);
}

void OnHover(HWND window)
{
    ListState* s = Live(window);
    if (!s || !(s->extended & LVS_EX_TRACKSELECT) || SendNotify(window, NM_HOVER) || !(s = Live(window)))
        return;
    // An item that is already selected is left alone; choosing it would drop the rest of a
    // multiple selection.
    if (ValidItem(*s, WPARAM(s->hot)) && !(s->rows[size_t(s->hot)].state & LVIS_SELECTED))
        Choose(window, s->hot, false, false, false);
}

void OnMouseMove(HWND window, ListState& s, LPARAM lParam)
{
    TrackTip(window, lParam);
    if (!Live(window))
        return;
    const POINT point = PointOfLParam(lParam);
    if (!s.pressing) {
        TrackHot(window, point);
        return;
    }
    if (s.pressItem < 0 || !BeyondDragDistance(s.pressAt, point))
        return;
    const int item = s.pressItem;
    // The press turns into a drag. It is cleared before ReleaseCapture, which sends
    // WM_CAPTURECHANGED at once, and the later release then finds no press and sends no click.
    s.pressing = false;
    s.pressItem = -1;
    s.editCandidate = -1;
    ReleaseCapture();
    ListState* now = Live(window);
    if (!now || !ValidItem(*now, WPARAM(item)))
        return;
    // Reports the point where the button went down, not where the pointer is now.
    NotifyList(window, LVN_BEGINDRAG, item, 0, 0, 0, 0, now->rows[size_t(item)].param, s.pressAt);
}

void OnButtonUp(HWND window, ListState& s, LPARAM lParam)
{
    if (!s.pressing)
        return;
    // The press is copied into locals and cleared first, because ReleaseCapture and the
    // notifications below can lead back into this window.
    s.pressing = false;
    const int candidate = s.editCandidate;
    const int pressed = s.pressItem;
    const bool wasSelected = s.pressWasSelected;
    s.editCandidate = -1;
    s.pressItem = -1;
    ReleaseCapture();
    const POINT point = PointOfLParam(lParam);
    const Hit hit = HitTest(window, point);
    if (!Live(window))
        return;
    NotifyActivate(window, NM_CLICK, hit.item, hit.subItem, point);
    ListState* now = Live(window);
    const DWORD ex = now ? now->extended : 0;
    // Activation needs press and release on the same item. With two-click activation the item must
    // also have been selected before the press, so the first click selects and the second
    // activates.
    if (now && hit.item >= 0 && hit.item == pressed &&
        ((ex & LVS_EX_ONECLICKACTIVATE) || ((ex & LVS_EX_TWOCLICKACTIVATE) && wasSelected))) {
        NotifyActivate(window, LVN_ITEMACTIVATE, hit.item, hit.subItem, point);
        now = Live(window);
    }
    // The edit waits for the double-click time, so a second click can still turn the pair into a
    // double click. The candidate is stored after the notifications, since a handler may have
    // dropped or changed rows.
    if (now && candidate >= 0 && candidate == hit.item) {
        now->editCandidate = candidate;
        SetTimer(window, kEditTimer, GetDoubleClickTime(), nullptr);
    }
}

void OnListViewDoubleClick(HWND window, LPARAM lParam)
{
    // The first click of the pair may have started the edit timer; without this a label edit would
    // open on top of the activation.
    KillTimer(window, kEditTimer);
    const POINT point = PointOfLParam(lParam);
    const Hit hit = HitTest(window, point);
    if (ListState* s = Live(window))
        s->editCandidate = -1;
    else
        return;
    NotifyActivate(window, NM_DBLCLK, hit.item, hit.subItem, point);
    if (hit.item < 0 || !Live(window))
        return;
    NotifyActivate(window, LVN_ITEMACTIVATE, hit.item, hit.subItem, point);
}

void OnRightButtonDown(HWND window, LPARAM lParam)
{
    if (GetFocus() != window)
        SetFocus(window);
    const Hit hit = HitTest(window, PointOfLParam(lParam));
    ListState* s = Live(window);
    if (!s || hit.item < 0)
        return;
    // A right press on a selected item keeps the whole selection, so a context menu can apply to
    // all of it.
    if (!(s->rows[size_t(hit.item)].state & LVIS_SELECTED))
        Choose(window, hit.item, false, false, false);
}

void OnRightButtonUp(HWND window, LPARAM lParam)
{
    const POINT point = PointOfLParam(lParam);
    const Hit hit = HitTest(window, point);
    // A non-zero answer to NM_RCLICK means that the parent dealt with the click, and no
    // WM_CONTEXTMENU follows.
    if (!Live(window) || NotifyActivate(window, NM_RCLICK, hit.item, hit.subItem, point) || !Live(window))
        return;
    // WM_CONTEXTMENU carries screen coordinates. It goes to the list itself, and the default
    // procedure passes it up to the parent.
    POINT screen = point;
    ClientToScreen(window, &screen);
    SendMessageA(window, WM_CONTEXTMENU, WPARAM(window), MAKELPARAM(screen.x, screen.y));
}

// ---- Header ---------------------------------------------------------------------------------------------

LRESULT OnHeaderNotify(HWND window, ListState& s, const NMHDR* header)
{
    if (!header || header->hwndFrom != s.header)
        return 0;
    const auto* info = reinterpret_cast<const NMHEADERA*>(header);
    switch (header->code) {
    case HDN_ITEMCLICKA: {
        if (info->iItem < 0 || size_t(info->iItem) >= s.columns.size())
            return 0;
        // Reports the sub-item the column shows, which may differ from the header item's index.
        NotifyList(window, LVN_COLUMNCLICK, -1, s.columns[size_t(info->iItem)].subItem, 0, 0, 0, 0);
        return 0;
    }
    case HDN_ITEMCHANGEDA:
        // The header has already taken the new width, so it is stored without being sent back, and
        // rows and bars follow through Changed.
        if (info->pitem && (info->pitem->mask & HDI_WIDTH) && info->iItem >= 0 && size_t(info->iItem) < s.columns.size()) {
            s.columns[size_t(info->iItem)].width = std::max(0, info->pitem->cxy);
            Changed(window, s);
        }
        return 0;
    default: return 0;
    }
}

// The header is made in every view, as the column messages mirror their items into it even while
// it is hidden. It starts invisible, and LayoutHeader shows it when the view is report.
void MakeHeader(HWND window, ListState& s)
{
    if (s.header)
        return;
    DWORD style = WS_CHILD | HDS_HORZ;
    if (!(ListStyle(window) & LVS_NOSORTHEADER))
        style |= HDS_BUTTONS;
    s.header = CreateWindowExA(0, WC_HEADERA, "", style, 0, 0, 0, 0, window,
                               reinterpret_cast<HMENU>(intptr_t(kHeaderId)), nullptr, nullptr);
    if (s.header && s.font)
        SendMessageA(s.header, WM_SETFONT, WPARAM(s.font), FALSE);
    LayoutHeader(window, s);
}

// ---- Messages ------------------------------------------------------------------------------------------

void UseCheckBoxes(HWND window, ListState& s)
{
    // Does nothing if a state list is already set. Rows without a state image get index 1, the
    // clear box, and rows that have one keep it.
    if ((s.extended & LVS_EX_CHECKBOXES) && !s.stateImages) {
        s.ownChecks = MakeCheckImages(window);
        s.stateImages = s.ownChecks;
        for (Row& row : s.rows)
            if (!(row.state & LVIS_STATEIMAGEMASK))
                row.state |= INDEXTOSTATEIMAGEMASK(1);
    }
}

// A new DPI or theme: the check boxes are made again at the window's size,
// in place of whatever state list the view held.
void RenewCheckBoxes(HWND window, ListState& s)
{
    if (!(s.extended & LVS_EX_CHECKBOXES))
        return;
    if (s.ownChecks)
        ImageList_Destroy(s.ownChecks);
    s.ownChecks = MakeCheckImages(window);
    s.stateImages = s.ownChecks;
}

LRESULT SetImageList(HWND window, ListState& s, WPARAM which, HIMAGELIST list)
{
    HIMAGELIST old = nullptr;
    switch (which) {
    case LVSIL_NORMAL: old = s.normalImages; s.normalImages = list; break;
    case LVSIL_SMALL:
        old = s.smallImages;
        s.smallImages = list;
        if (s.header)
            SendMessageA(s.header, HDM_SETIMAGELIST, 0, LPARAM(list));
        break;
    case LVSIL_STATE:
        old = s.stateImages;
        // The list's own check box images are destroyed here and reported as null, since the
        // caller cannot own them. Any other previous list is handed back.
        if (old && old == s.ownChecks) {
            ImageList_Destroy(s.ownChecks);
            old = nullptr;
        }
        s.ownChecks = nullptr;
        s.stateImages = list;
        break;
    default: return 0;
    }
    Changed(window, s);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT SetColour(HWND window, ListState& s, COLORREF& slot, LPARAM colour)
{
    slot = COLORREF(colour);
    Repaint(window, s);
    return TRUE;
}

LRESULT NextItem(HWND window, ListState& s, int start, UINT flags)
{
    // Without state flags wanted is 0, so every item matches and the search simply gives the
    // neighbour. The start item itself is not tested, and a start of -1 begins at the first.
    const UINT wanted = flags & LVNI_STATEMASK;
    auto matches = [&](int k) { return (s.rows[size_t(k)].state & wanted) == wanted; };
    if (flags & LVNI_DIRECTIONMASK) {
        WPARAM key = (flags & LVNI_ABOVE) ? VK_UP : (flags & LVNI_BELOW) ? VK_DOWN : (flags & LVNI_TOLEFT) ? VK_LEFT : VK_RIGHT;
        if (View(window) == LVS_REPORT && (key == VK_LEFT || key == VK_RIGHT))
            return -1;
        // Walks with the steps of the arrow keys until an item matches. KeyTarget returning the
        // same index means that the edge is reached.
        for (int k = start; ValidItem(s, WPARAM(k));) {
            const int next = KeyTarget(window, s, k, key);
            if (next == k || next < 0)
                return -1;
            if (matches(next))
                return next;
            k = next;
        }
        return -1;
    }
    for (int k = std::max(start + 1, 0); k < Count(s); ++k)
        if (matches(k))
            return k;
    return -1;
}

LRESULT ItemMessage(HWND window, ListState& s, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The default branch sets this to false, which sends the message on to LookMessage.
    handled = true;
    switch (message) {
    case LVM_GETITEMCOUNT: return Count(s);
    case LVM_INSERTITEMA: return InsertItem(window, s, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_DELETEITEM: return DeleteItem(window, s, wParam);
    case LVM_DELETEALLITEMS: return DeleteAll(window);
    case LVM_GETITEMA: return GetItem(window, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMA: return SetItem(window, s, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        if (!item || !ValidItem(s, wParam))
            return 0;
        ShownCell shown;
        if (!ShowCell(window, int(wParam), item->iSubItem, shown))
            return 0;
        CopyText(shown.text, item->pszText, item->cchTextMax);
        // The length is taken from the caller's buffer after the copy, so it counts what arrived
        // there and not the full text.
        return item->pszText ? LRESULT(strlen(item->pszText)) : 0;
    }
    case LVM_SETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        if (!item || !ValidItem(s, wParam) || item->iSubItem < 0)
            return FALSE;
        // This message names the item in wParam and always means text, so a copy gets both filled
        // in before it goes the way of LVM_SETITEM.
        LVITEMA text = *item;
        text.mask = LVIF_TEXT;
        text.iItem = int(wParam);
        return SetItem(window, s, &text);
    }
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEMA*>(lParam);
        // -1 is let through on purpose: SetState takes it as all items.
        if (!item || (int(wParam) != -1 && !ValidItem(s, wParam)))
            return FALSE;
        SetState(window, int(wParam), item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE: return ValidItem(s, wParam) ? LRESULT(s.rows[wParam].state & UINT(lParam)) : 0;
    case LVM_GETNEXTITEM: return NextItem(window, s, int(wParam), UINT(lParam));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s.rows.begin(), s.rows.end(), [](const Row& row) { return row.state & LVIS_SELECTED; });
    case LVM_GETSELECTIONMARK: return MarkIndex(s);
    case LVM_SETSELECTIONMARK: {
        const int old = MarkIndex(s);
        SetMark(s, int(lParam));
        return old;
    }
    case LVM_ENSUREVISIBLE: return EnsureVisible(window, int(wParam), lParam != 0);
    case LVM_SCROLL: return ScrollMessage(window, s, int(wParam), int(lParam));
    case LVM_GETTOPINDEX: {
        const UINT view = View(window);
        if (view == LVS_REPORT)
            return s.top;
        // In list view top counts columns, so the first item is that many full columns further on:
        // 2 columns of 12 give 24.
        return view == LVS_LIST ? s.top * PerLine(window, MetricsOf(window, s)) : 0;
    }
    case LVM_GETCOUNTPERPAGE: {
        const Metrics m = MetricsOf(window, s);
        switch (View(window)) {
        case LVS_REPORT: return PageRows(window, m);
        case LVS_LIST: return PerLine(window, m) * std::max(1, int(ListClient(window).right) / m.listColumn);
        default: return Count(s);
        }
    }
    case LVM_GETITEMRECT: return ItemRectMessage(window, wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_GETSUBITEMRECT: return SubItemRectMessage(window, wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_GETITEMPOSITION: {
        auto* point = reinterpret_cast<POINT*>(lParam);
        RECT rect{LVIR_BOUNDS, 0, 0, 0};
        if (!point || !ItemRectMessage(window, wParam, &rect))
            return FALSE;
        *point = POINT{rect.left, rect.top};
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        const Hit hit = HitTest(window, info->pt);
        info->flags = hit.flags;
        info->iItem = hit.item;
        info->iSubItem = message == LVM_SUBITEMHITTEST && hit.item >= 0 ? hit.subItem : 0;
        return hit.item;
    }
    case LVM_SORTITEMS: return Sort(window, reinterpret_cast<PFNLVCOMPARE>(lParam), LPARAM(wParam), false);
    case LVM_SORTITEMSEX: return Sort(window, reinterpret_cast<PFNLVCOMPARE>(lParam), LPARAM(wParam), true);
    case LVM_EDITLABELA: return EditLabel(window, int(wParam));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(s.edit);
    case LVM_CANCELEDITLABEL: EndEdit(window, true); return 0;
    // The rows grow as they are inserted, so the announced count needs no action.
    case LVM_SETITEMCOUNT: return TRUE;
    case LVM_REDRAWITEMS:
    case LVM_UPDATE: Repaint(window, s); return TRUE;
    case LVM_ARRANGE: Changed(window, s); return TRUE;
    case LVM_SETHOTITEM: {
        const int old = s.hot;
        s.hot = int(wParam);
        if (old != s.hot)
            Repaint(window, s);
        return old;
    }
    case LVM_GETHOTITEM: return s.hot;
    case LVM_GETCALLBACKMASK: return LRESULT(s.callbackMask);
    case LVM_SETCALLBACKMASK: s.callbackMask = UINT(wParam); return TRUE;
    default: handled = false; return 0;
    }
}

LRESULT LookMessage(HWND window, ListState& s, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = true;
    switch (message) {
    case LVM_INSERTCOLUMNA: return InsertColumn(window, s, wParam, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_DELETECOLUMN: return DeleteColumn(window, s, wParam);
    case LVM_GETCOLUMNA: return GetColumn(s, wParam, reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_SETCOLUMNA: return SetColumn(window, s, wParam, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_GETCOLUMNWIDTH:
        if (View(window) == LVS_LIST)
            return MetricsOf(window, s).listColumn;
        return int(wParam) >= 0 && size_t(int(wParam)) < s.columns.size() ? s.columns[wParam].width : 0;
    // The width arrives in the low word. Through short, 0xFFFF becomes -1 and 0xFFFE becomes -2,
    // the two LVSCW values; without the cast they would read as very large widths.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(window, wParam, LPARAM(short(LOWORD(lParam))));
    case LVM_GETCOLUMNORDERARRAY: {
        auto* order = reinterpret_cast<int*>(lParam);
        if (!order || wParam != s.order.size())
            return FALSE;
        std::copy(s.order.begin(), s.order.end(), order);
        return TRUE;
    }
    case LVM_SETCOLUMNORDERARRAY: {
        const auto* order = reinterpret_cast<const int*>(lParam);
        if (!order || wParam != s.order.size())
            return FALSE;
        // Accepts a permutation and nothing else: sorted, the values must read 0, 1, 2 and so on.
        // 2, 0, 1 passes, while 0, 0, 2 fails at its second value. Code that uses the order to
        // index columns depends on this.
        std::vector<int> next(order, order + wParam), check = next;
        std::sort(check.begin(), check.end());
        for (size_t k = 0; k < check.size(); ++k)
            if (check[k] != int(k))
                return FALSE;
        s.order = next;
        if (s.header)
            SendMessageA(s.header, HDM_SETORDERARRAY, wParam, lParam);
        Changed(window, s);
        return TRUE;
    }
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(s.header);
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == LVSIL_NORMAL ? s.normalImages
                                         : wParam == LVSIL_SMALL ? s.smallImages
                                         : wParam == LVSIL_STATE ? s.stateImages
                                                                 : nullptr);
    case LVM_SETIMAGELIST: return SetImageList(window, s, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETBKCOLOR: return LRESULT(s.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s.background);
    case LVM_SETBKCOLOR: return SetColour(window, s, s.background, lParam);
    case LVM_GETTEXTCOLOR: return LRESULT(s.text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : s.text);
    case LVM_SETTEXTCOLOR: return SetColour(window, s, s.text, lParam);
    case LVM_GETTEXTBKCOLOR: return LRESULT(s.textBack == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s.textBack);
    case LVM_SETTEXTBKCOLOR: return SetColour(window, s, s.textBack, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return LRESULT(s.extended);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = s.extended;
        // A mask of 0 means that all bits are replaced; otherwise bits outside the mask keep their
        // value.
        const DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFFu;
        s.extended = (s.extended & ~mask) | (DWORD(lParam) & mask);
        // Comes before Changed, because new check box images can alter the row height on which
        // scrolling and bars depend.
        UseCheckBoxes(window, s);
        Changed(window, s);
        return LRESULT(old);
    }
    case LVM_GETVIEW: return LRESULT(s.tile && View(window) == LVS_ICON ? LV_VIEW_TILE : View(window));
    case LVM_SETVIEW: {
        if (wParam > LV_VIEW_TILE)
            return -1;
        // The tile view has no style bits of its own, so it is the icon style plus the tile flag;
        // the other view numbers equal their style values.
        const UINT type = wParam == LV_VIEW_TILE ? LVS_ICON : UINT(wParam);
        SetWindowLongPtrA(window, GWL_STYLE, LONG_PTR((ListStyle(window) & ~LVS_TYPEMASK) | type));
        // Must follow the style change: WM_STYLECHANGED arrives during that call and clears the
        // flag when the view type differs.
        s.tile = wParam == LV_VIEW_TILE;
        return 1;
    }
    case LVM_GETSTRINGWIDTHA: return lParam ? TextWidthOf(window, s.font, reinterpret_cast<LPCSTR>(lParam)) : 0;
    case LVM_GETORIGIN: {
        auto* origin = reinterpret_cast<POINT*>(lParam);
        if (!origin || View(window) == LVS_REPORT || View(window) == LVS_LIST)
            return FALSE;
        *origin = POINT{s.xOffset, s.yOffset};
        return TRUE;
    }
    case LVM_GETVIEWRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || View(window) == LVS_REPORT)
            return FALSE;
        const Metrics m = MetricsOf(window, s);
        *rect = RECT{-s.xOffset, -s.yOffset, ListClient(window).right - s.xOffset,
                     ContentHeight(window, s, m) - s.yOffset};
        return TRUE;
    }
    case LVM_GETITEMSPACING: {
        const Metrics m = MetricsOf(window, s);
        return wParam ? MAKELONG(m.smallCell.cx, m.smallCell.cy) : MAKELONG(m.iconCell.cx, m.iconCell.cy);
    }
    case LVM_SETTOOLTIPS: {
        // Makes the list's own tooltip if there was none yet, so the caller gets a window back
        // where that succeeds. Resetting tipItem makes the next move over a label set up the tool
        // in the new tooltip.
        HWND old = EnsureTip(window, s);
        s.tooltips = reinterpret_cast<HWND>(wParam);
        s.tipItem = -1;
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(EnsureTip(window, s));
    case CCM_GETUNICODEFORMAT:
    case CCM_SETUNICODEFORMAT: return FALSE;
    default: handled = false; return 0;
    }
}

void DestroyOwnImages(HWND window, ListState& s)
{
    if (s.ownChecks)
        ImageList_Destroy(s.ownChecks);
    s.ownChecks = nullptr;
    if (ListStyle(window) & LVS_SHAREIMAGELISTS)
        return;
    for (HIMAGELIST* list : {&s.normalImages, &s.smallImages, &s.stateImages}) {
        if (*list)
            ImageList_Destroy(*list);
        *list = nullptr;
    }
}

LRESULT WindowMessage(HWND window, ListState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // Read once at creation; a later change of LVS_NOSCROLL does not reach these flags.
        s.verticalBar = s.horizontalBar = !(create->style & LVS_NOSCROLL);
        MakeHeader(window, s);
        return 0;
    }
    case WM_DESTROY:
        // The tooltip, the timer and an open edit go first, then the rows with their delete
        // notifications, so the parent can free its data per item while the state still exists.
        // The images go last, after Live has confirmed the state.
        if (s.ownTip && IsWindow(s.ownTip))
            DestroyWindow(s.ownTip);
        KillTimer(window, kEditTimer);
        if (s.edit)
            EndEdit(window, true);
        DeleteAll(window);
        if (ListState* now = Live(window))
            DestroyOwnImages(window, *now);
        return 0;
    case WM_PAINT:
        // A DC handed in with the message (a subclass painting off screen) had no erase.
        PaintControl(window, wParam, [window, erased = wParam == 0](HDC dc) { Draw(window, dc, erased); });
        return 0;
    case WM_PRINTCLIENT:
        // Asked to, the window erases into the caller's DC first (through its subclasses).
        if (lParam & PRF_ERASEBKGND)
            SendMessageA(window, WM_ERASEBKGND, wParam, 0);
        Draw(window, reinterpret_cast<HDC>(wParam), (lParam & PRF_ERASEBKGND) != 0);
        return 0;
    case WM_ERASEBKGND: return EraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        // Forces a new measurement. The header gets the font before LayoutHeader asks it for its
        // height, and Changed then works with the new sizes.
        s.fontHeight = 0;
        if (s.header)
            SendMessageA(s.header, WM_SETFONT, wParam, lParam);
        LayoutHeader(window, s);
        Changed(window, s);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_DPICHANGED_AFTERPARENT:
    case WM_THEMECHANGED:
        s.fontHeight = 0;
        RenewCheckBoxes(window, s);
        Changed(window, s);
        return 0;
    case WM_SETREDRAW:
        s.redraw = wParam != 0;
        if (s.redraw)
            Changed(window, s);
        return 0;
    case WM_STYLECHANGED:
        if (wParam == WPARAM(GWL_STYLE)) {
            const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
            if (((change->styleOld ^ change->styleNew) & LVS_TYPEMASK) != 0)
                s.tile = false;
        }
        // A style change can switch the view or hide the header, so it needs the same layout as a
        // new size.
        [[fallthrough]];
    case WM_SIZE:
        LayoutHeader(window, s);
        Changed(window, s);
        return 0;
    case WM_NOTIFY:
        // Notifications from the tooltip are picked out first; what remains is checked against the
        // header.
        if (IsItemTipRequest(s.tooltips, reinterpret_cast<const NMHDR*>(lParam)) ||
            IsItemTipShow(s.tooltips, reinterpret_cast<const NMHDR*>(lParam)))
            return AnswerTip(window, reinterpret_cast<const NMHDR*>(lParam));
        return OnHeaderNotify(window, s, reinterpret_cast<const NMHDR*>(lParam));
    // Inside a dialog the arrow keys and characters reach the list, while Tab still moves between
    // controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        s.focused = true;
        Repaint(window, s);
        SendNotify(window, NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        Repaint(window, s);
        SendNotify(window, NM_KILLFOCUS);
        return 0;
    case WM_KEYDOWN: OnKey(window, wParam, false); return 0;
    case WM_SYSKEYDOWN:
        // Alt with Up or Down is reported to the parent and does nothing else here; other Alt
        // combinations take the default path, so menus keep working.
        if (wParam == VK_UP || wParam == VK_DOWN) {
            OnKey(window, wParam, true);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONDOWN: OnButtonDown(window, lParam, wParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(window, s, lParam); return 0;
    case WM_MOUSELEAVE: SetHot(window, -1); return 0;
    case WM_MOUSEHOVER: OnHover(window); return 0;
    case WM_SETCURSOR:
        if (s.hot >= 0 && (s.extended & (LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE)) &&
            LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorA(nullptr, IDC_HAND));
            return TRUE;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONUP: OnButtonUp(window, s, lParam); return 0;
    case WM_CAPTURECHANGED:
        // When another window takes the capture the press is over, and neither a click nor a drag
        // follows. After the list's own ReleaseCapture the flag is false already.
        if (reinterpret_cast<HWND>(lParam) != window)
            s.pressing = false;
        return 0;
    case WM_LBUTTONDBLCLK: OnListViewDoubleClick(window, lParam); return 0;
    case WM_RBUTTONDOWN: OnRightButtonDown(window, lParam); return 0;
    case WM_RBUTTONUP: OnRightButtonUp(window, lParam); return 0;
    case WM_TIMER:
        if (wParam == kEditTimer) {
            // Windows timers repeat, so this one is stopped at its first tick. The candidate is
            // taken out before EditLabel, whose notifications may lead back into this window.
            KillTimer(window, kEditTimer);
            const int candidate = s.editCandidate;
            s.editCandidate = -1;
            if (candidate >= 0)
                EditLabel(window, candidate);
        }
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: OnScroll(window, s, message, wParam); return 0;
    case WM_MOUSEWHEEL:
        // One line per message, whatever the size of the turn. In list view the wheel moves
        // sideways, which works because SB_LINEUP and SB_LINEDOWN have the same values as
        // SB_LINELEFT and SB_LINERIGHT.
        OnScroll(window, s, View(window) == LVS_LIST ? WM_HSCROLL : WM_VSCROLL,
                 short(HIWORD(wParam)) > 0 ? SB_LINEUP : SB_LINEDOWN);
        return 0;
    // Makes the child controls send the ANSI forms of their notifications, which are the codes
    // OnHeaderNotify compares with.
    case WM_NOTIFYFORMAT: return NFR_ANSI;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT Handle(HWND window, ListState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled = false;
    // The list view messages fill a block of 0x100 numbers from LVM_FIRST. The two CCM messages
    // lie outside it and are named for that reason. A message in the block that neither function
    // knows answers 0 and does not reach DefWindowProc.
    if ((message >= LVM_FIRST && message < LVM_FIRST + 0x100u) || message == CCM_GETUNICODEFORMAT ||
        message == CCM_SETUNICODEFORMAT) {
        LRESULT result = ItemMessage(window, s, message, wParam, lParam, handled);
        if (handled)
            return result;
        result = LookMessage(window, s, message, wParam, lParam, handled);
        return handled ? result : 0;
    }
    return WindowMessage(window, s, message, wParam, lParam);
}

LRESULT CALLBACK ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateProcedure<ListState>(window, message, wParam, lParam, &Handle);
}

}  // namespace

void RegisterListViewClass()
{
    RegisterCommonControlClass(WC_LISTVIEWA, &ListViewProc);
}

}  // namespace marlevo::controls
