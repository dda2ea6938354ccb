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

}  // namespace marlevo::afxwin
