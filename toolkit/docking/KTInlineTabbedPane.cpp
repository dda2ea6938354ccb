/*
 * Saves tabbed panes that have no control id and rebuilds them in two phases. Load creates the
 * window and parks its tab ids in a static map keyed by window handle; TakeTabs later finds the
 * bars by id and docks them into the pane. Store and Load must keep the same order: ids, object,
 * style, rectangle, tab state. TakeMade hands over the windows made so far and empties the list.
 */
#include "toolkit/docking/KTInlineTabbedPane.h"

#include <map>

#include "platform/mfc/Archive.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTTabbedControlBar.h"

namespace {

constexpr int kMostTabs = 4096;  // more tabs than any pane holds: a damaged count
// What a loaded pane's style may hold: a child window's bits and one side.
constexpr DWORD kKeptStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kBarAlignAny;

std::vector<HWND>& Made()
{
    static std::vector<HWND> made;
    return made;
}

std::map<HWND, std::vector<UINT>>& PendingTabs()
{
    static std::map<HWND, std::vector<UINT>> pending;
    return pending;
}

}  // namespace

namespace KTInlineTabbed {

BOOL IsInline(const CKTDockingControlBar* pane)
{
    const auto* tabbed = dynamic_cast<const CKTBaseTabbedBar*>(pane);
    return tabbed != nullptr && tabbed->GetSafeHwnd() != nullptr && tabbed->GetDlgCtrlID() == -1 &&
           tabbed->GetTabCount() > 0 && tabbed->GetTabWnd() != nullptr &&
           tabbed->GetRuntimeClass()->m_wSchema != 0xFFFF;  // the class can be read back
}

// Requires IsInline to hold, since the tab window is used here without a check.
void Store(CArchive& archive, const CKTBaseTabbedBar* pane)
{
    pane->StoreTabIds(archive);
    archive.WriteObject(pane);
    archive << static_cast<int>(pane->GetStyle() & kKeptStyle);
    // Its place in its parent: the group it stands in takes its size from it.
    CRect rect;
    pane->GetWindowRect(rect);
    if (CWnd* parent = pane->GetParent()) parent->ScreenToClient(rect);
    archive << static_cast<int>(rect.left) << static_cast<int>(rect.top) << static_cast<int>(rect.right)
            << static_cast<int>(rect.bottom);
    pane->GetTabWnd()->Serialize(archive);
}

CKTBaseTabbedBar* Load(CArchive& archive, CWnd* parent)
{
    const DWORD_PTR count = archive.ReadCount();
    if (count > static_cast<DWORD_PTR>(kMostTabs)) AfxThrowArchiveException(CArchiveException::badSchema);
    std::vector<UINT> ids;
    for (DWORD_PTR i = 0; i < count; ++i) {
        LONG id = 0;
        archive >> id;
        // Ids 0 and -1 are read but dropped: a record of 101, 0, -1, 102 leaves 101 and 102.
        if (id != 0 && id != -1) ids.push_back(static_cast<UINT>(id));
    }
    CObject* object = archive.ReadObject(RUNTIME_CLASS(CKTTabbedControlBar));
    auto* pane = dynamic_cast<CKTBaseTabbedBar*>(object);
    // A reference back to a pane read before is no new pane.
    if (pane == nullptr || pane->GetSafeHwnd() != nullptr) AfxThrowArchiveException(CArchiveException::badClass);
    int style = 0, left = 0, top = 0, right = 0, bottom = 0;
    // Until its window exists the new pane belongs to this function alone, so a read failure must
    // delete it before passing the exception on.
    try {
        archive >> style >> left >> top >> right >> bottom;
    } catch (...) {
        delete pane;
        throw;
    }
    // The mask lacks WS_VISIBLE, so the pane stays hidden until TakeTabs shows it.
    const DWORD kept = (static_cast<DWORD>(style) & kKeptStyle) | WS_CHILD;
    CRect rect = KTDocking::BoundedRect(CRect(left, top, right, bottom));
    if (rect.IsRectEmpty()) rect = CRect(0, 0, 100, 100);
    if (parent == nullptr || !pane->CreatePane("", parent, rect, TRUE, static_cast<UINT>(-1), kept, 0x20, 0x0F)) {
        // Once a window exists the object is given up through DestroyWindow; only one without a
        // window is deleted directly.
        if (pane->GetSafeHwnd() != nullptr)
            pane->DestroyWindow();
        else
            delete pane;
        AfxThrowArchiveException(CArchiveException::genericException);
    }
    // From here the window is on the made list: a failure later takes it away.
    Made().push_back(pane->GetSafeHwnd());
    pane->GetTabWnd()->Serialize(archive);
    PendingTabs()[pane->GetSafeHwnd()] = ids;
    return pane;
}

std::vector<HWND> TakeMade()
{
    std::vector<HWND> made;
    made.swap(Made());
    // Window handles can be reused, so an entry left by a dead pane could otherwise give its tabs
    // to a later one.
    for (auto it = PendingTabs().begin(); it != PendingTabs().end();) {
        it = ::IsWindow(it->first) ? std::next(it) : PendingTabs().erase(it);
    }
    return made;
}

void TakeTabs(CKTBaseTabbedBar* pane, CKTDockManager& manager)
{
    const auto found = PendingTabs().find(pane->GetSafeHwnd());
    const std::vector<UINT> ids = found != PendingTabs().end() ? found->second : std::vector<UINT>();
    // Erased before docking starts, so the ids are used once.
    if (found != PendingTabs().end()) PendingTabs().erase(found);
    for (UINT id : ids) {
        CKTBaseControlBar* bar = manager.FindBarByID(id);
        if (bar == nullptr) bar = CKTMiniFrameWnd::FindFloatingBarByID(id);
        auto* tab = dynamic_cast<CKTDockingControlBar*>(bar);
        // An id whose bar is not found, or is no docking pane, is skipped and the pane simply gets
        // fewer tabs.
        if (tab == nullptr || tab == pane || tab->GetSafeHwnd() == nullptr) continue;
        if (tab->IsAutoHideMode()) tab->UnSetAutoHideMode(nullptr);
        tab->DockAsTab(pane, 0, FALSE);
    }
    // The caller must not use the pane after this branch, as its window is destroyed.
    if (pane->GetTabCount() == 0) {
        pane->RemoveFromDockBar();
        pane->DestroyWindow();
        return;
    }
    pane->GetTabWnd()->RestoreTabsFromList(TRUE);
    pane->ShowWindow(SW_SHOWNA);
}

}  // namespace KTInlineTabbed
