/*
 * Keeps the tab records of a tab window in m_tabs and does the work that does not depend on how
 * tabs are drawn: inserting, removing, showing, ordering, colouring, measuring and saving them.
 * Tabs are addressed by index, so each change of the list must also carry m_active and
 * m_previousActive along and drop or rebuild m_displayOrder, which holds indices too. Changes
 * usually end in RecalcTabLayout, and a new active tab is reported through FireChangeActiveTab to
 * the parent window and then the frame. Loading saved state only fills m_restored and its
 * companions; it creates no tabs.
 */
#include "toolkit/docking/KTBaseTabWnd.h"

#include <algorithm>

#include "platform/afxgdi/CImageList.h"
#include "platform/mfc/Archive.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTTabDropTarget.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTTopLevelFrame.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTBaseTabWnd, CKTWnd)

BEGIN_MESSAGE_MAP(CKTBaseTabWnd, CKTWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kDeepPalette[CKTBaseTabWnd::kPaletteSize] = {
    0xF2D4C5, 0x78DCFF, 0xA1CEBE, 0xA1A0F0, 0xE1A8BC, 0xB6C19C, 0x86B8F7, 0xC2ADD9,
    0xD7C2A5, 0xBEA6B3, 0xA3D6EA, 0x7DFAF6, 0x9DE9B5, 0xCFC35F, 0x8383C1, 0xD5CACA};
constexpr COLORREF kShallowPalette[] = {0x00FF00, 0xFFFF00, 0xFF00FF, 0xC0C0C0, 0x00FFFF};
constexpr int kShallowColourBits = 8;  // at or below this depth the five-colour palette
constexpr LONG kMaxSavedTabs = 4096;   // more tabs than any saved state can name
constexpr double kHighContrastDarkening = 0.45;

// The label as given: text, or a string resource id when the pointer's value is small.
CString LabelOf(LPCSTR label)
{
    if (label == nullptr) return CString();
    // Follows the MAKEINTRESOURCE convention: a pointer value of at most 0xFFFF is an id, not an
    // address, and must not be read as text.
    if (reinterpret_cast<UINT_PTR>(label) <= 0xFFFF) {
        // Zeroed first, so a string that cannot be loaded gives an empty label.
        char buffer[256] = {};
        AfxLoadString(static_cast<UINT>(reinterpret_cast<UINT_PTR>(label)), buffer, sizeof buffer);
        return CString(buffer);
    }
    return CString(label);
}

// An active in-place frame, when one is recorded, stands for the tab
// window's top-level frame (a recorded detached frame does not: the main
// frame's tabs keep talking to their own frame).
CFrameWnd* NotificationFrame(const CWnd& tabs)
{
    CFrameWnd* recorded = KTGetTopLevelFrameRecord();
    auto* detached = dynamic_cast<CKTMDIFrameWnd*>(recorded);
    if (recorded != nullptr && (detached == nullptr || !detached->IsDetached())) return recorded;
    return tabs.GetTopLevelFrame();
}

// Climbs from parent frame to parent frame, since the toolkit frame may sit several levels up;
// OnCreate turns wrapping off when there is none.
bool HasToolkitFrameAbove(const CWnd& window)
{
    for (CFrameWnd* frame = window.GetParentFrame(); frame != nullptr; frame = frame->GetParentFrame()) {
        if (KTFrameImplOf(frame) != nullptr) return true;
    }
    return false;
}

}  // namespace

CKTBaseTabWnd::CKTBaseTabWnd() { InitAutoColors(); }

// Frees the records but not the tab windows. After OnDestroy the list is already empty, so the
// loop matters for tabs still held when that handler has not run.
CKTBaseTabWnd::~CKTBaseTabWnd()
{
    for (CKTTabInfo* info : m_tabs) delete info;
    m_tabs.clear();
    DestroyTooltips();
}

// ---- tabs ----

