/*
 * Keeps a row of column captions as a list of items plus a separate left-to-right order, and
 * paints, hit-tests and resizes them. Window messages enter through HeaderProc and reach Handle
 * with the window's HeaderState. A mouse press is hit-tested and may become a Press or Track
 * gesture, which holds the capture until Release or Cancel ends it. The parent is told of the
 * steps and can refuse a drag or a new width. As its handler may even destroy the window, the
 * state is looked up again where a change follows such a question.
 */
#include "platform/controls/HeaderControl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/CommonControlKit.h"

namespace marlevo::controls {
namespace {

constexpr int kMaxTextCopy = 1 << 20;  // longest label kept (bytes)
// InsertItem refuses further items at this count, which keeps indexes and counts well inside an
// int.
constexpr int kMaxItems = 1 << 16;

// The bitmap is a handle borrowed from whoever set it: it is drawn and handed back by GetItem, and
// nothing here deletes it. A width of 0 hides the item but leaves it in the order.
struct HeaderItem {
    std::string text;
    int width = 0;
    int format = HDF_LEFT | HDF_STRING;
    LPARAM param = 0;
    int image = -1;
    HBITMAP bitmap = nullptr;
};

enum class Gesture { None, Press, Track };

// The two vectors go together: order is a permutation of the indexes of items, so every insert,
// delete and reorder has to keep it one. The item field counts only while gesture is not None, and
// the track fields only during Track.
struct HeaderState {
    std::vector<HeaderItem> items;
    std::vector<int> order;  // item indexes left to right
    HIMAGELIST images = nullptr;
    HFONT font = nullptr;
    Gesture gesture = Gesture::None;
    int item = -1;         // pressed or tracked item
    bool pressedInside = false;
    // The width that a cancelled drag goes back to.
    int trackStartWidth = 0;
    // The width the pointer asks for at the moment. The item's own width follows during the drag
    // with HDS_FULLDRAG, otherwise only when the drag ends.
    int trackWidth = 0;
    int trackOrigin = 0;  // pointer x minus the tracked width
};

DWORD Style(HWND window)
{
    return DWORD(GetWindowLongPtrA(window, GWL_STYLE));
}

// Half the grip zone of a divider: it reaches this far to either side of an item's right edge.
int DividerGrip(HWND window)
{
    return ScaleForWindow(window, 4);
}

int TextMargin(HWND window)
{
    return ScaleForWindow(window, 6);
}

// The index comes out of a message as an unsigned WPARAM. Read as an int, a caller's -1 is
// negative again and is refused.
bool ValidIndex(const HeaderState& s, WPARAM index)
{
    return int(index) >= 0 && size_t(int(index)) < s.items.size();
}

// Positions are not stored; the left edge is the sum of the widths shown before the item. With
// widths 100 and 50 in order, the second item spans 100 to 150. An index that is not in the order
// gives an empty rectangle.
RECT ItemRect(HWND window, const HeaderState& s, int index)
{
    RECT client;
    GetClientRect(window, &client);
    int left = 0;
    for (int shown : s.order) {
        if (shown == index)
            return RECT{left, 0, left + s.items[size_t(shown)].width, client.bottom};
        left += s.items[size_t(shown)].width;
    }
    return RECT{};
}

// The taller of a text line and an image, plus a scaled 3 above and below. Text of 13 and images
// of 16 give 16 + 6 = 22 where the scale leaves 3 unchanged. The font has to be selected before
// measuring, and the old one goes back before the DC is released.
int Height(HWND window, const HeaderState& s)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, ControlFont(window, s.font));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    int imageHeight = 0, imageWidth = 0;
    if (s.images)
        ImageList_GetIconSize(s.images, &imageWidth, &imageHeight);
    return std::max(int(metrics.tmHeight), imageHeight) + 2 * ScaleForWindow(window, 3);
}

