// Menu objects and their API.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/base/GenerationSlots.h"
#include "platform/user/MenuInternal.h"
#include "platform/user/Paint.h"
#include "platform/user/UserInternal.h"

// Keeps menus as item lists behind HMENU handles and offers the calls that build, query, change
// and destroy them. One table under one lock holds the menus; a call takes the lock, resolves its
// handle with Find or its item with Locate, and works on that item in place. Items name submenus
// by handle, not by pointer, so a submenu that has gone is not found on the next walk. The popup
// tracker gets copies through SnapshotMenu and writes back the highlight. The last functions tie
// menus to windows: the menu bar, and a system menu built on first request.
#define ERROR_INVALID_MENU_HANDLE 1401u
#define ERROR_MENU_ITEM_NOT_FOUND 1456u

namespace marlevo::user {
namespace {

constexpr int kMaxMenuDepth = 64;  // submenus nest this deep at most (cycles are refused by it too)
// InsertMenuA refuses another item once the menu it was called on holds this many. The tracker
// packs an item's position into a 16-bit word of its messages, so positions have to fit there.
constexpr UINT kMaxItems = 0xFFFF;

// Items stand in display order. An insert or erase can move them, so a pointer from Locate must be
// used up before the list changes.
struct MenuObject {
    bool popup = false;
    std::vector<MenuItem> items;
};

using MenuSlots = GenerationSlots<std::unique_ptr<MenuObject>>;

// Threads share this table. A pointer taken from the slots is good just while the lock is held,
// since another thread may destroy the menu afterwards.
struct MenuTable {
    std::recursive_mutex lock;  // the API walks submenus while holding it
    MenuSlots slots;
};

// Built on first use and not deleted, so menu calls made while static objects are torn down at
// exit still find a live table and lock.
MenuTable& Menus()
{
    static auto* table = new MenuTable;
    return *table;
}

// Expects the table lock held.
MenuObject* Find(HMENU handle)
{
    auto* menu = Menus().slots.Find(MenuSlots::ValueOf(handle));
    return menu ? menu->get() : nullptr;
}

HMENU Insert(std::unique_ptr<MenuObject> menu)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    return MenuSlots::HandleOf<HMENU>(table.slots.Insert(std::move(menu)));
}

// The item a position or command names; by command, submenus are searched
// too and `owner` tells which menu holds it. Expects the table lock held.
MenuItem* Locate(HMENU handle, UINT item, bool byPosition, MenuObject** owner = nullptr, size_t* at = nullptr,
                 int depth = 0)
{
    MenuObject* menu = Find(handle);
    // A submenu handle that has gone stale ends the search here, and so does too deep a nesting,
    // so a ring of menus cannot recurse without end.
    if (!menu || depth > kMaxMenuDepth)
        return nullptr;
    // By position the search stays in this one menu, and separators count: with three items, 0 to
    // 2 are found and 3 gives null.
    if (byPosition) {
        if (item >= menu->items.size())
            return nullptr;
        if (owner)
            *owner = menu;
        if (at)
            *at = item;
        return &menu->items[item];
    }
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& candidate = menu->items[i];
        // Submenus are searched before the item's own id is compared, so among duplicates the one
        // met first on this walk wins: id 7 inside the popup at position 0 beats id 7 at position
        // 1.
        if (candidate.submenu) {
            if (MenuItem* found = Locate(candidate.submenu, item, false, owner, at, depth + 1))
                return found;
        }
        if (candidate.id == item && !(candidate.type & MFT_SEPARATOR)) {
            if (owner)
                *owner = menu;
            if (at)
                *at = i;
            return &candidate;
        }
    }
    return nullptr;
}

// Splits the combined MF_ word of the older calls into type and state. Bits outside both masks are
// dropped, among them MF_BYPOSITION, which tells how to find the place, and MF_POPUP, whose trace
// is the submenu handle. MF_POPUP | MF_GRAYED (0x11) gives type 0, state 1 and a submenu, with the
// id left at 0.
MenuItem FromFlags(UINT flags, UINT_PTR idOrSubmenu, LPCSTR text)
{
    MenuItem item;
    item.type = flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY |
                         MFT_RADIOCHECK);
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    if (flags & MF_POPUP)
        item.submenu = reinterpret_cast<HMENU>(idOrSubmenu);
    else
        item.id = UINT(idOrSubmenu);
    // For bitmap and owner-drawn items `text` is a handle or the owner's own value, so it must not
    // be read as characters. With both flags set, the bitmap wins.
    if (flags & (MF_BITMAP | MF_OWNERDRAW)) {
        if (flags & MF_BITMAP)
            item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
        else
            item.data = reinterpret_cast<ULONG_PTR>(text);
    } else if (!(flags & MF_SEPARATOR) && text) {
        item.text = text;
    }
    return item;
}