void CKTBaseTabWnd::InsertTab(CWnd* window, LPCSTR labelText, int position, int image, BOOL detachable)
{
    const CString label = LabelOf(labelText);
    if (GetSafeHwnd() != nullptr && !IsWindowVisible() && !m_keepHidden) ShowWindow(SW_SHOWNOACTIVATE);
    const int count = GetTabsNum();
    // A position out of range, such as -1, means the end.
    if (position < 0 || position > count) position = count;
    // Keeps the new-tab pseudo tab last: with three tabs, the third being the pseudo tab, an
    // append at 3 becomes an insert at 2.
    if (m_newTabShown && position == count && count > 0 && m_tabs.back()->m_newTabPseudoTab) position = count - 1;

    window = WrapWindowIfNeeded(window, label, detachable);
    // Fetched before the insertion, while m_active still points at the right record; the window is
    // needed further down to hide it or keep it on top.
    CWnd* activeWindow = GetTabWndNoWrapper(m_active);
    // Checked after wrapping, because the wrapper may be the docking bar that makes the tab
    // detachable. A window that is no docking bar loses the flag.
    if (detachable && (window == nullptr || !window->IsKindOf(RUNTIME_CLASS(CKTDockingControlBar)))) {
        detachable = FALSE;
    }
    // The id stays with the record when indices shift, so FindTabById can find a tab again after a
    // move.
    auto* info = new CKTTabInfo(label, image, window, m_nextId++, detachable);
    m_tabs.insert(m_tabs.begin() + position, info);
    AddTabTools(*info);
    m_lastInserted = position;

    // The display order lists indices of the old tab row, which the insertion has shifted.
    m_displayOrder.clear();
    ClearSelection();
    OnTabsChanged();
    RecalcTabLayout();

    // The count was taken before the insertion, so this asks whether there were tabs already.
    if (count > 0) {
        m_previousActive = m_active;
        if (m_active >= 0 && position == m_active) {
            // Inserted at the active place: the new tab takes it.
            m_previousActive = m_active + 1;
            // The index in m_active stays the same but now names the new tab, so the windows are
            // swapped by hand. With tab 2 active and an insert at 2, the old tab moves to 3 and
            // m_previousActive becomes 3.
            if (m_hideInactive) ShowTabWindow(activeWindow, FALSE);
            ShowTabWindow(window, TRUE);
        } else {
            if (m_active >= 0 && position < m_active) {
                // Inserted before the active tab: the same tab stays active.
                ++m_active;
                m_previousActive = m_active;
            }
            if (m_hideInactive) ShowTabWindow(window, FALSE);
        }
    } else if (!IsMDITabs()) {
        // The first tab becomes active at once, except among document tabs, which get no
        // activation here.
        ActivateTab(0);
    }
    if (!m_hideInactive && !m_selectorMode && activeWindow != nullptr && !IsMDITabs() && GetSafeHwnd() != nullptr &&
        IsWindowVisible() && activeWindow->GetSafeHwnd() != nullptr) {
        // When inactive windows are not hidden, the newcomer could cover the active one; this puts
        // the active window back on top without moving, sizing or activating it.
        activeWindow->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void CKTBaseTabWnd::AddTab(CWnd* window, LPCSTR label, int image, BOOL detachable)
{
    if (window == nullptr || window->GetDlgCtrlID() == -1) return;
    int position = GetTabsNum();
    // Setting 1 puts new tabs first, 2 right after the active tab and 3 in its place; other values
    // append. With tab 2 active, 2 gives position 3, while 3 gives position 2, where InsertTab
    // makes the new tab the active one. With no active tab, 2 and 3 give position 0.
    switch (m_newTabPosition) {
    case 1: position = 0; break;
    case 2: position = m_active >= 0 ? m_active + 1 : 0; break;
    case 3: position = m_active >= 0 ? m_active : 0; break;
    default: break;
    }
    InsertTab(window, label, position, image, detachable);
}

int CKTBaseTabWnd::AddTabByLabelId(CWnd* window, UINT labelId, int image, BOOL detachable)
{
    if (window == nullptr || window->GetDlgCtrlID() == -1) return -1;
    // AddTab returns nothing, so the growth of the list tells whether a tab was really added and
    // m_lastInserted can be used.
    const int before = GetTabsNum();
    AddTab(window, LabelOf(MAKEINTRESOURCEA(labelId)), image, detachable);
    return GetTabsNum() > before ? m_lastInserted : -1;
}

int CKTBaseTabWnd::InsertTabByLabelId(CWnd* window, UINT labelId, int position, int image, BOOL detachable)
{
    if (window == nullptr || window->GetDlgCtrlID() == -1) return -1;
    InsertTab(window, LabelOf(MAKEINTRESOURCEA(labelId)), position, image, detachable);
    return m_lastInserted;
}

// Destroys the record and, if asked and m_autoDestroy allows it, the window. It leaves m_tabs
// alone: the caller must take the pointer out of the list.
void CKTBaseTabWnd::DeleteTab(CKTTabInfo* info, BOOL destroyWindow)
{
    RemoveTabTools(*info);
    // The window may already be gone while its record lives on, so the handle is checked before
    // DestroyWindow.
    if (destroyWindow && m_autoDestroy && info->m_window != nullptr && ::IsWindow(info->m_window->GetSafeHwnd())) {
        info->m_window->DestroyWindow();
    }
    delete info;
}

BOOL CKTBaseTabWnd::RemoveTab(int tab, BOOL recalculate)
{
    if (!IsValidTab(tab)) return FALSE;
    // Must come before the erase, while the index still names this tab.
    StopTabAnimation(tab, FALSE);
    if (GetTabsNum() == 1) {
        // The last tab takes the shorter way, which also resets the ids and the palette position
        // and reports -1 as the active tab.
        RemoveAllTabs();
        return TRUE;
    }
    CKTTabInfo* info = m_tabs[tab];
    if (info->m_newTabPseudoTab) return FALSE;  // it goes only when the new-tab button is hidden
    // The record leaves the list before its window is destroyed, so code that runs during the
    // destruction no longer finds it by index.
    m_tabs.erase(m_tabs.begin() + tab);
    m_displayOrder.clear();
    DeleteTab(info, TRUE);

    const BOOL removedActive = tab == m_active;
    // The candidate is the tab to activate next, in the numbering after the erase.
    int candidate = m_active;
    if (m_active >= tab) {
        if (m_pickLastVisible) {
            LastVisibleTab(candidate);
        } else {
            candidate = -1;
            // The loop has no break, so the lowest visible index from the gap onwards wins. After
            // removing active tab 2 of 0 to 4, the old tab 3 sits at 2 and is chosen if visible.
            for (int i = GetTabsNum() - 1; i >= tab; --i) {
                if (m_tabs[i]->m_visible) candidate = i;
            }
            // With no visible tab after the gap, the hidden one in it still serves as a starting
            // point: NextVisibleTab wraps round from there and finds the first visible tab from 0.
            if (candidate < 0 && tab < GetTabsNum()) candidate = tab;
            // Runs only when the removed tab was the last one; it looks for the nearest visible
            // tab to the left.
            for (int i = tab - 1; candidate < 0 && i >= 0; --i) {
                if (m_tabs[i]->m_visible) candidate = i;
            }
        }
    }
    // The active tab before the removed one stays active as it is; it is
    // not activated a second time.
    const BOOL activeStays = m_active >= 0 && tab > m_active;
    if (!removedActive && m_returnToPrevious) {
        // The same tab stays active, one place further left: active 4 becomes 3 when tab 1 goes.
        if (tab < m_active) --m_active;
    } else if (!activeStays) {
        m_active = -1;
    }
    // With m_returnToPrevious set, m_previousActive keeps its old numbering for now, since the
    // choice of the next tab below still compares it with the removed index.
    if (!m_returnToPrevious) {
        if (m_previousActive == tab) m_previousActive = -1;
        else if (m_previousActive > tab) --m_previousActive;
    }
    ClearSelection();
    OnTabsChanged();
    // Without recalculation there is no layout, activation or notification either, and m_active
    // may be left at -1; the caller has to follow up.
    if (!recalculate) return TRUE;

    RecalcTabLayout();
    if (activeStays) {
        FireChangeActiveTab(m_active);
        return TRUE;
    }
    if (candidate < 0) return TRUE;
    if (m_returnToPrevious && m_previousActive >= 0) {
        if (!removedActive) {
            if (m_previousActive == tab) m_previousActive = -1;
            else if (m_previousActive > tab) --m_previousActive;
            // The active tab is unchanged, but its index may have moved, so the parent hears it
            // again.
            FireChangeActiveTab(m_active);
            return TRUE;
        }
        // Translates the previous tab to the new numbering: if active tab 1 was removed and tab 3
        // was active before it, the candidate is 2.
        candidate = m_previousActive > tab ? m_previousActive - 1 : m_previousActive;
    }
    int next = -1;
    // The candidate may be hidden, so the search starts at it and wraps round; if no tab is
    // visible, next stays -1.
    NextVisibleTab(candidate, next);
    ActivateTab(next);
    FireChangeActiveTab(m_active);
    return TRUE;
}

// Empties the row but keeps the new-tab pseudo tab, which has no document behind it and goes only
// with its button. Ids start again at 1, so an id kept from before this call may later name
// another tab.
void CKTBaseTabWnd::RemoveAllTabs()
{
    m_active = -1;
    m_previousActive = -1;
    m_nextId = 1;
    m_nextPaletteIndex = 0;
    CKTTabInfo* pseudo = nullptr;
    for (int i = GetTabsNum() - 1; i >= 0; --i) {
        // Works by index, so the list stays filled until the loop is over and is cleared
        // afterwards.
        StopTabAnimation(i, FALSE);
        CKTTabInfo* info = m_tabs[i];
        if (info->m_newTabPseudoTab) pseudo = info;
        else DeleteTab(info, TRUE);
    }
    m_tabs.clear();
    if (pseudo != nullptr) {
        pseudo->m_id = m_nextId++;
        m_tabs.push_back(pseudo);
    }
    m_lastInserted = -1;
    m_displayOrder.clear();
    ClearSelection();
    OnTabsChanged();
    RecalcTabLayout();
    // Index -1 tells the listeners that no tab is active.
    FireChangeActiveTab(-1);
}

// Teardown for OnDestroy: the pseudo tab goes as well, and neither layout nor notifications
// follow, as the window itself is going away.
void CKTBaseTabWnd::ClearTabs()
{
    for (CKTTabInfo* info : m_tabs) {
        // Every record goes, also those of stale windows and of bars that
        // delete themselves when destroyed here.
        const BOOL alive = info->m_window != nullptr && ::IsWindow(info->m_window->GetSafeHwnd());
        DeleteTab(info, alive);
    }
    m_tabs.clear();
    m_displayOrder.clear();
    m_active = -1;
    m_lastInserted = -1;
}

BOOL CKTBaseTabWnd::ShowTab(int tab, BOOL show, BOOL recalculate, BOOL activate)
{
    // Tab() reads -1 as the active tab, but showing and hiding need a real index, so a negative
    // one is refused here.
    CKTTabInfo* info = Tab(tab);
    if (info == nullptr || tab < 0) return FALSE;
    if (info->m_visible == show) return TRUE;
    // Counted before the flag changes: zero means that this call brings the first visible tab.
    const int visibleBefore = GetVisibleTabCount();
    info->m_visible = show;
    int replacement = -1;
    if (!show) {
        if (m_hideInactive) ShowTabWindow(info->m_window, FALSE);
        // A hidden active tab hands over to the nearest visible tab on its right, else the nearest
        // on its left. With 0, 1 and 3 visible, hiding active tab 1 picks 3, not 0.
        if (tab == m_active) {
            for (int i = GetTabsNum() - 1; i > tab; --i) {
                if (m_tabs[i]->m_visible) replacement = i;
            }
            for (int i = tab - 1; replacement < 0 && i >= 0; --i) {
                if (m_tabs[i]->m_visible) replacement = i;
            }
            m_active = -1;
        }
    } else {
        // Showing a tab does not take the activation away from another one, unless nothing was
        // visible before.
        replacement = visibleBefore == 0 ? tab : m_active;
    }
    if (recalculate) RecalcTabLayout();
    // Activates in three cases: the active tab was hidden and has a replacement, the caller asked
    // for it, or the row had no visible tab.
    if ((replacement >= 0 && m_active == -1) || activate || visibleBefore == 0) {
        if (activate && show) replacement = tab;
        ActivateTab(replacement);
        FireChangeActiveTab(m_active);
    }
    return TRUE;
}

BOOL CKTBaseTabWnd::IsTabVisible(int tab) const
{
    const CKTTabInfo* info = IsValidTab(tab) ? m_tabs[tab] : nullptr;
    return info != nullptr && info->m_visible;
}

int CKTBaseTabWnd::GetVisibleTabCount() const
{
    return static_cast<int>(std::count_if(m_tabs.begin(), m_tabs.end(), [](CKTTabInfo* t) { return t->m_visible; }));
}

// Counts from one, not zero: with tabs 0 and 2 visible, n = 2 returns 2. A value of n that is
// zero, negative or too large returns -1.
int CKTBaseTabWnd::VisibleTabIndex(int n) const
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        if (m_tabs[i]->m_visible && --n == 0) return i;
    }
    return -1;
}

