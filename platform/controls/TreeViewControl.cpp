/*
 * Implements the tree view window: it stores items, lays out and paints rows, and turns messages,
 * keys and mouse gestures into selection, expansion, editing, scrolling and sorting. TreeViewProc
 * passes messages to Handle, which splits them between tree messages and window messages, all
 * working on one TreeState per window. Notifications run parent code that may delete items or
 * destroy the window, so after one the code fetches the state again with Live and the node with
 * NodeOf. Changes to the shown rows end in Changed, which corrects the top row, then the scroll
 * bars, then repaints.
 */
#include "platform/controls/TreeViewControl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/CommonControlKit.h"
#include "platform/controls/ItemTip.h"
#include "platform/controls/ItemViewCommon.h"
#include "platform/controls/LabelEdit.h"
#include "platform/controls/SortedChildIndex.h"
#include "platform/controls/TreeItemStore.h"
#include "platform/gdi/UserDraw.h"

namespace marlevo::controls {
namespace {

// Runs between a click on the caret's label and the opening of its editor, so that a double click
// can still cancel it.
constexpr UINT_PTR kEditTimer = 1;
// Size of the buffer offered to the parent for callback text when a row is drawn or measured;
// longer answers are cut.
constexpr int kCallbackTextBytes = 1024;
constexpr DWORD kSearchPause = 1000;  // ms between typed characters that still extend the search
// Marks a colour slot that has not been set; the background and text messages report it as -1.
constexpr COLORREF kDefaultColour = CLR_DEFAULT;

// Everything one tree window remembers. Items are held as handles, not node pointers, because a
// handle to a deleted item simply finds nothing, while a pointer would dangle.
struct TreeState {
    TreeItemStore items;
    HIMAGELIST normalImages = nullptr;
    HIMAGELIST stateImages = nullptr;
    HIMAGELIST ownChecks = nullptr;  // the check-box list this tree made
    HFONT font = nullptr;
    HFONT boldFont = nullptr;
    // The font boldFont was derived from; BoldFont makes a new one when the base differs.
    HFONT boldFrom = nullptr;
    // The selected item. Select keeps it in step with the TVIS_SELECTED bit of the node.
    HTREEITEM caret = nullptr;
    HTREEITEM dropHilite = nullptr;
    HTREEITEM hot = nullptr;          // under the pointer, with TVS_TRACKSELECT
    HTREEITEM insertMark = nullptr;   // the row the insert mark is drawn at
    bool markAfter = false;           // below that row rather than above it
    // The item in the first row of the page. Scrolling is stored as an item rather than a row
    // number, so inserting rows above it does not shift the view.
    HTREEITEM top = nullptr;
    int xOffset = 0;
    int widest = 0;  // the widest row painted or measured (horizontal extent)
    int indent = 0;  // 0: the default
    // 0 stands for the height that DefaultItemHeight works out from the font and images.
    int itemHeight = 0;
    COLORREF background = kDefaultColour;
    COLORREF text = kDefaultColour;
    COLORREF line = kDefaultColour;
    COLORREF markColour = kDefaultColour;
    UINT scrollTime = 200;
    DWORD extended = 0;
    HWND tooltips = nullptr;
    HWND ownTip = nullptr;        // the tooltip the tree made itself
    bool tipMade = false;         // made on first need, once
    HTREEITEM tipItem = nullptr;  // whose label the tooltip's tool covers
    std::string tipText;          // the last text given to the tooltip
    bool tipOverLabel = false;    // that text is the label, shown over it
    bool verticalBar = true;
    bool horizontalBar = true;
    bool redraw = true;
    bool focused = false;
    HWND edit = nullptr;
    HTREEITEM editing = nullptr;
    // True from a button press on a row or empty space until release, drag start or loss of
    // capture.
    bool pressing = false;
    POINT pressAt{};
    HTREEITEM pressItem = nullptr;
    UINT pressFlags = 0;
    // An item whose label may be edited: first while the button is down, then again while
    // kEditTimer runs.
    HTREEITEM editCandidate = nullptr;
    std::string search;
    DWORD searchTime = 0;
};

// To be called after anything that may have run parent code. A null result means the window is
// gone and no earlier TreeState reference may be touched.
TreeState* Live(HWND window)
{
    return IsWindow(window) ? StateOf<TreeState>(window) : nullptr;
}

DWORD TreeStyle(HWND window)
{
    return DWORD(GetWindowLongPtrA(window, GWL_STYLE));
}

RECT TreeClient(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

// Null for a null, stale or foreign handle, and also for TVI_ROOT, which callers must treat apart.
TreeNode* NodeOf(TreeState& s, HTREEITEM handle)
{
    return handle ? s.items.Find(handle) : nullptr;
}

// ---- Metrics ------------------------------------------------------------------------------

int DefaultItemHeight(HWND window, const TreeState& s)
{
    // The tallest of the text line with its padding, the normal images and the state images
    // decides.
    int height = FontHeightOf(window, s.font) + ScaleForWindow(window, 3);
    height = std::max(height, int(ImageListSize(s.normalImages).cy));
    height = std::max(height, int(ImageListSize(s.stateImages).cy));
    // Rounds up to an even height, for example 17 to 18, which keeps the dotted lines in step from
    // row to row.
    if (!(TreeStyle(window) & TVS_NONEVENHEIGHT))
        height += height & 1;
    return height;
}

// Sizes in pixels for the current font, images and style. They are worked out afresh on each use,
// so no cached copy can go out of date.
struct Metrics {
    int rowHeight;
    int indent;
    int rootGap;  // levels of indentation before the root items' images
    SIZE image;
    SIZE stateImage;
    int margin;
};

Metrics MetricsOf(HWND window, const TreeState& s)
{
    Metrics m{};
    m.rowHeight = s.itemHeight > 0 ? s.itemHeight : DefaultItemHeight(window, s);
    m.indent = s.indent > 0 ? s.indent : ScaleForWindow(window, 19);
    const DWORD style = TreeStyle(window);
    // Root items get a column of their own for lines or buttons when TVS_LINESATROOT is set
    // together with one of those styles.
    m.rootGap = (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS)) ? 1 : 0;
    m.image = ImageListSize(s.normalImages);
    m.stateImage = ImageListSize(s.stateImages);
    m.margin = ScaleForWindow(window, 2);
    return m;
}

int PageRows(HWND window, const Metrics& m)
{
    // Counts whole rows: a height of 200 with rows of 18 gives 11, leaving out the partly shown
    // twelfth. It can be 0 in a tiny window, so callers that step by a page raise it to 1.
    return std::max(0, int(TreeClient(window).bottom) / std::max(1, m.rowHeight));
}

// Keeps one bold font for the current base. Asking with another base deletes the earlier bold
// font, so its handle must not be kept across calls.
HFONT BoldFont(TreeState& s, HFONT base)
{
    if (s.boldFont && s.boldFrom == base)
        return s.boldFont;
    if (s.boldFont)
        DeleteObject(s.boldFont);
    LOGFONTA logFont{};
    GetObjectA(base, sizeof logFont, &logFont);
    logFont.lfWeight = FW_BOLD;
    s.boldFont = CreateFontIndirectA(&logFont);
    s.boldFrom = base;
    return s.boldFont;
}

HFONT RowFont(TreeState& s, HWND window, const TreeNode& node)
{
    HFONT base = ControlFont(window, s.font);
    return (node.state & TVIS_BOLD) ? BoldFont(s, base) : base;
}

// ---- Items as the parent sees them (callbacks answered) ------------------------------------

// Fills the fields of `mask` that the item leaves to its parent through TVN_GETDISPINFOA and keeps
// what comes back with TVIF_DI_SETITEM. False when the tree is gone afterwards.
bool AskDisplay(HWND window, HTREEITEM handle, UINT mask, TVITEMA& item, char* buffer, int bufferSize)
{
    NMTVDISPINFOA info{};
    TreeState* s = Live(window);
    TreeNode* node = s ? NodeOf(*s, handle) : nullptr;
    // An item that is gone is not a failure: the result is true while the window lives, and `item`
    // is left as it was.
    if (!node)
        return s != nullptr;
    info.item.mask = mask;
    info.item.hItem = handle;
    info.item.state = node->state;
    info.item.lParam = node->param;
    info.item.pszText = buffer;
    info.item.cchTextMax = bufferSize;
    // Makes the text empty if the parent answers nothing.
    if (buffer && bufferSize > 0)
        buffer[0] = '\0';
    SendNotify(window, TVN_GETDISPINFOA, info.hdr);
    s = Live(window);
    if (!s)
        return false;
    // The handler may have deleted the item. Its answer is still passed back, but can then no
    // longer be stored.
    node = NodeOf(*s, handle);
    const char* text = info.item.pszText ? info.item.pszText : "";
    if (mask & TVIF_TEXT) {
        // The parent may point pszText at its own string instead of filling the buffer. The copy
        // is bounded by the buffer size, and taking it first keeps the memcpy from reading and
        // writing overlapping memory.
        std::string answer(text, strnlen(text, size_t(bufferSize > 0 ? bufferSize : 0)));
        if (buffer != text && buffer && bufferSize > 0) {
            // Leaves room for the terminator: with a buffer of 8, "Documents" becomes the 7
            // characters "Documen".
            const size_t n = std::min(answer.size(), size_t(bufferSize - 1));
            std::memcpy(buffer, answer.data(), n);
            buffer[n] = '\0';
        }
        item.pszText = buffer;
    }
    if (mask & TVIF_IMAGE)
        item.iImage = info.item.iImage;
    if (mask & TVIF_SELECTEDIMAGE)
        item.iSelectedImage = info.item.iSelectedImage;
    if (mask & TVIF_CHILDREN)
        item.cChildren = info.item.cChildren;
    // The parent asked for its answer to be kept, so later requests for these fields are served
    // from the node without a notification.
    if (node && (info.item.mask & TVIF_DI_SETITEM)) {
        if (mask & TVIF_TEXT) {
            node->text = buffer ? buffer : "";
            // The new label may break the order that a sorted index of the siblings relies on.
            s->items.LabelChanged(*node);
            node->textCallback = false;
            node->width = -1;
        }
        if (mask & TVIF_IMAGE)
            node->image = info.item.iImage;
        if (mask & TVIF_SELECTEDIMAGE)
            node->selectedImage = info.item.iSelectedImage;
        if (mask & TVIF_CHILDREN)
            node->children = info.item.cChildren;
    }
    return true;
}

// A copy of what one row displays, with callbacks answered. Being a copy, it stays usable when a
// later notification deletes the node.
struct Shown {
    std::string text;
    int image = 0;
    int selectedImage = 0;
    bool hasChildren = false;
};

// What a row shows; false when the tree went away while the parent answered.
bool ShownItem(HWND window, HTREEITEM handle, Shown& shown)
{
    TreeState* s = Live(window);
    TreeNode* node = s ? NodeOf(*s, handle) : nullptr;
    // True with `shown` unfilled if the item is missing, so callers look the node up again before
    // using it.
    if (!node)
        return s != nullptr;
    // Collects the fields marked as callbacks, so that one notification can answer them together.
    UINT ask = 0;
    if (node->textCallback)
        ask |= TVIF_TEXT;
    if (node->image == I_IMAGECALLBACK)
        ask |= TVIF_IMAGE;
    if (node->selectedImage == I_IMAGECALLBACK)
        ask |= TVIF_SELECTEDIMAGE;
    if (node->children == I_CHILDRENCALLBACK)
        ask |= TVIF_CHILDREN;
    // Stored values come first, and the answers overwrite the callback ones below.
    shown.text = node->text;
    shown.image = node->image;
    shown.selectedImage = node->selectedImage;
    shown.hasChildren = node->HasChildren();
    // Without callbacks no parent code runs.
    if (!ask)
        return true;
    std::vector<char> buffer(kCallbackTextBytes, '\0');
    TVITEMA answer{};
    answer.iImage = node->image;
    answer.iSelectedImage = node->selectedImage;
    answer.cChildren = node->children;
    if (!AskDisplay(window, handle, ask, answer, buffer.data(), kCallbackTextBytes))
        return false;
    if (ask & TVIF_TEXT)
        shown.text = buffer.data();
    if (ask & TVIF_IMAGE)
        shown.image = answer.iImage;
    if (ask & TVIF_SELECTEDIMAGE)
        shown.selectedImage = answer.iSelectedImage;
    if (ask & TVIF_CHILDREN)
        shown.hasChildren = answer.cChildren != 0;
    return true;
}

// Gives the cached width if there is one, else measures without storing it; DrawRow fills the
// cache. Callback text is measured each time because the parent may answer differently.
int TextWidth(HWND window, TreeState& s, const TreeNode& node, const std::string& text)
{
    if (!node.textCallback && node.width >= 0)
        return node.width;
    HDC dc = GetDC(window);
    HFONT base = ControlFont(window, s.font);
    HGDIOBJ old = SelectObject(dc, (node.state & TVIS_BOLD) ? BoldFont(s, base) : base);
    SIZE size{0, 0};
    // The length is capped at 1 << 20 characters, which also keeps the conversion to int in range.
    GetTextExtentPoint32A(dc, text.data(), int(std::min<size_t>(text.size(), 1 << 20)), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return int(size.cx);
}

// ---- Layout -------------------------------------------------------------------------------

struct RowLayout {
    int levelX;  // where the item's own pictures start
    // The pictures and the label follow one another from left to right; a picture without an image
    // list takes no width.
    int stateX;
    int imageX;
    int textX;
    int textRight;
};

// All positions are client coordinates, already shifted by xOffset. With level 1, rootGap 1,
// indent 19, no state images, 16-pixel images and margin 2, levelX is 38, textX is 38 + 16 + 2 =
// 56, and a 50-pixel text ends at 56 + 50 + 4 = 110.
RowLayout LayoutRow(const Metrics& m, const TreeState& s, const TreeNode& node, int textWidth)
{
    RowLayout r{};
    r.levelX = (node.level + m.rootGap) * m.indent - s.xOffset;
    r.stateX = r.levelX;
    r.imageX = r.stateX + m.stateImage.cx;
    r.textX = r.imageX + (m.image.cx ? m.image.cx + m.margin : 0);
    r.textRight = r.textX + textWidth + 2 * m.margin;
    return r;
}

int TopRow(TreeState& s)
{
    // Falls back to row 0 when there is no top item.
    TreeNode* top = NodeOf(s, s.top);
    return top ? s.items.RowOf(*top) : 0;
}

void UpdateBars(HWND window, TreeState& s)
{
    // While redraw is off the bars are left alone; WM_SETREDRAW calls Changed when it is turned on
    // again.
    if (!s.redraw)
        return;
    const Metrics m = MetricsOf(window, s);
    const RECT client = TreeClient(window);
    if (s.verticalBar) {
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        // The scroll range is inclusive. 30 rows give 0 to 29, and with a page of 10 the last
        // reachable position is 20, the same limit as in SetTopRow.
        info.nMax = std::max(0, s.items.ShownRows() - 1);
        info.nPage = UINT(PageRows(window, m));
        info.nPos = TopRow(s);
        SetScrollInfo(window, SB_VERT, &info, TRUE);
    }
    if (s.horizontalBar) {
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        // The horizontal range is in pixels and follows the widest row met so far.
        info.nMax = std::max(0, s.widest - 1);
        info.nPage = UINT(std::max(0, int(client.right)));
        info.nPos = s.xOffset;
        SetScrollInfo(window, SB_HORZ, &info, TRUE);
    }
}

void Repaint(HWND window, const TreeState& s)
{
    if (s.redraw)
        InvalidateRect(window, nullptr, TRUE);
}

// Keeps the first shown row valid and the page as full as the rows allow.
void FixTop(HWND window, TreeState& s)
{
    TreeNode* top = NodeOf(s, s.top);
    // A top item hidden in a closed branch cannot start the page, so the first row takes over.
    // Expand avoids that jump by moving the top to the closing item beforehand.
    if (top && !s.items.Shown(*top))
        top = nullptr;
    if (!top)
        top = s.items.AtRow(0);
    if (top) {
        // With 30 rows and a page of 10, the top may be at most row 20, so that no empty space is
        // left below the last row.
        const int maxTop = std::max(0, s.items.ShownRows() - PageRows(window, MetricsOf(window, s)));
        if (s.items.RowOf(*top) > maxTop)
            top = s.items.AtRow(maxTop);
    }
    s.top = top ? top->handle : nullptr;
}

// Call this after rows were added, removed, opened or closed, or their size changed. The top has
// to be fixed first because UpdateBars takes the scroll position from it.
void Changed(HWND window, TreeState& s)
{
    FixTop(window, s);
    UpdateBars(window, s);
    Repaint(window, s);
}

void SetTopRow(HWND window, TreeState& s, int row)
{
    const int maxTop = std::max(0, s.items.ShownRows() - PageRows(window, MetricsOf(window, s)));
    // Callers may pass any row, including negative ones or one past the end.
    row = std::clamp(row, 0, maxTop);
    TreeNode* node = s.items.AtRow(row);
    const HTREEITEM top = node ? node->handle : nullptr;
    // Scrolling against either end changes nothing and causes no repaint.
    if (top == s.top)
        return;
    s.top = top;
    UpdateBars(window, s);
    Repaint(window, s);
}

void SetXOffset(HWND window, TreeState& s, int offset)
{
    // The limit is what the widest row has beyond the client width, or 0 when it fits.
    offset = std::clamp(offset, 0, std::max(0, s.widest - int(TreeClient(window).right)));
    if (offset == s.xOffset)
        return;
    s.xOffset = offset;
    UpdateBars(window, s);
    Repaint(window, s);
}

// ---- Notifications ------------------------------------------------------------------------

TVITEMA Describe(const TreeNode* node)
{
    TVITEMA item{};
    // No item is told to the parent as a zeroed structure with an empty mask.
    if (!node)
        return item;
    item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    item.hItem = node->handle;
    item.state = node->state;
    item.stateMask = 0xFFFFu;
    item.lParam = node->param;
    return item;
}

// Returns the parent's answer. The nodes are copied into the message first, but after the call the
// caller's pointers may be stale and must be looked up again.
LRESULT NotifyTree(HWND window, UINT code, UINT action, const TreeNode* oldNode, const TreeNode* newNode,
                   POINT drag = POINT{0, 0})
{
    NMTREEVIEWA info{};
    info.action = action;
    info.itemOld = Describe(oldNode);
    info.itemNew = Describe(newNode);
    info.ptDrag = drag;
    return SendNotify(window, code, info.hdr);
}

// ---- Structure ------------------------------------------------------------------------------

// Removes an item and everything below it, children before their parent, each with one
// TVN_DELETEITEMA. The parent may delete or destroy anything meanwhile.
void DeleteBranch(HWND window, HTREEITEM handle)
{
    // Takes off one leaf per round and starts again from the handle, because the handler may have
    // removed other parts of the branch, or the branch itself.
    for (;;) {
        TreeState* s = Live(window);
        TreeNode* branch = s ? NodeOf(*s, handle) : nullptr;
        if (!branch)
            return;
        TreeNode* leaf = branch;
        while (leaf->first)
            leaf = leaf->first;
        // Keeps the scroll position near the removed row: the next shown row takes over, or the
        // previous one at the end of the tree.
        if (s->top == leaf->handle) {
            TreeNode* next = s->items.Shown(*leaf) ? s->items.NextShown(*leaf) : nullptr;
            if (!next)
                next = s->items.PrevShown(*leaf);
            s->top = next ? next->handle : nullptr;
        }
        // References to the leaf are cleared before it is freed, so the handler below already sees
        // a tree without them.
        if (s->caret == leaf->handle)
            s->caret = nullptr;
        if (s->dropHilite == leaf->handle)
            s->dropHilite = nullptr;
        if (s->editing == leaf->handle)
            s->editing = nullptr;
        if (s->pressItem == leaf->handle)
            s->pressItem = nullptr;
        // The handle and the parent's value must be copied out now, as the node no longer exists
        // when the notification is sent.
        TVITEMA old{};
        old.mask = TVIF_HANDLE | TVIF_PARAM;
        old.hItem = leaf->handle;
        old.lParam = leaf->param;
        // Compared before Remove, which frees the leaf.
        const bool last = leaf == branch;
        s->items.Remove(*leaf);
        NMTREEVIEWA info{};
        info.itemOld = old;
        SendNotify(window, TVN_DELETEITEMA, info.hdr);
        if (last)
            return;
    }
}

void DeleteChildren(HWND window, HTREEITEM parent)
{
    TreeState* s = Live(window);
    TreeNode* node = s ? (parent == TVI_ROOT ? &s->items.Root() : NodeOf(*s, parent)) : nullptr;
    if (!node)
        return;
    // Handles are collected first, since deleting changes the sibling links and a handler may
    // remove further children. DeleteBranch ignores handles that no longer exist.
    std::vector<HTREEITEM> children;
    for (TreeNode* child = node->first; child; child = child->next)
        children.push_back(child->handle);
    for (HTREEITEM child : children)
        DeleteBranch(window, child);
}

LRESULT DeleteItem(HWND window, LPARAM lParam)
{
    auto handle = reinterpret_cast<HTREEITEM>(lParam);
    TreeState* s = StateOf<TreeState>(window);
    // A null handle or TVI_ROOT empties the whole tree.
    if (handle == nullptr || handle == TVI_ROOT) {
        DeleteChildren(window, TVI_ROOT);
    } else {
        if (!NodeOf(*s, handle))
            return FALSE;
        DeleteBranch(window, handle);
    }
    // One update for the whole deletion, if the window survived the notifications.
    if ((s = Live(window)) != nullptr)
        Changed(window, *s);
    return TRUE;
}

// Shared by insert and set: copies the fields named in the mask to the node. `extended` says that
// the item is really a TVITEMEXA, whose iIntegral lies beyond the end of a TVITEMA. Repainting is
// left to the caller.
void StoreFields(HWND window, TreeState& s, TreeNode& node, const TVITEMA& item, bool extended)
{
    if (item.mask & TVIF_TEXT) {
        // LPSTR_TEXTCALLBACKA is a marker value and not a readable string, so the pointer is
        // compared before the text is copied.
        node.textCallback = item.pszText == LPSTR_TEXTCALLBACKA;
        node.text = node.textCallback || !item.pszText ? std::string() : std::string(item.pszText);
        node.width = -1;
        // Must follow the new text, because the check compares this label with its neighbours.
        s.items.LabelChanged(node);
    }
    if (item.mask & TVIF_IMAGE)
        node.image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE)
        node.selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_PARAM)
        node.param = item.lParam;
    if (item.mask & TVIF_CHILDREN)
        node.children = item.cChildren;
    if (extended && (item.mask & TVIF_INTEGRAL))
        node.integral = std::max(1, reinterpret_cast<const TVITEMEXA&>(item).iIntegral);
    if (item.mask & TVIF_STATE) {
        // The expanded bit is kept out of the plain assignment and goes through SetExpanded, which
        // also corrects the row counts of the ancestors.
        const UINT mask = item.stateMask & ~UINT(TVIS_EXPANDED);
        // Bits outside the mask survive: a state of 0x1002 with mask 0x2 and new state 0 becomes
        // 0x1000.
        const UINT state = (node.state & ~mask) | (item.state & mask);
        // Bold text has another width, so the cached one is dropped.
        if ((state & TVIS_BOLD) != (node.state & TVIS_BOLD))
            node.width = -1;
        node.state = state;
        if (item.stateMask & TVIS_EXPANDED)
            s.items.SetExpanded(node, (item.state & TVIS_EXPANDED) != 0);
    }
    (void)window;
}

LRESULT InsertItem(HWND window, TreeState& s, const TVINSERTSTRUCTA* insert)
{
    if (!insert)
        return 0;
    // A null parent means the top level, as TVI_ROOT does.
    TreeNode* parent = insert->hParent == nullptr || insert->hParent == TVI_ROOT ? &s.items.Root()
                                                                               : NodeOf(s, insert->hParent);
    if (!parent)
        return 0;
    TreeNode* node = nullptr;
    const HTREEITEM where = insert->hInsertAfter;
    const TVITEMA& item = insert->item;
    // Callback text is not known yet and cannot be compared, so such an item is appended even when
    // sorting was asked for.
    const bool callback = (item.mask & TVIF_TEXT) && item.pszText == LPSTR_TEXTCALLBACKA;
    if (where == TVI_FIRST) {
        node = s.items.Insert(*parent, nullptr);
    } else if (where == TVI_LAST || where == nullptr || where == TVI_ROOT || (where == TVI_SORT && callback)) {
        node = s.items.Insert(*parent, parent->last);
    } else if (where == TVI_SORT) {
        node = s.items.InsertSorted(*parent, (item.mask & TVIF_TEXT) && item.pszText ? item.pszText : "");
    } else {
        TreeNode* after = NodeOf(s, where);
        // The item to insert after must be a child of the same parent; otherwise nothing is
        // inserted and the result is 0.
        if (!after || after->parent != parent)
            return 0;
        node = s.items.Insert(*parent, after);
    }
    // Starts with the first state image, the unchecked box. This comes before StoreFields so that
    // a state given by the caller can replace it.
    if (TreeStyle(window) & TVS_CHECKBOXES)
        node->state |= INDEXTOSTATEIMAGEMASK(1);
    StoreFields(window, s, *node, insert->item, true);
    // Selection belongs to Select, which also moves the caret; a selected bit accepted here would
    // mark a second item.
    node->state &= ~UINT(TVIS_SELECTED);
    // An item under a collapsed ancestor adds no visible row.
    if (s.items.Shown(*node))
        Changed(window, s);
    return reinterpret_cast<LRESULT>(node->handle);
}

// ---- Selection and expansion ------------------------------------------------------------------

bool EnsureVisible(HWND window, HTREEITEM handle);
// These functions call one another: Select uses EnsureVisible, that uses Expand, and closing a
// branch calls Select to move the caret out of it.
bool Expand(HWND window, HTREEITEM handle, UINT code, bool user);
void SingleExpand(HWND window, HTREEITEM previous, HTREEITEM handle);

// Moves the caret; `single` lets TVS_SINGLEEXPAND open the new item and close the old one.
bool Select(HWND window, HTREEITEM handle, UINT cause, bool single = false)
{
    TreeState* s = Live(window);
    if (!s)
        return false;
    // A null handle is allowed and clears the selection; an unknown one fails.
    TreeNode* next = NodeOf(*s, handle);
    if (handle && !next)
        return false;
    // Choosing the current item again succeeds without notifications.
    if (s->caret == handle)
        return true;
    const HTREEITEM previous = s->caret;
    // A nonzero answer from the parent forbids the change, and nothing has been altered at this
    // point.
    if (NotifyTree(window, TVN_SELCHANGINGA, cause, NodeOf(*s, previous), next))
        return false;
    if (!(s = Live(window)))
        return false;
    next = NodeOf(*s, handle);
    if (handle && !next)
        return false;
    // The handler may have moved the caret itself, so the bit is cleared on the present caret
    // rather than on `previous`.
    if (TreeNode* old = NodeOf(*s, s->caret))
        old->state &= ~UINT(TVIS_SELECTED);
    s->caret = handle;
    if (next)
        next->state |= TVIS_SELECTED;
    Repaint(window, *s);
    // Bringing the item into view may open its ancestors and so run parent code again.
    if (handle && !EnsureVisible(window, handle))
        return Live(window) != nullptr;
    if (!(s = Live(window)))
        return false;
    // Both items are looked up afresh; one deleted meanwhile is reported as an empty item.
    NotifyTree(window, TVN_SELCHANGEDA, cause, NodeOf(*s, previous), NodeOf(*s, handle));
    // Runs after the change was reported, so the parent gets the expansion notifications later
    // than the selection ones.
    if (single && handle && (TreeStyle(window) & TVS_SINGLEEXPAND))
        SingleExpand(window, previous, handle);
    return Live(window) != nullptr;
}

bool IsAncestorOrSelf(const TreeNode* up, const TreeNode* node)
{
    for (; node; node = node->parent)
        if (node == up)
            return true;
    return false;
}

// The parent may keep either side with TVN_SINGLEEXPAND; the old item's branch
// closes up to where it meets the new item's path.
void SingleExpand(HWND window, HTREEITEM previous, HTREEITEM handle)
{
    TreeState* s = Live(window);
    if (!s || !NodeOf(*s, handle))
        return;
    const LRESULT answer = NotifyTree(window, TVN_SINGLEEXPAND, 0, NodeOf(*s, previous), NodeOf(*s, handle));
    if (!(s = Live(window)))
        return;
    // Handles are collected before anything closes, since each collapse notifies the parent and
    // may change the tree.
    std::vector<HTREEITEM> closing;
    const TreeNode* next = NodeOf(*s, handle);
    // Walks up from the old item until it reaches an ancestor of the new one. Going from A/B/C to
    // A/D, an expanded C and B are closed, but A stays open because it holds D.
    for (TreeNode* up = NodeOf(*s, previous); up && up->parent && next; up = up->parent) {
        if (IsAncestorOrSelf(up, next))
            break;
        if (up->Expanded())
            closing.push_back(up->handle);
    }
    // A collapse the parent refuses does not stop the others; the loop ends early if the window is
    // gone.
    if (!(answer & TVNRET_SKIPOLD))
        for (HTREEITEM item : closing)
            if (!Expand(window, item, TVE_COLLAPSE, true) && !Live(window))
                return;
    // An item that is already open is left alone, and one without children is turned away by
    // Expand.
    if (!(answer & TVNRET_SKIPNEW) && (s = Live(window)))
        if (TreeNode* node = NodeOf(*s, handle); node && !node->Expanded())
            Expand(window, handle, TVE_EXPAND, true);
}

// May notify the parent when the count is a callback, so callers fetch the state and node again
// afterwards.
bool HasChildrenNow(HWND window, HTREEITEM handle)
{
    Shown shown;
    return ShownItem(window, handle, shown) && shown.hasChildren;
}

// Expands or collapses; `user` gestures always notify, messages only on an item's first expansion.
bool Expand(HWND window, HTREEITEM handle, UINT code, bool user)
{
    TreeState* s = Live(window);
    TreeNode* node = s ? NodeOf(*s, handle) : nullptr;
    if (!node)
        return false;
    // Keeps the two action bits and drops modifiers such as TVE_COLLAPSERESET, which is tested on
    // its own below.
    UINT action = code & TVE_TOGGLE;
    if (action == TVE_TOGGLE)
        action = node->Expanded() ? TVE_COLLAPSE : TVE_EXPAND;
    if (action == TVE_EXPAND) {
        if (node->Expanded())
            return false;
        // For an item with I_CHILDRENCALLBACK this asks the parent. An item without children does
        // not open.
        if (!HasChildrenNow(window, handle))
            return false;
        if (!(s = Live(window)) || !(node = NodeOf(*s, handle)))
            return false;
        const bool notify = user || !(node->state & TVIS_EXPANDEDONCE);
        if (notify) {
            // The parent can refuse with a nonzero answer. Many programs add the children in this
            // handler, so the node is fetched again before it is opened.
            if (NotifyTree(window, TVN_ITEMEXPANDINGA, TVE_EXPAND, nullptr, node))
                return false;
            if (!(s = Live(window)) || !(node = NodeOf(*s, handle)))
                return false;
        }
        s->items.SetExpanded(*node, true);
        // From now on a plain TVM_EXPAND opens this item without notifying, until a collapse with
        // reset clears the bit.
        node->state |= TVIS_EXPANDEDONCE;
        Changed(window, *s);
        if (notify)
            NotifyTree(window, TVN_ITEMEXPANDEDA, TVE_EXPAND, nullptr, node);
        return true;
    }
    if (action != TVE_COLLAPSE)
        return false;
    const bool reset = (code & TVE_COLLAPSERESET) != 0;
    // A reset goes ahead on a closed item too, because its children still have to be deleted.
    if (!node->Expanded() && !reset)
        return false;
    if (user) {
        if (NotifyTree(window, TVN_ITEMEXPANDINGA, TVE_COLLAPSE, nullptr, node))
            return false;
        if (!(s = Live(window)) || !(node = NodeOf(*s, handle)))
            return false;
    }
    // The caret inside the closing branch moves up to it.
    for (TreeNode* up = NodeOf(*s, s->caret); up; up = up->parent)
        if (up->parent == node) {
            // The parent may refuse the move; the branch then closes with the caret still inside.
            if (!Select(window, handle, TVC_UNKNOWN))
                break;
            if (!(s = Live(window)) || !(node = NodeOf(*s, handle)))
                return false;
            break;
        }
    // If the page starts inside the closing branch, it now starts at the closing item, which stays
    // shown in its place.
    for (TreeNode* up = NodeOf(*s, s->top); up; up = up->parent)
        if (up->parent == node) {
            s->top = handle;
            break;
        }
    s->items.SetExpanded(*node, false);
    if (reset) {
        // The derived child count would drop to 0 once the children are deleted. Fixing it at 1
        // beforehand keeps the expand button, so the user can open the item and have it filled
        // again.
        if (node->children == kChildrenFromItems)
            node->children = node->first ? 1 : 0;
        // Makes the next expansion notify again even when it comes from a message.
        node->state &= ~UINT(TVIS_EXPANDEDONCE);
        DeleteChildren(window, handle);
        if (!(s = Live(window)) || !(node = NodeOf(*s, handle)))
            return false;
    }
    // Comes after the counts and children are final, and before the parent hears that the item has
    // closed.
    Changed(window, *s);
    if (user)
        NotifyTree(window, TVN_ITEMEXPANDEDA, TVE_COLLAPSE, nullptr, node);
    return true;
}

// Opens closed ancestors and scrolls as little as needed. False means that the item is gone or
// could not be shown, for example because the parent refused to open an ancestor.
bool EnsureVisible(HWND window, HTREEITEM handle)
{
    TreeState* s = Live(window);
    TreeNode* node = s ? NodeOf(*s, handle) : nullptr;
    if (!node)
        return false;
    std::vector<HTREEITEM> closed;
    for (TreeNode* up = node->parent; up && up->parent; up = up->parent)
        if (!up->Expanded())
            closed.push_back(up->handle);
    // The list runs from the nearest ancestor outwards, so going backwards opens the outermost
    // first. Results are ignored here because the check below tests whether the item is really
    // shown.
    for (size_t k = closed.size(); k-- > 0;)
        Expand(window, closed[k], TVE_EXPAND, false);
    if (!(s = Live(window)) || !(node = NodeOf(*s, handle)) || !s->items.Shown(*node))
        return false;
    const int row = s->items.RowOf(*node);
    const int top = TopRow(*s);
    // The page counts as at least one row. With the top at 5 and a page of 10, row 17 is past the
    // end and the new top is 17 - 10 + 1 = 8, which puts it in the last full row.
    const int page = std::max(1, PageRows(window, MetricsOf(window, *s)));
    if (row < top)
        SetTopRow(window, *s, row);
    else if (row >= top + page)
        SetTopRow(window, *s, row - page + 1);
    return true;
}

// ---- Queries ------------------------------------------------------------------------------------

TreeNode* NextSelected(TreeState& s, TreeNode* from)
{
    // The next node in tree order: first child, else the next sibling of the node or of its
    // nearest ancestor that has one. Unlike NextShown it also goes into collapsed branches.
    auto after = [](TreeNode* node) -> TreeNode* {
        if (node->first)
            return node->first;
        for (; node && node->parent; node = node->parent)
            if (node->next)
                return node->next;
        return nullptr;
    };
    // `from` itself is not tested, so passing the last result continues the search; null starts at
    // the first item.
    for (TreeNode* node = from ? after(from) : s.items.Root().first; node; node = after(node))
        if (node->state & TVIS_SELECTED)
            return node;
    return nullptr;
}

LRESULT NextItem(TreeState& s, WPARAM code, LPARAM lParam)
{
    auto handle = reinterpret_cast<HTREEITEM>(lParam);
    // The root is not an item, so relations other than its children find nothing for it.
    TreeNode* node = handle == TVI_ROOT ? nullptr : NodeOf(s, handle);
    TreeNode* found = nullptr;
    switch (code & 0xFFu) {
    case TVGN_ROOT: found = s.items.Root().first; break;
    case TVGN_CARET: found = NodeOf(s, s.caret); break;
    case TVGN_DROPHILITE: found = NodeOf(s, s.dropHilite); break;
    case TVGN_FIRSTVISIBLE: found = NodeOf(s, s.top); break;
    // The last row of the whole expanded tree, not the last row that fits in the window.
    case TVGN_LASTVISIBLE: found = s.items.LastShown(); break;
    case TVGN_CHILD:
        if (!handle || handle == TVI_ROOT)
            found = s.items.Root().first;
        else if (node)
            found = node->first;
        break;
    case TVGN_NEXTSELECTED:
        // A handle that finds nothing must not restart the search from the beginning.
        if (!handle || node)
            found = NextSelected(s, node);
        break;
    case TVGN_NEXT: found = node ? node->next : nullptr; break;
    case TVGN_PREVIOUS: found = node ? node->prev : nullptr; break;
    // A top-level item has the hidden root as its parent, which is not handed out.
    case TVGN_PARENT: found = node && node->parent && node->parent->parent ? node->parent : nullptr; break;
    // An item inside a closed branch has no visible neighbours, so the answer is 0.
    case TVGN_NEXTVISIBLE: found = node && s.items.Shown(*node) ? s.items.NextShown(*node) : nullptr; break;
    case TVGN_PREVIOUSVISIBLE: found = node && s.items.Shown(*node) ? s.items.PrevShown(*node) : nullptr; break;
    default: break;
    }
    return found ? reinterpret_cast<LRESULT>(found->handle) : 0;
}

// Fills the fields the caller's mask asks for, first from the node, then from the parent for those
// stored as callbacks. False if the item is unknown or the tree is destroyed during the callback.
LRESULT GetItem(HWND window, TVITEMA* item, bool extended)
{
    TreeState* s = StateOf<TreeState>(window);
    TreeNode* node = item ? NodeOf(*s, item->hItem) : nullptr;
    if (!node)
        return FALSE;
    const HTREEITEM handle = item->hItem;
    if (item->mask & TVIF_STATE)
        item->state = node->state & item->stateMask;
    if (item->mask & TVIF_PARAM)
        item->lParam = node->param;
    if (extended && (item->mask & TVIF_INTEGRAL))
        reinterpret_cast<TVITEMEXA*>(item)->iIntegral = node->integral;
    if (item->mask & TVIF_IMAGE)
        item->iImage = node->image;
    if (item->mask & TVIF_SELECTEDIMAGE)
        item->iSelectedImage = node->selectedImage;
    // Without an explicit count, the answer is 1 or 0 according to the real children.
    if (item->mask & TVIF_CHILDREN)
        item->cChildren = node->children == kChildrenFromItems ? (node->first ? 1 : 0) : node->children;
    UINT ask = 0;
    if ((item->mask & TVIF_TEXT) && node->textCallback)
        ask |= TVIF_TEXT;
    if ((item->mask & TVIF_IMAGE) && node->image == I_IMAGECALLBACK)
        ask |= TVIF_IMAGE;
    if ((item->mask & TVIF_SELECTEDIMAGE) && node->selectedImage == I_IMAGECALLBACK)
        ask |= TVIF_SELECTEDIMAGE;
    if ((item->mask & TVIF_CHILDREN) && node->children == I_CHILDRENCALLBACK)
        ask |= TVIF_CHILDREN;
    // Must happen before the callback below, after which `node` may no longer exist.
    if ((item->mask & TVIF_TEXT) && !node->textCallback)
        CopyText(node->text, item->pszText, item->cchTextMax);
    if (ask) {
        // At least one byte, so that there is room for the terminator when the caller gives no
        // text size.
        std::vector<char> buffer(size_t(std::max(item->cchTextMax, 1)), '\0');
        // Starts from what was filled in above, so the fields not asked for come back unchanged
        // when they are copied out below.
        TVITEMA answer = *item;
        if (!AskDisplay(window, handle, ask, answer, buffer.data(), int(buffer.size())))
            return FALSE;
        if (ask & TVIF_TEXT)
            CopyText(buffer.data(), item->pszText, item->cchTextMax);
        item->iImage = answer.iImage;
        item->iSelectedImage = answer.iSelectedImage;
        item->cChildren = answer.cChildren;
    }
    return TRUE;
}

LRESULT SetItem(HWND window, TreeState& s, const TVITEMA* item)
{
    TreeNode* node = item ? NodeOf(s, item->hItem) : nullptr;
    if (!node)
        return FALSE;
    StoreFields(window, s, *node, *item, (item->mask & TVIF_INTEGRAL) != 0);
    // Opening or closing changes the number of rows and so the bars and the top; other fields just
    // need a repaint.
    if (item->mask & TVIF_STATE && item->stateMask & TVIS_EXPANDED)
        Changed(window, s);
    else
        Repaint(window, s);
    return TRUE;
}

// ---- Hit tests and rectangles --------------------------------------------------------------------

struct Hit {
    // Also set when the point is in the indentation, on the button or to the right of the label,
    // so the flags must be tested to know which part was hit.
    HTREEITEM item = nullptr;
    UINT flags = TVHT_NOWHERE;
};

Hit HitTest(HWND window, POINT point)
{
    Hit hit;
    TreeState* s = Live(window);
    if (!s)
        return hit;
    // Points outside the client area get direction flags and no item.
    const UINT outside = OutsideFlags(window, point, TVHT_ABOVE, TVHT_BELOW, TVHT_TOLEFT, TVHT_TORIGHT);
    if (outside) {
        hit.flags = outside;
        return hit;
    }
    const Metrics m = MetricsOf(window, *s);
    TreeNode* top = NodeOf(*s, s->top);
    if (!top)
        return hit;
    // With rows of 18 pixels, y = 45 is 2 rows below the top one. A row past the end gives null,
    // which leaves the result at TVHT_NOWHERE.
    TreeNode* node = s->items.AtRow(s->items.RowOf(*top) + point.y / std::max(1, m.rowHeight));
    if (!node)
        return hit;
    const HTREEITEM handle = node->handle;
    Shown shown;
    // The exact label width and the button depend on callback answers, so the parent may be asked
    // and everything is looked up again.
    if (!ShownItem(window, handle, shown) || !(s = Live(window)) || !(node = NodeOf(*s, handle)))
        return hit;
    const RowLayout row = LayoutRow(m, *s, *node, TextWidth(window, *s, *node, shown.text));
    hit.item = handle;
    // The button takes up the one indentation column directly left of the item's pictures.
    const int buttonLeft = row.levelX - m.indent;
    if (point.x < row.levelX) {
        // Root items have a button just when rootGap reserves a column for it, the same condition
        // DrawRow uses.
        const bool button = (TreeStyle(window) & TVS_HASBUTTONS) && shown.hasChildren && point.x >= buttonLeft &&
                            (node->level > 0 || m.rootGap);
        hit.flags = button ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    } else if (point.x < row.imageX) {
        hit.flags = TVHT_ONITEMSTATEICON;
    } else if (point.x < row.textX) {
        hit.flags = TVHT_ONITEMICON;
    } else if (point.x < row.textRight) {
        hit.flags = TVHT_ONITEMLABEL;
    } else {
        hit.flags = TVHT_ONITEMRIGHT;
    }
    return hit;
}

LRESULT ItemRect(HWND window, WPARAM textOnly, RECT* rect)
{
    TreeState* s = StateOf<TreeState>(window);
    if (!rect)
        return FALSE;
    HTREEITEM handle;
    // The message convention passes the item's handle in the first bytes of the rectangle that
    // receives the result. It is copied out before the rectangle is overwritten, and by memcpy
    // since RECT need not be aligned for a pointer.
    std::memcpy(&handle, rect, sizeof handle);
    TreeNode* node = NodeOf(*s, handle);
    // Items in closed branches have no rectangle.
    if (!node || !s->items.Shown(*node))
        return FALSE;
    const Metrics m = MetricsOf(window, *s);
    // Relative to the top row, so it is negative above the page and may lie below the client area;
    // both still count as success.
    const int y = (s->items.RowOf(*node) - TopRow(*s)) * m.rowHeight;
    if (!textOnly) {
        *rect = RECT{0, y, TreeClient(window).right, y + m.rowHeight};
        return TRUE;
    }
    Shown shown;
    // Reached for the label rectangle, whose width may need the parent's text.
    if (!ShownItem(window, handle, shown) || !(s = Live(window)) || !(node = NodeOf(*s, handle)))
        return FALSE;
    const RowLayout row = LayoutRow(m, *s, *node, TextWidth(window, *s, *node, shown.text));
    *rect = RECT{row.textX, y, row.textRight, y + m.rowHeight};
    return TRUE;
}

// ---- Painting ---------------------------------------------------------------------------------------

void DottedLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour)
{
    // Equal x means a vertical line, anything else a horizontal one; the end coordinate is not
    // drawn.
    if (x0 == x1) {
        // Starts on a pixel where x + y is even: for x = 5 and y = 10 the first dot is at y = 11.
        // Lines drawn separately for neighbouring rows therefore share one dot pattern and join
        // without a visible break.
        for (int y = y0 + ((y0 & 1) ^ (x0 & 1)); y < y1; y += 2)
            SetPixel(dc, x0, y, colour);
    } else {
        for (int x = x0 + ((x0 & 1) ^ (y0 & 1)); x < x1; x += 2)
            SetPixel(dc, x, y0, colour);
    }
}