// Removes one menu, then its submenus. The slot goes before the descent, so a menu reachable
// twice, or from below itself, is not found the second time and the walk ends there.
void DestroyTree(HMENU handle, int depth)
{
    auto& table = Menus();
    std::vector<HMENU> submenus;
    {
        std::lock_guard guard(table.lock);
        MenuObject* menu = Find(handle);
        if (!menu)
            return;
        for (const MenuItem& item : menu->items)
            if (item.submenu)
                submenus.push_back(item.submenu);
        table.slots.Remove(MenuSlots::ValueOf(handle));
    }
    if (depth < kMaxMenuDepth)
        for (HMENU submenu : submenus)
            DestroyTree(submenu, depth + 1);
}

bool ValidSubmenu(HMENU parent, HMENU submenu)
{
    // A menu may not contain itself: that would make every walk endless.
    return submenu != parent && Find(submenu) != nullptr;
}

// Copies the fields named in fMask and leaves the others, so the same code fills a fresh item on
// insert and patches a live one in SetMenuItemInfoA. The submenu handle is taken as given: callers
// check it with ValidSubmenu first.
void ApplyInfo(MenuItem& item, const MENUITEMINFOA& info)
{
    if (info.fMask & MIIM_FTYPE)
        item.type = info.fType;
    // MIIM_TYPE covers type and content together: dwTypeData is the text of a plain item but a
    // bitmap handle for MFT_BITMAP. Separators and owner-drawn items keep their former text.
    if (info.fMask & MIIM_TYPE) {
        item.type = info.fType;
        if (!(info.fType & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW)))
            item.text = info.dwTypeData ? info.dwTypeData : "";
        else if (info.fType & MFT_BITMAP)
            item.bitmap = reinterpret_cast<HBITMAP>(info.dwTypeData);
    }
    if (info.fMask & MIIM_STRING)
        item.text = info.dwTypeData ? info.dwTypeData : "";
    if (info.fMask & MIIM_STATE)
        item.state = info.fState;
    if (info.fMask & MIIM_ID)
        item.id = info.wID;
    if (info.fMask & MIIM_SUBMENU)
        item.submenu = info.hSubMenu;
    if (info.fMask & MIIM_CHECKMARKS) {
        item.checkedBitmap = info.hbmpChecked;
        item.uncheckedBitmap = info.hbmpUnchecked;
    }
    if (info.fMask & MIIM_DATA)
        item.data = info.dwItemData;
    if (info.fMask & MIIM_BITMAP)
        item.bitmap = info.hbmpItem;
}

bool Fail(DWORD error)
{
    SetLastError(error);
    return false;
}

}  // namespace

// The copy lets the popup tracker lay out and paint without the lock; changes made to the menu
// afterwards do not reach a popup already open. On failure `items` is left as it was.
bool SnapshotMenu(HMENU handle, std::vector<MenuItem>& items)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuObject* menu = Find(handle);
    if (!menu)
        return false;
    items = menu->items;
    return true;
}

// The position comes from an earlier snapshot and the menu may have shrunk since, so it is checked
// again and a miss is ignored.
void SetItemHilite(HMENU handle, size_t position, bool on)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuObject* menu = Find(handle);
    if (!menu || position >= menu->items.size())
        return;
    if (on)
        menu->items[position].state |= MFS_HILITE;
    else
        menu->items[position].state &= ~MFS_HILITE;
}

}  // namespace marlevo::user

using namespace marlevo::user;

HMENU CreateMenu()
{
    return Insert(std::make_unique<MenuObject>());
}

HMENU CreatePopupMenu()
{
    auto menu = std::make_unique<MenuObject>();
    menu->popup = true;
    return Insert(std::move(menu));
}

