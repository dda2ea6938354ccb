/*
 * Runs a tab control whose whole condition is one TabState per window. Handle receives the
 * messages, changes the state and calls Relayout, which clamps the scroll position, places the
 * scroll child and repaints. No layout is stored: ComputeLayout derives the tab positions from the
 * state whenever painting, hit testing or a query needs them. Positions are worked out in strip
 * coordinates, and ToClient turns them for the side the strip is on. Mouse and keyboard selection
 * pass through ChangeSelection, which notifies the parent, so the state has to be fetched again
 * after its first notification.
 */
#include "platform/controls/TabControl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/CommonControlKit.h"

namespace marlevo::controls {
namespace {

constexpr UINT_PTR kScrollChildId = 1;
// Bounds the search for the terminator in a caller's string at 1,048,576 bytes; a longer label is
// cut there.
constexpr int kMaxTextCopy = 1 << 20;  // longest label kept (bytes)

// One tab. An image of -1 means none, state holds the TCIS_ bits, and param is the caller's value,
// handed back untouched.
struct TabItem {
    std::string text;
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0;
};

// The state of one control. Tab indices are -1 when there is none, and insertions and deletions
// must shift them so they keep naming the same tab.
struct TabState {
    std::vector<TabItem> items;
    int selected = -1;
    int focused = -1;
    int firstVisible = 0;  // single line: the first tab shown when they do not all fit
    // The image list and the font belong to the caller; they are stored and handed back but not
    // destroyed here.
    HIMAGELIST images = nullptr;
    HFONT font = nullptr;
    DWORD exStyle = 0;
    // Zero means the size is measured. The width counts just with TCS_FIXEDWIDTH, while the height
    // counts in every style.
    int fixedWidth = 0;
    int fixedHeight = 0;
    int padX = -1, padY = -1;  // -1: the defaults at the window's DPI
    // Values of zero or less select the default minimum in ItemLength.
    int minWidth = -1;
    int pressed = -1;  // the tab a left press went down on
};

// One laid-out tab in strip coordinates: `along` runs with the strip, `depth`
// from its outer edge towards the body.
struct Slot {
    // along1 is one past the tab's last pixel, so the length is along1 - along0.
    int along0, along1;
    int row;
};

// A snapshot that fits the items and window size it was computed from. After either changes, its
// slots may no longer match the item indices.
struct Layout {
    std::vector<Slot> slots;
    int rows = 0;
    int rowHeight = 0;
    int rowStep = 0;        // distance between rows
    int stripExtent = 0;    // depth of the whole strip, including the selected tab's lift
    int stripStart = 0;     // depth of row 0's outer edge
    bool overflow = false;  // single line, tabs do not all fit: the scroll child shows
    int lastFirst = 0;      // highest first-visible index that still fills the strip
    int available = 0;      // strip length the tabs may use
};

DWORD Style(HWND window)
{
    return DWORD(GetWindowLongPtrA(window, GWL_STYLE));
}

bool IsVertical(DWORD style)
{
    return (style & TCS_VERTICAL) != 0;
}

bool IsButtons(DWORD style)
{
    return (style & TCS_BUTTONS) != 0;
}

// Vertical tabs always wrap.
bool IsMultiLine(DWORD style)
{
    return (style & (TCS_MULTILINE | TCS_VERTICAL)) != 0;
}

// TCS_BOTTOM and TCS_RIGHT are the same bit, so this one test means the bottom for horizontal
// strips and the right side for vertical ones.
bool IsFarSide(DWORD style)
{
    return (style & TCS_BOTTOM) != 0;
}

int PadX(HWND window, const TabState& s)
{
    // Zero is a valid padding, which is why -1 marks the unset value. TCM_SETPADDING stores zero
    // or more, so once used, the default no longer applies.
    return s.padX >= 0 ? s.padX : ScaleForWindow(window, 6);
}

int PadY(HWND window, const TabState& s)
{
    return s.padY >= 0 ? s.padY : ScaleForWindow(window, 3);
}

// Stays 0 by 0 without an image list, and callers take a width of 0 to mean that no image is
// drawn.
SIZE ImageSize(const TabState& s)
{
    SIZE size{0, 0};
    int cx = 0, cy = 0;
    if (s.images && ImageList_GetIconSize(s.images, &cx, &cy))
        size = {cx, cy};
    return size;
}

// The length of a tab along the strip. A fixed width is returned at once and so skips the minimum
// at the end.
int ItemLength(HWND window, const TabState& s, HDC dc, const TabItem& item, DWORD style)
{
    if ((style & TCS_FIXEDWIDTH) && s.fixedWidth > 0)
        return s.fixedWidth;
    SIZE text{0, 0};
    if (!item.text.empty())
        GetTextExtentPoint32A(dc, item.text.data(), int(item.text.size()), &text);
    // Text 40 wide with a padding of 6 gives 52; an image of 16 with its gap of 3 makes it 71.
    int length = text.cx + 2 * PadX(window, s);
    const SIZE image = ImageSize(s);
    // On a vertical strip the image stays upright, so its height is what takes up length.
    if (item.image >= 0 && image.cx > 0)
        length += (IsVertical(style) ? image.cy : image.cx) + ScaleForWindow(window, 3);
    return std::max(length, s.minWidth > 0 ? s.minWidth : ScaleForWindow(window, 16));
}

int StripLength(HWND window, DWORD style)
{
    RECT client;
    GetClientRect(window, &client);
    return IsVertical(style) ? client.bottom : client.right;
}

int ScrollChildLength(HWND window, int rowHeight)
{
    // Leaves room for two arrows side by side, each at least as wide as a scroll bar or as the row
    // is high.
    return std::max(2 * GetSystemMetricsForDpi(SM_CXVSCROLL, GetDpiForWindow(window)), 2 * rowHeight);
}

// Measures every tab, then places them on a single line, shifted by the scroll position, or wraps
// them into rows. It changes nothing in the state, so callers may run it repeatedly.
Layout ComputeLayout(HWND window, const TabState& s)
{
    const DWORD style = Style(window);
    Layout layout;
    HDC dc = GetDC(window);
    // Lengths have to be measured in the font that Draw uses, or labels would not fit their tabs.
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(window, s.font));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    const SIZE image = ImageSize(s);
    const int imageDepth = IsVertical(style) ? image.cx : image.cy;
    // The taller of text and image sets the row: 16 with a padding of 3 above and below gives 22.
    layout.rowHeight = s.fixedHeight > 0 ? s.fixedHeight
                                         : std::max(int(metrics.tmHeight), imageDepth) + 2 * PadY(window, s);
    const bool buttons = IsButtons(style);
    const int gap = buttons ? ScaleForWindow(window, 3) : 0;
    const int lift = buttons ? 0 : ScaleForWindow(window, 2);
    layout.rowStep = layout.rowHeight + gap;
    // Row 0 starts below the lift, so a selected tab can grow outwards without leaving the window.
    layout.stripStart = lift;
    const int start = buttons ? 0 : ScaleForWindow(window, 2);
    const int length = StripLength(window, style);
    // Tabs keep a margin at both ends of the strip, buttons use all of it: a length of 300 with
    // margins of 2 leaves 296.
    layout.available = length - start - (buttons ? 0 : ScaleForWindow(window, 2));