// Each row draws its own piece of the tree lines: its branch and the verticals of its ancestors
// that pass through it.
void DrawLines(HWND window, const Metrics& m, const TreeState& s, HDC dc, const TreeNode& node, int y)
{
    const COLORREF colour = ColourOr(s.line, COLOR_GRAYTEXT);
    const int mid = y + m.rowHeight / 2;
    // The middle of a level's indentation column. With rootGap 1, indent 19 and no scrolling,
    // level 0 gives 19 - 9 = 10.
    auto column = [&](int level) { return (level + m.rootGap) * m.indent - m.indent / 2 - s.xOffset; };
    if (node.level > 0 || m.rootGap) {
        const int x = column(node.level);
        // The very first item has nothing above it, so its vertical starts at the middle of the
        // row; an item without a next sibling ends its vertical there.
        const bool first = !node.prev && !node.parent->parent;
        DottedLine(dc, x, first ? mid : y, x, node.next ? y + m.rowHeight : mid + 1, colour);
        DottedLine(dc, x, mid, x + m.indent / 2 + 1, mid, colour);
    }
    // An ancestor with a further sibling needs its vertical carried through this row to reach that
    // sibling.
    for (const TreeNode* up = node.parent; up && up->parent; up = up->parent)
        if (up->next && (up->level > 0 || m.rootGap))
            DottedLine(dc, column(up->level), y, column(up->level), y + m.rowHeight, colour);
    (void)window;
}