BOOL DestroyMenu(HMENU menu)
{
    if (!IsMenu(menu))
        return Fail(ERROR_INVALID_MENU_HANDLE) ? TRUE : FALSE;
    DestroyTree(menu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    return Find(menu) ? TRUE : FALSE;
}

// Inserts before the item that `position` names. By command that item may sit in a submenu, and
// the new one then goes into that submenu, not into `handle`. UINT(-1) appends.
BOOL InsertMenuA(HMENU handle, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuObject* menu = Find(handle);
    if (!menu)
        return Fail(ERROR_INVALID_MENU_HANDLE) ? TRUE : FALSE;
    if ((flags & MF_POPUP) && !ValidSubmenu(handle, reinterpret_cast<HMENU>(idOrSubmenu)))
        return Fail(ERROR_INVALID_MENU_HANDLE) ? TRUE : FALSE;
    if (menu->items.size() >= kMaxItems)
        return Fail(ERROR_NOT_ENOUGH_MEMORY) ? TRUE : FALSE;
    // A position beyond the end appends: with three items and position 7, Locate finds nothing and
    // `at` stays 3. An unknown command is an error instead, as it names no place.
    size_t at = menu->items.size();
    if (position != UINT(-1)) {
        MenuObject* owner = nullptr;
        size_t found = 0;
        if (Locate(handle, position, (flags & MF_BYPOSITION) != 0, &owner, &found)) {
            menu = owner;
            at = found;
        } else if (!(flags & MF_BYPOSITION)) {
            return Fail(ERROR_MENU_ITEM_NOT_FOUND) ? TRUE : FALSE;
        }
    }
    menu->items.insert(menu->items.begin() + std::ptrdiff_t(at), FromFlags(flags, idOrSubmenu, text));
    return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text)
{
    return InsertMenuA(menu, UINT(-1), flags | MF_BYPOSITION, idOrSubmenu, text);
}

// Replaces the whole item, so check marks, bitmaps, data and state not given again in the
// arguments are lost. A submenu the old item held is not destroyed, just no longer referred to.
BOOL ModifyMenuA(HMENU handle, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuItem* item = Locate(handle, position, (flags & MF_BYPOSITION) != 0);
    if (!item)
        return Fail(ERROR_MENU_ITEM_NOT_FOUND) ? TRUE : FALSE;
    if ((flags & MF_POPUP) && !ValidSubmenu(handle, reinterpret_cast<HMENU>(idOrSubmenu)))
        return Fail(ERROR_INVALID_MENU_HANDLE) ? TRUE : FALSE;
    *item = FromFlags(flags, idOrSubmenu, text);
    return TRUE;
}

BOOL InsertMenuItemA(HMENU handle, UINT position, BOOL byPosition, LPCMENUITEMINFOA info)
{
    if (!info || info->cbSize != sizeof(MENUITEMINFOA))
        return Fail(ERROR_INVALID_PARAMETER) ? TRUE : FALSE;
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuObject* menu = Find(handle);
    if (!menu)
        return Fail(ERROR_INVALID_MENU_HANDLE) ? TRUE : FALSE;
    if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !ValidSubmenu(handle, info->hSubMenu))
        return Fail(ERROR_INVALID_MENU_HANDLE) ? TRUE : FALSE;
    size_t at = menu->items.size();
    MenuObject* owner = nullptr;
    size_t found = 0;
    if (Locate(handle, position, byPosition != FALSE, &owner, &found)) {
        menu = owner;
        at = found;
    } else if (!byPosition) {
        return Fail(ERROR_MENU_ITEM_NOT_FOUND) ? TRUE : FALSE;
    }
    MenuItem item;
    ApplyInfo(item, *info);
    menu->items.insert(menu->items.begin() + std::ptrdiff_t(at), item);
    return TRUE;
}

BOOL GetMenuItemInfoA(HMENU handle, UINT position, BOOL byPosition, LPMENUITEMINFOA info)
{
    if (!info || info->cbSize != sizeof(MENUITEMINFOA))
        return Fail(ERROR_INVALID_PARAMETER) ? TRUE : FALSE;
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    const MenuItem* item = Locate(handle, position, byPosition != FALSE);
    if (!item)
        return Fail(ERROR_MENU_ITEM_NOT_FOUND) ? TRUE : FALSE;
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE))
        info->fType = item->type;
    if (info->fMask & MIIM_STATE)
        info->fState = item->state;
    if (info->fMask & MIIM_ID)
        info->wID = item->id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = item->submenu;
    if (info->fMask & MIIM_CHECKMARKS) {
        info->hbmpChecked = item->checkedBitmap;
        info->hbmpUnchecked = item->uncheckedBitmap;
    }
    if (info->fMask & MIIM_DATA)
        info->dwItemData = item->data;
    if (info->fMask & MIIM_BITMAP)
        info->hbmpItem = item->bitmap;
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        // The length without the terminator; the text when a buffer is given.
        if (info->dwTypeData && info->cch > 0) {
            // One byte of cch is kept for the terminator: the text "Open" with cch 3 copies min(4,
            // 2) = 2 characters, writes "Op" and sets cch to 2.
            const size_t length = std::min(item->text.size(), size_t(info->cch - 1));
            std::memcpy(info->dwTypeData, item->text.data(), length);
            info->dwTypeData[length] = '\0';
            info->cch = UINT(length);
        } else {
            info->cch = UINT(item->text.size());
        }
    }
    return TRUE;
}