    std::vector<int> lengths;
    lengths.reserve(s.items.size());
    for (const TabItem& item : s.items)
        lengths.push_back(ItemLength(window, s, dc, item, style));
    SelectObject(dc, oldFont);
    ReleaseDC(window, dc);

    if (!IsMultiLine(style)) {
        int total = 0;
        for (int itemLength : lengths)
            total += itemLength + gap;
        layout.overflow = total > layout.available && !s.items.empty();
        if (layout.overflow) {
            // The scroll child covers the end of the strip, so the tabs lose that much room before
            // the limits below are worked out.
            layout.available -= ScrollChildLength(window, layout.rowHeight);
            int tail = 0, first = int(lengths.size());
            // Walks back from the last tab while the tail still fits. Five tabs of 100 without
            // gaps in a room of 250 stop at index 3, because a third tab would need 300.
            while (first > 0 && tail + lengths[size_t(first - 1)] <= layout.available) {
                --first;
                tail += lengths[size_t(first)] + gap;
            }
            // When even the last tab is too long, the walk does not move and first equals the
            // count, so it is brought back to the last valid index.
            layout.lastFirst = std::min(first, int(lengths.size()) - 1);
        }
        int offset = 0;
        for (int i = 0; i < std::min(s.firstVisible, int(lengths.size())); ++i)
            offset += lengths[size_t(i)] + gap;
        // Tabs scrolled off get positions before the strip's start. With start 2, tabs of 100 and
        // firstVisible 2, tab 0 begins at -198 and tab 2 at 2.
        int along = start - (layout.overflow ? offset : 0);
        for (int itemLength : lengths) {
            layout.slots.push_back({along, along + itemLength, 0});
            along += itemLength + gap;
        }
        layout.rows = s.items.empty() ? 0 : 1;
    } else {
        int along = start, row = 0;
        std::vector<int> rowEnds;
        for (size_t i = 0; i < lengths.size(); ++i) {
            // The first test keeps a tab that is longer than the strip on its own row; without it,
            // such a tab would leave an empty row in front of it.
            if (along > start && along + lengths[i] > start + layout.available) {
                rowEnds.push_back(int(i));
                ++row;
                along = start;
            }
            layout.slots.push_back({along, along + lengths[i], row});
            along += lengths[i] + gap;
        }
        layout.rows = s.items.empty() ? 0 : row + 1;
        // Full rows are stretched to the strip's length unless ragged.
        if (layout.rows > 1 && !(style & TCS_RAGGEDRIGHT)) {
            // The last row is stretched too, however few tabs it holds. A single row keeps its
            // natural lengths.
            for (int r = 0; r < layout.rows; ++r) {
                std::vector<Slot*> inRow;
                for (Slot& slot : layout.slots)
                    if (slot.row == r)
                        inRow.push_back(&slot);
                // Every row holds at least one tab, so back() is valid here.
                const int used = inRow.back()->along1 - start;
                const int spare = layout.available - used;
                if (spare <= 0)
                    continue;
                int shift = 0;
                for (size_t k = 0; k < inRow.size(); ++k) {
                    // Taking differences of running totals spreads the rounding without losing a
                    // pixel: a spare of 10 over three tabs gives 3, 3 and 4.
                    const int extra = spare * int(k + 1) / int(inRow.size()) - spare * int(k) / int(inRow.size());
                    // The start moves by what earlier tabs gained, the end also by this tab's own
                    // share, so neighbours keep their gap.
                    inRow[k]->along0 += shift;
                    shift += extra;
                    inRow[k]->along1 += shift;
                }
            }
        }
        // The selected tab's row moves next to the body; the others keep their order.
        if (s.selected >= 0 && size_t(s.selected) < layout.slots.size() && layout.rows > 1) {
            const int selectedRow = layout.slots[size_t(s.selected)].row;
            // Depth grows towards the body, so the highest row number lies next to it. With three
            // rows and the selection in row 0 the shift is 2, and rows 0, 1, 2 become 2, 0, 1.
            const int shift = layout.rows - 1 - selectedRow;
            for (Slot& slot : layout.slots)
                slot.row = (slot.row + shift) % layout.rows;
        }
    }
    // The last row has no gap behind it. Three button rows of 22 with a gap of 3 are 72 deep;
    // three tab rows with a lift of 2 are 68.
    layout.stripExtent = layout.rows > 0 ? lift + layout.rows * layout.rowStep - gap : 0;
    return layout;
}

// Strip coordinates to client coordinates.
RECT ToClient(HWND window, DWORD style, int along0, int along1, int depth0, int depth1)
{
    RECT client;
    GetClientRect(window, &client);
    if (IsVertical(style)) {
        // On the far side, depth is counted back from the window's edge, so the two depths change
        // places. In a client area 400 wide, depths 2 to 24 become 376 to 398.
        if (IsFarSide(style))
            return RECT{client.right - depth1, along0, client.right - depth0, along1};
        return RECT{depth0, along0, depth1, along1};
    }
    if (IsFarSide(style))
        return RECT{along0, client.bottom - depth1, along1, client.bottom - depth0};
    return RECT{along0, depth0, along1, depth1};
}

// The index must be valid for the layout passed in. The rectangle is the tab at rest, without the
// growth SelectedTabRect adds.
RECT ItemRect(HWND window, const Layout& layout, int index)
{
    const Slot& slot = layout.slots[size_t(index)];
    const int depth0 = layout.stripStart + slot.row * layout.rowStep;
    return ToClient(window, Style(window), slot.along0, slot.along1, depth0, depth0 + layout.rowHeight);
}

// Tabs hidden under the scroll child or scrolled off count as not shown.
bool IsShown(HWND window, const Layout& layout, int index)
{
    const Slot& slot = layout.slots[size_t(index)];
    if (!layout.overflow)
        return true;
    const int start = IsButtons(Style(window)) ? 0 : ScaleForWindow(window, 2);
    // Only the leading edge is tested, so a tab cut off at the end of the strip still counts as
    // shown, and Draw clips it.
    return slot.along0 >= start && slot.along0 < start + layout.available;
}

// The body: the client rectangle less the strip (and, for buttons, its gap).
RECT BodyRect(HWND window, const Layout& layout)
{
    RECT client;
    GetClientRect(window, &client);
    if (layout.rows == 0)
        return client;
    const DWORD style = Style(window);
    // AdjustRect computes the same depth; the two must agree, or pages would be placed over the
    // strip or apart from the body.
    const int cut = layout.stripExtent + (IsButtons(style) ? ScaleForWindow(window, 3) : 0);
    if (IsVertical(style))
        (IsFarSide(style) ? client.right : client.left) += IsFarSide(style) ? -cut : cut;
    else
        (IsFarSide(style) ? client.bottom : client.top) += IsFarSide(style) ? -cut : cut;
    return client;
}

// The scroll child is an up-down control, id 1, created when first needed.
void PlaceScrollChild(HWND window, TabState& s, const Layout& layout)
{
    // Looked up by its id each time, so no handle to it is kept in the state.
    HWND child = GetDlgItem(window, int(kScrollChildId));
    const DWORD style = Style(window);
    if (!layout.overflow || IsMultiLine(style)) {
        // Hidden rather than destroyed, so it can be shown again when the tabs next overflow.
        if (child)
            ShowWindow(child, SW_HIDE);
        return;
    }
    if (!child) {
        child = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | UDS_HORZ, 0, 0, 0, 0, window,
                                reinterpret_cast<HMENU>(kScrollChildId), nullptr, nullptr);
        // Without the child the tabs still work; they just cannot be scrolled with the arrows.
        if (!child)
            return;
    }
    const int width = ScrollChildLength(window, layout.rowHeight);
    RECT client;
    GetClientRect(window, &client);
    const int height = layout.rowHeight;
    const int top = IsFarSide(style) ? client.bottom - layout.stripExtent : layout.stripStart;
    // The range runs over first-visible indices, so the position the child reports can be stored
    // as firstVisible directly.
    SendMessageA(child, UDM_SETRANGE32, 0, layout.lastFirst);
    SendMessageA(child, UDM_SETPOS32, 0, std::min(s.firstVisible, layout.lastFirst));
    SetWindowPos(child, HWND_TOP, client.right - width, top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// To be called after any change that can move tabs. It brings the scroll position, the scroll
// child and the screen in line with the state.
void Relayout(HWND window, TabState& s)
{
    Layout layout = ComputeLayout(window, s);
    // Removing tabs or widening the window can leave the scroll position too high. Slots depend on
    // firstVisible, so the layout is computed again after the correction.
    if (s.firstVisible > layout.lastFirst || !layout.overflow) {
        s.firstVisible = layout.overflow ? layout.lastFirst : 0;
        layout = ComputeLayout(window, s);
    }
    PlaceScrollChild(window, s, layout);
    Redraw(window);
}

// Brings the selected tab into view on a single line.
void EnsureVisible(HWND window, TabState& s, int index)
{
    // Changes the scroll position and nothing else, so both callers follow it with Relayout, which
    // repaints.
    if (index < 0 || IsMultiLine(Style(window)))
        return;
    Layout layout = ComputeLayout(window, s);
    if (!layout.overflow)
        return;
    const int start = IsButtons(Style(window)) ? 0 : ScaleForWindow(window, 2);
    if (index < s.firstVisible) {
        s.firstVisible = index;
    } else {
        // Moves on one tab at a time until the end of the wanted tab fits. The layout is renewed
        // at each step because the slots shift with firstVisible, and lastFirst stops the loop
        // once the end of the strip is in view.
        for (int guard = 0; guard < int(s.items.size()) && s.firstVisible < layout.lastFirst &&
                            layout.slots[size_t(index)].along1 > start + layout.available;
             ++guard) {
            ++s.firstVisible;
            layout = ComputeLayout(window, s);
        }
    }
}

// ---- Painting ----------------------------------------------------------------------

void DrawLabel(HWND window, const TabState& s, HDC dc, const TabItem& item, RECT rect, DWORD style, bool selected)
{
    const SIZE image = ImageSize(s);
    const bool vertical = IsVertical(style);
    const bool highlighted = (item.state & TCIS_HIGHLIGHTED) != 0;
    if (highlighted) {
        RECT fill = rect;
        InflateRect(&fill, -ScaleForWindow(window, 2), -ScaleForWindow(window, 2));
        FillRect(dc, &fill, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SIZE text{0, 0};
    if (!item.text.empty())
        GetTextExtentPoint32A(dc, item.text.data(), int(item.text.size()), &text);
    const int gap = ScaleForWindow(window, 3);
    const bool hasImage = item.image >= 0 && image.cx > 0;
    // The gap counts only between an image and a text, so an image alone is centred exactly.
    const int contentLength = text.cx + (hasImage ? (vertical ? image.cy : image.cx) + (text.cx ? gap : 0) : 0);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!IsWindowEnabled(window) ? COLOR_GRAYTEXT
                                 : highlighted            ? COLOR_HIGHLIGHTTEXT
                                                          : COLOR_BTNTEXT));
    if (!vertical) {
        // A label too long for its tab starts at the left edge and ends in an ellipsis, instead of
        // being cut on both sides.
        int x = rect.left + std::max(0, (rect.right - rect.left - contentLength) / 2);
        if (hasImage) {
            ImageList_Draw(s.images, item.image, dc, x, rect.top + (rect.bottom - rect.top - image.cy) / 2,
                           highlighted ? ILD_SELECTED : ILD_NORMAL);
            x += image.cx + gap;
        }
        RECT textRect{x, rect.top, rect.right, rect.bottom};
        DrawTextA(dc, item.text.c_str(), int(item.text.size()), &textRect,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    } else {
        // The text runs upwards on the left, downwards on the right.
        const bool right = IsFarSide(style);
        // The running position starts at the end where reading begins: the top on the right side,
        // the bottom on the left, where it then decreases.
        int along = right ? rect.top + std::max(0, (rect.bottom - rect.top - contentLength) / 2)
                          : rect.bottom - std::max(0, (rect.bottom - rect.top - contentLength) / 2);
        if (hasImage) {
            const int x = rect.left + (rect.right - rect.left - image.cx) / 2;
            // Images are drawn from their top left corner, so when moving upwards the height is
            // taken off first.
            ImageList_Draw(s.images, item.image, dc, x, right ? along : along - image.cy,
                           highlighted ? ILD_SELECTED : ILD_NORMAL);
            along += right ? image.cy + gap : -(image.cy + gap);
        }
        LOGFONTA font{};
        GetObjectA(ControlFont(window, s.font), sizeof font, &font);
        // Angles are tenths of a degree counter-clockwise: 900 reads upwards and 2700 downwards.
        font.lfEscapement = font.lfOrientation = right ? 2700 : 900;
        HFONT rotated = CreateFontIndirectA(&font);
        HGDIOBJ old = SelectObject(dc, rotated);
        const int across = (rect.right - rect.left - text.cy) / 2;
        // The text is anchored at the top of its glyphs. Turned to read upwards that top faces
        // left, turned to read downwards it faces right, so the anchor sits on that side.
        const int x = right ? rect.right - across : rect.left + across;
        ExtTextOutA(dc, x, along, ETO_CLIPPED, &rect, item.text.data(), UINT(item.text.size()), nullptr);
        // The rotated font has to leave the DC before it is deleted, since an object still
        // selected cannot be deleted properly.
        SelectObject(dc, old);
        DeleteObject(rotated);
    }
    if (selected && GetFocus() == window) {
        RECT focus = rect;
        InflateRect(&focus, -ScaleForWindow(window, 3), -ScaleForWindow(window, 3));
        DrawFocusRect(dc, &focus);
    }
}

void OwnerDraw(HWND window, const TabState& s, HDC dc, int index, const RECT& rect, bool selected)
{
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_TAB;
    draw.CtlID = UINT(GetDlgCtrlID(window));
    draw.itemID = UINT(index);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = (selected ? ODS_SELECTED : 0) | (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
    draw.hwndItem = window;
    draw.hDC = dc;
    draw.rcItem = rect;
    // The parent receives the value stored through TCIF_PARAM, which lets it find its own data for
    // the tab.
    draw.itemData = ULONG_PTR(s.items[size_t(index)].param);
    SendMessageA(NotifyTarget(window), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

// The edges of a tab that face away from the body.
UINT OpenTabEdges(DWORD style)
{
    if (IsVertical(style))
        return IsFarSide(style) ? (BF_TOP | BF_RIGHT | BF_BOTTOM) : (BF_TOP | BF_LEFT | BF_BOTTOM);
    return IsFarSide(style) ? (BF_LEFT | BF_BOTTOM | BF_RIGHT) : (BF_LEFT | BF_TOP | BF_RIGHT);
}

// A selected tab is lifted out of its row and joined to the body.
RECT SelectedTabRect(HWND window, RECT rect, DWORD style)
{
    // Grows the tab to both sides and outwards by the lift, and one pixel over the body's edge to
    // hide the line between them. With a lift of 2 on a top strip, a tab from 2 to 80 across and 2
    // to 24 down becomes 0 to 82 and 0 to 25.
    const int lift = ScaleForWindow(window, 2);
    if (IsVertical(style)) {
        InflateRect(&rect, 0, lift);
        if (IsFarSide(style)) {
            rect.left -= 1;
            rect.right += lift;
        } else {
            rect.left -= lift;
            rect.right += 1;
        }
    } else {
        InflateRect(&rect, lift, 0);
        if (IsFarSide(style)) {
            rect.top -= 1;
            rect.bottom += lift;
        } else {
            rect.top -= lift;
            rect.bottom += 1;
        }
    }
    return rect;
}

// Draws the frame first and shrinks the rectangle to its inside, which is then handed to the
// parent or to DrawLabel.
void DrawTab(HWND window, const TabState& s, HDC dc, int index, RECT rect, DWORD style)
{
    const TabItem& item = s.items[size_t(index)];
    const bool selected = index == s.selected;
    if (IsButtons(style)) {
        // A button looks pressed when selected or when its TCIS_BUTTONPRESSED bit is set, so
        // several can look pressed at once.
        const bool down = selected || (item.state & TCIS_BUTTONPRESSED);
        const bool flat = (style & TCS_FLATBUTTONS) != 0;
        if (down)
            DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        else if (!flat)
            DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST);
        if (flat && (s.exStyle & TCS_EX_FLATSEPARATORS) && !IsVertical(style)) {
            const int gap = ScaleForWindow(window, 3);
            // The separator belongs in the middle of the gap. BF_ADJUST has taken 2 pixels off the
            // right side of a pressed button, so they are added back to keep the line in the same
            // place.
            RECT separator{rect.right + gap / 2 + (down ? 2 : 0), rect.top, rect.right + gap / 2 + 2 + (down ? 2 : 0),
                           rect.bottom};
            DrawEdge(dc, &separator, EDGE_ETCHED, BF_LEFT);
        }
    } else {
        if (selected)
            rect = SelectedTabRect(window, rect, style);
        // The fill covers the parts of the neighbours and of the body's edge that the enlarged
        // selected tab lies over.
        FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
        RECT frame = rect;
        DrawEdge(dc, &frame, EDGE_RAISED, OpenTabEdges(style) | BF_SOFT);
        InflateRect(&rect, -ScaleForWindow(window, 1), -ScaleForWindow(window, 1));
    }
    if (Style(window) & TCS_OWNERDRAWFIXED)
        OwnerDraw(window, s, dc, index, rect, selected);
    else
        DrawLabel(window, s, dc, item, rect, style, selected);
}

// Paints from back to front: background, body frame, unselected tabs, then the selected one. One
// layout serves the whole pass.
void Draw(HWND window, TabState& s, HDC dc)
{
    const DWORD style = Style(window);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const Layout layout = ComputeLayout(window, s);
    if (!IsButtons(style)) {
        RECT body = BodyRect(window, layout);
        DrawEdge(dc, &body, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(window, s.font));
    // Saved with the control's font already selected, so restoring removes the clip below and the
    // original font is put back last.
    const int saved = SaveDC(dc);
    if (layout.overflow) {
        RECT clip = client;
        const int start = IsButtons(style) ? 0 : ScaleForWindow(window, 2);
        (IsVertical(style) ? clip.bottom : clip.right) = start + layout.available;
        // Cuts off the last tab that only partly fits, so that it does not show under the scroll
        // child.
        IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    }
    // Unselected tabs first, so the selected one overlaps its neighbours.
    for (size_t i = 0; i < s.items.size(); ++i) {
        if (int(i) != s.selected && IsShown(window, layout, int(i)))
            DrawTab(window, s, dc, int(i), ItemRect(window, layout, int(i)), style);
        if (!IsWindow(window))
            return;  // an owner-draw handler destroyed the control
    }
    if (s.selected >= 0 && IsShown(window, layout, s.selected))
        DrawTab(window, s, dc, s.selected, ItemRect(window, layout, s.selected), style);
    RestoreDC(dc, saved);
    SelectObject(dc, oldFont);
}

// ---- Selection and input ------------------------------------------------------------

int HitTest(HWND window, const TabState& s, POINT point, UINT* flags)
{
    // The layout is computed as for painting, so clicks match the tabs on screen. The whole tab
    // reports TCHT_ONITEMLABEL, even over its image or padding.
    const Layout layout = ComputeLayout(window, s);
    for (size_t i = 0; i < s.items.size(); ++i) {
        const RECT rect = ItemRect(window, layout, int(i));
        if (IsShown(window, layout, int(i)) && PtInRect(&rect, point)) {
            if (flags)
                *flags = TCHT_ONITEMLABEL;
            return int(i);
        }
    }
    if (flags)
        *flags = TCHT_NOWHERE;
    return -1;
}

// TCN_SELCHANGING (non-zero keeps the tab), then the change and TCN_SELCHANGE.
void ChangeSelection(HWND window, int index)
{
    TabState* s = StateOf<TabState>(window);
    // Choosing the tab already selected sends no notifications.
    if (!s || index < 0 || size_t(index) >= s->items.size() || index == s->selected)
        return;
    if (SendNotify(window, TCN_SELCHANGING))
        return;
    s = StateOf<TabState>(window);  // the handler may have destroyed the control
    // The handler may also have removed tabs, so the index is checked again and not just the
    // state.
    if (!s || size_t(index) >= s->items.size())
        return;
    s->selected = s->focused = index;
    EnsureVisible(window, *s, index);
    Relayout(window, *s);
    // Sent last, after the new tab is stored and laid out, so the handler can query it and nothing
    // here depends on the state afterwards.
    SendNotify(window, TCN_SELCHANGE);
}

void LeftButtonDown(HWND window, TabState& s, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const int hit = HitTest(window, s, point, nullptr);
    const DWORD style = Style(window);
    // Tabs take the focus on a click unless TCS_FOCUSNEVER is set; buttons do so only with
    // TCS_FOCUSONBUTTONDOWN.
    if (!(style & TCS_FOCUSNEVER) && (!IsButtons(style) || (style & TCS_FOCUSONBUTTONDOWN)))
        SetFocus(window);
    // Stored before the selection changes, because the notifications sent there may destroy the
    // control.
    s.pressed = hit;
    if (hit >= 0)
        ChangeSelection(window, hit);
}

void Key(HWND window, WPARAM key, LPARAM lParam)
{
    NMTCKEYDOWN keyDown{};
    keyDown.wVKey = WORD(key);
    keyDown.flags = UINT(HIWORD(lParam));
    // The parent hears of every key before it is acted on, and may destroy the control, so the
    // state is fetched afterwards.
    SendNotify(window, TCN_KEYDOWN, keyDown.hdr);
    TabState* s = StateOf<TabState>(window);
    if (!s || s->items.empty())
        return;
    const bool vertical = IsVertical(Style(window));
    int step = 0;
    // The arrows that act follow the strip: up and down for vertical tabs, left and right
    // otherwise.
    if (key == (vertical ? VK_UP : VK_LEFT))
        step = -1;
    else if (key == (vertical ? VK_DOWN : VK_RIGHT))
        step = 1;
    if (step == 0)
        return;
    // No selection counts as tab 0, so the right arrow then goes to tab 1 and the left one selects
    // tab 0.
    const int current = s->selected < 0 ? 0 : s->selected;
    // Stops at the ends without wrapping round; ChangeSelection then sees the same index and does
    // nothing. The clamp needs at least one tab, which the check above has made certain.
    const int next = std::clamp(current + step, 0, int(s->items.size()) - 1);
    ChangeSelection(window, next);
}

// ---- Item messages ----------------------------------------------------------------

bool ValidIndex(const TabState& s, WPARAM index)
{
    // The cast makes an index of -1, which arrives as a huge unsigned number, negative again so
    // that it is refused.
    return int(index) >= 0 && size_t(int(index)) < s.items.size();
}

// Takes over just the fields named in the mask, which lets insertion and TCM_SETITEMA share it. A
// null text or a text callback leaves the label as it was.
void ApplyItem(TabItem& item, const TCITEMA& source)
{
    if ((source.mask & TCIF_TEXT) && source.pszText && source.pszText != LPSTR_TEXTCALLBACKA)
        item.text.assign(source.pszText, strnlen(source.pszText, kMaxTextCopy));
    if (source.mask & TCIF_IMAGE)
        item.image = source.iImage;
    if (source.mask & TCIF_PARAM)
        item.param = source.lParam;
    // Bits outside dwStateMask keep their old value, so a caller can change one state bit without
    // knowing the others.
    if (source.mask & TCIF_STATE)
        item.state = (item.state & ~source.dwStateMask) | (source.dwState & source.dwStateMask);
}

LRESULT InsertItem(HWND window, TabState& s, WPARAM index, const TCITEMA* source)
{
    if (!source || int(index) < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // An index past the end appends: 99 with three tabs becomes 3, which is also the value
    // returned.
    const int at = std::min(int(index), int(s.items.size()));
    TabItem item;
    ApplyItem(item, *source);
    s.items.insert(s.items.begin() + at, std::move(item));
    // The selected tab moves up when something is put at or before it: with tab 1 selected, an
    // insertion at 0 makes the selection 2.
    if (s.selected >= at)
        ++s.selected;
    if (s.focused >= at)
        ++s.focused;
    // The first tab of an empty control becomes the selected one, without any notification.
    if (s.items.size() == 1)
        s.selected = s.focused = 0;
    Relayout(window, s);
    return at;
}

LRESULT DeleteItem(HWND window, TabState& s, WPARAM index)
{
    if (!ValidIndex(s, index))
        return FALSE;
    const int at = int(index);
    s.items.erase(s.items.begin() + at);
    // With tab 2 selected, deleting tab 0 makes the selection 1, and deleting tab 2 itself makes
    // it -1; no neighbour takes over and the parent is not told. An index of -1 passes through
    // unchanged.
    auto shift = [at](int& value) {
        if (value == at)
            value = -1;
        else if (value > at)
            --value;
    };
    shift(s.selected);
    shift(s.focused);
    Relayout(window, s);
    return TRUE;
}

LRESULT GetItem(const TabState& s, WPARAM index, TCITEMA* target)
{
    if (!target || !ValidIndex(s, index))
        return FALSE;
    const TabItem& item = s.items[index];
    if ((target->mask & TCIF_TEXT) && target->pszText && target->cchTextMax > 0) {
        // One place is kept for the terminator: "General" into a buffer of 5 gives "Gene".
        const size_t count = std::min(item.text.size(), size_t(target->cchTextMax - 1));
        std::copy_n(item.text.data(), count, target->pszText);
        target->pszText[count] = '\0';
    }
    if (target->mask & TCIF_IMAGE)
        target->iImage = item.image;
    if (target->mask & TCIF_PARAM)
        target->lParam = item.param;
    if (target->mask & TCIF_STATE)
        target->dwState = item.state & target->dwStateMask;
    return TRUE;
}

// Selects without asking or telling the parent, unlike TCM_SETCURFOCUS, which goes through
// ChangeSelection. The result is the former index, or -1 when there was none or the new one is
// invalid.
LRESULT SetCurrentSelection(HWND window, TabState& s, WPARAM index)
{
    if (!ValidIndex(s, index))
        return -1;
    const int previous = s.selected;
    s.selected = s.focused = int(index);
    EnsureVisible(window, s, s.selected);
    Relayout(window, s);
    return previous;
}

LRESULT GetItemRect(HWND window, const TabState& s, WPARAM index, RECT* rect)
{
    if (!rect || !ValidIndex(s, index))
        return FALSE;
    *rect = ItemRect(window, ComputeLayout(window, s), int(index));
    return TRUE;
}

// Window rectangle to display area (FALSE) or back (TRUE).
LRESULT AdjustRect(HWND window, const TabState& s, BOOL larger, RECT* rect)
{
    if (!rect)
        return 0;
    const DWORD style = Style(window);
    const Layout layout = ComputeLayout(window, s);
    // The strip depth comes from the window's present size and tabs, not from the rectangle passed
    // in, so wrapped tabs need the window sized first.
    const int cut = layout.rows == 0 ? 0 : layout.stripExtent + (IsButtons(style) ? ScaleForWindow(window, 3) : 0);
    const int inset = IsButtons(style) ? 0 : ScaleForWindow(window, 4);
    const int sign = larger ? -1 : 1;
    // With a strip 24 deep and an inset of 4, the window rectangle 0, 0, 400, 300 becomes the
    // display area 4, 28, 396, 296. The opposite sign turns it back exactly.
    InflateRect(rect, -sign * inset, -sign * inset);
    if (IsVertical(style))
        (IsFarSide(style) ? rect->right : rect->left) += sign * (IsFarSide(style) ? -cut : cut);
    else
        (IsFarSide(style) ? rect->bottom : rect->top) += sign * (IsFarSide(style) ? -cut : cut);
    return 0;
}

LRESULT SetItemSize(HWND window, TabState& s, LPARAM size)
{
    // Computed before the new size is stored, since the result reports the old one, taken from the
    // first tab as laid out.
    const Layout layout = ComputeLayout(window, s);
    const int oldWidth = s.items.empty() ? s.fixedWidth : layout.slots[0].along1 - layout.slots[0].along0;
    const LRESULT previous = MAKELONG(oldWidth, layout.rowHeight);
    // Negative values become 0, which returns that direction to measured sizes.
    s.fixedWidth = std::max(0, int(short(LOWORD(size))));
    s.fixedHeight = std::max(0, int(short(HIWORD(size))));
    Relayout(window, s);
    return previous;
}

LRESULT HighlightItem(HWND window, TabState& s, WPARAM index, LPARAM on)
{
    if (!ValidIndex(s, index))
        return FALSE;
    DWORD& state = s.items[index].state;
    state = on ? (state | TCIS_HIGHLIGHTED) : (state & ~DWORD(TCIS_HIGHLIGHTED));
    Redraw(window);
    return TRUE;
}

// Clears the pressed bits alone; the selection stays, so the selected button still looks pressed.
LRESULT DeselectAll(HWND window, TabState& s, bool exceptCurrent)
{
    for (size_t i = 0; i < s.items.size(); ++i)
        if (!exceptCurrent || int(i) != s.selected)
            s.items[i].state &= ~DWORD(TCIS_BUTTONPRESSED);
    Redraw(window);
    return 0;
}

// The scroll child moves the first visible tab.
void Scrolled(HWND window, TabState& s, WPARAM wParam, LPARAM lParam)
{
    // An up-down control reports its new position to its parent as a scroll message with
    // SB_THUMBPOSITION; other codes and other children are ignored.
    if (LOWORD(wParam) != SB_THUMBPOSITION || GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != int(kScrollChildId))
        return;
    // Only the lower bound is applied here, since Relayout limits the upper one to lastFirst.
    s.firstVisible = std::max(0, int(short(HIWORD(wParam))));
    Relayout(window, s);
}

LRESULT Handle(HWND window, TabState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: Relayout(window, s); return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: PaintControl(window, wParam, [&](HDC dc) { Draw(window, s, dc); }); return 0;
    // Draw fills the whole client area itself, so erasing beforehand would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
    case WM_STYLECHANGED: Relayout(window, s); return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        Relayout(window, s);
        if (lParam)
            UpdateWindow(window);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Redraw(window); return 0;
    // Asks the dialog manager to pass the arrow keys on, as Key needs them to change tabs.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as a double click; treating it as a
    // press keeps fast clicking between tabs working.
    case WM_LBUTTONDBLCLK: LeftButtonDown(window, s, lParam); return 0;
    case WM_LBUTTONUP:
        // A click is reported when the press was on a tab, wherever the button is released. The
        // mark is cleared first, as the handler may destroy the control.
        if (s.pressed >= 0) {
            s.pressed = -1;
            SendNotify(window, NM_CLICK);
        }
        return 0;
    case WM_RBUTTONUP: SendNotify(window, NM_RCLICK); return 0;
    case WM_KEYDOWN: Key(window, wParam, lParam); return 0;
    case WM_HSCROLL: Scrolled(window, s, wParam, lParam); return 0;
    case WM_NOTIFY: return 0;  // the scroll child's UDN_DELTAPOS: the step is allowed
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s.images);
    case TCM_SETIMAGELIST: {
        HIMAGELIST previous = s.images;
        s.images = reinterpret_cast<HIMAGELIST>(lParam);
        Relayout(window, s);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TCM_GETITEMCOUNT: return LRESULT(s.items.size());
    case TCM_GETITEMA: return GetItem(s, wParam, reinterpret_cast<TCITEMA*>(lParam));
    case TCM_SETITEMA: {
        const auto* source = reinterpret_cast<const TCITEMA*>(lParam);
        if (!source || !ValidIndex(s, wParam))
            return FALSE;
        ApplyItem(s.items[wParam], *source);
        Relayout(window, s);
        return TRUE;
    }
    case TCM_INSERTITEMA: return InsertItem(window, s, wParam, reinterpret_cast<const TCITEMA*>(lParam));
    case TCM_DELETEITEM: return DeleteItem(window, s, wParam);
    case TCM_DELETEALLITEMS:
        s.items.clear();
        // Reset along with the items, since the indices would otherwise name tabs that are gone.
        // The parent receives no notification.
        s.selected = s.focused = -1;
        s.firstVisible = 0;
        Relayout(window, s);
        return TRUE;
    case TCM_GETITEMRECT: return GetItemRect(window, s, wParam, reinterpret_cast<RECT*>(lParam));
    case TCM_GETCURSEL: return s.selected;
    case TCM_SETCURSEL: return SetCurrentSelection(window, s, wParam);
    case TCM_GETCURFOCUS: return s.focused;
    case TCM_SETCURFOCUS:
        if (ValidIndex(s, wParam))
            ChangeSelection(window, int(wParam));
        return 0;
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        return info ? HitTest(window, s, info->pt, &info->flags) : -1;
    }
    case TCM_ADJUSTRECT: return AdjustRect(window, s, BOOL(wParam), reinterpret_cast<RECT*>(lParam));
    case TCM_SETITEMSIZE: return SetItemSize(window, s, lParam);
    case TCM_SETPADDING:
        s.padX = std::max(0, int(short(LOWORD(lParam))));
        s.padY = std::max(0, int(short(HIWORD(lParam))));
        Relayout(window, s);
        return 0;
    case TCM_GETROWCOUNT: return ComputeLayout(window, s).rows;
    case TCM_SETMINTABWIDTH: {
        const int previous = s.minWidth;
        // The first call returns -1, the unset value; passing that back restores the default
        // minimum.
        s.minWidth = int(lParam);
        Relayout(window, s);
        return previous;
    }
    case TCM_DESELECTALL: return DeselectAll(window, s, wParam != 0);
    case TCM_HIGHLIGHTITEM: return HighlightItem(window, s, wParam, lParam);
    case TCM_GETEXTENDEDSTYLE: return LRESULT(s.exStyle);
    case TCM_SETEXTENDEDSTYLE: {
        const DWORD previous = s.exStyle;
        // A mask of 0 means all bits, so lParam then replaces the whole extended style. A repaint
        // is enough, as no tab position depends on it.
        const DWORD mask = wParam ? DWORD(wParam) : ~DWORD(0);
        s.exStyle = (s.exStyle & ~mask) | (DWORD(lParam) & mask);
        Redraw(window);
        return LRESULT(previous);
    }
    case TCM_GETTOOLTIPS: return 0;
    // Reports whether the requested size fits in the one LPARAM each tab has, and just while there
    // are no tabs; nothing is stored.
    case TCM_SETITEMEXTRA: return s.items.empty() && wParam <= sizeof(LPARAM) ? TRUE : FALSE;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK TabProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateProcedure<TabState>(window, message, wParam, lParam, Handle);
}

}  // namespace

void RegisterTabControlClass()
{
    // CS_DBLCLKS is what makes the double-click messages arrive, and the redraw styles repaint the
    // whole control when its size changes.
    RegisterCommonControlClass(WC_TABCONTROLA, TabProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace marlevo::controls