// The item under a point: on its body, or on the divider at its right edge.
int HitTest(HWND window, const HeaderState& s, POINT point, UINT& flags)
{
    RECT client;
    GetClientRect(window, &client);
    flags = 0;
    if (point.y < 0)
        flags |= HHT_ABOVE;
    if (point.y >= client.bottom)
        flags |= HHT_BELOW;
    if (point.x < 0)
        flags |= HHT_TOLEFT;
    if (point.x >= client.right)
        flags |= HHT_TORIGHT;
    // Outside the client area no item is looked for. The flags can combine, for example above and
    // to the left.
    if (flags)
        return -1;
    // Collects the right edges in display order. With widths 100, 0 and 50 they are 100, 100 and
    // 150; at a grip of 4, x = 98 finds the second item's divider before the first's, so a column
    // dragged down to nothing can be pulled open again.
    const int grip = DividerGrip(window);
    std::vector<int> rights;
    rights.reserve(s.order.size());
    int right = 0;
    for (int index : s.order)
        rights.push_back(right += s.items[size_t(index)].width);
    // Dividers first, from the right, so the rightmost of equal edges wins.
    for (size_t k = rights.size(); k-- > 0;) {
        if (point.x >= rights[k] - grip && point.x < rights[k] + grip) {
            flags = HHT_ONDIVIDER;
            return s.order[k];
        }
    }
    // Dividers had their turn, so what is left of an item's width is its body. A zero-width item
    // has no body to hit.
    for (size_t k = 0; k < rights.size(); ++k) {
        const int left = k == 0 ? 0 : rights[k - 1];
        if (point.x >= left && point.x < rights[k]) {
            flags = HHT_ONHEADER;
            return s.order[k];
        }
    }
    flags = HHT_NOWHERE;
    return -1;
}

// ---- Notifications -----------------------------------------------------------------------

LRESULT NotifyItem(HWND window, UINT code, int index, int button, HDITEMA* item)
{
    NMHEADERA header{};
    header.iItem = index;
    header.iButton = button;
    header.pitem = item;
    return SendNotify(window, code, header.hdr);
}

// Sends a notification whose item carries a width and nothing else; the mask tells the receiver
// that cxy is the one field to read.
LRESULT NotifyWidth(HWND window, UINT code, int index, int width)
{
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    item.cxy = width;
    return NotifyItem(window, code, index, 0, &item);
}

// HDN_ITEMCHANGING (non-zero refuses), the change, HDN_ITEMCHANGED.
void ChangeWidth(HWND window, int index, int width)
{
    // An equal width returns before any message is sent, so ending a drag that HDS_FULLDRAG has
    // already applied does not announce the same width twice.
    HeaderState* s = StateOf<HeaderState>(window);
    if (!s || !ValidIndex(*s, WPARAM(index)) || s->items[size_t(index)].width == width)
        return;
    if (NotifyWidth(window, HDN_ITEMCHANGINGA, index, width))
        return;
    // The parent has just run its own code and may have destroyed the window or deleted items, so
    // both the state and the index are checked afresh.
    s = StateOf<HeaderState>(window);
    if (!s || !ValidIndex(*s, WPARAM(index)))
        return;
    s->items[size_t(index)].width = width;
    Redraw(window);
    NotifyWidth(window, HDN_ITEMCHANGEDA, index, width);
}

// ---- Painting -----------------------------------------------------------------------------

void DrawSortMark(HWND window, HDC dc, const RECT& area, bool up)
{
    // A triangle whose right corner touches the text margin. With the margin at 6, size at 4 and
    // area.right at 100, cx is 90 and the mark spans 86 to 94.
    const int size = ScaleForWindow(window, 4);
    const int cx = area.right - TextMargin(window) - size;
    const int cy = (area.top + area.bottom) / 2;
    POINT points[3];
    if (up) {
        points[0] = {cx - size, cy + size / 2};
        points[1] = {cx + size, cy + size / 2};
        points[2] = {cx, cy - size / 2 - 1};
    } else {
        points[0] = {cx - size, cy - size / 2};
        points[1] = {cx + size, cy - size / 2};
        points[2] = {cx, cy + size / 2 + 1};
    }
    // System brushes and stock pens are shared, so they are selected out again but not deleted.
    // The null pen leaves the triangle without an outline.
    HBRUSH brush = GetSysColorBrush(COLOR_3DSHADOW);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, points, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

// Draws at x, centred vertically in the area. A bitmap taller than the area is cut at its bottom,
// since the copy starts at the source's top row. A null or unreadable bitmap draws nothing.
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, const RECT& area)
{
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info))
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    const int height = std::min(int(info.bmHeight), int(area.bottom - area.top));
    BitBlt(dc, x, area.top + (area.bottom - area.top - height) / 2, info.bmWidth, height, source, 0, 0, SRCCOPY);
    // The bitmap leaves the memory DC before that is deleted; a bitmap can be selected into only
    // one DC at a time, and the next paint needs it again.
    SelectObject(source, old);
    DeleteDC(source);
}

