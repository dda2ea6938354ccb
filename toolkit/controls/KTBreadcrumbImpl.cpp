/*
 * Keeps a breadcrumb control's item tree and answers the messages sent to its window.
 * HandleMessage passes a message to WindowProc, which separates control messages from ordinary
 * window messages; the item messages work on a list whose node addresses double as the handles
 * callers hold. Removal has two phases: items are first marked deleted, which hides them from
 * FindLive, then PurgeDeletedItems unlinks them, clears pointers to them and tells the parent.
 * Edits that affect the path mark the layout dirty, and painting rebuilds it. Notifications run
 * the parent's code in the middle of an operation, so purging settles the selection and the
 * pointers before it sends any.
 */
#include "toolkit/controls/KTBreadcrumbImpl.h"

#include <algorithm>
#include <list>
#include <cstring>
#include <new>
#include <unordered_set>

#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/core/KTWindowText.h"

namespace {

// Copies a text into a caller's buffer of `size` characters, always
// terminated, never past the buffer.
void CopyCrumbText(const CString& text, LPSTR buffer, int size)
{
    // Needs size >= 1, which the callers check. For "Documents" and size 5, count is min(9, 4) =
    // 4, so the buffer gets "Docu" and the terminator at index 4.
    const int count = std::min(text.GetLength(), size - 1);
    std::memcpy(buffer, text.GetString(), size_t(count));
    buffer[count] = '\0';
}

// Zero can also be a valid answer, such as a sub-item count, so the last error is what marks the
// failure.
LRESULT InvalidCrumbParameter()
{
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- creation

CKTBreadcrumbImpl::CKTBreadcrumbImpl(CWnd* window) : m_pWnd(window) {}

CKTBreadcrumbImpl* CKTBreadcrumbImpl::Create(CWnd* window)
{
    if (window == nullptr) return nullptr;
    auto* impl = new (std::nothrow) CKTBreadcrumbImpl(window);
    if (impl == nullptr) return nullptr;
    ::GetCursorPos(&impl->m_ptLastCursor);
    // With no callback, the ticks arrive as WM_TIMER messages, which OnWindowMessage hands to
    // OnTimer.
    window->SetTimer(kHoverTimer, kHoverInterval, nullptr);
    impl->m_layout.clear();
    // The item list is still empty here, so this creates the root and selects it. SelectItem does
    // nothing while the selection is null.
    impl->ValidateSelection();
    return impl;
}

CKTBreadcrumbImpl::~CKTBreadcrumbImpl()
{
    // The window may already have lost its handle by now, and then there is no timer left to stop.
    if (m_pWnd->GetSafeHwnd() != nullptr) m_pWnd->KillTimer(kHoverTimer);
    RemoveTooltips();
}

LRESULT CKTBreadcrumbImpl::HandleMessage(CKTBreadcrumbImpl* impl, UINT message, WPARAM wParam, LPARAM lParam,
                                         BOOL* handled)
{
    if (impl == nullptr) {
        if (handled != nullptr) *handled = FALSE;
        return 0;
    }
    // Gives WindowProc a place to write when the caller passes no flag, because it stores through
    // the pointer without a test.
    BOOL ignored = FALSE;
    const LRESULT result = impl->WindowProc(message, wParam, lParam, handled != nullptr ? handled : &ignored);
    // WM_NCDESTROY is the last message a window gets. The caller must drop its pointer afterwards;
    // the result is already in a local.
    if (message == WM_NCDESTROY) delete impl;
    return result;
}

LRESULT CKTBreadcrumbImpl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    *handled = TRUE;
    // The flag starts as TRUE, so a handler has to act just to decline a message: it sets the flag
    // to FALSE and the window processes the message itself.
    if (IsBreadcrumbMessage(message)) return OnControlMessage(message, wParam, lParam, handled);
    return OnWindowMessage(message, wParam, lParam, handled);
}

// ---------------------------------------------------------------- items

_BREADCRUMBITEM* CKTBreadcrumbImpl::GetRoot()
{
    // The root is made on demand, so an emptied list gets a new one at the next call. Handles to
    // the earlier root do not carry over.
    if (m_items.empty()) {
        m_items.emplace_back();
        m_items.front().text = ".";
    }
    // The front node is the root by position. Each call also clears its deleted mark, so code that
    // is deleting the root must not call this between marking and purging.
    _BREADCRUMBITEM& root = m_items.front();
    root.parent = nullptr;
    root.deleted = FALSE;
    return &root;
}

_BREADCRUMBITEM* CKTBreadcrumbImpl::FindLive(HBREADCRUMBITEM handle)
{
    if (handle == nullptr) return nullptr;
    // The handle is compared with node addresses and not dereferenced, so a value that names no
    // node gives null. The search is linear in the number of items.
    for (_BREADCRUMBITEM& item : m_items)
        if (&item == handle) return item.deleted ? nullptr : &item;
    return nullptr;
}

BOOL CKTBreadcrumbImpl::IsOnSelectedPath(const _BREADCRUMBITEM* item) const
{
    if (item == nullptr) return FALSE;
    if (item == m_pSelected) return TRUE;
    // The walk stops before an item without a parent, so the root counts as on the path only when
    // it is itself selected. With B selected in root > A > B, A and B give TRUE and the root gives
    // FALSE.
    for (const _BREADCRUMBITEM* walk = m_pSelected; walk != nullptr && walk->parent != nullptr; walk = walk->parent)
        if (walk == item) return TRUE;
    return FALSE;
}

void CKTBreadcrumbImpl::Changed(BOOL layout)
{
    // The layout is only flagged here; WM_PAINT and WM_PRINTCLIENT run RecalcLayout when they find
    // the flag set. A run of inserts before a paint therefore needs no layout pass for each
    // insert.
    if (layout) m_bLayoutDirty = TRUE;
    Repaint();
}

// With masked set, only fields named in info->mask are written. Without it, as InsertItem calls
// it, every field is taken and the parent as well. Returns whether anything was applied, even if
// the new value equals the old.
BOOL CKTBreadcrumbImpl::SetItemFields(_BREADCRUMBITEM* item, const BREADCRUMBITEMINFO* info, BOOL masked)
{
    if (item == nullptr || info == nullptr) return FALSE;
    auto applies = [&](UINT bit) { return !masked || (info->mask & bit) != 0; };
    // Taken before any field changes, because the dynamic branch below needs the item's place on
    // the path as it was on entry.
    const BOOL onPath = IsOnSelectedPath(item);
    BOOL changed = FALSE, relayout = FALSE;
    if (applies(BCCIF_TEXT)) {
        item->text = info->pszText != nullptr ? info->pszText : "";
        changed = relayout = TRUE;
    }
    if (applies(BCCIF_IMAGE)) {
        item->image = info->iImage;
        changed = TRUE;
        Repaint();
    }
    if (applies(BCCIF_DYNAMIC)) {
        if (item->dynamic && !info->bDynamic) {
            ResetDynamicItem(item);  // it stays dynamic: its sub-items are asked for again
        } else if (!item->dynamic && info->bDynamic) {
            // Clearing fetched makes the next GetSubItemCount that may request ask the parent for
            // sub-items.
            item->dynamic = TRUE;
            item->fetched = FALSE;
        }
        // On the selected path it becomes the selection, which purges what the reset left.
        if (onPath && item == m_pSelected) {
            PurgeDeletedItems();
            Changed(TRUE);
        } else if (onPath) {
            SelectItem(item);
        }
        changed = TRUE;
        Repaint();
    }
    if (applies(BCCIF_PARAM)) {
        item->data = info->lParam;
        changed = TRUE;
        Repaint();
    }
    // A masked call does not move an item. A null hParent means the root; a handle that is not
    // live leaves the parent unchanged, as does the item itself, which would otherwise become its
    // own parent.
    if (!masked) {
        _BREADCRUMBITEM* parent = info->hParent == nullptr ? GetRoot() : FindLive(info->hParent);
        if (parent != nullptr && parent != item && parent != item->parent) {
            item->parent = parent;
            changed = relayout = TRUE;
        }
    }
    if (applies(BCCIF_TOOLTIP)) {
        item->tooltip = info->pszTooltip != nullptr ? info->pszTooltip : "";
        changed = TRUE;
    }
    if (relayout) Changed(TRUE);
    return changed;
}

LRESULT CKTBreadcrumbImpl::GetItemFields(_BREADCRUMBITEM* item, BREADCRUMBITEMINFO* info)
{
    if ((info->mask & BCCIF_TEXT) != 0) {
        // A null buffer asks for the size needed, terminator included: "Docs" gives 5. A caller
        // can ask first, allocate, then call again.
        if (info->pszText == nullptr) {
            info->cchTextMax = item->text.GetLength() + 1;
        } else if (info->cchTextMax <= 0) {
            return InvalidCrumbParameter();
        } else {
            CopyCrumbText(item->text, info->pszText, info->cchTextMax);
        }
    }
    if ((info->mask & BCCIF_IMAGE) != 0) info->iImage = item->image;
    if ((info->mask & BCCIF_DYNAMIC) != 0) info->bDynamic = item->dynamic;
    if ((info->mask & BCCIF_PARAM) != 0) info->lParam = item->data;
    if ((info->mask & BCCIF_PARENT) != 0) info->hParent = item->parent;
    // The tooltip comes last, so when its buffer size is refused the other requested fields have
    // already been filled in.
    if ((info->mask & BCCIF_TOOLTIP) != 0) {
        if (info->pszTooltip == nullptr) {
            info->cchTooltipMax = item->tooltip.GetLength() + 1;
            return 1;
        }
        if (info->cchTooltipMax <= 0) return InvalidCrumbParameter();
        CopyCrumbText(item->tooltip, info->pszTooltip, info->cchTooltipMax);
    }
    return 1;
}

HBREADCRUMBITEM CKTBreadcrumbImpl::InsertItem(const BREADCRUMBITEMINFO* info)
{
    // A parent that names no live item gets nothing inserted under it.
    if (info->hParent != nullptr && FindLive(info->hParent) == nullptr) {
        InvalidCrumbParameter();
        return nullptr;
    }
    // The root must exist before the append. In an empty list the new item would become the front
    // node, and GetRoot would take it for the root.
    GetRoot();
    m_items.emplace_back();
    _BREADCRUMBITEM* item = &m_items.back();
    SetItemFields(item, info, FALSE);
    Changed(TRUE);
    return item;
}

// Marks the whole subtree below parent but not parent itself, and returns how many items it
// marked. Nothing is freed until PurgeDeletedItems. For two sub-items, one of which has a sub-item
// of its own, the count is (1 + 1) + (1 + 0) = 3.
int CKTBreadcrumbImpl::MarkSubItemsDeleted(_BREADCRUMBITEM* parent)
{
    int count = 0;
    for (_BREADCRUMBITEM& item : m_items) {
        if (item.parent != parent || item.deleted || &item == parent) continue;
        // Marked before the recursion, so an item is counted once and a loop in the parent links
        // cannot recurse forever.
        item.deleted = TRUE;
        count += 1 + MarkSubItemsDeleted(&item);
    }
    return count;
}

void CKTBreadcrumbImpl::PurgeDeletedItems()
{
    // The records leave the list before the parent hears of them: its
    // WM_DELETEITEM handler may delete or reset items again.
    std::list<_BREADCRUMBITEM> gone;
    for (auto it = m_items.begin(); it != m_items.end();) {
        // Fetched before the splice, which moves the node into the other list; advancing the
        // iterator afterwards would continue there. Splicing keeps node addresses, so the pointer
        // comparisons below still work.
        const auto next = std::next(it);
        if (it->deleted) gone.splice(gone.end(), m_items, it);
        it = next;
    }
    if (gone.empty()) return;
    std::unordered_set<const _BREADCRUMBITEM*> goneSet;
    for (const _BREADCRUMBITEM& record : gone) goneSet.insert(&record);
    auto isGone = [&goneSet](const _BREADCRUMBITEM* item) { return goneSet.count(item) != 0; };
    // Nothing that stays points at a record that went.
    for (_BREADCRUMBITEM& record : gone) {
        // An open menu no longer offers what is gone.
        std::replace(m_menuItems.begin(), m_menuItems.end(), &record, static_cast<_BREADCRUMBITEM*>(nullptr));
        // The entry keeps its place in the layout and loses just its item, so readers of the
        // layout must expect a null item.
        for (LAYOUT_ITEM& entry : m_layout)
            if (entry.item == &record) entry.item = nullptr;
        if (m_pPressed == &record) m_pPressed = nullptr;
    }
    while (m_pSelected != nullptr && isGone(m_pSelected)) m_pSelected = m_pSelected->parent;
    for (_BREADCRUMBITEM& other : m_items)
        if (other.parent != nullptr && isGone(other.parent)) other.parent = nullptr;
    // Read before the first message goes out. The loop then uses only locals, because a handler
    // may destroy the control and this object with it.
    const HWND window = m_pWnd->GetSafeHwnd();
    const int id = m_pWnd->GetDlgCtrlID();
    for (const _BREADCRUMBITEM& record : gone) {
        // Items with zero data are dropped silently; the message lets the owner release what it
        // stored in the others.
        if (record.data == 0) continue;
        DELETEITEMSTRUCT deleted{};
        deleted.CtlType = 0;
        deleted.CtlID = UINT(id);
        deleted.itemID = UINT(-1);
        deleted.hwndItem = window;
        deleted.itemData = ULONG_PTR(record.data);
        const HWND parent = ::GetParent(window);
        if (parent != nullptr) ::SendMessage(parent, WM_DELETEITEM, WPARAM(id), LPARAM(&deleted));
        if (!::IsWindow(window)) return;  // the handler took the control away with this object
    }
}

// Leaves a live item selected: the current one, else its nearest live ancestor, else the root.
// TRUE means it had to fall back to the root.
BOOL CKTBreadcrumbImpl::ValidateSelection()
{
    if (m_items.empty()) {
        m_pSelected = GetRoot();
        return TRUE;
    }
    _BREADCRUMBITEM* walk = m_pSelected;
    size_t steps = 0;
    while (walk != nullptr && FindLive(walk) == nullptr) {
        // A parent chain with more steps than there are items cannot be a proper path in the tree,
        // so the content is dropped instead of walking on.
        if (++steps > m_items.size()) {
            ResetContent();
            walk = nullptr;
            break;
        }
        walk = walk->parent;
    }
    if (walk != nullptr) {
        m_pSelected = walk;
        return FALSE;
    }
    m_pSelected = GetRoot();
    return TRUE;
}

void CKTBreadcrumbImpl::ResetContent()
{
    for (_BREADCRUMBITEM& item : m_items) item.deleted = TRUE;
    m_pSelected = nullptr;
    PurgeDeletedItems();
    // Cleared a second time because a WM_DELETEITEM handler may have selected something during the
    // purge. The next ValidateSelection picks the root.
    m_pSelected = nullptr;
    Changed(TRUE);
}

void CKTBreadcrumbImpl::DeleteItem(_BREADCRUMBITEM* item)
{
    // Must be found out before the marks and the purge: afterwards the selection has moved and
    // item no longer exists.
    const BOOL onPath = IsOnSelectedPath(item);
    item->deleted = TRUE;
    MarkSubItemsDeleted(item);
    // The selection climbs to the nearest live ancestor before the records go.
    _BREADCRUMBITEM* selected = m_pSelected;
    while (selected != nullptr && selected->deleted) selected = selected->parent;
    m_pSelected = selected;
    PurgeDeletedItems();
    const BOOL toRoot = ValidateSelection();
    // The onPath test covers a selection that moved without reaching the root. With C selected in
    // root > A > B > C, deleting B selects A and ValidateSelection returns FALSE, yet the path has
    // changed and the parent must hear of it.
    if (toRoot || onPath) {
        Changed(TRUE);
        NotifySelectionChanged();
    }
}

int CKTBreadcrumbImpl::GetSubItemCount(_BREADCRUMBITEM* item, BOOL request)
{
    if (item == nullptr) return 0;
    // A dynamic item is asked for once, until ResetDynamicItem clears fetched. During a request,
    // nested calls from the parent's handler just count what is there, so requests do not nest.
    if (request && item->dynamic && !item->fetched && !m_bInSubItemRequest) {
        m_bInSubItemRequest = TRUE;
        // Set before the notification, so the item already counts as asked while the parent is
        // inserting its sub-items.
        item->fetched = TRUE;
        BREADCRUMB_NMITEM notify{};
        notify.hItem = item;
        const LRESULT answer = SendNotify(notify.hdr, BCCN_DYNAMICITEM);
        if (answer != 0 && IsOnSelectedPath(item)) Changed(TRUE);
        m_bInSubItemRequest = FALSE;
    }
    // Counted after the request, so items inserted by the handler are included.
    int count = 0;
    for (const _BREADCRUMBITEM& sub : m_items) count += (sub.parent == item && !sub.deleted && &sub != item) ? 1 : 0;
    return count;
}

_BREADCRUMBITEM* CKTBreadcrumbImpl::GetSubItem(_BREADCRUMBITEM* item, int index)
{
    // Uses the same filter and list order as GetSubItemCount, so indexes from 0 to count - 1 find
    // an item. Index 2 passes over two live sub-items and returns the third.
    for (_BREADCRUMBITEM& sub : m_items) {
        if (sub.parent != item || sub.deleted || &sub == item) continue;
        if (index-- == 0) return &sub;
    }
    return nullptr;
}

void CKTBreadcrumbImpl::ResetDynamicItem(_BREADCRUMBITEM* item)
{
    // The depth goes first, because sub-items marked deleted are no longer found by GetSubItem.
    // The loop marks items below each sub-item and not the sub-item itself, so the indexes stay
    // valid.
    for (int i = GetSubItemCount(item, FALSE) - 1; i >= 0; --i) ResetDynamicItem(GetSubItem(item, i));
    if (item->dynamic && item->fetched) {
        item->fetched = FALSE;
        // Only marks; the caller has to run PurgeDeletedItems.
        MarkSubItemsDeleted(item);
    }
}

void CKTBreadcrumbImpl::SelectItem(_BREADCRUMBITEM* item)
{
    if (item == nullptr) item = GetRoot();
    // A null selection makes this a no-op, so callers run ValidateSelection first where it may be
    // null.
    if (item == m_pSelected || m_pSelected == nullptr) return;
    m_pSelected = item;
    _BREADCRUMBITEM* parent = item != nullptr && item->parent != nullptr ? item->parent : GetRoot();
    for (int i = GetSubItemCount(parent, FALSE) - 1; i >= 0; --i) {
        _BREADCRUMBITEM* sibling = GetSubItem(parent, i);
        // Siblings left off the path give up the sub-items fetched for them and ask again when
        // next needed. IsOnSelectedPath spares the new selection, as m_pSelected is already set.
        if (!IsOnSelectedPath(sibling)) ResetDynamicItem(sibling);
    }
    PurgeDeletedItems();
    ValidateSelection();
    Changed(TRUE);
    NotifySelectionChanged();
}

void CKTBreadcrumbImpl::NotifySelectionChanged()
{
    // A handler that changes the selection again gets no nested notification, which keeps a
    // handler that always selects something from recursing without end.
    if (m_bInSelectionNotify) return;
    m_bInSelectionNotify = TRUE;
    SendSimpleNotify(BCCN_SELCHANGED);
    m_bInSelectionNotify = FALSE;
}

// ---------------------------------------------------------------- notifications

LRESULT CKTBreadcrumbImpl::SendNotify(NMHDR& header, UINT code)
{
    header.hwndFrom = m_pWnd->GetSafeHwnd();
    header.idFrom = UINT_PTR(m_pWnd->GetDlgCtrlID());
    header.code = code;
    CWnd* parent = m_pWnd->GetParent();
    if (parent == nullptr) return 0;
    // SendMessage returns only after the parent has handled the notification, so headers on the
    // caller's stack are valid throughout. The result is the parent's answer.
    return parent->SendMessage(WM_NOTIFY, WPARAM(header.idFrom), LPARAM(&header));
}

LRESULT CKTBreadcrumbImpl::SendSimpleNotify(UINT code)
{
    NMHDR header{};
    return SendNotify(header, code);
}

// ---------------------------------------------------------------- control messages

LRESULT CKTBreadcrumbImpl::OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    auto swap = [this](COLORREF& field, LPARAM value) {
        const COLORREF old = field;
        field = COLORREF(value);
        Repaint();
        return LRESULT(old);
    };
    switch (message) {
    case BCCM_SETTEXTCOLOR: return swap(m_clrText, lParam);
    case BCCM_GETTEXTCOLOR: return LRESULT(m_clrText);
    case BCCM_SETBKCOLOR: return swap(m_clrBack, lParam);
    case BCCM_GETBKCOLOR: return LRESULT(m_clrBack);
    case BCCM_SETHIGHLIGHTCOLOR: return swap(m_clrHighlight, lParam);
    case BCCM_GETHIGHLIGHTCOLOR: return LRESULT(m_clrHighlight);
    case BCCM_SETHIGHLIGHTTEXTCOLOR: return swap(m_clrHighlightText, lParam);
    case BCCM_GETHIGHLIGHTTEXTCOLOR: return LRESULT(m_clrHighlightText);
    case BCCM_SETIMAGELIST: {
        const HIMAGELIST old = m_hImageList;
        m_hImageList = HIMAGELIST(lParam);
        Changed(TRUE);
        return LRESULT(old);
    }
    case BCCM_GETIMAGELIST: return LRESULT(m_hImageList);
    case BCCM_SETTOOLTIPS: return OnSetTooltips(HWND(wParam));
    case BCCM_GETTOOLTIPS: return LRESULT(m_hTooltip);
    case BCCM_SETRIGHTMARGIN: {
        const UINT old = m_nRightMargin;
        m_nRightMargin = UINT(wParam);
        Changed(TRUE);
        return LRESULT(old);
    }
    // A nonzero wParam asks for the margin in effect, zero for the value as it was set.
    case BCCM_GETRIGHTMARGIN: return LRESULT(wParam != 0 ? GetEffectiveRightMargin() : m_nRightMargin);
    case BCCM_HITTEST:
        if (lParam == 0) {
            *handled = FALSE;
            return 0;
        }
        return OnHitTestMessage(reinterpret_cast<BREADCRUMB_NMCLICK*>(lParam));
    case BCCM_GETEDITRECT: {
        if (lParam == 0) {
            *handled = FALSE;
            return 0;
        }
        CRect rect;
        m_pWnd->GetClientRect(rect);
        // The edit area starts 2 pixels right of the icon: an icon ending at x = 20 gives a left
        // edge of 22. Without an icon it is the whole client area.
        if (!m_rectIcon.IsRectEmpty()) rect.left = m_rectIcon.right + 2;
        *reinterpret_cast<RECT*>(lParam) = rect;
        return 1;
    }
    case BCCM_DRAWMENUIMAGE: return OnDrawMenuImage(reinterpret_cast<const BREADCRUMB_DRAWIMAGE*>(lParam), handled);
    case BCCM_SETPROGRESS:
        m_nProgress = int(wParam);
        Repaint();
        return 0;
    case BCCM_GETPROGRESS: return m_nProgress;
    default: return OnItemMessage(message, wParam, lParam, handled);
    }
}

