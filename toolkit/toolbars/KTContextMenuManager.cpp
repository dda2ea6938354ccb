/*
 * Registers menus in two maps that share the same handles, one by id and one by name; AddMenu
 * fills both or neither. The id map stands for ownership: the destructor destroys the handles
 * through it alone, and GetMenuByName searches it to get from a handle back to an id.
 */
#include "toolkit/toolbars/KTContextMenuManager.h"

#include "platform/res/Resource.h"
#include "platform/res/ResourceMenus.h"
#include "platform/user/Menu.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

IMPLEMENT_DYNAMIC(CKTContextMenuManager, CObject)

CKTContextMenuManager::CKTContextMenuManager()
{
    g_pContextMenuManager = this;
}

CKTContextMenuManager::~CKTContextMenuManager()
{
    UINT id = 0;
    HMENU menu = nullptr;
    // The name map holds the same handles, so walking it too would destroy each menu twice.
    for (POSITION at = m_menusById.GetStartPosition(); at != nullptr;) {
        m_menusById.GetNextAssoc(at, id, menu);
        ::DestroyMenu(menu);
    }
    DeleteAllOriginalItems();
    // A manager made later has taken over the pointer, and that one must stay published.
    if (g_pContextMenuManager == this) g_pContextMenuManager = nullptr;
}

BOOL CKTContextMenuManager::AddMenu(LPCSTR name, UINT resourceId)
{
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(resourceId));
    if (menu == nullptr) return FALSE;
    // When registration is refused the handle still belongs to this method, which has to destroy
    // it.
    if (AddMenu(name, resourceId, menu)) return TRUE;
    ::DestroyMenu(menu);
    return FALSE;
}

BOOL CKTContextMenuManager::AddMenu(LPCSTR name, UINT resourceId, HMENU menu)
{
    HMENU existing = nullptr;
    // Both keys are tested before either is written, so a new name with a taken id leaves no half
    // entry.
    if (menu == nullptr || name == nullptr || m_menusById.Lookup(resourceId, existing) ||
        m_menusByName.Lookup(CString(name), existing))
        return FALSE;
    m_menusById.SetAt(resourceId, menu);
    m_menusByName.SetAt(CString(name), menu);
    return TRUE;
}

HMENU CKTContextMenuManager::GetMenuById(UINT resourceId) const
{
    HMENU menu = nullptr;
    return m_menusById.Lookup(resourceId, menu) ? menu : nullptr;
}

HMENU CKTContextMenuManager::GetMenuByName(LPCSTR name, UINT* resourceId) const
{
    HMENU menu = nullptr;
    // Cleared first so that an unknown name also leaves the caller with 0.
    if (resourceId != nullptr) *resourceId = 0;
    if (name == nullptr || !m_menusByName.Lookup(CString(name), menu)) return nullptr;
    if (resourceId != nullptr) {
        UINT id = 0;
        HMENU candidate = nullptr;
        for (POSITION at = m_menusById.GetStartPosition(); at != nullptr;) {
            m_menusById.GetNextAssoc(at, id, candidate);
            if (candidate == menu) {
                *resourceId = id;
                break;
            }
        }
    }
    return menu;
}

void CKTContextMenuManager::GetMenuNames(CStringList& names) const
{
    names.RemoveAll();
    CString name;
    HMENU menu = nullptr;
    // The names come in the map's hash order, not in the order they were added.
    for (POSITION at = m_menusByName.GetStartPosition(); at != nullptr;) {
        m_menusByName.GetNextAssoc(at, name, menu);
        names.AddTail(name);
    }
}

void CKTContextMenuManager::SetPendingFlag()
{
    // Only sets a flag for the tracking loop to find. Outside tracking the request is dropped, so
    // it cannot close a later menu.
    if (m_tracking) m_cancelRequested = TRUE;
}
