/*
 * Implements the MDIClient window class together with the default procedures for its frame and
 * child windows. Each client has a ClientState in a per-thread map, made at WM_NCCREATE and erased
 * at WM_NCDESTROY; the frame, child and accelerator functions find it by the client's handle and
 * do without MDI handling when there is none. Activate switches between children: it reorders the
 * z-order list, carries the maximised state over, notifies both windows and rebuilds the window
 * menu. RegisterMdiClientClass has to run before a client can be created.
 */
#include "platform/user/MdiClient.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <windows.h>

namespace {

constexpr int kCascadeStep = 24;
// At this limit CreateChild returns null and AdoptChild ignores the window.
constexpr size_t kMaxChildren = 4096;

// Between operations, created and zOrder hold the same handles in different orders, and active is
// null or one of them. The child at created[i] has the id idFirstChild + i, which the window menu
// and DefFrameProcA both rely on.
struct ClientState {
    HWND frame = nullptr;
    HMENU windowMenu = nullptr;
    // -1 means not measured yet; RefreshWindowMenu counts the items the first time it sees the
    // menu.
    int windowMenuBase = -1;         // items of the window menu before the window list
    UINT idFirstChild = 0;
    std::vector<HWND> created;       // creation order: the window list and the ids
    std::vector<HWND> zOrder;        // most recently active first
    HWND active = nullptr;
    bool maximized = false;
    // Null while no items are inserted; AddMaxItems compares it with the frame's current menu to
    // avoid inserting them twice.
    HMENU maxItemsMenu = nullptr;    // the frame menu that holds the maximised child's items
    HMENU maxSystemMenu = nullptr;   // the child's system menu put there
    // Where each child goes back to on Restore, in client coordinates.
    std::map<HWND, RECT> normalRects;
};

// The client windows of the calling thread, by handle.
std::map<HWND, ClientState>& Clients()
{
    // Each client is used by the thread that owns it.
    thread_local std::map<HWND, ClientState> clients;
    return clients;
}

ClientState* StateOf(HWND client)
{
    // Looked up with find, because operator[] would create a state for whatever handle is asked
    // about, and ClientOf depends on null for ordinary parents.
    auto it = Clients().find(client);
    return it == Clients().end() ? nullptr : &it->second;
}

bool IsChildOf(const ClientState& state, HWND child)
{
    return child && std::find(state.created.begin(), state.created.end(), child) != state.created.end();
}

// ---- The frame's menu bar while a child is maximised ----

void RemoveMaxItems(ClientState& state)
{
    // Both fields are cleared before the early return, so the state is right even if the menu has
    // been destroyed meanwhile.
    HMENU menu = state.maxItemsMenu;
    state.maxItemsMenu = nullptr;
    HMENU system = state.maxSystemMenu;
    state.maxSystemMenu = nullptr;
    if (!menu || !IsMenu(menu))
        return;
    // By position: the child's system menu holds the same commands, and a search by command would find those.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
        // Walking from the end keeps the positions still to be visited unchanged when an item is
        // removed.
        const UINT id = GetMenuItemID(menu, i);
        if (!GetSubMenu(menu, i) && (id == SC_MINIMIZE || id == SC_RESTORE || id == SC_CLOSE))
            RemoveMenu(menu, UINT(i), MF_BYPOSITION);
    }
    // Checked by handle, since the program may have put something else at position 0. RemoveMenu
    // only detaches the submenu, where DeleteMenu would destroy it.
    if (system && GetSubMenu(menu, 0) == system)
        RemoveMenu(menu, 0, MF_BYPOSITION);  // kept alive: it is the child's
    if (state.frame)
        DrawMenuBar(state.frame);
}

void AddMaxItems(ClientState& state)
{
    HMENU menu = state.frame ? GetMenu(state.frame) : nullptr;
    if (!menu || !state.active || state.maxItemsMenu == menu)
        return;
    // The frame may have been given another menu since; the items leave the old one before they go
    // into the new one.
    RemoveMaxItems(state);
    HMENU system = GetSystemMenu(state.active, FALSE);
    if (!system)
        return;
    InsertMenuA(menu, 0, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(system), "\xE2\x96\xA1");
    // These commands arrive at the frame as WM_COMMAND, and DefFrameProcA passes them to the
    // active child as WM_SYSCOMMAND.
    AppendMenuA(menu, MF_STRING | MF_RIGHTJUSTIFY, SC_MINIMIZE, "\xE2\x80\x93");
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "\xE2\x9D\x90");
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "\xC3\x97");
    state.maxItemsMenu = menu;
    state.maxSystemMenu = system;
    DrawMenuBar(state.frame);
}

