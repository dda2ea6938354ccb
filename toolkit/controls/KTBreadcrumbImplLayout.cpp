// The breadcrumb's layout, hit testing and hot element.
#include <algorithm>

#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTBreadcrumbImpl.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBarClass.h"

namespace {

// The sizes in this group are unscaled and go through Scaled where they are used.
constexpr int kCrumbIconGap = 2;
constexpr int kCrumbMarginReserve = 50;  // the effective margin leaves this much of the client area
constexpr int kCrumbTextPadding = 10;
constexpr int kCrumbArrowWidth = 13;
constexpr int kCrumbOverflowWidth = 15;
// Text that runs out of room is narrowed no further than this.
constexpr int kCrumbMinTextWidth = 12;

}  // namespace

int CKTBreadcrumbImpl::Scaled(int value) const { return globalUtils.ScaleIntForWindow(value, m_pWnd->GetSafeHwnd()); }

HFONT CKTBreadcrumbImpl::GetFont() const
{
    if (m_hFont != nullptr) return m_hFont;
    return globalUtils.GetWindowFont(m_pWnd->GetSafeHwnd());
}

// Limits m_nRightMargin so that room for crumbs remains. Unscaled, a client width of 300 with a
// 16-pixel icon allows 300 - 50 - 18 = 232: a margin of 400 becomes 232, one of 100 stays. A width
// of 60 gives -8, which is raised to 0.
UINT CKTBreadcrumbImpl::GetEffectiveRightMargin() const
{
    CRect client;
    m_pWnd->GetClientRect(client);
    int margin = client.Width() - Scaled(kCrumbMarginReserve);
    if (m_hImageList != nullptr) {
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(m_hImageList, &cx, &cy);
        margin -= cx + 2;
    }
    // The inner limit keeps a very large unsigned margin from turning negative when it is
    // converted to int.
    return UINT(std::min<int>(std::max(0, margin), int(std::min<UINT>(m_nRightMargin, 0x7FFFFFFF))));
}

