/*
 * Lets the tree draw its default picture into an off-screen context, then paints the visible
 * items' texts over it, with colours and fonts from a per-item style map and inline colour codes
 * from a per-item display-text map. The mouse handlers keep a list of selected siblings beside the
 * tree's single caret item and set the items' selected state along with it. Maps and list are
 * keyed by item handle and are cleaned when the tree reports a deletion. A drag publishes a small
 * record through OLE and names its source window for as long as the drag loop runs.
 */
#include "controls/TreeCtrlEx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "controls/MemDC2.h"
#include "platform/afxole/COleDataSource.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/afxwin/WindowEnd.h"
#include "platform/user/Clipboard.h"

namespace {

// A COLORREF holds its bytes as 0x00BBGGRR, so slot 3, 0x0000FF, is red and slot 1, 0xFF0000, is
// blue.
constexpr COLORREF kTreePresetColors[CTreeCtrlEx::kPresetSlots] = {
    0xFF0000, 0x0F500F, 0x0000FF, 0x00FFFF, 0xDC00DC, 0xFFFFFF, 0xFFFF00, 0xC8280A,
};
// TVHT_ONITEMBUTTON is left out, so a press on the expand button counts as no item and
// OnLButtonDown leaves the selection list alone.
constexpr UINT kTreeItemHitFlags =
    TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT | TVHT_ONITEMSTATEICON;
constexpr int kTreeTextInsetX = 2;
constexpr int kTreeTextInsetY = 1;
constexpr size_t kTreeSlotCodeLength = 3;    // "^" and two digits
constexpr size_t kTreeColorrefCodeLength = 10;  // "^#" and eight digits

HWND g_treeDragSource = nullptr;  // the tree in which the drag in progress began

}  // namespace

IMPLEMENT_DYNAMIC(CTreeCtrlEx, CTreeCtrl)

BEGIN_MESSAGE_MAP(CTreeCtrlEx, CTreeCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_SIZE()
    ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDrag)
    ON_NOTIFY_REFLECT(TVN_KEYDOWN, OnKeyDownNotify)
    ON_NOTIFY_REFLECT_EX(TVN_DELETEITEM, OnDeleteItemNotify)
END_MESSAGE_MAP()

CTreeCtrlEx::CTreeCtrlEx()
{
    // Slots 9 to 39 stay unset and fall back to the tree's text colour in GetSlotColor.
    for (int slot = 1; slot <= kPresetSlots; ++slot) SetSlotColor(slot, kTreePresetColors[slot - 1]);
}

CTreeCtrlEx::~CTreeCtrlEx()
{
    // Destroying the window makes the tree delete its items, and those notifications end in
    // ForgetItem, so the window must go while the maps and the list still exist.
    AfxDestroyWindowInDestructor(this);
    m_selection.clear();
    m_styles.clear();
    m_displayTexts.clear();
}

HWND CTreeCtrlEx::GetDragSourceWindow() { return g_treeDragSource; }

CLIPFORMAT CTreeCtrlEx::DragFormat()
{
    // Registering the same name gives the same format number in every process of the session,
    // which lets a tree in another process recognise the drag.
    static const CLIPFORMAT format = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Marlevo tree item drag"));
    return format;
}

COLORREF CTreeCtrlEx::GetSlotColor(int slot) const
{
    // The range test must come first, since it guards the array index; slot 0 or 40 ends in the
    // fallback.
    if (slot >= 1 && slot <= kColorSlots && m_colorSet[size_t(slot)]) return m_colors[size_t(slot)];
    return TreeTextColor();
}

// The tree's own colours; CLR_DEFAULT and CLR_NONE stand for the system's.
COLORREF CTreeCtrlEx::TreeTextColor() const
{
    const COLORREF text = GetTextColor();
    // A real colour has a zero top byte, while CLR_DEFAULT and CLR_NONE have it set.
    return (text & 0xFF000000u) != 0 ? GetSysColor(COLOR_WINDOWTEXT) : text;
}

// The tree's font; a tree given none draws in the system's message font, as the default painting does.
LOGFONT CTreeCtrlEx::TreeFont() const
{
    LOGFONT logFont{};
    if (CFont* treeFont = GetFont(); treeFont != nullptr && treeFont->m_hObject != nullptr) {
        ::GetObjectA(treeFont->m_hObject, sizeof logFont, &logFont);
        return logFont;
    }
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    // GetDpiForWindow gives 0 for an invalid window; the standard 96 DPI is used then.
    const UINT dpi = GetDpiForWindow(m_hWnd) != 0 ? GetDpiForWindow(m_hWnd) : USER_DEFAULT_SCREEN_DPI;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    return metrics.lfMessageFont;
}