void DrawButton(HWND window, const Metrics& m, const TreeState& s, HDC dc, const TreeNode& node, int y)
{
    const int half = ScaleForWindow(window, 4);
    // Must match the column in DrawLines so that the box sits on the line.
    const int cx = (node.level + m.rootGap) * m.indent - m.indent / 2 - s.xOffset;
    const int cy = y + m.rowHeight / 2;
    // The extra pixel gives the box an odd size and a true centre: with half = 4 it is 9 pixels
    // wide. Filling it hides the lines already drawn beneath.
    RECT box{cx - half, cy - half, cx + half + 1, cy + half + 1};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_GRAYTEXT));
    FrameRect(dc, &box, frame);
    DeleteObject(frame);
    const int arm = half - ScaleForWindow(window, 2);
    const COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
    RECT across{cx - arm, cy, cx + arm + 1, cy + 1};
    HBRUSH brush = CreateSolidBrush(sign);
    FillRect(dc, &across, brush);
    // The horizontal bar alone is a minus; a closed item adds the vertical one to make a plus.
    if (!node.Expanded()) {
        RECT down{cx, cy - arm, cx + 1, cy + arm + 1};
        FillRect(dc, &down, brush);
    }
    DeleteObject(brush);
}

// `filled` says whether the label gets a background of its own or shows the one DrawTree painted.
struct RowColours {
    COLORREF text;
    COLORREF back;
    bool filled;
};

