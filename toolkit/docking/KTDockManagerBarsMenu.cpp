// The bars menu: every closable bar of the dock site by name, checked while
// it shows; choosing one shows or hides it.
#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CCmdUI.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// Opens a toolkit popup menu with the menu's items at the screen point,
// owned by the frame; the menu handle stays the caller's. FALSE when no
// popup opened.
BOOL OpenBarsPopup(HMENU menu, CPoint point, CFrameWnd* owner)
{
    if (menu == nullptr || owner == nullptr || owner->GetSafeHwnd() == nullptr) return FALSE;
    // No bars menu while a print preview runs under the frame.
    auto* toolkitFrame = KTDowncast<CKTFrameWnd>(owner, RUNTIME_CLASS(CKTFrameWnd));
    if (toolkitFrame != nullptr && toolkitFrame->m_pPrintPreviewFrame != nullptr) return FALSE;
    auto* popup = new CKTPopupMenu;
    popup->KeepMenuHandle();
    if (!popup->CreatePopup(owner, point.x, point.y, menu, FALSE, TRUE)) {
        delete popup;
        return FALSE;
    }
    return TRUE;
}

#define KT_KIND_OF(Class, object) KindOf<Class>((object), RUNTIME_CLASS(Class))

template <class T>
T* KindOf(CObject* object, const CRuntimeClass* runtimeClass)
{
    return object != nullptr && object->IsKindOf(runtimeClass) ? static_cast<T*>(object) : nullptr;
}

// Classes of the libraries above docking, known here by name: null while
// their library is not linked in.
BOOL IsKindOfNamed(const CObject* object, LPCSTR className)
{
    CRuntimeClass* cls = CRuntimeClass::FromName(className);
    return cls != nullptr && object != nullptr && object->IsKindOf(cls);
}

void AddOnce(std::vector<CKTBaseControlBar*>& list, CKTBaseControlBar* bar)
{
    if (bar != nullptr && std::find(list.begin(), list.end(), bar) == list.end()) list.push_back(bar);
}

// The bars of the dock bars' rows, the listed entries (a slider with the
// panes of its group), the auto-hidden panes and the floating frames'
// bars, in that order.
std::vector<CKTBaseControlBar*> CollectBarsOf(const CKTDockManager& manager)
{
    std::vector<CKTBaseControlBar*> list;
    for (CKTBaseControlBar* entry : manager.Bars())
        if (auto* dockBar = KT_KIND_OF(CKTDockBar, entry))
            for (CKTBaseControlBar* bar : dockBar->Bars()) AddOnce(list, bar);
    for (CKTBaseControlBar* entry : manager.Bars()) {
        AddOnce(list, entry);
        // A docked group: its slider is listed, its panes are in its container.
        auto* slider = KT_KIND_OF(CKTSlider, entry);
        if (CKTBarContainerManager* group = slider != nullptr ? slider->GetContainerManager() : nullptr)
            for (CKTDockingControlBar* pane : group->Panes()) AddOnce(list, pane);
    }
    for (CKTDockingControlBar* pane : manager.AutoHidePanes()) AddOnce(list, pane);
    // An MDI frame's documents that show a pane, then the panes a loaded
    // layout or a closed document hid: the user shows them from here.
    if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(manager.GetDockSite()); mdi != nullptr && mdi->m_hWndMDIClient != nullptr) {
        for (HWND w = ::GetWindow(mdi->m_hWndMDIClient, GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT))
            if (auto* child = dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(w))) AddOnce(list, child->GetHostedPane());
    }
    for (CKTDockingControlBar* pane : manager.HiddenBars()) AddOnce(list, pane);
    for (CKTMiniFrameWnd* frame : manager.MiniFrames()) {
        if (frame == nullptr || frame->GetSafeHwnd() == nullptr) continue;
        for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
            AddOnce(list, KT_KIND_OF(CKTBaseControlBar, CWnd::FromHandlePermanent(child)));
    }
    return list;
}

CKTControlBar* ListableBar(CWnd* window)
{
    auto* bar = KT_KIND_OF(CKTControlBar, window);
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return nullptr;
    return bar->AllowsListingInBarsMenu() && bar->CanBeClosed() ? bar : nullptr;
}