COLORREF CTreeCtrlEx::TreeBackColor() const
{
    const COLORREF background = GetBkColor();
    return (background & 0xFF000000u) != 0 ? GetSysColor(COLOR_WINDOW) : background;
}

void CTreeCtrlEx::SetSlotColor(int slot, COLORREF colour)
{
    if (slot < 1 || slot > kColorSlots) return;
    m_colors[size_t(slot)] = colour;
    m_colorSet[size_t(slot)] = true;
}

// ---- Maps and selection --------------------------------------------------------------------------

void CTreeCtrlEx::StoreItemColor(HTREEITEM item, COLORREF colour)
{
    // A new entry has an empty face name, so an item given only a colour still draws in the tree's
    // font.
    m_styles[item].color = colour;
}

// The reference stays valid while other items are added, but not after ForgetItem or ClearAll
// erases this entry.
CString& CTreeCtrlEx::EnsureItemEntry(HTREEITEM item) { return m_displayTexts[item]; }

void CTreeCtrlEx::ClearAll()
{
    m_selection.clear();
    m_styles.clear();
    m_displayTexts.clear();
    m_anchor = nullptr;
    DeleteItem(TVI_ROOT);
}

void CTreeCtrlEx::ClearSelection()
{
    // Only the highlight is taken off here; the tree's caret item does not move.
    for (HTREEITEM item : m_selection) SetItemState(item, 0, TVIS_SELECTED);
    m_selection.clear();
}

void CTreeCtrlEx::AddToSelection(HTREEITEM item) { m_selection.push_back(item); }

BOOL CTreeCtrlEx::RemoveFromSelection(HTREEITEM item)
{
    const size_t before = m_selection.size();
    m_selection.remove(item);
    return m_selection.size() != before;
}

// The tree may reuse a freed handle for a new item, which would then inherit any colour, text or
// selection entry left behind.
void CTreeCtrlEx::ForgetItem(HTREEITEM item)
{
    m_styles.erase(item);
    m_displayTexts.erase(item);
    RemoveFromSelection(item);
    if (m_anchor == item) m_anchor = nullptr;
}

BOOL CTreeCtrlEx::OnDeleteItemNotify(NMHDR* notify, LRESULT* result)
{
    ForgetItem(reinterpret_cast<NMTREEVIEWA*>(notify)->itemOld.hItem);
    *result = 0;
    return FALSE;  // the parent hears of it too
}

void CTreeCtrlEx::ExpandTopLevel(UINT code)
{
    // Expanding an item makes its first child the next visible one, so the walk passes through
    // children too. The parent test skips them, and deeper levels keep their own expanded state.
    for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextVisibleItem(item))
        if (GetParentItem(item) == nullptr) Expand(item, code);
}

void CTreeCtrlEx::ExpandAll() { ExpandTopLevel(TVE_EXPAND); }
void CTreeCtrlEx::CollapseAll() { ExpandTopLevel(TVE_COLLAPSE); }

BOOL CTreeCtrlEx::SelectRange(HTREEITEM anchor, HTREEITEM item)
{
    if (anchor == nullptr || item == nullptr) return FALSE;
    const HTREEITEM parent = GetParentItem(anchor);
    // A range needs two childless items under one common parent; top-level items are refused. The
    // current selection is untouched up to here.
    if (parent == nullptr || parent != GetParentItem(item) || ItemHasChildren(anchor) || ItemHasChildren(item))
        return FALSE;
    ClearSelection();
    HTREEITEM first = nullptr;
    // Finds which end comes first on screen. With siblings A, B, C, anchor C and a click on A, the
    // walk meets A first, so the range runs from A to C.
    for (HTREEITEM walk = parent; walk != nullptr && first == nullptr; walk = GetNextVisibleItem(walk))
        if (walk == anchor || walk == item) first = walk;
    if (first == nullptr) return FALSE;
    const HTREEITEM last = first == anchor ? item : anchor;
    // Must precede the loop: moving the caret takes the selected state off the former caret item,
    // which may lie inside the range.
    SelectItem(item);
    AddToSelection(item);
    for (HTREEITEM walk = first; walk != nullptr; walk = GetNextSiblingItem(walk)) {
        SetItemState(walk, TVIS_SELECTED, TVIS_SELECTED);
        AddToSelection(walk);
        if (walk == last) break;
    }
    return TRUE;
}

// ---- Mouse ---------------------------------------------------------------------------------------

HTREEITEM CTreeCtrlEx::ItemAt(CPoint point) const
{
    UINT flags = 0;
    const HTREEITEM item = HitTest(point, &flags);
    return (flags & kTreeItemHitFlags) ? item : nullptr;
}