// Searches from the given index, itself included, to the end and then from 0 up to it. With 1 and
// 2 hidden out of four tabs, starting at 2 gives 3; if 3 is hidden as well, it gives 0. When
// nothing is visible, tab is -1 and the result null.
CWnd* CKTBaseTabWnd::NextVisibleTab(int from, int& tab) const
{
    tab = -1;
    const int count = GetTabsNum();
    for (int i = std::max(from, 0); i < count; ++i) {
        if (m_tabs[i]->m_visible) {
            tab = i;
            return m_tabs[i]->m_window;
        }
    }
    if (from > 0) {
        for (int i = 0; i < std::min(from, count); ++i) {
            if (m_tabs[i]->m_visible) {
                tab = i;
                return m_tabs[i]->m_window;
            }
        }
    }
    return nullptr;
}

CWnd* CKTBaseTabWnd::LastVisibleTab(int& tab) const
{
    tab = -1;
    for (int i = GetTabsNum() - 1; i >= 0; --i) {
        if (m_tabs[i]->m_visible) {
            tab = i;
            return m_tabs[i]->m_window;
        }
    }
    return nullptr;
}

CKTTabInfo* CKTBaseTabWnd::Tab(int tab) const
{
    // Index -1 stands for the active tab here, unlike in TabInfo, and still gives null when there
    // is none.
    if (tab == -1) tab = m_active;
    return IsValidTab(tab) ? m_tabs[tab] : nullptr;
}

const CKTTabInfo* CKTBaseTabWnd::TabInfo(int tab) const { return IsValidTab(tab) ? m_tabs[tab] : nullptr; }

int CKTBaseTabWnd::FindTabById(int id) const
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        if (m_tabs[i]->m_id == id) return i;
    }
    return -1;
}

int CKTBaseTabWnd::GetTabID(int tab) const { return IsValidTab(tab) ? m_tabs[tab]->m_id : -1; }