// What one collected bar puts into the menu: a tabbed pane its tabs, a
// rebar the bars of its bands, any other bar itself.
std::vector<CKTControlBar*> MenuEntriesOf(CKTBaseControlBar* bar)
{
    std::vector<CKTControlBar*> entries;
    auto add = [&entries](CWnd* window) {
        if (CKTControlBar* listable = ListableBar(window)) entries.push_back(listable);
    };
    auto* tabbed = KT_KIND_OF(CKTBaseTabbedBar, bar);
    if (tabbed != nullptr && !IsKindOfNamed(bar, "CKTOutlookBar")) {
        if (CKTBaseTabWnd* tabs = tabbed->GetTabWnd())
            for (int i = 0; i < tabs->GetTabsNum(); ++i) add(tabs->GetTabWnd(i));
        return entries;
    }
    if (IsKindOfNamed(bar, "CKTReBar") && bar->GetSafeHwnd() != nullptr) {
        for (HWND child = ::GetWindow(bar->GetSafeHwnd(), GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
            add(CWnd::FromHandlePermanent(child));
        return entries;
    }
    add(bar);
    return entries;
}

CString WindowTextOf(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

}  // namespace

void CKTDockManager::EnableBarsMenu(BOOL enable, UINT customizeCommand, LPCSTR customizeText, BOOL toolbarsOnly)
{
    m_bBarsMenuEnabled = enable;
    m_nBarsMenuCustomizeCommand = customizeCommand;
    m_strBarsMenuCustomizeText = customizeText != nullptr ? customizeText : "";
    m_bBarsMenuToolbarsOnly = toolbarsOnly;
}

void CKTDockManager::BuildBarsMenu(HMENU menu, BOOL toolbarsOnly)
{
    m_barsMenuItems.clear();
    if (menu == nullptr) return;
    const std::vector<CKTBaseControlBar*> bars = CollectBarsOf(*this);
    auto listed = [this](UINT id) {
        return std::any_of(m_barsMenuItems.begin(), m_barsMenuItems.end(),
                           [id](const BarsMenuItem& item) { return item.command == id; });
    };
    for (int pass = 0; pass < (toolbarsOnly ? 1 : 2); ++pass) {
        BOOL first = TRUE;
        for (CKTBaseControlBar* bar : bars) {
            if (IsKindOfNamed(bar, "CKTToolBar") != (pass == 0)) continue;
            for (CKTControlBar* entry : MenuEntriesOf(bar)) {
                const UINT id = entry->GetDlgCtrlID();
                if (listed(id)) continue;
                if (pass == 1 && first && ::GetMenuItemCount(menu) > 0) ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
                first = FALSE;
                ::AppendMenuA(menu, MF_STRING, id, WindowTextOf(*entry));
                m_barsMenuItems.push_back({id, entry, entry->GetSafeHwnd()});
            }
        }
    }
    if (m_nBarsMenuCustomizeCommand != 0) {
        if (::GetMenuItemCount(menu) > 0) ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(menu, MF_STRING, m_nBarsMenuCustomizeCommand, m_strBarsMenuCustomizeText);
    }
}

BOOL CKTDockManager::ShowBarsMenu(CPoint point)
{
    if (!m_bBarsMenuEnabled || m_pParentWnd == nullptr) return FALSE;
    CFrameWnd* owner = m_pParentWnd->GetSafeHwnd() != nullptr ? m_pParentWnd->GetTopLevelFrame() : nullptr;
    if (owner == nullptr) owner = m_pParentWnd->GetSafeHwnd() != nullptr ? m_pParentWnd : nullptr;
    if (owner == nullptr) return FALSE;
    HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr) return FALSE;
    BuildBarsMenu(menu, m_bBarsMenuToolbarsOnly);
    m_bBarsMenuShown = TRUE;
    const BOOL opened = OpenBarsPopup(menu, point, owner);
    // The popup has taken the items by now.
    ::DestroyMenu(menu);
    if (!opened) {
        m_bBarsMenuShown = FALSE;
        m_barsMenuItems.clear();
    }
    return opened;
}

BOOL CKTDockManager::RouteBarCommand(UINT id, int code, void* extra)
{
    if (!m_bBarsMenuEnabled || m_barsMenuItems.empty()) return FALSE;
    const BOOL update = code == static_cast<int>(CN_UPDATE_COMMAND_UI);
    if (update && !m_bBarsMenuShown) return FALSE;
    auto item = std::find_if(m_barsMenuItems.begin(), m_barsMenuItems.end(),
                             [id](const BarsMenuItem& entry) { return entry.command == id; });
    if (item == m_barsMenuItems.end()) return FALSE;
    // A bar destroyed since the menu was built is not touched.
    CKTControlBar* bar = item->bar;
    if (!::IsWindow(item->window) || CWnd::FromHandlePermanent(item->window) != bar) bar = nullptr;
    if (update) {
        auto* cmdUI = static_cast<CCmdUI*>(extra);
        if (cmdUI == nullptr) return FALSE;
        cmdUI->Enable(bar != nullptr);
        cmdUI->SetCheck(bar != nullptr && bar->IsVisible());
        return TRUE;
    }
    if (extra != nullptr) return FALSE;
    m_barsMenuItems.clear();
    if (bar == nullptr) return TRUE;
    bar->ShowBar(!bar->IsVisible(), FALSE, TRUE);
    CFrameWnd* top = m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr ? m_pParentWnd->GetTopLevelFrame()
                                                                                        : nullptr;
    if (top != nullptr)
        top->RecalcLayout();
    else
        RecalcLayout();
    return TRUE;
}