BOOL SetMenuItemInfoA(HMENU handle, UINT position, BOOL byPosition, LPCMENUITEMINFOA info)
{
    if (!info || info->cbSize != sizeof(MENUITEMINFOA))
        return Fail(ERROR_INVALID_PARAMETER) ? TRUE : FALSE;
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuItem* item = Locate(handle, position, byPosition != FALSE);
    if (!item)
        return Fail(ERROR_MENU_ITEM_NOT_FOUND) ? TRUE : FALSE;
    if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !ValidSubmenu(handle, info->hSubMenu))
        return Fail(ERROR_INVALID_MENU_HANDLE) ? TRUE : FALSE;
    ApplyInfo(*item, *info);
    return TRUE;
}

BOOL RemoveMenu(HMENU handle, UINT position, UINT flags)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuObject* owner = nullptr;
    size_t at = 0;
    // By command the item can lie in a submenu; the erase has to run on the list Locate reports in
    // `owner`, because `at` is an index into that one.
    if (!Locate(handle, position, (flags & MF_BYPOSITION) != 0, &owner, &at))
        return Fail(ERROR_MENU_ITEM_NOT_FOUND) ? TRUE : FALSE;
    owner->items.erase(owner->items.begin() + std::ptrdiff_t(at));
    return TRUE;
}

// The submenu handle is read before RemoveMenu drops the item that holds it, and the submenu is
// destroyed last, when that item no longer leads to it.
BOOL DeleteMenu(HMENU handle, UINT position, UINT flags)
{
    HMENU submenu = nullptr;
    {
        auto& table = Menus();
        std::lock_guard guard(table.lock);
        const MenuItem* item = Locate(handle, position, (flags & MF_BYPOSITION) != 0);
        if (item)
            submenu = item->submenu;
    }
    if (!RemoveMenu(handle, position, flags))
        return FALSE;
    if (submenu)
        DestroyMenu(submenu);
    return TRUE;
}

int GetMenuItemCount(HMENU handle)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuObject* menu = Find(handle);
    if (!menu) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return int(menu->items.size());
}

UINT GetMenuItemID(HMENU handle, int position)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    const MenuItem* item = position < 0 ? nullptr : Locate(handle, UINT(position), true);
    if (!item || item->submenu)
        return UINT(-1);
    return item->id;
}

HMENU GetSubMenu(HMENU handle, int position)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    const MenuItem* item = position < 0 ? nullptr : Locate(handle, UINT(position), true);
    return item ? item->submenu : nullptr;
}

UINT GetMenuState(HMENU handle, UINT position, UINT flags)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    const MenuItem* item = Locate(handle, position, (flags & MF_BYPOSITION) != 0);
    if (!item)
        return UINT(-1);
    UINT state = item->type | item->state;
    // For a popup item the number of its entries takes the bits from 8 up, and of the flags the
    // low byte is kept: a plain popup with 3 entries gives 0x0310, where 0x10 is MF_POPUP. Higher
    // flags such as MF_DEFAULT (0x1000) would otherwise read as part of the count.
    if (item->submenu) {
        MenuObject* submenu = Find(item->submenu);
        state = (UINT(submenu ? submenu->items.size() : 0) << 8) | (state & 0xFF) | MF_POPUP;
    }
    return state;
}

int GetMenuStringA(HMENU handle, UINT position, LPSTR buffer, int size, UINT flags)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    const MenuItem* item = Locate(handle, position, (flags & MF_BYPOSITION) != 0);
    if (!item)
        return 0;
    if (!buffer || size <= 0)
        return int(item->text.size());
    // Room for the terminator comes off first: "&Restore" has 8 characters, so a size of 5 copies
    // 4 of them and returns 4.
    const size_t length = std::min(item->text.size(), size_t(size - 1));
    std::memcpy(buffer, item->text.data(), length);
    buffer[length] = '\0';
    return int(length);
}