int CKTBaseTabWnd::FindTabByWnd(CWnd* window) const
{
    if (window == nullptr) return -1;
    for (int i = 0; i < GetTabsNum(); ++i) {
        CWnd* own = m_tabs[i]->m_window;
        // A caller may know only the window inside a wrapper. It matches when the tab's own window
        // is a docking bar, is the direct parent of the given window, and GetTabWnd names that
        // window as the tab's content.
        if (own == window || (own != nullptr && own->GetSafeHwnd() != nullptr &&
                              own->GetSafeHwnd() == ::GetParent(window->GetSafeHwnd()) &&
                              own->IsKindOf(RUNTIME_CLASS(CKTDockingControlBar)) &&
                              GetTabWnd(i) == window)) {
            return i;
        }
    }
    return -1;
}

int CKTBaseTabWnd::TabFromPoint(CPoint point) const
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        // Hidden tabs are passed over because their rectangles may be left from an earlier layout.
        if (m_tabs[i]->m_visible && m_tabs[i]->m_rect.PtInRect(point)) return i;
    }
    return -1;
}

BOOL CKTBaseTabWnd::GetTabRect(int tab, CRect& rect) const
{
    rect.SetRectEmpty();
    if (!IsTabVisible(tab)) return FALSE;
    rect = m_tabs[tab]->m_rect;
    return TRUE;
}

BOOL CKTBaseTabWnd::GetTabLabel(int tab, CString& label) const
{
    const CKTTabInfo* info = TabInfo(tab);
    if (info == nullptr) return FALSE;
    // An icon-only tab reports an empty label with TRUE; the stored text stays in the record and
    // is still what Serialize writes.
    label = info->m_iconOnly ? CString() : info->m_label;
    return TRUE;
}

CString CKTBaseTabWnd::GetTabLabel(int tab) const
{
    CString label;
    GetTabLabel(tab, label);
    return label;
}

BOOL CKTBaseTabWnd::SetTabLabel(int tab, const CString& label)
{
    CKTTabInfo* info = IsValidTab(tab) ? m_tabs[tab] : nullptr;
    // An empty label is refused and the old one stays.
    if (info == nullptr || label.IsEmpty()) return FALSE;
    info->m_label = label;
    // The tooltip tools are made again for the new label, unless the tooltips are custom ones.
    if (!m_customTooltips) {
        RemoveTabTools(*info);
        AddTabTools(*info);
    }
    RecalcTabLayout();
    return TRUE;
}

int CKTBaseTabWnd::GetTabImageIndex(int tab) const { return IsValidTab(tab) ? m_tabs[tab]->m_image : -1; }

BOOL CKTBaseTabWnd::SetTabImageIndex(int tab, int image)
{
    if (!IsValidTab(tab)) return FALSE;
    // The tab's own icon is dropped first, so that HasTabImage afterwards depends on the image
    // index alone.
    m_tabs[tab]->SetIcon(nullptr);
    m_tabs[tab]->m_image = image;
    RecalcTabLayout();
    return TRUE;
}

CSize CKTBaseTabWnd::IconImageSize(HICON icon) const
{
    // At least the small-icon size of the window's DPI.
    CSize size = globalUtils.GetSmallIconSize(GetSafeHwnd());
    ICONINFO iconInfo{};
    // GetIconInfo hands out copies of both bitmaps, which must be deleted here on each path or
    // they leak. A monochrome icon has no colour bitmap and keeps the small-icon size.
    if (icon != nullptr && ::GetIconInfo(icon, &iconInfo)) {
        BITMAP bitmap{};
        if (iconInfo.hbmColor != nullptr && ::GetObject(iconInfo.hbmColor, sizeof(bitmap), &bitmap) != 0) {
            size.cx = std::max<LONG>(size.cx, bitmap.bmWidth);
            size.cy = std::max<LONG>(size.cy, bitmap.bmHeight);
        }
        if (iconInfo.hbmColor != nullptr) ::DeleteObject(iconInfo.hbmColor);
        if (iconInfo.hbmMask != nullptr) ::DeleteObject(iconInfo.hbmMask);
    }
    return size;
}

BOOL CKTBaseTabWnd::SetTabIcon(int tab, HICON icon)
{
    if (!IsValidTab(tab)) return FALSE;
    m_tabs[tab]->SetIcon(icon);
    if (icon != nullptr) {
        const CSize size = IconImageSize(icon);
        // The common image size only grows here: a 32 pixel icon after a 16 pixel one raises it,
        // and going back to 16 does not lower it. RefitIconImageSize works it out afresh.
        m_imageSize.cx = std::max(m_imageSize.cx, size.cx);
        m_imageSize.cy = std::max(m_imageSize.cy, size.cy);
    }
    // Updates the height of the tab area but not the tab rectangles; a caller whose icon changed
    // size must also call RecalcTabLayout, as UpdateTabIcon does.
    CalcTabAreaHeight();
    return TRUE;
}

void CKTBaseTabWnd::RefitIconImageSize()
{
    // Copies scaled for the old DPI are made again when next asked for.
    for (CKTTabInfo* info : m_tabs) info->SetScaledIcon(nullptr);
    CSize size(0, 0);
    for (const CKTTabInfo* info : m_tabs) {
        // One tab with an image index is enough to keep m_imageSize as it is, since all tabs share
        // one size.
        if (info->m_image >= 0) return;  // the image list decides
        if (info->Icon() == nullptr) continue;
        const CSize own = IconImageSize(info->Icon());
        size.cx = std::max(size.cx, own.cx);
        size.cy = std::max(size.cy, own.cy);
    }
    m_imageSize = size;
}

HICON CKTBaseTabWnd::GetTabIcon(int tab) const
{
    if (!IsValidTab(tab)) return nullptr;
    CKTTabInfo* info = m_tabs[tab];
    const HICON own = info->Icon();
    if (own == nullptr || !CKTVisualManager::Current()->IsHiDpiImagesWanted()) return own;
    // The scaled copy is made at the first request and kept in the record, so painting does not
    // copy the icon each time; RefitIconImageSize drops it when it no longer fits.
    if (info->ScaledIcon() == nullptr) {
        const CSize size = CKTGlobalUtils::GetIconSize(own);
        const HWND window = GetSafeHwnd();
        info->SetScaledIcon(static_cast<HICON>(::CopyImage(own, IMAGE_ICON, globalUtils.ScaleIntForWindow(size.cx, window),
                                                           globalUtils.ScaleIntForWindow(size.cy, window), 0)));
    }
    // If the copy could not be made, the unscaled icon is shown instead.
    return info->ScaledIcon() != nullptr ? info->ScaledIcon() : own;
}

