/*
 * Ties C++ objects to Win32 menu handles through the thread's handle maps, then forwards item
 * edits, queries and popup tracking to the API with the held handle. Creating and loading both end
 * in Attach, which registers the object and then stores the handle; DestroyMenu goes back through
 * Detach, which undoes both. Lookups by handle try the registered objects first and fall back on
 * temporaries kept in the map. A menu must be attached before the item calls have anything to act
 * on.
 */
#include "platform/afxwin/CMenu.h"

#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/HandleMaps.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

using marlevo::afxwin::CurrentHandleMaps;
using marlevo::afxwin::HandleMaps;

CMenu::~CMenu()
{
    // After Detach or an explicit DestroyMenu the handle is null, so this call returns FALSE and
    // nothing is destroyed twice.
    DestroyMenu();
}

CMenu* CMenu::FromHandlePermanent(HMENU menu)
{
    return marlevo::afxwin::FindPermanent(&HandleMaps::menus, menu);
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    // The registered object wins, so a caller gets back the same, possibly derived, CMenu that was
    // attached.
    if (CMenu* permanent = FromHandlePermanent(menu))
        return permanent;
    HandleMaps* maps = CurrentHandleMaps();
    if (!menu || !maps || !::IsMenu(menu))
        return nullptr;
    // Indexing adds an empty slot for a new handle; a later call with the same handle finds it
    // filled and returns the same object.
    auto& slot = maps->temporaryMenus[menu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        // Set directly and not through Attach, which would register the temporary as a permanent
        // object.
        slot->m_hMenu = menu;
    }
    // The map's unique_ptr keeps ownership; callers must not delete the result.
    return slot.get();
}

void CMenu::DeleteTempMap()
{
    CWnd::DeleteTempMap();
}

BOOL CMenu::Attach(HMENU menu)
{
    // IsMenu also turns away the null handle of a failed create or load. Registration comes last,
    // so a refused handle leaves no map entry.
    if (m_hMenu || !::IsMenu(menu) || !marlevo::afxwin::AddPermanent(&HandleMaps::menus, menu, this))
        return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    // Needs the handle, so it must run before m_hMenu is cleared.
    marlevo::afxwin::RemovePermanent(&HandleMaps::menus, menu, this);
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCSTR name)
{
    return Attach(::LoadMenuA(AfxFindResourceHandle(name, RT_MENU), name));
}

BOOL CMenu::LoadMenu(UINT id)
{
    // Packs the number into a pointer, which selects the LPCSTR overload instead of calling this
    // one again.
    return LoadMenu(MAKEINTRESOURCE(id));
}

BOOL CMenu::LoadMenuIndirect(const void* menuTemplate)
{
    return Attach(::LoadMenuIndirectA(menuTemplate));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detach runs first, as the argument, so the map no longer lists the handle when Windows
    // destroys it.
    return ::DestroyMenu(Detach());
}

// With MF_POPUP, idOrSubmenu is a submenu handle. Windows destroys that submenu together with this
// menu, so a CMenu still holding it should be detached.
BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrSubmenu, LPCSTR text)
{
    return ::AppendMenuA(m_hMenu, flags, idOrSubmenu, text);
}
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text)
{
    return ::InsertMenuA(m_hMenu, position, flags, idOrSubmenu, text);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text)
{
    return ::ModifyMenuA(m_hMenu, position, flags, idOrSubmenu, text);
}
BOOL CMenu::RemoveMenu(UINT position, UINT flags)
{
    // Leaves an item's submenu alive, whereas DeleteMenu destroys it too.
    return ::RemoveMenu(m_hMenu, position, flags);
}
BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    return ::DeleteMenu(m_hMenu, position, flags);
}
BOOL CMenu::InsertMenuItem(UINT item, LPMENUITEMINFOA info, BOOL byPosition)
{
    return ::InsertMenuItemA(m_hMenu, item, byPosition, info);
}
BOOL CMenu::GetMenuItemInfo(UINT item, LPMENUITEMINFOA info, BOOL byPosition)
{
    return ::GetMenuItemInfoA(m_hMenu, item, byPosition, info);
}
BOOL CMenu::SetMenuItemInfo(UINT item, LPMENUITEMINFOA info, BOOL byPosition)
{
    return ::SetMenuItemInfoA(m_hMenu, item, byPosition, info);
}
UINT CMenu::CheckMenuItem(UINT item, UINT check)
{
    // Returns the previous check state, or 0xFFFFFFFF when the item does not exist.
    return UINT(::CheckMenuItem(m_hMenu, item, check));
}
BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags)
{
    return ::CheckMenuRadioItem(m_hMenu, first, last, item, flags);
}
UINT CMenu::EnableMenuItem(UINT item, UINT enable)
{
    return UINT(::EnableMenuItem(m_hMenu, item, enable));
}
int CMenu::GetMenuItemCount() const
{
    return ::GetMenuItemCount(m_hMenu);
}
UINT CMenu::GetMenuItemID(int position) const
{
    return ::GetMenuItemID(m_hMenu, position);
}
UINT CMenu::GetMenuState(UINT id, UINT flags) const
{
    return ::GetMenuState(m_hMenu, id, flags);
}
int CMenu::GetMenuString(UINT item, LPSTR buffer, int size, UINT flags) const
{
    return ::GetMenuStringA(m_hMenu, item, buffer, size, flags);
}
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    // A null buffer asks for the length without the terminator. For "Open" that is 4, so the
    // second call gets room for 5 and copies 4.
    const int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    const int copied = ::GetMenuStringA(m_hMenu, item, text.GetBuffer(length + 1), length + 1, flags);
    text.ReleaseBuffer(copied);
    return copied;
}
CMenu* CMenu::GetSubMenu(int position) const
{
    // An item without a submenu yields a null handle, which FromHandle turns into nullptr.
    return FromHandle(::GetSubMenu(m_hMenu, position));
}
BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition)
{
    return ::SetMenuDefaultItem(m_hMenu, item, UINT(byPosition));
}
UINT CMenu::GetDefaultItem(UINT flags, BOOL byPosition)
{
    return ::GetMenuDefaultItem(m_hMenu, UINT(byPosition), flags);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect)
{
    // With TPM_RETURNCMD in flags the result is the chosen command id, not a success flag.
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}

BOOL CMenu::TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, LPTPMPARAMS params)
{
    return ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner ? owner->m_hWnd : nullptr, params);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