RowColours ColoursOf(HWND window, const TreeState& s, const TreeNode& node)
{
    const bool dropped = (node.state & TVIS_DROPHILITED) != 0 ||
                         (s.dropHilite && s.dropHilite == node.handle);
    // While there is a drop target the selection is not highlighted, so that the target is the one
    // row that stands out.
    const bool selected = (node.state & TVIS_SELECTED) != 0 && !s.dropHilite;
    if (dropped || (selected && s.focused))
        return {GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT), true};
    // Without focus the selection is shown in button colours if the style asks for it, otherwise
    // like any other row.
    if (selected && (TreeStyle(window) & TVS_SHOWSELALWAYS))
        return {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE), true};
    return {ColourOr(s.text, COLOR_WINDOWTEXT), ColourOr(s.background, COLOR_WINDOW), false};
}

// What stays the same for all rows of one painting pass. `background` is the resolved colour and
// serves to tell whether the parent gave a row another one.
struct PaintContext {
    HWND window;
    HDC dc;
    Metrics m;
    COLORREF background;
    DWORD custom;  // the prepaint answer
};

// Sends one custom draw stage and returns the parent's answer. `info` goes in and out: the caller
// sets the colours beforehand and reads back what the parent changed. A null node stands for the
// control as a whole.
DWORD CustomDraw(HWND window, DWORD stage, HDC dc, const RECT& rect, const TreeNode* node, UINT itemState,
                 NMTVCUSTOMDRAW& info)
{
    info.nmcd.dwDrawStage = stage;
    info.nmcd.hdc = dc;
    info.nmcd.rc = rect;
    info.nmcd.dwItemSpec = node ? reinterpret_cast<DWORD_PTR>(node->handle) : 0;
    info.nmcd.uItemState = itemState;
    info.nmcd.lItemlParam = node ? node->param : 0;
    info.iLevel = node ? node->level : 0;
    return DWORD(SendNotify(window, NM_CUSTOMDRAW, info.nmcd.hdr));
}

// A bar across the item's picture and label with short posts at its ends, on the row's top or bottom edge.
void DrawInsertMark(const PaintContext& p, const TreeState& s, const RowLayout& row, int y)
{
    const int thick = std::max(1, ScaleForWindow(p.window, 2));
    const int post = ScaleForWindow(p.window, 3);
    // The bar is centred on y but kept inside the window for the first row. With thickness 2, post
    // 3 and y = 36 the bar covers 35 to 37 and the posts 32 to 40.
    const int top = std::max(0, y - thick / 2);
    const COLORREF colour = ColourOr(s.markColour, COLOR_WINDOWTEXT);
    FillSolid(p.dc, RECT{row.imageX, top, row.textRight, top + thick}, colour);
    FillSolid(p.dc, RECT{row.imageX, top - post, row.imageX + thick, top + thick + post}, colour);
    FillSolid(p.dc, RECT{row.textRight - thick, top - post, row.textRight, top + thick + post}, colour);
}