BOOL CKTBaseTabWnd::HasTabImage(int tab) const
{
    const CKTTabInfo* info = TabInfo(tab);
    // An image index counts only while an image size is known; after ClearImageList that size is
    // zero and an index alone is no image.
    return info != nullptr && (info->Icon() != nullptr || (info->m_image >= 0 && GetImageSize().cx > 0));
}

BOOL CKTBaseTabWnd::IsTabIconOnly(int tab) const { return IsValidTab(tab) && m_tabs[tab]->m_iconOnly; }

BOOL CKTBaseTabWnd::SetTabIconOnly(int tab, BOOL iconOnly, BOOL alwaysTooltip)
{
    if (!IsValidTab(tab)) return FALSE;
    m_tabs[tab]->m_iconOnly = iconOnly;
    m_tabs[tab]->m_alwaysTooltip = alwaysTooltip;
    RecalcTabLayout();
    return TRUE;
}

int CKTBaseTabWnd::GetTabFullWidth(int tab) const { return IsValidTab(tab) ? m_tabs[tab]->m_fullWidth : 0; }
BOOL CKTBaseTabWnd::IsTabDetachable(int tab) const { return IsValidTab(tab) && m_tabs[tab]->m_detachable; }

BOOL CKTBaseTabWnd::SetTabDetachable(int tab, BOOL detachable)
{
    if (!IsValidTab(tab)) return FALSE;
    m_tabs[tab]->m_detachable = detachable;
    return TRUE;
}

BOOL CKTBaseTabWnd::IsNewTabPseudoTab(int tab) const { return IsValidTab(tab) && m_tabs[tab]->m_newTabPseudoTab; }

BOOL CKTBaseTabWnd::IsTabSelected(int tab) const { return IsValidTab(tab) && m_tabs[tab]->m_selected; }

CRect CKTBaseTabWnd::GetTabCloseRect(int tab, BOOL& hot, BOOL& pressed) const
{
    hot = pressed = FALSE;
    if (!IsTabVisible(tab)) return CRect();
    hot = m_tabs[tab]->m_closeHot;
    pressed = m_tabs[tab]->m_closePressed;
    return m_tabs[tab]->m_closeRect;
}

BOOL CKTBaseTabWnd::IsFirstInDisplayOrder(int tab) const
{
    // The display order applies only while it covers each tab; otherwise the tabs show in index
    // order.
    if (static_cast<int>(m_displayOrder.size()) == GetTabsNum() && !m_displayOrder.empty()) {
        return m_displayOrder.front() == tab;
    }
    return tab == 0;
}

// ---- order ----

BOOL CKTBaseTabWnd::SetTabsOrder(const std::vector<int>& order)
{
    const int count = GetTabsNum();
    if (static_cast<int>(order.size()) != count) return FALSE;
    // Accepts only a permutation: an index out of range or named twice is refused before anything
    // changes, so no record can be lost or listed twice.
    std::vector<char> seen(count, 0);
    for (int index : order) {
        if (index < 0 || index >= count || seen[index]) return FALSE;
        seen[index] = 1;
    }
    std::vector<CKTTabInfo*> reordered;
    reordered.reserve(count);
    int active = -1, previous = -1;
    for (int position = 0; position < count; ++position) {
        reordered.push_back(m_tabs[order[position]]);
        // Finds where the active tab went: for the order 2, 0, 1 with tab 0 active, the new active
        // index is 1. No change of the active tab is reported.
        if (order[position] == m_active) active = position;
        if (order[position] == m_previousActive) previous = position;
    }
    m_tabs.swap(reordered);
    m_active = active;
    m_previousActive = previous;
    m_displayOrder.clear();
    RecalcTabLayout();
    return TRUE;
}

// Exchanges two records and lets the active and previous indices follow them, so the same tabs
// stay active and previous. Layout and painting are left to the caller.
void CKTBaseTabWnd::SwapTabs(int first, int second)
{
    if (!IsValidTab(first) || !IsValidTab(second) || first == second) return;
    if (m_tabs[first]->m_newTabPseudoTab || m_tabs[second]->m_newTabPseudoTab) return;
    std::swap(m_tabs[first], m_tabs[second]);
    auto follow = [&](int& index) {
        if (index == first) index = second;
        else if (index == second) index = first;
    };
    follow(m_active);
    follow(m_previousActive);
}

void CKTBaseTabWnd::MoveTab(int from, int to)
{
    const int count = GetTabsNum();
    // A target of -1 is valid and means the end.
    if (!IsValidTab(from) || to < -1 || to >= count || m_tabs[from]->m_newTabPseudoTab) return;
    // The new-tab pseudo-tab stays last.
    const BOOL pseudoLast = m_tabs.back()->m_newTabPseudoTab;
    if (pseudoLast && to == count - 1) --to;
    if (IsMDITabs()) {
        // Document tabs keep their indices: only the order they show in changes.
        if (static_cast<int>(m_displayOrder.size()) != count) {
            m_displayOrder.resize(count);
            // Starts from the order of the indices when no usable display order exists yet.
            for (int i = 0; i < count; ++i) m_displayOrder[i] = i;
        }
        // The target counts places after the tab has been taken out: moving 0 to 2 in 0, 1, 2, 3
        // gives 1, 2, 0, 3.
        m_displayOrder.erase(std::find(m_displayOrder.begin(), m_displayOrder.end(), from));
        if (to == -1 || to >= static_cast<int>(m_displayOrder.size())) m_displayOrder.push_back(from);
        else m_displayOrder.insert(m_displayOrder.begin() + to, from);
        RecalcTabLayout();
        return;
    }
    // With four tabs of which the last is the pseudo tab, the end is index 2, just before it.
    if (to == -1) to = pseudoLast ? count - 2 : count - 1;
    if (from == to) return;
    // Remembers the records instead of the indices, because the erase and the insert shift each
    // index between the two places.
    CKTTabInfo* active = IsValidTab(m_active) ? m_tabs[m_active] : nullptr;
    CKTTabInfo* previous = IsValidTab(m_previousActive) ? m_tabs[m_previousActive] : nullptr;
    CKTTabInfo* info = m_tabs[from];
    m_tabs.erase(m_tabs.begin() + from);
    m_tabs.insert(m_tabs.begin() + to, info);
    auto indexOf = [this](const CKTTabInfo* record) {
        const auto at = std::find(m_tabs.begin(), m_tabs.end(), record);
        return record == nullptr || at == m_tabs.end() ? -1 : static_cast<int>(at - m_tabs.begin());
    };
    m_previousActive = indexOf(previous);
    m_displayOrder.clear();
    // The active tab keeps being active at its new place, and the parent hears its index.
    if (const int moved = indexOf(active); moved != m_active) {
        m_active = moved;
        FireChangeActiveTab(m_active);
    }
    RecalcTabLayout();
}