// Returns the earlier check bit, 0 or MF_CHECKED (8), and DWORD(-1) when there is no such item.
DWORD CheckMenuItem(HMENU handle, UINT position, UINT check)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuItem* item = Locate(handle, position, (check & MF_BYPOSITION) != 0);
    if (!item)
        return DWORD(-1);
    const DWORD previous = item->state & MF_CHECKED;
    item->state = (item->state & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

// Treats the keys from `first` to `last` in this one menu as a radio group; submenus are not
// searched. With 10, 13 and 12, item 12 is checked with a bullet while 10, 11 and 13 lose their
// check. A `check` outside the range clears the group and returns FALSE.
BOOL CheckMenuRadioItem(HMENU handle, UINT first, UINT last, UINT check, UINT flags)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuObject* menu = Find(handle);
    if (!menu)
        return FALSE;
    bool found = false;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        const UINT key = (flags & MF_BYPOSITION) ? UINT(i) : item.id;
        if (key < first || key > last)
            continue;
        if (key == check) {
            item.state |= MF_CHECKED;
            item.type |= MFT_RADIOCHECK;
            found = true;
        } else {
            item.state &= ~MF_CHECKED;
        }
    }
    return found ? TRUE : FALSE;
}

BOOL EnableMenuItem(HMENU handle, UINT position, UINT enable)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuItem* item = Locate(handle, position, (enable & MF_BYPOSITION) != 0);
    if (!item)
        return -1;
    // Both bits are replaced together: MF_ENABLED is 0 and so clears them. The caller gets the
    // earlier bits back, or -1 when the item is missing.
    const BOOL previous = BOOL(item->state & (MF_GRAYED | MF_DISABLED));
    item->state = (item->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

BOOL HiliteMenuItem(HWND, HMENU handle, UINT position, UINT hilite)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuItem* item = Locate(handle, position, (hilite & MF_BYPOSITION) != 0);
    if (!item)
        return FALSE;
    item->state = (item->state & ~MF_HILITE) | (hilite & MF_HILITE);
    return TRUE;
}

BOOL SetMenuDefaultItem(HMENU handle, UINT position, UINT byPosition)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuObject* menu = Find(handle);
    if (!menu)
        return FALSE;
    // UINT(-1) asks for no default item, so it counts as success in advance while the loop clears
    // the old mark.
    bool found = position == UINT(-1);
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        const bool match = byPosition ? i == position : item.id == position;
        item.state = match ? (item.state | MFS_DEFAULT) : (item.state & ~MFS_DEFAULT);
        found = found || match;
    }
    return found ? TRUE : FALSE;
}

UINT GetMenuDefaultItem(HMENU handle, UINT byPosition, UINT)
{
    auto& table = Menus();
    std::lock_guard guard(table.lock);
    MenuObject* menu = Find(handle);
    if (!menu)
        return UINT(-1);
    for (size_t i = 0; i < menu->items.size(); ++i)
        if (menu->items[i].state & MFS_DEFAULT)
            return byPosition ? UINT(i) : menu->items[i].id;
    return UINT(-1);
}

// Child windows are refused, and a null menu takes the bar away. The former menu is not destroyed
// and stays the caller's to use or destroy.
BOOL SetMenu(HWND handle, HMENU menu)
{
    WindowPtr window = LookupWindow(handle);
    if (!window || (StyleOf(window) & WS_CHILD) || (menu && !IsMenu(menu)))
        return FALSE;
    {
        std::lock_guard guard(window->lock);
        window->menu = menu;
    }
    // Position, size, order and activation are all switched off; what remains is the recomputed
    // frame, which makes or removes the room for the bar.
    SetWindowPos(handle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

HMENU GetMenu(HWND handle)
{
    WindowPtr window = LookupWindow(handle);
    if (!window || (StyleOf(window) & WS_CHILD))
        return nullptr;
    std::lock_guard guard(window->lock);
    return window->menu;
}

BOOL DrawMenuBar(HWND handle)
{
    WindowPtr window = LookupWindow(handle);
    if (!window || (StyleOf(window) & WS_CHILD))
        return FALSE;
    // The bar may need more or fewer lines after a change: the frame is recomputed and drawn.
    return SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The default menu is built when first asked for and kept on the window, so an application's
// changes last until `revert`. That call destroys the menu and returns null; the next one without
// it builds the default again.
HMENU GetSystemMenu(HWND handle, BOOL revert)
{
    WindowPtr window = LookupWindow(handle);
    if (!window)
        return nullptr;
    HMENU existing;
    {
        std::lock_guard guard(window->lock);
        existing = window->systemMenu;
        if (revert)
            window->systemMenu = nullptr;
    }
    if (revert) {
        if (existing)
            DestroyMenu(existing);
        return nullptr;
    }
    // An application may have destroyed the kept menu itself; IsMenu notices, and a new default
    // takes its place.
    if (existing && IsMenu(existing))
        return existing;
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
    std::lock_guard guard(window->lock);
    window->systemMenu = menu;
    return menu;
}
