#include "toolkit/toolbars/KTMenuItems.h"

#include "toolkit/toolbars/KTToolbarButton.h"

BOOL KTReadMenuItem(HMENU menu, int position, KTMenuItem& item)
{
    item = KTMenuItem{};
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
    if (!::GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info)) return FALSE;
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
