/*
 * Implements the window procedure shared by the stand-alone list box and the popup list of a combo
 * box. ListBoxProc creates one ListBoxData per window at WM_CREATE, deletes it at WM_NCDESTROY,
 * and in between routes LB_ messages to ListMessage and input, scrolling and painting to their own
 * handlers. Keyboard and mouse handlers change selection, caret and anchor, scroll the item into
 * view and then notify, whereas LB_ messages change the same state without a notification.
 * Positions are computed on demand from the top index, the item heights and the client size.
 * Owner-draw requests and notifications are sent synchronously and their receiver may destroy the
 * list, so many handlers test IsWindow before they go on.
 */
#include "platform/controls/ListBoxControl.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/controls/ComboBoxControl.h"
#include "platform/controls/ControlCommon.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListItemStore.h"

namespace marlevo::controls {
namespace {

constexpr UINT_PTR kAutoScrollTimer = 0x4C42;
constexpr UINT kAutoScrollInterval = 100;  // ms on the (virtual) clock
// Upper limit for an item height, whether it comes from the font, from the owner's WM_MEASUREITEM
// answer or from LB_SETITEMHEIGHT. ItemRect also uses it as a margin below the client area.
constexpr int kMaxItemHeight = 255;
constexpr int kTextIndent = 2;
// A list keeps at most this many items: every index must fit an int.
constexpr size_t kListMaxItems = size_t(INT_MAX) - 1;

// State of one list window, reached through Data(window). Index fields use -1 for "none". A
// single-selection list keeps its choice in selection, a multi-selection list in each item's
// selected flag, and IsSelected picks the right source by style.
struct ListBoxData {
    ListItemStore items;
    bool comboList = false;
    HWND combo = nullptr;   // a "ComboLBox": the combo box it serves
    bool dropped = false;   // a combo's popup list that is open
    // The bars asked for at creation. They are remembered here because Windows clears the
    // WS_VSCROLL and WS_HSCROLL bits when SetScrollInfo hides a bar that isn't needed, so the
    // current style no longer tells whether the list wants one.
    bool wantsVertBar = false;
    bool wantsHorzBar = false;
    // First item shown. In a multi-column list SetTop keeps it at the start of a column.
    int top = 0;
    int caret = -1;
    // Fixed end of a range selection. Shift-moves and drags select from here to the item reached,
    // while the caret is the moving end.
    int anchor = -1;
    int selection = -1;     // single-selection lists
    // Number of items whose selected flag is set. It must change together with the flags:
    // SetItemSelected and DeleteItem adjust it, and DeleteAllItems zeroes it.
    size_t selectedCount = 0;  // multi-selection lists
    // Height of every item unless the list has variable heights. There it serves as the height
    // offered to the owner for a new item.
    int itemHeight = 16;
    int columnWidth = 0;
    int horizontalExtent = 0;
    int horizontalOffset = 0;
    std::vector<int> tabStops;  // dialog units; empty: every 32
    HFONT font = nullptr;
    // Cleared by WM_SETREDRAW. While it is false most invalidation and all scroll bar updates are
    // skipped, and the bars catch up when it is set again.
    bool redraw = true;
    bool focused = false;
    bool dragging = false;
    bool dragSelects = true;    // extended Ctrl-drag: what the range becomes
    // Wheel movement not yet turned into a whole notch, kept with its sign between WM_MOUSEWHEEL
    // messages.
    int wheelRemainder = 0;
    LCID locale = 0x0409;
    std::string pendingChar;    // bytes of a UTF-8 character typed so far
    // Guards against re-entry: showing or hiding a bar resizes the client area, which sends
    // WM_SIZE, and that handler calls UpdateScrollBars again.
    bool updatingBars = false;
};

ListBoxData* Data(HWND window)
{
    return StateOf<ListBoxData>(window);
}

DWORD ListBoxStyle(HWND window)
{
    return DWORD(GetWindowLongPtrA(window, GWL_STYLE));
}

bool IsMulti(DWORD style)
{
    return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

bool IsOwnerDraw(DWORD style)
{
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// Per-item heights count only in a list with one column. With LBS_MULTICOLUMN the rows must line
// up across columns, so the common itemHeight is used even if the variable style is set.
bool IsVariable(DWORD style)
{
    return (style & LBS_OWNERDRAWVARIABLE) != 0 && (style & LBS_MULTICOLUMN) == 0;
}

// An owner-draw list without LBS_HASSTRINGS stores no text. The lParam of an add or find is then a
// plain value and not a string pointer, so this test must come before any such cast is used as
// text.
bool HasStrings(DWORD style)
{
    return !IsOwnerDraw(style) || (style & LBS_HASSTRINGS) != 0;
}

int Count(const ListBoxData& d)
{
    return int(d.items.size());
}

// ---- Whom the list tells ----------------------------------------------------------

HWND Combo(HWND window)
{
    return Data(window)->combo;
}

// Owner-draw requests and colours: the parent, or for a combo's list the combo's parent.
HWND OwnerTarget(HWND window, const ListBoxData& d)
{
    // For a combo's list the search starts at the combo and not at the list. A child window
    // reports to its parent, a popup to its owner window, with GetParent as a fallback when
    // neither lookup gives a window.
    HWND combo = d.comboList ? Combo(window) : window;
    HWND parent = (ListBoxStyle(combo) & WS_CHILD) ? GetParent(combo) : GetWindow(combo, GW_OWNER);
    return parent ? parent : GetParent(combo);
}

UINT OwnerType(const ListBoxData& d)
{
    return d.comboList ? ODT_COMBOBOX : ODT_LISTBOX;
}

UINT OwnerId(HWND window, const ListBoxData& d)
{
    return UINT(GetDlgCtrlID(d.comboList ? Combo(window) : window));
}

// Sends a notification; false when the list did not survive it.
bool Notify(HWND window, const ListBoxData& d, int code)
{
    // LBS_NOTIFY decides only about these three codes. Focus notifications go out with or without
    // it.
    const bool userCode = code == LBN_SELCHANGE || code == LBN_DBLCLK || code == LBN_SELCANCEL;
    if (d.comboList) {
        if (d.dropped)
            return true;  // the combo reports the choice when the list closes
    } else if (userCode && !(ListBoxStyle(window) & LBS_NOTIFY)) {
        return true;
    }
    HWND target = d.comboList ? Combo(window) : GetParent(window);
    if (!target)
        return true;
    SendMessageA(target, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code), LPARAM(window));
    return IsWindow(window) != FALSE;
}

// ---- Geometry -------------------------------------------------------------------------

RECT Client(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

// Never less than 1, so loops that add up heights make progress and divisions by a height are
// defined. An index out of range falls back to the common height.
int HeightOf(const ListBoxData& d, DWORD style, int index)
{
    if (IsVariable(style) && index >= 0 && index < Count(d))
        return std::max(1, d.items.at(size_t(index)).height);
    return std::max(1, d.itemHeight);
}

// Whole rows only, and at least one. A client height of 100 with items of 16 gives 6 rows, and the
// remaining 4 pixels stay empty.
int RowsPerColumn(HWND window, const ListBoxData& d)
{
    return std::max(1, int(Client(window).bottom / std::max(1, d.itemHeight)));
}

// Until LB_SETCOLUMNWIDTH sets a width, a column takes half the client width.
int ColumnWidth(HWND window, const ListBoxData& d)
{
    return d.columnWidth > 0 ? d.columnWidth : std::max(1, int(Client(window).right) / 2);
}

// Items that fit whole from `first` down (at least one).
int FullyVisibleFrom(HWND window, const ListBoxData& d, DWORD style, int first)
{
    const int height = Client(window).bottom;
    if (style & LBS_MULTICOLUMN) {
        const int columns = std::max(1, int(Client(window).right) / ColumnWidth(window, d));
        return RowsPerColumn(window, d) * columns;
    }
    if (!IsVariable(style))
        return std::max(1, height / std::max(1, d.itemHeight));
    // Variable heights have to be added up. With heights 20, 30 and 40 from first and a client
    // height of 60, the sums are 20, 50 and 90, so the result is 2.
    int used = 0, count = 0;
    for (int i = first; i < Count(d); ++i) {
        used += HeightOf(d, style, i);
        if (used > height)
            break;
        ++count;
    }
    return std::max(1, count);
}

int PageSize(HWND window, const ListBoxData& d)
{
    // Measured from the current top, so in a list with variable heights the page size changes as
    // the list scrolls.
    return FullyVisibleFrom(window, d, ListBoxStyle(window), d.top);
}

// The largest top index that still fills the window.
int MaxTop(HWND window, const ListBoxData& d, DWORD style)
{
    const int count = Count(d);
    if (count == 0)
        return 0;
    if (style & LBS_MULTICOLUMN) {
        const int rows = RowsPerColumn(window, d);
        const int columns = std::max(1, int(Client(window).right) / ColumnWidth(window, d));
        // Rounds up to count a partly filled last column. With 10 items, 4 rows and 2 visible
        // columns there are (10 + 3) / 4 = 3 columns, so the last top index is (3 - 2) * 4 = 4.
        const int totalColumns = (count + rows - 1) / rows;
        return std::max(0, totalColumns - columns) * rows;
    }
    if (!IsVariable(style))
        return std::max(0, count - FullyVisibleFrom(window, d, style, 0));
    const int height = Client(window).bottom;
    // Walks back from the end while the items still fit. With heights 20, 30 and 40 and a client
    // height of 60, the 40 fits but 40 + 30 doesn't, so the top index is 2.
    int used = 0, first = count;
    while (first > 0 && used + HeightOf(d, style, first - 1) <= height) {
        used += HeightOf(d, style, first - 1);
        --first;
    }
    // If even the last item is taller than the window, the loop leaves first at count. The last
    // item must still be able to be the top one.
    return std::min(first, count - 1);
}

// The item's rectangle relative to the current top (it may lie outside the client area).
RECT ItemRect(HWND window, const ListBoxData& d, int index)
{
    const DWORD style = ListBoxStyle(window);
    const RECT client = Client(window);
    RECT rect{0, 0, client.right, 0};
    if (style & LBS_MULTICOLUMN) {
        const int rows = RowsPerColumn(window, d), width = ColumnWidth(window, d);
        // Columns are filled from top to bottom. With 4 rows and top 4, item 9 lies in column 9 /
        // 4 - 4 / 4 = 1 and in row 9 % 4 = 1.
        const int column = index / rows - d.top / rows;
        rect.left = column * width;
        rect.right = rect.left + width;
        rect.top = (index % rows) * d.itemHeight;
        rect.bottom = rect.top + d.itemHeight;
        return rect;
    }
    if (!IsVariable(style)) {
        rect.top = (index - d.top) * d.itemHeight;
    } else if (index >= d.top) {
        // The sum stops once it is well below the client area, so a far item in a long list costs
        // little. For such an item the rectangle is certain to lie out of view, but its exact
        // position isn't computed.
        for (int i = d.top; i < index && rect.top <= client.bottom + kMaxItemHeight; ++i)
            rect.top += HeightOf(d, style, i);
    } else {
        // Items above the top get negative coordinates. The bound ends the loop long before the
        // sum could overflow an int.
        for (int i = index; i < d.top && rect.top >= -INT_MAX / 2; ++i)
            rect.top -= HeightOf(d, style, i);
    }
    rect.bottom = rect.top + HeightOf(d, style, index);
    // With horizontal scrolling the item is as wide as the extent and is shifted left by the
    // offset. An extent of 500, an offset of 100 and a client width of 200 give left -100 and
    // right 400.
    if (d.wantsHorzBar && d.horizontalExtent > client.right) {
        rect.left -= d.horizontalOffset;
        rect.right = rect.left + d.horizontalExtent;
    }
    return rect;
}

// The item under a client point, the nearest one when the point is outside.
int ItemFromPoint(HWND window, const ListBoxData& d, POINT point, bool* outside)
{
    const DWORD style = ListBoxStyle(window);
    const RECT client = Client(window);
    *outside = !PtInRect(&client, point);
    const int count = Count(d);
    if (count == 0)
        return -1;
    int index;
    if (style & LBS_MULTICOLUMN) {
        const int rows = RowsPerColumn(window, d);
        const int column = std::max(0, int(point.x) / ColumnWidth(window, d));
        const int row = std::clamp(int(point.y) / std::max(1, d.itemHeight), 0, rows - 1);
        // Column and row are counted from the top index, which starts a column. A point in the
        // empty part after the last item gives an index past the end, which is cut to the last
        // item and reported as outside.
        index = d.top + column * rows + row;
        if (index >= count) {
            *outside = true;
            index = count - 1;
        }
        return index;
    }
    // Above the client area the nearest item is the one just hidden over the top, so going there
    // scrolls up by one.
    if (point.y < 0)
        return std::max(0, d.top - 1);
    int y = 0;
    for (index = d.top; index < count; ++index) {
        y += HeightOf(d, style, index);
        if (point.y < y)
            return index;
        if (y > client.bottom)
            break;
    }
    *outside = true;
    return std::min(index, count - 1);
}

// ---- Redrawing and scroll bars ----------------------------------------------------

void InvalidateItem(HWND window, const ListBoxData& d, int index)
{
    if (index < 0 || index >= Count(d))
        return;
    RECT rect = ItemRect(window, d, index);
    RECT client = Client(window), visible;
    if (IntersectRect(&visible, &rect, &client))
        InvalidateRect(window, &visible, TRUE);
}

void InvalidateAll(HWND window)
{
    InvalidateRect(window, nullptr, TRUE);
}

// Call this after anything that changes the item count, the heights, the top index, the extent or
// the client size. A bar is touched only if the window was created with it.
void UpdateScrollBars(HWND window, ListBoxData& d)
{
    if (!d.redraw || d.updatingBars)
        return;
    d.updatingBars = true;
    const DWORD style = ListBoxStyle(window);
    const UINT disable = (style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
    if (style & LBS_MULTICOLUMN) {
        if (d.wantsHorzBar) {
            const int rows = RowsPerColumn(window, d);
            const int columns = std::max(1, int(Client(window).right) / ColumnWidth(window, d));
            // In a multi-column list the horizontal bar counts columns, not items, and OnScroll
            // multiplies its position by the rows per column to match.
            const int total = (Count(d) + rows - 1) / rows;
            SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | disable, 0, std::max(0, total - 1),
                            UINT(columns), d.top / rows, 0};
            SetScrollInfo(window, SB_HORZ, &info, TRUE);
        }
    } else {
        if (d.wantsVertBar) {
            // The range includes its last value, and Windows limits the position to the maximum
            // minus the page plus 1. With 20 items and a page of 5 the range is 0 to 19 and the
            // last position 15, the same as MaxTop.
            SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | disable, 0, std::max(0, Count(d) - 1),
                            UINT(Count(d) ? PageSize(window, d) : 0), d.top, 0};
            SetScrollInfo(window, SB_VERT, &info, TRUE);
        }
        if (d.wantsHorzBar) {
            const int width = Client(window).right;
            SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | disable, 0,
                            std::max(0, d.horizontalExtent - 1), UINT(std::max(0, width)), d.horizontalOffset, 0};
            SetScrollInfo(window, SB_HORZ, &info, TRUE);
        }
    }
    d.updatingBars = false;
}

// Central way to scroll by items: it clamps the request, so callers may pass values far out of
// range, and does nothing when the top stays the same.
void SetTop(HWND window, ListBoxData& d, int top)
{
    const DWORD style = ListBoxStyle(window);
    top = std::clamp(top, 0, MaxTop(window, d, style));
    // Moves back to the start of a column, because ItemRect and ItemFromPoint count columns and
    // rows from there. With 4 rows a top of 10 becomes 8.
    if (style & LBS_MULTICOLUMN)
        top -= top % RowsPerColumn(window, d);
    if (top == d.top)
        return;
    d.top = top;
    if (d.redraw)
        InvalidateAll(window);
    UpdateScrollBars(window, d);
}

// Scrolls no further than needed: an item above the view becomes the top one, an item below it
// becomes the last visible one, and an item already in view changes nothing.
void EnsureVisible(HWND window, ListBoxData& d, int index)
{
    if (index < 0 || index >= Count(d))
        return;
    const DWORD style = ListBoxStyle(window);
    if (style & LBS_MULTICOLUMN) {
        const int rows = RowsPerColumn(window, d);
        const int columns = std::max(1, int(Client(window).right) / ColumnWidth(window, d));
        const int column = index / rows, topColumn = d.top / rows;
        if (column < topColumn)
            SetTop(window, d, column * rows);
        else if (column >= topColumn + columns)
            SetTop(window, d, (column - columns + 1) * rows);
        return;
    }
    if (index < d.top) {
        SetTop(window, d, index);
        return;
    }
    if (!IsVariable(style)) {
        // With a page of 5 and top 3, items 3 to 7 are in view. Item 12 then needs top 12 - 5 + 1
        // = 8.
        const int page = FullyVisibleFrom(window, d, style, 0);
        if (index >= d.top + page)
            SetTop(window, d, index - page + 1);
        return;
    }
    // Variable heights: the first top from which the item fits.
    const int height = Client(window).bottom;
    // Starts with the item itself and adds the ones above it while all of them fit. If the walk
    // gets back to the current top, the item is already fully in view and nothing scrolls.
    int used = HeightOf(d, style, index), first = index;
    while (first > d.top && used + HeightOf(d, style, first - 1) <= height) {
        used += HeightOf(d, style, first - 1);
        --first;
    }
    if (first > d.top)
        SetTop(window, d, first);
}

// ---- Selection --------------------------------------------------------------------

bool IsSelected(const ListBoxData& d, DWORD style, int index)
{
    if (index < 0 || index >= Count(d) || (style & LBS_NOSEL))
        return false;
    return IsMulti(style) ? d.items.at(size_t(index)).selected : index == d.selection;
}

// The one place that sets or clears an item's flag while the item stays in the list, so the count
// and the repaint follow it. The index must be valid. changed is set to true but never back to
// false, so one variable can collect the result of many calls.
void SetItemSelected(HWND window, ListBoxData& d, int index, bool selected, bool* changed)
{
    ListItem& item = d.items.at(size_t(index));
    if (item.selected == selected)
        return;
    item.selected = selected;
    // selectedCount is unsigned, so adding size_t(-1) wraps round and subtracts one: 3 becomes 2.
    d.selectedCount += selected ? 1 : size_t(-1);
    *changed = true;
    if (d.redraw)
        InvalidateItem(window, d, index);
}

// Multi-selection: exactly [first, last] selected (or added to what is, with `keep`).
bool SelectRange(HWND window, ListBoxData& d, int first, int last, bool selected, bool keep)
{
    if (first > last)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, Count(d) - 1);
    bool changed = false;
    // Items inside the range are left alone here, so an item that stays selected is neither
    // repainted nor counted as changed. The walk ends early once nothing is selected any more.
    if (!keep && d.selectedCount > 0) {
        d.items.forEach(0, [&](size_t index, ListItem& item) {
            if (item.selected && (int(index) < first || int(index) > last))
                SetItemSelected(window, d, int(index), false, &changed);
            return d.selectedCount > 0;
        });
    }
    for (int i = first; i <= last; ++i)
        SetItemSelected(window, d, i, selected, &changed);
    return changed;
}

// For single-selection lists; -1 clears the selection. Both the old and the new item need
// repainting, and the result is false when the selection was already there, so no notification
// follows.
bool SetSingleSelection(HWND window, ListBoxData& d, int index)
{
    if (d.selection == index)
        return false;
    if (d.redraw) {
        InvalidateItem(window, d, d.selection);
        InvalidateItem(window, d, index);
    }
    d.selection = index;
    return true;
}

void SetCaret(HWND window, ListBoxData& d, int index)
{
    if (d.caret == index)
        return;
    // The caret is drawn only while the list has the focus, so without it a move needs no repaint.
    if (d.redraw && d.focused) {
        InvalidateItem(window, d, d.caret);
        InvalidateItem(window, d, index);
    }
    d.caret = index;
}

// ---- Owner draw and comparison -----------------------------------------------------

int MeasureItem(HWND window, const ListBoxData& d, int index, ULONG_PTR data, int fallback)
{
    MEASUREITEMSTRUCT measure{OwnerType(d), OwnerId(window, d), UINT(index), UINT(Client(window).right),
                              UINT(fallback), data};
    SendMessageA(OwnerTarget(window, d), WM_MEASUREITEM, measure.CtlID, LPARAM(&measure));
    return std::clamp(int(measure.itemHeight), 1, kMaxItemHeight);
}

// Tells the owner that an item goes away, so it can release what the item data refers to. The
// receiver may destroy the list, so callers check the window afterwards.
void SendDeleteItem(HWND window, const ListBoxData& d, int index, ULONG_PTR data)
{
    DELETEITEMSTRUCT removed{OwnerType(d), OwnerId(window, d), UINT(index), window, data};
    SendMessageA(OwnerTarget(window, d), WM_DELETEITEM, removed.CtlID, LPARAM(&removed));
}

// Case-insensitive byte order (ASCII letters folded; UTF-8 keeps code point order).
int CompareText(const std::string& a, const char* b)
{
    for (size_t i = 0;; ++i) {
        const unsigned char x = i < a.size() ? (unsigned char)a[i] : 0;
        const unsigned char y = (unsigned char)b[i];
        const int fx = (x >= 'A' && x <= 'Z') ? x + 32 : x;
        const int fy = (y >= 'A' && y <= 'Z') ? y + 32 : y;
        if (fx != fy)
            return fx < fy ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

// Ignores case for ASCII letters in the same way as CompareText, so "AB" is a prefix of "abc". An
// empty prefix matches every text.
bool StartsWith(const std::string& text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    if (length > text.size())
        return false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char x = (unsigned char)text[i], y = (unsigned char)prefix[i];
        if (x >= 'A' && x <= 'Z')
            x += 32;
        if (y >= 'A' && y <= 'Z')
            y += 32;
        if (x != y)
            return false;
    }
    return true;
}

// Where a new item goes in a sorted list: after the items that compare equal.
int SortedPosition(HWND window, const ListBoxData& d, DWORD style, const char* text, ULONG_PTR data)
{
    bool destroyed = false;
    // The predicate asks whether an existing item sorts after the new one, and the first such item
    // gives the position. This search relies on the items already being in that order.
    const size_t position = d.items.upperBound([&](const ListItem& item, size_t index) {
        if (destroyed)
            return true;
        if (HasStrings(style))
            return CompareText(item.text, text) > 0;
        // Without strings only the owner knows the order. Item 1 is the existing one and item 2
        // the new one, which has no index yet and is passed as -1. A positive answer means that
        // the existing item comes later.
        COMPAREITEMSTRUCT compare{OwnerType(d), OwnerId(window, d), window, UINT(index), item.data,
                                  UINT(-1), data, d.locale};
        const LRESULT order = SendMessageA(OwnerTarget(window, d), WM_COMPAREITEM, compare.CtlID, LPARAM(&compare));
        destroyed = !IsWindow(window);
        return order > 0;
    });
    return destroyed ? -1 : int(position);
}

// ---- Adding and removing ----------------------------------------------------------

void ShiftIndexes(ListBoxData& d, int from, int delta)
{
    auto shift = [&](int& index) {
        if (index >= from)
            index += delta;
    };
    shift(d.selection);
    shift(d.caret);
    shift(d.anchor);
}

// Serves LB_ADDSTRING (index -1, sorted true) and LB_INSERTSTRING (index given, sorted false, so
// LBS_SORT is ignored). It returns the final index, LB_ERR for a bad argument or a lost window, or
// LB_ERRSPACE when the list is full.
LRESULT InsertItem(HWND window, ListBoxData& d, int index, LPARAM lParam, bool sorted)
{
    const DWORD style = ListBoxStyle(window);
    const bool strings = HasStrings(style);
    if (strings && !lParam)
        return LB_ERR;
    if (d.items.size() >= kListMaxItems)
        return LB_ERRSPACE;
    const char* text = strings ? reinterpret_cast<const char*>(lParam) : "";
    if (index < 0 || index > Count(d)) {
        // -1 means append; any other index outside 0 to Count is refused. Count itself is allowed
        // and also appends.
        if (index != -1)
            return LB_ERR;
        index = Count(d);
    }
    if (sorted && (style & LBS_SORT)) {
        index = SortedPosition(window, d, style, text, ULONG_PTR(lParam));
        if (index < 0)
            return LB_ERR;
    }
    ListItem item;
    if (strings)
        item.text = text;
    // With strings the item data starts at 0 (the owner sets it); without, it is what was added.
    item.data = strings ? 0 : ULONG_PTR(lParam);
    if (IsVariable(style)) {
        // The height must be known before the item goes in, because the geometry reads it
        // afterwards. The owner gets the raw lParam as item data here, which is the text pointer
        // in a list with strings.
        item.height = MeasureItem(window, d, index, ULONG_PTR(lParam), d.itemHeight);
        if (!IsWindow(window))
            return LB_ERR;
    }
    d.items.insert(size_t(index), std::move(item));
    ShiftIndexes(d, index, 1);
    // The first item gets the caret, so the keyboard has a place to start from.
    if (d.caret < 0)
        d.caret = 0;
    if (d.redraw)
        InvalidateAll(window);
    UpdateScrollBars(window, d);
    return index;
}

// Returns the number of items left, or LB_ERR.
LRESULT DeleteItem(HWND window, ListBoxData& d, int index)
{
    if (index < 0 || index >= Count(d))
        return LB_ERR;
    if (IsOwnerDraw(ListBoxStyle(window))) {
        // Sent while the item is still in the list, so the owner can look it up by index. The
        // owner may change the list in its handler, so window and index are tested again before
        // erasing.
        SendDeleteItem(window, d, index, d.items.at(size_t(index)).data);
        if (!IsWindow(window) || index >= Count(d))
            return LB_ERR;
    }
    ListItem removed = d.items.erase(size_t(index));
    // The item takes its flag with it without passing through SetItemSelected, so the count is
    // corrected here.
    if (removed.selected)
        --d.selectedCount;
    // An index on the deleted item becomes "none", and one behind it moves up by one. After
    // deleting item 3, a selection of 5 becomes 4.
    auto forget = [&](int& position) {
        if (position == index)
            position = -1;
        else if (position > index)
            --position;
    };
    forget(d.selection);
    forget(d.anchor);
    // The caret keeps its number and is pulled back only when it lies past the end. When the last
    // remaining item goes, Count - 1 gives -1, which is "none".
    if (d.caret >= Count(d))
        d.caret = Count(d) - 1;
    // With fewer items the old top might leave empty space at the bottom, or lie past the end.
    d.top = std::clamp(d.top, 0, MaxTop(window, d, ListBoxStyle(window)));
    if (d.redraw)
        InvalidateAll(window);
    UpdateScrollBars(window, d);
    return Count(d);
}

// Resets the list to empty but neither repaints nor updates the scroll bars, which is left to the
// caller. With notify, owner-draw lists send WM_DELETEITEM for each item; SetCount passes false
// and skips that.
void DeleteAllItems(HWND window, ListBoxData& d, bool notify)
{
    if (notify && IsOwnerDraw(ListBoxStyle(window))) {
        // Later items first, so each index still names the item it did.
        for (int index = Count(d) - 1; index >= 0 && IsWindow(window); --index)
            SendDeleteItem(window, d, index, d.items.at(size_t(index)).data);
    }
    d.items.clear();
    d.selection = d.anchor = d.caret = -1;
    d.selectedCount = 0;
    d.top = 0;
    d.horizontalOffset = 0;
}

// ---- Searching --------------------------------------------------------------------

// From the item after `start` round to `start`; LB_ERR when none matches.
LRESULT Find(HWND window, const ListBoxData& d, int start, LPARAM lParam, bool exact)
{
    const int count = Count(d);
    const bool strings = HasStrings(ListBoxStyle(window));
    if (count == 0 || (strings && !lParam))
        return LB_ERR;
    const char* text = reinterpret_cast<const char*>(lParam);
    // A start that isn't a valid index means a search from the beginning.
    if (start < -1 || start >= count)
        start = -1;
    const int first = start + 1;
    int found = LB_ERR;
    // Returns true to continue the walk and false to stop it, so found holds the first hit.
    auto match = [&](size_t index, const ListItem& item) {
        const bool hit = !strings ? item.data == ULONG_PTR(lParam)
                         : exact  ? CompareText(item.text, text) == 0
                                  : StartsWith(item.text, text);
        if (hit)
            found = int(index);
        return !hit;
    };
    // The modulo handles a start on the last item: with 5 items and start 4, first is 5, and 5 % 5
    // begins at item 0.
    d.items.forEach(size_t(first % count), match);
    if (found == LB_ERR && first > 0) {
        d.items.forEach(0, [&](size_t index, const ListItem& item) {
            return int(index) < first && match(index, item);
        });
    }
    return found;
}

// ---- Painting ---------------------------------------------------------------------

HBRUSH ColourBrush(HWND window, const ListBoxData& d, HDC dc)
{
    // Default colours go into the device context first, so a parent that doesn't handle the
    // message leaves a usable result. A parent that does handle it may change them before it
    // returns its brush.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HWND target = OwnerTarget(window, d);
    if (target) {
        auto brush = reinterpret_cast<HBRUSH>(SendMessageA(target, WM_CTLCOLORLISTBOX, WPARAM(dc), LPARAM(window)));
        // The answer comes from other code and could be any number, so it is used only if it names
        // a real brush. The system brush returned otherwise must not be deleted.
        if (brush && GetObjectType(brush) == OBJ_BRUSH)
            return brush;
    }
    return GetSysColorBrush(COLOR_WINDOW);
}

bool FocusHidden(HWND window)
{
    return CueHidden(window, UISF_HIDEFOCUS);
}

// Tab stops in pixels from dialog units of the list's font.
std::vector<int> TabPixels(const ListBoxData& d, HDC dc)
{
    SIZE letters{};
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextExtentPoint32A(dc, alphabet, 52, &letters);
    // Average character width, rounded: the width of 52 letters is divided by 26 and then halved.
    // A width of 364 gives (14 + 1) / 2 = 7.
    const int average = (letters.cx / 26 + 1) / 2;
    std::vector<int> stops;
    // Horizontally a dialog unit is a quarter of the average character width, so 32 units at an
    // average of 7 are 56 pixels. When just one stop is passed, TabbedTextOutA repeats it at equal
    // distances, which makes the default a stop every 32 units.
    for (int units : d.tabStops.empty() ? std::vector<int>{32} : d.tabStops)
        stops.push_back(MulDiv(units, average, 4));
    return stops;
}

void DrawPlainItem(HWND window, const ListBoxData& d, HDC dc, int index, const RECT& rect, COLORREF text,
                   const std::vector<int>& tabs)
{
    const DWORD style = ListBoxStyle(window);
    const ListItem& item = d.items.at(size_t(index));
    const bool selected = IsSelected(d, style, index);
    // Only a selected item fills its background. For the others Paint has already filled the whole
    // client area with the parent's brush, and the text is drawn transparently over it.
    if (selected) {
        FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(dc, IsWindowEnabled(window) ? text : GetSysColor(COLOR_GRAYTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // Centres the text vertically: an item of 20 with text of 16 starts 2 pixels down.
    const int y = rect.top + (rect.bottom - rect.top - metrics.tmHeight) / 2;
    // The clip region is narrowed to this item so that long text can't run into the next column.
    // Restoring the context removes the clip, and without that the next item would be cut off.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    if (style & LBS_USETABSTOPS)
        TabbedTextOutA(dc, rect.left + kTextIndent, y, item.text.data(), int(item.text.size()), int(tabs.size()),
                       tabs.data(), rect.left + kTextIndent);
    else
        TextOutA(dc, rect.left + kTextIndent, y, item.text.data(), int(item.text.size()));
    RestoreDC(dc, saved);
}

// Sends one WM_DRAWITEM; false when the list was destroyed meanwhile.
bool DrawOwnerItem(HWND window, const ListBoxData& d, HDC dc, int index, const RECT& rect, UINT action)
{
    const DWORD style = ListBoxStyle(window);
    UINT state = 0;
    if (IsSelected(d, style, index))
        state |= ODS_SELECTED;
    if (d.focused && index == d.caret)
        state |= ODS_FOCUS;
    if (!IsWindowEnabled(window))
        state |= ODS_DISABLED;
    if (FocusHidden(window))
        state |= ODS_NOFOCUSRECT;
    const ULONG_PTR data = index >= 0 ? d.items.at(size_t(index)).data : 0;
    DRAWITEMSTRUCT draw{OwnerType(d), OwnerId(window, d), UINT(index), action, state, window, dc, rect, data};
    // Saving and restoring keeps fonts, colours and clipping chosen by the owner from affecting
    // the items drawn after this one.
    const int saved = SaveDC(dc);
    SendMessageA(OwnerTarget(window, d), WM_DRAWITEM, draw.CtlID, LPARAM(&draw));
    RestoreDC(dc, saved);
    return IsWindow(window) != FALSE;
}

// Draws the whole client area, for WM_PAINT as well as WM_PRINTCLIENT. It starts at the top index
// and stops at the first item beyond the visible area.
void Paint(HWND window, HDC dc)
{
    ListBoxData* d = Data(window);
    if (!d)
        return;
    const DWORD style = ListBoxStyle(window);
    const RECT client = Client(window);
    HFONT font = ControlFont(window, d->font);
    HGDIOBJ oldFont = SelectObject(dc, font);
    HBRUSH background = ColourBrush(window, *d, dc);
    if (!IsWindow(window))
        return;
    // Read after ColourBrush, since the parent may just have set it, and before the loop, where
    // DrawPlainItem changes the text colour for each item.
    const COLORREF text = GetTextColor(dc);
    FillRect(dc, &client, background);
    const std::vector<int> tabs = TabPixels(*d, dc);
    const bool ownerDraw = IsOwnerDraw(style);
    for (int index = d->top; index < Count(*d); ++index) {
        const RECT rect = ItemRect(window, *d, index);
        // In a list with one column the first item below the client area ends the loop. With
        // several columns the next column starts at the top again, so there the test on the left
        // edge ends it.
        if (rect.top >= client.bottom && !(style & LBS_MULTICOLUMN))
            break;
        if (rect.left >= client.right)
            break;
        if (ownerDraw) {
            if (!DrawOwnerItem(window, *d, dc, index, rect, ODA_DRAWENTIRE))
                return;
            // The state is fetched again because the owner's handler ran in between.
            d = Data(window);
        } else {
            DrawPlainItem(window, *d, dc, index, rect, text, tabs);
            if (d->focused && index == d->caret && !FocusHidden(window))
                DrawFocusRect(dc, &rect);
        }
    }
    // An empty list has no caret item, so the focus is shown on the empty first row.
    if (d->focused && Count(*d) == 0 && !ownerDraw && !FocusHidden(window)) {
        RECT rect{0, 0, client.right, d->itemHeight};
        DrawFocusRect(dc, &rect);
    }
    SelectObject(dc, oldFont);
}

// ---- Keyboard and mouse ------------------------------------------------------------

bool KeyDown(int key)
{
    return GetKeyState(key) < 0;
}

// A single-selection list: caret and selection on `index`; true when the selection moved.
bool SelectSingle(HWND window, ListBoxData& d, int index)
{
    SetCaret(window, d, index);
    return SetSingleSelection(window, d, index);
}

// The end of a user's move: the item in view, and the parent told of a changed selection.
void ShowAndNotify(HWND window, ListBoxData& d, int index, bool changed)
{
    EnsureVisible(window, d, index);
    if (changed)
        Notify(window, d, LBN_SELCHANGE);
}

// The user moved the caret to `target`: the selection follows by the list's kind.
void MoveByUser(HWND window, ListBoxData& d, int target, bool shift, bool control)
{
    const DWORD style = ListBoxStyle(window);
    if (Count(d) == 0)
        return;
    target = std::clamp(target, 0, Count(d) - 1);
    bool changed = false;
    if (style & LBS_NOSEL) {
        SetCaret(window, d, target);
    } else if (style & LBS_EXTENDEDSEL) {
        // Shift selects from the anchor to the target, and Ctrl keeps what is selected outside
        // that range. With anchor 3, moving to 5 selects 3 to 5, and moving back to 4 then
        // deselects 5.
        if (shift) {
            if (d.anchor < 0)
                d.anchor = target;
            changed = SelectRange(window, d, d.anchor, target, true, control);
        } else if (!control) {
            d.anchor = target;
            changed = SelectRange(window, d, target, target, true, false);
        }
        SetCaret(window, d, target);
    } else if (style & LBS_MULTIPLESEL) {
        // In a multiple-selection list arrows move only the caret; Space or a click changes the
        // selection.
        SetCaret(window, d, target);
    } else {
        changed = SelectSingle(window, d, target);
    }
    ShowAndNotify(window, d, target, changed);
}

// Space: toggles in multiple-selection lists, selects (Ctrl: toggles) in extended ones.
void Space(HWND window, ListBoxData& d)
{
    const DWORD style = ListBoxStyle(window);
    if (d.caret < 0 || !IsMulti(style) || (style & LBS_NOSEL))
        return;
    bool changed = false;
    const bool selected = d.items.at(size_t(d.caret)).selected;
    // A toggle changes just the caret item and leaves the others as they are. The anchor moves
    // along, so a later Shift range starts here.
    if ((style & LBS_MULTIPLESEL) || KeyDown(VK_CONTROL)) {
        SetItemSelected(window, d, d.caret, !selected, &changed);
        d.anchor = d.caret;
    } else if (KeyDown(VK_SHIFT) && d.anchor >= 0) {
        changed = SelectRange(window, d, d.anchor, d.caret, true, false);
    } else {
        d.anchor = d.caret;
        changed = SelectRange(window, d, d.caret, d.caret, true, false);
    }
    if (changed)
        Notify(window, d, LBN_SELCHANGE);
}

void OnListKeyDown(HWND window, WPARAM key)
{
    ListBoxData* d = Data(window);
    const DWORD style = ListBoxStyle(window);
    if ((style & LBS_WANTKEYBOARDINPUT) && !d->comboList) {
        // The parent may handle the key first. An answer of -2 means it has done everything, an
        // index of 0 or more names the item to go to, and -1 falls through to the default handling
        // below.
        const LRESULT answer = SendMessageA(GetParent(window), WM_VKEYTOITEM,
                                            MAKEWPARAM(LOWORD(key), std::max(d->caret, 0)), LPARAM(window));
        if (!IsWindow(window) || answer == -2)
            return;
        if (answer >= 0) {
            MoveByUser(window, *d, int(answer), false, false);
            return;
        }
    }
    // One item less than a page, so an item from the old view stays visible: a page of 10 moves by
    // 9.
    const int page = std::max(1, PageSize(window, *d) - 1);
    // Left and right move by one column in a multi-column list. Otherwise the step is 1, so they
    // act like up and down.
    const int rows = (style & LBS_MULTICOLUMN) ? RowsPerColumn(window, *d) : 1;
    const int caret = std::max(d->caret, 0);
    int target;
    switch (key) {
    case VK_UP: target = caret - 1; break;
    case VK_DOWN: target = caret + 1; break;
    case VK_LEFT: target = caret - rows; break;
    case VK_RIGHT: target = caret + rows; break;
    case VK_PRIOR: target = caret - page; break;
    case VK_NEXT: target = caret + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count(*d) - 1; break;
    case VK_SPACE: Space(window, *d); return;
    default: return;
    }
    MoveByUser(window, *d, target, KeyDown(VK_SHIFT), KeyDown(VK_CONTROL));
}

// Typed characters go to the next item that starts with them (whole UTF-8 characters).
void OnListChar(HWND window, WPARAM character)
{
    ListBoxData* d = Data(window);
    const DWORD style = ListBoxStyle(window);
    if (!HasStrings(style)) {
        if (!(style & LBS_WANTKEYBOARDINPUT) || d->comboList)
            return;
        // A list without strings can't search for text, so the parent may turn the character into
        // an index. A negative answer changes nothing.
        const LRESULT answer = SendMessageA(GetParent(window), WM_CHARTOITEM,
                                            MAKEWPARAM(LOWORD(character), std::max(d->caret, 0)), LPARAM(window));
        if (IsWindow(window) && answer >= 0)
            MoveByUser(window, *d, int(answer), false, false);
        return;
    }
    const unsigned char byte = (unsigned char)character;
    if (byte < 0x20)
        return;
    // An ASCII byte or a UTF-8 lead byte starts a new character and drops an incomplete one. Bytes
    // arrive one per WM_CHAR and collect in pendingChar until the character is complete.
    if (byte < 0x80 || (byte & 0xC0) == 0xC0)
        d->pendingChar.clear();
    else if (d->pendingChar.empty())
        return;  // a continuation byte without its lead
    d->pendingChar.push_back(char(byte));
    const unsigned char lead = (unsigned char)d->pendingChar[0];
    // The lead byte gives the length: below 0x80 one byte, from 0xF0 four, from 0xE0 three,
    // otherwise two. For the bytes C3 A9 the first message stores C3 and returns, and the second
    // reaches the length of 2 and searches.
    const size_t needed = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (d->pendingChar.size() < needed)
        return;
    const std::string typed = d->pendingChar;
    d->pendingChar.clear();
    // The search begins after the caret, so typing the same letter again steps through the
    // matching items and wraps round at the end.
    const LRESULT found = Find(window, *d, d->caret, LPARAM(typed.c_str()), false);
    if (found != LB_ERR)
        MoveByUser(window, *d, int(found), false, false);
}

POINT PointOf(LPARAM lParam)
{
    // The macros keep the sign. While the mouse is captured the point can lie left of or above the
    // window, and -1 must not turn into 65535.
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void EndDrag(HWND window, ListBoxData& d)
{
    if (!d.dragging)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. That handler calls
    // EndDrag again, and the cleared flag makes it return.
    d.dragging = false;
    KillTimer(window, kAutoScrollTimer);
    if (GetCapture() == window)
        ReleaseCapture();
}

// The pointer is over `index` while the button is held.
void DragTo(HWND window, ListBoxData& d, int index)
{
    const DWORD style = ListBoxStyle(window);
    if (index < 0 || (style & (LBS_NOSEL | LBS_MULTIPLESEL)))
        return;
    bool changed = false;
    if (style & LBS_EXTENDEDSEL) {
        // Reselects from the anchor to the pointer, so the range shrinks again when the pointer
        // goes back. After a Ctrl-click that cleared an item dragSelects is false, and the drag
        // clears the items it covers.
        changed = SelectRange(window, d, d.anchor < 0 ? index : d.anchor, index, d.dragSelects, KeyDown(VK_CONTROL));
        SetCaret(window, d, index);
    } else {
        changed = SelectSingle(window, d, index);
    }
    ShowAndNotify(window, d, index, changed);
}

void OnButtonDown(HWND window, LPARAM lParam, WPARAM keys, bool doubleClick)
{
    ListBoxData* d = Data(window);
    const DWORD style = ListBoxStyle(window);
    // In an open combo list the press chooses nothing, since the choice is made on release. A
    // press outside closes the list.
    if (d->comboList && d->dropped) {
        bool outside;
        ItemFromPoint(window, *d, PointOf(lParam), &outside);
        if (outside)
            ComboListFinished(Combo(window), false);
        return;
    }
    if (!d->focused && !d->comboList) {
        // Taking the focus notifies the parent, which may destroy or change the list. So the
        // window is checked and the state read again, and the item under the pointer is looked up
        // only after that.
        SetFocus(window);
        if (!IsWindow(window))
            return;
        d = Data(window);
    }
    bool outside;
    const int index = ItemFromPoint(window, *d, PointOf(lParam), &outside);
    if (index < 0 || outside)
        return;
    bool changed = false;
    if (style & LBS_NOSEL) {
        SetCaret(window, *d, index);
    } else if (style & LBS_MULTIPLESEL) {
        SetItemSelected(window, *d, index, !d->items.at(size_t(index)).selected, &changed);
        SetCaret(window, *d, index);
    } else if (style & LBS_EXTENDEDSEL) {
        const bool control = (keys & MK_CONTROL) || KeyDown(VK_CONTROL), shift = (keys & MK_SHIFT) || KeyDown(VK_SHIFT);
        // Shift with an anchor extends the range, and Ctrl toggles the item and remembers its new
        // state for the drag. A plain click, or Shift without an anchor, starts a new selection.
        if (shift && d->anchor >= 0) {
            d->dragSelects = true;
            changed = SelectRange(window, *d, d->anchor, index, true, control);
        } else if (control) {
            d->dragSelects = !d->items.at(size_t(index)).selected;
            SetItemSelected(window, *d, index, d->dragSelects, &changed);
            d->anchor = index;
        } else {
            d->dragSelects = true;
            d->anchor = index;
            changed = SelectRange(window, *d, index, index, true, false);
        }
        SetCaret(window, *d, index);
    } else {
        changed = SelectSingle(window, *d, index);
    }
    // The drag begins before the parent is told, so the state is complete if the notification
    // leads to further messages. The capture keeps mouse messages coming when the pointer leaves
    // the window.
    d->dragging = true;
    SetCapture(window);
    // LBN_SELCHANGE goes before LBN_DBLCLK, so the parent already knows the new selection when the
    // double click arrives. If the list is gone after the first, the second isn't sent.
    if (changed && !Notify(window, *d, LBN_SELCHANGE))
        return;
    if (doubleClick)
        Notify(window, *Data(window), LBN_DBLCLK);
}

void OnListMouseMove(HWND window, LPARAM lParam)
{
    ListBoxData* d = Data(window);
    const POINT point = PointOf(lParam);
    bool outside;
    const int index = ItemFromPoint(window, *d, point, &outside);
    // In an open combo list the selection follows the pointer without a button and without telling
    // anyone.
    if (d->comboList && d->dropped) {
        if (!outside && index >= 0) {
            SetCaret(window, *d, index);
            SetSingleSelection(window, *d, index);
        }
        return;
    }
    if (!d->dragging)
        return;
    const RECT client = Client(window);
    if (point.y < 0 || point.y >= client.bottom) {
        // Setting a timer with an id in use replaces it, so repeated moves outside don't add more
        // timers. Scrolling is left to the ticks, so it goes on while the pointer rests.
        SetTimer(window, kAutoScrollTimer, kAutoScrollInterval, nullptr);
        return;
    }
    KillTimer(window, kAutoScrollTimer);
    DragTo(window, *d, index);
}

// While the button is held outside, one more item comes into view each tick.
void OnAutoScroll(HWND window)
{
    ListBoxData* d = Data(window);
    if (!d->dragging) {
        KillTimer(window, kAutoScrollTimer);
        return;
    }
    POINT point;
    // A timer message carries no pointer position, so the current one is read and converted. If
    // the pointer is back inside, the next mouse move takes over and stops the timer.
    GetCursorPos(&point);
    ScreenToClient(window, &point);
    const RECT client = Client(window);
    if (point.y >= 0 && point.y < client.bottom)
        return;
    const int step = point.y < 0 ? -1 : 1;
    // One item beyond the caret in the pointer's direction. DragTo extends the selection to it and
    // scrolls it into view.
    const int target = std::clamp(d->caret + step, 0, std::max(0, Count(*d) - 1));
    DragTo(window, *d, target);
}

void OnButtonUp(HWND window, LPARAM lParam)
{
    ListBoxData* d = Data(window);
    if (d->comboList && d->dropped) {
        bool outside;
        const int index = ItemFromPoint(window, *d, PointOf(lParam), &outside);
        // Releasing over an item reports true to the combo. A release outside leaves the list
        // open.
        if (!outside && index >= 0)
            ComboListFinished(Combo(window), true);
        return;
    }
    EndDrag(window, *d);
}

void OnWheel(HWND window, WPARAM wParam)
{
    ListBoxData* d = Data(window);
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const DWORD style = ListBoxStyle(window);
    const int page = PageSize(window, *d);
    const int step = (style & LBS_MULTICOLUMN) ? RowsPerColumn(window, *d) : std::min(int(lines), page);
    // Devices with fine steps send less than one notch at a time. Three moves of -50 add up to
    // -150, which gives one notch down (-150 / 120 = -1) and keeps -30 for the next message.
    d->wheelRemainder += GET_WHEEL_DELTA_WPARAM(wParam);
    const int notches = d->wheelRemainder / WHEEL_DELTA;
    d->wheelRemainder -= notches * WHEEL_DELTA;
    // A positive delta is a turn away from the user and lowers the top index. In a multi-column
    // list step is the rows per column, so a notch moves one column.
    if (notches)
        SetTop(window, *d, d->top - notches * step);
}

// WM_VSCROLL / WM_HSCROLL from the list's own bars or from anyone else (lParam 0).
void OnScroll(HWND window, UINT message, WPARAM wParam)
{
    ListBoxData* d = Data(window);
    const DWORD style = ListBoxStyle(window);
    const bool columns = (style & LBS_MULTICOLUMN) != 0;
    // Horizontal scrolling of a list with one column moves by pixels and leaves the top index
    // alone. The clamp below lets the right-end and page commands overshoot.
    if (message == WM_HSCROLL && !columns) {
        const int width = Client(window).right;
        int offset = d->horizontalOffset;
        switch (LOWORD(wParam)) {
        case SB_LINELEFT: offset -= 8; break;
        case SB_LINERIGHT: offset += 8; break;
        case SB_PAGELEFT: offset -= width; break;
        case SB_PAGERIGHT: offset += width; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: offset = HIWORD(wParam); break;
        case SB_LEFT: offset = 0; break;
        case SB_RIGHT: offset = d->horizontalExtent; break;
        default: return;
        }
        offset = std::clamp(offset, 0, std::max(0, d->horizontalExtent - width));
        if (offset != d->horizontalOffset) {
            d->horizontalOffset = offset;
            InvalidateAll(window);
            UpdateScrollBars(window, *d);
        }
        return;
    }
    // Each kind of list scrolls its items along one axis: columns with WM_HSCROLL, rows with
    // WM_VSCROLL. The other message is ignored.
    if (message == WM_HSCROLL ? !columns : columns)
        return;
    const int unit = columns ? RowsPerColumn(window, *d) : 1;
    // In columns this is the number of visible ones: 15 items in view with 5 rows give 3. In rows
    // one item stays in view as context.
    const int page = columns ? std::max(1, PageSize(window, *d) / unit) : std::max(1, PageSize(window, *d) - 1);
    int top = d->top / unit;
    // The left and right codes have the same values as the up and down codes, so one switch serves
    // both directions. The position is in the units that UpdateScrollBars gave the bar.
    switch (LOWORD(wParam)) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        top = HIWORD(wParam);
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        // Positions past 16 bits only the bar's own track position carries.
        if (Count(*d) > 0xFFFF && GetScrollInfo(window, columns ? SB_HORZ : SB_VERT, &info))
            top = info.nTrackPos;
        break;
    }
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = Count(*d); break;
    default: return;
    }
    SetTop(window, *d, top * unit);
}

// ---- Messages -----------------------------------------------------------------------

void MeasureFixedHeight(HWND window, ListBoxData& d)
{
    const DWORD style = ListBoxStyle(window);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, ControlFont(window, d.font));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // The old font must be selected again before the device context is released.
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    d.itemHeight = std::clamp(int(metrics.tmHeight), 1, kMaxItemHeight);
    if (IsOwnerDraw(style))
        d.itemHeight = MeasureItem(window, d, 0, 0, d.itemHeight);
}

// Without LBS_NOINTEGRALHEIGHT the window shows whole items only.
void FitIntegralHeight(HWND window, const ListBoxData& d)
{
    const DWORD style = ListBoxStyle(window);
    if ((style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) || d.comboList || d.itemHeight <= 0)
        return;
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // With a client height of 100 and items of 16, 4 pixels are left over, so the window shrinks
    // by 4 and shows 6 whole items. A window lower than one item is left as it is, since it would
    // shrink to nothing.
    const int extra = client.bottom % d.itemHeight;
    if (extra == 0 || client.bottom < d.itemHeight)
        return;
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT OnListCreate(HWND window, const CREATESTRUCTA* create)
{
    auto data = std::make_unique<ListBoxData>();
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    // Both classes share this procedure, and the class name is the only thing that tells them
    // apart. It must match the name used in RegisterListBoxClasses.
    data->comboList = std::strcmp(className, "ComboLBox") == 0;
    // The combo hands over its window as the creation parameter. Without one, the parent is taken
    // as the combo.
    if (data->comboList)
        data->combo = create->lpCreateParams ? static_cast<HWND>(create->lpCreateParams) : GetParent(window);
    data->wantsVertBar = (create->style & WS_VSCROLL) != 0;
    data->wantsHorzBar = (create->style & WS_HSCROLL) != 0;
    ListBoxData* d = data.release();
    // The window now owns the state until WM_NCDESTROY. It must be attached before measuring,
    // because an owner-draw request looks up the combo through Data(window) and resizing sends
    // WM_SIZE to this procedure.
    AttachState(window, d);
    MeasureFixedHeight(window, *d);
    if (!IsWindow(window))
        return -1;
    FitIntegralHeight(window, *d);
    UpdateScrollBars(window, *d);
    return 0;
}

LRESULT SetSel(HWND window, ListBoxData& d, bool select, int index)
{
    const DWORD style = ListBoxStyle(window);
    if (!IsMulti(style) || (style & LBS_NOSEL) || index < -1 || index >= Count(d))
        return LB_ERR;
    // -1 addresses every item. keep is true so that SelectRange applies select to all of them and
    // doesn't clear anything beforehand.
    if (index == -1) {
        if (Count(d))
            SelectRange(window, d, 0, Count(d) - 1, select, true);
        return LB_OKAY;
    }
    bool changed = false;
    SetItemSelected(window, d, index, select, &changed);
    // In an extended list the item becomes the start for later Shift ranges. Deselecting leaves
    // anchor and caret where they are.
    if (select && (style & LBS_EXTENDEDSEL)) {
        d.anchor = index;
        SetCaret(window, d, index);
    }
    return LB_OKAY;
}

// For single-selection lists only. Clearing with -1 leaves the caret in place, and the parent
// isn't notified, since the change came from a message and not from the user.
LRESULT SetCurSel(HWND window, ListBoxData& d, int index)
{
    const DWORD style = ListBoxStyle(window);
    if (IsMulti(style) || (style & LBS_NOSEL) || index < -1 || index >= Count(d))
        return LB_ERR;
    SetSingleSelection(window, d, index);
    if (index < 0)
        return LB_ERR;  // documented: clearing answers LB_ERR
    SetCaret(window, d, index);
    EnsureVisible(window, d, index);
    return index;
}

// The buffer has no size argument, so the caller must provide room for the length from
// LB_GETTEXTLEN plus the null. The returned length leaves the null out. Without strings the item
// data itself is copied.
LRESULT GetText(const ListBoxData& d, DWORD style, int index, char* buffer)
{
    if (index < 0 || index >= Count(d) || !buffer)
        return LB_ERR;
    const ListItem& item = d.items.at(size_t(index));
    if (!HasStrings(style)) {
        std::memcpy(buffer, &item.data, sizeof item.data);
        return sizeof item.data;
    }
    std::memcpy(buffer, item.text.c_str(), item.text.size() + 1);
    return LRESULT(item.text.size());
}

LRESULT GetSelItems(const ListBoxData& d, DWORD style, int capacity, int* out)
{
    if (!IsMulti(style) || !out || capacity < 0)
        return LB_ERR;
    int written = 0;
    d.items.forEach(0, [&](size_t index, const ListItem& item) {
        // Stops when the caller's array is full, so the result is the number of indexes written,
        // in ascending order, and may be less than the number selected.
        if (written >= capacity)
            return false;
        if (item.selected)
            out[written++] = int(index);
        return true;
    });
    return written;
}

LRESULT SetTabStops(HWND window, ListBoxData& d, int count, const int* stops)
{
    if (!(ListBoxStyle(window) & LBS_USETABSTOPS) || count < 0 || (count > 0 && !stops))
        return FALSE;
    // A count of 0 empties the list of stops, and TabPixels then goes back to its default.
    d.tabStops.assign(stops, stops + count);
    if (d.redraw)
        InvalidateAll(window);
    return TRUE;
}

// In a list with variable heights this changes one item; otherwise it changes all of them and the
// index is ignored.
LRESULT SetItemHeight(HWND window, ListBoxData& d, int index, int height)
{
    if (height <= 0 || height > kMaxItemHeight)
        return LB_ERR;
    const DWORD style = ListBoxStyle(window);
    if (IsVariable(style)) {
        if (index < 0 || index >= Count(d))
            return LB_ERR;
        d.items.at(size_t(index)).height = height;
    } else {
        d.itemHeight = height;
    }
    // Lower items mean that more fit, so the largest top index may drop. With 20 items in 80
    // pixels, going from 16 to 8 lowers it from 15 to 10.
    d.top = std::clamp(d.top, 0, MaxTop(window, d, style));
    if (d.redraw)
        InvalidateAll(window);
    UpdateScrollBars(window, d);
    return LB_OKAY;
}

LRESULT ItemFromPointMessage(HWND window, const ListBoxData& d, LPARAM lParam)
{
    bool outside;
    const int index = ItemFromPoint(window, d, PointOf(lParam), &outside);
    // Low word the index, high word 1 for a point outside the client area or beyond the items. An
    // empty list has no index and answers 0xFFFF with 1.
    if (index < 0)
        return MAKELONG(0xFFFF, 1);
    return MAKELONG(WORD(index), outside ? 1 : 0);
}

// For LBS_NODATA lists without strings, where the owner keeps the content and the list needs just
// a number of items. The old items are dropped without WM_DELETEITEM and replaced by default ones.
LRESULT SetCount(HWND window, ListBoxData& d, int count)
{
    const DWORD style = ListBoxStyle(window);
    if (!(style & LBS_NODATA) || HasStrings(style) || count < 0 || size_t(count) > kListMaxItems)
        return LB_ERR;
    DeleteAllItems(window, d, false);
    for (int i = 0; i < count; ++i)
        d.items.insert(d.items.size(), ListItem{});
    if (count)
        d.caret = 0;
    if (d.redraw)
        InvalidateAll(window);
    UpdateScrollBars(window, d);
    return LB_OKAY;
}

LRESULT ListMessage(HWND window, ListBoxData& d, UINT message, WPARAM wParam, LPARAM lParam)
{
    const DWORD style = ListBoxStyle(window);
    // Most messages carry the index here. The cast brings back -1, which several messages use for
    // "all", "none" or "from the start".
    const int index = int(wParam);
    switch (message) {
    case LB_ADDSTRING: return InsertItem(window, d, -1, lParam, true);
    case LB_INSERTSTRING: return InsertItem(window, d, index, lParam, false);
    case LB_DELETESTRING: return DeleteItem(window, d, index);
    case LB_RESETCONTENT:
        DeleteAllItems(window, d, true);
        if (IsWindow(window)) {
            InvalidateAll(window);
            UpdateScrollBars(window, d);
        }
        return LB_OKAY;
    case LB_GETCOUNT: return Count(d);
    case LB_SETSEL: return SetSel(window, d, wParam != 0, int(lParam));
    case LB_SETCURSEL: return SetCurSel(window, d, index);
    case LB_GETCURSEL:
        // A multi-selection list has no single current item, so the caret is reported in its
        // place.
        if (IsMulti(style))
            return d.caret >= 0 ? d.caret : LB_ERR;
        return d.selection >= 0 ? d.selection : LB_ERR;
    case LB_GETSEL:
        if (index < 0 || index >= Count(d))
            return LB_ERR;
        return IsSelected(d, style, index) ? 1 : 0;
    case LB_GETTEXT: return GetText(d, style, index, reinterpret_cast<char*>(lParam));
    case LB_GETTEXTLEN:
        if (index < 0 || index >= Count(d))
            return LB_ERR;
        return HasStrings(style) ? LRESULT(d.items.at(size_t(index)).text.size()) : LRESULT(sizeof(ULONG_PTR));
    case LB_FINDSTRING: return Find(window, d, index, lParam, false);
    case LB_FINDSTRINGEXACT: return Find(window, d, index, lParam, true);
    case LB_SELECTSTRING: {
        if (IsMulti(style))
            return LB_ERR;
        const LRESULT found = Find(window, d, index, lParam, false);
        return found == LB_ERR ? LB_ERR : SetCurSel(window, d, int(found));
    }
    case LB_GETSELCOUNT: return IsMulti(style) ? LRESULT(d.selectedCount) : LB_ERR;
    case LB_GETSELITEMS: return GetSelItems(d, style, index, reinterpret_cast<int*>(lParam));
    case LB_SELITEMRANGE:
        if (!IsMulti(style) || Count(d) == 0)
            return LB_ERR;
        SelectRange(window, d, LOWORD(lParam), HIWORD(lParam), wParam != 0, true);
        return LB_OKAY;
    case LB_SELITEMRANGEEX: {
        if (!IsMulti(style) || Count(d) == 0 || int(wParam) < 0 || int(lParam) < 0)
            return LB_ERR;
        // The order of the ends carries the command: 2 and 5 select items 2 to 5, while 5 and 2
        // deselect them. LB_SELITEMRANGE uses wParam for this and packs both ends into lParam.
        const bool select = int(wParam) <= int(lParam);
        SelectRange(window, d, int(wParam), int(lParam), select, true);
        return LB_OKAY;
    }
    case LB_GETTOPINDEX: return d.top;
    case LB_SETTOPINDEX:
        // The max lets index 0 pass for an empty list.
        if (index < 0 || index >= std::max(1, Count(d)))
            return LB_ERR;
        SetTop(window, d, index);
        return LB_OKAY;
    case LB_SETTABSTOPS: return SetTabStops(window, d, index, reinterpret_cast<const int*>(lParam));
    case LB_GETHORIZONTALEXTENT: return d.horizontalExtent;
    case LB_SETHORIZONTALEXTENT:
        d.horizontalExtent = std::max(0, index);
        // A narrower extent may leave the offset too far right. With a client width of 200, going
        // from 500 to 300 pulls an offset of 250 back to 100.
        d.horizontalOffset = std::min(d.horizontalOffset, std::max(0, d.horizontalExtent - int(Client(window).right)));
        UpdateScrollBars(window, d);
        return 0;
    case LB_SETCOLUMNWIDTH:
        if (index <= 0)
            return LB_ERR;
        d.columnWidth = index;
        InvalidateAll(window);
        UpdateScrollBars(window, d);
        return LB_OKAY;
    case LB_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || index < 0 || index >= Count(d))
            return LB_ERR;
        *rect = ItemRect(window, d, index);
        return LB_OKAY;
    }
    case LB_GETITEMDATA:
        if (index < 0 || index >= Count(d))
            return LB_ERR;
        return LRESULT(d.items.at(size_t(index)).data);
    case LB_SETITEMDATA:
        if (index == -1) {
            d.items.forEach(0, [&](size_t, ListItem& item) {
                item.data = ULONG_PTR(lParam);
                return true;
            });
            return Count(d) ? LB_OKAY : LB_ERR;
        }
        if (index < 0 || index >= Count(d))
            return LB_ERR;
        d.items.at(size_t(index)).data = ULONG_PTR(lParam);
        return LB_OKAY;
    case LB_SETANCHORINDEX:
        if (index < 0 || index >= Count(d))
            return LB_ERR;
        d.anchor = index;
        return LB_OKAY;
    case LB_GETANCHORINDEX: return d.anchor;
    case LB_SETCARETINDEX:
        if (index < 0 || index >= Count(d))
            return LB_ERR;
        SetCaret(window, d, index);
        EnsureVisible(window, d, index);
        return LB_OKAY;
    case LB_GETCARETINDEX: return d.caret;
    case LB_SETITEMHEIGHT: return SetItemHeight(window, d, index, LOWORD(lParam));
    case LB_GETITEMHEIGHT:
        if (IsVariable(style) && (index < 0 || index >= Count(d)))
            return LB_ERR;
        return HeightOf(d, style, index);
    case LB_SETLOCALE: {
        const LCID previous = d.locale;
        d.locale = LCID(wParam);
        return LRESULT(previous);
    }
    case LB_GETLOCALE: return LRESULT(d.locale);
    case LB_SETCOUNT: return SetCount(window, d, index);
    // Only answers with the number of items the list could then hold, cut to the maximum; nothing
    // is reserved.
    case LB_INITSTORAGE: return index < 0 ? LB_ERRSPACE : LRESULT(std::min<size_t>(d.items.size() + wParam, kListMaxItems));
    case LB_ITEMFROMPOINT: return ItemFromPointMessage(window, d, lParam);
    case LB_GETLISTBOXINFO: return (style & LBS_MULTICOLUMN) ? RowsPerColumn(window, d) : 0;
    default: return LB_ERR;  // file listings (LB_DIR, LB_ADDFILE) and unused numbers
    }
}

void OnListFocus(HWND window, bool focused)
{
    ListBoxData* d = Data(window);
    // Set before invalidating, so the repaint shows the new state. Only the caret item looks
    // different, except in an empty list, where the focus mark is on the empty first row.
    d->focused = focused;
    InvalidateItem(window, *d, d->caret);
    if (Count(*d) == 0)
        InvalidateAll(window);
    if (!focused)
        EndDrag(window, *d);
    // Comes last, because the parent may destroy the list while handling it.
    Notify(window, *d, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_CREATE)
        return OnListCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    // Null before WM_CREATE has attached the state and after WM_NCDESTROY has removed it. Messages
    // at those times get the default handling.
    ListBoxData* d = Data(window);
    if (!d)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message >= LB_ADDSTRING && message <= LB_GETLISTBOXINFO)
        return ListMessage(window, *d, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: PaintMessage(window, wParam, Paint); return 0;
    case WM_PRINTCLIENT: Paint(window, reinterpret_cast<HDC>(wParam)); return 0;
    // Paint fills the whole background itself, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        d->font = reinterpret_cast<HFONT>(wParam);
        // An owner-draw list keeps the height its owner chose; otherwise the height follows the
        // new font.
        if (!IsOwnerDraw(ListBoxStyle(window))) {
            MeasureFixedHeight(window, *d);
            FitIntegralHeight(window, *d);
        }
        UpdateScrollBars(window, *d);
        if (lParam)
            InvalidateAll(window);
        return 0;
    case WM_GETFONT: return LRESULT(d->font);
    case WM_SETREDRAW:
        d->redraw = wParam != FALSE;
        DefWindowProcA(window, message, wParam, lParam);
        // Catches up on the bar updates that were skipped while redrawing was off.
        if (d->redraw)
            UpdateScrollBars(window, *d);
        return 0;
    case WM_SIZE:
        // A larger window holds more items, so the old top might now leave empty space at the end.
        d->top = std::clamp(d->top, 0, MaxTop(window, *d, ListBoxStyle(window)));
        UpdateScrollBars(window, *d);
        InvalidateAll(window);
        return 0;
    case WM_ENABLE: InvalidateAll(window); return 0;
    case WM_UPDATEUISTATE: return UpdateUiState(window, wParam, lParam);
    case WM_SETFOCUS: OnListFocus(window, true); return 0;
    case WM_KILLFOCUS: OnListFocus(window, false); return 0;
    // Keeps a dialog from using arrow keys and characters for its own navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: OnListKeyDown(window, wParam); return 0;
    case WM_CHAR: OnListChar(window, wParam); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(window, lParam, wParam, false); return 0;
    case WM_LBUTTONDBLCLK: OnButtonDown(window, lParam, wParam, true); return 0;
    case WM_MOUSEMOVE: OnListMouseMove(window, lParam); return 0;
    case WM_LBUTTONUP: OnButtonUp(window, lParam); return 0;
    case WM_TIMER:
        if (wParam == kAutoScrollTimer) {
            OnAutoScroll(window);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // The list itself is the new owner of the capture, so nothing was lost and a drag goes on.
        if (HWND(lParam) == window)
            return 0;
        if (d->comboList && d->dropped)
            ComboListFinished(Combo(window), false);  // someone took the mouse: the list closes
        else
            EndDrag(window, *d);
        return 0;
    case WM_CANCELMODE:
        EndDrag(window, *d);
        if (d->comboList && d->dropped)
            ComboListFinished(Combo(window), false);
        return 0;
    case WM_MOUSEWHEEL: OnWheel(window, wParam); return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: OnScroll(window, message, wParam); return 0;
    // A click on the popup list must not activate it, or the window that holds the combo would
    // lose its activation.
    case WM_MOUSEACTIVATE:
        if (d->comboList && !(ListBoxStyle(window) & WS_CHILD))
            return MA_NOACTIVATE;
        break;
    case WM_DESTROY:
        // Done here and not in WM_NCDESTROY, so that the owner gets its WM_DELETEITEM messages
        // while the window and its state still exist.
        DeleteAllItems(window, *d, true);
        break;
    case WM_NCDESTROY:
        // Detached before deletion, so a later Data(window) finds null and not a freed object.
        // This is the last message a window gets, and the default handling after it no longer uses
        // d.
        AttachState(window, nullptr);
        delete d;
        return DefWindowProcA(window, message, wParam, lParam);
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// Called for a combo's list when it opens or closes. While dropped is set, the mouse handlers work
// in popup fashion and Notify sends nothing. A window without state is ignored.
void SetComboListDropped(HWND list, bool dropped)
{
    if (ListBoxData* d = Data(list)) {
        d->dropped = dropped;
        d->dragging = false;
    }
}

// Must run before the first window of either class is created. CS_SAVEBITS suits the short-lived
// popup: Windows can restore the screen beneath it without repainting the windows there.
void RegisterListBoxClasses()
{
    RegisterControlClass("ListBox", ListBoxProc);
    RegisterControlClass("ComboLBox", ListBoxProc, CS_SAVEBITS);
}

}  // namespace marlevo::controls
