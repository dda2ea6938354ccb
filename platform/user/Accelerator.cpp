// Accelerator tables live in the GDI handle table (for its generations);
// they are not GDI objects, so GDI calls refuse them.
#include "platform/user/Accelerator.h"

#include <memory>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/user/Input.h"
#include "platform/user/Menu.h"
#include "platform/user/Window.h"
#include "platform/user/WindowPos.h"

using namespace marlevo::gdi;

namespace {

constexpr DWORD kAcceleratorKind = 0x42;
constexpr BYTE kKnownFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;
constexpr int kMaxEntries = 0x7FFF;
constexpr int kMaxMenuDepth = 32;
constexpr WORD kFromAccelerator = 1;  // HIWORD(wParam) of the command messages

class AcceleratorTable : public GdiObject {
public:
    AcceleratorTable() : GdiObject(kAcceleratorKind) {}
    std::vector<ACCEL> entries;
};

AcceleratorTable* LookupTable(HACCEL table) { return Lookup<AcceleratorTable>(table, kAcceleratorKind); }

// GetKeyState sets the high bit of its SHORT for a key that is down, so down reads as negative;
// the toggle state in the low bit plays no part.
bool Down(int key) { return GetKeyState(key) < 0; }

bool Matches(const ACCEL& entry, const MSG& message)
{
    const bool alt = Down(VK_MENU);
    // Modifiers are compared for equality, so a key pressed with an extra one does not match. With
    // FVIRTKEY | FCONTROL and key 'S', Ctrl+S matches, while Ctrl+Shift+S fails because the
    // entry's missing FSHIFT differs from the Shift key being down.
    if ((entry.fVirt & FVIRTKEY) != 0) {
        if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
        return entry.key == (message.wParam & 0xFFFF) && ((entry.fVirt & FSHIFT) != 0) == Down(VK_SHIFT) &&
               ((entry.fVirt & FCONTROL) != 0) == Down(VK_CONTROL) && ((entry.fVirt & FALT) != 0) == alt;
    }
    if (message.message != WM_CHAR && message.message != WM_SYSCHAR) return false;
    // The character already carries Shift and Ctrl; only Alt is asked for.
    return entry.key == (message.wParam & 0xFFFF) && ((entry.fVirt & FALT) != 0) == alt;
}

// The popups from `menu` down to the one holding `command`, each with its
// position in its parent; false when no item of the tree has the command.
struct PathStep {
    HMENU popup;
    int position;
};

bool FindCommand(HMENU menu, UINT command, std::vector<PathStep>& path, int depth)
{
    // The root is depth 0, so levels 0 to 32 are searched. The limit ends the recursion for a menu
    // that contains itself; anything deeper counts as not found.
    if (depth > kMaxMenuDepth) return false;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU submenu = GetSubMenu(menu, i)) {
            // Pushed before the descent and popped after a failed one, so on success `path` holds
            // just the popups leading to the command, and on failure it is as it came. A command
            // in the top menu itself adds no step.
            path.push_back({submenu, i});
            if (FindCommand(submenu, command, path, depth + 1)) return true;
            path.pop_back();
        } else if (GetMenuItemID(menu, i) == command && (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) == 0) {
            return true;
        }
    }
    return false;
}

bool ItemDisabled(HMENU menu, UINT command)
{
    // A missing item answers -1, which has both state bits set and would read as disabled. It can
    // go missing when a WM_INITMENU or WM_INITMENUPOPUP handler rebuilds the menu; the command is
    // then still sent.
    const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    return state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

// Tells the window its menu is about to be used, as opening it would.
void InitMenus(HWND window, HMENU menu, const std::vector<PathStep>& path, bool systemMenu)
{
    if (!IsWindowEnabled(window) || GetCapture() != nullptr) return;
    if (systemMenu) {
        SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
        return;
    }
    SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    for (const PathStep& step : path)
        SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(step.popup), MAKELPARAM(step.position, FALSE));
}

void SendCommand(HWND window, WORD command)
{
    std::vector<PathStep> path;
    HMENU menu = GetMenu(window);
    if (menu != nullptr && FindCommand(menu, command, path, 0)) {
        // A menu command of a minimised window is not given.
        if (IsIconic(window)) return;
        // Comes before ItemDisabled because windows commonly grey or enable their items while
        // handling these messages.
        InitMenus(window, menu, path, false);
        if (!ItemDisabled(menu, command))
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(command, kFromAccelerator), 0);
        return;
    }
    path.clear();
    if ((GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU) != 0) {
        HMENU systemMenu = GetSystemMenu(window, FALSE);
        if (systemMenu != nullptr && FindCommand(systemMenu, command, path, 0)) {
            // A minimised window skips only the notices here; its system command, such as
            // restoring, still goes out.
            if (!IsIconic(window)) InitMenus(window, systemMenu, path, true);
            if (!ItemDisabled(systemMenu, command))
                SendMessageA(window, WM_SYSCOMMAND, MAKEWPARAM(command, kFromAccelerator), 0);
            return;
        }
    }
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(command, kFromAccelerator), 0);
}

}  // namespace

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count)
{
    if (entries == nullptr || count <= 0 || count > kMaxEntries) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto table = std::make_unique<AcceleratorTable>();
    for (int i = 0; i < count; ++i) {
        // The known flags add up to 0x1F, so an fVirt of 0x20 is refused. One bad entry fails the
        // whole call, and the table built so far is freed on return.
        if ((entries[i].fVirt & ~kKnownFlags) != 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        table->entries.push_back(entries[i]);
    }
    return static_cast<HACCEL>(Register(std::move(table)));
}

int CopyAcceleratorTableA(HACCEL handle, LPACCEL entries, int count)
{
    const AcceleratorTable* table = LookupTable(handle);
    if (table == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const int size = static_cast<int>(table->entries.size());
    if (entries == nullptr) return size;
    // With 5 entries, a count of 3 copies 3, a count of 9 copies 5 and a negative count copies
    // none.
    const int copied = count < size ? (count > 0 ? count : 0) : size;
    for (int i = 0; i < copied; ++i) entries[i] = table->entries[static_cast<size_t>(i)];
    return copied;
}

BOOL DestroyAcceleratorTable(HACCEL handle)
{
    if (LookupTable(handle) == nullptr) return FALSE;
    return ObjectTable::instance().remove(handle) ? TRUE : FALSE;
}

int TranslateAcceleratorA(HWND window, HACCEL handle, LPMSG message)
{
    const AcceleratorTable* table = LookupTable(handle);
    if (table == nullptr || message == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    for (const ACCEL& entry : table->entries) {
        if (!Matches(entry, *message)) continue;
        // The window procedure runs inside this call and may destroy the table, so neither `entry`
        // nor `table` may be used afterwards.
        SendCommand(window, entry.cmd);
        return 1;
    }
    return 0;
}