// ---- The window list ----

void RefreshWindowMenu(ClientState& state)
{
    HMENU menu = state.windowMenu;
    if (!menu || !IsMenu(menu))
        return;
    // Must be measured before the list is added. A menu of 4 items gives 4; with two children it
    // grows to 7 (separator and two titles), and the next refresh deletes positions 6, 5 and 4.
    if (state.windowMenuBase < 0)
        state.windowMenuBase = GetMenuItemCount(menu);
    for (int count = GetMenuItemCount(menu); count > state.windowMenuBase; --count)
        DeleteMenu(menu, UINT(count - 1), MF_BYPOSITION);
    if (state.created.empty())
        return;
    // No separator when the list would be the first thing in the menu.
    if (state.windowMenuBase > 0)
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    for (size_t i = 0; i < state.created.size(); ++i) {
        char title[256] = {};
        GetWindowTextA(state.created[i], title, int(sizeof(title)));
        // The first child, titled "Report", gives "&1 Report", so its digit is the menu mnemonic.
        const std::string text = "&" + std::to_string(i + 1) + " " + title;
        const UINT flags = MF_STRING | (state.created[i] == state.active ? MF_CHECKED : MF_UNCHECKED);
        AppendMenuA(menu, flags, state.idFirstChild + UINT(i), text.c_str());
    }
}

// Closes the gap after a removal: with first id 100 and children A, B, C, removing B changes C
// from 102 to 101, which is again its place in the window menu.
void Renumber(ClientState& state)
{
    for (size_t i = 0; i < state.created.size(); ++i)
        SetWindowLongPtrA(state.created[i], GWLP_ID, LONG_PTR(state.idFirstChild + i));
}

// ---- Maximising ----

void Maximize(HWND client, ClientState& state, HWND child)
{
    if (!child)
        return;
    // Maximize runs again on WM_SIZE for a child that is already maximised; saving then would
    // replace the normal rectangle with the full-size one.
    if (!(GetWindowLongA(child, GWL_STYLE) & WS_MAXIMIZE)) {
        RECT normal{};
        GetWindowRect(child, &normal);
        // GetWindowRect gives screen coordinates, but SetWindowPos in Restore needs the child's
        // position relative to the client.
        MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&normal), 2);
        state.normalRects[child] = normal;
    }
    // The child's frame lies outside the client area: its client fills the client.
    RECT area{};
    GetClientRect(client, &area);
    const DWORD style = DWORD(GetWindowLongA(child, GWL_STYLE));
    // Grows the area outwards by the frame. For an 800x600 client, a 4 pixel border and a 20 pixel
    // caption, it becomes (-4,-24)-(804,604), so the child is placed at (-4,-24) with size
    // 808x628.
    AdjustWindowRectEx(&area, style, FALSE, DWORD(GetWindowLongA(child, GWL_EXSTYLE)));
    SetWindowLongA(child, GWL_STYLE, LONG(style | WS_MAXIMIZE));
    SetWindowPos(child, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    state.maximized = true;
    AddMaxItems(state);
}