LRESULT CKTBreadcrumbImpl::OnItemMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    switch (message) {
    case BCCM_SETITEM: {
        // Handles arrive in wParam here and in BCCM_GETITEM, where lParam carries the structure;
        // the other item messages that take a handle have it in lParam.
        _BREADCRUMBITEM* item = FindLive(HBREADCRUMBITEM(wParam));
        if (item == nullptr) return InvalidCrumbParameter();
        return SetItemFields(item, reinterpret_cast<const BREADCRUMBITEMINFO*>(lParam), TRUE) ? 1 : 0;
    }
    case BCCM_GETITEM: {
        _BREADCRUMBITEM* item = FindLive(HBREADCRUMBITEM(wParam));
        if (item == nullptr) return InvalidCrumbParameter();
        if (lParam == 0) return 0;
        return GetItemFields(item, reinterpret_cast<BREADCRUMBITEMINFO*>(lParam));
    }
    case BCCM_INSERTITEM:
        if (lParam == 0) return 0;
        return LRESULT(InsertItem(reinterpret_cast<const BREADCRUMBITEMINFO*>(lParam)));
    case BCCM_DELETEITEM: {
        _BREADCRUMBITEM* item = FindLive(HBREADCRUMBITEM(lParam));
        if (item == nullptr) return InvalidCrumbParameter();
        DeleteItem(item);
        return 1;
    }
    case BCCM_GETSUBITEMCOUNT: {
        _BREADCRUMBITEM* item = FindLive(HBREADCRUMBITEM(lParam));
        if (item == nullptr) return InvalidCrumbParameter();
        return GetSubItemCount(item);
    }
    case BCCM_GETSUBITEM: {
        _BREADCRUMBITEM* item = FindLive(HBREADCRUMBITEM(lParam));
        if (item == nullptr) return InvalidCrumbParameter();
        // Counting may first fetch the sub-items of a dynamic item, so index 0 can be valid on an
        // item that was empty before this call.
        const int count = GetSubItemCount(item);
        if (int(wParam) < 0 || int(wParam) >= count) {
            ::SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        return LRESULT(GetSubItem(item, int(wParam)));
    }
    case BCCM_GETROOTITEM: return LRESULT(GetRoot());
    case BCCM_RESETCONTENT:
        ResetContent();
        return 1;
    case BCCM_SELECTITEM: {
        // Replaces a null or deleted selection first, so that SelectItem does its work and the
        // returned handle is a real one.
        ValidateSelection();
        const LRESULT previous = LRESULT(m_pSelected);
        // A handle that is not live becomes null and selects the root. The previous handle may be
        // stale on return: if it lay below a dynamic sibling of the new selection, the reset has
        // purged it.
        SelectItem(FindLive(HBREADCRUMBITEM(lParam)));
        return previous;
    }
    case BCCM_GETSELECTEDITEM:
        ValidateSelection();
        return LRESULT(m_pSelected);
    default:  // 0x2404 and 0x2405 are not used
        *handled = FALSE;
        return 0;
    }
}

