// The stored customisation of the context menus: each menu is built into a
// temporary popup menu bar, which reads and writes its buttons as a toolbar
// state; between loading and saving the customised bars live in the menu
// hash.
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/user/Menu.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTMenuHash.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// LoadState and SaveState must agree on this section, on the index below and on the menu's
// resource id, or a saved menu would not be found again.
constexpr char kSection[] = "RUDContextMenuManager";
constexpr DWORD kBarStyle = 0x50402808;
constexpr UINT kBarId = 0xE800;
constexpr int kBarIndex = 0;

// A bar that carries one menu through its state, in the application's main
// window or, without one, in a hidden window of its own (child windows of
// the desktop are not made here).
class TemporaryBar {
public:
    TemporaryBar()
    {
        CWnd* parent = AfxGetMainWnd();
        if (parent == nullptr || parent->GetSafeHwnd() == nullptr) {
            m_host = new CFrameWnd;  // deletes itself with its window
            if (!m_host->Create(nullptr, "", WS_OVERLAPPED, CRect(0, 0, 100, 100))) {
                // Cleared so that the destructor does not reach for a frame without a window;
                // m_created stays FALSE, which both callers test before using the bar.
                m_host = nullptr;
                return;
            }
            parent = m_host;
        }
        m_created = m_bar.CreateToolBar(parent, kBarStyle, kBarId);
    }
    // The bar goes before its host, because destroying the host first would take the child window
    // with it. With the main window as parent m_host is null and only the bar is destroyed.
    ~TemporaryBar()
    {
        if (m_bar.GetSafeHwnd() != nullptr) m_bar.DestroyWindow();
        if (m_host != nullptr) m_host->DestroyWindow();
    }
    TemporaryBar(const TemporaryBar&) = delete;
    TemporaryBar& operator=(const TemporaryBar&) = delete;

    BOOL IsCreated() const { return m_created; }
    CKTPopupMenuBar& Bar() { return m_bar; }

private:
    CFrameWnd* m_host = nullptr;
    CKTPopupMenuBar m_bar;
    BOOL m_created = FALSE;
};

void DeleteList(CObList& list)
{
    while (!list.IsEmpty()) delete list.RemoveHead();
}

}  // namespace

// Pairs each resource id with the first popup inside its menu, since that popup's handle, not the
// loaded menu's, is the key used in the menu hash.
std::vector<std::pair<UINT, HMENU>> CKTContextMenuManager::ShownMenus() const
{
    std::vector<std::pair<UINT, HMENU>> shown;
    UINT id = 0;
    HMENU menu = nullptr;
    for (POSITION at = m_menusById.GetStartPosition(); at != nullptr;) {
        m_menusById.GetNextAssoc(at, id, menu);
        shown.emplace_back(id, ::GetSubMenu(menu, 0));
    }
    return shown;
}

// Works through the menus one by one and stops at the first that cannot be built; those before it
// stay loaded. A menu with no stored state is no failure.
BOOL CKTContextMenuManager::LoadState(LPCSTR profile)
{
    const CString path = MakeRegistryPath(kSection, profile);
    for (const auto& [id, shown] : ShownMenus()) {
        TemporaryBar temporary;
        if (!temporary.IsCreated() || !temporary.Bar().ImportFromMenu(shown, FALSE)) return FALSE;
        CKTPopupMenuBar& bar = temporary.Bar();
        bar.BuildOriginalItems(id);
        // A state stored for a resource that has since changed is not put in the hash, so its old
        // layout does not replace the new menu.
        if (bar.RestoreState(path, kBarIndex, id) && !bar.IsResourceChanged()) TheMenuHash().SaveMenuBar(shown, &bar);
        // Runs whether or not a state was restored, and copies, because the bar ends with this
        // pass of the loop.
        StoreOriginalItems(id, bar);
    }
    return TRUE;
}

BOOL CKTContextMenuManager::SaveState(LPCSTR profile)
{
    const CString path = MakeRegistryPath(kSection, profile);
    for (const auto& [id, shown] : ShownMenus()) {
        if (!TheMenuHash().IsSaved(shown)) continue;  // never customised: nothing to write
        TemporaryBar temporary;
        if (!temporary.IsCreated()) return FALSE;
        CKTPopupMenuBar& bar = temporary.Bar();
        if (!TheMenuHash().LoadMenuBar(shown, &bar)) continue;
        ApplyOriginalItems(id, bar);
        if (!bar.StoreState(path, kBarIndex, id)) return FALSE;
    }
    return TRUE;
}

BOOL CKTContextMenuManager::ResetState()
{
    for (const auto& entry : ShownMenus()) TheMenuHash().RemoveMenu(entry.second);
    DeleteAllOriginalItems();
    return TRUE;
}

// Each round starts again from the first entry, because DeleteOriginalItems removes the key and a
// position kept across that would be stale.
void CKTContextMenuManager::DeleteAllOriginalItems()
{
    while (!m_originalItems.IsEmpty()) {
        POSITION at = m_originalItems.GetStartPosition();
        UINT id = 0;
        CObList* items = nullptr;
        m_originalItems.GetNextAssoc(at, id, items);
        DeleteOriginalItems(id);
    }
}

void CKTContextMenuManager::DeleteOriginalItems(UINT resourceId)
{
    CObList* items = nullptr;
    if (!m_originalItems.Lookup(resourceId, items)) return;
    DeleteList(*items);
    delete items;
    m_originalItems.RemoveKey(resourceId);
}

void CKTContextMenuManager::StoreOriginalItems(UINT resourceId, const CKTToolBar& bar)
{
    // Dropping the earlier list first lets LoadState run again without leaking it. If the bar has
    // no originals the id then has no entry at all, and ApplyOriginalItems leaves its bar alone.
    DeleteOriginalItems(resourceId);
    const CObList& originals = bar.OriginalButtons();
    if (originals.IsEmpty()) return;
    auto* kept = new CObList;
    for (POSITION at = originals.GetHeadPosition(); at != nullptr;) {
        CKTToolbarButton* copy = KTCopyButton(*static_cast<const CKTToolbarButton*>(originals.GetNext(at)));
        if (copy != nullptr) kept->AddTail(copy);
    }
    m_originalItems.SetAt(resourceId, kept);
}

// Hands over fresh copies; the kept list is untouched, so a later save can start from it again.
void CKTContextMenuManager::ApplyOriginalItems(UINT resourceId, CKTToolBar& bar) const
{
    CObList* kept = nullptr;
    if (!m_originalItems.Lookup(resourceId, kept)) return;
    CObList copies;
    for (POSITION at = kept->GetHeadPosition(); at != nullptr;) {
        CKTToolbarButton* copy = KTCopyButton(*static_cast<const CKTToolbarButton*>(kept->GetNext(at)));
        if (copy != nullptr) copies.AddTail(copy);
    }
    bar.SetOriginalButtons(copies);
}