// Does nothing for a child that isn't maximised, so callers needn't check. The saved rectangle
// stays in the map until the next Maximize overwrites it or the child leaves.
void Restore(ClientState& state, HWND child)
{
    if (!child || !(GetWindowLongA(child, GWL_STYLE) & WS_MAXIMIZE))
        return;
    SetWindowLongA(child, GWL_STYLE, GetWindowLongA(child, GWL_STYLE) & ~LONG(WS_MAXIMIZE));
    auto it = state.normalRects.find(child);
    if (it != state.normalRects.end()) {
        const RECT& r = it->second;
        SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    state.maximized = false;
    RemoveMaxItems(state);
}

// ---- Activation ----

void Activate(HWND client, ClientState& state, HWND child)
{
    // Null is accepted and means that no child is active; a handle that isn't in the list is
    // ignored.
    if (child && !IsChildOf(state, child))
        return;
    HWND old = state.active;
    if (old == child)
        return;
    // The maximised state belongs to the client, not to one child: the old child is restored
    // first, which clears the flag, and the new one is maximised further down.
    const bool keepMaximized = state.maximized && old && child;
    if (keepMaximized)
        Restore(state, old);
    // Set before the calls below, which can lead back here through WM_CHILDACTIVATE; the nested
    // call then finds the child already active and returns.
    state.active = child;
    if (child) {
        state.zOrder.erase(std::remove(state.zOrder.begin(), state.zOrder.end(), child), state.zOrder.end());
        state.zOrder.insert(state.zOrder.begin(), child);
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The old child may have been destroyed already.
    if (old && IsWindow(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        // Both children get the same pair, the old one in wParam and the new one in lParam; a
        // child learns which way it went by comparing them with its own handle.
        SendMessageA(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    if (child) {
        // Done before the child is told, so it already has its full size when it handles
        // WM_MDIACTIVATE.
        if (keepMaximized)
            Maximize(client, state, child);
        SendMessageA(child, WM_NCACTIVATE, TRUE, 0);
        SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
        // Focus already inside the child stays there; otherwise activating it by a click on one of
        // its controls could take the focus from that control.
        if (GetFocus() != child && !IsChild(child, GetFocus()))
            SetFocus(child);
    } else if (state.maxItemsMenu) {
        RemoveMaxItems(state);
        state.maximized = false;
    }
    RefreshWindowMenu(state);
}

// Takes a child out of the lists and activates a successor. WM_MDIDESTROY leads here twice, once
// directly and once through the child's WM_DESTROY; the membership check makes the second call do
// nothing.
void Forget(HWND client, ClientState& state, HWND child)
{
    if (!IsChildOf(state, child))
        return;
    // Both are read before the state changes. Activate can't carry the maximised state over here,
    // as it sees no old child, so it is reapplied below.
    const bool wasActive = state.active == child;
    const bool wasMaximized = state.maximized && wasActive;
    if (wasMaximized) {
        RemoveMaxItems(state);
        state.maximized = false;
    }
    state.created.erase(std::find(state.created.begin(), state.created.end(), child));
    state.zOrder.erase(std::remove(state.zOrder.begin(), state.zOrder.end(), child), state.zOrder.end());
    state.normalRects.erase(child);
    Renumber(state);
    if (wasActive) {
        // The next in z-order becomes active (maximised if this one was).
        state.active = nullptr;
        HWND next = state.zOrder.empty() ? nullptr : state.zOrder.front();
        Activate(client, state, next);
        if (next && wasMaximized)
            Maximize(client, state, next);
        // With active and next both null, Activate returned at once, so the last child gets its
        // deactivation message from here.
        if (!next)
            SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
    }
    // Activate skips the refresh when it returns early and isn't called at all for an inactive
    // child, yet the numbering has changed in both cases.
    RefreshWindowMenu(state);
}

// A child moved to another parent (SetParent) leaves the client quietly:
// it is not told, the next one in z-order becomes active.
void ReleaseMovedChildren(HWND client, ClientState& state)
{
    // Collected first, because erasing from created while looping over it would invalidate the
    // iterator.
    std::vector<HWND> moved;
    for (HWND child : state.created)
        if (!IsWindow(child) || GetParent(child) != client)
            moved.push_back(child);
    for (HWND child : moved) {
        const bool wasActive = state.active == child;
        // Unlike in Forget, the maximised state ends here and isn't passed to the next child.
        if (wasActive && state.maximized) {
            RemoveMaxItems(state);
            state.maximized = false;
        }
        state.created.erase(std::find(state.created.begin(), state.created.end(), child));
        state.zOrder.erase(std::remove(state.zOrder.begin(), state.zOrder.end(), child), state.zOrder.end());
        state.normalRects.erase(child);
        Renumber(state);
        if (wasActive) {
            state.active = nullptr;
            Activate(client, state, state.zOrder.empty() ? nullptr : state.zOrder.front());
        }
    }
    if (!moved.empty())
        RefreshWindowMenu(state);
}

// A child window put into the client from elsewhere (SetParent) becomes one
// of its children when it is first activated there.
void AdoptChild(HWND client, ClientState& state, HWND child)
{
    // A window already listed, or whose parent is not this client, is left alone, so no handle
    // gets in twice.
    if (!child || IsChildOf(state, child) || GetParent(child) != client || state.created.size() >= kMaxChildren)
        return;
    state.created.push_back(child);
    // Goes to the bottom; the Activate that follows in WM_MDIACTIVATE brings it to the front.
    // Renumber then replaces whatever id it had.
    state.zOrder.push_back(child);
    Renumber(state);
}

HWND CreateChild(HWND client, ClientState& state, const MDICREATESTRUCTA* create)
{
    if (!create || state.created.size() >= kMaxChildren)
        return nullptr;
    const size_t index = state.created.size();
    int x = create->x;
    int y = create->y;
    int cx = create->cx;
    int cy = create->cy;
    RECT area{};
    GetClientRect(client, &area);
    // A default x also replaces the given y, as a default cx below replaces cy.
    if (x == CW_USEDEFAULT) {
        // Cascaded from the top-left, each below and right of the last.
        x = y = int(index % 8) * kCascadeStep;
    }
    if (cx == CW_USEDEFAULT) {
        // Three quarters of the client, 600 for a width of 800, and at least 1 while the client
        // has no size yet.
        cx = std::max(1, (area.right - area.left) * 3 / 4);
        cy = std::max(1, (area.bottom - area.top) * 3 / 4);
    }
    // Visibility and maximising are held back and applied below, once the child is in the lists;
    // WS_POPUP can't be combined with WS_CHILD.
    const DWORD style = (create->style & ~DWORD(WS_POPUP | WS_MAXIMIZE | WS_VISIBLE)) | WS_CHILD | WS_CLIPSIBLINGS;
    // The MDICREATESTRUCT itself is the creation parameter, so the child can reach it through
    // lpCreateParams in its WM_NCCREATE. Until the call returns, the child isn't listed and
    // Activate ignores it.
    HWND child = CreateWindowExA(WS_EX_MDICHILD, create->szClass, create->szTitle, style, x, y, cx, cy, client,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(state.idFirstChild + index)),
                                 static_cast<HINSTANCE>(create->hOwner), const_cast<MDICREATESTRUCTA*>(create));
    if (!child)
        return nullptr;
    state.created.push_back(child);
    state.zOrder.push_back(child);
    if (create->style & WS_VISIBLE)
        ShowWindow(child, SW_SHOWNORMAL);
    Activate(client, state, child);
    if (create->style & WS_MAXIMIZE)
        Maximize(client, state, child);
    return child;
}

void Cascade(HWND client, ClientState& state)
{
    // Restoring first clears WS_MAXIMIZE and takes the items out of the frame menu before the
    // child gets an ordinary size.
    if (state.maximized)
        Restore(state, state.active);
    RECT area{};
    GetClientRect(client, &area);
    const int width = std::max(1, (area.right - area.left) * 3 / 4);
    const int height = std::max(1, (area.bottom - area.top) * 3 / 4);
    int step = 0;
    // Goes from the bottom of the z-order to the top, so each title bar stays visible: of three
    // children the lowest lands at (0,0) and the topmost at (48,48).
    for (auto it = state.zOrder.rbegin(); it != state.zOrder.rend(); ++it, ++step)
        SetWindowPos(*it, nullptr, step * kCascadeStep, step * kCascadeStep, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void Tile(HWND client, ClientState& state, bool horizontal)
{
    if (state.maximized)
        Restore(state, state.active);
    const int count = int(state.zOrder.size());
    if (count == 0)
        return;
    RECT area{};
    GetClientRect(client, &area);
    for (int i = 0; i < count; ++i) {
        RECT r = area;
        if (horizontal) {
            // Multiplying before dividing spreads the remainder and leaves no gaps: a height of
            // 100 for three children gives 0-33, 33-66 and 66-100.
            r.top = area.top + (area.bottom - area.top) * i / count;
            r.bottom = area.top + (area.bottom - area.top) * (i + 1) / count;
        } else {
            r.left = area.left + (area.right - area.left) * i / count;
            r.right = area.left + (area.right - area.left) * (i + 1) / count;
        }
        SetWindowPos(state.zOrder[size_t(i)], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT CALLBACK MdiClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        ClientState state;
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // Without a CLIENTCREATESTRUCT there is no window menu, and child ids start at 0.
        if (auto* create = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams)) {
            state.windowMenu = static_cast<HMENU>(create->hWindowMenu);
            state.idFirstChild = create->idFirstChild;
        }
        state.frame = cs->hwndParent;
        Clients()[client] = state;
        return DefWindowProcA(client, message, wParam, lParam);
    }
    // Messages that come before WM_NCCREATE or after WM_NCDESTROY find no state and get default
    // handling.
    ClientState* state = StateOf(client);
    if (!state)
        return DefWindowProcA(client, message, wParam, lParam);
    // The range spans the MDI messages handled below, so they work on lists without children that
    // were destroyed or moved away.
    if (message >= WM_MDICREATE && message <= WM_MDIREFRESHMENU)
        ReleaseMovedChildren(client, *state);
    switch (message) {
    case WM_MDICREATE:
        return reinterpret_cast<LRESULT>(CreateChild(client, *state, reinterpret_cast<MDICREATESTRUCTA*>(lParam)));
    case WM_MDIDESTROY: {
        HWND child = reinterpret_cast<HWND>(wParam);
        if (IsChildOf(*state, child)) {
            // Forgotten before it is destroyed, so the next child is already active when this one
            // goes away.
            Forget(client, *state, child);
            DestroyWindow(child);
        }
        return 0;
    }
    case WM_MDIACTIVATE:
        // Has to come first, since Activate refuses a window that isn't listed.
        AdoptChild(client, *state, reinterpret_cast<HWND>(wParam));
        Activate(client, *state, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIGETACTIVE:
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = state->maximized;
        return reinterpret_cast<LRESULT>(state->active);
    case WM_MDINEXT: {
        if (state->zOrder.size() < 2)
            return 0;
        // From the order A, B, C this gives C, A, B.
        if (lParam) {
            // Previous: the bottom one comes up.
            Activate(client, *state, state->zOrder.back());
        } else {
            // Next: the active one goes to the bottom, the one below it comes up.
            HWND current = state->zOrder.front();
            HWND next = state->zOrder[1];
            // From A, B, C, Activate gives B, A, C, and moving A to the end gives B, C, A. Without
            // that move the next step would return to A and never reach C.
            Activate(client, *state, next);
            state->zOrder.erase(std::remove(state->zOrder.begin(), state->zOrder.end(), current),
                                state->zOrder.end());
            state->zOrder.push_back(current);
            // Keeps the real stacking in line with zOrder.
            SetWindowPos(current, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return 0;
    }
    case WM_MDIMAXIMIZE:
        Maximize(client, *state, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIRESTORE:
        Restore(*state, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDICASCADE:
        Cascade(client, *state);
        return TRUE;
    case WM_MDITILE:
        Tile(client, *state, (wParam & MDITILE_HORIZONTAL) != 0);
        return TRUE;
    case WM_MDIICONARRANGE:
        return 0;
    case WM_MDISETMENU: {
        HMENU oldMenu = state->frame ? GetMenu(state->frame) : nullptr;
        HMENU frameMenu = reinterpret_cast<HMENU>(wParam);
        HMENU windowMenu = reinterpret_cast<HMENU>(lParam);
        // Noted now because RemoveMaxItems clears the field; it decides below whether the items go
        // into the new menu.
        const bool hadMaxItems = state->maxItemsMenu != nullptr;
        if (frameMenu && frameMenu != oldMenu) {
            RemoveMaxItems(*state);
            SetMenu(state->frame, frameMenu);
        }
        if (windowMenu != state->windowMenu) {
            // The list leaves the old window menu and goes to the new one.
            std::vector<HWND> keep;
            // With created emptied for a moment, RefreshWindowMenu deletes the list from the old
            // menu and adds nothing. It must run before windowMenu and its base change, or it
            // would work on the wrong menu.
            keep.swap(state->created);
            RefreshWindowMenu(*state);
            keep.swap(state->created);
            state->windowMenu = windowMenu;
            // The new menu has its own number of items, so the refresh below counts them afresh.
            state->windowMenuBase = -1;
        }
        if (hadMaxItems && state->maximized)
            AddMaxItems(*state);
        RefreshWindowMenu(*state);
        return reinterpret_cast<LRESULT>(oldMenu);
    }
    case WM_MDIREFRESHMENU:
        RefreshWindowMenu(*state);
        return reinterpret_cast<LRESULT>(state->frame ? GetMenu(state->frame) : nullptr);
    case WM_SETFOCUS:
        // The client doesn't keep the focus itself but hands it to the active child.
        if (state->active && IsWindow(state->active))
            SetFocus(state->active);
        return 0;
    case WM_SIZE:
        // A maximised child follows the client's new size.
        if (state->maximized && state->active)
            Maximize(client, *state, state->active);
        return DefWindowProcA(client, message, wParam, lParam);
    case WM_NCDESTROY:
        // Frees the state; the pointer fetched above is invalid from here on.
        Clients().erase(client);
        return DefWindowProcA(client, message, wParam, lParam);
    default:
        return DefWindowProcA(client, message, wParam, lParam);
    }
}

// A parent counts as an MDI client only if it has a state on this thread; otherwise
// DefMDIChildProcA behaves like DefWindowProcA.
HWND ClientOf(HWND child)
{
    HWND parent = GetParent(child);
    return parent && StateOf(parent) ? parent : nullptr;
}

}  // namespace

namespace marlevo::user {

void RegisterMdiClientClass()
{
    static std::once_flag once;
    // The class is registered once per process, however often and from whichever thread this is
    // called.
    std::call_once(once, [] {
        WNDCLASSA windowClass{};
        windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS;
        windowClass.lpfnWndProc = MdiClientProc;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // Window classes take a system colour as its index plus one, so that index 0 isn't
        // mistaken for a null brush.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
        windowClass.lpszClassName = "MDIClient";
        RegisterClassA(&windowClass);
    });
}

}  // namespace marlevo::user

LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    ClientState* state = client ? StateOf(client) : nullptr;
    if (state) {
        switch (message) {
        case WM_COMMAND: {
            const UINT id = LOWORD(wParam);
            // An lParam of 0 means a menu or accelerator rather than a control. With first id 100
            // and three children, 100 to 102 select created[0] to created[2].
            if (lParam == 0 && id >= state->idFirstChild && id < state->idFirstChild + state->created.size()) {
                Activate(client, *state, state->created[id - state->idFirstChild]);
                return 0;
            }
            // System commands start at 0xF000; this is where the items from AddMaxItems arrive.
            if (lParam == 0 && id >= 0xF000 && state->maximized && state->active) {
                SendMessageA(state->active, WM_SYSCOMMAND, id, 0);
                return 0;
            }
            break;
        }
        case WM_SIZE:
            // The client fills the frame's whole client area; a frame with a toolbar or status bar
            // has to place the client itself.
            MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            break;
        case WM_SETFOCUS:
            SetFocus(client);
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcA(frame, message, wParam, lParam);
}

LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND client = ClientOf(child);
    ClientState* state = client ? StateOf(client) : nullptr;
    if (state) {
        switch (message) {
        case WM_CHILDACTIVATE:
            Activate(client, *state, child);
            return 0;
        case WM_MOUSEACTIVATE: {
            // The default answer is obtained first and returned unchanged, so activation doesn't
            // affect whether the click is passed on.
            const LRESULT result = DefWindowProcA(child, message, wParam, lParam);
            Activate(client, *state, child);
            return result;
        }
        case WM_CLOSE:
            // Goes through the client, which updates its lists before it destroys the child.
            SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
            return 0;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of wParam itself, so 0xF061 must still match
            // SC_CLOSE (0xF060).
            switch (wParam & 0xFFF0) {
            case SC_CLOSE:
                SendMessageA(child, WM_CLOSE, 0, 0);
                return 0;
            case SC_NEXTWINDOW:
                SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(child), FALSE);
                return 0;
            case SC_PREVWINDOW:
                SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(child), TRUE);
                return 0;
            case SC_MAXIMIZE:
                Maximize(client, *state, child);
                return 0;
            case SC_RESTORE:
                Restore(*state, child);
                return 0;
            default:
                break;
            }
            break;
        case WM_SETTEXT: {
            // The default handler stores the title first; the menu refresh then reads it back with
            // GetWindowTextA.
            const LRESULT result = DefWindowProcA(child, message, wParam, lParam);
            RefreshWindowMenu(*state);
            return result;
        }
        case WM_DESTROY:
            // Catches a child destroyed directly with DestroyWindow, without WM_MDIDESTROY.
            Forget(client, *state, child);
            break;
        default:
            break;
        }
    }
    return DefWindowProcA(child, message, wParam, lParam);
}

// Meant for the message loop, ahead of TranslateMessage and DispatchMessage: TRUE means the key
// was used up and the message must not be dispatched.
BOOL TranslateMDISysAccel(HWND client, LPMSG message)
{
    ClientState* state = client ? StateOf(client) : nullptr;
    if (!state || !message || !state->active || !IsWindowEnabled(state->active))
        return FALSE;
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)
        return FALSE;
    // GetKeyState is negative while a key is down, so this requires Ctrl pressed and Alt released.
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return FALSE;
    UINT command = 0;
    if (message->wParam == VK_F4)
        command = SC_CLOSE;
    else if (message->wParam == VK_F6 || message->wParam == VK_TAB)
        command = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
    else
        return FALSE;
    // The active child's DefMDIChildProcA turns these into WM_CLOSE or WM_MDINEXT.
    SendMessageA(state->active, WM_SYSCOMMAND, command, 0);
    return TRUE;
}
