/*
 * Builds the class name from the arguments themselves, so equal requests find the same registered
 * window class and different ones cannot collide.
 */
#include "platform/afxwin/AfxRegisterWndClass.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    static std::mutex lock;
    static std::set<std::string> names;  // nodes never move: the names stay valid
    HINSTANCE instance = AfxGetInstanceHandle();
    char name[128];
    std::snprintf(name, sizeof(name), "Afx:%p:%x:%p:%p:%p", static_cast<void*>(instance), classStyle,
                  static_cast<void*>(cursor), static_cast<void*>(background), static_cast<void*>(icon));
    // Held through lookup, registration and insertion, so two threads asking for the same class
    // cannot both register it.
    std::lock_guard guard(lock);
    auto known = names.find(name);
    if (known != names.end())
        return known->c_str();
    WNDCLASSA windowClass{};
    // A class already registered under this name is used as it stands. A failed registration
    // records nothing, so the next call tries again.
    if (!::GetClassInfoA(instance, name, &windowClass)) {
        windowClass.style = classStyle;
        windowClass.lpfnWndProc = &::DefWindowProcA;
        windowClass.hInstance = instance;
        windowClass.hIcon = icon;
        windowClass.hCursor = cursor;
        windowClass.hbrBackground = background;
        windowClass.lpszClassName = name;
        if (!::RegisterClassA(&windowClass))
            return nullptr;
    }
    return names.insert(name).first->c_str();
}