// Draws one row; false when the tree went away during a notification.
bool DrawRow(PaintContext& p, HTREEITEM handle, int y)
{
    Shown shown;
    if (!ShownItem(p.window, handle, shown))
        return false;
    TreeState* s = Live(p.window);
    if (!s)
        return false;
    // A deleted item is skipped with true, since the tree itself can go on painting.
    TreeNode* node = NodeOf(*s, handle);
    if (!node)
        return true;
    const DWORD style = TreeStyle(p.window);
    const RECT client = TreeClient(p.window);
    const bool hot = (style & TVS_TRACKSELECT) && handle == s->hot;
    // Underlined for the hot row, before anything is measured with it.
    HFONT font = hot ? UnderlinedFont(RowFont(*s, p.window, *node)) : RowFont(*s, p.window, *node);
    SelectObject(p.dc, font);
    RowColours colours = ColoursOf(p.window, *s, *node);
    // A highlighted row keeps its own text colour, which has to contrast with the fill.
    if (hot && !colours.filled)
        colours.text = GetSysColor(COLOR_HOTLIGHT);
    const RECT rowRect{0, y, client.right, y + p.m.rowHeight};
    DWORD answer = CDRF_DODEFAULT;
    // Rows are offered to the parent just when its answer to the first stage asked for that.
    if (p.custom & CDRF_NOTIFYITEMDRAW) {
        UINT itemState = 0;
        if (node->state & TVIS_SELECTED)
            itemState |= CDIS_SELECTED;
        if (handle == s->caret && s->focused)
            itemState |= CDIS_FOCUS;
        if (hot)
            itemState |= CDIS_HOT;
        NMTVCUSTOMDRAW info{};
        info.clrText = colours.text;
        info.clrTextBk = colours.back;
        answer = CustomDraw(p.window, CDDS_ITEMPREPAINT, p.dc, rowRect, node, itemState, info);
        if (!(s = Live(p.window)))
            return false;
        if (!(node = NodeOf(*s, handle)))
            return true;
        // The parent has drawn the row itself, so neither the width nor the widest row is updated
        // here.
        if (answer & CDRF_SKIPDEFAULT)
            return true;
        // Takes over colours set by the parent. The label is filled when its new background
        // differs from that of the tree.
        if (info.clrText != colours.text || info.clrTextBk != colours.back)
            colours = RowColours{info.clrText, info.clrTextBk, info.clrTextBk != p.background};
        // Unless the parent says it chose another font, ours is put back in case the handler
        // selected something else.
        if (!(answer & CDRF_NEWFONT))
            SelectObject(p.dc, font);
    }
    SIZE textSize{0, 0};
    // Measured in the font now selected, which may be the parent's.
    GetTextExtentPoint32A(p.dc, shown.text.data(), int(std::min<size_t>(shown.text.size(), 1 << 20)), &textSize);
    // Text from a callback or measured in the parent's font is not cached, because TextWidth would
    // return that width in other situations.
    if (!node->textCallback && !(answer & CDRF_NEWFONT))
        node->width = int(textSize.cx);
    const RowLayout row = LayoutRow(p.m, *s, *node, int(textSize.cx));
    // Adding xOffset turns the edge back into unscrolled coordinates, so the value does not depend
    // on the scroll position.
    s->widest = std::max(s->widest, row.textRight + s->xOffset);
    // The order matters: the button is drawn over the lines.
    if (style & TVS_HASLINES)
        DrawLines(p.window, p.m, *s, p.dc, *node, y);
    if ((style & TVS_HASBUTTONS) && shown.hasChildren && (node->level > 0 || p.m.rootGap))
        DrawButton(p.window, p.m, *s, p.dc, *node, y);
    // The state image number is held in bits 12 to 15, so 0x2000 means image 2. 0 means that the
    // item has none.
    const UINT stateIndex = (node->state & TVIS_STATEIMAGEMASK) >> 12;
    if (s->stateImages && stateIndex)
        ImageList_Draw(s->stateImages, int(stateIndex), p.dc, row.stateX, y + (p.m.rowHeight - p.m.stateImage.cy) / 2,
                       ILD_TRANSPARENT);
    const int image = (node->state & TVIS_SELECTED) ? shown.selectedImage : shown.image;
    // A negative index draws nothing, but the label keeps its place beside the empty picture.
    if (s->normalImages && image >= 0)
        ImageList_Draw(s->normalImages, image, p.dc, row.imageX, y + (p.m.rowHeight - p.m.image.cy) / 2,
                       ILD_TRANSPARENT | (node->state & TVIS_OVERLAYMASK));
    RECT label{row.textX, y, row.textRight, y + p.m.rowHeight};
    // The highlight reaches the right edge just when the tree has no lines.
    if ((style & TVS_FULLROWSELECT) && !(style & TVS_HASLINES) && colours.filled)
        label.right = client.right;
    // Filled before the text, which is then drawn with a transparent background.
    if (colours.filled)
        FillSolid(p.dc, label, colours.back);
    SetBkMode(p.dc, TRANSPARENT);
    SetTextColor(p.dc, colours.text);
    RECT textRect{row.textX + p.m.margin, y, row.textRight, y + p.m.rowHeight};
    DrawTextA(p.dc, shown.text.data(), int(std::min<size_t>(shown.text.size(), 1 << 20)), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    if (handle == s->caret && s->focused && !CueHidden(p.window, UISF_HIDEFOCUS))
        DrawFocusRect(p.dc, &label);
    // Drawn over the label. The mark's y is the row's top edge, or its last pixel line when the
    // mark belongs after the item.
    if (handle == s->insertMark)
        DrawInsertMark(p, *s, row, s->markAfter ? y + p.m.rowHeight - 1 : y);
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        NMTVCUSTOMDRAW info{};
        info.clrText = colours.text;
        info.clrTextBk = colours.back;
        // After this call neither `node` nor `s` may be used, which is why the row ends with a new
        // check of the window.
        CustomDraw(p.window, CDDS_ITEMPOSTPAINT, p.dc, rowRect, node, 0, info);
        return Live(p.window) != nullptr;
    }
    return true;
}

// Paints from the top item downwards until the client area is full, so the cost depends on the
// visible rows. Drawing stops at once if a handler destroys the window.
void DrawTree(HWND window, HDC dc)
{
    TreeState* s = Live(window);
    if (!s)
        return;
    SavedDc saved(dc);
    const RECT client = TreeClient(window);
    PaintContext p{window, dc, MetricsOf(window, *s), ColourOr(s->background, COLOR_WINDOW), 0};
    NMTVCUSTOMDRAW info{};
    p.custom = CustomDraw(window, CDDS_PREPAINT, dc, client, nullptr, 0, info);
    // The parent may have painted the whole control itself.
    if (!(s = Live(window)) || (p.custom & CDRF_SKIPDEFAULT))
        return;
    FillSolid(dc, client, p.background);
    const int widestBefore = s->widest;
    TreeNode* node = NodeOf(*s, s->top);
    // Moves on by handle, because drawing a row may run parent code. If the row's item was deleted
    // by it, the loop ends and the area below keeps the plain background.
    for (int y = 0; node && y < client.bottom; y += p.m.rowHeight) {
        const HTREEITEM handle = node->handle;
        if (!DrawRow(p, handle, y) || !(s = Live(window)))
            return;
        node = NodeOf(*s, handle);
        node = node ? s->items.NextShown(*node) : nullptr;
    }
    if (p.custom & CDRF_NOTIFYPOSTPAINT) {
        NMTVCUSTOMDRAW post{};
        CustomDraw(window, CDDS_POSTPAINT, dc, client, nullptr, 0, post);
        if (!(s = Live(window)))
            return;
    }
    // Painting is where long labels are first measured, so the horizontal range is brought up to
    // date when a wider row turned up.
    if (s->widest != widestBefore && s->horizontalBar)
        UpdateBars(window, *s);
}

// ---- Check boxes -------------------------------------------------------------------------------------

void UseCheckBoxes(HWND window, TreeState& s)
{
    // An existing state list, whether from the program or made earlier, is kept.
    if (!(TreeStyle(window) & TVS_CHECKBOXES) || s.stateImages)
        return;
    // Remembered in ownChecks as well, which marks the list as one this tree must destroy.
    s.ownChecks = MakeCheckImages(window);
    s.stateImages = s.ownChecks;
}

void ToggleCheck(HWND window, TreeState& s, HTREEITEM handle)
{
    TreeNode* node = NodeOf(s, handle);
    // Without TVS_CHECKBOXES the state image has another meaning and is not touched.
    if (!node || !(TreeStyle(window) & TVS_CHECKBOXES))
        return;
    // Image 2 becomes 1 and any other becomes 2, so an item with no state image is checked by the
    // first toggle. Other state bits stay.
    const UINT index = (node->state & TVIS_STATEIMAGEMASK) >> 12;
    node->state = (node->state & ~UINT(TVIS_STATEIMAGEMASK)) | INDEXTOSTATEIMAGEMASK(index == 2 ? 1 : 2);
    Repaint(window, s);
}

// Returns the previous list, which then belongs to the caller again; the new one is not copied. An
// unknown kind changes nothing and gives 0.
LRESULT SetImageList(HWND window, TreeState& s, WPARAM which, HIMAGELIST list)
{
    HIMAGELIST old = nullptr;
    if (which == TVSIL_NORMAL) {
        old = s.normalImages;
        s.normalImages = list;
    } else if (which == TVSIL_STATE) {
        old = s.stateImages;
        // The tree's own check-box list is destroyed here, so null is returned in place of a dead
        // handle.
        if (old == s.ownChecks && s.ownChecks) {
            ImageList_Destroy(s.ownChecks);
            old = nullptr;
        }
        s.ownChecks = nullptr;
        s.stateImages = list;
    } else {
        return 0;
    }
    // Image sizes enter into the default row height, so the layout has to be updated too.
    Changed(window, s);
    return reinterpret_cast<LRESULT>(old);
}

// ---- Label editing -----------------------------------------------------------------------------------

void EndEdit(HWND window, bool cancelled)
{
    TreeState* s = Live(window);
    // Does nothing without an open editor, so callers need not check.
    if (!s || !s->edit)
        return;
    HWND edit = s->edit;
    const HTREEITEM handle = s->editing;
    // The text is read while the edit window certainly exists, before any notification.
    std::string text = LabelEditText(edit);
    // Cleared before the parent is notified: if its handler ends the edit again, that call returns
    // at once and no second notification is sent.
    s->edit = nullptr;
    s->editing = nullptr;
    TreeNode* node = NodeOf(*s, handle);
    LRESULT accepted = FALSE;
    if (node) {
        NMTVDISPINFOA info{};
        info.item.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_PARAM;
        info.item.hItem = handle;
        info.item.lParam = node->param;
        info.item.state = node->state;
        // A null text tells the parent that the edit was cancelled.
        info.item.pszText = cancelled ? nullptr : text.data();
        info.item.cchTextMax = int(text.size() + 1);
        accepted = SendNotify(window, TVN_ENDLABELEDITA, info.hdr);
    }
    if (!(s = Live(window)))
        return;
    node = NodeOf(*s, handle);
    // The label changes just when the parent accepts it with a nonzero answer and the item still
    // exists.
    if (accepted && !cancelled && node) {
        node->text = text;
        s->items.LabelChanged(*node);
        // An accepted edit gives the item a text of its own, even if it came from a callback
        // before.
        node->textCallback = false;
        node->width = -1;
    }
    // The editor is closed whatever the answer was, and also when the item has gone.
    CloseLabelEdit(window, edit);
    Repaint(window, *s);
}

// Handed to StartLabelEdit, so that the edit window can end the edit by itself.
void EndEditFromChild(HWND window, bool cancelled)
{
    EndEdit(window, cancelled);
}

// Opens an editor over the label and returns its window, or 0 if the item is gone, cannot be
// shown, or the parent refuses.
LRESULT EditLabel(HWND window, HTREEITEM handle)
{
    // An edit in progress is finished first and offered to the parent as a normal change.
    EndEdit(window, false);
    TreeState* s = Live(window);
    if (!s || !NodeOf(*s, handle))
        return 0;
    // The item must be on a shown row, or ItemRect below has no rectangle to give.
    if (!EnsureVisible(window, handle) || !(s = Live(window)))
        return 0;
    Shown shown;
    if (!ShownItem(window, handle, shown) || !(s = Live(window)) || !NodeOf(*s, handle))
        return 0;
    NMTVDISPINFOA info{};
    TreeNode* node = NodeOf(*s, handle);
    info.item.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    info.item.hItem = handle;
    info.item.state = node->state;
    info.item.lParam = node->param;
    info.item.pszText = shown.text.data();
    info.item.cchTextMax = int(shown.text.size() + 1);
    // A nonzero answer refuses the edit.
    if (SendNotify(window, TVN_BEGINLABELEDITA, info.hdr))
        return 0;
    if (!(s = Live(window)) || !NodeOf(*s, handle))
        return 0;
    RECT rect{};
    // ItemRect reads the handle from the start of the rectangle.
    std::memcpy(&rect, &handle, sizeof handle);
    if (!ItemRect(window, TRUE, &rect))
        return 0;
    // Leaves room to type. At plain scale a label from 56 to 110 gets an editor to max(110 + 40,
    // 56 + 80) = 150, and the next line cuts it at the window's edge.
    rect.right = std::max(rect.right + ScaleForWindow(window, 40), rect.left + ScaleForWindow(window, 80));
    rect.right = std::min(rect.right, TreeClient(window).right);
    s->editing = handle;
    s->edit = StartLabelEdit(window, rect, shown.text, ControlFont(window, s->font), &EndEditFromChild);
    if (!s->edit)
        s->editing = nullptr;
    return reinterpret_cast<LRESULT>(s->edit);
}