// Matches the two ways TrackMenu can show a menu: WM_CANCELMODE ends the system's menu loop,
// WM_CLOSE shuts the toolkit's own popup. WM_CANCELMODE also releases the mouse capture.
void CKTBreadcrumbImpl::CancelMenus()
{
    ::DefWindowProc(m_pWnd->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    if (g_pContextMenuManager != nullptr && !KTToolBarClass::IsCustomizeMode()) {
        if (CKTPopupMenu* active = CKTPopupMenu::GetActiveMenu()) active->SendMessage(WM_CLOSE);
    }
}

// Tools are numbered by layout position plus one, so this has to run while m_layout still holds
// the entries AddTooltips saw.
void CKTBreadcrumbImpl::RemoveTooltips()
{
    if (m_hTooltip == nullptr || !::IsWindow(m_hTooltip)) return;
    for (size_t i = 0; i < m_layout.size(); ++i) {
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = m_pWnd->GetSafeHwnd();
        tool.uId = i + 1;
        ::SendMessage(m_hTooltip, TTM_DELTOOLA, 0, LPARAM(&tool));
    }
}

void CKTBreadcrumbImpl::AddTooltips()
{
    if (m_hTooltip == nullptr || !::IsWindow(m_hTooltip)) return;
    for (size_t i = 0; i < m_layout.size(); ++i) {
        LAYOUT_ITEM& entry = m_layout[i];
        CRect rect = entry.rectText;
        // Text and arrow share one tool, so the tooltip does not change between the two halves of
        // a crumb.
        if (!entry.rectArrow.IsRectEmpty()) rect.right = entry.rectArrow.right;
        // The text is copied into the layout entry, so the pointer passed to the tooltip window
        // does not depend on the item living on.
        entry.tooltip = entry.item != nullptr ? entry.item->tooltip : CString();
        if (rect.IsRectEmpty() || entry.tooltip.IsEmpty()) continue;
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_SUBCLASS | TTF_TRANSPARENT;
        tool.hwnd = m_pWnd->GetSafeHwnd();
        tool.uId = i + 1;
        tool.rect = rect;
        tool.lpszText = const_cast<LPSTR>(entry.tooltip.GetString());
        ::SendMessage(m_hTooltip, TTM_ADDTOOLA, 0, LPARAM(&tool));
    }
}

void CKTBreadcrumbImpl::RecalcLayout()
{
    // CancelMenus and NotifySelectionChanged can run other code that asks for a layout again; the
    // flag turns such a nested call into nothing. Every return below has to clear it, or no layout
    // would be made any more.
    if (m_bInLayout) return;
    m_bInLayout = TRUE;
    CancelMenus();
    // Has to come before m_layout.clear(), which would lose the numbers of the tools to delete.
    RemoveTooltips();
    m_bLayoutDirty = FALSE;
    m_nHotIndex = kNoHot;
    m_nHotPart = BCCHT_CLIENT;
    m_rectIcon.SetRectEmpty();
    m_rectOverflow.SetRectEmpty();
    m_layout.clear();
    m_nOverflowState = kOverflowNormal;
    m_bShowRoot = FALSE;

    CRect area;
    m_pWnd->GetClientRect(area);
    // A flush breadcrumb starts one pixel left of the client area and keeps its full height.
    // Otherwise the shift is undone and one pixel is left free at the top, right and bottom.
    area.left -= 1;
    if ((m_pWnd->GetStyle() & BCCS_FLUSH) == 0) {
        area.left += 1;
        area.DeflateRect(0, 1, 1, 1);
    }
    if (area.Width() < 2 || area.Height() < 2) {
        m_bInLayout = FALSE;
        return;
    }
    if (m_hImageList != nullptr) {
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(m_hImageList, &cx, &cy);
        m_rectIcon.left = area.left + Scaled(kCrumbIconGap);
        m_rectIcon.right = m_rectIcon.left + cx;
        // Centres the icon: a height of 24 and an icon of 16 leave 4 pixels above it. An icon
        // taller than the area starts at its top.
        m_rectIcon.top = area.Height() > cy ? area.top + (area.Height() - cy) / 2 : area.top;
        m_rectIcon.bottom = m_rectIcon.top + cy;
        area.left = m_rectIcon.right + Scaled(kCrumbIconGap);
    }
    const UINT margin = GetEffectiveRightMargin();
    // The selection has to be valid before it is read here, as the root test and the walk below
    // both start from m_pSelected.
    if (ValidateSelection()) NotifySelectionChanged();
    _BREADCRUMBITEM* root = GetRoot();
    m_bShowRoot = (m_pSelected == root || (m_pWnd->GetStyle() & BCCS_SHOWROOT) != 0) && !root->text.IsEmpty();

    // Collect from the selection outwards while there is room; the selection always stays.
    struct Entry {
        _BREADCRUMBITEM* item;
        int text, arrow;
    };
    std::vector<Entry> kept;
    CClientDC dc(m_pWnd);
    const HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), GetFont());
    int available = area.Width() - int(margin);
    for (_BREADCRUMBITEM* item = m_pSelected; item != nullptr && available > 0; item = item->parent) {
        Entry entry{item, 0, 0};
        // A root whose text is not shown gets text width 0, but keeps its arrow if it has
        // sub-items. An entry with neither is skipped.
        if (item != root || m_bShowRoot) entry.text = dc.GetTextExtent(item->text).cx + Scaled(kCrumbTextPadding);
        if (GetSubItemCount(item) > 0) entry.arrow = Scaled(kCrumbArrowWidth);
        if (entry.text == 0 && entry.arrow == 0) continue;
        available -= entry.text + entry.arrow;
        // With 200 available, a selection of 93 leaves 107 and a parent of 83 leaves 24; a
        // grandparent of 73 would give -49, so it is dropped and the loop ends. The first entry is
        // kept even if it is too wide by itself.
        if (available >= 0 || kept.empty()) kept.push_back(entry);
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);

    // Place them from the outermost kept one down to the selection.
    int x = area.left;
    // The outermost kept entry is not the root, so ancestors were cut off and need the overflow
    // button. Its width was not taken from the available room; the placing below makes up for it
    // by narrowing text.
    if (!kept.empty() && kept.back().item != root) {
        m_rectOverflow.SetRect(x, area.top, x + Scaled(kCrumbOverflowWidth), area.bottom);
        x += Scaled(kCrumbOverflowWidth);
    }
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        const bool selected = it->item == m_pSelected;
        // The selected item is always laid out; the others only while there is room.
        if (x >= area.right && !selected) continue;
        int text = it->text;
        // With the right edge at 200, x at 150 and an arrow of 13, a text of 80 is cut to 37. At x
        // 180 only 7 would remain, so the minimum of 12 applies.
        if (text + it->arrow + x > area.right) text = std::max(area.right - it->arrow - x, Scaled(kCrumbMinTextWidth));
        int left = x;
        // Even the minimum can overrun: 180 + 12 + 13 is 205, past 200. The selection then moves
        // left to 175, and what was placed beyond that point is clipped so that nothing overlaps.
        if (selected && left + text + it->arrow > area.right) {
            left = std::max(area.left, area.right - text - it->arrow);
            ClipLayoutAt(left);
        }
        LAYOUT_ITEM entry;
        entry.item = it->item;
        // The second test matters for entries with only an arrow: narrowing may have raised their
        // text from 0 to the minimum width.
        if (text > 0 && it->text > 0) {
            entry.rectText.SetRect(left, area.top, left + text, area.bottom);
            entry.rectText.IntersectRect(entry.rectText, area);
            left += text;
        }
        if (it->arrow > 0) {
            entry.rectArrow.SetRect(left, area.top, left + it->arrow, area.bottom);
            entry.rectArrow.IntersectRect(entry.rectArrow, area);
            left += it->arrow;
        }
        x = left;
        m_layout.push_back(entry);
    }
    // Comes last, since ClipLayoutAt may still change rectangles until the loop is done.
    AddTooltips();
    m_bInLayout = FALSE;
}