// Each part drawn takes its space off the area, so the order matters: sort mark at the right,
// image and left bitmap at the left, a right-hand bitmap after the text, and the text in what
// remains. The caller must have selected the control's font, because the text is measured here.
void DrawContent(HWND window, const HeaderState& s, HDC dc, const HeaderItem& item, RECT area)
{
    const int margin = TextMargin(window);
    InflateRect(&area, -margin, 0);
    if (item.format & (HDF_SORTUP | HDF_SORTDOWN)) {
        // DrawSortMark takes off the text margin itself, so the margin is added back to the right
        // edge. With an inner right edge of 100, a margin of 6 and a mark size of 4, the mark
        // starts at 86 and the text area then ends at 94 - 12 = 82.
        DrawSortMark(window, dc, RECT{area.left, area.top, area.right + margin, area.bottom},
                     (item.format & HDF_SORTUP) != 0);
        area.right -= 3 * ScaleForWindow(window, 4);
    }
    int imageWidth = 0, imageHeight = 0;
    if ((item.format & HDF_IMAGE) && s.images && item.image >= 0 &&
        ImageList_GetIconSize(s.images, &imageWidth, &imageHeight)) {
        ImageList_Draw(s.images, item.image, dc, area.left, area.top + (area.bottom - area.top - imageHeight) / 2,
                       ILD_NORMAL);
        area.left += imageWidth + margin / 2;
    }
    BITMAP bitmap{};
    const bool hasBitmap = (item.format & HDF_BITMAP) && item.bitmap && GetObjectA(item.bitmap, sizeof bitmap, &bitmap);
    if (hasBitmap && !(item.format & HDF_BITMAP_ON_RIGHT)) {
        DrawBitmap(dc, item.bitmap, area.left, area);
        area.left += bitmap.bmWidth + margin / 2;
    }
    if (hasBitmap && (item.format & HDF_BITMAP_ON_RIGHT)) {
        SIZE text{0, 0};
        if (item.format & HDF_STRING)
            GetTextExtentPoint32A(dc, item.text.data(), int(item.text.size()), &text);
        // The bitmap follows the text but stays inside the area. From left 6 with margin / 2 = 3,
        // right 94 and a bitmap 16 wide, text of 40 puts it at 49; text of 80 would give 89, so it
        // stops at 78 and the text is shortened with an ellipsis.
        const int x = std::min(area.left + int(text.cx) + margin / 2, int(area.right) - int(bitmap.bmWidth));
        DrawBitmap(dc, item.bitmap, x, area);
        area.right = x - margin / 2;
    }
    if ((item.format & HDF_STRING) && !item.text.empty() && area.right > area.left) {
        const int justify = item.format & HDF_JUSTIFYMASK;
        const UINT align = justify == HDF_RIGHT ? DT_RIGHT : justify == HDF_CENTER ? DT_CENTER : DT_LEFT;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        DrawTextA(dc, item.text.c_str(), int(item.text.size()), &area,
                  align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

// Hands one item to the notification target as a WM_DRAWITEM. itemData carries the item's own
// param, by which the receiver can tell what to draw; the edge is already painted when this is
// called.
void OwnerDraw(HWND window, const HeaderState& s, HDC dc, int index, const RECT& rect, bool pressed)
{
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_HEADER;
    draw.CtlID = UINT(GetDlgCtrlID(window));
    draw.itemID = UINT(index);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = pressed ? ODS_SELECTED : 0;
    draw.hwndItem = window;
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = ULONG_PTR(s.items[size_t(index)].param);
    SendMessageA(NotifyTarget(window), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

// Repaints the whole client area from the state on each call, so nothing has to be erased first
// and callers simply ask for a redraw.
void Draw(HWND window, const HeaderState& s, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(window, s.font));
    int left = 0;
    for (int index : s.order) {
        const HeaderItem& item = s.items[size_t(index)];
        RECT rect{left, 0, left + item.width, client.bottom};
        left = rect.right;
        // A hidden item has moved left by nothing and gets no edge, which would otherwise show as
        // a stray line.
        if (item.width <= 0)
            continue;
        const bool pressed = s.gesture == Gesture::Press && s.item == index && s.pressedInside;
        RECT inner = rect;
        DrawEdge(dc, &inner, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST);
        if (item.format & HDF_OWNERDRAW) {
            OwnerDraw(window, s, dc, index, rect, pressed);
            // The parent's drawing code may have destroyed the window, and the state must not be
            // read after that.
            if (!IsWindow(window))
                return;
            continue;
        }
        // Content shifts with the sunken edge so that the item looks pushed in.
        if (pressed)
            OffsetRect(&inner, 1, 1);
        DrawContent(window, s, dc, item, inner);
    }
    // The area right of the last item is an empty item.
    if (left < client.right) {
        RECT rest{left, 0, client.right, client.bottom};
        DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    // Without HDS_FULLDRAG the column keeps its old width during the drag, and a line two pixels
    // wide marks the edge it would get. An item starting at 100 with a tracked width of 60 has the
    // line from 159 to 161.
    if (s.gesture == Gesture::Track && !(Style(window) & HDS_FULLDRAG)) {
        const RECT tracked = ItemRect(window, s, s.item);
        RECT line{tracked.left + s.trackWidth - 1, 0, tracked.left + s.trackWidth + 1, client.bottom};
        InvertRect(dc, &line);
    }
    SelectObject(dc, oldFont);
}

// ---- Gestures ------------------------------------------------------------------------------

void BeginTrack(HWND window, HeaderState& s, int index, POINT point)
{
    // The parent is asked before any gesture state is set, so a refusal leaves nothing to undo.
    if (NotifyWidth(window, HDN_BEGINTRACKA, index, s.items[size_t(index)].width))
        return;  // TRUE cancels the drag
    HeaderState* alive = StateOf<HeaderState>(window);
    if (!alive || !ValidIndex(*alive, WPARAM(index)))
        return;
    s.gesture = Gesture::Track;
    s.item = index;
    s.trackStartWidth = s.trackWidth = s.items[size_t(index)].width;
    // Keeps the distance between pointer and edge, so the edge does not jump when the grip is
    // caught off centre. Pressed at x = 152 with a width of 50 the origin is 102, and moving to
    // 170 gives a width of 68.
    s.trackOrigin = point.x - s.trackWidth;
    SetCapture(window);
    Redraw(window);
}

// A divider starts a resize, a body starts a button press, and a double click only notifies. Since
// a double click sets no gesture, the button-up after it finds nothing to release and sends no
// second click.
void Press(HWND window, HeaderState& s, LPARAM lParam, bool doubleClick)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    UINT flags = 0;
    const int index = HitTest(window, s, point, flags);
    if (index < 0)
        return;
    if (flags & HHT_ONDIVIDER) {
        if (doubleClick) {
            NotifyItem(window, HDN_DIVIDERDBLCLICKA, index, 0, nullptr);
            return;
        }
        if (!(Style(window) & HDS_NOSIZING) && !(s.items[size_t(index)].format & HDF_FIXEDWIDTH))
            BeginTrack(window, s, index, point);
        return;
    }
    if (doubleClick) {
        NotifyItem(window, HDN_ITEMDBLCLICKA, index, 0, nullptr);
        return;
    }
    // Without HDS_BUTTONS a press on the body sets no gesture, so no HDN_ITEMCLICK follows.
    if (Style(window) & HDS_BUTTONS) {
        s.gesture = Gesture::Press;
        s.item = index;
        s.pressedInside = true;
        SetCapture(window);
        Redraw(window);
    }
}

void Move(HWND window, HeaderState& s, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (s.gesture == Gesture::Press) {
        UINT flags = 0;
        // Leaving the item lifts the button and coming back pushes it in again, as the capture
        // still delivers the moves. The item's divider zone counts as outside.
        const bool inside = HitTest(window, s, point, flags) == s.item && (flags & HHT_ONHEADER);
        if (inside != s.pressedInside) {
            s.pressedInside = inside;
            Redraw(window);
        }
        return;
    }
    if (s.gesture != Gesture::Track)
        return;
    // Dragging left past the item's start stops at width 0 instead of turning negative.
    const int width = std::max(0, point.x - s.trackOrigin);
    if (width == s.trackWidth)
        return;
    // Stored before the parent is asked: a non-zero answer to HDN_TRACK skips the display of this
    // step, while the drag still ends at the last width tracked.
    s.trackWidth = width;
    // Copied because the notification may end the gesture and reset the field; nothing after it
    // reads the state here.
    const int index = s.item;
    if (NotifyWidth(window, HDN_TRACKA, index, width))
        return;
    if (Style(window) & HDS_FULLDRAG)
        ChangeWidth(window, index, width);
    else
        Redraw(window);
}

// Ends a drag: at the tracked width, or (cancelled) at the width it began with.
void EndTrack(HWND window, HeaderState& s, bool cancelled)
{
    const int index = s.item;
    const int width = cancelled ? s.trackStartWidth : s.trackWidth;
    // The gesture is cleared before the capture is released. ReleaseCapture sends
    // WM_CAPTURECHANGED at once, which calls Cancel; with the gesture still set, a normal end
    // would turn into a cancelled one.
    s.gesture = Gesture::None;
    s.item = -1;
    if (GetCapture() == window)
        ReleaseCapture();
    Redraw(window);
    NotifyWidth(window, HDN_ENDTRACKA, index, width);
    // After a cancelled full drag this puts the starting width back. Without HDS_FULLDRAG the item
    // usually still has that width, and the call then does nothing.
    ChangeWidth(window, index, width);
}

void Release(HWND window, HeaderState& s)
{
    if (s.gesture == Gesture::Track) {
        EndTrack(window, s, false);
        return;
    }
    if (s.gesture != Gesture::Press)
        return;
    // Read before the reset below, which also keeps the release of the capture from cancelling the
    // press. The click is reported last, when the control is at rest and the parent may do what it
    // likes.
    const int index = s.item;
    const bool inside = s.pressedInside;
    s.gesture = Gesture::None;
    s.item = -1;
    if (GetCapture() == window)
        ReleaseCapture();
    Redraw(window);
    if (inside)
        NotifyItem(window, HDN_ITEMCLICKA, index, 0, nullptr);
}

// Ends whichever gesture is running and does nothing without one, so the messages that lead here
// may arrive at any time. A cancelled press sends no click.
void Cancel(HWND window, HeaderState& s)
{
    if (s.gesture == Gesture::Track) {
        EndTrack(window, s, true);
    } else if (s.gesture == Gesture::Press) {
        s.gesture = Gesture::None;
        s.item = -1;
        if (GetCapture() == window)
            ReleaseCapture();
        Redraw(window);
    }
}

// ---- Item messages --------------------------------------------------------------------------

void ApplyItem(HeaderState& s, HeaderItem& item, const HDITEMA& source)
{
    // Only the parts named in the mask are taken over, so the rest of the item keeps its values.
    // The order is left to the callers, because it lives outside the item.
    if (source.mask & HDI_WIDTH)
        item.width = std::max(0, source.cxy);
    // LPSTR_TEXTCALLBACKA is a marker and not a readable pointer, so it must be ruled out before
    // the text is copied. The label then stays as it was.
    if ((source.mask & HDI_TEXT) && source.pszText && source.pszText != LPSTR_TEXTCALLBACKA)
        item.text.assign(source.pszText, strnlen(source.pszText, kMaxTextCopy));
    if (source.mask & HDI_FORMAT)
        item.format = source.fmt;
    if (source.mask & HDI_LPARAM)
        item.param = source.lParam;
    if (source.mask & HDI_IMAGE)
        item.image = source.iImage;
    if (source.mask & HDI_BITMAP)
        item.bitmap = source.hbm;
    (void)s;
}

// The place is clamped after the removal, when the list is one shorter. Moving item 0 to place 2
// in {0, 1, 2} first leaves {1, 2} and then gives {1, 2, 0}.
void MoveInOrder(HeaderState& s, int index, int order)
{
    s.order.erase(std::find(s.order.begin(), s.order.end(), index));
    s.order.insert(s.order.begin() + std::clamp(order, 0, int(s.order.size())), index);
}

// An index past the end appends; a negative one, a null source or a full list fails with -1.
LRESULT InsertItem(HWND window, HeaderState& s, WPARAM index, const HDITEMA* source)
{
    if (!source || int(index) < 0 || s.items.size() >= size_t(kMaxItems)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const int at = std::min(int(index), int(s.items.size()));
    HeaderItem item;
    ApplyItem(s, item, *source);
    s.items.insert(s.items.begin() + at, std::move(item));
    // Items from the insertion point on have moved up by one, and the order must name them by
    // their new indexes. Inserting at 1 turns {1, 0} into {2, 0}, and the new item then makes it
    // {2, 1, 0}.
    for (int& shown : s.order)
        if (shown >= at)
            ++shown;
    // A new item shows at its index's place in the order unless it asks for another.
    const int order = (source->mask & HDI_ORDER) ? source->iOrder : at;
    s.order.insert(s.order.begin() + std::clamp(order, 0, int(s.order.size())), at);
    Redraw(window);
    return at;
}

LRESULT DeleteItem(HWND window, HeaderState& s, WPARAM index)
{
    if (!ValidIndex(s, index))
        return FALSE;
    const int at = int(index);
    // A gesture on this item ends while its index still names it, so a drag still gets its
    // HDN_ENDTRACK.
    if (s.gesture != Gesture::None && s.item == at)
        Cancel(window, s);
    s.items.erase(s.items.begin() + at);
    s.order.erase(std::find(s.order.begin(), s.order.end(), at));
    // Closes the gap in the numbering. Deleting item 0 from {2, 0, 1} leaves {2, 1}, which becomes
    // {1, 0}.
    for (int& shown : s.order)
        if (shown > at)
            --shown;
    Redraw(window);
    return TRUE;
}

LRESULT GetItem(const HeaderState& s, WPARAM index, HDITEMA* target)
{
    if (!target || !ValidIndex(s, index))
        return FALSE;
    const HeaderItem& item = s.items[index];
    if (target->mask & HDI_WIDTH)
        target->cxy = item.width;
    // Copies into the caller's buffer, cut to cchTextMax - 1 characters so that the terminator
    // always fits.
    if ((target->mask & HDI_TEXT) && target->pszText && target->cchTextMax > 0) {
        const size_t count = std::min(item.text.size(), size_t(target->cchTextMax - 1));
        std::memcpy(target->pszText, item.text.data(), count);
        target->pszText[count] = '\0';
    }
    if (target->mask & HDI_FORMAT)
        target->fmt = item.format;
    if (target->mask & HDI_LPARAM)
        target->lParam = item.param;
    if (target->mask & HDI_IMAGE)
        target->iImage = item.image;
    if (target->mask & HDI_BITMAP)
        target->hbm = item.bitmap;
    if (target->mask & HDI_ORDER)
        target->iOrder = int(std::find(s.order.begin(), s.order.end(), int(index)) - s.order.begin());
    return TRUE;
}

LRESULT SetItem(HWND window, HeaderState& s, WPARAM index, const HDITEMA* source)
{
    if (!source || !ValidIndex(s, index))
        return FALSE;
    // The parent gets a copy of the request. What is applied below is the caller's own structure,
    // so a handler can refuse the change but not alter it by writing to the copy.
    HDITEMA changing = *source;
    if (NotifyItem(window, HDN_ITEMCHANGINGA, int(index), 0, &changing))
        return FALSE;
    HeaderState* alive = StateOf<HeaderState>(window);
    if (!alive || !ValidIndex(*alive, index))
        return FALSE;
    ApplyItem(s, s.items[index], *source);
    if (source->mask & HDI_ORDER)
        MoveInOrder(s, int(index), source->iOrder);
    Redraw(window);
    NotifyItem(window, HDN_ITEMCHANGEDA, int(index), 0, &changing);
    return TRUE;
}

// The header's place and height above the rest of the rectangle, which it hands back.
LRESULT Layout(HWND window, const HeaderState& s, HDLAYOUT* layout)
{
    if (!layout || !layout->prc || !layout->pwpos)
        return FALSE;
    // Only fills in the position; moving the window is left to the caller. For a rectangle from 0
    // to 200 and a height of 20, the header gets the top 20 and the rectangle becomes 20 to 200. A
    // hidden header takes a height of 0.
    RECT& rect = *layout->prc;
    const int height = (Style(window) & HDS_HIDDEN) ? 0 : Height(window, s);
    WINDOWPOS& pos = *layout->pwpos;
    pos.hwnd = window;
    pos.hwndInsertAfter = nullptr;
    pos.x = rect.left;
    pos.y = rect.top;
    pos.cx = rect.right - rect.left;
    pos.cy = height;
    pos.flags = SWP_NOZORDER | SWP_NOACTIVATE;
    rect.top += height;
    return TRUE;
}

// Accepts only a full permutation, which the painting and lookup code relies on. Sorted, it must
// read 0, 1, 2 and so on; {0, 0, 2} fails at its second entry and the old order stays.
LRESULT SetOrder(HWND window, HeaderState& s, WPARAM count, const int* order)
{
    if (!order || count != s.items.size())
        return FALSE;
    std::vector<int> next(order, order + count);
    std::vector<int> sorted = next;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != int(i))
            return FALSE;  // not a permutation of the items
    s.order = std::move(next);
    Redraw(window);
    return TRUE;
}

LRESULT Handle(HWND window, HeaderState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT: PaintControl(window, wParam, [&](HDC dc) { Draw(window, s, dc); }); return 0;
    // Draw fills the whole background itself, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(window); return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        Redraw(window);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_LBUTTONDOWN: Press(window, s, lParam, false); return 0;
    case WM_LBUTTONDBLCLK: Press(window, s, lParam, true); return 0;
    case WM_MOUSEMOVE: Move(window, s, lParam); return 0;
    case WM_LBUTTONUP: Release(window, s); return 0;
    case WM_RBUTTONUP: SendNotify(window, NM_RCLICK); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            Cancel(window, s);
        return 0;
    case WM_CANCELMODE: Cancel(window, s); return 0;
    // Losing the capture to another window means the button-up will not come here, so the gesture
    // ends as cancelled.
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window)
            Cancel(window, s);
        return 0;
    // The message carries no pointer position, so it is fetched and converted to client
    // coordinates for the hit test.
    case WM_SETCURSOR: {
        POINT point;
        GetCursorPos(&point);
        ScreenToClient(window, &point);
        UINT flags = 0;
        if (HitTest(window, s, point, flags) >= 0 && (flags & HHT_ONDIVIDER) && !(Style(window) & HDS_NOSIZING)) {
            SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    case HDM_GETITEMCOUNT: return LRESULT(s.items.size());
    case HDM_INSERTITEMA: return InsertItem(window, s, wParam, reinterpret_cast<const HDITEMA*>(lParam));
    case HDM_DELETEITEM: return DeleteItem(window, s, wParam);
    case HDM_GETITEMA: return GetItem(s, wParam, reinterpret_cast<HDITEMA*>(lParam));
    case HDM_SETITEMA: return SetItem(window, s, wParam, reinterpret_cast<const HDITEMA*>(lParam));
    case HDM_LAYOUT: return Layout(window, s, reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_HITTEST: {
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        info->iItem = HitTest(window, s, info->pt, info->flags);
        return info->iItem;
    }
    case HDM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || !ValidIndex(s, wParam))
            return FALSE;
        *rect = ItemRect(window, s, int(wParam));
        return TRUE;
    }
    // The control does not own the list: the previous one goes back to the caller and is not
    // destroyed.
    case HDM_SETIMAGELIST: {
        HIMAGELIST previous = s.images;
        s.images = reinterpret_cast<HIMAGELIST>(lParam);
        Redraw(window);
        return reinterpret_cast<LRESULT>(previous);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s.images);
    case HDM_ORDERTOINDEX: return int(wParam) >= 0 && size_t(int(wParam)) < s.order.size() ? s.order[wParam] : -1;
    // The caller's array must hold exactly one entry per item; any other count copies nothing.
    case HDM_GETORDERARRAY: {
        auto* order = reinterpret_cast<int*>(lParam);
        if (!order || wParam != s.items.size())
            return FALSE;
        std::copy(s.order.begin(), s.order.end(), order);
        return TRUE;
    }
    case HDM_SETORDERARRAY: return SetOrder(window, s, wParam, reinterpret_cast<const int*>(lParam));
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK HeaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateProcedure<HeaderState>(window, message, wParam, lParam, Handle);
}

}  // namespace

// CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive. The redraw styles repaint everything on a size
// change, which the centred content and the empty area at the right need.
void RegisterHeaderClass()
{
    RegisterCommonControlClass(WC_HEADERA, HeaderProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace marlevo::controls
