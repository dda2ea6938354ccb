// The per-thread maps from handles to the class library's objects.
// Permanent entries are objects attached by their owner (Attach, creation,
// subclassing); temporary ones are made by FromHandle for handles no object
// owns and are freed at the thread's idle clean-up. Internal to afxwin.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <windows.h>

class CWnd;
class CMenu;
class CDC;

namespace marlevo::afxwin {

struct HandleMaps {
    std::unordered_map<HWND, CWnd*> windows;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporaryWindows;
    std::unordered_map<HMENU, CMenu*> menus;
    std::unordered_map<HMENU, std::unique_ptr<CMenu>> temporaryMenus;
    std::unordered_map<HDC, std::unique_ptr<CDC>> temporaryDcs;
    std::vector<CWnd*> frames;  // frame windows of the thread, told at idle too
    ~HandleMaps();
    void FreeTemporaries();
};

// The calling thread's maps (null once the thread is ending).
HandleMaps* CurrentHandleMaps();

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