LRESULT CKTBreadcrumbImpl::OnSetTooltips(HWND tooltip)
{
    const HWND old = m_hTooltip;
    if (old != nullptr && ::IsWindow(old)) {
        ::SendMessage(old, TTM_POP, 0, 0);
        RemoveTooltips();
        m_hTooltip = nullptr;
        return LRESULT(old);
    }
    m_hTooltip = tooltip;
    Changed(TRUE);
    return LRESULT(old);
}

LRESULT CKTBreadcrumbImpl::OnHitTestMessage(BREADCRUMB_NMCLICK* click)
{
    // The caller supplies click->pt; everything else is filled in here. Where no item is hit,
    // hItem is null and lParam is 0.
    _BREADCRUMBITEM* item = nullptr;
    click->hdr.hwndFrom = m_pWnd->GetSafeHwnd();
    click->hdr.idFrom = UINT_PTR(m_pWnd->GetDlgCtrlID());
    click->hdr.code = NM_CLICK;
    click->uHitTest = HitTest(CPoint(click->pt), &item);
    click->hItem = item;
    click->lParam = item != nullptr ? item->data : 0;
    return 1;
}

LRESULT CKTBreadcrumbImpl::OnDrawMenuImage(const BREADCRUMB_DRAWIMAGE* draw, BOOL* handled)
{
    // iMenuItem is a zero-based index into m_menuItems. An entry is null once its item has been
    // purged while the menu is open.
    if (draw == nullptr || m_hImageList == nullptr || draw->iMenuItem < 0 ||
        size_t(draw->iMenuItem) >= m_menuItems.size() || m_menuItems[size_t(draw->iMenuItem)] == nullptr) {
        *handled = FALSE;
        return 0;
    }
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(m_hImageList, &cx, &cy);
    const CRect rect(draw->rect);
    // Centres the image: 16 pixels in a width of 24 leaves (24 - 16) / 2 = 4 on the left. An image
    // larger than the rectangle starts at its left or top edge instead of before it.
    const int x = rect.left + std::max(0, (rect.Width() - cx) / 2);
    const int y = rect.top + std::max(0, (rect.Height() - cy) / 2);
    return ::ImageList_Draw(m_hImageList, m_menuItems[size_t(draw->iMenuItem)]->image, draw->hdc, x, y,
                            ILD_TRANSPARENT);
}