// ---- Keys -------------------------------------------------------------------------------------------------

void ExpandAll(HWND window, HTREEITEM handle)
{
    // Opened before its children are listed, because the parent may add them during the
    // notification. The result is ignored: an item that is already open still needs its children
    // visited.
    Expand(window, handle, TVE_EXPAND, true);
    TreeState* s = Live(window);
    TreeNode* node = s ? NodeOf(*s, handle) : nullptr;
    if (!node)
        return;
    // Handles are used since opening one child can delete another.
    std::vector<HTREEITEM> children;
    for (TreeNode* child = node->first; child; child = child->next)
        children.push_back(child->handle);
    for (HTREEITEM child : children)
        ExpandAll(window, child);
}

// The target is limited to the first and last row, so a page step near an end lands on that end.
// Without a caret it gives the top item.
HTREEITEM MoveBy(TreeState& s, TreeNode* from, int rows)
{
    if (!from)
        return NodeOf(s, s.top) ? s.top : nullptr;
    const int row = std::clamp(s.items.RowOf(*from) + rows, 0, std::max(0, s.items.ShownRows() - 1));
    TreeNode* node = s.items.AtRow(row);
    return node ? node->handle : nullptr;
}

void SearchPrefix(HWND window, TreeState& s, char byte)
{
    const DWORD now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps round.
    if (now - s.searchTime > kSearchPause)
        s.search.clear();
    s.searchTime = now;
    s.search += byte;
    // Bytes arrive one at a time, and half a character cannot be compared.
    if (!EndsOnCharacter(s.search))
        return;  // the rest of a multi-byte character is still to come
    const int rows = s.items.ShownRows();
    if (rows == 0)
        return;
    TreeNode* caret = NodeOf(s, s.caret);
    // The first character starts after the caret, so typing it again after a pause finds the next
    // match. Longer texts start at the caret itself, which may still match: with the caret at row
    // 4 the search starts at row 5, then at row 4.
    const int start = caret ? s.items.RowOf(*caret) + (s.search.size() == 1 ? 1 : 0) : 0;
    // Visits each shown row once and wraps round: with 10 rows and a start of 8 the order is 8, 9,
    // 0 to 7.
    for (int k = 0; k < rows; ++k) {
        TreeNode* node = s.items.AtRow((start + k) % rows);
        // Callback labels are skipped because their text is not stored. Items in closed branches
        // are not searched either.
        if (node && !node->textCallback && node->text.size() >= s.search.size() &&
            CompareLabels(node->text.substr(0, s.search.size()), s.search) == 0) {
            Select(window, node->handle, TVC_BYKEYBOARD, true);
            return;
        }
    }
}

void OnKey(HWND window, WPARAM key)
{
    NMTVKEYDOWN info{};
    info.wVKey = WORD(key);
    // The parent hears of the key first and may change the tree or its selection, so the caret is
    // read afterwards.
    SendNotify(window, TVN_KEYDOWN, info.hdr);
    TreeState* s = Live(window);
    if (!s)
        return;
    TreeNode* caret = NodeOf(*s, s->caret);
    const HTREEITEM caretHandle = caret ? caret->handle : nullptr;
    const int page = std::max(1, PageRows(window, MetricsOf(window, *s)));
    HTREEITEM target = nullptr;
    switch (key) {
    // Without a caret the arrow keys go to the first row of the page.
    case VK_UP: target = caret ? MoveBy(*s, caret, -1) : s->top; break;
    case VK_DOWN: target = caret ? MoveBy(*s, caret, 1) : s->top; break;
    // A page step keeps one row of the old page in view: 9 rows for a page of 10, but at least 1.
    case VK_PRIOR: target = MoveBy(*s, caret, -(page - 1 > 0 ? page - 1 : 1)); break;
    case VK_NEXT: target = MoveBy(*s, caret, page - 1 > 0 ? page - 1 : 1); break;
    case VK_HOME: target = s->items.Root().first ? s->items.Root().first->handle : nullptr; break;
    case VK_END: target = s->items.LastShown() ? s->items.LastShown()->handle : nullptr; break;
    // Goes to the parent item. The hidden root is not a target, so nothing happens on a top-level
    // item.
    case VK_BACK:
        target = caret && caret->parent && caret->parent->parent ? caret->parent->handle : nullptr;
        break;
    case VK_LEFT:
        if (!caret)
            return;
        // The left arrow first closes an open item; pressed on a closed one it moves to the
        // parent.
        if (caret->Expanded() && caret->first) {
            Expand(window, caretHandle, TVE_COLLAPSE, true);
            return;
        }
        target = caret->parent && caret->parent->parent ? caret->parent->handle : nullptr;
        break;
    case VK_RIGHT:
        // Asking for the children may notify, so the state and the caret are checked again before
        // use.
        if (!caret || !HasChildrenNow(window, caretHandle) || !(s = Live(window)) || !(caret = NodeOf(*s, caretHandle)))
            return;
        if (!caret->Expanded()) {
            Expand(window, caretHandle, TVE_EXPAND, true);
            return;
        }
        // An item that is already open hands the caret to its first child.
        target = caret->first ? caret->first->handle : nullptr;
        break;
    case VK_ADD:
        if (caret)
            Expand(window, caretHandle, TVE_EXPAND, true);
        return;
    case VK_SUBTRACT:
        if (caret)
            Expand(window, caretHandle, TVE_COLLAPSE, true);
        return;
    case VK_MULTIPLY:
        if (caret)
            ExpandAll(window, caretHandle);
        return;
    case VK_F2:
        if (caret && (TreeStyle(window) & TVS_EDITLABELS))
            EditLabel(window, caretHandle);
        return;
    case VK_SPACE:
        if (caret)
            ToggleCheck(window, *s, caretHandle);
        return;
    case VK_RETURN: SendNotify(window, NM_RETURN); return;
    default: return;
    }
    // Reached by the keys that move the caret; the others have returned above.
    if (target && target != caretHandle)
        Select(window, target, TVC_BYKEYBOARD, true);
}

// ---- Mouse ------------------------------------------------------------------------------------------------

void OnButtonDown(HWND window, TreeState& s, LPARAM lParam)
{
    // Later tells apart a click that brings the focus from one on an already focused tree, since
    // just the latter may start a label edit.
    bool hadFocus = false;
    if (!PrepareForPress(window, kEditTimer, &EndEdit, hadFocus))
        return;
    TreeState* state = Live(window);
    if (!state)
        return;
    const POINT point = PointOfLParam(lParam);
    const Hit hit = HitTest(window, point);
    if (!(state = Live(window)))
        return;
    // Buttons act on the press itself. No capture is taken, so the release that follows is ignored
    // and does not select.
    if (hit.flags & TVHT_ONITEMBUTTON) {
        Expand(window, hit.item, TVE_TOGGLE, true);
        return;
    }
    if ((hit.flags & TVHT_ONITEMSTATEICON) && (TreeStyle(window) & TVS_CHECKBOXES)) {
        ToggleCheck(window, *state, hit.item);
        return;
    }
    state->pressing = true;
    state->pressAt = point;
    // A press in the indentation or on empty space is still tracked, but selects and drags
    // nothing.
    state->pressItem = (hit.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT)) ? hit.item : nullptr;
    state->pressFlags = hit.flags;
    // Editing needs a press on the label of the item that was already selected. The candidate is
    // used in OnButtonUp, after the click is complete.
    state->editCandidate = hadFocus && (hit.flags & TVHT_ONITEMLABEL) && hit.item == state->caret &&
                                   (TreeStyle(window) & TVS_EDITLABELS)
                               ? hit.item
                               : nullptr;
    // Ensures that the release reaches this window even when the pointer has left it.
    SetCapture(window);
    (void)s;
}

// The tree's own tooltip, made when first needed unless the style says none.
HWND EnsureTip(HWND window, TreeState& s)
{
    // Marked as made before the attempt, so a failed creation is not tried again on every mouse
    // move.
    if (!s.tipMade && !(TreeStyle(window) & TVS_NOTOOLTIPS)) {
        s.tipMade = true;
        s.tooltips = s.ownTip = CreateItemTip(window);
    }
    return s.tooltips;
}

// The tooltip's tool follows the label under the mouse.
void TrackTip(HWND window, LPARAM lParam)
{
    TreeState* s = Live(window);
    if (!s || !EnsureTip(window, *s))
        return;
    const Hit hit = HitTest(window, PointOfLParam(lParam));
    if (!(s = Live(window)))
        return;
    // Just the label carries a tip, not the button, picture or space beside it.
    const HTREEITEM item = hit.flags == TVHT_ONITEMLABEL ? hit.item : nullptr;
    // The tool's area is updated when the pointer enters another label, not on every move.
    if (item != s->tipItem) {
        s->tipItem = item;
        RECT label{};
        // Passes the handle to ItemRect inside the rectangle; without an item the area becomes
        // empty.
        std::memcpy(&label, &item, sizeof item);
        if (!item || !ItemRect(window, TRUE, &label))
            label = RECT{};
        if (!(s = Live(window)))
            return;
        MoveItemTip(s->tooltips, window, label);
    }
    // Moves are passed on in any case, since the tooltip times its display by them.
    RelayToItemTip(s->tooltips, window, WM_MOUSEMOVE, 0, lParam);
}

// Where a row's label text is drawn (the text's own box) and in which font.
bool LabelText(HWND window, HTREEITEM handle, RECT& text, HFONT& font)
{
    RECT label{};
    std::memcpy(&label, &handle, sizeof handle);
    Shown shown;
    TreeState* s = Live(window);
    if (!s || !ItemRect(window, TRUE, &label) || !ShownItem(window, handle, shown) || !(s = Live(window)))
        return false;
    TreeNode* node = NodeOf(*s, handle);
    if (!node)
        return false;
    font = RowFont(*s, window, *node);
    const int height = FontHeightOf(window, font);
    // Must place the text exactly as DrawRow does: one margin in from the label's edge and centred
    // in the row. A 13-pixel font in an 18-pixel row starts 2 pixels down.
    const int left = label.left + MetricsOf(window, *s).margin;
    const int top = label.top + (label.bottom - label.top - height) / 2;
    text = RECT{left, top, left + TextWidth(window, *s, *node, shown.text), top + height};
    return true;
}

// A label tip goes exactly over the label it shows whole.
LRESULT PlaceTip(HWND window, const NMHDR* header)
{
    TreeState* s = Live(window);
    // Tips with text from the parent keep the position the tooltip chose.
    if (!s || !s->tipOverLabel || !IsItemTipShow(s->tooltips, header))
        return FALSE;
    // Taken now because LabelText may ask the parent for text, after which the state may be gone.
    const HWND tip = s->tooltips;
    RECT text{};
    HFONT font = nullptr;
    if (!LabelText(window, s->tipItem, text, font))
        return FALSE;
    PlaceItemTipOver(tip, window, text);
    // TRUE tells the tooltip that its position has been set.
    return TRUE;
}

// The tip of the item under the mouse: what the parent gives for an info tip,
// else the whole label when the view cuts it off.
LRESULT AnswerTip(HWND window, const NMHDR* header)
{
    TreeState* s = Live(window);
    // One WM_NOTIFY handler serves both tooltip events: the request for text and the moment before
    // it is shown.
    if (s && IsItemTipShow(s->tooltips, header))
        return PlaceTip(window, header);
    if (!s || !IsItemTipRequest(s->tooltips, header))
        return 0;
    const HTREEITEM handle = s->tipItem;
    RECT label{};
    std::memcpy(&label, &handle, sizeof handle);
    Shown shown;
    if (!handle || !ItemRect(window, TRUE, &label) || !ShownItem(window, handle, shown) || !(s = Live(window)))
        return 0;
    // By default a tip appears just for a label that runs past the right edge; an empty text means
    // no tip.
    std::string text = label.right > TreeClient(window).right ? shown.text : std::string();
    if (TreeStyle(window) & TVS_INFOTIP) {
        TreeNode* node = NodeOf(*s, handle);
        NMTVGETINFOTIPA info{};
        info.hItem = handle;
        info.lParam = node ? node->param : 0;
        // The default text goes in as the fallback for a parent that gives none.
        text = AskInfoTip(window, TVN_GETINFOTIPA, info.hdr, info.pszText, info.cchTextMax, text);
        if (!(s = Live(window)))
            return 0;
    }
    TreeNode* node = NodeOf(*s, handle);
    s->tipText = text;
    // Remembered for PlaceTip, which covers the label when the tip repeats it word for word.
    s->tipOverLabel = node && text == shown.text;
    AnswerItemTip(header, s->tipText, node ? RowFont(*s, window, *node) : ControlFont(window, s->font));
    return 0;
}

