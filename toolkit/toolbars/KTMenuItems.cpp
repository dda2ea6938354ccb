/*
 * Reads platform menus position by position into KTMenuItem values and builds toolbar buttons from
 * a menu resource. KTLoadOriginalItems loads the menu for the length of the call, reads it with
 * KTReadMenuItem and chooses a button class for each item; the default command and the palette
 * columns are independent calculations.
 */
#include "toolkit/toolbars/KTMenuItems.h"

#include <algorithm>

#include "platform/res/Resource.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

BOOL KTReadMenuItem(HMENU menu, int position, KTMenuItem& item)
{
    item = KTMenuItem{};
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
    if (!::GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info)) return FALSE;
    // The first call passes no buffer and so yields only the text length; "Open" gives 4, and the
    // buffer takes 5 with the terminator. The second call asks for the string alone, which leaves
    // the other fields as first read.
    if (info.cch > 0) {
        CString text;
        info.dwTypeData = text.GetBuffer(static_cast<int>(info.cch) + 1);
        info.cch += 1;
        info.fMask = MIIM_STRING;
        ::GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
        text.ReleaseBuffer();
        item.text = text;
    }
    item.subMenu = info.hSubMenu;
    item.command = item.subMenu != nullptr ? CKTToolbarButton::kSubMenuCommand : info.wID;
    item.type = info.fType;
    item.state = info.fState;
    item.data = info.dwItemData;
    return TRUE;
}

UINT KTMenuDefaultCommand(HMENU menu)
{
    const UINT command = ::GetMenuDefaultItem(menu, FALSE, 0);
    return command == static_cast<UINT>(-1) ? 0 : command;
}

int KTPaletteColumns(int itemCount, int rows)
{
    rows = std::max(rows, 1);
    // Division rounded up: 10 items in 4 rows give 13 / 4 = 3 columns; no items give 0, raised to
    // 1.
    return std::max(1, (itemCount + rows - 1) / rows);
}

BOOL KTLoadOriginalItems(UINT menuResourceId, BOOL firstSubMenu, UINT subMenuCommand, BOOL withTexts,
                         CObList& items)
{
    if (menuResourceId == 0) return FALSE;
    LPCSTR name = MAKEINTRESOURCEA(menuResourceId);
    HINSTANCE module = AfxFindResourceHandle(name, RT_MENU);
    HMENU resource = module != nullptr ? ::LoadMenuA(module, name) : nullptr;
    // A sub-menu belongs to the loaded resource, so the clean-up destroys the resource and not
    // this handle.
    HMENU menu = resource != nullptr && firstSubMenu ? ::GetSubMenu(resource, 0) : resource;
    if (menu == nullptr) {
        if (resource != nullptr) ::DestroyMenu(resource);
        return FALSE;
    }
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        KTMenuItem item;
        if (!KTReadMenuItem(menu, position, item)) continue;
        LPCSTR text = withTexts ? static_cast<LPCSTR>(item.text) : nullptr;
        CKTToolbarButton* original = nullptr;
        if (item.IsSeparator()) {
            original = new CKTToolbarButton;
            original->SetStyle(CKTToolbarButton::kSeparator);
        } else if (item.subMenu != nullptr) {
            original = new CKTToolbarMenuButton(subMenuCommand, item.subMenu, -1, text);
        } else {
            original = new CKTToolbarButton(item.command, -1, text);
        }
        items.AddTail(original);
    }
    ::DestroyMenu(resource);
    return TRUE;
}