void CKTBaseTabWnd::SetDisplayOrder(const std::vector<int>& order)
{
    // Cleared before the checks, so an order that does not fit the tabs leaves plain index order
    // rather than the old arrangement. The caller has to ask for a new layout.
    m_displayOrder.clear();
    const int count = GetTabsNum();
    if (static_cast<int>(order.size()) != count) return;
    std::vector<char> seen(count, 0);
    for (int index : order) {
        if (index < 0 || index >= count || seen[index]) return;
        seen[index] = 1;
    }
    m_displayOrder = order;
}

// ---- colours ----

COLORREF CKTBaseTabWnd::GetTabsBkColor() const
{
    return m_tabsBack == CKTTabInfo::kNoColour ? globalData.clrBtnFace : m_tabsBack;
}

COLORREF CKTBaseTabWnd::GetTabsTextColor() const
{
    return m_tabsText == CKTTabInfo::kNoColour ? globalData.clrBtnText : m_tabsText;
}

// Gives a tab its automatic colour at the first request, although the method is const: the colour
// is stored in the record and the palette position may move on. A colour set earlier wins over the
// palette, and without automatic colours an unset one is returned as it is.
COLORREF CKTBaseTabWnd::GetTabBkColor(int tab) const
{
    CKTTabInfo* info = IsValidTab(tab) ? m_tabs[tab] : nullptr;
    if (info == nullptr) return CKTTabInfo::kNoColour;
    if (info->m_backColour != CKTTabInfo::kNoColour || !m_autoColours || m_palette.empty()) {
        return info->m_backColour;
    }
    const int size = static_cast<int>(m_palette.size());
    COLORREF colour;
    // When tabs may be inserted before others, the index would give neighbours repeated colours,
    // so a running position is used. Appended tabs use their index: with 16 colours tab 17 gets
    // colour 1.
    if (m_newTabPosition != 0) {
        colour = m_palette[m_nextPaletteIndex % size];
        m_nextPaletteIndex = (m_nextPaletteIndex + 1) % size;
    } else {
        colour = m_palette[tab % size];
    }
    // High contrast leaves the pastel palette too pale: it is darkened.
    if (m_defaultPalette && (globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast)) {
        colour = CKTDrawManager::DarkenColor(colour, kHighContrastDarkening, TRUE);
    }
    // Stored, so the tab keeps its colour when it moves and is not darkened a second time.
    info->m_backColour = colour;
    return colour;
}

BOOL CKTBaseTabWnd::SetTabBkColor(int tab, COLORREF colour)
{
    if (!IsValidTab(tab)) return FALSE;
    m_tabs[tab]->m_backColour = colour;
    return TRUE;
}

COLORREF CKTBaseTabWnd::GetTabTextColor(int tab) const
{
    return IsValidTab(tab) ? m_tabs[tab]->m_textColour : CKTTabInfo::kNoColour;
}

BOOL CKTBaseTabWnd::SetTabTextColor(int tab, COLORREF colour)
{
    if (!IsValidTab(tab)) return FALSE;
    m_tabs[tab]->m_textColour = colour;
    return TRUE;
}

void CKTBaseTabWnd::EnableAutoColor(BOOL enable)
{
    if (m_autoColours && !enable) {
        // Automatic and explicitly set colours share one field, so switching automatic colours off
        // clears both kinds.
        for (CKTTabInfo* info : m_tabs) info->m_backColour = CKTTabInfo::kNoColour;
    }
    m_autoColours = enable;
    m_nextPaletteIndex = 0;
    InitAutoColors();
    RecalcTabLayout();
    if (GetSafeHwnd() != nullptr) Invalidate();
}

void CKTBaseTabWnd::SetAutoColors(const std::vector<COLORREF>& colours)
{
    // Stored colours would hide the new palette, so they are dropped and picked again when next
    // asked for.
    for (CKTTabInfo* info : m_tabs) info->m_backColour = CKTTabInfo::kNoColour;
    m_nextPaletteIndex = 0;
    if (colours.empty()) {
        // An empty list means going back to the built-in palette, which InitAutoColors then
        // chooses by colour depth.
        m_defaultPalette = TRUE;
        InitAutoColors();
    } else {
        m_palette = colours;
        m_defaultPalette = FALSE;
    }
    RecalcTabLayout();
    if (GetSafeHwnd() != nullptr) Invalidate();
}

void CKTBaseTabWnd::InitAutoColors()
{
    // A palette given by the caller must survive the later calls from EnableAutoColor and
    // OnSysColorChange.
    if (!m_defaultPalette) return;
    if (globalData.nBitsPerPixel > kShallowColourBits) {
        m_palette.assign(std::begin(kDeepPalette), std::end(kDeepPalette));
    } else {
        m_palette.assign(std::begin(kShallowPalette), std::end(kShallowPalette));
    }
}

BOOL CKTBaseTabWnd::HasColouredTabs() const
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        // GetTabBkColor may assign a colour while it is asked, so with automatic colours on this
        // test already colours the first tab.
        if (GetTabBkColor(i) != CKTTabInfo::kNoColour) return TRUE;
    }
    return FALSE;
}

BOOL CKTBaseTabWnd::IsActiveTabHighlighted() const
{
    if (!m_highlightActiveTab || GetSafeHwnd() == nullptr) return FALSE;
    const HWND focus = ::GetFocus();
    // The focus may be in the tab window itself or in a window nested at some depth below it.
    return focus != nullptr && (focus == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), focus));
}

// ---- options ----

void CKTBaseTabWnd::SetTabBorderSize(int size, BOOL repaint)
{
    m_borderSize = std::max(0, size);
    if (repaint) RecalcTabLayout();
}