// With TVS_TRACKSELECT the item under the pointer is hot: its label is drawn underlined in the hot colour.
void SetHot(HWND window, HTREEITEM item)
{
    TreeState* s = Live(window);
    // Most mouse moves stay on one item and must not repaint.
    if (!s || s->hot == item)
        return;
    s->hot = item;
    Repaint(window, *s);
}

void TrackHot(HWND window, LPARAM lParam)
{
    if (!(TreeStyle(window) & TVS_TRACKSELECT))
        return;
    const Hit hit = HitTest(window, PointOfLParam(lParam));
    // Pictures and label count as the item, but its indentation and the space to the right do not.
    // WM_MOUSELEAVE clears the hot item again.
    SetHot(window, (hit.flags & TVHT_ONITEM) ? hit.item : nullptr);
    TrackPointer(window, false);
}

void OnMouseMove(HWND window, TreeState& s, LPARAM lParam)
{
    TrackTip(window, lParam);
    // `s` refers to the window's state, so it may be used further down just because the window has
    // been found alive after each step.
    if (!Live(window))
        return;
    TrackHot(window, lParam);
    if (!Live(window))
        return;
    // A drag needs a press that began on an item.
    if (!s.pressing || !s.pressItem)
        return;
    const POINT point = PointOfLParam(lParam);
    if (!BeyondDragDistance(s.pressAt, point))
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. The later button
    // release then finds no press and does not count as a click.
    s.pressing = false;
    s.editCandidate = nullptr;
    const HTREEITEM item = s.pressItem;
    s.pressItem = nullptr;
    ReleaseCapture();
    TreeState* state = Live(window);
    // With drag and drop disabled the press is still given up, but the parent is not told.
    if (!state || (TreeStyle(window) & TVS_DISABLEDRAGDROP))
        return;
    // Reports where the button went down and not where the pointer is now, so the parent knows
    // which spot of the item was grabbed.
    NotifyTree(window, TVN_BEGINDRAGA, 0, nullptr, NodeOf(*state, item), s.pressAt);
}

void OnButtonUp(HWND window, TreeState& s)
{
    // True after a drag, a lost capture, or a press on a button or check box, which were dealt
    // with earlier.
    if (!s.pressing)
        return;
    s.pressing = false;
    // Copied out because releasing the capture and the notifications below can change the state.
    const HTREEITEM item = s.pressItem;
    const HTREEITEM candidate = s.editCandidate;
    s.pressItem = nullptr;
    s.editCandidate = nullptr;
    ReleaseCapture();
    if (!Live(window))
        return;
    SendNotify(window, NM_CLICK);
    TreeState* state = Live(window);
    if (!state || !item || !NodeOf(*state, item))
        return;
    // Noted before Select makes every clicked item the caret; otherwise a first click would open
    // the item and then close it again.
    const bool wasCaret = state->caret == item;
    // The selection changes on release, so a drag can begin without selecting the item.
    Select(window, item, TVC_BYMOUSE, true);
    if (wasCaret && (state = Live(window)) && (TreeStyle(window) & TVS_SINGLEEXPAND))
        Expand(window, item, TVE_TOGGLE, true);  // a click on the chosen item opens or closes it
    if ((state = Live(window)) && candidate && state->caret == candidate) {
        // The editor waits for the double-click time. A second click within it reaches
        // OnDoubleClick, which stops the timer.
        state->editCandidate = candidate;
        SetTimer(window, kEditTimer, GetDoubleClickTime(), nullptr);
    }
}

void OnDoubleClick(HWND window, LPARAM lParam)
{
    // The first click may have started the wait for a label edit, which a double click must not
    // open.
    KillTimer(window, kEditTimer);
    const Hit hit = HitTest(window, PointOfLParam(lParam));
    if (!Live(window))
        return;
    // A fast second click on a button arrives as a double click and has to toggle like a single
    // one.
    if (hit.flags & TVHT_ONITEMBUTTON) {
        Expand(window, hit.item, TVE_TOGGLE, true);
        return;
    }
    // A nonzero answer means the parent has handled it, and the item is not toggled.
    if (SendNotify(window, NM_DBLCLK))
        return;
    if (Live(window) && hit.item && (hit.flags & TVHT_ONITEM))
        Expand(window, hit.item, TVE_TOGGLE, true);
}

void OnRightButtonUp(HWND window, LPARAM lParam)
{
    // A nonzero answer suppresses the context menu.
    if (SendNotify(window, NM_RCLICK) || !Live(window))
        return;
    POINT point = PointOfLParam(lParam);
    // WM_CONTEXTMENU carries screen coordinates.
    ClientToScreen(window, &point);
    SendMessageA(window, WM_CONTEXTMENU, WPARAM(window), MAKELPARAM(point.x, point.y));
}

// ---- Scrolling ------------------------------------------------------------------------------------------

void OnVScroll(HWND window, TreeState& s, WPARAM wParam)
{
    // Paging moves by whole rows and by at least one.
    const int page = std::max(1, PageRows(window, MetricsOf(window, s)));
    int top = TopRow(s);
    switch (LOWORD(wParam)) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = ThumbPosition(window, SB_VERT, wParam, s.verticalBar); break;
    case SB_TOP: top = 0; break;
    // Deliberately beyond the limit: SetTopRow cuts it to the last full page.
    case SB_BOTTOM: top = s.items.ShownRows(); break;
    default: return;
    }
    SetTopRow(window, s, top);
}

void OnHScroll(HWND window, TreeState& s, WPARAM wParam)
{
    const int width = TreeClient(window).right;
    // One step of the horizontal bar in pixels, scaled to the window.
    const int step = ScaleForWindow(window, 8);
    int offset = s.xOffset;
    switch (LOWORD(wParam)) {
    case SB_LINELEFT: offset -= step; break;
    case SB_LINERIGHT: offset += step; break;
    case SB_PAGELEFT: offset -= width; break;
    case SB_PAGERIGHT: offset += width; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: offset = ThumbPosition(window, SB_HORZ, wParam, s.horizontalBar); break;
    case SB_LEFT: offset = 0; break;
    // SetXOffset limits this to the last position that still fills the window.
    case SB_RIGHT: offset = s.widest; break;
    default: return;
    }
    SetXOffset(window, s, offset);
}

// ---- Sorting -----------------------------------------------------------------------------------------------

// Puts the children of `parent` in the order given; children that came or went meanwhile are kept or skipped.
void ApplyOrder(HWND window, HTREEITEM parent, const std::vector<HTREEITEM>& sorted)
{
    TreeState* s = Live(window);
    TreeNode* node = s ? (parent == TVI_ROOT ? &s->items.Root() : NodeOf(*s, parent)) : nullptr;
    if (!node)
        return;
    // A handler or compare function may have changed the children since they were listed. With the
    // order c, a, b, where b was deleted and d was added, the result is c, a, d.
    std::vector<TreeNode*> order;
    for (HTREEITEM handle : sorted) {
        TreeNode* child = NodeOf(*s, handle);
        if (child && child->parent == node)
            order.push_back(child);
    }
    // A copy sorted by address makes the search for new children quick without disturbing `order`.
    std::vector<TreeNode*> placed(order);
    std::sort(placed.begin(), placed.end());
    for (TreeNode* child = node->first; child; child = child->next)
        if (!std::binary_search(placed.begin(), placed.end(), child))
            order.push_back(child);
    // By now `order` holds each present child once, as Reorder requires.
    s->items.Reorder(*node, order);
}

// Returns handles so that the list stays usable while parent code runs. A null parent means the
// top level, and an unknown one gives an empty list.
std::vector<HTREEITEM> Children(TreeState& s, HTREEITEM parent)
{
    std::vector<HTREEITEM> children;
    TreeNode* node = parent == TVI_ROOT || !parent ? &s.items.Root() : NodeOf(s, parent);
    for (TreeNode* child = node ? node->first : nullptr; child; child = child->next)
        children.push_back(child->handle);
    return children;
}

// With a null `compare` the children are sorted by label; otherwise the parent's function decides
// from the two items' param values.
struct SortRule {
    PFNTVCOMPARE compare;
    LPARAM lParam;
};

bool SortBranch(HWND window, HTREEITEM parent, bool recurse, const SortRule& rule)
{
    TreeState* s = Live(window);
    if (!s || (parent != TVI_ROOT && !NodeOf(*s, parent)))
        return false;
    std::vector<HTREEITEM> children = Children(*s, parent);
    if (rule.compare) {
        // The values are copied before sorting because `compare` is the program's code and might
        // alter the tree. Sorting the pairs by handle lets each be found by binary search.
        std::vector<std::pair<HTREEITEM, LPARAM>> params;
        for (HTREEITEM child : children)
            params.emplace_back(child, NodeOf(*s, child)->param);
        std::sort(params.begin(), params.end());
        auto paramOf = [&](HTREEITEM handle) {
            // Finds an entry for certain, since the handles compared are the ones the table was
            // built from.
            return std::lower_bound(params.begin(), params.end(), std::make_pair(handle, LPARAM(0)),
                                    [](const auto& a, const auto& b) { return a.first < b.first; })
                ->second;
        };
        RobustSort(children, [&](HTREEITEM a, HTREEITEM b) { return rule.compare(paramOf(a), paramOf(b), rule.lParam) < 0; });
    } else {
        // Works on copies of the stored labels. An item with callback text has an empty label here
        // and is not asked for.
        std::vector<std::pair<HTREEITEM, std::string>> texts;
        for (HTREEITEM child : children)
            texts.emplace_back(child, NodeOf(*s, child)->text);
        std::sort(texts.begin(), texts.end());
        auto textOf = [&](HTREEITEM handle) -> const std::string& {
            return std::lower_bound(texts.begin(), texts.end(), std::make_pair(handle, std::string()),
                                    [](const auto& a, const auto& b) { return a.first < b.first; })
                ->second;
        };
        RobustSort(children, [&](HTREEITEM a, HTREEITEM b) { return CompareLabels(textOf(a), textOf(b)) < 0; });
    }
    ApplyOrder(window, parent, children);
    if (recurse) {
        if (!(s = Live(window)))
            return false;
        // The children are listed again after the reordering, and each is checked once more
        // because sorting a previous branch may have run the program's code.
        for (HTREEITEM child : Children(*s, parent)) {
            TreeState* now = Live(window);
            if (!now)
                return false;
            TreeNode* node = NodeOf(*now, child);
            if (node && node->first)
                SortBranch(window, child, true, rule);
        }
    }
    return true;
}

LRESULT Sort(HWND window, WPARAM recurse, HTREEITEM parent, const SortRule& rule)
{
    if (!parent)
        parent = TVI_ROOT;
    const bool done = SortBranch(window, parent, recurse != 0, rule);
    // The bars and the top are corrected once at the end, not for each sorted branch.
    if (TreeState* s = Live(window))
        Changed(window, *s);
    return done ? TRUE : FALSE;
}

// ---- Messages ---------------------------------------------------------------------------------------------

LRESULT SetColour(HWND window, TreeState& s, COLORREF& slot, LPARAM lParam)
{
    const COLORREF old = slot;
    // CLR_NONE, which is -1 as a number, puts the default colour back. The return value uses the
    // same -1 for a default, so a program can hand it back later to restore the state.
    slot = COLORREF(lParam) == CLR_NONE ? kDefaultColour : COLORREF(lParam);
    Repaint(window, s);
    return old == kDefaultColour ? LRESULT(-1) : LRESULT(old);
}