void CTreeCtrlEx::OnLButtonDown(UINT flags, CPoint point)
{
    const HTREEITEM item = ItemAt(point);
    const bool control = (flags & MK_CONTROL) != 0 || GetKeyState(VK_CONTROL) < 0;
    const bool shift = (flags & MK_SHIFT) != 0 || GetKeyState(VK_SHIFT) < 0;
    if (control) {
        if (item == nullptr) {
            SetFocus();
            return;
        }
        // Ctrl extends the selection among siblings only; a click under another parent changes
        // nothing.
        if (!m_selection.empty() && GetParentItem(item) != GetParentItem(m_selection.back())) return;
        if (RemoveFromSelection(item)) {
            SetItemState(item, 0, TVIS_SELECTED);
        } else {
            AddToSelection(item);
            SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
        }
        // With the anchor dropped, the next Shift click starts its range from the caret item.
        m_anchor = nullptr;
        return;
    }
    if (shift) {
        // Read before Default, which may move the caret to the clicked item. The anchor then
        // stays, so further Shift clicks extend from the same place.
        if (m_anchor == nullptr) m_anchor = GetSelectedItem();
        if (item != nullptr && item == GetSelectedItem()) Select(nullptr, TVGN_CARET);
        Default();
        if (m_anchor != nullptr)
            SelectRange(m_anchor, item);
        else
            SetFocus();
        return;
    }
    if (item == nullptr) {
        Default();
        SetFocus();
        return;
    }
    ClearSelection();
    m_anchor = nullptr;
    SelectItem(item);
    AddToSelection(item);
    // The default handling detects drags, so OnBeginDrag can run inside this call, when the
    // selection is already up to date.
    Default();
    SetFocus();
}

void CTreeCtrlEx::OnRButtonDown(UINT, CPoint point)
{
    const HTREEITEM item = ItemAt(point);
    // A right click inside a multi-selection keeps it whole; the default handling is skipped as
    // well.
    if (item != nullptr && std::find(m_selection.begin(), m_selection.end(), item) != m_selection.end()) return;
    if (item != nullptr) {
        ClearSelection();
        m_anchor = nullptr;
        SelectItem(item);
        AddToSelection(item);
    }
    Default();
}

void CTreeCtrlEx::OnSize(UINT type, int cx, int cy)
{
    CTreeCtrl::OnSize(type, cx, cy);
    GetClientRect(&m_clientRect);
}

// A zero result lets character keys take part in the tree's incremental search.
void CTreeCtrlEx::OnKeyDownNotify(NMHDR*, LRESULT* result) { *result = 0; }

// ---- Dragging ------------------------------------------------------------------------------------

void CTreeCtrlEx::OnBeginDrag(NMHDR* notify, LRESULT* result)
{
    *result = 0;
    HTREEITEM item = reinterpret_cast<NMTREEVIEWA*>(notify)->itemNew.hItem;
    // Whichever descendant was grabbed, the climb ends at its top-level ancestor, and that is what
    // gets selected and dragged.
    for (HTREEITEM parent = GetParentItem(item); parent != nullptr; parent = GetParentItem(parent)) item = parent;
    if (item == nullptr) return;
    SelectItem(item);
    SelectDropTarget(item);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(CTreeDropTarget::DragRecord));
    if (block == nullptr) return;
    auto* record = static_cast<CTreeDropTarget::DragRecord*>(GlobalLock(block));
    *record = CTreeDropTarget::DragRecord{static_cast<int>(getpid()), m_hWnd};
    GlobalUnlock(block);
    auto source = std::make_unique<COleDataSource>();
    source->CacheGlobalData(DragFormat(), block);
    g_treeDragSource = m_hWnd;
    // A drop only ever copies: the dragged item stays in this tree whatever the target answers.
    source->DoDragDrop(DROPEFFECT_COPY);
    g_treeDragSource = nullptr;
    // The drag loop dispatches messages, so the window may be gone by the time it returns.
    if (GetSafeHwnd() != nullptr) SelectDropTarget(nullptr);
}

// ---- Painting ------------------------------------------------------------------------------------

BOOL CTreeCtrlEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CTreeCtrlEx::OnPaint()
{
    CPaintDC dc(this);
    GetClientRect(&m_clientRect);
    // Declared after the paint context, so it is destroyed first, while that context is still
    // valid.
    CMemDC2 memory(&dc, &m_clientRect);
    // OnEraseBkgnd paints nothing, so the background has to be filled here.
    memory.FillSolidRect(m_clientRect, TreeBackColor());
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
    PaintItemTexts(memory);
}

