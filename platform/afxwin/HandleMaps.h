// The per-thread maps from handles to the class library's objects.
// Permanent entries are objects attached by their owner (Attach, creation,
// subclassing); temporary ones are made by FromHandle for handles no object
// owns and are freed at the thread's idle clean-up. Internal to afxwin.
#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <windows.h>

class CWnd;
class CWeakWnd;
class CMenu;
class CDC;

namespace marlevo::afxwin {

// A window inside its own messages (or a call of its own): how deep, its
// object, its ancestors when the outermost began, and what waits for the
// outermost to return: the object's PostNcDestroy, or the object's delete,
// and the ends of ancestors' objects (an auto-deleting popup or frame whose
// member bar or control is the window here: its end frees this object too).
struct Dispatching {
    static constexpr int kAncestors = 8;

    int depth = 0;
    const CWnd* object = nullptr;
    CWnd* pendingPostNcDestroy = nullptr;
    CWnd* pendingDelete = nullptr;
    HWND ancestors[kAncestors] = {};
    // Ancestors' objects with their windows, in the order they went.
    std::vector<std::pair<CWnd*, HWND>> heldPostNcDestroy;
    std::vector<std::pair<CWnd*, HWND>> heldDelete;
};

struct HandleMaps {
    std::unordered_map<HWND, CWnd*> windows;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporaryWindows;
    std::unordered_map<HMENU, CMenu*> menus;
    std::unordered_map<HMENU, std::unique_ptr<CMenu>> temporaryMenus;
    std::unordered_map<HDC, std::unique_ptr<CDC>> temporaryDcs;
    std::vector<CWnd*> frames;  // frame windows of the thread, told at idle too
    std::unordered_multimap<const CWnd*, CWeakWnd*> weakRefs;  // the weak references to each object
    std::unordered_map<HWND, Dispatching> dispatching;        // windows whose handlers are running
    ~HandleMaps();
    void FreeTemporaries();
};

// The calling thread's maps (null once the thread is ending).
HandleMaps* CurrentHandleMaps();

// Marks a window's object as inside one of its own messages (a window
// procedure call or its PreTranslateMessage, or a call of its own held by
// CWndInUse) for the scope's life. An object that deletes itself in
// PostNcDestroy and is destroyed from inside such a call, or that its owner
// deletes meanwhile, is deleted when the outermost one returns, never under
// a handler that still runs on it.
class DispatchScope {
public:
    explicit DispatchScope(HWND window);
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    HWND m_window;
};

// What a DispatchScope does, for a scope that cannot hold one (CWndInUse):
// false when the thread has no maps (nothing to leave then).
bool EnterDispatch(HWND window);
void LeaveDispatch(HWND window);

// Calls the object's PostNcDestroy now, or when its window's outermost
// running message returns.
void RunPostNcDestroy(CWnd* object, HWND window);

// The object is being deleted: a PostNcDestroy waiting for it is dropped.
void ForgetPendingPostNcDestroy(const CWnd* object);

// True when the object is inside one of its own messages or calls: its
// delete then waits for the outermost of them (and its PostNcDestroy, if one
// waits, is dropped: the delete ends it).
bool DeferDelete(CWnd* object);

// The permanent object of a handle in one of the maps, or null.
template <class Handle, class Object>
Object* FindPermanent(std::unordered_map<Handle, Object*> HandleMaps::*map, Handle handle)
{
    HandleMaps* maps = CurrentHandleMaps();
    if (!handle || !maps)
        return nullptr;
    auto it = (maps->*map).find(handle);
    return it == (maps->*map).end() ? nullptr : it->second;
}

// Adds a permanent entry; false when the handle already has an object.
template <class Handle, class Object>
bool AddPermanent(std::unordered_map<Handle, Object*> HandleMaps::*map, Handle handle, Object* object)
{
    HandleMaps* maps = CurrentHandleMaps();
    if (!handle || !maps || (maps->*map).count(handle))
        return false;
    (maps->*map)[handle] = object;
    return true;
}

// Drops the entry when it names this object.
template <class Handle, class Object>
void RemovePermanent(std::unordered_map<Handle, Object*> HandleMaps::*map, Handle handle, const Object* object)
{
    HandleMaps* maps = CurrentHandleMaps();
    if (!handle || !maps)
        return;
    auto it = (maps->*map).find(handle);
    if (it != (maps->*map).end() && it->second == object)
        (maps->*map).erase(it);
}

}  // namespace marlevo::afxwin