// ---------------------------------------------------------------- window messages

CString CKTBreadcrumbImpl::SelectedPath() const
{
    // The path is built by the window class; any other kind of CWnd gives an empty text.
    auto* window = dynamic_cast<CKTBreadcrumb*>(m_pWnd);
    return window != nullptr ? window->GetItemPath('\\') : CString();
}

LRESULT CKTBreadcrumbImpl::OnGetText(WPARAM size, LPSTR buffer, BOOL* handled)
{
    if (size == 0 || buffer == nullptr) {
        *handled = FALSE;
        return 0;
    }
    return KTAnswerGetText(SelectedPath(), size, buffer);
}

LRESULT CKTBreadcrumbImpl::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    // A case that returns has answered the message; one that breaks out reaches the end, where
    // handled becomes FALSE and the window carries on with it.
    switch (message) {
    case WM_SIZE: Changed(TRUE); return 0;
    case WM_PAINT: {
        if (m_bLayoutDirty) RecalcLayout();
        PAINTSTRUCT paint{};
        // BeginPaint validates the update region. Without it, Windows would keep sending WM_PAINT.
        CDC* dc = CDC::FromHandle(::BeginPaint(m_pWnd->GetSafeHwnd(), &paint));
        Draw(dc);
        ::EndPaint(m_pWnd->GetSafeHwnd(), &paint);
        return 0;
    }
    // Answered without erasing, so no background appears ahead of what Draw paints.
    case WM_ERASEBKGND: return 0;
    case WM_NCPAINT: OnNcPaint(); return 0;
    case WM_PRINT:
        if ((lParam & PRF_NONCLIENT) != 0) {
            CRect window;
            m_pWnd->GetWindowRect(window);
            // The window rectangle is in screen coordinates, so only its size is used, placed at
            // the origin of the target context. The message is then passed on for default
            // processing, which prints the remaining parts.
            DrawBorder(CDC::FromHandle(HDC(wParam)), CRect(CPoint(0, 0), window.Size()));
        }
        *handled = FALSE;
        return 0;
    case WM_PRINTCLIENT:
        if ((lParam & PRF_CLIENT) == 0) {
            *handled = FALSE;
            return 0;
        }
        if (m_bLayoutDirty) RecalcLayout();
        Draw(CDC::FromHandle(HDC(wParam)));
        return 0;
    case WM_SETFOCUS:
        SendSimpleNotify(NM_SETFOCUS);
        // A hot item or arrow keeps its place when focus arrives; otherwise the focus mark starts
        // at the first element.
        if (m_nHotPart != BCCHT_ITEM && m_nHotPart != BCCHT_ITEMARROW) FocusFirst();
        return 0;
    case WM_KILLFOCUS:
        SendSimpleNotify(NM_KILLFOCUS);
        m_nHotIndex = kNoHot;
        m_nHotPart = BCCHT_CLIENT;
        Repaint();
        return 0;
    case WM_SETFONT:
        if (HFONT(wParam) != m_hFont) {
            m_hFont = HFONT(wParam);
            Changed(TRUE);
            SendSimpleNotify(NM_FONTCHANGED);
        }
        if (LOWORD(lParam) != 0) m_pWnd->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        return 0;
    case WM_GETFONT: return LRESULT(m_hFont);
    case WM_STYLECHANGED: {
        const auto* styles = reinterpret_cast<const STYLESTRUCT*>(lParam);
        if (int(wParam) != GWL_STYLE || styles == nullptr) break;
        // The XOR leaves just the bits that differ. Enabling or disabling changes only the look,
        // while showing the root changes the path entries and needs a new layout.
        const DWORD changed = styles->styleOld ^ styles->styleNew;
        if ((changed & WS_DISABLED) != 0) Repaint();
        if ((changed & BCCS_SHOWROOT) != 0) Changed(TRUE);
        return 0;
    }
    case WM_COMMAND:
        // Menu commands are index + 1, since 0 is not a usable command: command 3 stands for
        // m_menuItems[2]. Values outside 1 to the menu size go on to the window.
        if (HIWORD(wParam) == 0 && LOWORD(wParam) >= 1 && LOWORD(wParam) <= m_menuItems.size()) {
            OnMenuCommand(LOWORD(wParam));
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        // For Tab the answer claims only the arrows, so a dialog can still use Tab to move between
        // controls, even with BCCS_WANTALLKEYS set.
        if (wParam == VK_TAB) return DLGC_WANTARROWS;
        if ((m_pWnd->GetStyle() & BCCS_WANTALLKEYS) != 0) return DLGC_WANTALLKEYS;
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETTEXT: {
        auto* window = dynamic_cast<CKTBreadcrumb*>(m_pWnd);
        const CString text(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
        // Setting the window text navigates: the text is taken as a path with backslash
        // separators, the same separator SelectedPath uses for reading it back.
        return window != nullptr ? window->SelectPath(text, '\\') : 0;
    }
    // Length and text both come from SelectedPath, so a buffer sized from this answer fits the
    // text as long as the selection stays the same.
    case WM_GETTEXTLENGTH: return SelectedPath().GetLength();
    case WM_GETTEXT: return OnGetText(wParam, reinterpret_cast<LPSTR>(lParam), handled);
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam, handled);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return OnButtonDown(message, lParam, handled);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return OnButtonUp(message, lParam, handled);
    case WM_TIMER:
        // The tick is still passed on to the window after the hover check.
        if (wParam == kHoverTimer) OnTimer();
        break;
    case WM_DESTROY:
        // Items are purged while the window still exists, so the parent can still receive
        // WM_DELETEITEM for their data.
        GetRoot()->deleted = TRUE;
        // Uses the front node directly because GetRoot would clear the deleted mark just set, and
        // the root would survive the purge.
        MarkSubItemsDeleted(&m_items.front());
        m_pSelected = nullptr;
        PurgeDeletedItems();
        m_pSelected = nullptr;
        m_bLayoutDirty = TRUE;
        break;
    default: break;
    }
    *handled = FALSE;
    return 0;
}