void CKTBaseTabWnd::SetTabsLocation(int location)
{
    // A value other than LOCATION_TOP counts as the bottom.
    m_location = location == LOCATION_TOP ? LOCATION_TOP : LOCATION_BOTTOM;
    RecalcTabLayout();
    if (GetSafeHwnd() != nullptr && GetParent() != nullptr) {
        GetParent()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

void CKTBaseTabWnd::SetHideSingleTab(BOOL hide)
{
    m_hideSingleTab = hide;
    RecalcTabLayout();
}

// ---- fonts and heights ----

HFONT CKTBaseTabWnd::GetTabFont() const
{
    // The font set from outside comes first, then the turned font for strip tabs, then the large
    // font, then the regular one; GetTabTextHeight has to follow the same order for the measures
    // to fit.
    HFONT custom = m_customFont;
    if (CKTGlobalUtils::ValidateFontHandle(custom) && custom != nullptr) return custom;
    // Strip tabs read their labels turned.
    if (IsStripStyle()) return static_cast<HFONT>(globalUtils.GetVerticalFontReversed(GetSafeHwnd()).GetSafeHandle());
    if (m_largeFont) return static_cast<HFONT>(globalUtils.GetLargeFont(GetSafeHwnd()).GetSafeHandle());
    return static_cast<HFONT>(globalUtils.GetRegularFont(GetSafeHwnd()).GetSafeHandle());
}

// The returned height includes the margin, which is also given separately so that
// CalcTabAreaHeight can take it off again.
int CKTBaseTabWnd::GetTabTextHeight(int& margin) const
{
    HFONT custom = m_customFont;
    if (CKTGlobalUtils::ValidateFontHandle(custom) && custom != nullptr) {
        // A screen device context is enough for measuring and works without a window; the old font
        // goes back before the context is released.
        HDC dc = ::GetDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, custom);
        TEXTMETRICA metrics{};
        ::GetTextMetricsA(dc, &metrics);
        ::SelectObject(dc, old);
        ::ReleaseDC(nullptr, dc);
        margin = globalUtils.ScaleIntForWindow(4, GetSafeHwnd());
        return metrics.tmHeight + margin;
    }
    if (IsStripStyle() && GetTabFont() == globalUtils.GetVerticalFontReversed(GetSafeHwnd()).GetSafeHandle()) {
        // Turned labels: the vertical font's measures.
        margin = globalUtils.GetTextMargin(GetSafeHwnd(), FALSE);
        return globalUtils.GetTextHeight(GetSafeHwnd(), FALSE);
    }
    if (m_largeFont) {
        const int height = globalUtils.GetLargeTextHeight(GetSafeHwnd());
        // The large font has no margin of its own, so a fifth of its height is used: 30 gives 6.
        margin = height / 5;
        return height;
    }
    margin = globalUtils.GetTextMargin(GetSafeHwnd());
    return globalUtils.GetTextHeight(GetSafeHwnd());
}

void CKTBaseTabWnd::CalcTabAreaHeight()
{
    constexpr int kPadding = 7;
    int margin = 0;
    const int text = GetTabTextHeight(margin);
    // Takes the taller of text and image, each with padding. A text height of 20 with a margin of
    // 4 gives 23; a 32 pixel image gives 39 and wins. With no image size the text alone decides.
    m_tabAreaHeight = std::max(text - margin + kPadding, GetImageSize().cy > 0 ? GetImageSize().cy + kPadding : 0);
}

BOOL CKTBaseTabWnd::SetImageList(HIMAGELIST list)
{
    // The old list is let go first, so a null or unusable handle leaves the tabs without one and
    // returns FALSE.
    m_imageList = nullptr;
    m_ownImages.reset();
    if (list == nullptr) return FALSE;
    int cx = 0, cy = 0;
    if (!::ImageList_GetIconSize(list, &cx, &cy)) return FALSE;
    // Only the handle is stored, so the list must outlive its use here.
    m_imageList = list;
    m_imageSize = CSize(cx, cy);
    CalcTabAreaHeight();
    return TRUE;
}

CRect CKTBaseTabWnd::CalcTabImageRect(int, const CRect& content, BOOL fill) const
{
    const int inset = globalUtils.ScaleIntForWindow(4, GetSafeHwnd());
    // Centred vertically: a 16 pixel image in a 24 pixel high tab starts 4 below the top. With
    // fill the width runs to the right inset instead of the image's own width.
    CRect rect(content.left + inset, content.top + (content.Height() - GetImageSize().cy) / 2, 0, 0);
    rect.right = fill ? content.right - inset : rect.left + GetImageSize().cx;
    rect.bottom = rect.top + GetImageSize().cy;
    return rect;
}

CRect CKTBaseTabWnd::CalcTabTextRect(int tab, const CRect& content) const
{
    CRect rect = content;
    if (!HasTabImage(tab)) return rect;
    const int gap = globalUtils.ScaleIntForWindow(3, GetSafeHwnd());
    // One gap lies before the image and one after it: with a gap of 3 and a 16 pixel image the
    // text starts 22 further right. If less than two image widths remain, the right side gives up
    // a gap too.
    rect.left += GetImageSize().cx + 2 * gap;
    if (rect.Width() < 2 * GetImageSize().cx) rect.right -= gap;
    return rect;
}

// ---- notifications ----

LRESULT CKTBaseTabWnd::Notify(UINT message, WPARAM wParam, LPARAM lParam, BOOL stopOnParentAnswer, BOOL parentOnly)
{
    if (GetSafeHwnd() == nullptr) return 0;
    HWND parent = ::GetParent(GetSafeHwnd());
    LRESULT answer = 0;
    if (parent != nullptr) answer = ::SendMessage(parent, message, wParam, lParam);
    // The parent is asked first; the frame is left out when only the parent is wanted or when its
    // nonzero answer settles the matter.
    if (parentOnly || m_notifyParentOnly || (stopOnParentAnswer && answer != 0)) return answer;
    CFrameWnd* frame = NotificationFrame(*this);
    // If the parent is itself the frame it has already had the message and must not get it twice.
    // Otherwise the frame's answer replaces the parent's.
    if (frame != nullptr && frame->GetSafeHwnd() != parent) {
        answer = ::SendMessage(frame->GetSafeHwnd(), message, wParam, lParam);
    }
    return answer;
}

void CKTBaseTabWnd::FireChangeActiveTab(int tab)
{
    Notify(VIVI_ONCHANGE_ACTIVE_TAB, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(this), FALSE);
    m_changeNotified = TRUE;
    NotifyTabSelected(tab);
}

BOOL CKTBaseTabWnd::FireChangingActiveTab(int tab)
{
    // A nonzero answer from the parent ends the question; only after a zero is the frame asked.
    return Notify(VIVI_ON_CHANGING_ACTIVE_TAB, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(this), TRUE) != 0;
}

BOOL CKTBaseTabWnd::FireNewTab()
{
    // The document tabs' new tab is first the MDI frame's new document.
    if (IsMDITabs()) {
        auto* frame = dynamic_cast<CKTMDIFrameWnd*>(NotificationFrame(*this));
        if (frame != nullptr && frame->OnNewDocumentButton()) return TRUE;
    }
    return Notify(VIVI_NEW_TAB, 0, reinterpret_cast<LPARAM>(this), TRUE) != 0;
}

void CKTBaseTabWnd::FireChangeTabSelection()
{
    Notify(VIVI_CHANGE_TAB_SELECTION, 0, reinterpret_cast<LPARAM>(this), FALSE);
}

void CKTBaseTabWnd::ShowTabWindow(CWnd* window, BOOL show) const
{
    // In selector mode the visibility of the windows is not managed here.
    if (m_selectorMode || window == nullptr || window->GetSafeHwnd() == nullptr) return;
    window->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CKTBaseTabWnd::ClearSelection()
{
    for (CKTTabInfo* info : m_tabs) info->m_selected = FALSE;
}

// ---- saved tab state ----

void CKTBaseTabWnd::Serialize(CArchive& archive)
{
    // The fields have no names in the archive, so writing and reading must keep the same order and
    // the same LONG width; a change on one side needs the same change on the other.
    if (archive.IsStoring()) {
        // The new-tab pseudo-tab has no window to find again: it is neither
        // written nor counted.
        LONG written = 0;
        for (const CKTTabInfo* info : m_tabs) written += info->m_newTabPseudoTab ? 0 : 1;
        archive << written;
        for (const CKTTabInfo* info : m_tabs) {
            if (info->m_newTabPseudoTab) continue;
            // The control id is what links a saved tab to its window later; 0 is written when
            // there is no window.
            const int id = info->m_window != nullptr && info->m_window->GetSafeHwnd() != nullptr
                               ? info->m_window->GetDlgCtrlID()
                               : 0;
            archive << info->m_label << static_cast<LONG>(info->m_visible) << static_cast<LONG>(id)
                    << static_cast<LONG>(info->m_detachable) << static_cast<LONG>(info->m_textColour)
                    << static_cast<LONG>(info->m_backColour);
        }
        archive << static_cast<LONG>(m_active) << static_cast<LONG>(m_location);
        return;
    }
    m_restored.clear();
    LONG count = 0;
    archive >> count;
    // The count comes from the archive and steers the loop, so it is checked before any record is
    // read; a bad one ends loading with an exception.
    if (count < 0 || count > kMaxSavedTabs) AfxThrowArchiveException(CArchiveException::badIndex);
    for (LONG i = 0; i < count; ++i) {
        CKTRestoredTabInfo record;
        LONG visible = 0, barId = 0, detachable = 0, text = 0, back = 0;
        archive >> record.label >> visible >> barId >> detachable >> text >> back;
        record.visible = visible;
        record.barId = barId;
        record.detachable = detachable;
        record.textColour = text;
        record.backColour = back;
        m_restored.push_back(record);
    }
    LONG active = 0, location = 0;
    archive >> active >> location;
    // Kept aside instead of being applied, since the tabs these values refer to are not created
    // here.
    m_restoredActive = active;
    m_restoredLocation = location;
}

// ---- messages ----

int CKTBaseTabWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CKTWnd::OnCreate(cs) == -1) return -1;
    // Wrappers dock only under a toolkit frame.
    if (!HasToolkitFrameAbove(*this)) m_wrapWindows = FALSE;
    // Registration fails harmlessly where OLE is not initialised.
    m_dropTarget = std::make_unique<CKTTabDropTarget>(this);
    // Without a registration the target is dropped, which is why OnDestroy tests the pointer.
    if (!m_dropTarget->Register(this)) m_dropTarget.reset();
    CreateTooltips();
    return 0;
}