// Handles the messages that work on items. -2 means that the message is not one of these, and
// Handle then tries LookMessage.
LRESULT ItemMessage(HWND window, TreeState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TVM_INSERTITEMA: return InsertItem(window, s, reinterpret_cast<const TVINSERTSTRUCTA*>(lParam));
    case TVM_DELETEITEM: return DeleteItem(window, lParam);
    // A message counts as the program's own act, so Expand notifies less than for a user's
    // gesture.
    case TVM_EXPAND: return Expand(window, reinterpret_cast<HTREEITEM>(lParam), UINT(wParam), false);
    case TVM_GETITEMRECT: return ItemRect(window, wParam, reinterpret_cast<RECT*>(lParam));
    case TVM_GETCOUNT: return LRESULT(s.items.Count());
    case TVM_GETNEXTITEM: return NextItem(s, wParam, lParam);
    case TVM_GETITEMA: return GetItem(window, reinterpret_cast<TVITEMA*>(lParam), false);
    case TVM_SETITEMA: return SetItem(window, s, reinterpret_cast<const TVITEMA*>(lParam));
    case TVM_GETITEMSTATE: {
        TreeNode* node = NodeOf(s, reinterpret_cast<HTREEITEM>(wParam));
        return node ? LRESULT(node->state & UINT(lParam)) : 0;
    }
    case TVM_SELECTITEM: {
        auto handle = reinterpret_cast<HTREEITEM>(lParam);
        // A null handle is let through: it clears the selection or the drop target.
        if (handle && !NodeOf(s, handle))
            return FALSE;
        switch (wParam & 0xFFu) {
        case TVGN_CARET: return Select(window, handle, TVC_UNKNOWN, !(wParam & TVSI_NOSINGLEEXPAND));
        case TVGN_DROPHILITE:
            // The bit moves from the old target to the new one, so that at most one item carries
            // it through this message.
            if (TreeNode* old = NodeOf(s, s.dropHilite))
                old->state &= ~UINT(TVIS_DROPHILITED);
            s.dropHilite = handle;
            if (TreeNode* node = NodeOf(s, handle))
                node->state |= TVIS_DROPHILITED;
            Repaint(window, s);
            return TRUE;
        case TVGN_FIRSTVISIBLE: {
            if (!handle || !EnsureVisible(window, handle))
                return FALSE;
            TreeState* now = Live(window);
            TreeNode* node = now ? NodeOf(*now, handle) : nullptr;
            // EnsureVisible may have scrolled just far enough to show the row; this moves it to
            // the top, or as near as the last page allows.
            if (node)
                SetTopRow(window, *now, now->items.RowOf(*node));
            return node != nullptr;
        }
        default: return FALSE;
        }
    }
    case TVM_ENSUREVISIBLE: return EnsureVisible(window, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        const Hit hit = HitTest(window, info->pt);
        info->flags = hit.flags;
        info->hItem = hit.item;
        return reinterpret_cast<LRESULT>(hit.item);
    }
    case TVM_SORTCHILDREN: return Sort(window, wParam, reinterpret_cast<HTREEITEM>(lParam), SortRule{nullptr, 0});
    case TVM_SORTCHILDRENCB: {
        const auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
        if (!sort || !sort->lpfnCompare)
            return FALSE;
        return Sort(window, wParam, sort->hParent, SortRule{sort->lpfnCompare, sort->lParam});
    }
    case TVM_EDITLABELA: return EditLabel(window, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(s.edit);
    case TVM_ENDEDITLABELNOW: {
        // Noted first, because EndEdit clears it and may even destroy the state.
        const bool editing = s.edit != nullptr;
        EndEdit(window, wParam != 0);
        return editing;
    }
    case TVM_GETISEARCHSTRINGA:
        // The length is returned without the terminator, and a null buffer asks for the length
        // alone.
        if (lParam)
            CopyText(s.search, reinterpret_cast<LPSTR>(lParam), int(s.search.size() + 1));
        return LRESULT(s.search.size());
    default: return -2;
    }
}

// Handles the messages about appearance and settings, with -2 again meaning not handled. Getters
// for sizes return the value in use, including a default that was worked out.
LRESULT LookMessage(HWND window, TreeState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TVM_GETINDENT: return MetricsOf(window, s).indent;
    case TVM_SETINDENT:
        // 0 or less goes back to the default indentation.
        s.indent = std::max(0, int(wParam));
        Changed(window, s);
        return TRUE;
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_NORMAL ? s.normalImages
                                         : wParam == TVSIL_STATE ? s.stateImages
                                                                 : nullptr);
    case TVM_SETIMAGELIST: return SetImageList(window, s, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case TVM_GETVISIBLECOUNT: return PageRows(window, MetricsOf(window, s));
    case TVM_SETITEMHEIGHT: {
        const int old = MetricsOf(window, s).rowHeight;
        // Read as a signed value, so that -1 means the default height. Odd heights are rounded up,
        // 21 to 22, unless the style allows them.
        int height = short(LOWORD(wParam));
        if (height > 0 && !(TreeStyle(window) & TVS_NONEVENHEIGHT))
            height += height & 1;
        s.itemHeight = height > 0 ? height : 0;
        Changed(window, s);
        return old;
    }
    case TVM_GETITEMHEIGHT: return MetricsOf(window, s).rowHeight;
    case TVM_SETBKCOLOR: return SetColour(window, s, s.background, lParam);
    case TVM_SETTEXTCOLOR: return SetColour(window, s, s.text, lParam);
    case TVM_GETBKCOLOR: return s.background == kDefaultColour ? -1 : LRESULT(s.background);
    case TVM_GETTEXTCOLOR: return s.text == kDefaultColour ? -1 : LRESULT(s.text);
    case TVM_SETLINECOLOR: {
        const COLORREF old = s.line;
        s.line = COLORREF(lParam) == CLR_NONE ? kDefaultColour : COLORREF(lParam);
        Repaint(window, s);
        return LRESULT(old);
    }
    case TVM_GETLINECOLOR: return LRESULT(s.line);
    case TVM_SETINSERTMARKCOLOR: {
        const COLORREF old = s.markColour;
        s.markColour = COLORREF(lParam);
        Repaint(window, s);
        return LRESULT(old);
    }
    case TVM_GETINSERTMARKCOLOR: return LRESULT(s.markColour);
    case TVM_SETINSERTMARK: {
        auto handle = reinterpret_cast<HTREEITEM>(lParam);
        // A null handle removes the mark; an unknown one leaves it unchanged.
        if (handle && !NodeOf(s, handle))
            return FALSE;
        s.insertMark = handle;
        s.markAfter = wParam != 0;
        Repaint(window, s);
        return TRUE;
    }
    case TVM_SETSCROLLTIME: {
        const UINT old = s.scrollTime;
        s.scrollTime = UINT(wParam);
        return LRESULT(old);
    }
    case TVM_GETSCROLLTIME: return LRESULT(s.scrollTime);
    case TVM_SETEXTENDEDSTYLE: {
        // A zero mask stands for all bits. With 0x5 set, a mask of 0x4 and a value of 0, 0x1
        // remains.
        const DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFFu;
        s.extended = (s.extended & ~mask) | (DWORD(lParam) & mask);
        Repaint(window, s);
        return S_OK;
    }
    case TVM_GETEXTENDEDSTYLE: return LRESULT(s.extended);
    case TVM_SETTOOLTIPS: {
        // Makes the tree's own tooltip first if there is none yet, so the caller gets the window
        // it replaces. That window stays in ownTip and is destroyed with the tree.
        HWND old = EnsureTip(window, s);
        s.tooltips = reinterpret_cast<HWND>(wParam);
        // Forces the next mouse move to set the label area in the new tooltip.
        s.tipItem = nullptr;
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(EnsureTip(window, s));
    case TVM_CREATEDRAGIMAGE: return 0;
    case CCM_GETUNICODEFORMAT:
    case CCM_SETUNICODEFORMAT: return FALSE;
    default: return -2;
    }
}

LRESULT WindowMessage(HWND window, TreeState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The bars are decided by the style at creation; later style changes do not alter these
        // flags.
        s.verticalBar = !(create->style & TVS_NOSCROLL);
        s.horizontalBar = !(create->style & (TVS_NOSCROLL | TVS_NOHSCROLL));
        UseCheckBoxes(window, s);
        return 0;
    }
    case WM_NOTIFY: return AnswerTip(window, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
        if (s.ownTip && IsWindow(s.ownTip))
            DestroyWindow(s.ownTip);
        // The timer and the editor end before the items go, so neither can refer to a deleted
        // item.
        KillTimer(window, kEditTimer);
        if (s.edit)
            EndEdit(window, true);
        // The items are deleted while the window still exists, so the parent gets its
        // TVN_DELETEITEMA for each and can release what it attached to them.
        DeleteChildren(window, TVI_ROOT);
        return 0;
    case WM_NCDESTROY: return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: PaintControl(window, wParam, [window](HDC dc) { DrawTree(window, dc); }); return 0;
    // Claims the background as erased, because DrawTree fills the whole client area itself and a
    // separate erase would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        for (TreeNode* node = s.items.Root().first; node; node = s.items.NextShown(*node))
            node->width = -1;
        // The horizontal extent was measured in the old font and is built up again by painting.
        s.widest = 0;
        Changed(window, s);
        if (LOWORD(lParam))
            Repaint(window, s);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_SETREDRAW:
        s.redraw = wParam != 0;
        // Catches up on the bar updates and repaints that were left out while redraw was off.
        if (s.redraw)
            Changed(window, s);
        return 0;
    case WM_SIZE: Changed(window, s); return 0;
    case WM_STYLECHANGED:
        UseCheckBoxes(window, s);
        Changed(window, s);
        return 0;
    // Keeps a dialog from taking the arrow keys and typed characters for its own navigation.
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
    case WM_KEYDOWN: OnKey(window, wParam); return 0;
    case WM_CHAR:
        // Control characters such as Backspace, Enter and Escape, and 0x7F, are not part of a
        // search.
        if (wParam >= 0x20 && wParam != 0x7F)
            SearchPrefix(window, s, char(wParam));
        return 0;
    case WM_LBUTTONDOWN: OnButtonDown(window, s, lParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(window, s, lParam); return 0;
    case WM_MOUSELEAVE: SetHot(window, nullptr); return 0;
    case WM_SETCURSOR:
        // The hand appears just over the client area, so the scroll bars keep their normal cursor.
        if (s.hot && (TreeStyle(window) & TVS_TRACKSELECT) && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorA(nullptr, IDC_HAND));
            return TRUE;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONUP: OnButtonUp(window, s); return 0;
    case WM_CAPTURECHANGED:
        // Another window has taken the mouse, so the release will not arrive and the press is
        // forgotten.
        if (reinterpret_cast<HWND>(lParam) != window)
            s.pressing = false;
        return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(window, lParam); return 0;
    case WM_RBUTTONDOWN:
        if (GetFocus() != window)
            SetFocus(window);
        return 0;
    case WM_RBUTTONUP: OnRightButtonUp(window, lParam); return 0;
    case WM_TIMER:
        if (wParam == kEditTimer) {
            // Windows timers repeat until stopped, and this one must fire once.
            KillTimer(window, kEditTimer);
            const HTREEITEM candidate = s.editCandidate;
            s.editCandidate = nullptr;
            // The selection may have moved during the wait, in which case the edit is dropped.
            if (candidate && candidate == s.caret)
                EditLabel(window, candidate);
        }
        return 0;
    case WM_VSCROLL: OnVScroll(window, s, wParam); return 0;
    case WM_HSCROLL: OnHScroll(window, s, wParam); return 0;
    // Three rows per wheel notch, upwards for a positive delta. Multiplying before dividing lets
    // smaller deltas count: 40 gives 3 * 40 / 120 = 1 row.
    case WM_MOUSEWHEEL: SetTopRow(window, s, TopRow(s) - 3 * short(HIWORD(wParam)) / WHEEL_DELTA); return 0;
    // This control sends and understands the ANSI forms of the notifications.
    case WM_NOTIFYFORMAT: return NFR_ANSI;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT Handle(HWND window, TreeState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Tree messages occupy the 0x100 numbers from TV_FIRST; those neither handler knows give 0 and
    // are not passed to DefWindowProc.
    if (message >= TV_FIRST && message < TV_FIRST + 0x100u) {
        LRESULT result = ItemMessage(window, s, message, wParam, lParam);
        if (result == -2)
            result = LookMessage(window, s, message, wParam, lParam);
        return result == -2 ? 0 : result;
    }
    if (message == CCM_GETUNICODEFORMAT || message == CCM_SETUNICODEFORMAT)
        return FALSE;
    return WindowMessage(window, s, message, wParam, lParam);
}

// The window procedure itself. It releases what the tree created and leaves the rest to
// StateProcedure, which calls Handle.
LRESULT CALLBACK TreeViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Done before the message is passed on, while the state can still be reached. The font from
    // WM_SETFONT and image lists set by the program are not deleted here, since they belong to it.
    if (message == WM_NCDESTROY) {
        if (TreeState* s = StateOf<TreeState>(window)) {
            if (s->ownChecks)
                ImageList_Destroy(s->ownChecks);
            if (s->boldFont)
                DeleteObject(s->boldFont);
        }
    }
    return StateProcedure<TreeState>(window, message, wParam, lParam, &Handle);
}

}  // namespace

// To be called before the first tree view window is created, since windows can be created only
// from a registered class.
void RegisterTreeViewClass()
{
    RegisterCommonControlClass(WC_TREEVIEWA, &TreeViewProc);
}

}  // namespace marlevo::controls