// Entries are emptied, not removed, so positions in m_layout stay valid. Hit testing passes over
// an empty rectangle, and ShowOverflowMenu counts an entry without a text rectangle as hidden.
void CKTBreadcrumbImpl::ClipLayoutAt(int right)
{
    auto clip = [right](CRect& rect) {
        rect.right = std::min(rect.right, right);
        if (rect.right <= rect.left) rect.SetRectEmpty();
    };
    clip(m_rectOverflow);
    for (LAYOUT_ITEM& entry : m_layout) {
        clip(entry.rectText);
        clip(entry.rectArrow);
    }
}

// Tests from the most specific part to the least, so order decides. Both outputs are optional and
// are reset first; *index is a layout position, kOverflowHot or kNoHot.
UINT CKTBreadcrumbImpl::HitTest(CPoint point, _BREADCRUMBITEM** item, int* index) const
{
    if (item != nullptr) *item = nullptr;
    if (index != nullptr) *index = kNoHot;
    CRect client;
    m_pWnd->GetClientRect(client);
    if (!client.PtInRect(point)) return BCCHT_NOWHERE;
    CWnd* edit = m_pWnd->GetWindow(GW_CHILD);
    // While a child window is visible the whole client area counts as plain, so the crumbs do not
    // react under it.
    if (edit != nullptr && edit->IsWindowVisible()) return BCCHT_CLIENT;
    if (m_rectIcon.PtInRect(point)) return BCCHT_ICON;
    if (m_rectOverflow.PtInRect(point)) {
        if (index != nullptr) *index = kOverflowHot;
        return BCCHT_OVERFLOW;
    }
    for (size_t i = 0; i < m_layout.size(); ++i) {
        const LAYOUT_ITEM& entry = m_layout[i];
        const UINT part =
            entry.rectText.PtInRect(point) ? BCCHT_ITEM : (entry.rectArrow.PtInRect(point) ? BCCHT_ITEMARROW : 0);
        if (part == 0) continue;
        if (item != nullptr) *item = entry.item;
        if (index != nullptr) *index = int(i);
        return part;
    }
    if ((m_pWnd->GetStyle() & BCCS_EDITABLE) != 0) {
        // Crumbs were ruled out above, so what is left to the right of the icon is free space for
        // starting an edit.
        if (!m_rectIcon.IsRectEmpty()) client.left = m_rectIcon.right + 2;
        if (client.PtInRect(point)) return BCCHT_EDITAREA;
    }
    return BCCHT_CLIENT;
}