void CKTBaseTabWnd::OnDestroy()
{
    // The order matters: the drop target is revoked while the window handle still exists, and the
    // tabs go before the tooltips because DeleteTab removes each tab's tooltip tools.
    if (m_dropTarget != nullptr) m_dropTarget->Revoke();
    m_dropTarget.reset();
    ClearTabs();
    DestroyTooltips();
    CKTWnd::OnDestroy();
}

void CKTBaseTabWnd::OnSysColorChange()
{
    CKTWnd::OnSysColorChange();
    // Chooses the built-in palette again, as the colour depth may have changed; colours already
    // stored in tabs stay.
    InitAutoColors();
}

LRESULT CKTBaseTabWnd::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    // The handle is not copied, so the sender must keep the font alive while it is set; null
    // brings back the toolkit's fonts.
    m_customFont = reinterpret_cast<HFONT>(wParam);
    // The low word of lParam is the redraw flag of WM_SETFONT. Without it the font is stored but
    // the layout waits; OnFontChanged runs in both cases.
    if (LOWORD(lParam) != 0) {
        CalcTabAreaHeight();
        RecalcTabLayout();
        Invalidate();
    }
    OnFontChanged();
    return 0;
}

void CKTBaseTabWnd::SetOptionAndRedraw(BOOL noPrefix, BOOL redraw)
{
    m_labelNoPrefix = noPrefix;
    if (redraw && GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTBaseTabWnd::SetOptionAndRelayout(BOOL largeFont)
{
    m_largeFont = largeFont;
    // Before the window exists the option is just stored.
    if (GetSafeHwnd() == nullptr) return;
    CalcTabAreaHeight();
    RecalcTabLayout();
    Invalidate();
}

void CKTBaseTabWnd::ClearImageList()
{
    m_imageList = nullptr;
    m_ownImages.reset();
    // With the size at zero the images no longer count in CalcTabAreaHeight, and the row shrinks
    // to the text.
    m_imageSize = CSize(0, 0);
    if (GetSafeHwnd() == nullptr) return;
    CalcTabAreaHeight();
    RecalcTabLayout();
}

// Returns null while no font has been set from outside, even though GetTabFont then falls back to
// one of the toolkit's.
LRESULT CKTBaseTabWnd::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_customFont); }