void CTreeCtrlEx::PaintItemTexts(CDC& dc)
{
    HTREEITEM item = GetFirstVisibleItem();
    // The count covers fully visible items; the extra one is a row cut off at the bottom. Without
    // a limit the walk would go on below the window.
    const UINT limit = GetVisibleCount() + 1;
    for (UINT painted = 0; item != nullptr && painted < limit; ++painted) {
        PaintItemText(dc, item);
        item = GetNextVisibleItem(item);
    }
}

void CTreeCtrlEx::PaintItemText(CDC& dc, HTREEITEM item)
{
    CRect rect;
    if (!GetItemRect(item, &rect, TRUE)) return;
    const UINT state = GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED | TVIS_BOLD);
    const bool highlighted = (state & (TVIS_SELECTED | TVIS_DROPHILITED)) != 0;
    const auto style = m_styles.find(item);
    // A selected or drop-highlighted item ignores its own colour, font and display text and shows
    // the plain item text in system highlight colours.
    const bool hasEntry = !highlighted && style != m_styles.end();
    const Color_Font entry = hasEntry ? style->second : Color_Font{};
    LOGFONT logFont{};
    if (hasEntry && entry.font.lfFaceName[0] != '\0') {
        logFont = entry.font;
    } else {
        logFont = TreeFont();
    }
    if (state & TVIS_BOLD) logFont.lfWeight = kBoldWeight;
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* oldFont = dc.SelectObject(&font);
    // Opaque background makes the new text cover the one the default painting left beneath it.
    dc.SetBkMode(OPAQUE);
    const CPoint at(rect.left + kTreeTextInsetX, rect.top + kTreeTextInsetY);
    if (highlighted) {
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc.SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
        const CString text = GetItemText(item);
        dc.TextOut(at.x, at.y, text);
    } else {
        dc.SetBkColor(TreeBackColor());
        const COLORREF textColour =
            hasEntry && entry.color != static_cast<COLORREF>(-1) ? entry.color : GetSysColor(COLOR_WINDOWTEXT);
        const auto display = m_displayTexts.find(item);
        // An item without a display text has its ordinary text parsed for colour codes too.
        const CString text = display != m_displayTexts.end() ? display->second : GetItemText(item);
        DrawMarkedUpText(dc, text, at, textColour);
    }
    // The font must be out of the context before its destructor deletes it.
    dc.SelectObject(oldFont);
}

COLORREF CTreeCtrlEx::CodeColor(const char* code, size_t length) const
{
    char digits[9] = {};
    if (length >= 2 && code[1] == '#') {
        // At most eight digits go into nine zeroed bytes, so the string stays terminated.
        // "^#00000255" gives 255, which is 0x0000FF, red.
        std::memcpy(digits, code + 2, std::min<size_t>(length - 2, 8));
        return static_cast<COLORREF>(std::atoi(digits));
    }
    // "^03" gives slot 3. A lone "^" at the end of the text leaves no digits, which reads as slot
    // 0 and so the tree's text colour.
    std::memcpy(digits, code + 1, std::min<size_t>(length > 0 ? length - 1 : 0, 2));
    return GetSlotColor(std::atoi(digits));
}

void CTreeCtrlEx::DrawMarkedUpText(CDC& dc, const CString& text, CPoint at, COLORREF textColour)
{
    dc.SetTextColor(textColour);
    const char* p = text;
    const size_t total = std::strlen(p);
    size_t i = 0;
    int x = at.x;
    while (i < total) {
        // For "ab^03cd", "ab" is drawn in the starting colour, the three code characters are
        // skipped, and "cd" follows in slot 3's colour, shifted by the width of "ab". A colour
        // holds until the next code. A caret always starts a code, so it is never drawn itself.
        if (p[i] == '^') {
            const size_t wanted = (i + 1 < total && p[i + 1] == '#') ? kTreeColorrefCodeLength : kTreeSlotCodeLength;
            // A code cut short by the end of the text is clipped, which keeps the index within the
            // string.
            const size_t length = std::min(wanted, total - i);
            dc.SetTextColor(CodeColor(p + i, length));
            i += length;
            continue;
        }
        const char* caret = std::strchr(p + i, '^');
        const size_t pieceLength = caret != nullptr ? size_t(caret - (p + i)) : total - i;
        dc.TextOut(x, at.y, p + i, static_cast<int>(pieceLength));
        SIZE extent{};
        ::GetTextExtentPoint32A(dc.m_hDC, p + i, static_cast<int>(pieceLength), &extent);
        x += extent.cx;
        i += pieceLength;
    }
}