void CKTBreadcrumbImpl::SetHot(int index, int part)
{
    const int count = int(m_layout.size());
    if (m_bMenuActive && index != m_nHotIndex) {
        // While a menu is open, moving to no element at all leaves both the menu and the hot mark
        // alone. Moving to another crumb or the overflow button closes the menu and has OnTimer
        // open the new one.
        if (index < kOverflowHot || index >= count) return;
        CancelMenus();
        m_bReopenMenu = TRUE;
    }
    if (!m_rectHot.IsRectEmpty()) m_pWnd->InvalidateRect(m_rectHot, FALSE);
    m_nHotIndex = index;
    m_nHotPart = part;
    if ((index < 0 || index >= count) && (part == BCCHT_ITEM || part == BCCHT_ITEMARROW)) m_nHotPart = BCCHT_CLIENT;
    CRect rect;
    if (m_nHotPart == BCCHT_ICON || m_nHotPart == BCCHT_OVERFLOW) {
        // Icon and overflow button light up as one area, as they open the same menu.
        rect.UnionRect(m_rectIcon, m_rectOverflow);
    } else if ((m_nHotPart == BCCHT_ITEM || m_nHotPart == BCCHT_ITEMARROW) && index >= 0 && index < count) {
        rect.UnionRect(m_layout[size_t(index)].rectText, m_layout[size_t(index)].rectArrow);
    }
    if (rect.IsRectEmpty()) {
        if (m_hTooltip != nullptr && ::IsWindow(m_hTooltip)) ::SendMessage(m_hTooltip, TTM_POP, 0, 0);
        // With nothing hot the whole client area is remembered as m_rectHot, so the next change
        // invalidates all of it.
        m_pWnd->GetClientRect(rect);
    } else {
        m_pWnd->InvalidateRect(rect, FALSE);
    }
    m_hHotWnd = m_pWnd->GetSafeHwnd();
    m_rectHot = rect;
}

void CKTBreadcrumbImpl::UpdateHot()
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // With a menu open and the cursor over another window, such as the menu itself, the hot mark
    // stays on the crumb the menu belongs to.
    if (m_bMenuActive && ::WindowFromPoint(cursor) != m_pWnd->GetSafeHwnd()) return;
    CPoint point = cursor;
    m_pWnd->ScreenToClient(&point);
    _BREADCRUMBITEM* item = nullptr;
    int index = kNoHot;
    const UINT part = HitTest(point, &item, &index);
    // While a crumb is pressed and no menu is open, only that crumb may be hot; over anything else
    // the mark is dropped below.
    if (m_pPressed == nullptr || m_bMenuActive || item == m_pPressed) {
        const BOOL focused = ::GetFocus() == m_pWnd->GetSafeHwnd();
        // With the focus here the keyboard may have set the hot mark, so a cursor over an empty
        // part does not clear it.
        if (focused && (part == BCCHT_CLIENT || part == BCCHT_ICON || part == BCCHT_EDITAREA)) return;
        if (index != m_nHotIndex || int(part) != m_nHotPart) SetHot(index, int(part));
        if (m_pPressed != nullptr) Repaint();
        return;
    }
    SetHot(kNoHot, BCCHT_CLIENT);
    Repaint();
}

// Prefers the overflow button, then the first entry with anything visible, its text before its
// arrow. Fully clipped entries are passed over; FALSE means there was nothing to mark.
BOOL CKTBreadcrumbImpl::FocusFirst()
{
    if (!m_rectOverflow.IsRectEmpty()) {
        SetHot(kOverflowHot, BCCHT_OVERFLOW);
        return TRUE;
    }
    for (size_t i = 0; i < m_layout.size(); ++i) {
        const LAYOUT_ITEM& entry = m_layout[i];
        if (entry.item == nullptr) continue;
        if (!entry.rectText.IsRectEmpty()) {
            SetHot(int(i), BCCHT_ITEM);
            return TRUE;
        }
        if (!entry.rectArrow.IsRectEmpty()) {
            SetHot(int(i), BCCHT_ITEMARROW);
            return TRUE;
        }
    }
    return FALSE;
}
